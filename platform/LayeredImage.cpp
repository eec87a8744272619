/*
 * A widget draws its bitmap into a back buffer, either at the bitmap's own size or
 * nearest-neighbour stretched to the control, and lets each layer draw over the buffer through its
 * Paint signal. The buffer is then copied to the screen. Mouse events are passed on as signals
 * carrying integer control coordinates. The layers are owned by the widget, so pointers returned
 * by AddLayer are invalid after ClearLayers.
 */
#include "platform/LayeredImage.h"

#include "platform/NearestStretch.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <utility>

PositionedLayer::PositionedLayer(LayeredImage *owner) : owner_(owner) {}

void PositionedLayer::Update() { owner_->update(); }

LayeredImage::LayeredImage(QWidget *parent) : QWidget(parent), ControlState(this)
{
    // Qt does not erase the background before paintEvent, because the composed buffer is drawn
    // over the exposed part.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    setMouseTracking(true);
}

LayeredImage::~LayeredImage() = default;

PositionedLayer *LayeredImage::AddLayer()
{
    layers_.push_back(std::make_unique<PositionedLayer>(this));
    return layers_.back().get();
}

void LayeredImage::ClearLayers()
{
    layers_.clear();
    update();
}

void LayeredImage::Compose(Bitmap32 &out) { Compose(out, rect()); }

void LayeredImage::Compose(Bitmap32 &out, const QRect &area)
{
    // Example: an area of (-10, 0, 50×20) on a 30×20 control gives part (0, 0, 30×20), so out is
    // 30×20 with Origin (0, 0). An area wholly outside the control leaves out empty, and nothing
    // is composed.
    const QRect part = area.intersected(rect());
    out.SetSize(part.width(), part.height());
    out.Origin = part.topLeft();
    if (out.Empty())
        return;
    // White shows wherever the bitmap does not reach, for example in Normal mode on a control
    // larger than the bitmap.
    out.Clear(0xFFFFFFFF);
    // Read through a const image: a non-const row access would copy a bitmap
    // that is shared with a picture being composed.
    const QImage &bitmap = std::as_const(Bitmap).Image();
    // In Stretch mode the bitmap is sampled over the whole control. In Normal mode the target is
    // the bitmap's own size, so only the part that overlaps the bitmap is written.
    const QSize shown = Scale == ScaleMode::Stretch ? size() : bitmap.size();
    StretchNearest(bitmap, shown, part, out.Image(), QPoint());
    // Layers paint in the order they were added, each one over those before it.
    for (auto &layer : layers_)
        emit layer->Paint(out);
}

void LayeredImage::paintEvent(QPaintEvent *event)
{
    // Only the exposed part: on a scan as wide as it has traces the control
    // is far wider than the screen.
    Compose(back_, event->rect());
    QPainter p(this);
    if (!back_.Empty())
        p.drawImage(back_.Origin, back_.Image());
}

void LayeredImage::mousePressEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    emit MouseDown(e->button(), e->modifiers(), at.x(), at.y());
}

void LayeredImage::mouseMoveEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    emit MouseMove(e->buttons(), e->modifiers(), at.x(), at.y());
}

void LayeredImage::mouseReleaseEvent(QMouseEvent *e)
{
    const QPoint at = e->position().toPoint();
    emit MouseUp(e->button(), e->modifiers(), at.x(), at.y());
}

void LayeredImage::enterEvent(QEnterEvent *) { emit MouseEnter(); }
void LayeredImage::leaveEvent(QEvent *) { emit MouseLeave(); }
