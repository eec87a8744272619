/*
 * Holds the behaviour the range dialogs share. Showing fills the dialog through the subclass's
 * FormShow before the base show runs. Each change in either edit recomputes the span label. accept
 * converts both texts to metres and refuses with a message if either fails; otherwise it passes
 * them to TakeRange before closing.
 */
#include "dialogs/RangeDialog.h"

#include "dialogs/DialogControls.h"
#include "platform/Dialogs.h"

void RangeDialog::WatchEdits(TextLabel *spanLabel)
{
    spanLabel_ = spanLabel;
    setTabOrder(edtTo, edtFrom);
    for (LineEdit *edit : {edtFrom, edtTo})
        connect(edit, &QLineEdit::textChanged, this, [this, edit] { edtFromChange(edit); });
}

void RangeDialog::showEvent(QShowEvent *event)
{
    // Runs before the base show so the edits already hold the opener's values when the dialog
    // appears.
    FormShow(this);
    BorderlessDialog::showEvent(event);
}

void RangeDialog::edtFromChange(QObject *) { UpdateSpan(); }

// A text that is not (yet) a number, such as a lone minus sign while typing,
// leaves the span as it was.
void RangeDialog::UpdateSpan()
{
    const QString span = Unit().Span(edtFrom->Text(), edtTo->Text());
    if (!span.isNull())
        spanLabel_->SetCaption(span);
}

std::optional<std::pair<double, double>> RangeDialog::TypedRange() const
{
    const RangeUnit unit = Unit();
    const auto from = unit.ToMetres(edtFrom->Text());
    const auto to = unit.ToMetres(edtTo->Text());
    if (!from || !to)
        return std::nullopt;
    return std::make_pair(*from, *to);
}

void RangeDialog::accept()
{
    const auto range = TypedRange();
    if (!range) {
        Dialogs::Current().ShowMessage(NotANumberMessage());
        return;
    }
    TakeRange(range->first, range->second);
    BorderlessDialog::accept();
}
