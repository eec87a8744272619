// The main window on long survey lines: one repaint of the image with its
// overlay, and where the time of opening a scan goes.
//   build/bin/bench_window [--benchmark_filter=...]
// Runs on the offscreen platform unless QT_QPA_PLATFORM says otherwise; the
// scans are generated into $TMPDIR (or /tmp) and removed at the end.
#include "bench/BenchWindow.h"
#include "app/FileCommands.h"
#include "app/Fm1.h"
#include "app/QuarvexApplication.h"
#include "app/ScanOpening.h"
#include "platform/ScriptedDialogs.h"
#include "scan/DztData.h"
#include "tools/DztSynth.h"
#include "view/RadargramView.h"

#include <QApplication>
#include <QScrollBar>

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <map>
#include <memory>
#include <string>

namespace {

std::string TempDir()
{
    const char *tmp = std::getenv("TMPDIR");
    return tmp ? tmp : "/tmp";
}

// Generated scans by name, removed when the program ends.
struct ScanFiles {
    ~ScanFiles()
    {
        for (const auto &entry : paths) {
            std::error_code ignored;
            std::filesystem::remove(entry.second, ignored);
        }
    }
    std::string Get(int traces, int samples)
    {
        const std::string key = std::to_string(traces) + "x" + std::to_string(samples);
        auto found = paths.find(key);
        if (found != paths.end())
            return found->second;
        const std::string path = TempDir() + "/quarvex-bench-window-" + key + ".dzt";
        DztSynth::Params p;
        p.traces = traces;
        p.samples = samples;
        p.bits = 16;
        if (!DztSynth::WriteFile(path, p))
            return {};
        paths[key] = path;
        return path;
    }
    std::map<std::string, std::string> paths;
};

ScanFiles &Files()
{
    static ScanFiles files;
    return files;
}

using Window = BenchWindow;

// One overlay update as a crosshair step makes it, painted at once: the
// image in the fitted view, scrolled to the middle of the line.
void BM_ImageRepaintWithOverlay(benchmark::State &state)
{
    const int traces = static_cast<int>(state.range(0));
    const std::string path = Files().Get(traces, 64);
    Window window;
    if (path.empty() || !window.Open(path)) {
        state.SkipWithError("open failed");
        return;
    }
    TF1 &form = *window.form;
    QScrollBar *bar = form.ScrollBox1->horizontalScrollBar();
    bar->setValue(bar->maximum() / 2);
    QApplication::processEvents();
    const QRect visible = form.Image321->visibleRegion().boundingRect();
    CrosshairVisible = true;
    CrosshairY = visible.height() / 2;
    int step = 0;
    for (auto _ : state) {
        CrosshairX = visible.left() + 100 + step++ % 400;
        UpdateMarkerLayer(form);
        form.Image321->repaint();
    }
    state.counters["image_width"] = form.Image321->width();
    state.counters["painted_width"] = visible.width();
}
BENCHMARK(BM_ImageRepaintWithOverlay)
    ->Arg(2000)
    ->Arg(60000)
    ->Arg(262144)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime();

double MsSince(std::chrono::steady_clock::time_point start)
{
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - start).count();
}

// Opening a scan of 512 samples per trace through the open command, split
// into its parts: reading the file (read, normalise, time zero), applying it
// to the window (header grid, marker table, re-basing the traces, one render)
// and the first paint of the whole window. The render (into a new bitmap, as
// on an open) and the re-basing are then timed alone, and so is a repaint of
// the distance ruler, which is as wide as the image.
void BM_OpenScanParts(benchmark::State &state)
{
    const int traces = static_cast<int>(state.range(0));
    const std::string path = Files().Get(traces, 512);
    if (path.empty()) {
        state.SkipWithError("scan not written");
        return;
    }
    double read = 0, apply = 0, renderNew = 0, rebase = 0, paint = 0, ruler = 0;
    for (auto _ : state) {
        Window window;
        TF1 &form = *window.form;
        auto t = std::chrono::steady_clock::now();
        if (OpenDztDzm(form, QString::fromStdString(path)) <= 0) {
            state.SkipWithError("open failed");
            return;
        }
        read += MsSince(t);
        t = std::chrono::steady_clock::now();
        ApplyLoadedFile(form);
        apply += MsSince(t);
        t = std::chrono::steady_clock::now();
        form.repaint();
        paint += MsSince(t);
        t = std::chrono::steady_clock::now();
        form.PaintTopRuler->repaint();
        ruler += MsSince(t);
        // The render of the open, into a new bitmap.
        form.Image321->Bitmap.Image() = QImage();
        t = std::chrono::steady_clock::now();
        DrawDzt(form, true);
        renderNew += MsSince(t);
        t = std::chrono::steady_clock::now();
        MainScan->ShiftAmplitude(0.0);
        rebase += MsSince(t);
        QApplication::processEvents();
    }
    const double n = static_cast<double>(state.iterations());
    state.counters["read_ms"] = read / n;
    state.counters["apply_ms"] = apply / n;
    state.counters["render_new_bitmap_ms"] = renderNew / n;
    state.counters["rebase_ms"] = rebase / n;
    state.counters["first_paint_ms"] = paint / n;
    state.counters["distance_ruler_paint_ms"] = ruler / n;
}
BENCHMARK(BM_OpenScanParts)->Arg(2000)->Arg(50000)->Unit(benchmark::kMillisecond)->UseRealTime()->Iterations(10);

}  // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QuarvexApplication app(argc, argv);
    InitApplication();
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
