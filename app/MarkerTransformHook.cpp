/*
 * Forwards marker transforms through the settable hook; a null hook ignores the call.
 */
#include "app/MarkerTransformHook.h"

TransformMarkersFunction TransformMarkersHook = nullptr;

void CallTransformMarkers(TF1 &form, int mode, double value)
{
    if (TransformMarkersHook)
        TransformMarkersHook(form, mode, value);
}
