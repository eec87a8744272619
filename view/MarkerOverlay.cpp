/*
 * Paints the overlay above the radargram from an OverlayInput snapshot: a red crosshair, numbered
 * marker crosses and, in delete mode, the red selection rectangle. The two buffer versions only
 * open a painter on the buffer and hand over to the painter version, which saves and restores the
 * painter's state around all drawing. The partial-buffer version narrows the input's area to the
 * buffer and shifts the painter, so every routine still works in whole-control pixels. Markers go
 * from metres to pixels through the scan's WorldToPixel, and each number's position comes from
 * MarkerLabelOrigin.
 */
#include "view/MarkerOverlay.h"

#include "scan/DztData.h"
#include "view/RadargramRender.h"

#include <QFontMetrics>
#include <QImage>
#include <QLineF>
#include <QPainter>

#include <cmath>

// Red is in the lowest byte, so 0x00FF8000 gives red 0, green 0x80 and blue 0xFF; the three-int
// QColor constructor makes it opaque.
QColor ColorFromTColor(uint32_t tcolor)
{
    return QColor(static_cast<int>(tcolor & 0xFF), static_cast<int>((tcolor >> 8) & 0xFF),
                  static_cast<int>((tcolor >> 16) & 0xFF));
}

QPoint MarkerLabelOrigin(double px, double py, int tw, int th, QSize control)
{
    // Example in a 110 x 55 control, with px 100, tw 20, py 50 and th 12: 100+7+20 = 127 > 110, so
    // x = 100-20-2 = 78; 50+12 = 62 > 55, so y = 38.
    double x = px + 7;
    if (px + 7 + tw > control.width())
        x = px - tw - 2;
    double y = py;
    if (py + th > control.height())
        y = py - th;
    // std::trunc rounds toward zero, so a negative x such as -3.7 becomes -3, not -4.
    return QPoint(static_cast<int>(std::trunc(x)), static_cast<int>(std::trunc(y)));
}

namespace {

// Pixels added on every side of a marker's cross-and-number box before it is tested against the
// painted area.
constexpr double kGlyphSlack = 8;

void PaintCrosshair(const OverlayInput &input, QPainter &painter)
{
    const double w = input.control.width();
    const double h = input.control.height();
    painter.setPen(QColor(255, 0, 0));
    painter.drawLine(QLineF(input.crosshair.x(), 0, input.crosshair.x(), h));
    painter.drawLine(QLineF(0, input.crosshair.y(), w, input.crosshair.y()));
}

void PaintMarkers(const OverlayInput &input, QPainter &painter)
{
    const double w = input.control.width();
    const double h = input.control.height();
    // Each cross arm reaches s pixels from the centre, so the cross covers 2s pixels each way.
    const int s = MarkerSizes(input.sizeIndex);
    painter.setFont(input.numberFont);
    // Built against the painter's device, so widths and heights match the resolution being drawn
    // at.
    const QFontMetrics metrics(input.numberFont, painter.device());
    for (size_t i = 0; i < input.markers.size(); ++i) {
        double px = 0, py = 0;
        input.scan->WorldToPixel(input.markers[i].distance, input.markers[i].depth, w, h, px, py);
        // Written as a negation so that NaN pixel coordinates, which fail every comparison, are
        // skipped too.
        if (!(px >= 0 && px <= w && py >= 0 && py <= h))
            continue;
        // The number is the marker's 1-based place in the list, whether or not earlier markers
        // were drawn.
        const QString label = QString::number(static_cast<int>(i + 1));
        const int tw = metrics.horizontalAdvance(label);
        const int th = metrics.height();
        const QPoint origin = MarkerLabelOrigin(px, py, tw, th, input.control);
        // An empty area means the whole control is being painted, so no marker is culled.
        if (!input.area.isEmpty()) {
            // Cross and number with room for glyphs that reach past their advance.
            const QRectF extent = QRectF(px - s, py - s, 2.0 * s, 2.0 * s)
                                      .united(QRectF(origin, QSizeF(tw, th)))
                                      .adjusted(-kGlyphSlack, -kGlyphSlack, kGlyphSlack, kGlyphSlack);
            if (!extent.intersects(QRectF(input.area)))
                continue;
        }
        painter.setPen(input.markerColour);
        painter.drawLine(QLineF(px, py - s, px, py + s));
        painter.drawLine(QLineF(px - s, py, px + s, py));
        painter.setPen(input.numberColour);
        // drawText places text by its baseline, so the ascent is added to turn the top-left origin
        // into a baseline point.
        painter.drawText(QPointF(origin.x(), origin.y() + metrics.ascent()), label);
    }
}

void PaintDeleteRectangle(const OverlayInput &input, QPainter &painter)
{
    const QPointF &p = input.press;
    const QPointF &m = input.lastMouse;
    painter.setPen(QColor(255, 0, 0));
    // Four lines rather than one polyline: a polyline leaves out corner
    // pixels where it is clipped, so a partial repaint would differ.
    const QPointF corners[] = {p, QPointF(m.x(), p.y()), m, QPointF(p.x(), m.y())};
    for (int i = 0; i < 4; ++i)
        painter.drawLine(QLineF(corners[i], corners[(i + 1) % 4]));
}

}  // namespace

void PaintOverlay(const OverlayInput &input, QPainter &painter)
{
    if (!input.scanLoaded || !input.scan)
        return;
    painter.save();
    // Lines are drawn without blended edges.
    painter.setRenderHint(QPainter::Antialiasing, false);
    if (!input.deleteMode && input.crosshairVisible)
        PaintCrosshair(input, painter);
    PaintMarkers(input, painter);
    if (input.deleteMode)
        PaintDeleteRectangle(input, painter);
    painter.restore();
}

void PaintOverlay(const OverlayInput &input, QImage &buffer)
{
    QPainter painter(&buffer);
    PaintOverlay(input, painter);
}

void PaintOverlay(const OverlayInput &input, QImage &buffer, QPoint origin)
{
    // A copy, so the caller's input keeps its own area.
    OverlayInput part = input;
    part.area = QRect(origin, buffer.size());
    QPainter painter(&buffer);
    // After this shift, the control pixel at origin lands on the buffer's (0,0).
    painter.translate(-origin);
    PaintOverlay(part, painter);
}
