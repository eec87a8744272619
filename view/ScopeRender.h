#pragma once

#include <QImage>
#include <QString>

class ColorMap;
class DztData;
class ZoneGainTable;

// What the A-scan scope reads, gathered from the window. The buffer handed to
// RenderScope has the scope's size; the scope takes the image control's top
// and height first, so its rows line up with the image rows.
struct ScopeInput {
    const DztData *scan = nullptr;
    const ZoneGainTable *zoneGain = nullptr;  // may be null: no zone gains
    bool scanLoaded = false;
    bool crosshairVisible = true;
    bool zoneGainMode = false;  // the zone-gain button is down
    double lastMouseX = 0;      // image-control pixels
    double lastMouseY = 0;
    int imageWidth = 0;         // the image control's size
    int imageHeight = 0;
};

// Which arrow button the scope shows when its curve has left the view.
struct TooFarButtons {
    bool showTooLeft = false;
    bool showTooRight = false;
};

// The right-hand button shows once the whole curve lies at x 107 or more, the
// left-hand one once it lies left of x 0; a curve without horizontal extent
// shows neither.
TooFarButtons ScopeTooFarButtons(int minX, int maxX);

struct ScopeResult {
    bool curveDrawn = false;    // the trace was drawn (a scan with samples in view)
    bool tailSet = false;       // tailValue holds a new ScopeTailValue
    double tailValue = 0;       // gained value of the last shown sample
    int minX = 0;               // horizontal extent of the curve, scope pixels
    int maxX = 0;
    TooFarButtons buttons;      // both hidden unless the curve has left the view
    int buttonTop = 0;          // top of a shown too-far button
};

// Paints the scope: white; the red cursor lines when the crosshair shows; the
// black curve of the trace nearest to the last mouse column (amplitude -2..2
// across the width, one point per shown sample, rows scaled to the image
// height); in zone-gain mode the blue zone-gain curve with its handles.
// Without a loaded scan the scope stays white and nothing else changes.
ScopeResult RenderScope(const ScopeInput &input, QImage &buffer);

// Paints the colour bar: column x shows the colour of 4x/W - 2 through the
// map, over the whole height; white where the map yields no colour. The
// buffer is a 32-bit image (Format_RGB32 or ARGB32).
void RenderColorBar(const ColorMap &map, QImage &buffer);
