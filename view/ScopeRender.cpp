/*
 * Draws the scope and the colour bar. RenderScope whitens the buffer and draws the red crosshair
 * lines. PaintCurve then traces the gained samples of the trace under the last mouse column as a
 * vertical curve and records in ScopeResult the curve's column range and last value;
 * ScopeTooFarButtons turns that range into button visibility. In zone-gain mode the zone line and
 * its handles are drawn last, over the curve. RenderColorBar colours one row across the map's
 * range and copies it into every line.
 */
#include "view/ScopeRender.h"

#include "scan/DztData.h"
#include "scan/ZoneGainTable.h"
#include "view/ColorBandTable.h"
#include "view/ColorMap.h"

#include <QLineF>
#include <QPainter>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <limits>
#include <vector>

namespace {

// The smallest curve column from which the too-right button is shown.
constexpr int kTooRightX = 107;

int TruncToInt(double v)
{
    if (!(v == v))
        return 0;
    constexpr double kLimit = 1.0e9;
    return static_cast<int>(std::trunc(std::clamp(v, -kLimit, kLimit)));
}

// The trace nearest to the last mouse column; one far beyond every trace
// (reads as zeros) when the image has no extent.
int ScopeTrace(const ScopeInput &input, int traces)
{
    // An image 400 px wide with 200 traces gives 2 px per trace, so mouse x 5 gives 2.5 + 0.5 and
    // truncates to trace 3. With zero traces or zero width the column is not finite.
    const double column = input.lastMouseX / (static_cast<double>(input.imageWidth) / traces) + 0.5;
    if (!std::isfinite(column))
        return std::numeric_limits<int>::max() / 2;
    return TruncToInt(column);
}

void PaintCurve(const ScopeInput &input, QPainter &painter, int w, ScopeResult &result)
{
    const DztData &scan = *input.scan;
    const int traces = scan.VisibleTraceCount();
    const int samples = scan.VisibleSampleCount();
    if (samples <= 0)
        return;
    const int trace = ScopeTrace(input, traces);
    // v is pixels per sample row. The curve is centred at half width with a quarter width per unit
    // of value, so w 120 and value 1.0 give column 90.
    const double v = static_cast<double>(input.imageHeight) / samples;
    const double c = 0.5 * w;
    const double a = 0.25 * w;
    const bool zones = input.zoneGain && input.zoneGain->count > 0;
    painter.setPen(QColor(0, 0, 0));
    QPointF previous;
    for (int i = 0; i < samples; ++i) {
        // Row depth and gain are chosen as in the radargram render, so the curve matches the
        // image's colouring.
        const double gain = zones ? input.zoneGain->GainAt(i * scan.depthEnd / samples) : ZoneGainTable::kNoZone;
        const double value = scan.GainedSample(trace, i, gain);
        const int x = TruncToInt(c + value * a);
        const QPointF point(x, i * v);
        if (i > 0)
            painter.drawLine(QLineF(previous, point));
        previous = point;
        // The column range is seeded from the first sample and widened by each later one.
        result.minX = i == 0 ? x : std::min(result.minX, x);
        result.maxX = i == 0 ? x : std::max(result.maxX, x);
        if (i == samples - 1) {
            result.tailValue = value;
            result.tailSet = true;
        }
    }
    // Set only after at least one sample was drawn, so buttons are computed only from a real
    // range.
    result.curveDrawn = true;
}

void PaintZoneCurve(const ScopeInput &input, QPainter &painter, int w)
{
    const ZoneGainTable &zones = *input.zoneGain;
    // k is pixels per metre of depth, and boundaries become rows rounded to the nearest pixel.
    const double k = input.imageHeight / input.scan->depthEnd;
    const int m = w / 2;
    // The count is clamped to the table's array size before any index is read.
    const int n = std::clamp(zones.count, 0, ZoneGainTable::kMaxZones);
    // A handle offset may be any int (a marking file holds what it holds):
    // the column is computed in 64 bits and kept near the scope.
    const auto handleColumn = [&](int j) {
        const int64_t x = int64_t{m} + zones.handleX[static_cast<size_t>(j)];
        return static_cast<int>(std::clamp<int64_t>(x, -int64_t{w} - 10, 2 * int64_t{w} + 10));
    };
    const QColor blue(0, 0, 255);
    painter.setPen(blue);
    // The line starts at the top centre and runs through every boundary point.
    QPointF previous(m, 0);
    for (int j = 0; j < n; ++j) {
        const QPointF point(handleColumn(j), TruncToInt(zones.boundary[static_cast<size_t>(j)] * k + 0.5));
        painter.drawLine(QLineF(previous, point));
        previous = point;
    }
    // The last point gets no square, and with fewer than two points there are none.
    if (n < 2)
        return;
    for (int j = 0; j + 1 < n; ++j) {
        const int x = handleColumn(j);
        const int y = TruncToInt(zones.boundary[static_cast<size_t>(j)] * k + 0.5);
        // A 10x10 square centred on the handle.
        painter.fillRect(x - 5, y - 5, 10, 10, blue);
    }
}

}  // namespace

TooFarButtons ScopeTooFarButtons(int minX, int maxX)
{
    TooFarButtons buttons;
    // A flat curve (minX == maxX) shows neither button. Right needs the whole curve at column 107
    // or beyond, and left needs it entirely below column 0.
    buttons.showTooRight = minX >= kTooRightX && minX != maxX;
    buttons.showTooLeft = minX != maxX && maxX < 0;
    return buttons;
}

ScopeResult RenderScope(const ScopeInput &input, QImage &buffer)
{
    ScopeResult result;
    buffer.fill(qRgb(255, 255, 255));
    if (!input.scanLoaded || !input.scan)
        return result;
    const int w = buffer.width();
    const int h = buffer.height();
    QPainter painter(&buffer);
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (input.crosshairVisible) {
        painter.setPen(QColor(255, 0, 0));
        painter.drawLine(QLineF(w / 2, 0, w / 2, h));
        painter.drawLine(QLineF(0, input.lastMouseY, w, input.lastMouseY));
    }
    PaintCurve(input, painter, w, result);
    if (result.curveDrawn) {
        result.buttons = ScopeTooFarButtons(result.minX, result.maxX);
        result.buttonTop = TruncToInt(input.lastMouseY);
    }
    // The zone line needs both the mode and a table, and it is drawn even when no curve was drawn.
    if (input.zoneGainMode && input.zoneGain)
        PaintZoneCurve(input, painter, w);
    return result;
}

void RenderColorBar(const ColorMap &map, QImage &buffer)
{
    buffer.fill(qRgb(255, 255, 255));
    const int w = buffer.width();
    std::vector<QRgb> row(static_cast<size_t>(w));
    for (int x = 0; x < w; ++x)
        row[static_cast<size_t>(x)] = ColorMapRgb(map, static_cast<float>(4.0 * x / w - 2));
    for (int y = 0; y < buffer.height(); ++y)
        std::copy(row.begin(), row.end(), reinterpret_cast<QRgb *>(buffer.scanLine(y)));
}
