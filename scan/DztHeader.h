#pragma once

#include <array>
#include <cstdint>

// The decoded GSSI DZT header in the program's own field order. Binary
// marking files of version 2.2 store this record byte for byte (1040 bytes,
// little-endian, with the gaps noted below), so ToRecord/FromRecord define a
// file format and must not change.
struct DztHeader {
    static constexpr int kDztHeaderBytes = 1024;  // size of the header in a DZT file
    static constexpr int kRecordBytes = 1040;     // size of the record in a marking file
    static constexpr int kTextBytes = 820;

    int16_t tag = 0;              // record 0,  DZT 0: header tag
    int16_t dataField = 0;        // record 2,  DZT 2: data offset field
    int16_t samplesPerScan = 0;   // record 4,  DZT 4
    int16_t bitsPerSample = 0;    // record 6,  DZT 6
    int16_t zeroLevel = 0;        // record 8,  DZT 8: binary zero level
    float scansPerSecond = 0;     // record 12, DZT 10
    float scansPerMetre = 0;      // record 16, DZT 14
    float metresPerMark = 0;      // record 20, DZT 18
    float positionNs = 0;         // record 24, DZT 22: position of time zero, ns
    float rangeNs = 0;            // record 28, DZT 26: time range of a trace, ns
    int16_t passScans = 0;        // record 32, DZT 30
    uint32_t created = 0;         // record 36, DZT 32: packed date (see DecodePackedDate)
    uint32_t modified = 0;        // record 40, DZT 36
    int16_t rangeGainOffset = 0;  // record 44, DZT 40
    int16_t rangeGainSize = 0;    // record 46, DZT 42
    int16_t textOffset = 0;       // record 48, DZT 44
    int16_t textSize = 0;         // record 50, DZT 46
    int16_t historyOffset = 0;    // record 52, DZT 48
    int16_t historySize = 0;      // record 54, DZT 50
    int16_t channels = 0;         // record 56, DZT 52
    float dielectric = 0;         // record 60, DZT 54
    float topMetres = 0;          // record 64, DZT 58
    float depthMetres = 0;        // record 68, DZT 62
    float servoLevel = 0;         // record 72, DZT 74
    std::array<uint8_t, 3> reserved{};  // record 76, DZT 78
    uint8_t antennaConfig = 0;    // record 79, DZT 81
    int16_t setupConfig = 0;      // record 80, DZT 82
    int16_t scansPerPass = 0;     // record 82, DZT 84
    int16_t lineNumber = 0;       // record 84, DZT 86
    std::array<float, 2> coordX{};  // record 88, DZT 66 and 70
    std::array<float, 2> coordY{};  // record 96, DZT 88 and 92
    uint8_t lineOrder = 0;        // record 104, DZT 96 bits 0-3
    uint8_t sliceType = 0;        // record 105, DZT 96 bits 4-7
    char dataType = 0;            // record 106, DZT 97
    std::array<char, 14> antennaName{};  // record 107, DZT 98: zero-padded text
    uint8_t pass0Tx = 0;          // record 121, DZT 112 bits 0-3
    uint8_t pass1Tx = 0;          // record 122, DZT 112 bits 4-7
    uint8_t version = 0;          // record 123, DZT 113 bits 0-2
    uint8_t system = 0;           // record 124, DZT 113 bits 3-7
    std::array<char, 12> name{};  // record 125, DZT 114: zero-padded text
    int16_t checksum = 0;         // record 138, DZT 126 (carried, never checked)
    std::array<char, kTextBytes> text{};  // record 140, DZT 128: zero-terminated, <= 819 chars
    std::array<uint8_t, 40> tail1{};      // record 960, DZT 944..983
    std::array<uint8_t, 40> tail2{};      // record 1000, DZT 984..1023

    // Sets every field to zero.
    void Clear() { *this = DztHeader{}; }

    // Decodes the 1024-byte header of a DZT file.
    static DztHeader Decode(const uint8_t *dzt1024);

    // The 1040-byte record of a marking file; gaps are written as zero bytes.
    void ToRecord(uint8_t *record1040) const;
    static DztHeader FromRecord(const uint8_t *record1040);

    bool operator==(const DztHeader &) const = default;
};

// A packed DOS-style date and time as stored in the header: bits 0-4 seconds/2,
// 5-10 minutes, 11-15 hours, 16-20 day, 21-24 month, 25-31 year - 1980.
struct PackedDate {
    int year = 1980, month = 0, day = 0, hour = 0, minute = 0, second = 0;

    static PackedDate Decode(uint32_t packed);
    static uint32_t Encode(int year, int month, int day, int hour, int minute, int second);
    // True when month, day, hour, minute and second form a real calendar moment.
    bool IsValid() const;
};
