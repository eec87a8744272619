/*
 * Implements the ARGB bitmap over a QImage in Format_ARGB32. Pixel access works directly on scan
 * lines and ignores coordinates outside the image. Lines and text go through a QPainter shifted by
 * -Origin, so callers give picture coordinates. A zero or negative size leaves a null image, on
 * which every drawing operation does nothing and Pixel reads 0.
 */
#include "platform/Bitmap32.h"

#include <QFontMetrics>
#include <QPainter>

void Bitmap32::SetSize(int width, int height)
{
    if (width <= 0 || height <= 0) {
        image_ = QImage();
        return;
    }
    // The image is reallocated only on a change of size. A same-size call keeps the old pixels,
    // while a new image starts with unset pixels until it is cleared.
    if (image_.width() != width || image_.height() != height)
        image_ = QImage(width, height, QImage::Format_ARGB32);
}

void Bitmap32::Clear(QRgb argb)
{
    for (int y = 0; y < image_.height(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image_.scanLine(y));
        std::fill(row, row + image_.width(), argb);
    }
}

QRgb Bitmap32::Pixel(int x, int y) const
{
    x -= Origin.x();
    y -= Origin.y();
    // A point outside the bitmap reads 0, which is fully transparent black.
    return image_.valid(x, y) ? reinterpret_cast<const QRgb *>(image_.constScanLine(y))[x] : 0;
}

void Bitmap32::SetPixel(int x, int y, QRgb argb)
{
    x -= Origin.x();
    y -= Origin.y();
    if (image_.valid(x, y))
        reinterpret_cast<QRgb *>(image_.scanLine(y))[x] = argb;
}

QRgb *Bitmap32::ScanLine(int y)
{
    // Unlike Pixel, y here is a row of the bitmap itself and is not shifted by Origin.
    return y >= 0 && y < image_.height() ? reinterpret_cast<QRgb *>(image_.scanLine(y)) : nullptr;
}

void Bitmap32::LineFS(double x1, double y1, double x2, double y2, QRgb argb)
{
    if (image_.isNull())
        return;
    QPainter p(&image_);
    p.translate(-Origin);
    // Source mode writes the colour's alpha as given instead of blending with the pixels
    // underneath.
    p.setCompositionMode(QPainter::CompositionMode_Source);
    p.setPen(QPen(QColor::fromRgba(argb), 1));
    // The half-pixel shift runs the line through pixel centres, so integer end points fall on
    // whole pixels.
    p.drawLine(QPointF(x1 + 0.5, y1 + 0.5), QPointF(x2 + 0.5, y2 + 0.5));
}

void Bitmap32::FillRect(int left, int top, int right, int bottom, QRgb argb)
{
    // Example: left 2 and right 5 cover x 2, 3 and 4. QRect's corners are inclusive, hence the
    // minus one, and the result is clipped to the image.
    const QRect r =
        QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)).translated(-Origin).intersected(image_.rect());
    for (int y = r.top(); y <= r.bottom(); ++y) {
        auto *row = reinterpret_cast<QRgb *>(image_.scanLine(y));
        std::fill(row + r.left(), row + r.right() + 1, argb);
    }
}

void Bitmap32::TextOut(int x, int y, const QString &text)
{
    if (image_.isNull())
        return;
    QPainter p(&image_);
    p.translate(-Origin);
    p.setFont(Font);
    p.setPen(QColor::fromRgba(PenColor));
    // drawText places the baseline at the given point, so the ascent is added to make y the top of
    // the text.
    p.drawText(QPoint(x, y + QFontMetrics(Font).ascent()), text);
}

int Bitmap32::TextWidth(const QString &text) const { return QFontMetrics(Font).horizontalAdvance(text); }
int Bitmap32::TextHeight(const QString &text) const { return QFontMetrics(Font).boundingRect(text).height(); }
