#pragma once

#include <QString>

class StringGrid;
class TF1;

// The marker table Grid1: row 0 holds the captions, each marker row its
// number, distance, gap and depth as shown in the chosen units (columns 0-3)
// and the marker in metres as decimal text (hidden columns 4 and 5). The
// list ends at the first row whose column 4 or 5 is empty. Distance unit
// (tag of lblDistUnit): 0 metres, 1 centimetres, 2 millimetres; depth unit
// (tag of lblDepthUnit): the same plus 3 nanoseconds of two-way time.

// One past the last row of the marker list: the first row from 1 on whose
// hidden distance or depth cell is empty (blank text counts as empty).
int MarkerListEnd(const StringGrid &grid);

// Empties columns 0-5 of every marker row (the row count stays) and writes
// "0.0" into the nine statistics labels.
void ClearMarkers(TF1 &form);

// Rebuilds columns 0-3 and the nine statistics labels from the hidden metre
// values and the unit codes. A hidden cell that is not a number throws
// ConvertError; the table then stays as far as it was updated.
void UpdateMarkerTable(TF1 &form);

// Unit label captions and the captions of columns 1-3 from the unit codes;
// codes outside the tables read as metres.
void UpdateUnitCaptions(TF1 &form);

// A distance in metres as shown in distance unit code unit; a null string
// for a code that shows nothing.
QString DistanceText(int unit, double metres);
// A depth in metres as shown in depth unit code unit (3: nanoseconds on the
// shown scan); a null string for a code that shows nothing.
QString DepthText(int unit, double metres);
