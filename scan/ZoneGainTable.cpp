/*
 * Keeps up to 20 gain points on the depth axis and gives the gain at a depth by linear
 * interpolation from the base gain at depth 0 through the points' gains. InitZones spaces the
 * points evenly, and HitTest finds the point under the pointer.
 */
#include "scan/ZoneGainTable.h"

#include <cmath>

void ZoneGainTable::Clear()
{
    count = 0;
    baseGain = 0;
    handleX.fill(0);
    gain.fill(0);
    boundary.fill(0);
    rawGain.fill(0);
}

void ZoneGainTable::InitZones(int n, double base, double totalM)
{
    if (n <= 0) {
        Clear();
        return;
    }
    handleX.fill(0);
    gain.fill(0);
    boundary.fill(0);
    rawGain.fill(0);
    count = n <= kMaxZones ? n : kMaxZones;
    baseGain = base;
    // Example: 4 zones over 10 m give boundaries 2.5, 5, 7.5 and 10, each point with the base
    // gain.
    const double step = totalM / count;
    double position = 0;
    for (int i = 0; i < count; ++i) {
        position += step;
        handleX[i] = 0;
        gain[i] = base;
        rawGain[i] = base;
        boundary[i] = position;
    }
}

int ZoneGainTable::HitTest(int x, double positionM, double toleranceM) const
{
    if (count < 2)
        return -1;
    const int last = count <= kMaxZones ? count - 1 : kMaxZones - 1;
    for (int i = 0; i < last; ++i) {
        const int64_t handle = handleX[i];  // any int: the +-5 in 64 bits
        if (handle - 5 <= x && x <= handle + 5 && boundary[i] - toleranceM <= positionM &&
            positionM <= boundary[i] + toleranceM)
            return i;
    }
    return -1;
}

double ZoneGainTable::GainAt(double positionM) const
{
    if (count <= 0)
        return kNoZone;
    const int used = count <= kMaxZones ? count : kMaxZones;
    int i = 0;
    // The first boundary at or past the depth closes its segment. A NaN depth matches no boundary
    // and gets kNoZone.
    while (i < used && !(boundary[i] >= positionM))
        ++i;
    if (i == used)
        return kNoZone;
    const double c = boundary[i];
    const double d = i == 0 ? 0.0 : boundary[i - 1];
    const double e = i == 0 ? baseGain : gain[i - 1];
    if (std::fabs(c - d) < 1e-4)
        return 0.001;
    // Example: base 10, with boundaries 2.5 and 5 and gains 20 and 30. Depth 3.75 lies halfway
    // between 2.5 and 5, so it gives 20 + 0.5 × 10 = 25.
    return e + (positionM - d) / (c - d) * (gain[i] - e);
}
