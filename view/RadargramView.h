#pragma once

#include "scan/Marker.h"

#include <vector>

class Bitmap32;
class TF1;

// The window side of the radargram view: each function reads the window's
// controls once, calls the drawing code of view/ and puts the result into the
// window's image, paint boxes and buttons.

// Renders MainScan into Image321 and recreates its overlay layer; sizes the
// image for the fitted or original-size view. Nothing happens without a colour
// map, with fewer than two visible traces or samples, or when the windows ask
// for a bitmap too large to be made.
void DrawDzt(TF1 &form, bool setFocus = true);

// Repaints the overlay alone (crosshair, markers, rectangle) when the image
// holds one; the radargram is not rendered again.
void UpdateMarkerLayer(TF1 &form);

// Paints the overlay (crosshair, markers, rectangle) into the composed
// image buffer.
void PaintMarkerOverlay(TF1 &form, Bitmap32 &buffer);

// The scope, the colour bar and the two rulers, painted into their boxes'
// buffers from the boxes' paint events.
void DrawScope(TF1 &form);
void DrawColorBar(TF1 &form);
void DrawDepthRuler(TF1 &form);
void DrawDistRuler(TF1 &form);

// The markers of Grid1 in metres, in table order: rows from 1 up to the first
// row whose hidden distance or depth cell is empty or does not hold a number.
std::vector<Marker> MarkerList(const TF1 &form);
