#pragma once

class TF1;

// Mirrors every marker of Grid1 along the distance axis after the scan was
// flipped left-right: distance := distEnd - distance, written as general
// number text; depths stay. Nothing while Grid1's tag is 1 (markers just read
// from a marking file are already in the stored view's coordinates). Neither
// recomputes the table nor repaints nor touches MarkingModified.
//
// The marker operations own the marker transforms: when their
// TransformMarkers is in, this function hands the flip over to it (flip
// mode, value 0.0), and the flip handler need not change.
void FlipMarkersWithScan(TF1 &form);
