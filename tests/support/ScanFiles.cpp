/*
 * Builds scan and marking files for tests: a small synthetic scan, text marking files (a version
 * line plus the given lines, optionally with the scan block written value by value) and binary
 * marking files made by the program's own writer. WrittenBinaryMarking is the common path for the
 * binary forms. It loads and prepares the scan, lets a callback fill the content, writes to a
 * temporary folder and returns the bytes. BinaryMarkingWithMarkers extends the writer's output
 * past its marker limit by splicing in extra records and rewriting the count.
 */
#include "tests/support/ScanFiles.h"

#include "scan/NumberFormat.h"
#include "scan/DzmBinaryFile.h"
#include "scan/DzmContent.h"
#include "scan/DztData.h"
#include "tests/support/DzmBytes.h"

#include <QFile>
#include <QStringList>
#include <QTemporaryDir>

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdio>

namespace ScanFiles {

DztSynth::Params SmallScan()
{
    DztSynth::Params p;
    p.traces = 120;
    p.samples = 128;
    p.hyperbolas = {{1.0, 0.4, 0.8}};
    return p;
}

QString WriteScan(const TestDir &dir, const QString &name) { return dir.WriteScan(name, SmallScan()); }

QString WriteTextMarking(const TestDir &dir, const QString &name, const std::string &lines)
{
    const std::string text = "DZM,1.5\n" + lines;
    return dir.Write(name, std::vector<uint8_t>(text.begin(), text.end()));
}

std::vector<uint8_t> WrittenBinaryMarking(const QString &scanPath, const std::function<void(DzmContent &)> &fill)
{
    DztData scan;
    // EXPECT_* only records a failure and goes on, so a failed load or write still returns
    // whatever bytes could be read, possibly none.
    EXPECT_EQ(scan.Load(scanPath), DztData::kLoaded);
    scan.Normalize();
    scan.InitTimeZero();
    DzmContent content;
    content.scan = &scan;
    fill(content);
    // The temporary folder lives until the function returns, which is after the file has been read
    // back.
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.DZM"));
    EXPECT_EQ(DzmBinaryFile::WriteDzmBinary(path, content), DzmBinaryFile::kWritten);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
}

std::string TextScanBlockOf(const DztData &s)
{
    const auto join = [](std::initializer_list<QString> values) {
        return QStringList(values).join(QLatin1Char(',')).toStdString() + "\n";
    };
    // 17 significant digits let every double read back to the same value.
    const auto n = [](double v) { return QString::number(v, 'g', 17); };
    const auto i = [](int v) { return QString::number(v); };
    // The header line, then three lines of eight values each, then one sample per line in the
    // order of samples.Data().
    std::string block = "DATA,15\n";
    block += join({i(s.traceCount), i(s.samplesPerTrace), i(s.traceWindowStart), i(s.traceWindowEnd),
                   i(s.timeZeroSample), i(s.endSample), i(s.sampleWindowStart), i(s.sampleWindowEnd)});
    block += join({n(s.minSample), n(s.maxSample), n(s.distStart), n(s.distEnd), n(s.fullDistStart),
                   n(s.fullDistEnd), n(s.depthStart), n(s.depthEnd)});
    block += join({n(s.timeStart), n(s.timeEnd), n(s.fullDepthStart), n(s.fullDepthEnd), n(s.dielectric), n(s.gain),
                   i(s.shiftCount), n(s.shiftedY)});
    for (size_t k = 0; k < s.samples.Size(); ++k)
        block += n(s.samples.Data()[k]).toStdString() + "\n";
    return block;
}

void WriteCarryingMarking(const TestDir &dir, const QString &name, const QString &scan, bool binary,
                          const QString &dielectric, const std::function<void(DztData &)> &change,
                          const std::vector<MarkerCells> &markers, const BytePatch &patch)
{
    // carried is declared outside the callback because content.scan points at it while the writer
    // runs, after fill has returned.
    DztData carried;
    if (binary) {
        std::vector<uint8_t> bytes = WrittenBinaryMarking(scan, [&](DzmContent &content) {
            // The prepared scan is copied so that change can alter it without touching the one
            // WrittenBinaryMarking owns.
            carried.CopyFrom(*content.scan);
            change(carried);
            content.scan = &carried;
            content.dielectricText = dielectric;
            content.gainText = QStringLiteral("1");
            content.markerRows = markers;
            content.headerTexts = std::vector<QString>(11, QString());
        });
        // An empty patch leaves the bytes as the writer made them.
        if (patch)
            patch(bytes);
        dir.Write(name, bytes);
        return;
    }
    // ASSERT_EQ returns from this void function at once if the scan cannot be loaded, so no file
    // is written.
    ASSERT_EQ(carried.Load(scan), DztData::kLoaded);
    carried.Normalize();
    carried.InitTimeZero();
    change(carried);
    // The text form is a URATE line with the dielectric, a CNT line with the marker count, one
    // distance,depth line per marker, then the scan block; two markers, for example, give "CNT,2".
    std::string lines = "URATE," + dielectric.toStdString() + "\nCNT," + std::to_string(markers.size()) + "\n";
    for (const MarkerCells &m : markers)
        lines += m.distance.toStdString() + "," + m.depth.toStdString() + "\n";
    WriteTextMarking(dir, name, lines + TextScanBlockOf(carried));
}

std::vector<uint8_t> BinaryMarking(const QString &scanPath)
{
    return WrittenBinaryMarking(scanPath, [](DzmContent &content) {
        content.dielectricText = QStringLiteral("7.5");
        content.gainText = QStringLiteral("1.5");
        content.distUnit = 1;
        content.depthUnit = 3;
        content.markerRows = {{QStringLiteral("1"), QStringLiteral("0.5")}, {QStringLiteral("2"), QStringLiteral("0.75")}};
        content.headerTexts = std::vector<QString>(11);
    });
}

namespace {

// i / 1000 is integer division; for example, i = 1234 gives 1000 + 1 + 0.234 = 1001.234.
double ManyMarkerDistance(int i) { return 1000 + i / 1000 + (i % 1000) / 1000.0; }
constexpr double kManyMarkerDepth = 0.5;

}  // namespace

std::string ManyMarkerLines(int count)
{
    std::string lines = "CNT," + std::to_string(count) + "\n";
    // About 16 bytes are reserved per line; longer lines simply grow the string.
    lines.reserve(lines.size() + 16 * size_t(count));
    char line[32];
    for (int i = 0; i < count; ++i) {
        // Writes the same distance as ManyMarkerDistance in text, with the fraction zero-padded to
        // three digits; for example, i = 1234 gives "1001.234,0.5".
        std::snprintf(line, sizeof line, "%d.%03d,0.5\n", 1000 + i / 1000, i % 1000);
        lines += line;
    }
    return lines;
}

std::vector<uint8_t> BinaryMarkingWithMarkers(const QString &scanPath, int count)
{
    // The writer is given at most kDzmMaxMarkers rows; the rest are spliced in below.
    const int written = std::min(count, kDzmMaxMarkers);
    std::vector<uint8_t> bytes = WrittenBinaryMarking(scanPath, [written](DzmContent &content) {
        content.dielectricText = QStringLiteral("7.5");
        content.gainText = QStringLiteral("1.5");
        for (int i = 0; i < written; ++i)
            content.markerRows.push_back({NumberFormat::FloatToStr(ManyMarkerDistance(i)),
                                          NumberFormat::FloatToStr(kManyMarkerDepth)});
    });
    // Without zone gains the marker count lies at byte 89, the records after it.
    constexpr size_t kCountAt = 89;
    // There is nothing to splice when every marker was written, or when the output is too short to
    // hold the count field.
    if (count == written || bytes.size() < kCountAt + 4)
        return bytes;
    DzmBytes records;
    // Each extra marker is a 16-byte record of two doubles, distance first, then depth.
    for (int i = written; i < count; ++i)
        records.F64(ManyMarkerDistance(i)).F64(kManyMarkerDepth);
    // The records are inserted right after the written ones: 4 bytes past the count field plus 16
    // bytes per written marker, so at byte 93 + 16·W for W written markers.
    bytes.insert(bytes.begin() + kCountAt + 4 + 16 * size_t(written), records.bytes.begin(), records.bytes.end());
    const std::vector<uint8_t> total = DzmBytes().I32(count).bytes;
    // The count field is overwritten with the full count so that a reader expects every record.
    std::copy(total.begin(), total.end(), bytes.begin() + kCountAt);
    return bytes;
}

}  // namespace ScanFiles
