#pragma once

#include <array>

// The horizontal zoom of the radargram: positions -10 to 10 of the zoom track
// bar, each a factor on the number of visible traces that gives the image
// width in pixels. The steps are uneven at both ends (0.05 at -10, 4.0 at 10).
inline constexpr int kZoomMin = -10;
inline constexpr int kZoomMax = 10;
inline constexpr std::array<double, kZoomMax - kZoomMin + 1> ZoomFactors = {
    0.05, 0.1, 0.2, 0.3, 0.4, 0.5, 0.6, 0.7, 0.8, 0.9, 1.0,
    1.2, 1.4, 1.6, 1.8, 2.0, 2.25, 2.5, 2.75, 3.0, 4.0,
};

// The factor of a zoom position; 1.0 outside -10..10.
double ZoomFactor(int position);

// The widest image the zoom makes, and what a wider result becomes instead.
inline constexpr double kZoomWidthLimit = 32766.0;
inline constexpr int kZoomWidthFallback = 30000;

// Image width for a zoom position and a visible trace count: the product
// truncated, 30000 when it exceeds 32766, and at least 1 pixel so that the
// image never vanishes at the smallest zoom of a short scan.
int ZoomedImageWidth(int position, int visibleTraces);
