#pragma once

#include "platform/Panel.h"

class QLabel;

// The white panel of a borderless dialog. Mouse presses on it are reported
// with panel coordinates, so that the dialog can be dragged by its caption
// bar.
class DialogPanel : public Panel {
    Q_OBJECT
public:
    DialogPanel(QWidget *parent, const QString &title);
    // The bold title in the caption bar; null when the panel has none.
    QLabel *TitleLabel() const { return title_; }

signals:
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);

protected:
    void mousePressEvent(QMouseEvent *event) override;

private:
    QLabel *title_ = nullptr;
};
