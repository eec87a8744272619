/*
 * Lays out the vertical range dialog and converts between its metre fields and the shown depth
 * unit. Unit picks a RangeUnit from the label's tag code. FormShow, which RangeDialog runs on
 * showing, writes the full range and the opener's start and end through that unit, then refreshes
 * the span. TakeRange, called by RangeDialog's OK, and AdvGlowButton2Click store confirmed metres
 * back into DepthFrom and DepthTo.
 */
#include "dialogs/Fmdepth2.h"

#include "dialogs/DialogControls.h"

TFDepth2 *FDepth2 = nullptr;

TFDepth2::TFDepth2(QWidget *owner)
    : RangeDialog(owner, QStringLiteral("FDepth2"), QStringLiteral("수직축 조정"), 273, 306)
{
    QWidget *p = AdvPanel1;
    Label2 = PlaceAt(new TextLabel(QStringLiteral("원본 데이터 기준"), p), 20, 44);
    lblDepthUnit = PlaceAt(new TextLabel(QStringLiteral("M"), p), 130, 44, 40, 16);
    Label6 = PlaceAt(new TextLabel(QStringLiteral("시작위치"), p), 20, 76);
    edtFrom = PlaceAt(new LineEdit(QString(), p), 90, 73, 80, 21);
    LabelZD = PlaceAt(new TextLabel(QStringLiteral("0"), p), 180, 76, 80, 16);
    Label1 = PlaceAt(new TextLabel(QStringLiteral("---->"), p), 40, 120);
    LabelDepth = PlaceAt(new TextLabel(QStringLiteral("000000.000"), p), 90, 120, 80, 16);
    Label7 = PlaceAt(new TextLabel(QStringLiteral("종료위치"), p), 20, 166);
    edtTo = PlaceAt(new LineEdit(QString(), p), 90, 163, 80, 21);
    LabelTD = PlaceAt(new TextLabel(QStringLiteral("000000.000"), p), 180, 166, 80, 16);
    AdvGlowButton1 = PlaceAt(ResultButton(QStringLiteral("취 소"), p, this, QDialog::Rejected), 110, 250, 60, 26);
    AdvGlowButton2 = PlaceAt(ResultButton(QStringLiteral("적 용"), p, this, QDialog::Accepted), 180, 250, 60, 26);
    // The span label starts as a placeholder and shows end minus start once both edits hold
    // numbers.
    WatchEdits(LabelDepth);
}

RangeUnit TFDepth2::Unit() const
{
    // A given conversion is used as it is; DepthRangeUnit ignores the factor for every code but
    // nanoseconds.
    if (NsPerMetre != 0)
        return DepthRangeUnit(lblDepthUnit->Tag, NsPerMetre);
    // Without the scan's conversion: the time span over the whole depth
    // range, which is the same as long as no depth window is shown.
    const double fullSpan = FullDepthEnd - FullDepthStart;
    // Example: times 0 to 120 ns over a depth range of 0 to 6 m give 20 ns per metre. An empty
    // depth range gives 0, which makes ToMetres refuse every typed value.
    return DepthRangeUnit(lblDepthUnit->Tag, fullSpan != 0 ? (TimeEnd - TimeStart) / fullSpan : 0);
}

void TFDepth2::FormShow(QObject *)
{
    const RangeUnit unit = Unit();
    lblDepthUnit->SetCaption(unit.caption);
    LabelZD->SetCaption(unit.Format(FullDepthStart));
    LabelTD->SetCaption(unit.Format(FullDepthEnd));
    edtFrom->SetText(unit.Format(DepthFrom));
    edtTo->SetText(unit.Format(DepthTo));
    UpdateSpan();
}

bool TFDepth2::AdvGlowButton2Click(QObject *)
{
    // Works like OK's accept but shows no message and does not close; the caller gets false
    // instead.
    const auto range = TypedRange();
    if (!range)
        return false;
    TakeRange(range->first, range->second);
    return true;
}

void TFDepth2::TakeRange(double from, double to)
{
    DepthFrom = from;
    DepthTo = to;
}
