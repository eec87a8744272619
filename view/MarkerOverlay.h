#pragma once

#include "scan/Marker.h"

#include <QColor>
#include <QFont>
#include <QPoint>
#include <QPointF>
#include <QRect>
#include <QSize>

#include <cstdint>
#include <vector>

class DztData;
class QImage;
class QPainter;

// A colour as the settings and colour selectors hold it (0x00BBGGRR: red in
// the lowest byte), made opaque.
QColor ColorFromTColor(uint32_t tcolor);

// What the overlay over the radargram reads, gathered from the window. All
// positions are image-control pixels.
struct OverlayInput {
    const DztData *scan = nullptr;
    bool scanLoaded = false;
    QSize control;                 // the image control's current size (W x H)
    bool crosshairVisible = true;  // off while a picture is composed
    bool deleteMode = false;       // delete-marking mode: rectangle, no crosshair
    QPointF crosshair;
    QPointF press;                 // last press on the image
    QPointF lastMouse;             // last drag or release
    std::vector<Marker> markers;   // the marker list in table order, metres
    QColor markerColour = Qt::cyan;
    QColor numberColour = Qt::green;
    QFont numberFont;
    int sizeIndex = 0;             // index into MarkerSizes
    QRect area;                    // the part of the control being painted; empty: all of it
};

// Top-left corner of a marker's number for a cross at (px, py) and a label of
// tw x th pixels in a W x H control: right of the cross, or ending 2 pixels
// left of it near the right edge; at the centre line, or above it near the
// bottom edge.
QPoint MarkerLabelOrigin(double px, double py, int tw, int th, QSize control);

// Paints the crosshair (unless delete mode is on or it is hidden), the marker
// crosses with their numbers (those within the control, edges included) and,
// in delete mode, the red selection rectangle. Draws nothing without a scan.
// The radargram itself is not touched: the painter is the overlay's, in
// control pixels. Markers whose cross and number lie wholly outside the
// input's area are skipped.
void PaintOverlay(const OverlayInput &input, QPainter &painter);
// The same onto a buffer of the control's size (typically transparent
// ARGB32_Premultiplied, composed over the radargram on screen).
void PaintOverlay(const OverlayInput &input, QImage &buffer);
// The same onto a buffer that holds only the part of the control whose
// top-left corner is origin.
void PaintOverlay(const OverlayInput &input, QImage &buffer, QPoint origin);
