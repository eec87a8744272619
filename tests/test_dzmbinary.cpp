// Binary marking file: reading files laid out field by field from the format
// table, the writer's exact bytes, round trips, saving without losing the old
// file, and damaged files.
#include "platform/core/AnsiCodePage.h"
#include "scan/DzmBinaryFile.h"
#include "scan/LittleEndian.h"
#include "scan/NumberFormat.h"
#include "tests/support/DzmBytes.h"
#include "tests/support/TestFiles.h"

#include <QDir>
#include <QFile>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <limits>
#include <memory>
#include <random>

namespace {

using NumberFormat::FloatToStr;

// Zone is one row of the zone-gain table as the file stores it: four doubles, 32 bytes. The handle
// is stored as a double, while ContentOf casts it to int32.
struct Zone {
    double handle, gain, raw, boundary;
};

// The header record is given distinct values in many fields, including the last bytes of both tail
// arrays. A round trip that drops or shifts a field then shows up as a mismatch.
DztHeader SampleHeader()
{
    DztHeader h;
    h.tag = 0x00FF;
    h.dataField = 1024;
    h.samplesPerScan = 3;
    h.bitsPerSample = 32;
    h.scansPerMetre = 50;
    h.positionNs = -8;
    h.rangeNs = 60;
    h.created = PackedDate::Encode(2024, 5, 6, 7, 8, 10);
    h.channels = 1;
    h.dielectric = 6.25f;
    h.coordY = {1.5f, -2.5f};
    h.version = 2;
    h.system = 5;
    std::memcpy(h.antennaName.data(), "51600S", 6);
    std::memcpy(h.text.data(), "line 7 north", 12);
    h.tail1[0] = 9;
    h.tail2[39] = 7;
    return h;
}

// Every field of a binary marking file, in file order.
struct FileFields {
    // Build writes the signature into a 33-byte field padded with zeros.
    std::string signature = "DZM,2.2";
    // The shift count and offset are stored twice: here and again after the scan block's values.
    // Only the second copy reaches the scan, as ExpectReadAsLaidOut checks.
    int32_t shiftCount = 2;
    double shiftedY = 0.75;
    int32_t flip = 1;
    double dielectric = 7.5;
    double gain = 2.5;
    int32_t scheme = 4;
    int32_t distUnit = 1;
    int32_t depthUnit = 2;
    double baseGain = 1.25;
    std::vector<Zone> zones = {{3, 2.0, 2.5, 0.5}, {-2, 3.0, 3.5, 1.0}};
    // The last pair uses small values, so the FloatToStr texts of markers are tested on numbers
    // far below one.
    std::vector<std::pair<double, double>> markers = {{1.5, 0.25}, {2.75, 1.125}, {0.001, 3e-7}};
    std::vector<QString> headerTexts = {QStringLiteral("LINE01.DZT"), QStringLiteral("지하 배관, 2024")};
    // counts[0] is the number of traces and counts[1] the samples per trace. counts[2..7] are the
    // six windows, in the order ScanOf assigns them.
    std::array<int32_t, 8> counts = {2, 3, 0, 0, 1, 3, 0, 3};  // T, S, windows
    // The fourteen doubles follow ScanOf's pointer table: the sample minimum and maximum, the
    // shown and full distance, the shown depth and time, the full depth, the dielectric and the
    // gain.
    std::array<double, 14> values = {-1, 1, 0, 0.04, 0, 0.04, 0, 1.2, 0, 20, 0, 1.2, 6.25, 1.5};
    // Without the record the layout lacks the 1040-byte header record, as version 2.0 files do.
    bool withRecord = true;
    DztHeader record = SampleHeader();

    // Samples are non-integral and vary with both indices. For example, trace 1, sample 2 gives
    // 12.5.
    double Sample(int t, int s) const { return t * 10 + s + 0.5; }
};

// The fixed part before the zones is 89 bytes. It holds 33 for the signature, then int and double
// fields in order. This puts the dielectric at offset 49, the zone count at 77 and the base gain
// at 81.
std::vector<uint8_t> Build(const FileFields &f)
{
    DzmBytes b;
    b.Text(f.signature, 33).I32(f.shiftCount).F64(f.shiftedY).I32(f.flip).F64(f.dielectric).F64(f.gain);
    b.I32(f.scheme).I32(f.distUnit).I32(f.depthUnit).I32(static_cast<int32_t>(f.zones.size())).F64(f.baseGain);
    for (const Zone &z : f.zones)
        b.F64(z.handle).F64(z.gain).F64(z.raw).F64(z.boundary);
    b.I32(static_cast<int32_t>(f.markers.size()));
    for (const auto &[d, z] : f.markers)
        b.F64(d).F64(z);
    b.I32(static_cast<int32_t>(f.headerTexts.size()));
    for (const QString &t : f.headerTexts)
        b.Text(AnsiCodePage::FromUtf8(t.toStdString()), 80);
    // A fixed 24 leads the scan block. The block totals 160 bytes: this word, eight int32 counts,
    // fourteen doubles, and the repeated shift count (int32) and offset (double).
    b.I32(24);
    for (int32_t v : f.counts)
        b.I32(v);
    for (double v : f.values)
        b.F64(v);
    b.I32(f.shiftCount).F64(f.shiftedY);
    // The record sits between the scan block and the samples.
    if (f.withRecord) {
        std::vector<uint8_t> record(DztHeader::kRecordBytes);
        f.record.ToRecord(record.data());
        b.Raw(record);
    }
    // Samples follow trace by trace, 8 bytes each, so sample (t, s) lies at 8 × (t × S + s) from
    // the start of the samples.
    for (int t = 0; t < f.counts[0]; ++t)
        for (int s = 0; s < f.counts[1]; ++s)
            b.F64(f.Sample(t, s));
    return b.bytes;
}

// A scan holding the scan block of the fields, for the writer.
std::unique_ptr<DztData> ScanOf(const FileFields &f)
{
    // ScanOf mirrors Build's scan block as a DztData, so the writer's output can be compared byte
    // for byte with Build.
    auto scan = std::make_unique<DztData>();
    scan->AllocateSamples(f.counts[0], f.counts[1]);
    scan->traceWindowStart = f.counts[2];
    scan->traceWindowEnd = f.counts[3];
    scan->timeZeroSample = f.counts[4];
    scan->endSample = f.counts[5];
    scan->sampleWindowStart = f.counts[6];
    scan->sampleWindowEnd = f.counts[7];
    // This pointer table fixes the order of values[]. Build, ScanOf and ExpectReadAsLaidOut share
    // that order.
    double *v[] = {&scan->minSample, &scan->maxSample, &scan->distStart, &scan->distEnd, &scan->fullDistStart,
                   &scan->fullDistEnd, &scan->depthStart, &scan->depthEnd, &scan->timeStart, &scan->timeEnd,
                   &scan->fullDepthStart, &scan->fullDepthEnd, &scan->dielectric, &scan->gain};
    for (int i = 0; i < 14; ++i)
        *v[i] = f.values[i];
    scan->shiftCount = f.shiftCount;
    scan->shiftedY = f.shiftedY;
    scan->header = f.record;
    for (int t = 0; t < f.counts[0]; ++t)
        for (int s = 0; s < f.counts[1]; ++s)
            scan->samples[t][s] = f.Sample(t, s);
    return scan;
}

// ContentOf turns the fields into numbers held as FloatToStr texts, the way the window would pass
// them. The zone handles are cast to int32.
DzmContent ContentOf(const FileFields &f, const DztData *scan)
{
    DzmContent c;
    c.flipped = f.flip;
    c.dielectricText = FloatToStr(f.dielectric);
    c.gainText = FloatToStr(f.gain);
    c.colorScheme = f.scheme;
    c.distUnit = f.distUnit;
    c.depthUnit = f.depthUnit;
    c.zoneGain.count = static_cast<int32_t>(f.zones.size());
    c.zoneGain.baseGain = f.baseGain;
    for (size_t i = 0; i < f.zones.size(); ++i) {
        c.zoneGain.handleX[i] = static_cast<int32_t>(f.zones[i].handle);
        c.zoneGain.gain[i] = f.zones[i].gain;
        c.zoneGain.rawGain[i] = f.zones[i].raw;
        c.zoneGain.boundary[i] = f.zones[i].boundary;
    }
    for (const auto &[d, z] : f.markers)
        c.markerRows.push_back({FloatToStr(d), FloatToStr(z)});
    c.markerRows.push_back({QString(), QString()});  // the free rows of the table
    c.markerRows.push_back({QString(), QString()});
    c.headerTexts = f.headerTexts;
    c.scan = scan;
    return c;
}

// ReadAll returns an empty array when the file cannot be opened.
QByteArray ReadAll(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

std::vector<uint8_t> Bytes(const QByteArray &a)
{
    return std::vector<uint8_t>(a.begin(), a.end());
}

// Everything the reader put into the state, checked against the fields.
void ExpectReadAsLaidOut(const FileFields &f, const DzmState &s, const DzmMarkerList &m, int expectedDepthUnit)
{
    EXPECT_EQ(s.loadState, DzmState::kBinaryForm);
    EXPECT_EQ(s.dielectric, f.dielectric);
    EXPECT_EQ(s.gain, f.gain);
    EXPECT_EQ(s.colorScheme, f.scheme);
    EXPECT_EQ(s.distUnit, f.distUnit);
    EXPECT_EQ(s.depthUnit, expectedDepthUnit);
    // The shift and flip at the start are not taken: the samples carry them.
    EXPECT_EQ(s.shiftCount, 0);
    EXPECT_EQ(s.shiftedY, 0.0);
    EXPECT_EQ(s.flipped, 0);
    ASSERT_EQ(s.zoneGain.count, static_cast<int>(f.zones.size()));
    // With no zones, the base gain reads as 0 whatever the file stored.
    EXPECT_EQ(s.zoneGain.baseGain, f.zones.empty() ? 0.0 : f.baseGain);
    for (size_t i = 0; i < f.zones.size(); ++i) {
        EXPECT_EQ(s.zoneGain.handleX[i], static_cast<int32_t>(f.zones[i].handle)) << i;
        EXPECT_EQ(s.zoneGain.gain[i], f.zones[i].gain);
        EXPECT_EQ(s.zoneGain.rawGain[i], f.zones[i].raw);
        EXPECT_EQ(s.zoneGain.boundary[i], f.zones[i].boundary);
    }
    EXPECT_TRUE(m.listed);
    ASSERT_EQ(m.cells.size(), f.markers.size());
    for (size_t i = 0; i < f.markers.size(); ++i) {
        EXPECT_EQ(m.cells[i].distance, FloatToStr(f.markers[i].first));
        EXPECT_EQ(m.cells[i].depth, FloatToStr(f.markers[i].second));
    }
    // Every header slot is checked. Slots beyond the file's texts must read as empty strings.
    for (size_t i = 0; i < s.header.size(); ++i)
        EXPECT_EQ(s.header[i], i < f.headerTexts.size() ? f.headerTexts[i] : QString()) << i;
    ASSERT_TRUE(s.scan);
    const DztData &scan = *s.scan;
    EXPECT_EQ(scan.traceCount, f.counts[0]);
    EXPECT_EQ(scan.samplesPerTrace, f.counts[1]);
    const int32_t windows[] = {scan.traceWindowStart, scan.traceWindowEnd, scan.timeZeroSample,
                               scan.endSample, scan.sampleWindowStart, scan.sampleWindowEnd};
    for (int i = 0; i < 6; ++i)
        EXPECT_EQ(windows[i], f.counts[i + 2]) << i;
    const double values[] = {scan.minSample, scan.maxSample, scan.distStart, scan.distEnd, scan.fullDistStart,
                             scan.fullDistEnd, scan.depthStart, scan.depthEnd, scan.timeStart, scan.timeEnd,
                             scan.fullDepthStart, scan.fullDepthEnd, scan.dielectric, scan.gain};
    for (int i = 0; i < 14; ++i)
        EXPECT_EQ(values[i], f.values[i]) << i;
    EXPECT_EQ(scan.shiftCount, f.shiftCount);
    EXPECT_EQ(scan.shiftedY, f.shiftedY);
    // Without a record in the file, the scan's header stays at its default.
    EXPECT_EQ(scan.header, f.withRecord ? f.record : DztHeader{});
    for (int t = 0; t < f.counts[0]; ++t)
        for (int i = 0; i < f.counts[1]; ++i) {
            EXPECT_EQ(scan.samples[t][i], f.Sample(t, i));
            // Raw samples are not stored, so they read back as zero.
            EXPECT_EQ(scan.rawSamples[t][i], 0);
        }
}

// An output state that a refused read must leave exactly as it was.
struct Untouched {
    // The constructor marks every part a read could change: a distinct scheme, a header text, a
    // scan whose address is remembered, and a listed marker table with one row.
    Untouched()
    {
        state.colorScheme = 77;
        state.header[0] = QStringLiteral("before");
        state.scan = std::make_unique<DztData>();
        before = state.scan.get();
        markers.listed = true;
        markers.cells.push_back({QStringLiteral("9"), QStringLiteral("9")});
    }
    // A refused read must leave the state unchanged but the marker list emptied and unlisted. That
    // is why listed and cells are expected reset while the other fields keep their marks.
    void Expect() const
    {
        EXPECT_EQ(state.loadState, DzmState::kNothing);
        EXPECT_EQ(state.colorScheme, 77);
        EXPECT_EQ(state.header[0], QStringLiteral("before"));
        EXPECT_EQ(state.scan.get(), before);
        EXPECT_FALSE(markers.listed);
        EXPECT_TRUE(markers.cells.empty());
    }
    DzmState state;
    DzmMarkerList markers;
    const DztData *before = nullptr;
};

TEST(DzmBinaryRead, ReadsBothVersionsLaidOutFieldByField)
{
    struct Case {
        const char *signature;
        bool withRecord;
        int32_t depthUnit;
        int32_t expectedDepthUnit;
    } cases[] = {
        {"DZM,2.2", true, 2, 2},  // 2.2 keeps every unit code
        {"dzm,2.2", true, 3, 3},  // the signature ignores case
        {"DZM,2.0", false, 2, 3}, // 2.0 numbered nanoseconds 2 and has no header record
        {"Dzm,2.0", false, 1, 1},
    };
    TestDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.signature);
        FileFields f;
        f.signature = c.signature;
        f.withRecord = c.withRecord;
        f.depthUnit = c.depthUnit;
        DzmState state;
        DzmMarkerList markers;
        // The message starts non-empty, so the check after the read shows that a successful read
        // clears it.
        QString message = QStringLiteral("stale");
        ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Write("a.DZM", Build(f)), state, markers, &message),
                  DzmBinaryFile::kRead);
        EXPECT_TRUE(message.isEmpty());
        ExpectReadAsLaidOut(f, state, markers, c.expectedDepthUnit);
    }
}

// All counts are zero and there are no zones, markers or header texts. The file still reads, and
// the scan reports no samples.
TEST(DzmBinaryRead, EmptyListsAndScanReadBack)
{
    FileFields f;
    f.zones.clear();
    f.baseGain = 0;
    f.markers.clear();
    f.headerTexts.clear();
    f.counts = {0, 0, 0, 0, 0, 0, 0, 0};
    TestDir dir;
    DzmState state;
    DzmMarkerList markers;
    ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Write("a.DZM", Build(f)), state, markers), DzmBinaryFile::kRead);
    ExpectReadAsLaidOut(f, state, markers, f.depthUnit);
    EXPECT_FALSE(state.scan->HasSamples());
}

TEST(DzmBinaryRead, SamplesOverSeveralReadBlocksKeepEveryValueAndCheck)
{
    // 2,100 x 1,024 samples arrive in many read blocks; cuts land in the
    // last block, on a block's end and within the first sample.
    FileFields f;
    // Both windows cover the whole scan, 0..2099 and 0..1023, so only the sample volume differs
    // from the default fields.
    f.counts = {2100, 1024, 0, 2099, 0, 1023, 0, 1023};
    const std::vector<uint8_t> whole = Build(f);
    TestDir dir;
    {
        DzmState state;
        DzmMarkerList markers;
        ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Write("big.DZM", whole), state, markers), DzmBinaryFile::kRead);
        ASSERT_EQ(state.scan->samples.Size(), size_t{2100} * 1024);
        int wrong = 0;
        for (int t = 0; t < 2100; ++t)
            for (int s = 0; s < 1024; ++s)
                wrong += state.scan->samples[t][s] != f.Sample(t, s);
        EXPECT_EQ(wrong, 0);
    }
    // samplesAt is where the samples begin, since they fill the file's last 8 × 2100 × 1024 bytes.
    const size_t samplesAt = whole.size() - size_t{8} * 2100 * 1024;
    // The cuts are one byte short, one sample short, 16,777,216 bytes into the 17,203,200 bytes of
    // samples, and halfway through the first sample. Each must give kDamaged and leave the output
    // untouched.
    for (const size_t size : {whole.size() - 1, whole.size() - 8, samplesAt + (size_t{8} << 21), samplesAt + 4}) {
        SCOPED_TRACE(size);
        Untouched out;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + static_cast<std::ptrdiff_t>(size));
        EXPECT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Write("cut.DZM", cut), out.state, out.markers),
                  DzmBinaryFile::kDamaged);
        out.Expect();
    }
}

TEST(DzmBinaryRead, CarriesWindowsBeyondTheScanAsStored)
{
    // The vertical range once took any typed depth: windows past the samples occur in real files.
    FileFields f;
    // The trace window ends at 40 with only 2 traces, and the sample window ends at 90 with 3
    // samples. The reader carries both windows unchanged.
    f.counts = {2, 3, 1, 40, 0, 3, 2, 90};
    TestDir dir;
    DzmState state;
    DzmMarkerList markers;
    ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Write("a.DZM", Build(f)), state, markers), DzmBinaryFile::kRead);
    ExpectReadAsLaidOut(f, state, markers, f.depthUnit);
}

// A stored text with no zero byte is cut to 79 bytes. A two-byte character that would end on the
// 80th byte is dropped whole.
TEST(DzmBinaryRead, CutsAHeaderTextWithoutItsZeroByte)
{
    const struct {
        std::string stored;  // 80 bytes, no zero byte
        QString expected;
    } cases[] = {
        {std::string(80, 'x'), QString(79, QLatin1Char('x'))},
        // 40 two-byte characters: the 40th would need bytes 79 and 80.
        {AnsiCodePage::FromUtf8(QString(40, QChar(0xD55C)).toStdString()), QString(39, QChar(0xD55C))},
    };
    TestDir dir;
    for (const auto &c : cases) {
        FileFields f;
        f.headerTexts.clear();
        std::vector<uint8_t> bytes = Build(f);
        // H is the offset of the header-text count: 89, plus 32 per zone, plus the 4-byte marker
        // count, plus 16 per marker. With the default fields that is 89 + 64 + 4 + 48 = 205.
        const size_t H = 89 + 32 * f.zones.size() + 4 + 16 * f.markers.size();
        // The cleared list wrote a count of 0 and no texts. The count is raised to 1 and one
        // 80-byte text is inserted after it.
        LittleEndian::PutI32(bytes.data() + H, 1);
        bytes.insert(bytes.begin() + H + 4, c.stored.begin(), c.stored.end());
        DzmState state;
        DzmMarkerList markers;
        ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Write("a.DZM", bytes), state, markers), DzmBinaryFile::kRead);
        EXPECT_EQ(state.header[0], c.expected);
    }
}

// Any signature other than an exact 2.0 or 2.2, as well as an empty or missing file, gives
// kNotOpened. The open-failed message is set and the output stays untouched.
TEST(DzmBinaryRead, RefusesWhatIsNotAMarkingFile)
{
    TestDir dir;
    struct Case {
        const char *name;
        std::vector<uint8_t> bytes;
    } cases[] = {
        {"version 2.1", [] { FileFields f; f.signature = "DZM,2.1"; return Build(f); }()},
        {"text form version", [] { FileFields f; f.signature = "DZM,1.5"; return Build(f); }()},
        {"signature with more text", [] { FileFields f; f.signature = "DZM,2.2x"; return Build(f); }()},
        {"empty file", {}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Untouched out;
        QString message;
        EXPECT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Write("a.DZM", c.bytes), out.state, out.markers, &message),
                  DzmBinaryFile::kNotOpened);
        EXPECT_EQ(message, DzmMessages::kOpenFailed);
        out.Expect();
    }
    Untouched out;
    QString message;
    EXPECT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Path("missing.DZM"), out.state, out.markers, &message),
              DzmBinaryFile::kNotOpened);
    EXPECT_EQ(message, DzmMessages::kOpenFailed);
    out.Expect();
}

TEST(DzmBinaryWrite, WritesTheExactLayout)
{
    FileFields f;
    f.headerTexts.resize(11);  // the header grid always has 11 rows of values
    f.headerTexts[10] = QStringLiteral("끝");
    f.counts = {4, 5, 1, 3, 1, 5, 0, 5};
    const auto scan = ScanOf(f);
    TestDir dir;
    const QString path = dir.Path("line.DZM");
    ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(path, ContentOf(f, scan.get())), DzmBinaryFile::kWritten);
    const std::vector<uint8_t> written = Bytes(ReadAll(path));

    const size_t n = f.zones.size(), m = f.markers.size(), h = 11, T = 4, S = 5;
    // With 2 zones, 3 markers, 11 texts and 4 × 5 samples, the size is 89 + 64 + 4 + 48 + 4 + 880
    // + 160 + 1040 + 160 = 2449 bytes.
    ASSERT_EQ(written.size(), 89 + 32 * n + 4 + 16 * m + 4 + 80 * h + 160 + 1040 + 8 * T * S);
    // The writer's bytes must equal Build's, so the builder's layout and the writer's layout agree
    // field for field.
    EXPECT_EQ(written, Build(f));

    // A few fields read back at their offsets, independent of the builder.
    using namespace LittleEndian;
    const uint8_t *p = written.data();
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p), 7), "DZM,2.2");
    // The seven signature characters are followed by zero bytes up to byte 33.
    EXPECT_TRUE(std::all_of(p + 7, p + 33, [](uint8_t b) { return b == 0; }));
    EXPECT_EQ(F64(p + 49), 7.5);
    EXPECT_EQ(I32(p + 77), 2);
    const size_t Z = 89 + 32 * n, H = Z + 4 + 16 * m, B = H + 4 + 80 * h, D = B + 160 + 1040;
    // Zone 1 starts at 89 + 32, and its boundary is the fourth double, at +24.
    EXPECT_EQ(F64(p + 89 + 32 + 24), 1.0);  // boundary of zone 1
    EXPECT_EQ(I32(p + Z), 3);
    // The second marker starts at Z + 4 + 16, and its depth is the second double, at +8.
    EXPECT_EQ(F64(p + Z + 4 + 16 + 8), 1.125);
    EXPECT_EQ(I32(p + H), 11);
    EXPECT_EQ(AnsiCodePage::ToUtf8(reinterpret_cast<const char *>(p + H + 4 + 80 * 10)), "끝");
    EXPECT_EQ(I32(p + B), 24);
    EXPECT_EQ(I32(p + B + 4), 4);
    EXPECT_EQ(I32(p + B + 8), 5);
    EXPECT_EQ(F64(p + B + 132), 6.25);
    EXPECT_EQ(I32(p + B + 148), 2);
    EXPECT_EQ(I16(p + B + 160 + 4), 3);  // samplesPerScan in the header record
    // The record's text field starts 140 bytes into the record and is read up to its zero byte.
    EXPECT_EQ(std::string(reinterpret_cast<const char *>(p + B + 160 + 140)), "line 7 north");
    // Samples are row-major, so sample (1, 2) of a 5-sample trace is the 7th double after D.
    EXPECT_EQ(F64(p + D + 8 * (1 * 5 + 2)), f.Sample(1, 2));
}

// This round trip fills the zone table to kMaxZones. It also uses header texts with an empty one
// in the middle, and marker values that need many digits.
TEST(DzmBinaryWrite, RoundTripsEverythingTheReaderTakes)
{
    FileFields f;
    f.zones.clear();
    for (int i = 0; i < ZoneGainTable::kMaxZones; ++i)
        f.zones.push_back({double(i - 10), 1.0 + i, 0.5 * i, 0.1 * (i + 1)});
    f.headerTexts = {QStringLiteral("측선 A-12"), QStringLiteral("2024-05-06 07:08"), QString(),
                     QStringLiteral("깊이 1.2 m, 유전율 6.25")};
    f.distUnit = 2;
    f.depthUnit = 3;
    f.markers = {{0.1234567890123, 1e-9}, {-0.5, 12345.678}};
    const auto scan = ScanOf(f);
    TestDir dir;
    const QString path = dir.Path("round.DZM");
    ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(path, ContentOf(f, scan.get())), DzmBinaryFile::kWritten);
    DzmState state;
    DzmMarkerList markers;
    ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(path, state, markers), DzmBinaryFile::kRead);
    ExpectReadAsLaidOut(f, state, markers, 3);
}

TEST(DzmBinaryWrite, StoresAnEmptyZoneTableWithBaseGainZero)
{
    FileFields f;
    const auto scan = ScanOf(f);
    DzmContent content = ContentOf(f, scan.get());
    // Clear empties the table but leaves the earlier base gain, so the test shows the writer
    // stores 0 for an empty table itself.
    content.zoneGain.Clear();
    content.zoneGain.baseGain = 4.0;  // left over from earlier zones
    TestDir dir;
    const QString path = dir.Path("a.DZM");
    ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(path, content), DzmBinaryFile::kWritten);
    const std::vector<uint8_t> bytes = Bytes(ReadAll(path));
    EXPECT_EQ(LittleEndian::I32(bytes.data() + 77), 0);
    EXPECT_EQ(LittleEndian::F64(bytes.data() + 81), 0.0);
}

// A header text is cut to 79 ANSI bytes and padded with zeros to 80. A two-byte character is never
// split.
TEST(DzmBinaryWrite, CutsHeaderTextsTo79AnsiBytes)
{
    struct Case {
        QString text;
        std::string expected;
    } cases[] = {
        {QString(100, QLatin1Char('x')), std::string(79, 'x')},
        // 39 two-byte characters fill 78 bytes; the 40th would split at 79.
        {QString(50, QChar(0xD55C)), AnsiCodePage::FromUtf8(QString(39, QChar(0xD55C)).toStdString())},
    };
    FileFields f;
    f.zones.clear();
    f.markers.clear();
    const auto scan = ScanOf(f);
    TestDir dir;
    for (const Case &c : cases) {
        DzmContent content = ContentOf(f, scan.get());
        content.headerTexts = {c.text};
        const QString path = dir.Path("a.DZM");
        ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(path, content), DzmBinaryFile::kWritten);
        const QByteArray bytes = ReadAll(path);
        // With zones and markers cleared, the first text follows the 89 fixed bytes, the marker
        // count and the text count.
        const char *text = bytes.constData() + 89 + 4 + 4;
        EXPECT_EQ(std::string(text, 80), c.expected + std::string(80 - c.expected.size(), '\0'));
    }
}

// The third row has an empty depth, so the stored markers end before it. The fourth row is not
// stored even though it is complete.
TEST(DzmBinaryWrite, StoresMarkerRowsUpToTheFirstEmptyCell)
{
    FileFields f;
    const auto scan = ScanOf(f);
    DzmContent content = ContentOf(f, scan.get());
    content.markerRows = {{"1.5", "0.5"}, {"2", "0.75"}, {"3", ""}, {"4", "1"}};
    TestDir dir;
    const QString path = dir.Path("a.DZM");
    ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(path, content), DzmBinaryFile::kWritten);
    DzmState state;
    DzmMarkerList markers;
    ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(path, state, markers), DzmBinaryFile::kRead);
    ASSERT_EQ(markers.cells.size(), 2u);
    EXPECT_EQ(markers.cells[1].distance, QStringLiteral("2"));
    EXPECT_EQ(markers.cells[1].depth, QStringLiteral("0.75"));
}

// The writer replaces the given extension with .DZM, reports the path it wrote, and does not
// create the .csv file.
TEST(DzmBinaryWrite, AppliesTheMarkingFileNameRule)
{
    FileFields f;
    const auto scan = ScanOf(f);
    TestDir dir;
    QString written;
    ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(dir.Path("report.csv"), ContentOf(f, scan.get()), &written),
              DzmBinaryFile::kWritten);
    EXPECT_EQ(written, dir.Path("report.DZM"));
    EXPECT_TRUE(QFile::exists(dir.Path("report.DZM")));
    EXPECT_FALSE(QFile::exists(dir.Path("report.csv")));
}

TEST(DzmBinaryWrite, AFailedSaveKeepsThePreviousFile)
{
    FileFields f;
    const auto scan = ScanOf(f);
    TestDir dir;
    const QString path = dir.Write("keep.DZM", {'o', 'l', 'd'});
    DztData badWindow;
    // A trace window ending at INT32_MAX on a scan without samples is a window the writer must
    // refuse.
    badWindow.traceWindowEnd = INT32_MAX;
    // Scans the reader would refuse: each is the fields' scan with one value spoiled.
    const auto spoiled = [&](const std::function<void(DztData &)> &spoil) {
        auto copy = std::make_shared<DztData>();
        copy->CopyFrom(*scan);
        spoil(*copy);
        return copy;
    };
    const auto farDepth = spoiled([](DztData &s) { s.fullDepthEnd = 1e300; });
    const auto farDistance = spoiled([](DztData &s) { s.distStart = -2e9; });
    const auto unreadableConstant = spoiled([](DztData &s) { s.dielectric = 1.7976931348623157e308; });
    const auto nanSample = spoiled([](DztData &s) { s.samples[1][2] = std::nan(""); });
    const auto twoSamples = spoiled([](DztData &s) { s.AllocateSamples(4, 2); });
    struct Case {
        const char *name;
        std::function<void(DzmContent &)> spoil;
    } cases[] = {
        {"dielectric text", [](DzmContent &c) { c.dielectricText = QStringLiteral("6,5"); }},
        {"gain text", [](DzmContent &c) { c.gainText = QString(); }},
        {"marker cell", [](DzmContent &c) { c.markerRows[1].depth = QStringLiteral("1.2m"); }},
        {"zone count", [](DzmContent &c) { c.zoneGain.count = 21; }},
        {"header texts", [](DzmContent &c) { c.headerTexts.resize(12); }},
        {"scan window", [&](DzmContent &c) { c.scan = &badWindow; }},
        // What the reader refuses as damage is not written either.
        {"marker beyond 10^9 m", [](DzmContent &c) { c.markerRows[0].depth = QStringLiteral("1000000001"); }},
        {"marker text reading back above a double",
         [](DzmContent &c) { c.markerRows[2].distance = QStringLiteral("1.7976931348623157e308"); }},
        {"zone gain not finite", [](DzmContent &c) { c.zoneGain.rawGain[1] = std::numeric_limits<double>::infinity(); }},
        {"scan depth axis beyond 10^9 m", [&](DzmContent &c) { c.scan = farDepth.get(); }},
        {"scan distance axis beyond 10^9 m", [&](DzmContent &c) { c.scan = farDistance.get(); }},
        {"scan constant reading back above a double", [&](DzmContent &c) { c.scan = unreadableConstant.get(); }},
        {"scan sample not finite", [&](DzmContent &c) { c.scan = nanSample.get(); }},
        {"scan of 2 samples per trace", [&](DzmContent &c) { c.scan = twoSamples.get(); }},
    };
    // Each spoiled content must fail with kWriteFailed and leave the old three bytes in place.
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DzmContent content = ContentOf(f, scan.get());
        c.spoil(content);
        EXPECT_EQ(DzmBinaryFile::WriteDzmBinary(path, content), DzmBinaryFile::kWriteFailed);
        EXPECT_EQ(ReadAll(path), QByteArray("old"));
    }
    // A missing folder gives kCannotCreate. Afterwards the folder holds only keep.DZM, so no
    // failed save leaves another file behind.
    EXPECT_EQ(DzmBinaryFile::WriteDzmBinary(dir.Path("no/such/folder/a.DZM"), ContentOf(f, scan.get())),
              DzmBinaryFile::kCannotCreate);
    EXPECT_EQ(QDir(dir.Path(QString())).entryList(QDir::Files), QStringList{QStringLiteral("keep.DZM")});
}

TEST(DzmBinaryWrite, UnicodePathsOfAnyLength)
{
    FileFields f;
    const auto scan = ScanOf(f);
    TestDir dir;
    // Each name stays within the file system's 255 bytes; the path does not.
    const QString folder = dir.Path(QString(80, QChar(0xAC00)));
    ASSERT_TRUE(QDir().mkpath(folder + QStringLiteral("/") + QString(80, QChar(0xB098))));
    const QString path = folder + QStringLiteral("/") + QString(80, QChar(0xB098)) + QStringLiteral("/측선 A.DZM");
    ASSERT_GT(path.toUtf8().size(), 255);
    ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(path, ContentOf(f, scan.get())), DzmBinaryFile::kWritten);
    DzmState state;
    DzmMarkerList markers;
    EXPECT_EQ(DzmBinaryFile::ReadDzmBinary(path, state, markers), DzmBinaryFile::kRead);
}

// Every prefix of a sound file, from 0 bytes up to one byte short, must be refused without
// touching the output. The loop stops at the first failure so one fault does not flood the log.
TEST(DzmBinaryDamaged, EveryTruncationIsRefusedAndAppliesNothing)
{
    const std::vector<uint8_t> whole = Build(FileFields{});
    TestDir dir;
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Untouched out;
        const std::vector<uint8_t> cut(whole.begin(), whole.begin() + size);
        // EXPECT_LE passes both kNotOpened, for a cut signature, and kDamaged, for a cut
        // elsewhere.
        EXPECT_LE(DzmBinaryFile::ReadDzmBinary(dir.Write("cut.DZM", cut), out.state, out.markers),
                  DzmBinaryFile::kNotOpened);
        out.Expect();
        if (testing::Test::HasFailure())
            break;
    }
}

// Each case overwrites one count or window in a sound file. The count is either larger than the
// file can hold or outside what the data model allows.
TEST(DzmBinaryDamaged, CountsBeyondTheFileOrTheDataModelAreRefused)
{
    const FileFields f;
    // Z, H and B are the offsets of the marker count, the header-text count and the scan block for
    // the default fields.
    const size_t Z = 89 + 32 * f.zones.size(), H = Z + 4 + 16 * f.markers.size();
    const size_t B = H + 4 + 80 * f.headerTexts.size();
    struct Case {
        const char *name;
        size_t offset;
        int32_t value;
    } cases[] = {
        {"21 zones", 77, 21},          {"negative zones", 77, -1},
        {"huge zone count", 77, INT32_MAX},
        {"negative markers", Z, -1},   {"markers beyond the file", Z, 1 << 28},
        {"huge marker count", Z, INT32_MAX},
        {"12 header texts", H, 12},    {"negative header texts", H, -1},
        {"negative traces", B + 4, -2}, {"negative samples", B + 8, -3},
        {"scan beyond the file", B + 4, 3},
        {"huge scan", B + 4, INT32_MAX},
        {"trace window start near the int limit", B + 12, INT32_MAX - 1},
        {"sample window end far below zero", B + 32, INT32_MIN},
    };
    TestDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        std::vector<uint8_t> bytes = Build(f);
        LittleEndian::PutI32(bytes.data() + c.offset, c.value);
        // For the huge scan, the samples per trace are also set to INT32_MAX, so the trace count
        // times the samples per trace cannot fit in 32 bits.
        if (c.value == INT32_MAX && c.offset == B + 4)
            LittleEndian::PutI32(bytes.data() + B + 8, INT32_MAX);
        Untouched out;
        EXPECT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Write("bad.DZM", bytes), out.state, out.markers),
                  DzmBinaryFile::kDamaged);
        out.Expect();
    }
}

// In each of 400 rounds, 1 to 6 random bytes get random values. The read must then either succeed
// with a consistent scan or refuse and leave the output untouched.
TEST(DzmBinaryDamaged, RandomMutationsNeverHalfApply)
{
    const std::vector<uint8_t> whole = Build(FileFields{});
    TestDir dir;
    // A fixed seed makes every round repeatable.
    std::mt19937 random(20240506);
    std::uniform_int_distribution<size_t> position(0, whole.size() - 1);
    std::uniform_int_distribution<int> byte(0, 255), flips(1, 6);
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = whole;
        for (int i = flips(random); i > 0; --i)
            bytes[position(random)] = static_cast<uint8_t>(byte(random));
        // Keep the signature intact in most rounds so the fields behind it get read.
        if (round % 4 != 0)
            std::memcpy(bytes.data(), whole.data(), 33);
        Untouched out;
        const int result = DzmBinaryFile::ReadDzmBinary(dir.Write("m.DZM", bytes), out.state, out.markers);
        // After a successful read, the sample buffer must match the trace and sample counts, and
        // the zone count must stay within the table.
        if (result == DzmBinaryFile::kRead) {
            ASSERT_TRUE(out.state.scan);
            EXPECT_EQ(out.state.scan->samples.Size(),
                      size_t(out.state.scan->traceCount) * size_t(out.state.scan->samplesPerTrace));
            EXPECT_LE(out.state.zoneGain.count, ZoneGainTable::kMaxZones);
        } else {
            EXPECT_TRUE(result == DzmBinaryFile::kNotOpened || result == DzmBinaryFile::kDamaged) << result;
            out.Expect();
        }
    }
}

}  // namespace

namespace {

// The reader and the writer keep one list of rules: a file the reader would
// refuse is one the writer does not write, and what the reader takes the
// writer writes again. Each case changes one value of a sound file; the
// writer gets it as the window's controls would hold it (numbers in 17
// digits, so that the text itself never is the reason).
TEST(DzmBinaryRules, TheWriterRefusesExactlyWhatTheReaderRefuses)
{
    constexpr double kMax = std::numeric_limits<double>::max();
    constexpr double kInf = std::numeric_limits<double>::infinity();
    const struct {
        const char *name;
        std::function<void(FileFields &)> change;
        bool sound;
    } cases[] = {
        {"as laid out", [](FileFields &) {}, true},
        {"gain 1e300", [](FileFields &f) { f.gain = 1e300; }, true},
        {"gain of the largest double, which reads back past it in 15 digits",
         [](FileFields &f) { f.gain = kMax; }, false},
        {"gain of the lowest double", [](FileFields &f) { f.gain = -kMax; }, false},
        {"a marker at 10^9 m", [](FileFields &f) { f.markers[0].first = 1e9; }, true},
        {"a marker past 10^9 m", [](FileFields &f) { f.markers[0].second = 1.000001e9; }, false},
        {"a zone gain of infinity", [](FileFields &f) { f.zones[1].gain = kInf; }, false},
        {"12 header texts", [](FileFields &f) { f.headerTexts.resize(12); }, false},
        {"a shown distance axis longer than 10^9 m",
         [](FileFields &f) {
             // The shown distance axis from -0.6e9 to 0.6e9 spans 1.2e9 m, which is over the 10^9
             // m limit.
             f.values[2] = -0.6e9;
             f.values[3] = 0.6e9;
         },
         false},
        {"a whole depth axis of -0.5e9..0.5e9 m",
         [](FileFields &f) {
             // The depth axes from -0.5e9 to 0.5e9 span exactly 1e9 m, which is still accepted.
             f.values[10] = f.values[6] = -0.5e9;
             f.values[11] = f.values[7] = 0.5e9;
         },
         true},
        {"a scan constant of the largest double", [](FileFields &f) { f.values[12] = kMax; }, false},
    };
    TestDir dir;
    // Seventeen significant digits make each text read back to the same double, so only the value
    // decides.
    const auto digits17 = [](double v) { return QString::number(v, 'g', 17); };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        FileFields f;
        c.change(f);
        Untouched out;
        // The reader's verdict on the laid-out bytes comes first. The writer then gets the same
        // fields and must agree with it.
        const int read = DzmBinaryFile::ReadDzmBinary(dir.Write("laid-out.DZM", Build(f)), out.state, out.markers);
        EXPECT_EQ(read, c.sound ? DzmBinaryFile::kRead : DzmBinaryFile::kDamaged);

        const auto scan = ScanOf(f);
        DzmContent content = ContentOf(f, scan.get());
        content.gainText = digits17(f.gain);
        content.dielectricText = digits17(f.dielectric);
        for (size_t i = 0; i < f.markers.size(); ++i)
            content.markerRows[i] = {digits17(f.markers[i].first), digits17(f.markers[i].second)};
        const QString written = dir.Path("written.DZM");
        // The old output is removed first, so the existence check reflects this case alone.
        QFile::remove(written);
        EXPECT_EQ(DzmBinaryFile::WriteDzmBinary(written, content),
                  c.sound ? DzmBinaryFile::kWritten : DzmBinaryFile::kWriteFailed);
        EXPECT_EQ(QFile::exists(written), c.sound);
    }
}

}  // namespace
