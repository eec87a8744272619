/*
 * Writes one rectangle of a nearest-neighbour stretch into an output image, row by row. The source
 * column for each shown column is computed once, except when the widths match.
 */
#include "platform/NearestStretch.h"

#include <algorithm>
#include <cstdint>
#include <vector>

namespace {

int SourceIndex(int i, int source, int target)
{
    // The product is taken in 64 bits: 300000 × 300000 overflows an int, while the quotient stays
    // below source. With source 4 and target 10, i = 0 to 9 gives 0, 0, 0, 1, 1, 2, 2, 2, 3, 3.
    return static_cast<int>(static_cast<int64_t>(i) * source / target);
}

}  // namespace

void StretchNearest(const QImage &source, QSize target, const QRect &part, QImage &out, QPoint at)
{
    // Target pixel p lands on out pixel p + shift; what is shown stays within
    // the target and within out.
    const QPoint shift = at - part.topLeft();
    // Example: part (100, 0, 50×10) with at (0, 0) and out 20 wide keeps only target columns 100
    // to 119.
    const QRect shown = part.intersected(QRect(QPoint(), target)).intersected(out.rect().translated(-shift));
    if (shown.isEmpty() || source.isNull())
        return;
    // With equal widths, each row is a straight copy and no column table is built.
    const bool sameColumns = source.width() == target.width();
    std::vector<int> columns;
    if (!sameColumns) {
        columns.resize(static_cast<size_t>(shown.width()));
        for (int x = shown.left(); x <= shown.right(); ++x)
            columns[static_cast<size_t>(x - shown.left())] = SourceIndex(x, source.width(), target.width());
    }
    for (int y = shown.top(); y <= shown.bottom(); ++y) {
        const auto *src =
            reinterpret_cast<const QRgb *>(source.constScanLine(SourceIndex(y, source.height(), target.height())));
        auto *dst = reinterpret_cast<QRgb *>(out.scanLine(y + shift.y())) + shown.left() + shift.x();
        if (sameColumns)
            std::copy(src + shown.left(), src + shown.right() + 1, dst);
        else
            for (size_t i = 0; i < columns.size(); ++i)
                dst[i] = src[columns[i]];
    }
}
