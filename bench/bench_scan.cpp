// Scan loading, marking-file loading and colour lookup.
//   build/bin/bench_scan [--benchmark_filter=...]
// The 256 MB scan and the 100 MB marking file are generated once into
// $TMPDIR (or /tmp) and reused.
#include "scan/DzmBinaryFile.h"
#include "scan/DztData.h"
#include "tools/DztSynth.h"
#include "view/ColorMap.h"

#include <benchmark/benchmark.h>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

// 65,536 traces x 1,024 samples x 4 bytes = 256 MiB of samples.
std::string LargeScanPath()
{
    const char *tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/quarvex-bench-256mb.dzt";
    if (!std::filesystem::exists(path)) {
        DztSynth::Params p;
        p.traces = 65536;
        p.samples = 1024;
        p.bits = 32;
        p.noise = 0.02;
        DztSynth::WriteFile(path, p);
    }
    return path;
}

// A marking file carrying a processed scan of 12,500 traces x 1,024
// samples: 102.4 MB of samples.
std::string LargeMarkingPath()
{
    const char *tmp = std::getenv("TMPDIR");
    const std::string path = std::string(tmp ? tmp : "/tmp") + "/quarvex-bench-100mb.DZM";
    if (!std::filesystem::exists(path)) {
        DztData scan;
        scan.AllocateSamples(12500, 1024);
        std::mt19937 rng(7);
        std::normal_distribution<double> noise(0.0, 0.2);
        double *samples = scan.samples.Data();
        for (size_t i = 0; i < scan.samples.Size(); ++i)
            samples[i] = noise(rng);
        scan.traceWindowEnd = scan.traceCount - 1;
        scan.sampleWindowEnd = scan.samplesPerTrace - 1;
        DzmContent content;
        content.dielectricText = QStringLiteral("6.25");
        content.gainText = QStringLiteral("1");
        content.scan = &scan;
        DzmBinaryFile::WriteDzmBinary(QString::fromStdString(path), content);
    }
    return path;
}

void ReadWholeFile(benchmark::State &state, const std::string &path)
{
    const auto size = static_cast<size_t>(std::filesystem::file_size(path));
    std::vector<char> buffer(size);
    for (auto _ : state) {
        const int fd = ::open(path.c_str(), O_RDONLY);
        size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(fd, buffer.data() + done, size - done);
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.data());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}

// Baseline for the scan: its bytes read with read into one buffer that every
// iteration reuses (its pages are mapped after the first iteration).
void BM_ReadFileOneCall(benchmark::State &state) { ReadWholeFile(state, LargeScanPath()); }
BENCHMARK(BM_ReadFileOneCall)->Unit(benchmark::kMillisecond)->UseRealTime();

// The same read into fresh memory: each iteration allocates the buffer anew,
// so the kernel maps its pages during the read, as a load into new matrices
// must.
void BM_ReadFileIntoFreshMemory(benchmark::State &state)
{
    const std::string path = LargeScanPath();
    const auto size = static_cast<size_t>(std::filesystem::file_size(path));
    for (auto _ : state) {
        std::unique_ptr<char[]> buffer(new char[size]);
        const int fd = ::open(path.c_str(), O_RDONLY);
        size_t done = 0;
        while (done < size) {
            const ssize_t got = ::read(fd, buffer.get() + done, size - done);
            if (got <= 0)
                break;
            done += static_cast<size_t>(got);
        }
        ::close(fd);
        benchmark::DoNotOptimize(buffer.get());
    }
    state.SetBytesProcessed(static_cast<int64_t>(state.iterations() * size));
}
BENCHMARK(BM_ReadFileIntoFreshMemory)->Unit(benchmark::kMillisecond)->UseRealTime();

// Baseline for the marking file: its bytes read into memory with read.
void BM_ReadMarkingFileOneCall(benchmark::State &state) { ReadWholeFile(state, LargeMarkingPath()); }
BENCHMARK(BM_ReadMarkingFileOneCall)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadMarkingFile(benchmark::State &state)
{
    const std::string path = LargeMarkingPath();
    const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
    const QString qpath = QString::fromStdString(path);
    for (auto _ : state) {
        DzmState read;
        DzmMarkerList markers;
        if (DzmBinaryFile::ReadDzmBinary(qpath, read, markers) != DzmBinaryFile::kRead) {
            state.SkipWithError("marking file not read");
            break;
        }
        benchmark::DoNotOptimize(read.scan->samples.Data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_LoadMarkingFile)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_LoadNormalizeTimeZero(benchmark::State &state)
{
    const std::string path = LargeScanPath();
    const auto size = static_cast<int64_t>(std::filesystem::file_size(path));
    const QString qpath = QString::fromStdString(path);
    for (auto _ : state) {
        DztData scan;
        if (scan.Load(qpath) != DztData::kLoaded) {
            state.SkipWithError("load failed");
            break;
        }
        scan.Normalize();
        scan.InitTimeZero();
        benchmark::DoNotOptimize(scan.samples.Data());
    }
    state.SetBytesProcessed(state.iterations() * size);
}
BENCHMARK(BM_LoadNormalizeTimeZero)->Unit(benchmark::kMillisecond)->UseRealTime();

void BM_ColorMapLookup(benchmark::State &state)
{
    ColorMap map;
    map.SetScheme(static_cast<int>(state.range(0)));
    std::mt19937 rng(1);
    std::uniform_real_distribution<float> dist(-1.3f, 1.3f);
    std::vector<float> values(1 << 16);
    for (float &v : values)
        v = dist(rng);
    // Colours go to an output buffer, as a renderer writes them.
    std::vector<float> out(values.size() * 3);
    for (auto _ : state) {
        float *o = out.data();
        for (float v : values) {
            map.Lookup(v, o[0], o[1], o[2]);
            o += 3;
        }
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    state.SetItemsProcessed(static_cast<int64_t>(state.iterations() * values.size()));
    state.counters["ns_per_value"] = benchmark::Counter(
        static_cast<double>(state.iterations() * values.size()),
        benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ColorMapLookup)->Arg(1)->Arg(30)->Arg(0);

}  // namespace

BENCHMARK_MAIN();
