/*
 * Lays out the horizontal range dialog and fills it when shown. Its unit comes from DistRangeUnit,
 * so every code is a fixed multiple of metres. FormShow writes FullLength into the end caption and
 * the opener's start and end into the edits, then refreshes the span. TakeRange is not overridden,
 * so DistFrom and DistTo keep the opener's values after OK.
 */
#include "dialogs/Fmdist.h"

#include "dialogs/DialogControls.h"

TFDist *FDist = nullptr;

TFDist::TFDist(QWidget *owner)
    : RangeDialog(owner, QStringLiteral("FDist"), QStringLiteral("수평축 조정"), 303, 217)
{
    QWidget *p = AdvPanel1;
    Label2 = PlaceAt(new TextLabel(QStringLiteral("원본 데이터 기준"), p), 20, 44);
    lblDistUnit = PlaceAt(new TextLabel(QStringLiteral("M"), p), 130, 44, 40, 16);
    Label6 = PlaceAt(new TextLabel(QStringLiteral("시작위치"), p), 20, 72);
    Label7 = PlaceAt(new TextLabel(QStringLiteral("종료위치"), p), 170, 72);
    edtFrom = PlaceAt(new LineEdit(QString(), p), 20, 92, 100, 21);
    Label1 = PlaceAt(new TextLabel(QStringLiteral("---->"), p), 128, 95);
    edtTo = PlaceAt(new LineEdit(QString(), p), 170, 92, 100, 21);
    // FormShow leaves LabelZD at this fixed 0, whereas the depth dialog writes the start of its
    // full range there.
    LabelZD = PlaceAt(new TextLabel(QStringLiteral("0"), p), 20, 124, 80, 16);
    LabelDist = PlaceAt(new TextLabel(QStringLiteral("000000.000"), p), 110, 124, 80, 16);
    LabelDist->setAlignment(Qt::AlignCenter);
    LabelTD = PlaceAt(new TextLabel(QStringLiteral("000000.000"), p), 190, 124, 80, 16);
    // Right alignment lines the full length up with the end edit: both end at x 270 (190 + 80 and
    // 170 + 100).
    LabelTD->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    AdvGlowButton1 = PlaceAt(ResultButton(QStringLiteral("취 소"), p, this, QDialog::Rejected), 140, 168, 60, 26);
    AdvGlowButton2 = PlaceAt(ResultButton(QStringLiteral("적 용"), p, this, QDialog::Accepted), 210, 168, 60, 26);
    WatchEdits(LabelDist);
}

void TFDist::FormShow(QObject *)
{
    const RangeUnit unit = Unit();
    lblDistUnit->SetCaption(unit.caption);
    LabelTD->SetCaption(unit.Format(FullLength));
    edtFrom->SetText(unit.Format(DistFrom));
    edtTo->SetText(unit.Format(DistTo));
    UpdateSpan();
}
