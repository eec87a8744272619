#pragma once

#include "dialogs/BorderlessDialog.h"
#include "platform/Controls.h"

// The small input of the dielectric constant (pnlU, Edit1) or the global gain
// (pnlG, Edit2); its opener shows exactly one of the two panels. Enter in
// either edit confirms.
class TFIn : public BorderlessDialog {
    Q_OBJECT
public:
    explicit TFIn(QWidget *owner);
    ~TFIn() override;

    Panel *pnl1;
    Panel *pnlU;
    TextLabel *Label5;
    LineEdit *Edit1;
    Panel *pnlG;
    TextLabel *Label7;
    LineEdit *Edit2;
    GlowButton *btnCancel, *btnOk;

    // The edit of the shown input panel.
    LineEdit *ShownEdit() const;

    void Edit1KeyPress(QObject *Sender);
    void Edit2KeyPress(QObject *Sender);

    // Confirms only a value that is a number.
    void accept() override;
};

// The input dialog while it is open; null otherwise.
extern TFIn *FIn;
