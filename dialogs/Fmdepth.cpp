#include "dialogs/Fmdepth.h"

#include "dialogs/DialogControls.h"

TFDepth *FDepth = nullptr;

TFDepth::TFDepth(QWidget *owner)
    : BorderlessDialog(owner, QStringLiteral("FDepth"), QStringLiteral("지정 위치 심도 변경"), 241, 191)
{
    QWidget *p = AdvPanel1;
    Label6 = PlaceAt(new TextLabel(QStringLiteral("지정위치"), p), 23, 54);
    Label6->setFont(DialogGulim(15));
    Label7 = PlaceAt(new TextLabel(QStringLiteral("변경위치"), p), 23, 86);
    Label7->setFont(DialogGulim(15));
    edtTo = PlaceAt(new LineEdit(QString(), p), 109, 83, 100, 21);
    edtFrom = PlaceAt(new LineEdit(QString(), p), 109, 51, 100, 21);
    for (LineEdit *edit : {edtTo, edtFrom}) {
        edit->setFont(DialogGulim(15));
        edit->setFrame(false);
        edit->setStyleSheet(QStringLiteral("border:1px solid #a0a0a0"));
    }
    AdvGlowButton1 = PlaceAt(ResultButton(QStringLiteral("취 소"), p, this, QDialog::Rejected), 86, 139, 60, 26);
    AdvGlowButton2 = PlaceAt(ResultButton(QStringLiteral("적 용"), p, this, QDialog::Accepted), 152, 139, 60, 26);
    LabelFrom = PlaceAt(new TextLabel(QStringLiteral("cm"), p), 87, 54);
    LabelTo = PlaceAt(new TextLabel(QStringLiteral("cm"), p), 87, 86);
    setTabOrder(edtTo, edtFrom);
    edtTo->setFocus();
}
