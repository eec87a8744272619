#include "platform/LayeredImage.h"

#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>
#include <cstdint>
#include <utility>
#include <vector>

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

namespace {

// Nearest-neighbour source index of target pixel i when source pixels are
// stretched over target pixels; 64-bit, since both counts may pass 46,340.
int SourceIndex(int i, int source, int target)
{
    return static_cast<int>(static_cast<int64_t>(i) * source / target);
}

}  // namespace

void LayeredImage::Compose(Bitmap32 &out) { Compose(out, rect()); }

void LayeredImage::Compose(Bitmap32 &out, const QRect &area)
{
    const QRect part = area.intersected(rect());
    out.SetSize(part.width(), part.height());
    out.Origin = part.topLeft();
    if (out.Empty())
        return;
    out.Clear(0xFFFFFFFF);
    // Read through a const image: a non-const row access would copy a bitmap
    // that is shared with a picture being composed.
    const QImage &bitmap = std::as_const(Bitmap).Image();
    if (!bitmap.isNull()) {
        const bool stretch = Scale == ScaleMode::Stretch;
        const int bw = bitmap.width();
        const int bh = bitmap.height();
        // Control pixels that show the bitmap, within the part.
        const int x0 = part.left();
        const int y0 = part.top();
        const int x1 = std::min(part.right() + 1, stretch ? width() : std::min(width(), bw));
        const int y1 = std::min(part.bottom() + 1, stretch ? height() : std::min(height(), bh));
        if (x0 < x1) {
            const bool sameColumns = !stretch || bw == width();
            std::vector<int> columns;
            if (!sameColumns) {
                columns.resize(static_cast<size_t>(x1 - x0));
                for (int x = x0; x < x1; ++x)
                    columns[static_cast<size_t>(x - x0)] = SourceIndex(x, bw, width());
            }
            for (int y = y0; y < y1; ++y) {
                const auto *src =
                    reinterpret_cast<const QRgb *>(bitmap.constScanLine(stretch ? SourceIndex(y, bh, height()) : y));
                QRgb *dst = out.ScanLine(y - y0);
                if (sameColumns) {
                    std::copy(src + x0, src + x1, dst);
                } else {
                    for (size_t i = 0; i < columns.size(); ++i)
                        dst[i] = src[columns[i]];
                }
            }
        }
    }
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
