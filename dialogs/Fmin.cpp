/*
 * Builds the one-value input dialog from two hidden input panels stacked at the same spot, and
 * checks the value before the dialog closes. Enter in either edit goes through accept. accept
 * reads the edit of whichever panel is visible and keeps the dialog open on a non-number.
 */
#include "dialogs/Fmin.h"

#include "dialogs/DialogControls.h"
#include "platform/Dialogs.h"
#include "scan/NumberFormat.h"

TFIn *FIn = nullptr;

namespace {

// Both panels are placed at the same point and start hidden, so whichever one the opener shows
// fills that place; each edit starts at "0".
Panel *InputPanel(QWidget *parent, const QString &caption, TextLabel *&label, LineEdit *&edit)
{
    auto *panel = PlaceAt(new Panel(parent), 10, 10, 173, 30);
    panel->SetColor(Qt::white);
    label = PlaceAt(new TextLabel(caption, panel), 4, 7);
    edit = PlaceAt(new LineEdit(QStringLiteral("0"), panel), 70, 4, 96, 22);
    panel->hide();
    return panel;
}

}  // namespace

TFIn::TFIn(QWidget *owner) : BorderlessDialog(owner, QStringLiteral("FIn"), QString(), 199, 95)
{
    pnl1 = AdvPanel1;
    pnl1->setFont(DialogGulim(15));
    pnlU = InputPanel(pnl1, QStringLiteral("유전율"), Label5, Edit1);
    pnlG = InputPanel(pnl1, QStringLiteral("게인"), Label7, Edit2);
    btnCancel = PlaceAt(ResultButton(QStringLiteral("취소"), pnl1, this, QDialog::Rejected), 40, 52, 60, 26);
    btnOk = PlaceAt(ResultButton(QStringLiteral("적용"), pnl1, this, QDialog::Accepted), 110, 52, 60, 26);
    connect(Edit1, &QLineEdit::returnPressed, this, [this] { Edit1KeyPress(Edit1); });
    connect(Edit2, &QLineEdit::returnPressed, this, [this] { Edit2KeyPress(Edit2); });
}

TFIn::~TFIn() = default;

// isVisibleTo(pnl1) asks about the panel's own shown state under its parent, so it answers even
// before the dialog itself is visible; Edit1 is taken whenever the gain panel is hidden.
LineEdit *TFIn::ShownEdit() const { return pnlG->isVisibleTo(pnl1) ? Edit2 : Edit1; }

void TFIn::Edit1KeyPress(QObject *) { accept(); }
void TFIn::Edit2KeyPress(QObject *) { accept(); }

void TFIn::accept()
{
    // On a non-number a message is shown and the dialog stays open with the text as typed.
    if (!NumberFormat::ParseFloat(ShownEdit()->Text())) {
        Dialogs::Current().ShowMessage(NotANumberMessage());
        return;
    }
    BorderlessDialog::accept();
}
