#include "tests/support/ScanFiles.h"

#include "scan/DzmBinaryFile.h"
#include "scan/DztData.h"

#include <QFile>
#include <QTemporaryDir>

#include <gtest/gtest.h>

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
    EXPECT_EQ(scan.Load(scanPath), DztData::kLoaded);
    scan.Normalize();
    scan.InitTimeZero();
    DzmContent content;
    content.scan = &scan;
    fill(content);
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("m.DZM"));
    EXPECT_EQ(DzmBinaryFile::WriteDzmBinary(path, content), DzmBinaryFile::kWritten);
    QFile file(path);
    EXPECT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    return std::vector<uint8_t>(bytes.begin(), bytes.end());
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

}  // namespace ScanFiles
