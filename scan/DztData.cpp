#include "scan/DztData.h"

#include "scan/LittleEndian.h"
#include "scan/NumberFormat.h"
#include "scan/ParallelFor.h"

#include <QFile>

#include <algorithm>
#include <atomic>
#include <bit>
#include <cmath>
#include <cstring>
#include <limits>
#include <mutex>
#include <utility>
#include <vector>

static_assert(std::endian::native == std::endian::little, "the sample reader assumes a little-endian host");

namespace {

constexpr double kLightSpeed = 3e8;  // m/s

// Finite, positive dielectric constant for the square root; anything else is
// replaced by the default so that depths stay finite.
double SaneDielectric(double e)
{
    return std::isfinite(e) && e > 0 ? e : DztData::kDefaultDielectric;
}

double Finite(double v) { return std::isfinite(v) ? v : 0.0; }

// Truncation toward zero of v + 0.5, kept inside the int range.
int RoundHalfUp(double v)
{
    v += 0.5;
    if (!(v > std::numeric_limits<int>::min()))
        return std::numeric_limits<int>::min();
    if (!(v < std::numeric_limits<int>::max()))
        return std::numeric_limits<int>::max();
    return static_cast<int>(v);
}

// Reads up to `bytes` bytes; returns how many arrived.
int64_t ReadFully(QFile &file, char *dst, int64_t bytes)
{
    constexpr int64_t kMaxCall = int64_t{1} << 26;  // 64 MiB per call
    int64_t done = 0;
    while (done < bytes) {
        const int64_t got = file.read(dst + done, std::min(kMaxCall, bytes - done));
        if (got <= 0)
            break;
        done += got;
    }
    return done;
}

// Decodes `count` samples of one channel's trace into signed 32-bit values.
// 8- and 16-bit samples are stored unsigned around 2^(bits-1).
void DecodeTrace(const uint8_t *src, int bits, int count, int32_t *dst)
{
    switch (bits) {
    case 8:
        for (int i = 0; i < count; ++i)
            dst[i] = static_cast<int32_t>(src[i]) - 128;
        break;
    case 16:
        for (int i = 0; i < count; ++i)
            dst[i] = static_cast<int32_t>(LittleEndian::U16(src + 2 * i)) - 32768;
        break;
    default:
        std::memcpy(dst, src, static_cast<size_t>(count) * 4);
        break;
    }
}

}  // namespace

DztData::DztData() = default;

DztData::~DztData()
{
    FreeSamples();
    header.Clear();
}

void DztData::FreeSamples()
{
    if (traceCount > 0 && samplesPerTrace > 0) {
        rawSamples.Release();
        samples.Release();
        traceCount = 0;
        samplesPerTrace = 0;
    }
    traceWindowStart = traceWindowEnd = 0;
    sampleWindowStart = sampleWindowEnd = 0;
    shiftCount = 0;
    minSample = maxSample = 0;
    distStart = distEnd = 0;
    depthStart = depthEnd = 0;
    timeStart = timeEnd = 0;
    dielectric = 0;
    shiftedY = 0;
    gain = 1.0;
}

void DztData::CopyFrom(const DztData &s)
{
    CopyValuesFrom(s);
    rawSamples = s.rawSamples;
    samples = s.samples;
}

void DztData::CopyValuesFrom(const DztData &s)
{
    rawHeader = s.rawHeader;
    header = s.header;
    minSample = s.minSample;
    maxSample = s.maxSample;
    distStart = s.distStart;
    distEnd = s.distEnd;
    fullDistStart = s.fullDistStart;
    fullDistEnd = s.fullDistEnd;
    depthStart = s.depthStart;
    depthEnd = s.depthEnd;
    timeStart = s.timeStart;
    timeEnd = s.timeEnd;
    fullDepthStart = s.fullDepthStart;
    fullDepthEnd = s.fullDepthEnd;
    traceCount = s.traceCount;
    samplesPerTrace = s.samplesPerTrace;
    traceWindowStart = s.traceWindowStart;
    traceWindowEnd = s.traceWindowEnd;
    timeZeroSample = s.timeZeroSample;
    endSample = s.endSample;
    dielectric = s.dielectric;
    gain = s.gain;
    dataOffset = s.dataOffset;
    sampleWindowStart = s.sampleWindowStart;
    sampleWindowEnd = s.sampleWindowEnd;
    shiftCount = s.shiftCount;
    shiftedY = s.shiftedY;
    fromMarkingFile = s.fromMarkingFile;
}

void DztData::AllocateSamples(int traces, int samplesCount)
{
    if (traces <= 0 || samplesCount <= 0)
        return;
    rawSamples.Allocate(traces, samplesCount);
    samples.Allocate(traces, samplesCount);
    traceCount = traces;
    samplesPerTrace = samplesCount;
}

int DztData::ReadHeader(const QString &path)
{
    header.Clear();
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return kHeaderUnreadable;
    // A short file fills only the bytes that arrived; the rest keep their values.
    ReadFully(file, reinterpret_cast<char *>(rawHeader.data()), DztHeader::kDztHeaderBytes);
    header = DztHeader::Decode(rawHeader.data());
    return kLoaded;
}

int DztData::Load(const QString &path)
{
    if (ReadHeader(path) < 1)
        return kHeaderUnreadable;
    FreeSamples();
    fromMarkingFile = false;

    const int64_t field = header.dataField;
    const int64_t channels = header.channels;
    const int64_t offset = field <= 1023 ? field * 1024 : field * channels;

    int64_t fileSize = 0;
    {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly))
            return kDataUnreadable;
        fileSize = file.size();
    }

    // Only layouts whose traces can actually be read are accepted.
    const int bits = header.bitsPerSample;
    const int64_t perScan = header.samplesPerScan;
    // A trace needs three samples (the first two are no data), and depths need
    // a time range.
    const double range = header.rangeNs;
    if (fileSize < DztHeader::kDztHeaderBytes || (bits != 8 && bits != 16 && bits != 32) ||
        perScan < kMinSamplesPerTrace || channels < 1 || offset < 0 || offset > fileSize || !std::isfinite(range) ||
        !(range > 0))
        return kNoWholeTrace;
    // Time zero (a position that is no number counts as 0) must leave three
    // samples of the trace: one beyond it would show nothing, over depths
    // below zero.
    const double zeroAt = std::fabs(Finite(header.positionNs)) * (double(perScan) / range) + 0.5;
    if (zeroAt >= double(perScan - 2))
        return kNoWholeTrace;
    const int64_t scanBytes = perScan * channels * (bits / 8);
    const int64_t traces = (fileSize - offset) / scanBytes;
    if (traces < 1 || traces > std::numeric_limits<int32_t>::max())
        return kNoWholeTrace;
    // A distance axis no marking file can hold (a damaged scans-per-metre
    // field) could never be saved, and no command brings it back.
    if (!(double(traces) / EffectiveScansPerMetre() <= kCoordinateLimitM))
        return kNoWholeTrace;

    const int result = ReadSamples(path, offset, traces);
    if (result != kLoaded) {
        FreeSamples();
        return result;
    }

    dielectric = SaneDielectric(header.dielectric);
    timeStart = Finite(header.positionNs);
    timeEnd = HeaderTimeEndNs();
    distStart = 0;
    distEnd = traceCount / EffectiveScansPerMetre();
    depthStart = DepthFromTime(dielectric, timeStart);
    depthEnd = DepthFromTime(dielectric, timeEnd);
    fullDistStart = distStart;
    fullDistEnd = distEnd;
    fullDepthStart = depthStart;
    fullDepthEnd = depthEnd;
    dataOffset = static_cast<int32_t>(std::min<int64_t>(offset, std::numeric_limits<int32_t>::max()));
    return kLoaded;
}

namespace {

struct MinMax {
    int32_t lo = INT32_MAX;
    int32_t hi = INT32_MIN;
    bool any = false;

    void Add(const MinMax &other)
    {
        if (!other.any)
            return;
        lo = any ? std::min(lo, other.lo) : other.lo;
        hi = any ? std::max(hi, other.hi) : other.hi;
        any = true;
    }
};

// Smallest and largest sample from index 2 on of rows [first, last).
MinMax RowsMinMax(const SampleMatrix<int32_t> &raw, int64_t first, int64_t last, int samplesPerTrace)
{
    MinMax m;
    if (samplesPerTrace < 3 || first >= last)
        return m;
    int32_t lo = raw[static_cast<int>(first)][2];
    int32_t hi = lo;
    for (int64_t t = first; t < last; ++t) {
        const int32_t *row = raw[static_cast<int>(t)];
        for (int i = 2; i < samplesPerTrace; ++i) {
            lo = std::min(lo, row[i]);
            hi = std::max(hi, row[i]);
        }
    }
    m.lo = lo;
    m.hi = hi;
    m.any = true;
    return m;
}

// samples[i] = raw[i] / divisor for one row from index 2 on. Built for AVX2
// too where the compiler can, picked at run time.
#if defined(__GNUC__) && defined(__x86_64__) && !defined(__clang__)
__attribute__((target_clones("avx2", "default")))
#endif
void NormalizeRow(const int32_t *raw, double *out, int count, double divisor)
{
    for (int i = 2; i < count; ++i)
        out[i] = raw[i] / divisor;
}

constexpr int64_t kSamplesPerThread = int64_t{1} << 20;

}  // namespace

// Fills rawSamples with channel 0 of every scan and sets minSample and
// maxSample in the same pass, chunk by chunk while the data is in cache. A
// large file is read by several threads, each through its own file handle,
// into its own rows. A single-channel 32-bit file is read straight into the
// matrix; other layouts are decoded from a fixed buffer of whole scans.
int DztData::ReadSamples(const QString &path, int64_t offset, int64_t traces)
{
    const int bits = header.bitsPerSample;
    const int bytesPerSample = bits / 8;
    const int perScan = header.samplesPerScan;
    const int64_t traceBytes = int64_t{perScan} * bytesPerSample;
    const int64_t scanBytes = traceBytes * header.channels;
    const bool direct = bits == 32 && header.channels == 1;
    // Whole scans are read about kChunkBytes at a time; of a scan wider than
    // kWideScanBytes (many channels) only channel 0 is read.
    constexpr int64_t kChunkBytes = int64_t{1} << 20;
    constexpr int64_t kWideScanBytes = kChunkBytes * 4;
    const bool wide = !direct && scanBytes > kWideScanBytes;
    AllocateSamples(static_cast<int>(traces), perScan);

    std::mutex merge;
    MinMax total;
    bool openFailed = false;
    ParallelFor(traces, std::max<int64_t>(1, kSamplesPerThread / perScan), [&](int64_t first, int64_t last) {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly | QIODevice::Unbuffered)) {
            std::lock_guard<std::mutex> lock(merge);
            openFailed = true;
            return;
        }
        const int64_t scansPerChunk = std::max<int64_t>(1, kChunkBytes / scanBytes);
        std::vector<uint8_t> buffer;
        if (!direct)
            buffer.resize(static_cast<size_t>(wide ? traceBytes : std::min(scansPerChunk, last - first) * scanBytes));
        MinMax part;
        bool ended = false;
        for (int64_t t = first; t < last && !ended; t += scansPerChunk) {
            const int64_t chunk = std::min(scansPerChunk, last - t);
            if (!file.seek(offset + t * scanBytes))
                break;
            if (direct) {
                const int64_t want = chunk * traceBytes;
                ended = ReadFully(file, reinterpret_cast<char *>(rawSamples[static_cast<int>(t)]), want) < want;
            } else if (!wide) {
                const int64_t got = ReadFully(file, reinterpret_cast<char *>(buffer.data()), chunk * scanBytes);
                for (int64_t k = 0; k < got / scanBytes; ++k)
                    DecodeTrace(buffer.data() + k * scanBytes, bits, perScan, rawSamples[static_cast<int>(t + k)]);
                ended = got < chunk * scanBytes;
            } else {
                // A very wide scan (many channels): read channel 0 and skip the rest.
                ended = ReadFully(file, reinterpret_cast<char *>(buffer.data()), traceBytes) < traceBytes;
                if (!ended)
                    DecodeTrace(buffer.data(), bits, perScan, rawSamples[static_cast<int>(t)]);
            }
            // Rows the file no longer held stay zero and count as such.
            part.Add(RowsMinMax(rawSamples, t, t + chunk, perScan));
        }
        std::lock_guard<std::mutex> lock(merge);
        total.Add(part);
    });
    if (openFailed)
        return kDataUnreadable;
    minSample = total.any ? total.lo : 0;
    maxSample = total.any ? total.hi : 0;
    return kLoaded;
}

void DztData::Normalize()
{
    if (!HasSamples())
        return;
    // The divisor is the smaller amplitude so that the weaker polarity spans
    // -1..+1. A scan that is zero on one side falls back to the other side,
    // and an all-zero scan to 1, so that no division by zero occurs.
    double divisor = std::min(std::fabs(minSample), std::fabs(maxSample));
    if (divisor == 0)
        divisor = std::max(std::fabs(minSample), std::fabs(maxSample));
    if (divisor == 0)
        divisor = 1;
    ParallelFor(traceCount, std::max<int64_t>(1, kSamplesPerThread / samplesPerTrace), [&](int64_t first, int64_t last) {
        for (int64_t t = first; t < last; ++t)
            NormalizeRow(rawSamples[static_cast<int>(t)], samples[static_cast<int>(t)], samplesPerTrace, divisor);
    });
}

void DztData::InitTimeZero()
{
    if (!HasSamples())
        return;
    const int t0 = HeaderTimeZeroSample();
    timeZeroSample = t0;
    sampleWindowStart = t0;
    endSample = samplesPerTrace;
    sampleWindowEnd = samplesPerTrace;
    depthStart = 0;
    timeStart = 0;
    fullDepthStart = 0;
}

void DztData::ShiftAmplitude(double offset)
{
    if (!HasSamples())
        return;
    if (offset != 0 && !ShiftStaysFinite(offset))
        return;
    // The count has a 32-bit field in the marking files: at its end it
    // stays there, however often a scan is opened and saved.
    if (shiftCount < std::numeric_limits<int32_t>::max())
        shiftCount += 1;
    if (offset != 0) {
        for (int t = 0; t < traceCount; ++t) {
            double *row = samples[t];
            for (int i = 0; i < samplesPerTrace; ++i)
                row[i] += offset;
        }
        shiftedY += offset;
        return;
    }
    for (int t = 0; t < traceCount; ++t) {
        double *row = samples[t];
        const double last = row[samplesPerTrace - 1];
        for (int i = 0; i < samplesPerTrace; ++i)
            row[i] -= last;
    }
    shiftedY = 0;
}

namespace {

// The smallest and the largest of a trace's count samples (count > 0), and
// whether every one of them is finite (min and max pass a NaN by).
struct RowSpan {
    double low, high;
    bool finite;
};

RowSpan RowExtremes(const double *row, int count)
{
    double low = row[0], high = row[0], spread = 0;
    for (int i = 0; i < count; ++i) {
        low = std::min(low, row[i]);
        high = std::max(high, row[i]);
        spread += row[i] - row[i];  // 0 for a finite sample, NaN for any other
    }
    return {low, high, spread == 0};
}

}  // namespace

bool DztData::ShiftStaysFinite(double offset) const
{
    if (!std::isfinite(shiftedY + offset))
        return false;
    double low = samples[0][0], high = low;
    for (int t = 0; t < traceCount; ++t) {
        const RowSpan row = RowExtremes(samples[t], samplesPerTrace);
        low = std::min(low, row.low);
        high = std::max(high, row.high);
    }
    return std::isfinite(low + offset) && std::isfinite(high + offset);
}

bool DztData::RebasedSamplesFinite() const
{
    if (!HasSamples())
        return true;
    // Per trace, its extremes less its last sample; the traces are split
    // over threads, as a large marking file's are many.
    std::atomic<bool> finite{true};
    ParallelFor(traceCount, std::max<int64_t>(1, kSamplesPerThread / samplesPerTrace), [&](int64_t first, int64_t end) {
        for (int64_t t = first; t < end; ++t) {
            const double *row = samples[static_cast<int>(t)];
            const RowSpan span = RowExtremes(row, samplesPerTrace);
            const double last = row[samplesPerTrace - 1];
            if (!span.finite || !std::isfinite(span.high - last) || !std::isfinite(span.low - last)) {
                finite = false;
                return;
            }
        }
    });
    return finite;
}

void DztData::FlipLeftRight()
{
    if (!HasSamples())
        return;
    for (int i = 0, j = traceCount - 1; i < j; ++i, --j) {
        std::swap_ranges(rawSamples[i], rawSamples[i] + samplesPerTrace, rawSamples[j]);
        std::swap_ranges(samples[i], samples[i] + samplesPerTrace, samples[j]);
    }
    for (int t = 0; t < traceCount; ++t) {
        rawSamples[t][0] = rawSamples[t][1] = 0;
        samples[t][0] = samples[t][1] = 0;
    }
    const double length = FlippedDistanceEnd();
    if (traceWindowStart > 0 || traceWindowEnd > 0) {
        const int oldStart = traceWindowStart;
        traceWindowStart = traceCount - traceWindowEnd;
        traceWindowEnd = traceCount - oldStart;
    }
    distStart = 0;
    distEnd = length;
}

double DztData::FlippedDistanceEnd() const
{
    // The mirrored window shows as many traces as before, over as long an
    // axis. A carried axis keeps its own length, whatever a header says.
    return fromMarkingFile ? std::fabs(distEnd - distStart) : VisibleTraceCount() / EffectiveScansPerMetre();
}

void DztData::SetTraceWindow(int first, int end)
{
    traceWindowStart = first;
    traceWindowEnd = end;
    distStart = 0;
    const int visible = VisibleTraceCount();
    distEnd = visible == traceCount ? WholeDistanceAtScale() : visible / DistanceScale();
}

bool DztData::SetDepthWindow(double fromM, double toM)
{
    if (!HasSamples() || !std::isfinite(fromM) || !std::isfinite(toM))
        return false;
    const double fullSpan = std::fabs(fullDepthEnd - fullDepthStart);
    if (fullSpan == 0 || !std::isfinite(fullSpan))
        return false;
    // The time window follows the depth window at the scan's own ratio of
    // two-way time to depth, so that DepthToNs/NsToDepth keep converting with
    // the scan's wave speed whatever window is shown.
    const double depthSpan = depthEnd - depthStart;
    const double nsPerMetre = depthSpan != 0 ? (timeEnd - timeStart) / depthSpan : 0;
    // Depths beyond the scan show its first or last sample, as the window
    // does; the window's own ends are depths the scan shows, kept as they
    // are (the whole range scaled by a dielectric constant may end a hair
    // before the window's end, which follows the time window).
    const auto within = [&](double m) { return m == depthStart || m == depthEnd ? m : std::clamp(m, 0.0, fullSpan); };
    fromM = within(fromM);
    toM = within(toM);
    const double n = endSample - timeZeroSample;
    // In 64 bits: a depth far beyond the scan rounds to the int range's end.
    const auto sampleAt = [&](double depthM) {
        return static_cast<int>(std::clamp(int64_t{timeZeroSample} + RoundHalfUp(n * depthM / fullSpan),
                                           int64_t{timeZeroSample}, int64_t{endSample}));
    };
    const int first = sampleAt(fromM), end = sampleAt(toM);
    if (end - first <= 2)
        return false;
    sampleWindowStart = first;
    sampleWindowEnd = end;
    depthStart = fromM;
    depthEnd = toM;
    if (nsPerMetre != 0 && std::isfinite(nsPerMetre)) {
        timeStart = nsPerMetre * fromM;
        timeEnd = nsPerMetre * toM;
    }
    return true;
}

std::optional<double> DztData::DielectricFactor(double dielectricArg) const
{
    bool byEnds = false;
    return DepthScale(dielectricArg, byEnds);
}

bool DztData::DielectricStorable(double dielectricArg)
{
    return dielectricArg > 0 && NumberFormat::TextReadsBack(dielectricArg);  // NaN and infinity fail both
}

std::optional<double> DztData::DepthScale(double dielectricArg, bool &byEnds) const
{
    if (!DielectricStorable(dielectricArg))
        return std::nullopt;
    const double newDepthEnd = DepthFromTime(dielectricArg, 0);
    double factor = newDepthEnd / depthEnd;
    byEnds = std::isfinite(factor) && factor > 0;
    if (!byEnds)  // no depth end to scale from: the ratio of the wave speeds
        factor = std::sqrt(SaneDielectric(dielectric) / dielectricArg);
    if (!std::isfinite(factor) || !(factor > 0))
        return std::nullopt;
    // Markers are placed between these depths: every one must stay within
    // what a marking file holds (a NaN fails the comparison too).
    const auto within = [](double depth) { return std::fabs(depth) <= kCoordinateLimitM; };
    for (double depth : {depthStart, depthEnd, fullDepthStart, fullDepthEnd})
        if (!within(depth * factor))
            return std::nullopt;
    if (byEnds && !within(newDepthEnd))
        return std::nullopt;
    // So must the lengths of both depth axes: the vertical range shows
    // depths from 0 over the whole axis's length.
    const double shownEnd = byEnds ? newDepthEnd : depthEnd * factor;
    if (!within(shownEnd - depthStart * factor) || !within((fullDepthEnd - fullDepthStart) * factor))
        return std::nullopt;
    return factor;
}

std::optional<double> DztData::ChangeDielectric(double dielectricArg)
{
    bool byEnds = false;
    const std::optional<double> factor = DepthScale(dielectricArg, byEnds);
    if (!factor)
        return std::nullopt;
    depthStart *= *factor;
    // The end of the window is where the end of its time now lies.
    depthEnd = byEnds ? DepthFromTime(dielectricArg, 0) : depthEnd * *factor;
    fullDepthStart *= *factor;
    fullDepthEnd *= *factor;
    dielectric = dielectricArg;
    return factor;
}

bool DztData::HeaderDescribesScan() const
{
    const double range = header.rangeNs;
    return header.samplesPerScan == samplesPerTrace && std::isfinite(range) && range > 0;
}

int DztData::HeaderTimeZeroSample() const
{
    const double range = header.rangeNs;
    int t0 = 0;
    if (std::isfinite(range) && range > 0 && std::isfinite(header.positionNs))
        t0 = RoundHalfUp(std::fabs(double{header.positionNs}) * (header.samplesPerScan / range));
    // A time zero beyond the trace would leave no sample to show.
    return std::clamp(t0, 0, std::max(samplesPerTrace - 1, 0));
}

double DztData::HeaderTimeEndNs() const { return Finite(header.positionNs) + Finite(header.rangeNs); }

double DztData::WholeTimeNs() const
{
    if (HeaderDescribesScan())
        return HeaderTimeEndNs();
    return TimeFromDepth(fullDepthEnd - fullDepthStart, dielectric);
}

double DztData::WholeDistance() const
{
    const double stored = fullDistEnd - fullDistStart;
    return std::isfinite(stored) && stored > 0 ? stored : traceCount / EffectiveScansPerMetre();
}

void DztData::KeepWindowsWithinScan()
{
    const int traces = std::max(traceCount, 0);
    const int samplesCount = std::max(samplesPerTrace, 0);
    // A trace window that is not in force (it spans fewer than three
    // traces) shows the traces from its start to the scan's last. It is
    // taken as the window it shows, so that the commands, the flip among
    // them, work on what is shown; what is shown, and so its axis, stays.
    if (!TraceWindowInForce() && traceWindowStart <= traceWindowEnd && traceWindowStart >= 0 &&
        traceWindowStart <= traces)
        traceWindowEnd = traceWindowStart == 0 ? 0 : traces;
    const std::array<int32_t, 2> tracesBefore{traceWindowStart, traceWindowEnd};
    const std::array<int32_t, 4> samplesBefore{timeZeroSample, endSample, sampleWindowStart, sampleWindowEnd};
    // A window running backwards is no window this program sets: it shows
    // the whole scan, however many traces or samples it would leave.
    const bool tracesReversed = traceWindowStart > traceWindowEnd;
    const bool samplesReversed = sampleWindowStart > sampleWindowEnd;
    const bool rangeReversed = timeZeroSample > endSample;
    traceWindowStart = std::clamp(traceWindowStart, 0, traces);
    traceWindowEnd = std::clamp(traceWindowEnd, 0, traces);
    timeZeroSample = std::clamp(timeZeroSample, 0, std::max(samplesCount - 1, 0));
    endSample = std::clamp(endSample, timeZeroSample, std::max(samplesCount, timeZeroSample));
    sampleWindowStart = std::clamp(sampleWindowStart, 0, samplesCount);
    sampleWindowEnd = std::clamp(sampleWindowEnd, 0, samplesCount);
    // Windows that leave fewer than three traces or samples (a start past
    // its end) would show nothing: the whole scan is shown instead, from
    // time zero as a fresh open finds it in the header.
    if (tracesReversed || VisibleTraceCount() < 3) {
        traceWindowStart = 0;
        traceWindowEnd = 0;
    }
    if (rangeReversed || endSample - timeZeroSample < 3) {
        timeZeroSample = HeaderDescribesScan() ? HeaderTimeZeroSample() : 0;
        if (samplesCount - timeZeroSample < 3)
            timeZeroSample = 0;
        endSample = samplesCount;
    }
    if (samplesReversed || rangeReversed || VisibleSampleCount() < 3) {
        sampleWindowStart = timeZeroSample;
        sampleWindowEnd = endSample;
    }
    if (!HasSamples())
        return;
    // The axes go with the windows: stored distances, depths and times of a
    // window that changed describe what is no longer shown.
    if (tracesBefore != std::array<int32_t, 2>{traceWindowStart, traceWindowEnd})
        FollowTraceWindow();
    if (samplesBefore != std::array<int32_t, 4>{timeZeroSample, endSample, sampleWindowStart, sampleWindowEnd})
        FollowSampleWindow();
}

void DztData::FollowTraceWindow()
{
    const double whole = WholeDistance();
    const int visible = VisibleTraceCount();
    distStart = 0;
    distEnd = visible == traceCount ? whole : whole * visible / traceCount;
}

void DztData::FollowSampleWindow()
{
    const double wholeTime = WholeTimeNs();
    if (sampleWindowStart == timeZeroSample && sampleWindowEnd == endSample) {
        depthStart = fullDepthStart;
        depthEnd = fullDepthEnd;
        timeStart = 0;
        timeEnd = wholeTime;
        return;
    }
    // A share of the whole range, sample for sample.
    const double n = endSample - timeZeroSample;
    const double depthSpan = fullDepthEnd - fullDepthStart;
    const auto share = [&](int sample) { return (sample - timeZeroSample) / n; };
    depthStart = Finite(fullDepthStart + depthSpan * share(sampleWindowStart));
    depthEnd = Finite(fullDepthStart + depthSpan * share(sampleWindowEnd));
    timeStart = Finite(wholeTime * share(sampleWindowStart));
    timeEnd = Finite(wholeTime * share(sampleWindowEnd));
}

int DztData::VisibleTraceCount() const
{
    return TraceWindowInForce() ? traceWindowEnd - traceWindowStart : traceCount - traceWindowStart;
}

int DztData::VisibleSampleCount() const { return sampleWindowEnd - sampleWindowStart; }

double DztData::GainedSample(int trace, int sample, double gainArg) const
{
    if (!HasSamples())
        return 0;
    const int a = traceWindowStart + trace;
    const int b = sampleWindowStart + sample;
    if (TraceWindowInForce() && a > traceWindowEnd)
        return 0;
    if (SampleWindowInForce() && b > sampleWindowEnd)
        return 0;
    if (a < 0 || a >= traceCount || b < 0 || b >= samplesPerTrace)
        return 0;
    const double g = gainArg < -999 ? gain : gainArg;
    return samples[a][b] * g;
}

double DztData::EffectiveScansPerMetre() const
{
    const double spm = header.scansPerMetre;
    return std::isfinite(spm) && spm > 0 ? spm : 1.0;
}

double DztData::WholeDistanceAtScale() const
{
    if (traceCount <= 0)
        return 0.0;
    const double byHeader = EffectiveScansPerMetre();
    // On a carried axis's own scale (DistanceScale takes the header's for
    // every other scan), its length as carried: the traces over that scale
    // would round the length once more.
    return DistanceScale() == byHeader ? traceCount / byHeader : WholeDistance();
}

double DztData::DistanceScale() const
{
    const double byHeader = EffectiveScansPerMetre();
    if (!fromMarkingFile || traceCount <= 0)
        return byHeader;
    const double byAxis = traceCount / WholeDistance();
    if (!std::isfinite(byAxis) || !(byAxis > 0))
        return byHeader;
    // The axis the header's value made, up to the rounding of a division.
    return std::fabs(byAxis - byHeader) <= 1e-9 * byHeader ? byHeader : byAxis;
}

double DztData::DepthFromTime(double dielectricArg, double timeNs) const
{
    if (std::fabs(timeNs) < 1e-5)
        timeNs = timeEnd;
    return Finite(timeNs * (kLightSpeed / std::sqrt(SaneDielectric(dielectricArg))) * 0.5 * 1e-9);
}

double DztData::DielectricFromDepthTime(double depthM, double timeNs) const
{
    if (std::fabs(timeNs) < 1e-5)
        timeNs = timeEnd;
    if (depthM == 0 || timeNs == 0 || !std::isfinite(depthM) || !std::isfinite(timeNs))
        return SaneDielectric(dielectric);  // no depth or time to calibrate from
    const double speed = depthM * 1e9 / (timeNs * 0.5);
    const double ratio = kLightSpeed / speed;
    return Finite(ratio * ratio);
}

double DztData::TimeFromDepth(double depthM, double dielectricArg) const
{
    if (std::fabs(dielectricArg) < 1e-5)
        dielectricArg = dielectric;
    return Finite(depthM * 1e9 * 2 / (kLightSpeed / std::sqrt(SaneDielectric(dielectricArg))));
}

double DztData::DepthToNs(double depthM) const
{
    const double span = depthEnd - depthStart;
    return span != 0 ? Finite((timeEnd - timeStart) * depthM / span) : 0;
}

double DztData::NsToDepth(double timeNs) const
{
    const double span = timeEnd - timeStart;
    return span != 0 ? Finite((depthEnd - depthStart) * timeNs / span) : 0;
}

void DztData::WorldToPixel(double distanceM, double depthM, double width, double height, double &x,
                           double &y) const
{
    const double nt = VisibleTraceCount();
    const double ns = VisibleSampleCount();
    const double distSpan = std::fabs(distEnd - distStart);
    const double depthSpan = std::fabs(depthEnd - depthStart);
    const double p = distSpan != 0 ? (distanceM - distStart) * nt / distSpan : 0;
    const double q = depthSpan != 0 ? (depthM - depthStart) * ns / depthSpan : 0;
    x = nt != 0 ? std::trunc(Finite(p * width / nt + 0.5)) : 0;
    y = ns != 0 ? std::trunc(Finite(q * height / ns + 0.5)) : 0;
}

void DztData::PixelToWorld(double x, double y, double width, double height, double &distanceM,
                           double &depthM) const
{
    const double nt = VisibleTraceCount();
    const double ns = VisibleSampleCount();
    const double i = nt != 0 && width != 0 ? std::trunc(Finite(x / (width / nt) + 0.5)) : 0;
    const double j = ns != 0 && height != 0 ? std::trunc(Finite(y / (height / ns) + 0.5)) : 0;
    distanceM = distStart + (nt != 0 ? std::fabs(distEnd - distStart) * i / nt : 0);
    depthM = depthStart + (ns != 0 ? std::fabs(depthEnd - depthStart) * j / ns : 0);
}
