#pragma once

class TF1;

// The dialogs rewrite the stored marker coordinates through the marker
// operations' TransformMarkers (mode 1: every depth times value; mode 2: every
// distance minus value, markers outside the shown length dropped). Until
// those operations are linked into this window, the call goes through this
// hook; it does nothing while no function is set.
using TransformMarkersFunction = void (*)(TF1 &form, int mode, double value);
extern TransformMarkersFunction TransformMarkersHook;

constexpr int kTransformDepthScale = 1;
constexpr int kTransformShiftAndCrop = 2;

void CallTransformMarkers(TF1 &form, int mode, double value);
