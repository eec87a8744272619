#include "platform/LayeredImage.h"

#include <QMouseEvent>
#include <QPainter>

PositionedLayer::PositionedLayer(LayeredImage *owner) : owner_(owner) {}

void PositionedLayer::Update() { owner_->update(); }

LayeredImage::LayeredImage(QWidget *parent) : QWidget(parent), ControlState(this)
{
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

void LayeredImage::Compose(Bitmap32 &out)
{
    out.SetSize(width(), height());
    if (out.Empty())
        return;
    out.Clear(0xFFFFFFFF);
    if (!Bitmap.Empty()) {
        const int w = Scale == ScaleMode::Stretch ? out.Width() : std::min(out.Width(), Bitmap.Width());
        const int h = Scale == ScaleMode::Stretch ? out.Height() : std::min(out.Height(), Bitmap.Height());
        for (int y = 0; y < h; ++y) {
            const int sy = Scale == ScaleMode::Stretch ? y * Bitmap.Height() / out.Height() : y;
            const QRgb *src = Bitmap.ScanLine(sy);
            QRgb *dst = out.ScanLine(y);
            if (Scale == ScaleMode::Normal) {
                std::copy(src, src + w, dst);
            } else {
                for (int x = 0; x < w; ++x)
                    dst[x] = src[x * Bitmap.Width() / out.Width()];
            }
        }
    }
    for (auto &layer : layers_)
        emit layer->Paint(out);
}

void LayeredImage::paintEvent(QPaintEvent *)
{
    Compose(back_);
    QPainter p(this);
    if (!back_.Empty())
        p.drawImage(0, 0, back_.Image());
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
