#pragma once

#include <QFont>
#include <QImage>
#include <QPoint>
#include <QRect>
#include <QString>

#include <cstdint>

// A 32-bit bitmap with alpha (0xAARRGGBB pixels) and the few drawing
// operations the view uses: pixels, lines with floating-point end points,
// filled rectangles and text in the bitmap's font.
//
// A bitmap may hold only a part of a larger picture (the exposed part of a
// control): Origin is then where its top-left pixel lies in that picture,
// and Pixel, SetPixel and the drawing operations take the picture's
// coordinates. ScanLine and Image address the bitmap's own pixels.
class Bitmap32 {
public:
    Bitmap32() = default;
    Bitmap32(int width, int height) { SetSize(width, height); }

    void SetSize(int width, int height);
    int Width() const { return image_.width(); }
    int Height() const { return image_.height(); }
    bool Empty() const { return image_.isNull(); }
    QPoint Origin;
    // The part of the picture the bitmap holds: Origin and the bitmap's size.
    QRect Area() const { return QRect(Origin, image_.size()); }

    // Fills every pixel with argb (all four bytes as given).
    void Clear(QRgb argb);
    QRgb Pixel(int x, int y) const;
    void SetPixel(int x, int y, QRgb argb);
    // Row y as writable pixels; nullptr outside the bitmap.
    QRgb *ScanLine(int y);

    QRgb PenColor = 0xFF000000;
    QFont Font;

    // A one-pixel line from (x1, y1) to (x2, y2) in argb, end point included.
    void LineFS(double x1, double y1, double x2, double y2, QRgb argb);
    // Fills the rectangle left <= x < right, top <= y < bottom.
    void FillRect(int left, int top, int right, int bottom, QRgb argb);
    // Text with its top-left corner at (x, y) in the pen colour.
    void TextOut(int x, int y, const QString &text);
    int TextWidth(const QString &text) const;
    int TextHeight(const QString &text) const;

    QImage &Image() { return image_; }
    const QImage &Image() const { return image_; }

private:
    QImage image_;
};
