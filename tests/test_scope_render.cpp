/*
 * Tests the scope panel and its helpers. RenderScope draws the trace under the mouse as a black
 * curve around centre column 109, with red cursor lines and a blue zone-gain curve, and reports
 * the curve's extent, the too-far buttons and the gained tail value. Further tests cover
 * ScopeTooFarButtons, RenderColorBar, ScopeMoveStep, the amplitude shifts and the menu toggles.
 * Each fixture test starts from a fresh scan, changes it through SetTrace, gain or zones, and
 * re-renders into the same buffer.
 */
#include "scan/ZoneGainTable.h"
#include "tests/support/ScanFixture.h"
#include "view/ColorMap.h"
#include "view/ScopeRender.h"
#include "view/ScopeShift.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

// qRgb gives alpha 255, which is what QImage::pixel returns for Format_RGB32, so exact equality
// with these constants holds.
const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kBlue = qRgb(0, 0, 255);
const QRgb kWhite = qRgb(255, 255, 255);

// A 218-pixel scope beside a 400 x 300 image of 200 traces by 100 samples:
// mouse column 100 selects trace 50; centre 109, 54.5 pixels per unit.
struct ScopeFixture : testing::Test {
    // Trace 50 is the constant 1.0, so its curve is the single column trunc(109 + 54.5) = 163.
    // Trace 49 is the constant -1.0, which gives column 54. Every other trace rises by 0.01 per
    // sample.
    std::unique_ptr<DztData> scan =
        MakeScan(200, 100, [](int t, int s) { return t == 50 ? 1.0 : (t == 49 ? -1.0 : 0.01 * s); });
    ZoneGainTable zones;

    // Mouse x 100 of a 400-pixel image over 200 traces picks 100 * 200 / 400 = trace 50. The
    // cursor line and the button top are expected at row 42, the truncation of mouse y 42.7.
    ScopeInput Input() const
    {
        ScopeInput in;
        in.scan = scan.get();
        in.zoneGain = &zones;
        in.scanLoaded = true;
        in.lastMouseX = 100;
        in.lastMouseY = 42.7;
        in.imageWidth = 400;
        in.imageHeight = 300;
        return in;
    }

    // The buffer is not cleared here, so tests check only pixels that RenderScope paints, or fill
    // it first as the unloaded case does.
    static QImage Buffer() { return QImage(218, 300, QImage::Format_RGB32); }

    // Gives the matching columns in ascending x order, so a whole-vector comparison checks both
    // where the curve crosses a row and that it crosses nowhere else.
    static std::vector<int> ColumnsOf(const QImage &image, QRgb colour, int row)
    {
        std::vector<int> xs;
        for (int x = 0; x < image.width(); ++x)
            if (image.pixel(x, row) == colour)
                xs.push_back(x);
        return xs;
    }

    // Overwrites every sample of one trace in place; the trace index must lie within the scan.
    void SetTrace(int trace, const std::function<double(int)> &value)
    {
        for (int s = 0; s < scan->samplesPerTrace; ++s)
            scan->samples[trace][s] = value(s);
    }
};

}  // namespace

TEST_F(ScopeFixture, CurveOfTheTraceUnderTheMouseAndCursorLines)
{
    QImage image = Buffer();
    ScopeInput in = Input();
    ScopeResult result = RenderScope(in, image);
    EXPECT_TRUE(result.curveDrawn);
    EXPECT_EQ(result.minX, 163);  // trunc(109 + 1.0 * 54.5)
    EXPECT_EQ(result.maxX, 163);
    EXPECT_EQ(ColumnsOf(image, kBlack, 150), std::vector<int>{163});
    EXPECT_EQ(image.pixel(109, 200), kRed);  // vertical cursor line at the centre
    EXPECT_EQ(image.pixel(10, 42), kRed);    // horizontal line at the mouse row
    EXPECT_FALSE(result.buttons.showTooLeft || result.buttons.showTooRight);  // no horizontal extent

    in.lastMouseX = 98.9;  // 49.45 + 0.5: still trace 49
    in.crosshairVisible = false;
    result = RenderScope(in, image);
    EXPECT_EQ(result.minX, 54);  // trunc(109 - 54.5)
    EXPECT_EQ(ColumnsOf(image, kBlack, 150), std::vector<int>{54});
    EXPECT_EQ(ColumnsOf(image, kRed, 42), std::vector<int>{});

    in.lastMouseX = 5000;  // beyond the last trace: the centre line
    result = RenderScope(in, image);
    EXPECT_EQ(ColumnsOf(image, kBlack, 150), std::vector<int>{109});
    EXPECT_EQ(result.tailValue, 0.0);
}

// 300 rows over 100 samples puts sample s at row 3s. The curve leaves the centre at row 147
// (sample 49), peaks at row 150 and is back at 109 by row 153.
TEST_F(ScopeFixture, RowsFollowTheImageHeight)
{
    // A single spike at sample 50 of 100 lands at image row 150 of 300.
    SetTrace(50, [](int s) { return s == 50 ? 1.0 : 0.0; });
    QImage image = Buffer();
    ScopeInput in = Input();
    in.crosshairVisible = false;
    RenderScope(in, image);
    EXPECT_EQ(ColumnsOf(image, kBlack, 150).back(), 163);  // the peak, reached from row 147
    EXPECT_EQ(ColumnsOf(image, kBlack, 145), std::vector<int>{109});
    EXPECT_EQ(ColumnsOf(image, kBlack, 155), std::vector<int>{109});
    for (int row = 0; row <= 297; ++row)  // last sample at row 99 * 3
        if (row < 147 || row > 153)
            EXPECT_EQ(ColumnsOf(image, kBlack, row), std::vector<int>{109}) << row;
}

// The cases expect a right button only when the curve starts at 107 or beyond and spans more than
// one column, and a left one only when it ends below 0. A curve of one column, as at 107..107 or
// -5..-5, shows neither.
TEST(ScopeTooFarButtons, Thresholds)
{
    struct Case {
        int minX, maxX;
        bool left, right;
    };
    const Case cases[] = {
        {107, 150, false, true}, {106, 150, false, false}, {107, 107, false, false}, {300, 400, false, true},
        {-20, -1, true, false},  {-20, 0, false, false},   {-5, -5, false, false},   {0, 217, false, false},
    };
    for (const Case &c : cases) {
        const TooFarButtons b = ScopeTooFarButtons(c.minX, c.maxX);
        EXPECT_EQ(b.showTooLeft, c.left) << c.minX << ".." << c.maxX;
        EXPECT_EQ(b.showTooRight, c.right) << c.minX << ".." << c.maxX;
    }
}

TEST_F(ScopeFixture, TooFarButtonsFromTheCurve)
{
    QImage image = Buffer();
    ScopeInput in = Input();
    // From -0.037 (x 106.98 -> 106) the curve touches 106: no button; from
    // -0.036 (x 107.04 -> 107) it lies right of the threshold.
    SetTrace(50, [](int s) { return -0.037 + 0.005 * s; });
    EXPECT_FALSE(RenderScope(in, image).buttons.showTooRight);
    SetTrace(50, [](int s) { return -0.036 + 0.005 * s; });
    ScopeResult result = RenderScope(in, image);
    EXPECT_TRUE(result.buttons.showTooRight);
    // The buttons sit at the truncated mouse row, 42 from 42.7.
    EXPECT_EQ(result.buttonTop, 42);
    // At -2.5 the column is 109 - 136.25, about -27, so the whole curve lies left of column 0.
    SetTrace(50, [](int s) { return -2.5 - 0.001 * s; });
    result = RenderScope(in, image);
    EXPECT_TRUE(result.buttons.showTooLeft);
    EXPECT_FALSE(result.buttons.showTooRight);
}

TEST_F(ScopeFixture, TailValueIsTheGainedLastSample)
{
    // With gain 2.0 the last sample, 0.003 * 99 = 0.297, is expected to come back as 0.594.
    SetTrace(50, [](int s) { return 0.003 * s; });
    scan->gain = 2.0;
    QImage image = Buffer();
    ScopeResult result = RenderScope(Input(), image);
    ASSERT_TRUE(result.tailSet);
    EXPECT_DOUBLE_EQ(result.tailValue, 2.0 * 0.003 * 99);

    // Zone gains apply to the scope's rows as to the radargram's.
    zones.InitZones(2, 3.0, scan->depthEnd);
    result = RenderScope(Input(), image);
    EXPECT_DOUBLE_EQ(result.tailValue, 3.0 * 0.003 * 99);

    ScopeInput unloaded = Input();
    unloaded.scanLoaded = false;
    // A black fill beforehand shows that the unloaded path paints the panel white rather than
    // leaving old pixels behind.
    image.fill(kBlack);
    result = RenderScope(unloaded, image);
    EXPECT_FALSE(result.tailSet);
    EXPECT_FALSE(result.curveDrawn);
    EXPECT_EQ(image.pixel(109, 150), kWhite);
    EXPECT_EQ(image.pixel(109, 42), kWhite);
}

TEST_F(ScopeFixture, ZoneGainCurveAndHandles)
{
    ScopeInput in = Input();
    in.crosshairVisible = false;
    in.zoneGainMode = true;
    // One point: a line from the top centre to it, no handle.
    zones.count = 1;
    zones.handleX[0] = 40;
    zones.boundary[0] = 2.5;  // bottom: 2.5 m * 300 / 2.5 m
    QImage image = Buffer();
    RenderScope(in, image);
    EXPECT_EQ(image.pixel(109, 0), kBlue);
    EXPECT_EQ(image.pixel(129, 150), kBlue);
    EXPECT_EQ(ColumnsOf(image, kBlue, 150).size(), 1u);

    // Two points: the first gets a 10 x 10 handle, the last none.
    zones.count = 2;
    zones.handleX = {20, 40};
    zones.boundary = {1.25, 2.5};
    RenderScope(in, image);
    EXPECT_EQ(image.pixel(124, 145), kBlue);  // handle (129,150) +-5, right/bottom excluded
    EXPECT_EQ(image.pixel(133, 154), kBlue);
    EXPECT_NE(image.pixel(134, 150), kBlue);
    // Near the bottom only the segment towards the last point crosses the row, and no handle
    // widens it.
    EXPECT_EQ(ColumnsOf(image, kBlue, 295).size(), 1u);

    in.zoneGainMode = false;
    RenderScope(in, image);
    EXPECT_EQ(ColumnsOf(image, kBlue, 150).size(), 0u);
}

// Scheme 0 is expected to run from black at column 0 through mid-grey at the centre, value 0, to
// white at column 217. Every column is one colour from top to bottom, and red never decreases to
// the right.
TEST(RenderColorBar, GreyRampAcrossTheBar)
{
    ColorMap grey;
    grey.SetScheme(0);
    QImage bar(218, 24, QImage::Format_RGB32);
    RenderColorBar(grey, bar);
    EXPECT_EQ(bar.pixel(0, 0), kBlack);
    EXPECT_EQ(bar.pixel(109, 5), qRgb(127, 127, 127));  // value 0
    EXPECT_EQ(bar.pixel(217, 23), kWhite);
    for (int x = 1; x < bar.width(); ++x) {
        EXPECT_GE(qRed(bar.pixel(x, 0)), qRed(bar.pixel(x - 1, 0))) << x;
        EXPECT_EQ(bar.pixel(x, 23), bar.pixel(x, 0)) << x;
    }
    // A ColorMap with no scheme set is expected to paint the bar white.
    ColorMap empty;
    RenderColorBar(empty, bar);
    EXPECT_EQ(bar.pixel(50, 10), kWhite);
}

// Leading spaces and trailing text are skipped, and the sign is dropped. An exponent is not read,
// so "2e3" gives 2, and text with no digits gives 0.
TEST(ScopeMoveStep, LeadingNumberWithoutSign)
{
    const std::pair<const char *, double> cases[] = {
        {"0.25", 0.25}, {"-0.3", 0.3}, {" 1.5abc", 1.5}, {"", 0}, {"abc", 0}, {".", 0}, {"-", 0}, {"+.5", 0.5},
        {"2e3", 2},     {"0", 0},
    };
    for (auto [text, step] : cases)
        EXPECT_DOUBLE_EQ(ScopeMoveStep(QString::fromUtf8(text)), step) << text;
}

TEST(ScopeShift, ArrowsShiftEveryTraceAndZeroRebases)
{
    // Rows differ only by 0.1 * t, so each trace's last sample is 0.1t + 0.19.
    auto trace = [](int t, int s) { return 0.1 * t + 0.01 * s; };
    auto scan = MakeScan(5, 20, trace);
    // A left shift of 0.25 and a right one of 0.05 net to -0.2 on every sample. shiftedY sums the
    // moves and shiftCount counts both calls.
    ShiftAmplitudeLeft(*scan, QStringLiteral("0.25"));
    ShiftAmplitudeRight(*scan, QStringLiteral("-0.05"));  // the sign is dropped: +0.05
    EXPECT_NEAR(scan->samples[3][7], trace(3, 7) - 0.2, 1e-12);
    EXPECT_NEAR(scan->shiftedY, -0.2, 1e-12);
    EXPECT_EQ(scan->shiftCount, 2);

    // A step of zero, as a non-numeric text gives, re-bases like auto-fit.
    auto other = MakeScan(5, 20, trace);
    ShiftAmplitudeRight(*scan, QStringLiteral("x"));
    ShiftAmplitudeAutoFit(*other);
    for (int t = 0; t < 5; ++t) {
        // Re-basing brings each trace's last sample to 0, which leaves sample 0 at -0.19 for every
        // t, just as auto-fit does.
        EXPECT_DOUBLE_EQ(scan->samples[t][19], 0.0);
        EXPECT_NEAR(scan->samples[t][0], -0.19, 1e-12);
        EXPECT_DOUBLE_EQ(other->samples[t][4], scan->samples[t][4]);
    }
    EXPECT_EQ(scan->shiftedY, 0.0);
}

TEST(ScopeShift, TooFarBringsTheLastSampleToZeroAtGainOne)
{
    for (double gain : {1.0, 2.0}) {
        // The last sample of trace 50 is 3.0 + 0.05 + 0.198 = 3.248, to the right of the
        // threshold, so the right button shows.
        auto scan = MakeScan(200, 100, [](int t, int s) { return 3.0 + 0.001 * t + 0.002 * s; });
        scan->gain = gain;
        ScopeInput in;
        in.scan = scan.get();
        in.scanLoaded = true;
        in.lastMouseX = 100;
        in.imageWidth = 400;
        in.imageHeight = 300;
        QImage image(218, 300, QImage::Format_RGB32);
        const ScopeResult result = RenderScope(in, image);
        EXPECT_TRUE(result.buttons.showTooRight);
        const double last = scan->samples[50][99];
        // The tail is gain * last and is subtracted from every sample. At gain 1 the last sample
        // becomes 0; at gain 2 it becomes -3.248.
        ShiftAmplitudeTooFar(*scan, result.tailValue);
        EXPECT_NEAR(scan->samples[50][99], last - gain * last, 1e-12) << gain;
        EXPECT_NEAR(scan->shiftedY, -gain * last, 1e-12) << gain;
    }
}

TEST(ScopeMenus, PanelAndMoveModeToggles)
{
    EXPECT_FALSE(ToggleScopePanel(true).visible);
    EXPECT_EQ(ToggleScopePanel(true).caption, QStringLiteral("스코프창 보이기"));
    EXPECT_EQ(ToggleScopePanel(false).caption, QStringLiteral("스코프창 숨기기"));

    // From tag 0 the mode turns on with tag 1. The control top is truncated from 123.9 to 123, and
    // the step text starts at 0.1.
    const ScopeMoveMode on = ToggleScopeMoveMode(0, 123.9);
    EXPECT_TRUE(on.on);
    EXPECT_EQ(on.tag, 1);
    EXPECT_EQ(on.controlsTop, 123);
    EXPECT_EQ(on.stepText, QStringLiteral("0.1"));
    EXPECT_EQ(on.caption, QStringLiteral("스코프 이동 끄기"));
    const ScopeMoveMode off = ToggleScopeMoveMode(1, 50);
    EXPECT_FALSE(off.on);
    EXPECT_EQ(off.tag, 0);
    EXPECT_EQ(off.caption, QStringLiteral("스코프 이동 켜기"));
}
