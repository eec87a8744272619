// Time and peak memory of opening a scan with a marking file of many markers
// through the window's open path (OpenDztDzm: the readers and the marker
// table fill, then ApplyLoadedFile), one open per run so that the peak is
// that open's alone.
//   build/bin/marking_memory text|binary MARKERS
// The scan (120 traces of 128 samples) and its marking file are generated
// into a temporary folder: the text form as "CNT,<n>" and n lines "0,0", the
// binary form (carrying the scan) with n markers at 0/0. Runs on the
// offscreen platform unless QT_QPA_PLATFORM says otherwise.
#include "bench/BenchWindow.h"
#include "bench/MemoryStatus.h"
#include "app/FileCommands.h"
#include "app/Fm1.h"
#include "app/QuarvexApplication.h"
#include "app/ScanOpening.h"
#include "scan/DzmBinaryFile.h"
#include "scan/DzmContent.h"
#include "scan/DztData.h"
#include "scan/LittleEndian.h"
#include "tools/DztSynth.h"
#include "view/MarkerTable.h"

#include <QApplication>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

namespace {

bool WriteBytes(const QString &path, const QByteArray &bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

QByteArray TextMarking(int markers)
{
    QByteArray text = "DZM,1.5\nCNT," + QByteArray::number(markers) + "\n";
    text.reserve(text.size() + 4 * qsizetype(markers));
    for (int i = 0; i < markers; ++i)
        text += "0,0\n";
    return text;
}

// The writer's file for the scan with as many markers as it writes; further
// ones are inserted after them and the count raised (without zone gains the
// count lies at byte 89).
QByteArray BinaryMarking(const QString &scanPath, const QString &dzmPath, int markers)
{
    DztData scan;
    if (scan.Load(scanPath) != DztData::kLoaded)
        return {};
    scan.Normalize();
    scan.InitTimeZero();
    DzmContent content;
    content.scan = &scan;
    content.dielectricText = QStringLiteral("7.5");
    content.gainText = QStringLiteral("1");
    const int written = std::min(markers, kDzmMaxMarkers);
    content.markerRows.assign(size_t(written), {QStringLiteral("0"), QStringLiteral("0")});
    if (DzmBinaryFile::WriteDzmBinary(dzmPath, content) != DzmBinaryFile::kWritten)
        return {};
    QFile file(dzmPath);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    QByteArray bytes = file.readAll();
    constexpr qsizetype kCountAt = 89;
    bytes.insert(kCountAt + 4 + 16 * qsizetype(written), QByteArray(16 * qsizetype(markers - written), '\0'));
    LittleEndian::PutI32(reinterpret_cast<uint8_t *>(bytes.data()) + kCountAt, markers);
    return bytes;
}

}  // namespace

int main(int argc, char **argv)
{
    if (argc != 3 || (std::strcmp(argv[1], "text") != 0 && std::strcmp(argv[1], "binary") != 0)) {
        std::fprintf(stderr, "usage: marking_memory text|binary MARKERS\n");
        return 2;
    }
    const bool binary = std::strcmp(argv[1], "binary") == 0;
    const int markers = std::atoi(argv[2]);
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuarvexApplication app(argc, argv);
    InitApplication();

    QTemporaryDir dir;
    const QString scanPath = dir.filePath(QStringLiteral("s.dzt"));
    const QString dzmPath = dir.filePath(QStringLiteral("s.DZM"));
    DztSynth::Params p;
    p.traces = 120;
    p.samples = 128;
    if (!DztSynth::WriteFile(scanPath.toStdString(), p)) {
        std::fprintf(stderr, "scan not written\n");
        return 1;
    }
    const QByteArray file = binary ? BinaryMarking(scanPath, dzmPath, markers) : TextMarking(markers);
    if (file.isEmpty() || !WriteBytes(dzmPath, file)) {
        std::fprintf(stderr, "marking file not written\n");
        return 1;
    }

    BenchWindow window;
    std::unique_ptr<TF1> &form = window.form;
    QApplication::processEvents();

    const long before = StatusKb("VmHWM:");
    const auto start = std::chrono::steady_clock::now();
    const int opened = OpenDztDzm(*form, scanPath);
    if (opened > 0)
        ApplyLoadedFile(*form);
    const double ms = std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
    const long peak = StatusKb("VmHWM:");
    const bool refused = std::any_of(window.dialogs.shown.begin(), window.dialogs.shown.end(), [](const auto &s) {
        return s.text == QStringLiteral("DZM 마킹파일 열기 실패.");
    });
    std::printf("%s, %d markers, file %.2f MB: %s, %d markers shown, %.0f ms, peak growth %.1f MiB\n",
                binary ? "binary" : "text", markers, file.size() / 1e6, refused ? "refused" : "opened",
                MarkerListEnd(*form->Grid1) - 1, ms, (peak - before) / 1024.0);
    return 0;
}
