/*
 * Converts a GSSI DZT header between three forms: the packed bytes at the start of a DZT file
 * (Decode), a fixed-size record whose fields sit at their own offsets with gaps between them
 * (ToRecord writes it, FromRecord reads it), and the DztHeader fields themselves. ToRecord and
 * FromRecord share one layout, so they pair with each other and not with Decode, whose offsets
 * differ from the record's. In the file, two bytes pack several small fields that the record keeps
 * one per byte. PackedDate unpacks and packs the 32-bit creation and modification stamps and
 * checks that the fields it holds name a real calendar time.
 */
#include "scan/DztHeader.h"

#include "scan/LittleEndian.h"

#include <algorithm>
#include <cstring>

using namespace LittleEndian;

namespace {

// Offset of the free text in the file header; the record places it at 140 instead.
constexpr int kTextStart = 128;  // the header's free text starts here in the DZT file
// The text copies stop one byte short of the array, however far the source runs without a zero
// byte.
constexpr int kMaxTextChars = DztHeader::kTextBytes - 1;

// Copies exactly as many bytes as the destination array holds, so the field's size decides how far
// into the source it reads; the source must have that many bytes.
template <size_t N>
void CopyBytes(std::array<char, N> &dst, const uint8_t *src)
{
    std::memcpy(dst.data(), src, N);
}

template <size_t N>
void CopyBytes(std::array<uint8_t, N> &dst, const uint8_t *src)
{
    std::memcpy(dst.data(), src, N);
}

}  // namespace

// h must reach at least to 984 plus the size of tail2; every multi-byte value is read
// little-endian.
DztHeader DztHeader::Decode(const uint8_t *h)
{
    DztHeader r;
    r.tag = I16(h + 0);
    r.dataField = I16(h + 2);
    r.samplesPerScan = I16(h + 4);
    r.bitsPerSample = I16(h + 6);
    r.zeroLevel = I16(h + 8);
    r.scansPerSecond = F32(h + 10);
    r.scansPerMetre = F32(h + 14);
    r.metresPerMark = F32(h + 18);
    r.positionNs = F32(h + 22);
    r.rangeNs = F32(h + 26);
    r.passScans = I16(h + 30);
    r.created = U32(h + 32);
    r.modified = U32(h + 36);
    r.rangeGainOffset = I16(h + 40);
    r.rangeGainSize = I16(h + 42);
    r.textOffset = I16(h + 44);
    r.textSize = I16(h + 46);
    r.historyOffset = I16(h + 48);
    r.historySize = I16(h + 50);
    r.channels = I16(h + 52);
    r.dielectric = F32(h + 54);
    r.topMetres = F32(h + 58);
    r.depthMetres = F32(h + 62);
    r.coordX = {F32(h + 66), F32(h + 70)};
    r.servoLevel = F32(h + 74);
    CopyBytes(r.reserved, h + 78);
    r.antennaConfig = h[81];
    r.setupConfig = I16(h + 82);
    r.scansPerPass = I16(h + 84);
    r.lineNumber = I16(h + 86);
    r.coordY = {F32(h + 88), F32(h + 92)};
    // Byte 96 holds two nibbles: 0x35 gives lineOrder 5 and sliceType 3.
    r.lineOrder = h[96] & 0x0F;
    r.sliceType = h[96] >> 4;
    r.dataType = static_cast<char>(h[97]);
    CopyBytes(r.antennaName, h + 98);
    // The word at 112 packs four fields: 0x0A21 gives pass0Tx 1, pass1Tx 2, version (0x0A & 7) 2
    // and system (2593 >> 11) 1.
    const uint16_t w = U16(h + 112);
    r.pass0Tx = w & 0xF;
    r.pass1Tx = (w & 0xFF) >> 4;
    r.version = (w >> 8) & 7;
    r.system = static_cast<uint8_t>(w >> 11);
    CopyBytes(r.name, h + 114);
    r.checksum = I16(h + 126);
    const uint8_t *text = h + kTextStart;
    // The text ends at its first zero byte or after kMaxTextChars bytes, whichever comes first;
    // bytes of r.text past that keep what the default header holds.
    const uint8_t *end = std::find(text, text + kMaxTextChars, 0);
    std::memcpy(r.text.data(), text, static_cast<size_t>(end - text));
    CopyBytes(r.tail1, h + 944);
    CopyBytes(r.tail2, h + 984);
    return r;
}

void DztHeader::ToRecord(uint8_t *p) const
{
    // Zeroing first leaves every byte no field covers, such as 10-11, 58-59, 86-87 and 137, at
    // zero rather than at what the buffer held before.
    std::memset(p, 0, kRecordBytes);
    PutI16(p + 0, tag);
    PutI16(p + 2, dataField);
    PutI16(p + 4, samplesPerScan);
    PutI16(p + 6, bitsPerSample);
    PutI16(p + 8, zeroLevel);
    PutF32(p + 12, scansPerSecond);
    PutF32(p + 16, scansPerMetre);
    PutF32(p + 20, metresPerMark);
    PutF32(p + 24, positionNs);
    PutF32(p + 28, rangeNs);
    PutI16(p + 32, passScans);
    PutU32(p + 36, created);
    PutU32(p + 40, modified);
    PutI16(p + 44, rangeGainOffset);
    PutI16(p + 46, rangeGainSize);
    PutI16(p + 48, textOffset);
    PutI16(p + 50, textSize);
    PutI16(p + 52, historyOffset);
    PutI16(p + 54, historySize);
    PutI16(p + 56, channels);
    PutF32(p + 60, dielectric);
    PutF32(p + 64, topMetres);
    PutF32(p + 68, depthMetres);
    PutF32(p + 72, servoLevel);
    // Only three reserved bytes fit before antennaConfig at 79.
    std::memcpy(p + 76, reserved.data(), 3);
    p[79] = antennaConfig;
    PutI16(p + 80, setupConfig);
    PutI16(p + 82, scansPerPass);
    PutI16(p + 84, lineNumber);
    PutF32(p + 88, coordX[0]);
    PutF32(p + 92, coordX[1]);
    PutF32(p + 96, coordY[0]);
    PutF32(p + 100, coordY[1]);
    p[104] = lineOrder;
    p[105] = sliceType;
    p[106] = static_cast<uint8_t>(dataType);
    std::memcpy(p + 107, antennaName.data(), antennaName.size());
    // The four fields packed into one word in the file take a byte each here, so FromRecord reads
    // them back without masking.
    p[121] = pass0Tx;
    p[122] = pass1Tx;
    p[123] = version;
    p[124] = system;
    std::memcpy(p + 125, name.data(), name.size());
    PutI16(p + 138, checksum);
    // The text is zero-terminated; bytes after the terminator are written as zero.
    const char *end = std::find(text.begin(), text.begin() + kMaxTextChars, '\0');
    std::memcpy(p + 140, text.data(), static_cast<size_t>(end - text.begin()));
    std::memcpy(p + 960, tail1.data(), tail1.size());
    std::memcpy(p + 1000, tail2.data(), tail2.size());
}

// Reads the layout ToRecord writes, field for field at the same offsets.
DztHeader DztHeader::FromRecord(const uint8_t *p)
{
    DztHeader r;
    r.tag = I16(p + 0);
    r.dataField = I16(p + 2);
    r.samplesPerScan = I16(p + 4);
    r.bitsPerSample = I16(p + 6);
    r.zeroLevel = I16(p + 8);
    r.scansPerSecond = F32(p + 12);
    r.scansPerMetre = F32(p + 16);
    r.metresPerMark = F32(p + 20);
    r.positionNs = F32(p + 24);
    r.rangeNs = F32(p + 28);
    r.passScans = I16(p + 32);
    r.created = U32(p + 36);
    r.modified = U32(p + 40);
    r.rangeGainOffset = I16(p + 44);
    r.rangeGainSize = I16(p + 46);
    r.textOffset = I16(p + 48);
    r.textSize = I16(p + 50);
    r.historyOffset = I16(p + 52);
    r.historySize = I16(p + 54);
    r.channels = I16(p + 56);
    r.dielectric = F32(p + 60);
    r.topMetres = F32(p + 64);
    r.depthMetres = F32(p + 68);
    r.servoLevel = F32(p + 72);
    CopyBytes(r.reserved, p + 76);
    r.antennaConfig = p[79];
    r.setupConfig = I16(p + 80);
    r.scansPerPass = I16(p + 82);
    r.lineNumber = I16(p + 84);
    r.coordX = {F32(p + 88), F32(p + 92)};
    r.coordY = {F32(p + 96), F32(p + 100)};
    r.lineOrder = p[104];
    r.sliceType = p[105];
    r.dataType = static_cast<char>(p[106]);
    CopyBytes(r.antennaName, p + 107);
    r.pass0Tx = p[121];
    r.pass1Tx = p[122];
    r.version = p[123];
    r.system = p[124];
    CopyBytes(r.name, p + 125);
    r.checksum = I16(p + 138);
    // A damaged record may lack the terminator: keep at most 819 characters.
    const uint8_t *text = p + 140;
    const uint8_t *end = std::find(text, text + kMaxTextChars, 0);
    std::memcpy(r.text.data(), text, static_cast<size_t>(end - text));
    CopyBytes(r.tail1, p + 960);
    CopyBytes(r.tail2, p + 1000);
    return r;
}

PackedDate PackedDate::Decode(uint32_t v)
{
    PackedDate d;
    // Seconds are stored halved in 5 bits, so only even seconds survive; the bits 0x1F decode to
    // 62, which IsValid refuses.
    d.second = static_cast<int>(v & 0x1F) * 2;
    d.minute = static_cast<int>((v >> 5) & 0x3F);
    d.hour = static_cast<int>((v >> 11) & 0x1F);
    d.day = static_cast<int>((v >> 16) & 0x1F);
    d.month = static_cast<int>((v >> 21) & 0x0F);
    // The top 7 bits count years from 1980.
    d.year = static_cast<int>(v >> 25) + 1980;
    return d;
}

uint32_t PackedDate::Encode(int year, int month, int day, int hour, int minute, int second)
{
    // An odd second is lost: second 59 is stored as 29 and decodes to 58.
    return (static_cast<uint32_t>(year - 1980) << 25) | (static_cast<uint32_t>(month & 0x0F) << 21) |
           (static_cast<uint32_t>(day & 0x1F) << 16) | (static_cast<uint32_t>(hour & 0x1F) << 11) |
           (static_cast<uint32_t>(minute & 0x3F) << 5) | static_cast<uint32_t>((second / 2) & 0x1F);
}

bool PackedDate::IsValid() const
{
    static constexpr int kDays[] = {31, 29, 31, 30, 31, 30, 31, 31, 30, 31, 30, 31};
    // Only the upper bounds of hour, minute and second are checked; Decode's masks never yield
    // negative values for them.
    if (month < 1 || month > 12 || day < 1 || hour > 23 || minute > 59 || second > 59)
        return false;
    // A year divisible by 100 but not by 400, such as 1900, is not a leap year, so its February
    // ends at 28 although kDays lists 29.
    const bool leap = (year % 4 == 0 && year % 100 != 0) || year % 400 == 0;
    const int maxDay = month == 2 && !leap ? 28 : kDays[month - 1];
    return day <= maxDay;
}
