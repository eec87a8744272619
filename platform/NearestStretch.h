#pragma once

#include <QImage>
#include <QPoint>
#include <QRect>
#include <QSize>

// Nearest-neighbour stretch of a 32-bit image (RGB32 or ARGB32) to a target
// size, as the radargram control shows its bitmap: target pixel (x, y) takes
// source pixel (x * source width / target width, y * source height / target
// height). Only the part of the target given by part (target coordinates,
// kept within the target) is written, into out with its top-left pixel at
// at. The indices are 64-bit: a scan may have hundreds of thousands of
// traces, where 32-bit products (and the painter's own scaling) overflow.
void StretchNearest(const QImage &source, QSize target, const QRect &part, QImage &out, QPoint at);
