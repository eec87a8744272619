/*
 * Maps zoom track-bar positions to factors and radargram image widths.
 */
#include "view/ZoomFactors.h"

#include <algorithm>

double ZoomFactor(int position)
{
    if (position < kZoomMin || position > kZoomMax)
        return 1.0;
    return ZoomFactors[static_cast<size_t>(position - kZoomMin)];
}

int ZoomedImageWidth(int position, int visibleTraces)
{
    const double w = ZoomFactor(position) * static_cast<double>(visibleTraces);
    // For example, zoom 10 on 9000 traces gives 36000, which is over the limit, so the width
    // becomes 30000.
    if (w > kZoomWidthLimit)
        return kZoomWidthFallback;
    return std::max(1, static_cast<int>(w));
}
