/*
 * Exercises the DZT scan reader and its processing on synthetic files that DztSynth builds and
 * TestDir writes to disk. Load tests check channel 0 of rawSamples against ExpectedTrace, a byte
 * decoder that does not use the reader. They take minSample and maxSample from sample 2 onward of
 * every trace. Processing, conversion and lifecycle tests cover Normalize, the shifts, gains,
 * flips and windows, the depth, time and dielectric formulas, and pixel mapping. Most tests call
 * Load, then Normalize, then InitTimeZero before they read windows or axes. Load returns 1 on
 * success and a named error code otherwise.
 */
#include "scan/DztData.h"
#include "tests/support/RefusedThreads.h"
#include "tests/support/TestFiles.h"
#include "tools/DztSynth.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <random>
#include <thread>

namespace {

// 40 traces at 20 scans per metre give a 2 m distance axis. A position of -8 ns over a 100 ns
// range gives times from -8 to 92 ns and puts time zero at sample 5. Width and channel count vary
// by caller; every other value is left as DztSynth::Params sets it.
DztSynth::Params SmallScan(int bits = 32, int channels = 1)
{
    DztSynth::Params p;
    p.traces = 40;
    p.samples = 64;
    p.bits = bits;
    p.channels = channels;
    p.scansPerMetre = 20;
    p.positionNs = -8;
    p.rangeNs = 100;
    return p;
}

// A single-channel 32-bit file whose samples are given trace by trace.
std::vector<uint8_t> ScanWithSamples(const std::vector<std::vector<int32_t>> &traces, float rangeNs = 100,
                                     float positionNs = 0)
{
    DztSynth::Params p;
    p.bits = 32;
    // Every trace must hold as many samples as the first, because the sample count comes from
    // traces[0] alone.
    p.samples = static_cast<int>(traces[0].size());
    p.rangeNs = rangeNs;
    p.positionNs = positionNs;
    std::vector<uint8_t> bytes = DztSynth::Header(p);
    // Each value is appended as 4 little-endian bytes, low byte first, so -200 becomes 38 FF FF FF
    // after the header bytes.
    for (const auto &trace : traces)
        for (int32_t v : trace)
            for (int b = 0; b < 4; ++b)
                bytes.push_back(static_cast<uint8_t>(static_cast<uint32_t>(v) >> (8 * b)));
    return bytes;
}

// Stores the low 16 bits of v little-endian at a byte offset; negatives land as two's complement,
// so -1 writes FF FF.
void SetI16(std::vector<uint8_t> &bytes, int at, int v)
{
    bytes[at] = static_cast<uint8_t>(v);
    bytes[at + 1] = static_cast<uint8_t>(v >> 8);
}

// Channel 0 of trace t decoded straight from the file bytes, independently of the reader.
std::vector<int32_t> ExpectedTrace(const std::vector<uint8_t> &file, int64_t offset, const DztSynth::Params &p,
                                   int t)
{
    const int bps = p.bits / 8;
    // Channels are interleaved per trace, so trace t starts t × samples × bytes-per-sample ×
    // channels bytes past the data offset, and channel 0 is its first block.
    const uint8_t *src = file.data() + offset + int64_t{t} * p.samples * bps * p.channels;
    std::vector<int32_t> out(p.samples);
    for (int i = 0; i < p.samples; ++i) {
        uint32_t u = 0;
        // Assembles the little-endian bytes of one sample into an unsigned value.
        for (int b = 0; b < bps; ++b)
            u |= static_cast<uint32_t>(src[i * bps + b]) << (8 * b);
        // 8- and 16-bit samples are offset so that zero sits at 2^(bits-1); for example 16-bit
        // 0x8005 decodes as 32773 - 32768 = 5. 32-bit samples are read as signed directly.
        out[i] = p.bits == 32 ? static_cast<int32_t>(u) : static_cast<int32_t>(u) - (1 << (p.bits - 1));
    }
    return out;
}

// Checks every scalar axis field and every normalised sample, so a division by a zero span or
// divisor anywhere shows up as a failure.
bool AllFinite(const DztData &d)
{
    const double values[] = {d.minSample, d.maxSample, d.distStart, d.distEnd, d.fullDistEnd, d.depthStart,
                             d.depthEnd, d.timeStart, d.timeEnd, d.fullDepthEnd, d.dielectric, d.gain};
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    for (int t = 0; t < d.traceCount; ++t)
        for (int i = 0; i < d.samplesPerTrace; ++i)
            if (!std::isfinite(d.samples[t][i]))
                return false;
    return true;
}

}  // namespace

TEST(DztLoad, DataOffsetFollowsFieldAndChannels)
{
    struct Case {
        int field, channels;
        int64_t offset;
    } cases[] = {{1, 1, 1024}, {1024, 2, 2048}, {2048, 1, 2048}, {2, 1, 2048}};
    TestDir dir;
    for (const Case &c : cases) {
        DztSynth::Params p = SmallScan(16, c.channels);
        p.dataField = c.field;
        const std::vector<uint8_t> bytes = DztSynth::Generate(p);
        DztData scan;
        ASSERT_EQ(scan.Load(dir.Write("offset.dzt", bytes)), 1) << c.field;
        EXPECT_EQ(scan.dataOffset, c.offset) << c.field;
        EXPECT_EQ(scan.traceCount, p.traces);
        const std::vector<int32_t> first = ExpectedTrace(bytes, c.offset, p, 0);
        // Compares the whole first trace so that an offset that is off by even one sample fails.
        EXPECT_TRUE(std::equal(first.begin(), first.end(), scan.rawSamples[0])) << c.field;
    }
}

TEST(DztLoad, SampleWidthsAndChannelsShowChannelZero)
{
    TestDir dir;
    for (int bits : {8, 16, 32}) {
        for (int channels : {1, 2, 3}) {
            const DztSynth::Params p = SmallScan(bits, channels);
            const std::vector<uint8_t> bytes = DztSynth::Generate(p);
            DztData scan;
            ASSERT_EQ(scan.Load(dir.Write("w.dzt", bytes)), 1) << bits << "/" << channels;
            ASSERT_EQ(scan.traceCount, p.traces);
            ASSERT_EQ(scan.samplesPerTrace, p.samples);
            // These synthetic files put the data after one 1024-byte header per channel.
            const int64_t offset = 1024 * channels;
            int32_t lo = INT32_MAX, hi = INT32_MIN;
            for (int t = 0; t < p.traces; ++t) {
                const std::vector<int32_t> expected = ExpectedTrace(bytes, offset, p, t);
                ASSERT_TRUE(std::equal(expected.begin(), expected.end(), scan.rawSamples[t]))
                    << "bits " << bits << " channels " << channels << " trace " << t;
                // Samples 0 and 1 are left out of the expected range, as the reader leaves them
                // out of minSample and maxSample.
                for (int i = 2; i < p.samples; ++i) {
                    lo = std::min(lo, expected[i]);
                    hi = std::max(hi, expected[i]);
                }
            }
            EXPECT_EQ(scan.minSample, lo);
            EXPECT_EQ(scan.maxSample, hi);
            // Signed samples: the direct wave swings both ways around zero.
            EXPECT_LT(scan.minSample, 0);
            EXPECT_GT(scan.maxSample, 0);
        }
    }
}

TEST(DztLoad, LargeScansReadInPartsMatchTheFile)
{
    // Large enough that the reader and the normaliser split the work.
    TestDir dir;
    // Each width is paired with a channel count, so the three layouts differ both in trace stride
    // and in sample decoding.
    for (const auto &[bits, channels] : {std::pair{8, 3}, std::pair{16, 2}, std::pair{32, 1}}) {
        DztSynth::Params p = SmallScan(bits, channels);
        // 4500 traces of 512 samples make a scan large enough for the reader and normaliser to
        // split their work into parts.
        p.traces = 4500;
        p.samples = 512;
        const std::vector<uint8_t> bytes = DztSynth::Generate(p);
        DztData scan;
        ASSERT_EQ(scan.Load(dir.Write("big.dzt", bytes)), 1);
        ASSERT_EQ(scan.traceCount, p.traces);
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (int t = 0; t < p.traces; ++t) {
            const std::vector<int32_t> expected = ExpectedTrace(bytes, 1024 * channels, p, t);
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), scan.rawSamples[t])) << bits << " trace " << t;
            for (int i = 2; i < p.samples; ++i) {
                lo = std::min(lo, expected[i]);
                hi = std::max(hi, expected[i]);
            }
        }
        EXPECT_EQ(scan.minSample, lo);
        EXPECT_EQ(scan.maxSample, hi);
        scan.Normalize();
        // Normalize divides by the smaller magnitude of min and max; the first, a middle and the
        // last trace are spot-checked at sample 100.
        const double divisor = std::min(std::fabs(scan.minSample), std::fabs(scan.maxSample));
        for (int t : {0, 1234, 4499})
            EXPECT_EQ(scan.samples[t][100], scan.rawSamples[t][100] / divisor);
    }
}

// A scan read and normalised in four parts on a system that grants none or
// only one of the threads asked for holds what it holds when read with every
// thread.
TEST(DztLoad, LargeScansReadWithoutThreadsMatchThreadedRead)
{
    TestDir dir;
    DztSynth::Params p = SmallScan(16, 1);
    // 8200 traces are enough for the work to split into four parts.
    p.traces = 8200;
    p.samples = 512;
    const QString path = dir.WriteScan("big.dzt", p);
    DztData threaded;
    ASSERT_EQ(threaded.Load(path), 1);
    // The reference scan is read and normalised with no limit on threads.
    threaded.Normalize();
    for (const int granted : {0, 1}) {
        // For its lifetime, RefusedThreads grants only `granted` of the threads requested, so the
        // reader must finish the refused parts itself.
        RefusedThreads refusal(granted);
        DztData scan;
        ASSERT_EQ(scan.Load(path), 1) << "granted " << granted;
        scan.Normalize();
        // The check that threads were asked for runs only on machines with more than two hardware
        // threads.
        if (std::thread::hardware_concurrency() > 2) {
            EXPECT_GT(refusal.Asked(), granted) << "the read asked for no thread that could be refused";
        }
        ASSERT_EQ(scan.traceCount, p.traces);
        EXPECT_EQ(scan.minSample, threaded.minSample);
        EXPECT_EQ(scan.maxSample, threaded.maxSample);
        for (int t = 0; t < p.traces; ++t) {
            // Raw and normalised samples must match the threaded read exactly, not just within a
            // tolerance.
            ASSERT_TRUE(std::equal(scan.rawSamples[t], scan.rawSamples[t] + p.samples, threaded.rawSamples[t]))
                << "granted " << granted << ", trace " << t;
            ASSERT_TRUE(std::equal(scan.samples[t], scan.samples[t] + p.samples, threaded.samples[t]))
                << "granted " << granted << ", trace " << t;
        }
    }
}

TEST(DztLoad, VeryWideScansReadChannelZeroAlone)
{
    // Scans of several MiB (many channels) are read channel 0 by channel 0;
    // a scan just below that width is still read whole.
    TestDir dir;
    // At 16384 32-bit samples a trace row is 70 × 65536 = 4,587,520 bytes with 70 channels, but
    // only 24 × 65536 = 1,572,864 bytes with 24. The first case is read channel 0 by channel 0;
    // the second is read whole.
    for (const int channels : {70, 24}) {
        SCOPED_TRACE(channels);
        DztSynth::Params p = SmallScan(32, channels);
        p.traces = 5;
        p.samples = 16384;
        const std::vector<uint8_t> bytes = DztSynth::Generate(p);
        DztData scan;
        ASSERT_EQ(scan.Load(dir.Write("wide.dzt", bytes)), 1);
        ASSERT_EQ(scan.traceCount, p.traces);
        ASSERT_EQ(scan.samplesPerTrace, p.samples);
        int32_t lo = INT32_MAX, hi = INT32_MIN;
        for (int t = 0; t < p.traces; ++t) {
            // Channel 0 of each trace is decoded straight from the bytes, so both reading
            // strategies are held to the same expected samples.
            const std::vector<int32_t> expected = ExpectedTrace(bytes, 1024 * channels, p, t);
            ASSERT_TRUE(std::equal(expected.begin(), expected.end(), scan.rawSamples[t])) << "trace " << t;
            for (int i = 2; i < p.samples; ++i) {
                lo = std::min(lo, expected[i]);
                hi = std::max(hi, expected[i]);
            }
        }
        EXPECT_EQ(scan.minSample, lo);
        EXPECT_EQ(scan.maxSample, hi);
    }
}

TEST(DztLoad, ScalesAndWindowsAfterOpen)
{
    TestDir dir;
    DztSynth::Params p = SmallScan();
    // A dielectric of 9 gives a wave speed of 0.3/3 = 0.1 m/ns, which the depth check below relies
    // on.
    p.dielectric = 9;
    DztData scan;
    ASSERT_EQ(scan.Load(dir.WriteScan("s.dzt", p)), 1);
    EXPECT_DOUBLE_EQ(scan.dielectric, 9.0);
    // 40 traces at 20 scans per metre make 2 m, and with no trace window the full distance equals
    // the shown one.
    EXPECT_DOUBLE_EQ(scan.distEnd, 40 / 20.0);
    EXPECT_DOUBLE_EQ(scan.fullDistEnd, scan.distEnd);
    EXPECT_DOUBLE_EQ(scan.timeStart, -8);
    EXPECT_DOUBLE_EQ(scan.timeEnd, 92);
    // Depth is half of the two-way time multiplied by the wave speed.
    EXPECT_NEAR(scan.depthEnd, 92 * 0.1 * 0.5, 1e-12);  // 3e8/sqrt(9) m/s = 0.1 m/ns
    scan.Normalize();
    scan.InitTimeZero();
    EXPECT_EQ(scan.timeZeroSample, 5);  // 8 * 64 / 100 + 0.5 = 5.62
    // InitTimeZero starts the sample window at time zero and rebases both depthStart and timeStart
    // to 0.
    EXPECT_EQ(scan.sampleWindowStart, 5);
    EXPECT_EQ(scan.sampleWindowEnd, 64);
    EXPECT_EQ(scan.VisibleTraceCount(), 40);
    EXPECT_DOUBLE_EQ(scan.depthStart, 0);
    EXPECT_DOUBLE_EQ(scan.timeStart, 0);
    EXPECT_TRUE(AllFinite(scan));
}

TEST(DztLoad, RefusesFilesWithoutAWholeTrace)
{
    TestDir dir;
    const DztSynth::Params p = SmallScan(16);
    const std::vector<uint8_t> good = DztSynth::Generate(p);

    DztData scan;
    // A missing file fails as unreadable; every other failure in this test is kNoWholeTrace.
    EXPECT_EQ(scan.Load(dir.Path("missing.dzt")), DztData::kHeaderUnreadable);

    const std::vector<uint8_t> headerOnly(good.begin(), good.begin() + 1024);
    EXPECT_EQ(scan.Load(dir.Write("h.dzt", headerOnly)), DztData::kNoWholeTrace);
    // A failed load leaves traceCount at 0 even after an earlier load has run on the same object.
    EXPECT_EQ(scan.traceCount, 0);

    // 1024 + 2 × 64 - 1 = 1151 bytes is one byte short of the first 128-byte 16-bit trace.
    const std::vector<uint8_t> lessThanTrace(good.begin(), good.begin() + 1024 + 2 * p.samples - 1);
    EXPECT_EQ(scan.Load(dir.Write("t.dzt", lessThanTrace)), DztData::kNoWholeTrace);

    const std::vector<uint8_t> shortHeader(good.begin(), good.begin() + 500);
    // A file shorter than the header is refused as having no whole trace, not as unreadable.
    EXPECT_EQ(scan.Load(dir.Write("s.dzt", shortHeader)), DztData::kNoWholeTrace);

    // A partial last trace is dropped, the whole ones load.
    const std::vector<uint8_t> partial(good.begin(), good.begin() + 1024 + 2 * p.samples * 3 + 7);
    ASSERT_EQ(scan.Load(dir.Write("p.dzt", partial)), 1);
    EXPECT_EQ(scan.traceCount, 3);
}

TEST(DztLoad, RefusesLayoutsThatCannotBeRead)
{
    struct Case {
        const char *what;
        int at;
        int value;
    } cases[] = {
        {"12-bit samples", 6, 12},  {"0-bit samples", 6, 0},     {"64-bit samples", 6, 64},
        {"no samples", 4, 0},       {"negative samples", 4, -5}, {"no channels", 52, 0},
        {"one sample", 4, 1},       {"two samples", 4, 2},
        {"negative channels", 52, -1}, {"negative data field", 2, -3}, {"offset beyond end", 2, 1000},
        {"huge channel count", 52, 32767},
    };
    TestDir dir;
    for (const Case &c : cases) {
        std::vector<uint8_t> bytes = DztSynth::Generate(SmallScan(16));
        // Each case patches one field of an otherwise valid 16-bit file, so the refusal comes from
        // that field alone.
        SetI16(bytes, c.at, c.value);
        DztData scan;
        EXPECT_EQ(scan.Load(dir.Write("bad.dzt", bytes)), DztData::kNoWholeTrace) << c.what;
        // A refused layout must leave no traces behind.
        EXPECT_EQ(scan.traceCount, 0) << c.what;
    }
}

TEST(DztLoad, DamagedHeadersNeverCrashOrYieldNonFiniteValues)
{
    TestDir dir;
    const std::vector<uint8_t> good = DztSynth::Generate(SmallScan(16));
    const QString path = dir.Path("fuzz.dzt");
    // A fixed seed makes every round reproducible from its round number.
    std::mt19937 rng(7);
    int loaded = 0;
    for (int round = 0; round < 400; ++round) {
        std::vector<uint8_t> bytes = good;
        if (round % 4 == 0) {
            // One round in four truncates the file to a random length between 0 and its full size.
            bytes.resize(rng() % (good.size() + 1));
        } else {
            const int flips = 1 + static_cast<int>(rng() % 12);
            for (int k = 0; k < flips; ++k)
                bytes[rng() % 128] = static_cast<uint8_t>(rng());  // the numeric header fields
        }
        dir.Write("fuzz.dzt", bytes);
        DztData scan;
        const int result = scan.Load(path);
        // Only a successful load (1) or -3 is accepted; any other return fails the round.
        ASSERT_TRUE(result == 1 || result == -3) << "round " << round;
        if (result != 1)
            continue;
        ++loaded;
        scan.Normalize();
        scan.InitTimeZero();
        ASSERT_TRUE(AllFinite(scan)) << "round " << round;
        ASSERT_GE(scan.VisibleSampleCount(), 0);
        double x, y, dist, depth;
        // The far corner and a mid-screen pixel must map to finite values even for headers that
        // loaded with odd values.
        scan.WorldToPixel(scan.distEnd, scan.depthEnd, 800, 600, x, y);
        scan.PixelToWorld(400, 300, 800, 600, dist, depth);
        ASSERT_TRUE(std::isfinite(x) && std::isfinite(y) && std::isfinite(dist) && std::isfinite(depth));
    }
    // At least one damaged file must load, so that the finiteness checks really run.
    EXPECT_GT(loaded, 0);
}

TEST(DztLoad, TimeModeFilesUseOneScanPerMetre)
{
    TestDir dir;
    // Zero, negative and NaN scan rates all fall back to one scan per metre: 40 traces span 40 m,
    // and window 10..30 spans 20 m.
    for (float spm : {0.0f, -3.0f, NAN}) {
        DztSynth::Params p = SmallScan();
        p.scansPerMetre = spm;
        DztData scan;
        ASSERT_EQ(scan.Load(dir.WriteScan("time.dzt", p)), 1);
        EXPECT_DOUBLE_EQ(scan.distEnd, 40.0);
        scan.SetTraceWindow(10, 30);
        EXPECT_DOUBLE_EQ(scan.distEnd, 20.0);
        // The header keeps what the instrument wrote.
        EXPECT_TRUE(std::isnan(spm) ? std::isnan(scan.header.scansPerMetre) : scan.header.scansPerMetre == spm);
    }
}

TEST(DztProcessing, NormalisesBySmallerAmplitudeAndSkipsFirstTwoSamples)
{
    TestDir dir;
    const std::vector<std::vector<int32_t>> traces = {
        {5000, -9000, 50, -200, 20, 0}, {-7000, 8000, 100, 0, -50, 30}};
    DztData scan;
    ASSERT_EQ(scan.Load(dir.Write("n.dzt", ScanWithSamples(traces))), 1);
    EXPECT_EQ(scan.minSample, -200);
    EXPECT_EQ(scan.maxSample, 100);
    scan.Normalize();
    EXPECT_DOUBLE_EQ(scan.samples[0][3], -2.0);
    EXPECT_DOUBLE_EQ(scan.samples[1][2], 1.0);
    EXPECT_DOUBLE_EQ(scan.samples[1][4], -0.5);
    for (int t = 0; t < 2; ++t) {
        EXPECT_EQ(scan.samples[t][0], 0.0);
        EXPECT_EQ(scan.samples[t][1], 0.0);
    }
}

TEST(DztProcessing, DegenerateScansStayFinite)
{
    TestDir dir;
    // All zero: no divisor. One-sided: min 0.
    const std::vector<std::vector<std::vector<int32_t>>> fixtures = {
        {{0, 0, 0, 0, 0}, {0, 0, 0, 0, 0}},
        {{0, 0, 0, 10, 40}, {0, 0, 5, 0, 20}},
    };
    for (const auto &traces : fixtures) {
        DztData scan;
        ASSERT_EQ(scan.Load(dir.Write("z.dzt", ScanWithSamples(traces, 100.0f, 0.0f))), 1);
        scan.Normalize();
        scan.InitTimeZero();
        EXPECT_TRUE(AllFinite(scan));
        // With position 0, time zero falls at sample 0.
        EXPECT_EQ(scan.timeZeroSample, 0);
        // Without a time range there are no depths: such a header is refused.
        DztData noRange;
        // The range of 0 ns is refused even though the file holds whole traces.
        EXPECT_EQ(noRange.Load(dir.Write("r.dzt", ScanWithSamples(traces, 0.0f, 5.0f))), DztData::kNoWholeTrace);
    }
    DztData scan;
    ASSERT_EQ(scan.Load(dir.Write("o.dzt", ScanWithSamples(fixtures[1]))), 1);
    scan.Normalize();
    // With a minimum of 0 the smaller side would divide by zero, so the larger side, 40, is used
    // and 40 normalises to 1.
    EXPECT_DOUBLE_EQ(scan.samples[0][4], 1.0);  // divided by the larger side, 40

    // A header whose time zero lies beyond the trace (nothing to show, over
    // depths below zero) is refused; should the header change after the
    // load, time zero still stays within the trace.
    DztData late;
    // At a range of 10 ns over 5 samples, a position of -50 ns puts time zero far past the last
    // sample, so the load is refused.
    EXPECT_EQ(late.Load(dir.Write("l.dzt", ScanWithSamples(fixtures[1], 10.0f, -50.0f))), DztData::kNoWholeTrace);
    ASSERT_EQ(late.Load(dir.Write("l.dzt", ScanWithSamples(fixtures[1], 10.0f, 0.0f))), 1);
    late.header.positionNs = -50.0f;
    late.InitTimeZero();
    // InitTimeZero clamps time zero to the last sample index, 4, which leaves a single visible
    // sample.
    EXPECT_EQ(late.timeZeroSample, 4);
    EXPECT_EQ(late.VisibleSampleCount(), 1);
}

TEST(DztProcessing, ShiftAmplitudeAccumulatesAndRebases)
{
    DztData scan;
    scan.AllocateSamples(3, 5);
    for (int t = 0; t < 3; ++t)
        for (int i = 0; i < 5; ++i)
            scan.samples[t][i] = t + 0.1 * i;
    scan.ShiftAmplitude(0.5);
    scan.ShiftAmplitude(0.5);
    // Successive shifts add up: 0.5 + 0.5 gives shiftedY 1, and trace 2's sample 0 goes from 2 to
    // 3.
    EXPECT_DOUBLE_EQ(scan.shiftedY, 1.0);
    EXPECT_EQ(scan.shiftCount, 2);
    EXPECT_DOUBLE_EQ(scan.samples[2][0], 3.0);
    // A shift of 0 resets shiftedY. The expectations fit each trace being moved so that its last
    // sample reads 0: t + 1.4 becomes 0 and t + 1 becomes -0.4.
    scan.ShiftAmplitude(0);
    EXPECT_DOUBLE_EQ(scan.shiftedY, 0.0);
    EXPECT_EQ(scan.shiftCount, 3);
    for (int t = 0; t < 3; ++t) {
        EXPECT_DOUBLE_EQ(scan.samples[t][4], 0.0);
        EXPECT_NEAR(scan.samples[t][0], -0.4, 1e-12);
    }
    DztData empty;
    // A scan with no samples does not count a shift.
    empty.ShiftAmplitude(1.0);
    EXPECT_EQ(empty.shiftCount, 0);
}

TEST(DztProcessing, GainedSampleRespectsWindowsAndGainRule)
{
    DztData scan;
    scan.AllocateSamples(10, 8);
    for (int t = 0; t < 10; ++t)
        for (int i = 0; i < 8; ++i)
            scan.samples[t][i] = t * 10 + i;
    scan.gain = 2.0;
    // Sample (3,4) holds 34. A gain argument of -9999 uses the scan gain of 2 to give 68; any
    // other value, even -999, multiplies directly.
    EXPECT_DOUBLE_EQ(scan.GainedSample(3, 4, -9999), 68.0);
    EXPECT_DOUBLE_EQ(scan.GainedSample(3, 4, -999), 34.0 * -999);
    EXPECT_DOUBLE_EQ(scan.GainedSample(3, 4, 0.5), 17.0);
    // Indices outside the traces or samples give 0 instead of reading out of range.
    EXPECT_DOUBLE_EQ(scan.GainedSample(10, 0, 1), 0.0);
    EXPECT_DOUBLE_EQ(scan.GainedSample(-1, 0, 1), 0.0);
    EXPECT_DOUBLE_EQ(scan.GainedSample(0, 8, 1), 0.0);
    scan.traceWindowStart = 2;
    scan.traceWindowEnd = 6;
    scan.sampleWindowStart = 1;
    scan.sampleWindowEnd = 5;
    // Indices are relative to the window starts, so (0,0) reads trace 2, sample 1, which holds 21,
    // and (4,4) reads trace 6, sample 5, which holds 65.
    EXPECT_DOUBLE_EQ(scan.GainedSample(0, 0, 1), 21.0);
    EXPECT_DOUBLE_EQ(scan.GainedSample(4, 4, 1), 65.0);  // the window end itself is still read
    // One past the window end in either direction reads 0.
    EXPECT_DOUBLE_EQ(scan.GainedSample(5, 0, 1), 0.0);
    EXPECT_DOUBLE_EQ(scan.GainedSample(0, 5, 1), 0.0);
}

TEST(DztProcessing, FlipReversesTracesAndMirrorsWindow)
{
    DztData scan;
    scan.AllocateSamples(100, 4);
    for (int t = 0; t < 100; ++t)
        for (int i = 0; i < 4; ++i) {
            scan.samples[t][i] = t + 0.25 * i;
            scan.rawSamples[t][i] = t * 4 + i;
        }
    scan.header.scansPerMetre = 10;
    // The 40-trace window at 10 scans per metre gives 4 m.
    scan.SetTraceWindow(10, 50);
    scan.FlipLeftRight();
    // Flipping 100 traces maps window 10..50 to 100 - 50 .. 100 - 10, which is 50..90; the
    // distance stays 4 m.
    EXPECT_EQ(scan.traceWindowStart, 50);
    EXPECT_EQ(scan.traceWindowEnd, 90);
    EXPECT_DOUBLE_EQ(scan.distEnd, 4.0);
    // Trace 0 now holds what trace 99 held: 99 + 0.5 at sample 2, and 99 × 4 + 3 in raw sample 3.
    EXPECT_DOUBLE_EQ(scan.samples[0][2], 99.5);
    EXPECT_EQ(scan.rawSamples[0][3], 99 * 4 + 3);
    scan.FlipLeftRight();
    for (int t = 0; t < 100; ++t) {
        EXPECT_DOUBLE_EQ(scan.samples[t][3], t + 0.75);
        // After the flips, samples 0 and 1 of every trace read zero in both arrays, though they
        // held t and t + 0.25 before.
        EXPECT_EQ(scan.samples[t][0], 0.0);
        EXPECT_EQ(scan.samples[t][1], 0.0);
        EXPECT_EQ(scan.rawSamples[t][1], 0);
    }
    EXPECT_EQ(scan.traceWindowStart, 10);
    EXPECT_EQ(scan.traceWindowEnd, 50);
}

TEST(DztProcessing, TraceWindowInForceOnlyWhenWiderThanTwo)
{
    DztData scan;
    scan.AllocateSamples(100, 4);
    scan.header.scansPerMetre = 50;
    // A window of only two traces is not applied as a whole: 95 traces stay visible, from 5 to the
    // end, over 95/50 m.
    scan.SetTraceWindow(5, 7);
    EXPECT_EQ(scan.VisibleTraceCount(), 95);
    EXPECT_DOUBLE_EQ(scan.distEnd, 95 / 50.0);
    scan.SetTraceWindow(5, 8);
    // Three traces are enough for the window to take effect, and the distance axis is then rebased
    // to start at 0.
    EXPECT_EQ(scan.VisibleTraceCount(), 3);
    EXPECT_DOUBLE_EQ(scan.distStart, 0.0);
}

TEST(DztConversions, WaveSpeedFormulas)
{
    DztData scan;
    scan.timeEnd = 20;
    scan.dielectric = 4;
    // The expected 1.2247 equals 0.3/√6 m/ns × 20 ns / 2. So the first argument acts as the
    // dielectric, and a time of 0 falls back to the scan's timeEnd.
    const double depth = scan.DepthFromTime(6.0, 0);
    EXPECT_NEAR(depth, 1.2247, 5e-5);
    EXPECT_NEAR(scan.DielectricFromDepthTime(depth, 20), 6.0, 1e-9);
    // With a time of 0, DielectricFromDepthTime also uses the scan's timeEnd of 20 ns, so it gives
    // the same 6.
    EXPECT_NEAR(scan.DielectricFromDepthTime(depth, 0), 6.0, 1e-9);
    // At dielectric 4 the wave speed is 0.15 m/ns, and 2 × 1.5 / 0.15 = 20 ns.
    EXPECT_NEAR(scan.TimeFromDepth(1.5, 0), 20.0, 1e-9);  // uses the scan's dielectric 4
    EXPECT_NEAR(scan.TimeFromDepth(depth, 6.0), 20.0, 1e-9);
    // Invalid dielectric constants and zero depths give finite answers.
    EXPECT_TRUE(std::isfinite(scan.DepthFromTime(-3.0, 10)));
    EXPECT_TRUE(std::isfinite(scan.TimeFromDepth(1.0, -2.0)));
    EXPECT_TRUE(std::isfinite(scan.DielectricFromDepthTime(0.0, 10)));
}

TEST(DztConversions, InitTimeZeroRoundsPosition)
{
    DztData scan;
    scan.AllocateSamples(2, 512);
    scan.header.positionNs = -8;
    scan.header.rangeNs = 100;
    scan.header.samplesPerScan = 512;
    scan.InitTimeZero();
    // 8 × 512 / 100 = 40.96, which rounds to 41.
    EXPECT_EQ(scan.timeZeroSample, 41);
    EXPECT_EQ(scan.endSample, 512);
}

TEST(DztConversions, PixelsAndWorldCorners)
{
    TestDir dir;
    DztData scan;
    ASSERT_EQ(scan.Load(dir.WriteScan("c.dzt", SmallScan())), 1);
    scan.Normalize();
    scan.InitTimeZero();
    const double w = 777, h = 333;
    double x, y, dist, depth;
    scan.WorldToPixel(scan.distStart, scan.depthStart, w, h, x, y);
    // World corners map exactly to the pixel corners, with no offset or rounding.
    EXPECT_EQ(x, 0);
    EXPECT_EQ(y, 0);
    scan.WorldToPixel(scan.distEnd, scan.depthEnd, w, h, x, y);
    EXPECT_EQ(x, w);
    EXPECT_EQ(y, h);
    scan.PixelToWorld(w, h, w, h, dist, depth);
    EXPECT_DOUBLE_EQ(dist, scan.distEnd);
    EXPECT_DOUBLE_EQ(depth, scan.depthEnd);
    // A pixel maps to the nearest whole trace and sample, and back inside half a trace.
    scan.PixelToWorld(400, 100, w, h, dist, depth);
    scan.WorldToPixel(dist, depth, w, h, x, y);
    // The tolerance is half the pixel width of one trace (and, below, of one sample) plus one
    // pixel.
    EXPECT_NEAR(x, 400, w / scan.VisibleTraceCount() / 2 + 1);
    EXPECT_NEAR(y, 100, h / scan.VisibleSampleCount() / 2 + 1);
}

TEST(DztConversions, DepthWindowKeepsTwoWayTime)
{
    TestDir dir;
    DztData scan;
    ASSERT_EQ(scan.Load(dir.WriteScan("w.dzt", SmallScan())), 1);
    scan.Normalize();
    scan.InitTimeZero();
    const double before = scan.DepthToNs(1.0);
    // Before any window, DepthToNs agrees with TimeFromDepth at the scan's own dielectric.
    EXPECT_NEAR(before, scan.TimeFromDepth(1.0, 0), 1e-9);
    scan.SetDepthWindow(1.0, 3.0);
    EXPECT_DOUBLE_EQ(scan.depthStart, 1.0);
    EXPECT_DOUBLE_EQ(scan.depthEnd, 3.0);
    // Setting a depth window does not change how a depth maps to time.
    EXPECT_NEAR(scan.DepthToNs(1.0), before, 1e-9);
    EXPECT_NEAR(scan.NsToDepth(before), 1.0, 1e-9);
    const double n = scan.endSample - scan.timeZeroSample;
    const double full = scan.fullDepthEnd - scan.fullDepthStart;
    // Window edges are taken as time zero plus the depth's share of the samples after it, rounded
    // to the nearest sample, and the end is capped at endSample.
    EXPECT_EQ(scan.sampleWindowStart, scan.timeZeroSample + static_cast<int>(n * 1.0 / full + 0.5));
    EXPECT_EQ(scan.sampleWindowEnd, std::min(scan.endSample, scan.timeZeroSample + static_cast<int>(n * 3.0 / full + 0.5)));
    // An empty depth span converts to 0 rather than dividing by zero.
    scan.depthEnd = scan.depthStart;
    // With depthEnd equal to depthStart the span is zero, and the result is 0 instead of a
    // division by zero.
    EXPECT_EQ(scan.DepthToNs(1.0), 0.0);
}

TEST(DztConversions, DepthWindowOfFewerThanThreeSamplesIsRefused)
{
    TestDir dir;
    DztData scan;
    ASSERT_EQ(scan.Load(dir.WriteScan("w.dzt", SmallScan())), 1);
    scan.Normalize();
    scan.InitTimeZero();
    struct {
        int sampleWindowStart, sampleWindowEnd;
        double depthStart, depthEnd, timeEnd;
    } before{scan.sampleWindowStart, scan.sampleWindowEnd, scan.depthStart, scan.depthEnd, scan.timeEnd};
    const double full = scan.fullDepthEnd - scan.fullDepthStart;
    // `sample` is the depth covered by one sample after time zero.
    const double sample = full / (scan.endSample - scan.timeZeroSample);
    const std::pair<double, double> refused[] = {
        {full * 2, full * 3},                  // both beyond the last sample
        {full / 2, full / 2 + sample / 10},    // within one sample
        {full / 2, full / 2 + sample * 1.4},   // one sample apart
        {-full, 0},                            // both at time zero
    };
    for (const auto &[from, to] : refused) {
        EXPECT_FALSE(scan.SetDepthWindow(from, to)) << from << ".." << to;
        // A refused window leaves the sample window, the depths and timeEnd exactly as they were.
        EXPECT_EQ(scan.sampleWindowStart, before.sampleWindowStart);
        EXPECT_EQ(scan.sampleWindowEnd, before.sampleWindowEnd);
        EXPECT_EQ(scan.depthStart, before.depthStart);
        EXPECT_EQ(scan.depthEnd, before.depthEnd);
        EXPECT_EQ(scan.timeEnd, before.timeEnd);
    }
    EXPECT_TRUE(scan.SetDepthWindow(full / 2, full / 2 + sample * 3));
    EXPECT_TRUE(scan.SampleWindowInForce());
    // A typed depth far beyond the scan ends the window at its last sample,
    // and the shown depths and times end there too.
    ASSERT_GT(scan.timeZeroSample, 0);
    // The full-scan time end is scaled from the current window's time per metre of depth.
    const double fullTimeEnd = scan.timeEnd / scan.depthEnd * full;
    // Depths far past either end of the scan are clamped to time zero and endSample. The shown
    // depths become 0..full, and the time returns to the full range.
    EXPECT_TRUE(scan.SetDepthWindow(-1e308, 1e308));
    EXPECT_EQ(scan.sampleWindowStart, scan.timeZeroSample);
    EXPECT_EQ(scan.sampleWindowEnd, scan.endSample);
    EXPECT_EQ(scan.depthStart, 0);
    EXPECT_EQ(scan.depthEnd, full);
    EXPECT_NEAR(scan.timeEnd, fullTimeEnd, 1e-9);
}

TEST(DztConversions, NewDielectricScalesEveryDepthAndKeepsTimesAndSamples)
{
    TestDir dir;
    DztData scan;
    ASSERT_EQ(scan.Load(dir.WriteScan("w.dzt", SmallScan())), 1);
    scan.Normalize();
    scan.InitTimeZero();
    const double full = scan.fullDepthEnd;
    ASSERT_TRUE(scan.SetDepthWindow(full / 4, full / 2));
    const double timeStart = scan.timeStart, timeEnd = scan.timeEnd;
    const int first = scan.sampleWindowStart, end = scan.sampleWindowEnd;
    // The time at a quarter of the full depth is kept so the next block can check it maps to the
    // scaled depth.
    const double nsAtQuarter = scan.DepthToNs(full / 4);

    // 6.25 to 25: depths halve, at the window and over the whole range alike.
    const double factor = scan.ChangeDielectric(25).value();
    EXPECT_NEAR(factor, 0.5, 1e-12);
    EXPECT_NEAR(scan.depthStart, full / 8, 1e-12);
    EXPECT_NEAR(scan.depthEnd, full / 4, 1e-12);
    EXPECT_NEAR(scan.fullDepthEnd, full / 2, 1e-12);
    EXPECT_EQ(scan.fullDepthStart, 0.0);
    EXPECT_EQ(scan.dielectric, 25.0);
    // Times and sample indices stay as they were; only depths are rescaled.
    EXPECT_EQ(scan.timeStart, timeStart);
    EXPECT_EQ(scan.timeEnd, timeEnd);
    EXPECT_EQ(scan.sampleWindowStart, first);
    EXPECT_EQ(scan.sampleWindowEnd, end);
    // The same time now lies at half the depth, and setting the scaled
    // window again shows the same samples.
    EXPECT_NEAR(scan.NsToDepth(nsAtQuarter), full / 8, 1e-12);
    EXPECT_NEAR(scan.TimeFromDepth(full / 8, 0), nsAtQuarter, 1e-9);
    ASSERT_TRUE(scan.SetDepthWindow(full / 8, full / 4));
    EXPECT_EQ(scan.sampleWindowStart, first);
    EXPECT_EQ(scan.sampleWindowEnd, end);

    // Without a depth end to scale from, the ratio of the wave speeds.
    scan.depthEnd = 0;
    EXPECT_NEAR(scan.ChangeDielectric(100).value(), 0.5, 1e-12);
    EXPECT_NEAR(scan.fullDepthEnd, full / 4, 1e-12);
}

// A depth axis may run either side of zero (a marking file carries any);
// a constant that would stretch it longer than the 10^9 m a marking file
// holds is refused, as one that carries an end past it: the vertical range
// shows depths from 0 over the axis's whole length.
TEST(DztConversions, NewDielectricKeepsEveryDepthAxisWithinTheLimit)
{
    DztData scan;
    scan.AllocateSamples(4, 8);
    scan.dielectric = 9;
    scan.depthStart = scan.fullDepthStart = -0.6e9;
    scan.depthEnd = 0;  // no end to scale from: the ratio of the wave speeds, 1.5 at 4
    scan.fullDepthEnd = 0.4e9;
    // A factor of 1.5 would stretch the axis to -0.9e9 .. 0.6e9, a length of 1.5e9 m. That change
    // is refused, and the axes and dielectric keep their values.
    EXPECT_FALSE(scan.ChangeDielectric(4).has_value());
    EXPECT_EQ(scan.fullDepthStart, -0.6e9);
    EXPECT_EQ(scan.fullDepthEnd, 0.4e9);
    EXPECT_EQ(scan.dielectric, 9);
    // Going from 9 to 16 gives √(9/16) = 0.75, which shrinks the axis and is accepted.
    EXPECT_NEAR(scan.ChangeDielectric(16).value(), 0.75, 1e-12);
}

TEST(DztLifecycle, WindowsAreKeptWithinTheScan)
{
    struct Case {
        int traceStart, traceEnd, timeZero, endSample, sampleStart, sampleEnd;
        int expected[6];
    } const cases[] = {
        {0, 2000, 0, 3000, 0, 3000, {0, 40, 0, 64, 0, 64}},
        {-2000, 0, -3000, 64, -3000, 64, {0, 0, 0, 64, 0, 64}},
        {10, 30, 5, 64, 8, 60, {10, 30, 5, 64, 8, 60}},  // within: kept
        // Starts past their ends, whatever they would leave: the whole scan.
        {50, 45, 100, 10, 70, -1, {0, 0, 0, 64, 0, 64}},
        {39, 0, 62, 64, 60, 61, {0, 0, 0, 64, 0, 64}},
        {10, 0, 5, 64, 30, 20, {0, 0, 5, 64, 5, 64}},  // 10..0 would leave 30 traces
    };
    for (const Case &c : cases) {
        DztData scan;
        scan.AllocateSamples(40, 64);
        scan.traceWindowStart = c.traceStart;
        scan.traceWindowEnd = c.traceEnd;
        scan.timeZeroSample = c.timeZero;
        scan.endSample = c.endSample;
        scan.sampleWindowStart = c.sampleStart;
        scan.sampleWindowEnd = c.sampleEnd;
        scan.KeepWindowsWithinScan();
        const int got[6] = {scan.traceWindowStart,  scan.traceWindowEnd,    scan.timeZeroSample,
                            scan.endSample,         scan.sampleWindowStart, scan.sampleWindowEnd};
        for (int i = 0; i < 6; ++i)
            EXPECT_EQ(got[i], c.expected[i]) << "case starting " << c.traceStart << ", value " << i;
        EXPECT_LE(scan.VisibleTraceCount(), scan.traceCount);
        EXPECT_LE(scan.VisibleSampleCount(), scan.samplesPerTrace);
        // Whatever the input, at least three traces and three samples stay visible.
        EXPECT_GE(scan.VisibleTraceCount(), 3);
        EXPECT_GE(scan.VisibleSampleCount(), 3);
    }
}

TEST(DztLifecycle, WindowsThatChangeTakeTheirAxesAlong)
{
    // 40 traces over 0.8 m, 64 samples over 0..3.2 m and 0..64 ns at a
    // dielectric constant of 9, without a header (as a text marking file
    // carries a scan); the shown axes hold stale values.
    struct Case {
        const char *what;
        int traceStart, traceEnd, sampleStart, sampleEnd;
        double distEnd, depthStart, depthEnd, timeStart, timeEnd;
    } const cases[] = {
        {"within: kept as stored", 10, 30, 8, 40, 9, 7, 9, 1, 2},
        {"trace window clamped to 0..30", -5, 30, 0, 64, 0.6, 7, 9, 1, 2},
        {"sample window clamped to 16..64", 0, 0, 16, 2000, 9, 0.8, 3.2, 16, 64},
        {"both reversed: the whole scan", 50, 45, 60, 20, 0.8, 0, 3.2, 0, 64},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        DztData scan;
        scan.AllocateSamples(40, 64);
        scan.dielectric = 9;
        scan.fullDistEnd = 0.8;
        scan.fullDepthEnd = 3.2;
        scan.endSample = 64;
        scan.distEnd = 9;
        scan.depthStart = 7;
        scan.depthEnd = 9;
        scan.timeStart = 1;
        scan.timeEnd = 2;
        scan.traceWindowStart = c.traceStart;
        scan.traceWindowEnd = c.traceEnd;
        scan.sampleWindowStart = c.sampleStart;
        scan.sampleWindowEnd = c.sampleEnd;
        // Axes are recomputed only for windows that clamping changed; the first case keeps its
        // stale values.
        scan.KeepWindowsWithinScan();
        EXPECT_EQ(scan.distStart, 0.0);
        EXPECT_NEAR(scan.distEnd, c.distEnd, 1e-12);
        EXPECT_NEAR(scan.depthStart, c.depthStart, 1e-12);
        EXPECT_NEAR(scan.depthEnd, c.depthEnd, 1e-12);
        EXPECT_NEAR(scan.timeStart, c.timeStart, 1e-9);
        EXPECT_NEAR(scan.timeEnd, c.timeEnd, 1e-9);
    }
}

TEST(DztLifecycle, CopyIsDeepAndFreeResets)
{
    TestDir dir;
    DztData scan;
    ASSERT_EQ(scan.Load(dir.WriteScan("c.dzt", SmallScan())), 1);
    scan.Normalize();
    scan.InitTimeZero();
    scan.gain = 3.5;
    DztData copy;
    // CopyFrom copies header, raw header, gain and time zero, and gives the copy its own sample
    // storage.
    copy.CopyFrom(scan);
    EXPECT_EQ(copy.header, scan.header);
    EXPECT_EQ(copy.rawHeader, scan.rawHeader);
    EXPECT_EQ(copy.gain, 3.5);
    EXPECT_EQ(copy.timeZeroSample, scan.timeZeroSample);
    ASSERT_NE(copy.samples.Data(), scan.samples.Data());
    const double kept = copy.samples[3][10];
    // A write to the original must not reach the copy.
    scan.samples[3][10] = 1234;
    EXPECT_EQ(copy.samples[3][10], kept);

    const double fullDepth = scan.fullDepthEnd;
    // FreeSamples empties the samples and resets gain to 1 and the dielectric to 0, but leaves
    // fullDepthEnd and the header as they were.
    scan.FreeSamples();
    EXPECT_EQ(scan.traceCount, 0);
    EXPECT_EQ(scan.samplesPerTrace, 0);
    EXPECT_TRUE(scan.samples.Empty());
    EXPECT_EQ(scan.gain, 1.0);
    EXPECT_EQ(scan.dielectric, 0.0);
    EXPECT_EQ(scan.fullDepthEnd, fullDepth);
    EXPECT_EQ(scan.header, copy.header);
}
