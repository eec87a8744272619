/*
 * Resets each value a marking file can supply, so every read starts from fixed defaults.
 */
#include "scan/DzmState.h"

void DzmState::ResetForRead()
{
    colorScheme = 1;
    distUnit = 0;
    depthUnit = 1;
    flipped = 0;
    shiftCount = 0;
    dielectric = 6.0;
    gain = 1.0;
    shiftedY = 0.0;
    zoneGain.Clear();
    for (QString &text : header)
        text.clear();
}
