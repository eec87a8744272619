#pragma once

#include <QPoint>
#include <QSize>
#include <QString>

class ZoneGainTable;

// The arithmetic of editing zone-gain points in the scope. The scope is as
// high as the image; its rows map linearly onto the depth axis from 0 (top)
// to depthEnd (bottom), and a handle's offset is counted in pixels from the
// scope's centre line (half the width, rounded down).

// Scope pixels per depth-axis unit; 0 when the scope or the depth axis has
// no extent, in which case no point can be picked or dragged.
double ZoneScale(int scopeHeight, double depthEnd);

// The factor by which a handle offset multiplies (right of the centre line)
// or divides (left) a typed gain: one more for every whole 5 pixels.
int ZoneGainFactor(int handleOffsetPx);

// The gain a typed gain gives at a handle offset, kept within the finite
// range of a double.
double ZoneGainAtOffset(double typedGain, int handleOffsetPx);

// Moves point j to the pointer: the pointer is held 3 pixels inside the
// scope, the point's boundary is held between its neighbours' (0 above the
// first, depthEnd below the last), its handle takes the sideways offset and
// its gain follows from its typed gain. Returns the drag position: the held
// pointer, its y moved onto the held boundary. Nothing changes for an index
// outside the table or a scope without extent (the pointer comes back).
QPoint DragZonePoint(ZoneGainTable &table, int j, QPoint pointer, QSize scope, double depthEnd);

// A typed gain put into force for point j at its current handle offset.
// Nothing for an index outside the table.
void ApplyTypedGain(ZoneGainTable &table, int j, double typedGain);

// The leading number of a typed text, as a lenient conversion reads it:
// blanks, a sign, digits with a full stop and an exponent; everything after
// is ignored. A text without a leading number, or one that does not give a
// finite value, reads as 0.
double LeadingNumber(const QString &text);

// Status-bar texts: "<position> / <gain>" under the pointer, and
// "<position> / Gain : <gain> [<index>]" while point index is dragged.
QString ZoneHoverText(double position, double gain);
QString ZoneDragText(double position, double gain, int index);
