#include "app/FileCommands.h"

#include "app/Fm1.h"
#include "app/ScanOpening.h"
#include "scan/DzmPath.h"
#include "scan/NumberFormat.h"
#include "view/HeaderGrid.h"
#include "view/MarkerOperations.h"
#include "view/RadargramView.h"
#include "view/MarkerTable.h"


namespace {

constexpr int kCascadeDown = 25;
constexpr int kCascadeRight = 50;
constexpr int kPauseAfterStartMs = 1000;

void ApplyHeaderTexts(TF1 &form)
{
    for (int i = 0; i < DzmState::kHeaderTexts; ++i)
        if (LoadedDzm.header[static_cast<size_t>(i)] > QStringLiteral(" "))
            form.GridH->SetCell(2, i + 1, LoadedDzm.header[static_cast<size_t>(i)]);
}

void ApplyZoneGains(TF1 &form)
{
    form.ComboBox2->setEnabled(false);
    form.btnGugan->SetDown(false);
    if (LoadedDzm.zoneGain.count <= 0)
        return;
    *MainZoneGain = LoadedDzm.zoneGain;
    form.ComboBox2->SetItemIndex(LoadedDzm.zoneGain.count - 2);
    form.ComboBox2->setEnabled(true);
    form.btnGugan->SetDown(true);
}

// Takes the scan a marking file carried in place of the one read from the
// DZT. A file saved while no scan was shown carries an empty one; the scan
// read from the DZT then stays.
bool CarriedScanUsable()
{
    return LoadedDzm.scan && LoadedDzm.scan->traceCount > 0 && LoadedDzm.scan->samplesPerTrace > 0;
}

void TakeCarriedScan()
{
    if (!CarriedScanUsable()) {
        LoadedDzm.scan.reset();
        return;
    }
    auto *fresh = new DztData;
    fresh->CopyFrom(*LoadedDzm.scan);
    fresh->KeepWindowsWithinScan();
    delete MainScan;
    MainScan = fresh;
    LoadedDzm.scan.reset();
}

// What the marking file supplied, applied over the freshly read scan.
void ApplyMarkingFile(TF1 &form)
{
    const DzmState &dzm = LoadedDzm;
    ApplyHeaderTexts(form);
    if (dzm.AppliesToReadScan() && dzm.shiftCount > 0)
        MainScan->ShiftAmplitude(dzm.shiftedY);
    form.btnGain->SetCaption(NumberFormat::FloatToStr(dzm.gain));
    if (dzm.AppliesToReadScan() && form.ScanLoaded == 1)
        MainScan->gain = dzm.gain;
    ApplyZoneGains(form);
    // A constant that no wave speed can follow (zero or less), or whose text
    // would not read back for the next save, leaves the scan's own; so does
    // one under which the scan's depths would pass what a marking file holds.
    bool fileDielectric = DztData::DielectricStorable(dzm.dielectric);
    // The scan read from the DZT stays when the file carries none (a binary
    // file saved while no scan was shown carries an empty one): it then
    // takes the file's constant and orientation.
    if (!dzm.CarriesScan() || !CarriedScanUsable()) {
        // The markers read are already on the file's scale; every depth of
        // the scan follows the file's constant.
        if (fileDielectric)
            fileDielectric = MainScan->ChangeDielectric(dzm.dielectric).has_value();
        form.btnLRConv->Tag = dzm.flipped;
        if (dzm.flipped == 1)
            MainScan->FlipLeftRight();
    }
    form.lblDistUnit->Tag = dzm.distUnit;
    form.lblDepthUnit->Tag = dzm.depthUnit;
    form.PaintScopeTop->Tag = dzm.colorScheme;
    if (dzm.CarriesScan())
        TakeCarriedScan();
    // The button names the constant the depths follow: where the file's is
    // not taken, that of the scan now shown (the one the file carried, if
    // any).
    const double dielectric = fileDielectric ? dzm.dielectric : MainScan->dielectric;
    form.btnURATE->SetHint(NumberFormat::FloatToStr(dielectric));
    form.btnURATE->SetCaption(NumberFormat::FormatFloat(NumberMask1, dielectric));
}

}  // namespace

void ApplyLoadedFile(TF1 &form)
{
    FillHeaderGrid(form);
    if (LoadedDzm.loadState != DzmState::kNothing)
        ApplyMarkingFile(form);
    UpdateUnitCaptions(form);
    RebuildMarkerTable(form);
    form.Grid1->Tag = 0;
    LoadedDzm.loadState = DzmState::kNothing;
    // Re-based before the one render, which then shows the final samples.
    MainScan->ShiftAmplitude(0.0);
    DrawDzt(form, true);
    for (PaintBox32 *box : {form.PaintScopeTop, form.PaintTopRuler, form.PaintLeftRuler})
        box->Refresh();
    MarkingModified = false;
    form.PaintScope->Refresh();
}

void OpenFiles(TF1 &form, const QStringList &given)
{
    if (given.isEmpty())
        return;
    // A new instance gets names that hold wherever it runs.
    QStringList files;
    for (const QString &file : given)
        files << DzmPath::AbsoluteName(file);
    if (files.size() == 1) {
        if (OpenWithChoice(form, files[0]) > 0)
            ApplyLoadedFile(form);
        return;
    }
    Dialogs &dialogs = Dialogs::Current();
    form.move(0, 0);
    int top = form.y();
    int left = form.x();
    form.update();
    if (form.ScanLoaded != 0) {
        OpenInNewWindow(form, files[0], top + kCascadeDown, left + kCascadeRight);
        dialogs.Pause(kPauseAfterStartMs);
        top += 2 * kCascadeDown;
        left += 2 * kCascadeRight;
    } else {
        if (OpenDztDzm(form, files[0]) > 0)
            ApplyLoadedFile(form);
        top += kCascadeDown;
        left += kCascadeRight;
    }
    for (qsizetype i = 1; i < files.size(); ++i) {
        OpenInNewWindow(form, files[i], top, left);
        dialogs.Pause(kPauseAfterStartMs);
        top += kCascadeDown;
        left += kCascadeRight;
    }
}
