#pragma once

#include "scan/DztData.h"
#include "scan/ZoneGainTable.h"

#include <QString>

#include <array>
#include <cstdint>
#include <memory>

// What a marking file supplied, held until the main window applies it.
struct DzmState {
    // loadState values.
    static constexpr int kNothing = 0;
    static constexpr int kTextForm = 1;
    static constexpr int kTextFormWithScan = 11;
    static constexpr int kBinaryForm = 101;
    static constexpr int kHeaderTexts = 11;

    int32_t loadState = kNothing;
    int32_t colorScheme = 0;
    int32_t distUnit = 0;
    int32_t depthUnit = 0;
    int32_t flipped = 0;
    int32_t shiftCount = 0;
    double dielectric = 0;
    double gain = 0;
    double shiftedY = 0;
    ZoneGainTable zoneGain;
    std::array<QString, kHeaderTexts> header;  // rows 1..11 of the header grid, column 2
    std::unique_ptr<DztData> scan;             // the scan a file carried, or null

    // The defaults every reader starts from: scheme 1, distance in metres,
    // depth in centimetres, dielectric 6.0, gain 1.0, no zones, empty texts.
    // loadState and the staged scan are left as they are.
    void ResetForRead();

    // True when the file carried no scan of its own (text form without scan).
    bool AppliesToReadScan() const { return loadState >= 1 && loadState <= 9; }
    bool CarriesScan() const { return loadState >= 11; }
};
