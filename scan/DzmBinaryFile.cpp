/*
 * Writes and reads the binary marking file: fixed settings after the signature, zone gain records,
 * markers, header texts, a scan block of counts and values with a header record, then every sample
 * as a little-endian float64. The writer checks its values with the reader's own
 * DzmFileValuesSound before creating anything and writes through a QSaveFile. The reader follows
 * the same order through a FileCursor that refuses any read past the file's end, checks every
 * count before allocating, and hands its results out only when the whole file was read and
 * checked.
 */
#include "scan/DzmBinaryFile.h"

#include "platform/core/AnsiCodePage.h"
#include "scan/DzmPath.h"
#include "scan/LittleEndian.h"
#include "scan/Marker.h"
#include "scan/NumberFormat.h"

#include <QFile>
#include <QSaveFile>

#include <algorithm>
#include <bit>
#include <cmath>
#include <cstring>
#include <iterator>
#include <limits>
#include <new>
#include <optional>
#include <vector>

using namespace LittleEndian;

namespace DzmBinaryFile {
namespace {

constexpr int kSignatureBytes = 33;
// 33 signature + 4 + 8 + 4 + 8 + 8 + 4 + 4 + 4 + 4 zone count + 8 base gain = 89 bytes.
constexpr int kSettingsBytes = 89;    // signature up to the first zone record
constexpr int kZoneBytes = 32;
constexpr int kMarkerBytes = 16;
// 4 for the constant + 8 int32 (32) + 14 doubles (112) + 4 shift count + 8 shifted y = 160 bytes.
constexpr int kScanValuesBytes = 160;  // from the constant 24 up to the header record
constexpr int32_t kScanBlockMark = 24;
// 131072 samples per write make a 1 MiB encoding buffer at most.
constexpr int64_t kSampleChunk = 1 << 17;  // samples per write call
constexpr int64_t kSampleBlock = 1 << 13;  // samples per read call (64 KiB, decoded where it lands)

// Truncation toward zero, kept inside the int32 range (NaN gives 0).
int32_t TruncToInt32(double v)
{
    // v == v is false only for NaN.
    if (!(v == v))
        return 0;
    // Infinities clamp to the range's ends; a value inside the range then truncates toward zero in
    // the cast.
    v = std::clamp(v, double(std::numeric_limits<int32_t>::min()), double(std::numeric_limits<int32_t>::max()));
    return static_cast<int32_t>(v);
}

class ByteSink {
public:
    void I32(int32_t v) { PutI32(Grow(4), v); }
    void F64(double v) { PutF64(Grow(8), v); }
    // New bytes are zero-filled; the returned pointer only lasts until the next Grow, since resize
    // may move the vector.
    uint8_t *Grow(size_t n)
    {
        bytes.resize(bytes.size() + n, 0);
        return bytes.data() + bytes.size() - n;
    }
    std::vector<uint8_t> bytes;
};

// Everything before the samples.
std::vector<uint8_t> EncodeFront(const DzmContent &c, const DztData &scan, double dielectric, double gain,
                                 const std::vector<Marker> &markers)
{
    ByteSink out;
    // Grow has zeroed all 33 bytes, so the seven signature characters are followed by zeros.
    std::memcpy(out.Grow(kSignatureBytes), "DZM,2.2", 7);  // 0: signature, zero-padded
    out.I32(scan.shiftCount);                              // 33
    out.F64(scan.shiftedY);                                // 37
    out.I32(c.flipped);                                    // 45
    out.F64(dielectric);                                   // 49
    out.F64(gain);                                         // 57
    out.I32(c.colorScheme);                                // 65
    out.I32(c.distUnit);                                   // 69
    out.I32(c.depthUnit);                                  // 73
    const ZoneGainTable &z = c.zoneGain;
    out.I32(z.count);                                      // 77
    // With no zones the base gain is stored as 0.
    out.F64(z.count > 0 ? z.baseGain : 0.0);               // 81
    for (int i = 0; i < z.count; ++i) {                    // 89 + 32 i
        out.F64(z.handleX[i]);
        out.F64(z.gain[i]);
        out.F64(z.rawGain[i]);
        out.F64(z.boundary[i]);
    }
    // Z = 89 + 32 × zone count.
    out.I32(static_cast<int32_t>(markers.size()));         // Z
    for (const Marker &m : markers) {                      // Z + 4 + 16 i
        out.F64(m.distance);
        out.F64(m.depth);
    }
    out.I32(static_cast<int32_t>(c.headerTexts.size()));  // H
    for (const QString &text : c.headerTexts) {            // H + 4 + 80 i
        // Cutting to one byte less than the record leaves at least one zero byte in each
        // zero-filled record, which the reader looks for.
        const std::string ansi =
            AnsiCodePage::TruncateAnsi(AnsiCodePage::FromUtf8(text.toStdString()), kHeaderTextBytes - 1);
        std::memcpy(out.Grow(kHeaderTextBytes), ansi.data(), ansi.size());
    }
    out.I32(kScanBlockMark);                               // B
    for (int32_t v : {scan.traceCount, scan.samplesPerTrace, scan.traceWindowStart, scan.traceWindowEnd,
                      scan.timeZeroSample, scan.endSample, scan.sampleWindowStart, scan.sampleWindowEnd})
        out.I32(v);                                        // B + 4 .. B + 35
    for (double v : {scan.minSample, scan.maxSample, scan.distStart, scan.distEnd, scan.fullDistStart,
                     scan.fullDistEnd, scan.depthStart, scan.depthEnd, scan.timeStart, scan.timeEnd,
                     scan.fullDepthStart, scan.fullDepthEnd, scan.dielectric, scan.gain})
        out.F64(v);                                        // B + 36 .. B + 147
    out.I32(scan.shiftCount);                              // B + 148
    out.F64(scan.shiftedY);                                // B + 152
    // The writer always signs 2.2, so the header record is always written; the reader takes it
    // only from 2.2 files.
    scan.header.ToRecord(out.Grow(DztHeader::kRecordBytes));  // B + 160
    return out.bytes;
}

bool WriteAll(QSaveFile &file, const uint8_t *data, int64_t size)
{
    // A short write counts as failure.
    return file.write(reinterpret_cast<const char *>(data), size) == size;
}

bool WriteSamples(QSaveFile &file, const DztData &scan)
{
    const int64_t total = static_cast<int64_t>(scan.samples.Size());
    // The buffer holds one chunk at most; with no samples it is empty and the loop below never
    // runs.
    std::vector<uint8_t> buffer(static_cast<size_t>(std::min(total, kSampleChunk)) * 8);
    const double *src = scan.samples.Data();
    for (int64_t done = 0; done < total;) {
        const int64_t n = std::min(kSampleChunk, total - done);
        for (int64_t i = 0; i < n; ++i)
            PutF64(buffer.data() + 8 * i, src[done + i]);
        if (!WriteAll(file, buffer.data(), 8 * n))
            return false;
        done += n;
    }
    return true;
}

// Reads exactly the bytes asked for, or reports failure.
class FileCursor {
public:
    // The size is taken once; Remaining measures from the current position against it.
    explicit FileCursor(QFile &file) : file_(file), size_(file.size()) {}
    int64_t Remaining() const { return size_ - file_.pos(); }
    bool Read(uint8_t *dst, int64_t n)
    {
        // Reads past the end are refused before anything is read; the vector overload checks
        // before resizing, so a damaged count cannot cause a huge allocation.
        if (n < 0 || n > Remaining())
            return false;
        return file_.read(reinterpret_cast<char *>(dst), n) == n;
    }
    bool Read(std::vector<uint8_t> &dst, int64_t n)
    {
        if (n < 0 || n > Remaining())
            return false;
        dst.resize(static_cast<size_t>(n));
        return Read(dst.data(), n);
    }

private:
    QFile &file_;
    int64_t size_;
};

// Turns count little-endian float64 values into the host's doubles where
// they lie; on a little-endian host they already are.
void DecodeF64InPlace(uint8_t *bytes, int64_t count)
{
    // On a little-endian host the bytes already are doubles and nothing is done.
    if constexpr (std::endian::native == std::endian::little)
        return;
    auto *values = reinterpret_cast<double *>(bytes);
    for (int64_t i = 0; i < count; ++i) {
        // Each value is read from its own 8 bytes before those same bytes are overwritten, which
        // lets the decoding work in place.
        const double v = F64(bytes + 8 * i);
        values[i] = v;
    }
}

enum class Version { None, V20, V22 };

Version ParseSignature(const uint8_t *bytes, int available)
{
    // The signature ends at its first zero byte within the bytes available; the comparison ignores
    // case.
    const int length = static_cast<int>(std::find(bytes, bytes + available, 0) - bytes);
    const QString text = QString::fromLatin1(reinterpret_cast<const char *>(bytes), length);
    if (text.compare(QLatin1String("DZM,2.0"), Qt::CaseInsensitive) == 0)
        return Version::V20;
    if (text.compare(QLatin1String("DZM,2.2"), Qt::CaseInsensitive) == 0)
        return Version::V22;
    return Version::None;
}

// Settings after the signature (offsets from the start of the file).
void DecodeSettings(const uint8_t *p, Version version, DzmState &s)
{
    // 33 shift count, 37 shift and 45 flip state are not taken: the stored
    // samples already carry them.
    s.dielectric = F64(p + 49);
    s.gain = F64(p + 57);
    s.colorScheme = I32(p + 65);
    s.distUnit = I32(p + 69);
    s.depthUnit = I32(p + 73);
    if (version == Version::V20 && s.depthUnit == 2)
        s.depthUnit = 3;  // version 2.0 numbered nanoseconds 2
}

bool ReadZones(FileCursor &in, int32_t count, double baseGain, ZoneGainTable &z)
{
    std::vector<uint8_t> bytes;
    // The count is checked before its byte count is formed in 64 bits and read.
    if (!DzmZoneCountSound(count) || !in.Read(bytes, int64_t{kZoneBytes} * count))
        return false;
    z.count = count;
    z.baseGain = baseGain;
    for (int i = 0; i < count; ++i) {
        const uint8_t *p = bytes.data() + kZoneBytes * i;
        // Handle offsets are kept as whole pixels, so a stored value that is
        // not finite is damage found here, before it is truncated.
        const double handle = F64(p + 0);
        if (!std::isfinite(handle))
            return false;
        // Handle offsets are stored as whole pixels.
        z.handleX[i] = TruncToInt32(handle);      // +0 handle offset
        z.gain[i] = F64(p + 8);                   // +8 gain
        z.rawGain[i] = F64(p + 16);               // +16 raw gain
        z.boundary[i] = F64(p + 24);              // +24 boundary, m
    }
    return true;
}

bool ReadMarkers(FileCursor &in, std::vector<MarkerCells> &cells)
{
    uint8_t countBytes[4];
    if (!in.Read(countBytes, 4))
        return false;
    const int32_t count = I32(countBytes);  // Z
    std::vector<uint8_t> bytes;
    if (!DzmMarkerCountSound(count) || !in.Read(bytes, int64_t{kMarkerBytes} * count))
        return false;
    cells.reserve(static_cast<size_t>(count));
    for (int i = 0; i < count; ++i) {
        const uint8_t *p = bytes.data() + kMarkerBytes * i;
        // Markers are kept as their FloatToStr texts, as the marker table will hold them.
        cells.push_back({NumberFormat::FloatToStr(F64(p)), NumberFormat::FloatToStr(F64(p + 8))});
    }
    return true;
}

bool ReadHeaderTexts(FileCursor &in, DzmState &s, int32_t &count)
{
    uint8_t countBytes[4];
    if (!in.Read(countBytes, 4))
        return false;
    // The count is checked by DzmHeaderTextCountSound before any record is read or stored.
    count = I32(countBytes);  // H
    std::vector<uint8_t> bytes;
    if (!DzmHeaderTextCountSound(count) || !in.Read(bytes, int64_t{kHeaderTextBytes} * count))
        return false;
    for (int i = 0; i < count; ++i) {
        const char *p = reinterpret_cast<const char *>(bytes.data()) + kHeaderTextBytes * i;
        // A record without its zero byte is cut to 79 bytes, never inside a character.
        const size_t length = std::find(p, p + kHeaderTextBytes, '\0') - p;
        const std::string text = AnsiCodePage::TruncateAnsi(std::string_view(p, length), kHeaderTextBytes - 1);
        s.header[i] = QString::fromStdString(AnsiCodePage::ToUtf8(text));
    }
    return true;
}

// The scan block from B on; the counts are checked against the file size
// before the matrices are allocated.
bool ReadScan(FileCursor &in, Version version, DztData &scan)
{
    uint8_t v[kScanValuesBytes];
    if (!in.Read(v, kScanValuesBytes))
        return false;
    // B + 0: the constant 24, not checked.
    const int32_t traces = I32(v + 4);
    const int32_t samples = I32(v + 8);
    scan.traceWindowStart = I32(v + 12);
    scan.traceWindowEnd = I32(v + 16);
    scan.timeZeroSample = I32(v + 20);
    scan.endSample = I32(v + 24);
    scan.sampleWindowStart = I32(v + 28);
    scan.sampleWindowEnd = I32(v + 32);
    double *doubles[] = {&scan.minSample,     &scan.maxSample,  &scan.distStart,  &scan.distEnd,
                         &scan.fullDistStart, &scan.fullDistEnd, &scan.depthStart, &scan.depthEnd,
                         &scan.timeStart,     &scan.timeEnd,    &scan.fullDepthStart, &scan.fullDepthEnd,
                         &scan.dielectric,    &scan.gain};
    for (int i = 0; i < 14; ++i)
        *doubles[i] = F64(v + 36 + 8 * i);  // B + 36 .. B + 147
    scan.shiftCount = I32(v + 148);
    scan.shiftedY = F64(v + 152);
    // A 2.0 file has no header record, so the scan keeps its default header.
    if (version == Version::V22) {
        uint8_t record[DztHeader::kRecordBytes];
        if (!in.Read(record, DztHeader::kRecordBytes))
            return false;
        scan.header = DztHeader::FromRecord(record);
    }
    // Windows and counts are checked, and traces × samples is compared with the remaining bytes
    // divided by 8 so the product is never multiplied again: 800 remaining bytes allow at most 100
    // samples.
    if (!DzmWindowsPlausible(scan, traces, samples) || !DzmScanCountsSound(traces, samples) ||
        int64_t{traces} * samples > in.Remaining() / 8)
        return false;
    // The matrix is allocated only after these checks have passed.
    scan.AllocateSamples(traces, samples);
    // Large blocks straight into the matrix, each decoded where it landed.
    auto *dst = reinterpret_cast<uint8_t *>(scan.samples.Data());
    const int64_t total = static_cast<int64_t>(scan.samples.Size());
    for (int64_t done = 0; done < total;) {
        const int64_t n = std::min(kSampleBlock, total - done);
        uint8_t *block = dst + 8 * done;
        if (!in.Read(block, 8 * n))
            return false;
        DecodeF64InPlace(block, n);
        done += n;
    }
    return true;
}

}  // namespace

int WriteDzmBinary(const QString &path, const DzmContent &content, QString *writtenPath)
{
    // The target path is reported before anything is checked, so the caller has the name even when
    // the write fails.
    const QString target = DzmPath::MarkingPathFor(path);
    if (writtenPath)
        *writtenPath = target;
    static const DztData kEmptyScan;
    // Without a scan a default-constructed empty scan is written.
    const DztData &scan = content.scan ? *content.scan : kEmptyScan;
    const auto dielectric = NumberFormat::ParseFloat(content.dielectricText);
    const auto gain = NumberFormat::ParseFloat(content.gainText);
    const auto markers = MarkersOfRows(content.markerRows);
    // Only what the reader takes back is written, by the readers' own rules.
    if (!dielectric || !gain || !markers ||
        !DzmFileValuesSound({*dielectric, *gain, &content.zoneGain, &*markers,
                             static_cast<int64_t>(content.headerTexts.size()), &scan}))
        return kWriteFailed;

    QSaveFile file(target);
    if (!file.open(QIODevice::WriteOnly))
        return kCannotCreate;
    try {
        const std::vector<uint8_t> front = EncodeFront(content, scan, *dielectric, *gain, *markers);
        if (!WriteAll(file, front.data(), static_cast<int64_t>(front.size())) || !WriteSamples(file, scan)) {
            // Cancelling discards the temporary file and leaves an earlier file at the target as
            // it was.
            file.cancelWriting();
            return kWriteFailed;
        }
    } catch (const std::bad_alloc &) {
        file.cancelWriting();
        return kWriteFailed;
    }
    return file.commit() ? kWritten : kWriteFailed;
}

int ReadDzmBinary(const QString &path, DzmState &out, DzmMarkerList &markers, QString *message)
{
    // The marker list is emptied at once; out is replaced only on success.
    markers = DzmMarkerList{};
    if (message)
        message->clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        if (message)
            *message = DzmMessages::kOpenFailed;
        return kNotOpened;
    }
    FileCursor in(file);
    // Zeroed, so a file shorter than 89 bytes leaves zeros after what was read.
    uint8_t head[kSettingsBytes] = {};
    const int available = static_cast<int>(std::min<int64_t>(in.Remaining(), kSettingsBytes));
    // Complete only when all 89 settings bytes were read.
    const bool complete = in.Read(head, available) && available == kSettingsBytes;
    const Version version = ParseSignature(head, std::min(available, kSignatureBytes));
    // An unknown signature counts as not opened and sets the message; a known signature in a file
    // that is too short gives kDamaged with no message.
    if (version == Version::None) {
        if (message)
            *message = DzmMessages::kOpenFailed;
        return kNotOpened;
    }
    if (!complete)
        return kDamaged;

    // Results are built in locals and moved into out and markers only after every check has
    // passed.
    DzmState read;
    read.ResetForRead();
    DzmMarkerList list;
    list.listed = true;
    DecodeSettings(head, version, read);
    read.scan = std::make_unique<DztData>();
    read.scan->fromMarkingFile = true;
    int32_t headerTexts = 0;
    try {
        // The reads follow the file's order, each going on from where the cursor stopped.
        if (!ReadZones(in, I32(head + 77), F64(head + 81), read.zoneGain) || !ReadMarkers(in, list.cells) ||
            !ReadHeaderTexts(in, read, headerTexts) || !ReadScan(in, version, *read.scan))
            return kDamaged;
        // The markers as the table will hold them (their FloatToStr texts).
        const auto markerValues = MarkersOfRows(list.cells);
        if (!markerValues ||
            !DzmFileValuesSound({read.dielectric, read.gain, &read.zoneGain, &*markerValues, headerTexts,
                                 read.scan.get()}))
            return kDamaged;
    } catch (const std::bad_alloc &) {
        return kDamaged;
    }
    // Marks the state as loaded from the binary form.
    read.loadState = DzmState::kBinaryForm;
    out = std::move(read);
    markers = std::move(list);
    return kRead;
}

}  // namespace DzmBinaryFile
