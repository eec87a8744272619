/*
 * Checks how the on-screen rulers choose their steps and labels and draw their pixels.
 * RulerFixture builds a RulerInput over a synthetic scan of 200 traces by 100 samples, 4 m by 2.5
 * m and 50 ns, shown at 400 x 600 pixels. Each test renders into a plain QImage and counts pixels
 * of exact colours in chosen rectangles. The font is fixed at 15 pixels without antialiasing, so
 * text pixels are pure black and can be counted. Step-choice and geometry tests call the pure
 * helpers directly, with no image.
 */
#include "tests/support/ScanFixture.h"
#include "view/RulerRender.h"

#include <QImage>

#include <gtest/gtest.h>

namespace {

const QRgb kBlack = qRgb(0, 0, 0);
const QRgb kWhite = qRgb(255, 255, 255);
const QRgb kRed = qRgb(255, 0, 0);

// 200 traces over 4 m, 100 samples over 2.5 m and 50 ns, shown 400 x 600.
struct RulerFixture : testing::Test {
    // The extra arguments give the depth window 2.5 m and the time window 50 ns, which the ns
    // cases below rely on.
    std::unique_ptr<DztData> scan = MakeScan(200, 100, [](int, int) { return 0.0; }, 2.5, 50);

    RulerInput Input(int unit) const
    {
        RulerInput in;
        in.scan = scan.get();
        in.scanLoaded = true;
        in.imageWidth = 400;
        in.imageHeight = 600;
        in.unit = unit;
        in.font = QFont(QStringLiteral("NanumGothic"));  // installed with the Korean captions font
        in.font.setPixelSize(15);
        // Without antialiasing, glyphs draw only pure black, so the exact-colour counts find them.
        in.font.setStyleStrategy(QFont::NoAntialias);
        in.crosshairVisible = false;
        return in;
    }

    // Clips the area to the image first, so rectangles overlapping an edge are safe to pass.
    static int Count(const QImage &image, QRgb colour, const QRect &area)
    {
        int n = 0;
        const QRect a = area & image.rect();
        for (int y = a.top(); y <= a.bottom(); ++y)
            for (int x = a.left(); x <= a.right(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }
};

}  // namespace

TEST(AutoRulerStepBase, RoundStepsForAboutOneHundredFiftyPixels)
{
    struct Case {
        double end, length, step;
    };
    // The raw step is end * 150 / length, as 250 * 150 / 600 = 62.5 shows, then moved to a round
    // value. A zero end still yields 5, and a zero length yields 0.
    const Case cases[] = {
        {250, 600, 50},    // raw 62.5 -> 60 -> 100 > 62.5 -> 50
        {5, 150, 5},       // raw exactly 5
        {4.99, 150, 2.5},  // raw 4.99
        {0.7, 150, 5},     // raw below 1
        {1, 150, 2.5},     {10, 150, 25},       {99, 150, 50},    {12345, 150, 25000},
        {50000, 150, 50000}, {400, 400, 250},   {0, 600, 5},      {250, 0, 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(AutoRulerStepBase(c.end, c.length), c.step) << c.end << " over " << c.length;
}

TEST_F(RulerFixture, HandSetAndAutomaticSteps)
{
    struct Case {
        const char *name;
        bool depth;
        int unit;
        int tag;
        const char *hint;
        double stepM;
        int tagAfter;
    };
    // Units: 0 metres, 1 cm, 2 mm, 3 ns. Ruler lengths are 600 for depth and 400 for distance, the
    // shown image's size. Example for "depth cm automatic": 250 cm over 600 px gives a 50 cm step,
    // 0.5 m. Empty text resets the tag to 0; unusable text falls back to automatic but keeps the
    // tag.
    const Case cases[] = {
        {"depth cm automatic", true, 1, 0, "20", 0.5, 0},
        {"depth ns automatic: 12.5 ns raw gives 25 ns", true, 3, 0, "", 1.25, 0},
        {"hand-set cm", true, 1, 1, "20", 0.2, 1},
        {"hand-set mm", true, 2, 1, "150", 0.15, 1},
        {"hand-set metres", true, 0, 1, "0.3", 0.3, 1},
        {"hand-set ns", true, 3, 1, "10", 0.5, 1},
        {"empty hand-set text switches to automatic", true, 1, 1, "", 0.5, 0},
        {"text that is not a number: automatic, tag kept", true, 1, 1, "abc", 0.5, 1},
        {"zero step: automatic", true, 1, 1, "0", 0.5, 1},
        {"negative step: automatic", true, 0, 1, "-0.2", 0.5, 1},
        {"distance automatic: 400 cm over 400 px", false, 0, 0, "", 2.5, 0},
        {"distance hand-set mm", false, 2, 1, "500", 0.5, 1},
        {"distance unit 3 counts as metres", false, 3, 1, "2", 2.0, 1},
    };
    for (const Case &c : cases) {
        const RulerStep s =
            ChooseRulerStep({scan.get(), c.depth, c.unit, c.depth ? 600.0 : 400.0, c.tag, QString::fromUtf8(c.hint)});
        EXPECT_NEAR(s.stepM, c.stepM, 1e-12) << c.name;
        EXPECT_EQ(s.tag, c.tagAfter) << c.name;
    }
}

TEST_F(RulerFixture, LabelsPerUnit)
{
    // Unit 3 converts metres to time on this scan, 1.25 m giving 25.0 ns. Metres get three
    // decimals, cm one and mm none.
    EXPECT_EQ(DepthRulerLabel(*scan, 0, 1.25), QStringLiteral("1.250"));
    EXPECT_EQ(DepthRulerLabel(*scan, 1, 1.25), QStringLiteral("125.0"));
    EXPECT_EQ(DepthRulerLabel(*scan, 2, 1.25), QStringLiteral("1250"));
    EXPECT_EQ(DepthRulerLabel(*scan, 3, 1.25), QStringLiteral("25.0"));
    EXPECT_EQ(DistRulerLabel(0, 2.5), QStringLiteral("2.5"));
    EXPECT_EQ(DistRulerLabel(1, 2.5), QStringLiteral("250.0"));
    EXPECT_EQ(DistRulerLabel(2, 2.5), QStringLiteral("2500"));
    // An unknown distance unit such as 7 is labelled as metres.
    EXPECT_EQ(DistRulerLabel(7, 2.5), QStringLiteral("2.5"));
}

TEST_F(RulerFixture, DepthRulerTicksLabelsBorderAndMouseLine)
{
    QImage ruler(70, 600, QImage::Format_RGB32);
    // 250 cm over 600 rows at 50 cm per major gives 120 rows per major and 24 per minor, five
    // minors per major.
    RulerInput in = Input(1);  // cm: step 50 cm, majors every 120 rows, minors every 24
    in.crosshairVisible = true;
    in.lastMouseY = 333;
    // 0 means a scan was drawn; with no scan loaded the function returns 1, as checked at the end.
    EXPECT_EQ(RenderDepthRuler(in, ruler), 0);
    EXPECT_EQ(ruler.pixel(10, 0), kBlack);   // top border
    EXPECT_EQ(ruler.pixel(69, 300), kBlack); // right border
    for (int y : {120, 240, 480}) {
        // Majors start at 0.7 of the 70-pixel width, about column 49, so column 50 is black and
        // column 47 white.
        EXPECT_EQ(ruler.pixel(50, y), kBlack) << y;  // major from 0.7 W
        EXPECT_EQ(ruler.pixel(47, y), kWhite) << y;
        // The label is centred on its tick, so text pixels appear both in the ten rows above and
        // the nine rows below.
        EXPECT_GT(Count(ruler, kBlack, QRect(0, y - 10, 45, 10)), 0) << y;  // label centred on the tick
        EXPECT_GT(Count(ruler, kBlack, QRect(0, y + 1, 45, 9)), 0) << y;
    }
    for (int y : {24, 48, 72, 96, 144}) {
        // Minors start at 0.85 of the width, about column 59.5, so column 62 is black and column
        // 55 white.
        EXPECT_EQ(ruler.pixel(62, y), kBlack) << y;  // minor from 0.85 W
        EXPECT_EQ(ruler.pixel(55, y), kWhite) << y;
    }
    EXPECT_EQ(Count(ruler, kBlack, QRect(0, 140, 45, 80)), 0);  // no label between majors
    // The label for the tick at row 0 cannot be centred there, so it is drawn below its tick.
    EXPECT_GT(Count(ruler, kBlack, QRect(0, 1, 45, 16)), 0);      // first label below its tick
    // The red mouse line is drawn only while the crosshair is visible.
    EXPECT_EQ(ruler.pixel(20, 333), kRed);

    in.crosshairVisible = false;  // a picture is being composed
    RenderDepthRuler(in, ruler);
    EXPECT_EQ(Count(ruler, kRed, ruler.rect()), 0);
}

TEST_F(RulerFixture, DistanceRulerTicksAndLabels)
{
    QImage ruler(400, 50, QImage::Format_RGB32);
    // 4 m over 400 px at 2.5 m per major gives majors at x 0 and 250, and minors every 50 px.
    RulerInput in = Input(0);  // step 2.5 m: majors at 0 and 250, minors every 50 px
    EXPECT_EQ(RenderDistRuler(in, ruler), 0);
    // Majors reach up to row 40; minors reach only row 47, so row 40 is white at minors.
    EXPECT_EQ(ruler.pixel(0, 40), kBlack);
    EXPECT_EQ(ruler.pixel(0, 30), kWhite);
    for (int x : {50, 100, 150, 200, 300, 350}) {
        EXPECT_EQ(ruler.pixel(x, 47), kBlack) << x;
        EXPECT_EQ(ruler.pixel(x, 40), kWhite) << x;
    }
    // The first label goes right of its tick, starting after column 3; later labels are centred on
    // theirs.
    EXPECT_GT(Count(ruler, kBlack, QRect(4, 20, 30, 30)), 0);  // "0.0" right of its tick
    EXPECT_EQ(Count(ruler, kBlack, QRect(1, 0, 3, 50)), 0);
    EXPECT_GT(Count(ruler, kBlack, QRect(235, 20, 14, 15)), 0);  // "2.5" centred on 250
    EXPECT_GT(Count(ruler, kBlack, QRect(252, 20, 14, 15)), 0);
    EXPECT_EQ(Count(ruler, kBlack, QRect(0, 0, 400, 15)), 0);   // no border lines

    // mm labels read 2500 rather than 2.5; only the tick position is checked.
    in.unit = 2;  // mm labels are wider, the ticks stay
    RenderDistRuler(in, ruler);
    EXPECT_EQ(ruler.pixel(250, 47), kBlack);
}

TEST_F(RulerFixture, BoundedWhateverTheStepOrRange)
{
    QImage depth(70, 600, QImage::Format_RGB32);
    QImage dist(400, 50, QImage::Format_RGB32);
    RulerInput in = Input(0);
    in.tag = 1;
    // Steps too small to move a pixel: the walk stops after as many ticks as
    // the ruler has pixels (it would never leave the ruler otherwise).
    for (const char *tiny : {"1e-300", "0.0000001"}) {
        in.hint = QString::fromUtf8(tiny);
        RenderDepthRuler(in, depth);
        RenderDistRuler(in, dist);
        // No major tick may be drawn at row 1 or column 1: the walk stops instead of stacking
        // ticks on the first pixels.
        EXPECT_EQ(depth.pixel(50, 1), kWhite) << tiny;
        EXPECT_EQ(dist.pixel(1, 47), kWhite) << tiny;
    }
    in.hint = QStringLiteral("0.005");  // half a pixel per tick: still reaches the bottom
    RenderDepthRuler(in, depth);
    EXPECT_EQ(depth.pixel(62, 597), kBlack);

    // A window without extent draws no ticks, only the border.
    in.hint = QStringLiteral("0.1");
    // Start equal to end leaves no extent to divide by; nothing but the border may be drawn.
    scan->depthEnd = scan->depthStart;
    scan->distEnd = scan->distStart;
    RenderDepthRuler(in, depth);
    RenderDistRuler(in, dist);
    // Row 0 and the right columns hold the border and are excluded from the count.
    EXPECT_EQ(Count(depth, kBlack, QRect(0, 1, 68, 599)), 0);
    EXPECT_EQ(Count(dist, kBlack, dist.rect()), 0);

    in.scanLoaded = false;  // white, tag untouched
    in.hint.clear();
    // Without a scan, the whole ruler is white and the function returns 1.
    EXPECT_EQ(RenderDepthRuler(in, depth), 1);
    EXPECT_EQ(Count(depth, kWhite, depth.rect()), 70 * 600);
}

TEST(RulerGeometry, RulersFollowTheImage)
{
    const QRect image(0, 0, 812, 640);
    // The distance ruler takes the image's left edge and width and keeps its own height; the depth
    // ruler takes the image's top and height and keeps its own left edge and width.
    EXPECT_EQ(DistRulerGeometry(QRect(5, 3, 226, 50), image), QRect(0, 0, 812, 50));
    EXPECT_EQ(DepthRulerGeometry(QRect(0, 20, 70, 100), QRect(0, -40, 812, 640)), QRect(0, -40, 70, 640));
}
