/*
 * Checks that DztHeader reads every field from its offset in the 1024-byte file header, and that
 * it writes and reads back a record of kRecordBytes bytes with a different layout. PackedDate's
 * round trip and calendar checks are tested too. DistinctHeader fills each byte from its position
 * and then writes known values at field offsets, so a field read from the wrong offset shows up as
 * a mismatch. Record offsets are checked with the LittleEndian readers before the record is
 * decoded back into an equal header.
 */
#include "scan/DztHeader.h"
#include "scan/LittleEndian.h"

#include <gtest/gtest.h>

#include <cstring>
#include <vector>

using namespace LittleEndian;

namespace {

// A DZT header with a distinct value in every field, written by its file offsets.
std::vector<uint8_t> DistinctHeader()
{
    std::vector<uint8_t> h(1024);
    // A pattern of i × 7 + 3 modulo 256 makes neighbouring bytes differ, so fields left unset
    // still have values that reveal a shifted offset.
    for (int i = 0; i < 1024; ++i)
        h[i] = static_cast<uint8_t>(i * 7 + 3);
    PutI16(&h[0], 0x00FF);
    PutI16(&h[2], 1024);
    PutI16(&h[4], 512);
    PutI16(&h[6], 16);
    // 32768 - 65536 = -32768, which checks that the zero level decodes as signed.
    PutI16(&h[8], 32768 - 65536);
    PutF32(&h[10], 64.5f);
    PutF32(&h[14], 50.0f);
    PutF32(&h[18], 1.25f);
    PutF32(&h[22], -8.0f);
    PutF32(&h[26], 60.0f);
    PutI16(&h[30], 11);
    PutU32(&h[32], PackedDate::Encode(2024, 5, 17, 14, 32, 10));
    PutU32(&h[36], 0xDEADBEEF);
    PutI16(&h[52], 2);
    PutF32(&h[54], 6.25f);
    PutF32(&h[66], 1.5f);
    PutF32(&h[70], 2.5f);
    PutF32(&h[74], 0.75f);
    PutF32(&h[88], 3.5f);
    PutF32(&h[92], 4.5f);
    // This byte holds two 4-bit fields: the low nibble 5 becomes lineOrder and the high nibble A
    // becomes sliceType.
    h[96] = 0xA5;
    std::memcpy(&h[98], "51600S\0\0\0\0\0\0\0\0", 14);
    // The low byte CD splits into pass0Tx D and pass1Tx C. From the high byte AB, version takes
    // the low 3 bits and system takes the rest.
    PutU16(&h[112], 0xABCD);
    std::memcpy(&h[128], "survey line 7", 14);
    return h;
}

}  // namespace

TEST(DztHeader, DecodesEveryFieldFromItsFileOffset)
{
    const std::vector<uint8_t> h = DistinctHeader();
    const DztHeader d = DztHeader::Decode(h.data());
    EXPECT_EQ(d.tag, 0x00FF);
    EXPECT_EQ(d.dataField, 1024);
    EXPECT_EQ(d.samplesPerScan, 512);
    EXPECT_EQ(d.bitsPerSample, 16);
    EXPECT_EQ(d.zeroLevel, -32768);
    EXPECT_EQ(d.scansPerSecond, 64.5f);
    EXPECT_EQ(d.scansPerMetre, 50.0f);
    EXPECT_EQ(d.metresPerMark, 1.25f);
    EXPECT_EQ(d.positionNs, -8.0f);
    EXPECT_EQ(d.rangeNs, 60.0f);
    EXPECT_EQ(d.passScans, 11);
    EXPECT_EQ(d.modified, 0xDEADBEEFu);
    EXPECT_EQ(d.rangeGainOffset, I16(&h[40]));
    EXPECT_EQ(d.historySize, I16(&h[50]));
    EXPECT_EQ(d.channels, 2);
    EXPECT_EQ(d.dielectric, 6.25f);
    EXPECT_EQ(d.topMetres, F32(&h[58]));
    EXPECT_EQ(d.depthMetres, F32(&h[62]));
    EXPECT_EQ(d.coordX[0], 1.5f);
    EXPECT_EQ(d.coordX[1], 2.5f);
    EXPECT_EQ(d.servoLevel, 0.75f);
    EXPECT_EQ(d.reserved[0], h[78]);
    EXPECT_EQ(d.reserved[2], h[80]);
    EXPECT_EQ(d.antennaConfig, h[81]);
    EXPECT_EQ(d.setupConfig, I16(&h[82]));
    EXPECT_EQ(d.lineNumber, I16(&h[86]));
    EXPECT_EQ(d.coordY[0], 3.5f);
    EXPECT_EQ(d.coordY[1], 4.5f);
    EXPECT_EQ(d.lineOrder, 0x5);
    EXPECT_EQ(d.sliceType, 0xA);
    EXPECT_EQ(d.dataType, static_cast<char>(h[97]));
    EXPECT_STREQ(d.antennaName.data(), "51600S");
    EXPECT_EQ(d.pass0Tx, 0xD);
    EXPECT_EQ(d.pass1Tx, 0xC);
    EXPECT_EQ(d.version, 0xAB & 7);
    EXPECT_EQ(d.system, 0xAB >> 3);
    EXPECT_EQ(0, std::memcmp(d.name.data(), &h[114], 12));
    EXPECT_EQ(d.checksum, I16(&h[126]));
    EXPECT_STREQ(d.text.data(), "survey line 7");
    EXPECT_EQ(0, std::memcmp(d.tail1.data(), &h[944], 40));
    EXPECT_EQ(0, std::memcmp(d.tail2.data(), &h[984], 40));
}

// The text starts at offset 128. Without a zero byte it is cut at 819 characters; a zero at offset
// 133 ends it after 5.
TEST(DztHeader, TextStopsAtZeroOrAfter819Characters)
{
    std::vector<uint8_t> h(1024, 'x');
    DztHeader d = DztHeader::Decode(h.data());
    EXPECT_EQ(std::strlen(d.text.data()), 819u);
    h[128 + 5] = 0;
    d = DztHeader::Decode(h.data());
    EXPECT_STREQ(d.text.data(), "xxxxx");
}

TEST(DztHeader, RecordLayoutAndRoundTrip)
{
    const DztHeader d = DztHeader::Decode(DistinctHeader().data());
    // Filling the record with 0xEE first shows that ToRecord writes every gap and padding byte
    // itself.
    std::vector<uint8_t> r(DztHeader::kRecordBytes, 0xEE);
    d.ToRecord(r.data());
    // Field offsets of the record, independent of the writer.
    EXPECT_EQ(I16(&r[2]), 1024);
    EXPECT_EQ(I16(&r[4]), 512);
    // In the record, fields sit at other offsets than in the file: scansPerSecond, for example, is
    // at 12 and not 10.
    EXPECT_EQ(F32(&r[12]), 64.5f);
    EXPECT_EQ(F32(&r[16]), 50.0f);
    EXPECT_EQ(F32(&r[24]), -8.0f);
    EXPECT_EQ(F32(&r[28]), 60.0f);
    EXPECT_EQ(U32(&r[36]), d.created);
    EXPECT_EQ(U32(&r[40]), 0xDEADBEEFu);
    EXPECT_EQ(I16(&r[56]), 2);
    EXPECT_EQ(F32(&r[60]), 6.25f);
    EXPECT_EQ(F32(&r[72]), 0.75f);
    EXPECT_EQ(F32(&r[88]), 1.5f);
    EXPECT_EQ(F32(&r[100]), 4.5f);
    EXPECT_EQ(r[104], 0x5);
    EXPECT_EQ(r[105], 0xA);
    EXPECT_EQ(0, std::memcmp(&r[107], "51600S", 7));
    EXPECT_EQ(r[121], 0xD);
    EXPECT_EQ(r[124], 0xAB >> 3);
    EXPECT_EQ(0, std::memcmp(&r[140], "survey line 7", 14));
    EXPECT_EQ(0, std::memcmp(&r[960], d.tail1.data(), 40));
    EXPECT_EQ(0, std::memcmp(&r[1000], d.tail2.data(), 40));
    // Gaps and the bytes after the text's terminator are zero.
    for (int gap : {10, 11, 34, 35, 58, 59, 86, 87, 137})
        EXPECT_EQ(r[gap], 0) << gap;
    // Everything from the end of the text to the first tail at 960 is zero-filled.
    for (int i = 140 + 14; i < 960; ++i)
        ASSERT_EQ(r[i], 0) << i;
    // Decoding the record gives back a header equal to the one it was written from.
    EXPECT_EQ(DztHeader::FromRecord(r.data()), d);
}

TEST(DztHeader, RecordWithoutTextTerminatorIsCut)
{
    std::vector<uint8_t> r(DztHeader::kRecordBytes, 'y');
    const DztHeader d = DztHeader::FromRecord(r.data());
    EXPECT_EQ(std::strlen(d.text.data()), 819u);
}

TEST(PackedDate, DecodesFieldsAndChecksCalendar)
{
    // A leap day in a leap year round-trips every field and is valid; the same day in a non-leap
    // year is not. Month 0, month 13 and hour 25 are rejected as well.
    const PackedDate d = PackedDate::Decode(PackedDate::Encode(2024, 2, 29, 23, 59, 58));
    EXPECT_EQ(d.year, 2024);
    EXPECT_EQ(d.month, 2);
    EXPECT_EQ(d.day, 29);
    EXPECT_EQ(d.hour, 23);
    EXPECT_EQ(d.minute, 59);
    EXPECT_EQ(d.second, 58);
    EXPECT_TRUE(d.IsValid());
    EXPECT_FALSE(PackedDate::Decode(PackedDate::Encode(2023, 2, 29, 0, 0, 0)).IsValid());
    EXPECT_FALSE(PackedDate::Decode(0).IsValid());  // month 0, day 0
    EXPECT_FALSE(PackedDate::Decode(PackedDate::Encode(2020, 13, 1, 0, 0, 0)).IsValid());
    EXPECT_FALSE(PackedDate::Decode(PackedDate::Encode(2020, 1, 1, 25, 0, 0)).IsValid());
}
