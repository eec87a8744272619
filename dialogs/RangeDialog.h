#pragma once

#include "dialogs/BorderlessDialog.h"
#include "dialogs/RangeUnit.h"
#include "platform/Controls.h"

#include <optional>
#include <utility>

// What the horizontal and vertical range dialogs share: a start and an end
// edit shown in the dialog's RangeUnit, the span between them kept up to date
// while typing, and an OK that confirms only a start and end that are numbers.
class RangeDialog : public BorderlessDialog {
    Q_OBJECT
public:
    // Made by the dialog's design.
    LineEdit *edtFrom = nullptr, *edtTo = nullptr;

    // The unit the edits show.
    virtual RangeUnit Unit() const = 0;
    // The typed start and end in metres; nullopt when either is not a number.
    std::optional<std::pair<double, double>> TypedRange() const;

    // Fills the captions and edits from the opener's values.
    virtual void FormShow(QObject *Sender) = 0;
    void edtFromChange(QObject *Sender);
    void UpdateSpan();

    void accept() override;

protected:
    using BorderlessDialog::BorderlessDialog;

    // Keeps a confirmed range, in metres; OK calls it before it closes the
    // dialog. By default nothing is kept: the opener reads TypedRange.
    virtual void TakeRange(double /*from*/, double /*to*/) {}

    // Called by the design once the edits exist: tab from the end edit to the
    // start edit, and show their span in spanLabel while typing.
    void WatchEdits(TextLabel *spanLabel);

    void showEvent(QShowEvent *event) override;

private:
    TextLabel *spanLabel_ = nullptr;
};
