/*
 * Builds the depth-point dialog's controls on its panel: two captions and two edits in the same
 * 15-pixel Gulim font, "cm" unit labels, and cancel and apply buttons that carry the dialog's two
 * results.
 */
#include "dialogs/Fmdepth.h"

#include "dialogs/DialogControls.h"

TFDepth *FDepth = nullptr;

TFDepth::TFDepth(QWidget *owner)
    : BorderlessDialog(owner, QStringLiteral("FDepth"), QStringLiteral("지정 위치 심도 변경"), 241, 191)
{
    QWidget *p = AdvPanel1;
    Label6 = new TextLabel(QStringLiteral("지정위치"), p);
    Label7 = new TextLabel(QStringLiteral("변경위치"), p);
    for (TextLabel *label : {Label6, Label7})
        label->setFont(DialogGulim(15));
    PlaceAt(Label6, 23, 54);
    PlaceAt(Label7, 23, 86);
    edtTo = PlaceAt(new LineEdit(QString(), p), 109, 83, 100, 21);
    edtFrom = PlaceAt(new LineEdit(QString(), p), 109, 51, 100, 21);
    for (LineEdit *edit : {edtTo, edtFrom}) {
        edit->setFont(DialogGulim(15));
        // The native frame is turned off so that the style sheet's one-pixel grey border is the
        // only border drawn.
        edit->setFrame(false);
        edit->setStyleSheet(QStringLiteral("border:1px solid #a0a0a0"));
    }
    AdvGlowButton1 = PlaceAt(ResultButton(QStringLiteral("취 소"), p, this, QDialog::Rejected), 86, 139, 60, 26);
    AdvGlowButton2 = PlaceAt(ResultButton(QStringLiteral("적 용"), p, this, QDialog::Accepted), 152, 139, 60, 26);
    // The unit labels sit between the captions and the edits, right-aligned.
    LabelFrom = PlaceAt(new TextLabel(QStringLiteral("cm"), p), 87, 54, 20, 16);
    LabelTo = PlaceAt(new TextLabel(QStringLiteral("cm"), p), 87, 86, 20, 16);
    // Tab moves from the end edit to the start edit, and the end edit takes the first focus.
    setTabOrder(edtTo, edtFrom);
    edtTo->setFocus();
}
