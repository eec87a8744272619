#include "scan/ZoneGainTable.h"
#include "tests/support/RefusedThreads.h"
#include "tests/support/ScanFixture.h"
#include "view/ColorBandTable.h"
#include "view/ColorMap.h"
#include "view/RadargramRender.h"

#include <gtest/gtest.h>

#include <cmath>
#include <limits>
#include <random>
#include <thread>

namespace {

// The per-pixel algorithm, written plainly: the zone gain of the row, the
// gained sample narrowed to float, the map's colour truncated to its low
// eight bits, white where the map yields no colour.
QImage ReferenceRender(const DztData &scan, const ZoneGainTable &zones, const ColorMap &map)
{
    const int w = scan.VisibleTraceCount();
    const int h = scan.VisibleSampleCount();
    QImage image(w, h, QImage::Format_RGB32);
    for (int x = 0; x < w; ++x) {
        for (int y = 0; y < h; ++y) {
            const double gain = zones.count > 0 ? zones.GainAt(y * scan.depthEnd / h) : -9999;
            const float value = static_cast<float>(scan.GainedSample(x, y, gain));
            float r = 255, g = 255, b = 255;
            map.Lookup(value, r, g, b);
            image.setPixel(x, y, qRgb(static_cast<int64_t>(r) & 0xFF, static_cast<int64_t>(g) & 0xFF,
                                      static_cast<int64_t>(b) & 0xFF));
        }
    }
    return image;
}

// Values across -2.6..2.6 with every stop position of the schemes hit exactly
// (multiples of 1/8 at some samples), plus a NaN and infinities.
double Pattern(int t, int s)
{
    if (t == 3 && s == 4)
        return std::numeric_limits<double>::quiet_NaN();
    if (t == 4 && s == 5)
        return std::numeric_limits<double>::infinity();
    if (t == 5 && s == 6)
        return -std::numeric_limits<double>::infinity();
    if ((t + s) % 7 == 0)
        return ((t * 3 + s) % 41 - 20) / 8.0;
    return std::sin(t * 0.37 + s * 0.11) * 2.6 * std::cos(s * 0.05);
}

QRgb Grey(int level) { return qRgb(level, level, level); }

}  // namespace

struct ExactCase {
    const char *name;
    int scheme;
    int mode;
    double gain;
    int zones;    // 0: none
    int windows;  // 0: none, 1: inside the data, 2: reaching beyond the data
    bool large = false;  // big enough to be split over threads
};

void PrintTo(const ExactCase &c, std::ostream *os) { *os << c.name; }

class RenderExact : public testing::TestWithParam<ExactCase> {};

TEST_P(RenderExact, FastRenderEqualsPerPixelAlgorithm)
{
    const ExactCase c = GetParam();
    auto scan = c.large ? MakeScan(2100, 420, Pattern) : MakeScan(300, 140, Pattern);
    scan->gain = c.gain;
    if (c.windows == 1) {
        scan->SetTraceWindow(7, 251);
        scan->sampleWindowStart = 9;
        scan->sampleWindowEnd = 120;
        scan->depthEnd = 2.1;
    } else if (c.windows == 2) {
        // Columns past the last trace and rows past the last sample read as 0.
        scan->SetTraceWindow(scan->traceCount / 4, scan->traceCount + 60);
        scan->sampleWindowStart = 30;
        scan->sampleWindowEnd = scan->samplesPerTrace + 25;
    }
    ZoneGainTable zones;
    if (c.zones > 0) {
        zones.InitZones(c.zones, 0.5, scan->depthEnd * 0.8);  // rows below 80 % keep the global gain
        for (int j = 0; j < c.zones; ++j)
            zones.gain[static_cast<size_t>(j)] = 0.7 + 0.9 * j;
    }
    ColorMap map;
    map.SetScheme(c.scheme);
    map.mode = c.mode;

    QImage fast;
    ASSERT_TRUE(RenderRadargram({scan.get(), &zones, &map}, fast));
    const QImage reference = ReferenceRender(*scan, zones, map);
    ASSERT_EQ(fast.size(), reference.size());
    for (int y = 0; y < fast.height(); ++y)
        for (int x = 0; x < fast.width(); ++x)
            ASSERT_EQ(fast.pixel(x, y), reference.pixel(x, y)) << "at " << x << "," << y;
}

INSTANTIATE_TEST_SUITE_P(
    SchemesGainsWindows, RenderExact,
    testing::Values(ExactCase{"grey", 0, 3, 1.0, 0, 0}, ExactCase{"greyGainZones", 17, 3, 2.3, 4, 1},
                    ExactCase{"cyanRed", 22, 3, 0.6, 3, 0}, ExactCase{"rainbow", -1, 3, 1.0, 2, 1},
                    ExactCase{"rainbowLinear", -1, 0, 1.7, 0, 0}, ExactCase{"scheme1", 1, 3, 1.0, 0, 0},
                    ExactCase{"scheme1Zones", 1, 3, 1.3, 5, 1}, ExactCase{"scheme1Linear", 1, 0, 1.0, 3, 1},
                    ExactCase{"scheme30", 30, 3, 0.9, 10, 0}, ExactCase{"scheme30Linear", 30, -2, 2.0, 0, 1},
                    ExactCase{"noColour", 99, 3, 1.0, 2, 0}, ExactCase{"beyondData", 1, 3, 1.0, 3, 2},
                    ExactCase{"largeGreyThreads", 0, 3, 1.4, 4, 2, true},
                    ExactCase{"largeScheme30Threads", 30, 3, 1.0, 0, 0, true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST(ColorBandTable, MatchesLookupForUnorderedStopsEveryModeAndSpecialValues)
{
    std::mt19937 random(7);
    std::uniform_real_distribution<float> position(-1.5f, 1.5f);
    std::uniform_real_distribution<float> component(0.0f, 255.0f);
    for (int mode : {3, 0, 5}) {
        ColorMap map;
        map.mode = mode;
        for (int i = 0; i < 9; ++i)
            map.Append({component(random), component(random), component(random), position(random)});
        map.Append(map.stops[2]);  // a repeated position
        std::vector<float> values = {0.0f, -0.0f, std::numeric_limits<float>::infinity(),
                                     -std::numeric_limits<float>::infinity(),
                                     std::numeric_limits<float>::quiet_NaN(), 1e30f, -1e30f};
        for (const ColorStop &stop : map.stops) {
            values.push_back(stop.position);
            values.push_back(std::nextafter(stop.position, 10.0f));
            values.push_back(std::nextafter(stop.position, -10.0f));
        }
        std::uniform_real_distribution<float> any(-2.0f, 2.0f);
        for (int i = 0; i < 200000; ++i)
            values.push_back(any(random));
        const ColorBandTable table(map);
        for (float v : values)
            ASSERT_EQ(table.Rgb(v), ColorMapRgb(map, v)) << "mode " << mode << " value " << v;
    }
}

TEST(ColorBandTable, ComponentsBeyondEightBitsStillExact)
{
    // Red sweeps 2^31 values: too many pieces to tabulate, looked up directly.
    ColorMap map;
    map.mode = 0;
    map.Append({-2.0e9f, 0, 0, -1});
    map.Append({2.0e9f, 255, 17, 1});
    const ColorBandTable table(map);
    std::mt19937 random(3);
    std::uniform_real_distribution<float> any(-1.5f, 1.5f);
    for (int i = 0; i < 20000; ++i) {
        const float v = any(random);
        ASSERT_EQ(table.Rgb(v), ColorMapRgb(map, v)) << v;
    }
}

TEST(RenderRadargram, GreyRampAndSixteenStopColours)
{
    const double values[] = {-1.0, -0.5, 0.0, 0.5, 1.0, -3.0, 3.0, 0.3, -0.8};
    auto scan = MakeScan(9, 4, [&](int t, int) { return values[t]; });
    ColorMap grey;
    grey.SetScheme(0);
    QImage image;
    ASSERT_TRUE(RenderRadargram({scan.get(), nullptr, &grey}, image));
    // Linear from black at -1 to white at +1, truncated; clamped beyond.
    const int expected[] = {0, 63, 127, 191, 255, 0, 255, 165, 25};
    for (int x = 0; x < 9; ++x)
        EXPECT_EQ(image.pixel(x, 2), Grey(expected[x])) << x;

    ColorMap sixteen;
    sixteen.SetScheme(1);  // stepwise: each stop's colour up to the next stop
    ASSERT_TRUE(RenderRadargram({scan.get(), nullptr, &sixteen}, image));
    EXPECT_EQ(image.pixel(0, 0), qRgb(192, 192, 192));  // -1: first stop
    EXPECT_EQ(image.pixel(2, 0), qRgb(0, 0, 0));        // 0
    EXPECT_EQ(image.pixel(3, 0), qRgb(0, 255, 0));      // 0.5 exactly
    EXPECT_EQ(image.pixel(5, 0), qRgb(192, 192, 192));  // below the first stop
    EXPECT_EQ(image.pixel(6, 0), qRgb(255, 255, 255));  // beyond the last stop
    EXPECT_EQ(image.pixel(7, 0), qRgb(255, 0, 0));      // 0.3: band of 0.25
    EXPECT_EQ(image.pixel(8, 0), qRgb(128, 0, 128));    // -0.8: band of -0.875
}

TEST(RenderRadargram, GainPerRowGlobalAndZones)
{
    auto scan = MakeScan(4, 100, [](int, int) { return 0.25; }, 2.0);
    ColorMap grey;
    grey.SetScheme(0);
    QImage image;
    scan->gain = 2.0;
    ASSERT_TRUE(RenderRadargram({scan.get(), nullptr, &grey}, image));
    EXPECT_EQ(image.pixel(1, 50), Grey(191));  // 0.5

    // Zones down to 1 m with gain 3 everywhere: the upper half of the rows at
    // 0.75, the lower half keeps the global gain.
    ZoneGainTable zones;
    zones.InitZones(2, 3.0, 1.0);
    ASSERT_TRUE(RenderRadargram({scan.get(), &zones, &grey}, image));
    EXPECT_EQ(image.pixel(0, 0), Grey(223));
    EXPECT_EQ(image.pixel(3, 50), Grey(223));  // depth 1.0 m: on the last boundary
    EXPECT_EQ(image.pixel(2, 51), Grey(191));
    EXPECT_EQ(image.pixel(2, 99), Grey(191));
}

TEST(RenderRadargram, TooSmallOrMissingInputLeavesImageAlone)
{
    ColorMap grey;
    grey.SetScheme(0);
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    auto oneTrace = MakeScan(1, 50, [](int, int) { return 0.0; });
    auto oneSample = MakeScan(50, 5, [](int, int) { return 0.0; });
    oneSample->sampleWindowEnd = 1;
    EXPECT_FALSE(RenderRadargram({oneTrace.get(), nullptr, &grey}, image));
    EXPECT_FALSE(RenderRadargram({oneSample.get(), nullptr, &grey}, image));
    EXPECT_FALSE(RenderRadargram({oneSample.get(), nullptr, nullptr}, image));
    EXPECT_EQ(image.size(), QSize(3, 3));
    EXPECT_EQ(image.pixel(1, 1), qRgb(1, 2, 3));
}

TEST(RenderRadargram, WindowTooWideForAnyBitmapLeavesImageAlone)
{
    ColorMap grey;
    grey.SetScheme(0);
    QImage image(3, 3, QImage::Format_RGB32);
    image.fill(qRgb(1, 2, 3));
    // A stored trace window far beyond the four traces held.
    auto scan = MakeScan(4, 3, [](int, int) { return 0.5; });
    scan->traceWindowEnd = 500000000;
    ASSERT_EQ(scan->VisibleTraceCount(), 500000000);
    EXPECT_FALSE(RenderRadargram({scan.get(), nullptr, &grey}, image));
    EXPECT_EQ(image.size(), QSize(3, 3));
    EXPECT_EQ(image.pixel(1, 1), qRgb(1, 2, 3));
}

TEST(RenderRadargram, ImageIsVisibleTracesBySamples)
{
    auto scan = MakeScan(1200, 300, [](int, int) { return 0.0; });
    scan->SetTraceWindow(100, 900);
    scan->sampleWindowStart = 20;
    scan->sampleWindowEnd = 220;
    ColorMap grey;
    grey.SetScheme(0);
    QImage image;
    ASSERT_TRUE(RenderRadargram({scan.get(), nullptr, &grey}, image));
    EXPECT_EQ(image.size(), QSize(800, 200));
}

struct RefusedCase {
    const char *name;
    int granted;     // threads that start before the first refusal, -1: all
    int maxThreads;  // the render's own bound, 0: the machine's
};

void PrintTo(const RefusedCase &c, std::ostream *os) { *os << c.name; }

class RenderWithoutThreads : public testing::TestWithParam<RefusedCase> {};

// A render large enough for four bands, of a width that is no multiple of the
// bands' 16 columns: the bands that get no thread are drawn on the calling
// thread, and the picture is the one drawn with every thread. No more threads
// are asked for than the render's bound leaves.
TEST_P(RenderWithoutThreads, PictureEqualsThreadedRender)
{
    const RefusedCase c = GetParam();
    auto scan = MakeScan(2611, 420, Pattern);
    scan->gain = 1.3;
    ColorMap map;
    map.SetScheme(30);
    QImage threaded;
    ASSERT_TRUE(RenderRadargram({scan.get(), nullptr, &map, c.maxThreads}, threaded));

    QImage refused;
    RefusedThreads refusal(c.granted);
    ASSERT_TRUE(RenderRadargram({scan.get(), nullptr, &map, c.maxThreads}, refused));
    EXPECT_TRUE(refused == threaded);
    int bands = std::min(4, static_cast<int>(std::thread::hardware_concurrency()));
    if (c.maxThreads > 0)
        bands = std::min(bands, c.maxThreads);
    if (c.granted >= 0 && bands > c.granted + 1) {
        EXPECT_GT(refusal.Asked(), c.granted) << "the render asked for no thread that could be refused";
    }
    EXPECT_LE(refusal.Asked(), bands - 1);
}

INSTANTIATE_TEST_SUITE_P(Grants, RenderWithoutThreads,
                         testing::Values(RefusedCase{"noneStart", 0, 0}, RefusedCase{"firstStarts", 1, 0},
                                         RefusedCase{"twoOfThreeStart", 2, 4}, RefusedCase{"boundOfTwo", -1, 2}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST(MarkerSizes, TableAndDefault)
{
    const std::pair<int, int> cases[] = {{0, 3}, {1, 6}, {2, 9}, {3, 12}, {4, 15}, {5, 18}, {6, 6}, {-1, 6}, {100, 6}};
    for (auto [index, half] : cases)
        EXPECT_EQ(MarkerSizes(index), half) << index;
}

TEST(ComputeImageSizing, FittedAndOriginalSizeViews)
{
    struct Case {
        const char *name;
        bool originalSize;
        const char *hint;
        QSize control;
        bool stretch, scrollBar, clearHint;
    };
    const QSize bitmap(1200, 512), previous(900, 400);
    const Case cases[] = {
        {"first fitted render after an open", false, "DrawDzt", QSize(1200, 650), true, false, true},
        {"later fitted render keeps the zoomed size", false, "", previous, true, false, false},
        {"original size is the bitmap and keeps the hint", true, "DrawDzt", bitmap, false, true, false},
        {"original size without hint", true, "", bitmap, false, true, false},
    };
    for (const Case &c : cases) {
        const ImageSizing s = ComputeImageSizing({bitmap, previous, c.originalSize, 650, QString::fromUtf8(c.hint)});
        EXPECT_EQ(s.control, c.control) << c.name;
        EXPECT_EQ(s.stretch, c.stretch) << c.name;
        EXPECT_EQ(s.verticalScrollBar, c.scrollBar) << c.name;
        EXPECT_EQ(s.clearHint, c.clearHint) << c.name;
    }
}
