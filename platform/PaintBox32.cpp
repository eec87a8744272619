/*
 * A widget paints through its Buffer. Each repaint sizes the buffer, either to the whole control
 * or, when PaintExposedOnly is set, to the exposed part. It fills the buffer white, raises
 * PaintBuffer for its handler to draw in, and then copies the buffer to the screen at its Origin.
 * Mouse events are passed on as signals in control coordinates, and a left release inside the
 * control also raises Click.
 */
#include "platform/PaintBox32.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QScopedValueRollback>

PaintBox32::PaintBox32(QWidget *parent) : QWidget(parent), ControlState(this)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Moves without a button are reported too (the scope's hover readout).
    setMouseTracking(true);
}

void PaintBox32::RenderBuffer()
{
    Buffer.SetSize(width(), height());
    Buffer.Origin = QPoint();
    if (Buffer.Empty())
        return;
    Buffer.Clear(0xFFFFFFFF);
    emit PaintBuffer();
}

void PaintBox32::paintEvent(QPaintEvent *event)
{
    if (PaintExposedOnly) {
        const QRect part = event->rect().intersected(rect());
        Buffer.SetSize(part.width(), part.height());
        Buffer.Origin = part.topLeft();
        if (!Buffer.Empty()) {
            Buffer.Clear(0xFFFFFFFF);
            // The rollback clears the flag when the scope ends, so PaintingPart reads true only
            // during this emit.
            const QScopedValueRollback<bool> partOnly(paintingPart_, true);
            emit PaintBuffer();
        }
    } else {
        RenderBuffer();
    }
    QPainter p(this);
    // An empty buffer, from a zero-sized control or exposed part, still leaves the exposed area
    // white.
    if (Buffer.Empty())
        p.fillRect(event->rect(), Qt::white);
    else
        p.drawImage(Buffer.Origin, Buffer.Image());
}

void PaintBox32::mousePressEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    emit MouseDown(e->button(), e->modifiers(), at.x(), at.y());
}

void PaintBox32::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    emit MouseMove(e->modifiers(), at.x(), at.y());
}

void PaintBox32::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    emit MouseUp(e->button(), e->modifiers(), at.x(), at.y());
    // A left press that is dragged off the control and released outside it raises MouseUp but no
    // Click.
    if (e->button() == Qt::LeftButton && rect().contains(at))
        emit Click();
}

void PaintBox32::mouseDoubleClickEvent(QMouseEvent *) { emit DblClick(); }
void PaintBox32::enterEvent(QEnterEvent *) { emit MouseEnter(); }
void PaintBox32::leaveEvent(QEvent *) { emit MouseLeave(); }
