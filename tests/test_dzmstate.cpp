/*
 * Checks that ResetForRead puts each value a marking-file reader fills back to its default while
 * keeping loadState and the staged scan object. It also checks how the loadState number answers
 * AppliesToReadScan and CarriesScan. The first test fills every field with a non-default value, so
 * any field the reset skips fails its own check.
 */
#include "scan/DzmState.h"

#include <gtest/gtest.h>

TEST(DzmState, ReaderDefaultsLeaveLoadStateAndScan)
{
    DzmState state;
    state.loadState = DzmState::kBinaryForm;
    state.colorScheme = 30;
    state.distUnit = 2;
    state.depthUnit = 3;
    state.flipped = 1;
    state.shiftCount = 4;
    state.dielectric = 9;
    state.gain = 3;
    state.shiftedY = 0.5;
    // Three zones give a nonzero count, so the later check of count 0 shows the zones were
    // cleared.
    state.zoneGain.InitZones(3, 2.0, 1.0);
    state.header[10] = QStringLiteral("x");
    state.scan = std::make_unique<DztData>();
    DztData *scan = state.scan.get();

    state.ResetForRead();
    EXPECT_EQ(state.loadState, DzmState::kBinaryForm);
    // Compares raw pointers: the reset must keep this same DztData object, not make a new one or
    // drop it.
    EXPECT_EQ(state.scan.get(), scan);
    EXPECT_EQ(state.colorScheme, 1);
    EXPECT_EQ(state.distUnit, 0);
    EXPECT_EQ(state.depthUnit, 1);
    EXPECT_EQ(state.flipped, 0);
    EXPECT_EQ(state.shiftCount, 0);
    EXPECT_EQ(state.dielectric, 6.0);
    EXPECT_EQ(state.gain, 1.0);
    EXPECT_EQ(state.shiftedY, 0.0);
    EXPECT_EQ(state.zoneGain.count, 0);
    for (const QString &text : state.header)
        EXPECT_TRUE(text.isEmpty());
}

TEST(DzmState, LoadStateMeaning)
{
    DzmState state;
    const struct {
        int loadState;
        bool appliesToReadScan, carriesScan;
    } cases[] = {{0, false, false}, {1, true, false}, {9, true, false}, {11, false, true}, {101, false, true}};
    for (const auto &c : cases) {
        state.loadState = c.loadState;
        EXPECT_EQ(state.AppliesToReadScan(), c.appliesToReadScan) << c.loadState;
        EXPECT_EQ(state.CarriesScan(), c.carriesScan) << c.loadState;
    }
}
