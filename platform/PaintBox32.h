#pragma once

#include "platform/Bitmap32.h"
#include "platform/ControlState.h"

#include <QWidget>

// A paint box drawn through a 32-bit buffer of its own size: every paint
// raises PaintBuffer, whose handler draws into Buffer, and the buffer is then
// copied to the screen. Refresh asks for such a repaint.
class PaintBox32 : public QWidget, public ControlState {
    Q_OBJECT
public:
    explicit PaintBox32(QWidget *parent);
    Bitmap32 Buffer;
    // When set, a repaint gives the buffer the size of the exposed part only
    // (its Origin at the part's top-left corner) before PaintBuffer; for
    // boxes far wider than the screen whose handler draws through the origin.
    bool PaintExposedOnly = false;
    // True while PaintBuffer runs for an exposed part only.
    bool PaintingPart() const { return paintingPart_; }
    void Refresh() { update(); }
    // Resizes the buffer to the control and raises PaintBuffer, without
    // touching the screen (what a repaint does before it copies).
    void RenderBuffer();

signals:
    void PaintBuffer();
    void Click();
    void DblClick();
    void MouseDown(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseMove(Qt::KeyboardModifiers shift, int x, int y);
    void MouseUp(Qt::MouseButton button, Qt::KeyboardModifiers shift, int x, int y);
    void MouseEnter();
    void MouseLeave();

protected:
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
    void enterEvent(QEnterEvent *event) override;
    void leaveEvent(QEvent *event) override;

private:
    bool paintingPart_ = false;
};
