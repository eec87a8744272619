#pragma once

#include <array>
#include <cstdint>

// The gain curve over depth: a base gain at depth 0 and up to 20 points, each
// with a gain, a boundary on the depth axis (metres) and the horizontal offset
// of its handle in the scope (pixels from the scope's centre line). Between
// points the gain is linear; beyond the last boundary no zone applies.
class ZoneGainTable {
public:
    static constexpr int kMaxZones = 20;
    // GainAt's answer where no zone applies: "use the scan's global gain".
    static constexpr double kNoZone = -9999;

    ZoneGainTable() { Clear(); }
    ~ZoneGainTable() { Clear(); }

    void Clear();
    // n equal zones over [0, totalM], every gain the base gain. A count of 0
    // or less clears the table (there is no zone to set up).
    void InitZones(int n, double base, double totalM);
    // Index of the point whose handle (within 5 pixels of x) and boundary
    // (within tolerance of positionM) lie under the pointer, or -1. The last
    // point marks the end of the zoned range and is never hit.
    int HitTest(int x, double positionM, double toleranceM) const;
    // Interpolated gain at a depth, or kNoZone.
    double GainAt(double positionM) const;

    int32_t count = 0;
    double baseGain = 0;
    std::array<int32_t, kMaxZones> handleX{};
    std::array<double, kMaxZones> gain{};
    std::array<double, kMaxZones> boundary{};
    std::array<double, kMaxZones> rawGain{};
};
