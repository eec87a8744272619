#include "view/RadargramRender.h"

#include "scan/DztData.h"
#include "scan/ParallelFor.h"
#include "scan/ZoneGainTable.h"
#include "view/ColorBandTable.h"
#include "view/ColorMap.h"

#include <algorithm>
#include <thread>
#include <utility>
#include <vector>

namespace {

// Per-row and per-column facts of a render, computed once.
struct RenderPlan {
    std::vector<double> rowGain;          // gain applied to row y
    int firstSample = 0;                  // sample index of row 0
    int readableFrom = 0;                 // rows [readableFrom, readableTo) read samples,
    int readableTo = 0;                   // the others read as 0
    std::vector<const double *> columns;  // samples of column x, or null: reads as 0
};

// Mirrors DztData::GainedSample: which samples are readable, and the gain
// below -999 that stands for the global gain.
RenderPlan MakePlan(const DztData &scan, const ZoneGainTable *zoneGain, int w, int h)
{
    RenderPlan plan;
    plan.rowGain.resize(static_cast<size_t>(h));
    plan.columns.assign(static_cast<size_t>(w), nullptr);
    const bool zones = zoneGain && zoneGain->count > 0;
    for (int y = 0; y < h; ++y) {
        const double g = zones ? zoneGain->GainAt(y * scan.depthEnd / h) : ZoneGainTable::kNoZone;
        plan.rowGain[static_cast<size_t>(y)] = g < -999 ? scan.gain : g;
    }
    if (!scan.HasSamples())
        return plan;
    // Readable rows form one run: sample indices within the trace and, with a
    // window in force, not beyond its end.
    plan.firstSample = scan.sampleWindowStart;
    int lastSample = scan.samplesPerTrace - 1;
    if (scan.SampleWindowInForce())
        lastSample = std::min(lastSample, scan.sampleWindowEnd);
    plan.readableFrom = std::clamp(-scan.sampleWindowStart, 0, h);
    plan.readableTo = std::clamp(lastSample - scan.sampleWindowStart + 1, plan.readableFrom, h);
    for (int x = 0; x < w; ++x) {
        const int a = scan.traceWindowStart + x;
        if ((scan.TraceWindowInForce() && a > scan.traceWindowEnd) || a < 0 || a >= scan.traceCount)
            continue;
        plan.columns[static_cast<size_t>(x)] = scan.samples[a];
    }
    return plan;
}

// Renders columns [x0, x1) in blocks of kBlockW traces: each trace is read
// along its samples into a small column-major block, which is then copied out
// a row at a time (whole cache lines into the image).
void RenderColumns(const RenderPlan &plan, const ColorBandTable &colours, QRgb *bits, qsizetype stride, int x0,
                   int x1)
{
    constexpr int kBlockW = 16;
    const int h = static_cast<int>(plan.rowGain.size());
    const QRgb zeroColour = colours.Rgb(0.0f);
    const double *gain = plan.rowGain.data();
    const int from = plan.readableFrom;
    const int to = plan.readableTo;
    // Columns of the block padded apart, so that they do not all fall into
    // the same cache sets when h is a power of two.
    const size_t pitch = static_cast<size_t>(h) + 16;
    std::vector<QRgb> block(static_cast<size_t>(kBlockW) * pitch);
    for (int bx = x0; bx < x1; bx += kBlockW) {
        const int n = std::min(kBlockW, x1 - bx);
        for (int i = 0; i < n; ++i) {
            const double *column = plan.columns[static_cast<size_t>(bx + i)];
            QRgb *out = block.data() + static_cast<size_t>(i) * pitch;
            if (!column) {
                std::fill(out, out + h, zeroColour);
                continue;
            }
            std::fill(out, out + from, zeroColour);
            const double *sample = column + plan.firstSample;
            for (int y = from; y < to; ++y)
                out[y] = colours.Rgb(static_cast<float>(sample[y] * gain[y]));
            std::fill(out + to, out + h, zeroColour);
        }
        for (int y = 0; y < h; ++y) {
            QRgb *row = bits + static_cast<qsizetype>(y) * stride + bx;
            const QRgb *src = block.data() + y;
            for (int i = 0; i < n; ++i)
                row[i] = src[static_cast<size_t>(i) * pitch];
        }
    }
}

}  // namespace

bool RenderRadargram(const RenderInput &input, QImage &image)
{
    if (!input.scan || !input.colorMap)
        return false;
    const DztData &scan = *input.scan;
    const int w = scan.VisibleTraceCount();
    const int h = scan.VisibleSampleCount();
    if (w < 2 || h < 2)
        return false;

    // A window far beyond the samples (a damaged or old marking file) can ask
    // for a bitmap that cannot exist; the image then stays as it was.
    if (image.size() != QSize(w, h) || image.format() != QImage::Format_RGB32) {
        QImage fresh(w, h, QImage::Format_RGB32);
        if (fresh.isNull())
            return false;
        image = std::move(fresh);
    }
    const RenderPlan plan = MakePlan(scan, input.zoneGain, w, h);
    const ColorBandTable colours(*input.colorMap);
    auto *bits = reinterpret_cast<QRgb *>(image.bits());
    const qsizetype stride = image.bytesPerLine() / static_cast<qsizetype>(sizeof(QRgb));

    // Bands of whole blocks per thread; small renders stay on this thread.
    const int64_t pixels = static_cast<int64_t>(w) * h;
    int hardware = static_cast<int>(std::max(1u, std::thread::hardware_concurrency()));
    if (input.maxThreads > 0)
        hardware = std::min(hardware, input.maxThreads);
    const int threads = static_cast<int>(std::clamp<int64_t>(pixels / (256 * 1024), 1, std::min(hardware, 16)));
    // Band edges on whole blocks of 16 columns.
    const int band = ((w + threads - 1) / threads + 15) / 16 * 16;
    std::vector<int64_t> bounds;
    for (int x0 = 0; x0 < w; x0 += band)
        bounds.push_back(x0);
    bounds.push_back(w);
    RunParts(bounds, [&](int64_t x0, int64_t x1) {
        RenderColumns(plan, colours, bits, stride, static_cast<int>(x0), static_cast<int>(x1));
    });
    return true;
}

int MarkerSizes(int sizeIndex)
{
    static constexpr int kHalfSizes[] = {3, 6, 9, 12, 15, 18};
    return sizeIndex >= 0 && sizeIndex < 6 ? kHalfSizes[sizeIndex] : 6;
}

ImageSizing ComputeImageSizing(const ImageSizingInput &input)
{
    ImageSizing sizing;
    if (input.originalSize) {
        sizing.control = input.bitmap;
        sizing.verticalScrollBar = true;
        return sizing;
    }
    sizing.stretch = true;
    if (input.hint.isEmpty()) {
        sizing.control = input.previous;
    } else {
        sizing.control = QSize(input.bitmap.width(), input.scrollClientHeight);
        sizing.clearHint = true;
    }
    return sizing;
}
