#pragma once

#include <functional>
#include <optional>

class DztData;
class QString;
class TF1;

// An axis markers lie on, in the coordinates the marker table keeps them in,
// lo <= hi.
struct AxisSpan {
    double lo = 0;
    double hi = 0;
};

// The axes of the shown scan, as the image draws them: the shown window of
// each, and the scan's whole axis in the same coordinates (distances count
// from the shown axis's start, depths are absolute). A command that moves
// markers takes these as they were before it, so that it keeps on an axis
// exactly the markers that lay on it.
struct MarkerAxes {
    AxisSpan distWindow, distWhole, depthWindow, depthWhole;
    static MarkerAxes Of(const DztData &scan);
};

// Operations that change the set of markers in the marker table Grid1 (its
// hidden metre columns 4 and 5). Adding and deleting set MarkingModified;
// sorting and the transforms leave it. A hidden cell that is not a number
// (only a damaged table can hold one) never raises: the searches pass such
// a row over, the transforms keep or drop it as said below, and the table
// display stays as far as it was rebuilt.

// The marker in metres of a hidden cell text; nullopt when it is no number.
std::optional<double> MarkerValue(const QString &cell);

// UpdateMarkerTable, without letting a hidden cell that is no number escape.
void RebuildMarkerTable(TF1 &form);

// A new marker (metres, stored with the mask "0.000") at the end of the list,
// in the first row with an empty hidden cell, or in a new last row. Nothing
// (MarkingModified unchanged) once the list holds kDzmMaxMarkers markers,
// the most a marking file takes, so that the markings always save.
void AddMarker(TF1 &form, double distanceM, double depthM);

// Removes count rows from row first (nothing when first is 0 or less); then
// rebuilds the table, repaints the overlay and sets MarkingModified.
void DeleteMarkerRows(TF1 &form, int first, int count);

// Marks the markers whose pixel on the image lies inside the rectangle
// (left edge and both horizontal edges included, right edge excluded; a
// rectangle that reaches the image's last pixel column or row reaches its
// edge, and takes the markers drawn there) and asks "<n> 개의 마커를
// 삭제할까요?" (caption "확인"); Yes removes them, No gives the rows their
// numbers back. Sets MarkingModified in every case.
void DeleteMarkersInRect(TF1 &form, double x1, double y1, double x2, double y2);

// Row of the first marker within both tolerances (inclusive), or -1. Rows
// with an empty or non-numeric hidden cell are passed over.
int FindMarker(const TF1 &form, double distanceM, double depthM, double distanceTolM, double depthTolM);

// True when every marker's depth times factor stays within what a marking
// file holds (kMarkerLimitM), so that a save after a depth scale opens
// again; always while Grid1's tag is 1 (the transforms leave the markers).
bool MarkerDepthsScalable(const TF1 &form, double factor);
// True when every marker's distance, mirrored as the flip mirrors it onto
// an axis from 0 to distEndAfter (distEndAfter less its distance from
// distStartBefore), stays within what a marking file holds; always while
// Grid1's tag is 1.
bool MarkerDistancesFlippable(const TF1 &form, double distStartBefore, double distEndAfter);

// Marker transforms, no rebuild of the table, nothing while Grid1's tag is 1.
// `before` holds the axes as they were before the command changed the scan;
// MainScan holds them as they are now. A marker that lay on an axis before
// (on the shown window, ends included, or within half a millimetre past an
// end of the scan's whole axis) is written so that it reads back on the same
// axis after, an end on the end it goes to; every other marker is moved as
// the mode says and written as the 15-digit text of the result.
//
// The crop keeps, besides the markers the shift puts into the new window,
// those it puts within half a millimetre of the window's ends and those for
// which `keep` (given the distance before the command) holds; a kept marker
// outside the window goes onto the end it lies past. Every other marker
// outside the window is dropped.
constexpr int kTransformFlip = 0;        // distance := distEnd - (distance - the start before)
constexpr int kTransformDepthScale = 1;  // depth := value x depth
constexpr int kTransformShiftCrop = 2;   // distance -= value; the crop as said above
void TransformMarkers(TF1 &form, int mode, double value, const MarkerAxes &before,
                      const std::function<bool(double)> &keep = {});
