#pragma once

#include "dialogs/DialogPanel.h"

#include <QDialog>

// A borderless dialog: a black form whose white panel AdvPanel1 is inset by 3
// pixels (a black frame shows around it). With a title, the panel's top 30
// pixels are the caption bar carrying it in bold; a press there drags the
// dialog as a title bar would. The dialog is owned by whoever creates it:
// closing only ends its modal loop, it never deletes itself.
class BorderlessDialog : public QDialog {
    Q_OBJECT
public:
    // The height of the caption bar in panel pixels.
    static constexpr int kCaptionBarHeight = 30;

    // clientWidth x clientHeight: the fixed size of the whole form.
    BorderlessDialog(QWidget *owner, const QString &formName, const QString &title, int clientWidth,
                     int clientHeight);

    DialogPanel *AdvPanel1;

    // True for a press at panel coordinates (x, y) that drags a dialog
    // dialogWidth pixels wide: 0 < x < dialogWidth and 1 <= y <= 29.
    static bool InCaptionBar(int x, int y, int dialogWidth);

    // Any button pressed in the caption bar moves the dialog with the mouse
    // until the button is released; other presses do nothing.
    void AdvPanel1MouseDown(QObject *Sender, Qt::MouseButton Button, Qt::KeyboardModifiers Shift, int X, int Y);
};
