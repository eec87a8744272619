/*
 * Lays out and fills the scan header grid on the main form. SetupHeaderGrid writes the twelve row
 * labels, folds the rows into three groups of four and sizes the columns. FillHeaderGrid writes
 * the loaded scan's header into column 2, but only while form.ScanLoaded is 1. ResetView frees the
 * samples and sets ScanLoaded to 0, so later fills do nothing until a scan is loaded again.
 */
#include "view/HeaderGrid.h"

#include "app/Fm1.h"
#include "scan/NumberFormat.h"

#include <QDateTime>

namespace {

// Rows 0, 4 and 8 are group heads; FillHeaderGrid gives them no value.
const char *const kLabels[12] = {"Header",         "파일명",        "계측일시",   "채널 수",
                                  "가로방향",       "Samps/Sec",     "Scans/Unit(cm)", "Units/Mark(cm)",
                                  "세로방향",       "Samps/Scan",    "Bits/Sample", "Dielectric"};
constexpr int kGroupHeads[] = {0, 4, 8};
// Each head at 0, 4 and 8 spans four rows, covering all twelve.
constexpr int kGroupRows = 4;
constexpr int kNodeColWidth = 34;

QString General(float value) { return NumberFormat::FloatToStr(static_cast<double>(value)); }

}  // namespace

QString CreationText(uint32_t packed)
{
    if (packed <= 0x13FFFFFFu)
        return {};
    const PackedDate d = PackedDate::Decode(packed);
    if (!d.IsValid())
        return {};
    const QDateTime at(QDate(d.year, d.month, d.day), QTime(d.hour, d.minute, d.second), Qt::UTC);
    // The decoded time is read as UTC and moved back nine hours: 2024-05-17 14:32:10 shows as
    // 2024-05-17 05:32:10.
    return at.addSecs(-9 * 3600).toString(QStringLiteral("yyyy-MM-dd HH:mm:ss"));
}

void SetupHeaderGrid(TF1 &form)
{
    StringGrid &grid = *form.GridH;
    grid.SetRowCount(12);
    for (int r = 0; r < 12; ++r)
        grid.SetCell(1, r, QString::fromUtf8(kLabels[r]));
    for (int head : kGroupHeads)
        grid.AddNode(head, kGroupRows);
    grid.SetCell(2, 0, QString(21, QLatin1Char(' ')));
    // The two text columns share what the node column leaves: a client width of 300 gives (300 -
    // 34) / 2 - 1 = 132 each.
    const int half = (grid.ClientWidth() - kNodeColWidth) / 2 - 1;
    grid.SetColWidth(0, kNodeColWidth);
    grid.SetColWidth(1, half);
    grid.SetColWidth(2, half);
    grid.ExpandAll();
    grid.resize(grid.width(), 262);
    // The grid height changed, so the dock layout of the panel is invalidated to re-place it.
    form.Panel3->Docks()->invalidate();
    grid.update();

    StringGrid &markers = *form.Grid1;
    const int third = (markers.ClientWidth() - kNodeColWidth) / 3 - 1;
    markers.SetColWidth(0, kNodeColWidth);
    for (int c = 1; c <= 3; ++c)
        markers.SetColWidth(c, third);
    markers.update();
}

void FillHeaderGrid(TF1 &form)
{
    if (form.ScanLoaded != 1)
        return;
    StringGrid &grid = *form.GridH;
    const DztHeader &h = MainScan->header;
    // Cells are blanked first so rows that are not rewritten, such as the group heads, keep
    // nothing from a previous scan.
    for (int r = 1; r < 12; ++r)
        grid.SetCell(2, r, QString());
    grid.SetCell(2, 1, form.LabelFN->Caption());
    grid.SetCell(2, 2, CreationText(h.created));
    grid.SetCell(2, 3, QString::number(h.channels));
    grid.SetCell(2, 5, General(h.scansPerSecond));
    // Scans per metre times 0.01 gives scans per centimetre, as the row label says: 50 shows as
    // 0.5.
    grid.SetCell(2, 6, NumberFormat::FloatToStr(static_cast<double>(h.scansPerMetre) * 0.01));
    // Metres per mark become centimetres per mark, 1 showing as 100; zero is printed directly
    // rather than divided by.
    grid.SetCell(2, 7, h.metresPerMark == 0 ? QStringLiteral("0")
                                            : NumberFormat::FloatToStr(100.0 / static_cast<double>(h.metresPerMark)));
    grid.SetCell(2, 9, QString::number(h.samplesPerScan));
    grid.SetCell(2, 10, QString::number(h.bitsPerSample));
    grid.SetCell(2, 11, General(h.dielectric));
    grid.ExpandAll();
    grid.resize(grid.width(), 262);
    form.Panel3->Docks()->invalidate();
    grid.update();
    form.btnURATE->SetHint(NumberFormat::FloatToStr(MainScan->dielectric));
    form.btnURATE->SetCaption(NumberFormat::FormatFloat(NumberMask1, MainScan->dielectric));
}

void ResetView(TF1 &form)
{
    MainScan->FreeSamples();
    form.ScanLoaded = 0;
    form.Image321->Bitmap.Clear(0xFFFFFFFF);
    form.Image321->ClearLayers();
    for (PaintBox32 *box : {form.PaintScope, form.PaintScopeTop, form.PaintLeftRuler, form.PaintTopRuler})
        box->Refresh();
    form.btnGain->SetCaption(NumberFormat::FloatToStr(1.0));
    form.btnURATE->SetCaption(QStringLiteral("0"));
}

void FitHeaderGridHeight(TF1 &form)
{
    StringGrid &grid = *form.GridH;
    // Unlike the fixed 262 used elsewhere, the height here follows the heights of the shown rows
    // plus 10 pixels.
    grid.resize(grid.width(), grid.ShownRowHeights() + 10);
    form.Panel3->Docks()->invalidate();
}
