// Radargram render of a 10,000-trace by 1,024-sample scan.
//   build/bin/bench_render
// ns_per_pixel is wall-clock time per rendered pixel (shown with its SI prefix).
#include "scan/DztData.h"
#include "scan/ZoneGainTable.h"
#include "tools/DztSynth.h"
#include "view/ColorMap.h"
#include "view/RadargramRender.h"

#include <QDir>
#include <QImage>
#include <QTemporaryDir>

#include <benchmark/benchmark.h>

#include <memory>

namespace {

// 10,000 traces of 1,024 samples make 10,240,000 samples per render.
constexpr int kTraces = 10000;
constexpr int kSamples = 1024;

const DztData &BenchScan()
{
    // Built on first use and shared by every benchmark. A scan that cannot be written or loaded
    // aborts rather than timing an empty render.
    static std::unique_ptr<DztData> scan = [] {
        DztSynth::Params params;
        params.traces = kTraces;
        params.samples = kSamples;
        params.positionNs = 0;  // time zero at the first sample: all 1,024 rows shown
        QTemporaryDir dir;
        const QString path = QDir(dir.path()).filePath("bench.dzt");
        auto s = std::make_unique<DztData>();
        if (!DztSynth::WriteFile(path.toStdString(), params) || s->Load(path) != DztData::kLoaded)
            std::abort();
        s->Normalize();
        s->InitTimeZero();
        return s;
    }();
    return *scan;
}

// scheme picks the colour map; threads goes to RenderRadargram unchanged, and only the one-thread
// benchmark sets it.
void Render(benchmark::State &state, int scheme, bool zoneGains, int threads = 0)
{
    const DztData &scan = BenchScan();
    ColorMap map;
    map.SetScheme(scheme);
    ZoneGainTable zones;
    if (zoneGains) {
        // Six zones, with gains 1.0 + 0.6·j: 1.0, 1.6, 2.2, 2.8, 3.4 and 4.0.
        zones.InitZones(6, 1.2, scan.depthEnd);
        for (int j = 0; j < 6; ++j)
            zones.gain[static_cast<size_t>(j)] = 1.0 + 0.6 * j;
    }
    // Declared outside the loop so that its size can be read after the last render.
    QImage image;
    for (auto _ : state) {
        RenderRadargram({&scan, &zones, &map, threads}, image);
        benchmark::DoNotOptimize(image.constBits());
    }
    // Pixel count of the last rendered image, width times height.
    const double pixels = static_cast<double>(image.width()) * image.height();
    state.counters["pixels"] = pixels;
    // kIsIterationInvariantRate multiplies pixels by iterations and divides by elapsed time.
    // kInvert turns that rate into time per pixel.
    state.counters["ns_per_pixel"] =
        benchmark::Counter(pixels, benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}

void BM_Render16Stops(benchmark::State &state) { Render(state, 1, false); }
void BM_Render16StopsZoneGains(benchmark::State &state) { Render(state, 1, true); }
void BM_RenderGreyRamp(benchmark::State &state) { Render(state, 0, false); }
void BM_RenderGreyRampZoneGains(benchmark::State &state) { Render(state, 0, true); }
void BM_Render16StopsOneThread(benchmark::State &state) { Render(state, 1, false, 1); }

}  // namespace

// Wall-clock time, so work done on other render threads counts.
BENCHMARK(BM_Render16Stops)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_Render16StopsZoneGains)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderGreyRamp)->Unit(benchmark::kMillisecond)->UseRealTime();
BENCHMARK(BM_RenderGreyRampZoneGains)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same render on one thread, to compare with the default thread setting.
BENCHMARK(BM_Render16StopsOneThread)->Unit(benchmark::kMillisecond)->UseRealTime();

BENCHMARK_MAIN();
