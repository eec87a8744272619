/*
 * Checks a zone gain table of at most 20 points. InitZones splits a depth into equal zones at one
 * gain, GainAt reads the gain at a depth, and HitTest finds a point's handle from a pixel offset
 * and a depth.
 */
#include "scan/ZoneGainTable.h"

#include <gtest/gtest.h>

TEST(ZoneGainTable, InitZonesSplitsDepthEvenly)
{
    ZoneGainTable z;
    z.InitZones(4, 1.5, 2.0);
    EXPECT_EQ(z.count, 4);
    const double bounds[] = {0.5, 1.0, 1.5, 2.0};
    for (int i = 0; i < 4; ++i) {
        EXPECT_DOUBLE_EQ(z.boundary[i], bounds[i]);
        EXPECT_EQ(z.gain[i], 1.5);
        EXPECT_EQ(z.rawGain[i], 1.5);
        EXPECT_EQ(z.handleX[i], 0);
    }
    EXPECT_DOUBLE_EQ(z.GainAt(1.25), 1.5);
    EXPECT_EQ(z.GainAt(2.5), ZoneGainTable::kNoZone);

    // Asking for 25 points gives 20, and 20 m over 20 zones puts the last boundary at 20 m.
    z.InitZones(25, 1.0, 20.0);
    EXPECT_EQ(z.count, 20);
    EXPECT_DOUBLE_EQ(z.boundary[19], 20.0);

    z.InitZones(0, 1.0, 2.0);
    EXPECT_EQ(z.count, 0);
    EXPECT_EQ(z.GainAt(0.5), ZoneGainTable::kNoZone);
}

TEST(ZoneGainTable, GainAtInterpolatesBetweenPoints)
{
    ZoneGainTable z;
    z.count = 2;
    z.baseGain = 1.0;
    z.boundary[0] = 1.0;
    z.gain[0] = 2.0;
    z.boundary[1] = 2.0;
    z.gain[1] = 4.0;
    // Above the first boundary the gain runs from baseGain at 0 to gain[0] at 1 m, so 0.5 m gives
    // 1.5. A negative depth gives 0, and a depth past the last boundary gives kNoZone.
    const struct {
        double position, gain;
    } cases[] = {{0.0, 1.0}, {0.5, 1.5}, {1.0, 2.0}, {1.5, 3.0}, {2.0, 4.0}, {-1.0, 0.0},
                 {2.01, ZoneGainTable::kNoZone}};
    for (const auto &c : cases)
        EXPECT_DOUBLE_EQ(z.GainAt(c.position), c.gain) << c.position;

    z.boundary[1] = 1.00005;  // a zone of no width
    EXPECT_DOUBLE_EQ(z.GainAt(1.00002), 0.001);

    ZoneGainTable empty;
    for (double p : {-1.0, 0.0, 1.0, 100.0})
        EXPECT_EQ(empty.GainAt(p), ZoneGainTable::kNoZone);
}

TEST(ZoneGainTable, HitTestFindsHandlesButNeverTheLastPoint)
{
    ZoneGainTable z;
    z.InitZones(3, 1.0, 3.0);
    z.handleX[0] = 10;
    z.handleX[1] = -20;
    // A handle is hit within 5 pixels sideways and 0.1 m in depth: x 15 hits point 0 at x 10, but
    // x 16 misses.
    const struct {
        int x;
        double position;
        int hit;
    } cases[] = {
        {10, 1.0, 0}, {15, 1.0, 0}, {16, 1.0, -1}, {5, 1.05, 0}, {10, 1.2, -1},
        {-20, 2.0, 1}, {-25, 1.95, 1}, {-26, 2.0, -1}, {0, 3.0, -1},
    };
    for (const auto &c : cases)
        EXPECT_EQ(z.HitTest(c.x, c.position, 0.1), c.hit) << c.x << " " << c.position;

    ZoneGainTable one;
    one.InitZones(1, 1.0, 1.0);
    EXPECT_EQ(one.HitTest(0, 1.0, 0.5), -1);
}
