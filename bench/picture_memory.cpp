// Peak memory of the composite JPG picture of a long survey line: opens a
// generated scan of TRACES traces (8-bit, 4 samples per trace, so the file
// stays small) in the main window's fitted view and writes its picture with
// SaveImageJpg, or at original size with "original". Prints the picture's
// outcome and how far the resident set rose above its level before the call.
//   build/bin/picture_memory TRACES [original]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the
// scan and the picture go to $TMPDIR (or /tmp) and are removed at the end.
#include "bench/BenchWindow.h"
#include "bench/MemoryStatus.h"
#include "app/FileCommands.h"
#include "app/Fm1.h"
#include "app/QuarvexApplication.h"
#include "platform/AppErrors.h"
#include "report/JpgPicture.h"
#include "tools/DztSynth.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <memory>
#include <string>

int main(int argc, char **argv)
{
    if (argc < 2 || argc > 3 || (argc == 3 && std::strcmp(argv[2], "original") != 0)) {
        std::fprintf(stderr, "usage: picture_memory TRACES [original]\n");
        return 2;
    }
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuarvexApplication app(argc, argv);
    InitApplication();
    const bool originalSize = argc == 3;

    DztSynth::Params p;
    p.traces = std::stoi(argv[1]);
    p.samples = 4;
    p.bits = 8;
    const QString scan = QDir::temp().filePath(QStringLiteral("quarvex-picture-memory.dzt"));
    const QString picture = QDir::temp().filePath(QStringLiteral("quarvex-picture-memory.jpg"));
    if (!DztSynth::WriteFile(scan.toStdString(), p)) {
        std::fprintf(stderr, "cannot write %s\n", qPrintable(scan));
        return 1;
    }

    BenchWindow window;
    std::unique_ptr<TF1> &form = window.form;
    OpenFiles(*form, {scan});
    QApplication::processEvents();
    if (form->ScanLoaded != 1) {
        std::fprintf(stderr, "open failed\n");
        QFile::remove(scan);
        return 1;
    }
    const QSize image = form->Image321->size();

    const bool peakReset = ResetPeak();
    const long before = StatusKb("VmRSS:");
    QString outcome = QStringLiteral("written");
    try {
        SaveImageJpg(*form, picture, false, originalSize);
    } catch (const AppError &e) {
        outcome = QStringLiteral("not written: ") + e.Message();
    }
    const long peak = StatusKb("VmHWM:");

    std::printf("traces %d, %s picture, shown image %d x %d\n%s\npeak growth %.1f MiB%s\n", p.traces,
                originalSize ? "original-size" : "fitted-view", image.width(), image.height(), qPrintable(outcome),
                (peak - before) / 1024.0, peakReset ? "" : " (peak not reset: growth above the earlier peak only)");
    QFile::remove(scan);
    QFile::remove(picture);
    return 0;
}
