// Peak memory of the composite JPG picture of a long survey line: opens a
// generated scan of TRACES traces (8-bit, 4 samples per trace, so the file
// stays small) in the main window's fitted view and writes its picture with
// SaveImageJpg, or at original size with "original". Prints the picture's
// outcome and how far the resident set rose above its level before the call.
//   build/bin/picture_memory TRACES [original]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the
// scan and the picture go to $TMPDIR (or /tmp) and are removed at the end.
#include "app/FileCommands.h"
#include "app/Fm1.h"
#include "app/QuarvexApplication.h"
#include "platform/AppErrors.h"
#include "platform/ScriptedDialogs.h"
#include "report/JpgPicture.h"
#include "tools/DztSynth.h"

#include <QApplication>
#include <QDir>
#include <QFile>

#include <cstdio>
#include <cstring>
#include <fstream>
#include <memory>
#include <string>

namespace {

long StatusKb(const char *key)
{
    std::ifstream status("/proc/self/status");
    std::string line;
    while (std::getline(status, line))
        if (line.rfind(key, 0) == 0)
            return std::stol(line.substr(line.find(':') + 1));
    return -1;
}

// Sets the peak resident set back to the present one (Linux 4.0 and later),
// so that the peak read afterwards belongs to what runs in between.
bool ResetPeak()
{
    std::ofstream clear("/proc/self/clear_refs");
    clear << "5";
    clear.flush();
    return clear.good();
}

}  // namespace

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

    ScriptedDialogs dialogs;
    InitMainGlobals();
    auto form = std::make_unique<TF1>(QStringList{});
    F1 = form.get();
    if (form->AdvSmoothSplashScreen1)
        form->AdvSmoothSplashScreen1->close();
    form->resize(1400, 900);
    form->show();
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
    form.reset();
    F1 = nullptr;
    QFile::remove(scan);
    QFile::remove(picture);
    return 0;
}
