/*
 * Checks the marker overlay painter by rendering into an image and counting pixels of exact
 * colours. The fixture builds an OverlayInput for a blank 200 by 100 scan shown in a 400 by 300
 * control. Paint hands that input to PaintOverlay on a transparent buffer, and Count and Bounds
 * read the result back. The tests cover when the crosshair or the delete rectangle is drawn, which
 * markers on or past the edges appear, that labels are row numbers, where MarkerLabelOrigin places
 * a label near the right and bottom edges, and the byte order ColorFromTColor reads.
 */
#include "tests/support/ScanFixture.h"
#include "view/MarkerOverlay.h"
#include "view/RadargramRender.h"

#include <QImage>
#include <QPainter>

#include <gtest/gtest.h>

namespace {

// The crosshair and delete rectangle are expected in pure red, and the three colours differ so an
// exact-colour count can tell them apart.
const QRgb kRed = qRgb(255, 0, 0);
const QRgb kMark = qRgb(0, 255, 255);
const QRgb kNumber = qRgb(0, 255, 0);

// 200 traces (4 m) by 100 samples (2.5 m) shown in a 400 x 300 control, so a
// marker's pixel is (distance * 100, depth * 120).
struct OverlayFixture : testing::Test {
    // Every sample is zero, since only the scan's extent matters to the overlay.
    std::unique_ptr<DztData> scan = MakeScan(200, 100, [](int, int) { return 0.0; });

    OverlayInput Input() const
    {
        OverlayInput in;
        in.scan = scan.get();
        in.scanLoaded = true;
        in.control = QSize(400, 300);
        // The crosshair crosses at (50, 60), which the first test probes at (50, 10) on the
        // vertical line and at (390, 60) on the horizontal one.
        in.crosshair = QPointF(50, 60);
        in.markerColour = QColor(kMark);
        in.numberColour = QColor(kNumber);
        in.numberFont = QFont(QStringLiteral("NanumGothic"));  // installed with the Korean captions font
        in.numberFont.setPixelSize(13);
        // Without antialiasing, glyph pixels are exactly kNumber, so exact-colour counts and
        // bounds see every painted digit pixel.
        in.numberFont.setStyleStrategy(QFont::NoAntialias);
        return in;
    }

    static QImage Paint(const OverlayInput &in)
    {
        QImage buffer(in.control, QImage::Format_ARGB32);
        // Untouched pixels stay 0, so Count(image, 0u) counts what was left unpainted.
        buffer.fill(Qt::transparent);
        PaintOverlay(in, buffer);
        return buffer;
    }

    // A null area means the whole image, and any other area is first clipped to it; the loops
    // include the bottom row and the right column.
    static int Count(const QImage &image, QRgb colour, QRect area = QRect())
    {
        if (area.isNull())
            area = image.rect();
        area &= image.rect();
        int n = 0;
        for (int y = area.top(); y <= area.bottom(); ++y)
            for (int x = area.left(); x <= area.right(); ++x)
                n += image.pixel(x, y) == colour;
        return n;
    }

    // Bounding box of the pixels of one colour.
    static QRect Bounds(const QImage &image, QRgb colour)
    {
        // Starts null, and uniting a null rect with a pixel gives that pixel, so the box grows
        // from the first match and stays null when the colour is absent.
        QRect box;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixel(x, y) == colour)
                    box |= QRect(x, y, 1, 1);
        return box;
    }
};

}  // namespace

TEST_F(OverlayFixture, CrosshairOnlyWhenVisibleAndNotInDeleteMode)
{
    OverlayInput in = Input();
    QImage image = Paint(in);
    EXPECT_EQ(image.pixel(50, 10), kRed);
    EXPECT_EQ(image.pixel(390, 60), kRed);
    // A full-width line of 400 and a full-height line of 300 share their crossing pixel, which
    // gives 699.
    EXPECT_EQ(Count(image, kRed), 400 + 300 - 1);

    in.crosshairVisible = false;  // a picture is being composed
    in.markers = {{1.0, 1.0}};
    image = Paint(in);
    EXPECT_EQ(Count(image, kRed), 0);
    EXPECT_GT(Count(image, kMark), 0);
    EXPECT_GT(Count(image, kNumber), 0);

    in.crosshairVisible = true;
    in.deleteMode = true;
    in.press = QPointF(300, 250);  // corners in any order
    in.lastMouse = QPointF(100, 200);
    image = Paint(in);
    // Delete mode hides the crosshair even though crosshairVisible is true.
    EXPECT_EQ(image.pixel(50, 10), 0u);
    // Press and last mouse are given bottom-right first, yet the outline spans (100, 200) to (300,
    // 250).
    EXPECT_EQ(Bounds(image, kRed), QRect(QPoint(100, 200), QPoint(300, 250)));
    EXPECT_EQ(image.pixel(200, 225), 0u);  // an outline, not filled

    in.scanLoaded = false;
    // With no scan loaded nothing is drawn, so all 120000 pixels stay transparent.
    EXPECT_EQ(Count(Paint(in), 0u), 400 * 300);
}

TEST_F(OverlayFixture, MarkersOnTheEdgesDrawnBeyondNot)
{
    struct Case {
        const char *name;
        Marker marker;
        bool drawn;
        QPoint centre;
    };
    // Here 4.02 m maps to pixel 402 and 2.53 m to about 304, both outside the 400 by 300 control,
    // and -0.02 m maps to -2.
    const Case cases[] = {
        {"inside", {1.0, 1.0}, true, {100, 120}},
        {"left and top edge", {0.0, 0.0}, true, {0, 0}},
        {"right edge", {4.0, 1.0}, true, {400, 120}},
        {"bottom edge", {1.0, 2.5}, true, {100, 300}},
        {"beyond the right edge", {4.02, 1.0}, false, {}},
        {"beyond the bottom edge", {1.0, 2.53}, false, {}},
        {"left of the image", {-0.02, 1.0}, false, {}},
    };
    for (const Case &c : cases) {
        OverlayInput in = Input();
        in.crosshairVisible = false;
        in.sizeIndex = 2;  // half size 9
        in.markers = {c.marker};
        const QImage image = Paint(in);
        if (!c.drawn) {
            EXPECT_EQ(Count(image, kMark) + Count(image, kNumber), 0) << c.name;
            continue;
        }
        // The cross must fit a square of half size 9 clipped to the image; for a centre at (400,
        // 120) that means columns 391 to 399.
        const QRect expected = QRect(c.centre - QPoint(9, 9), c.centre + QPoint(9, 9)) & image.rect();
        const QRect cross = Bounds(image, kMark);
        EXPECT_TRUE(expected.contains(cross)) << c.name;
        EXPECT_GE(Count(image, kMark), 9) << c.name;  // at least one arm inside
        EXPECT_GT(Count(image, kNumber), 0) << c.name;
    }
}

TEST_F(OverlayFixture, ListStopsAtItsEndAndNumbersFollowTheRows)
{
    OverlayInput in = Input();
    in.crosshairVisible = false;
    // These land on pixels (50, 60) and (200, 180), and the number boxes probed start 7 pixels
    // right of each.
    in.markers = {{0.5, 0.5}, {2.0, 1.5}};
    const QImage image = Paint(in);
    // Number 1 right of the first cross, number 2 right of the second.
    EXPECT_GT(Count(image, kNumber, QRect(57, 60, 20, 20)), 0);
    EXPECT_GT(Count(image, kNumber, QRect(207, 180, 20, 20)), 0);
    // A copy holding only the first marker must leave the second label's area empty.
    const QImage one = Paint([&] { OverlayInput i = in; i.markers.resize(1); return i; }());
    EXPECT_EQ(Count(one, kNumber, QRect(200, 170, 40, 40)), 0);
    // "1" and "2" differ, so the labels are the row numbers, not a constant.
    EXPECT_NE(Count(image, kNumber, QRect(57, 60, 20, 20)), Count(image, kNumber, QRect(207, 180, 20, 20)));
}

TEST_F(OverlayFixture, NumberPlacementNearRightAndBottomEdges)
{
    const QSize control(400, 300);
    struct Case {
        const char *name;
        double px, py;
        QPoint origin;
    };
    // Labels here are 12 by 15 and normally start 7 pixels right of the centre. If px + 19 passes
    // 400, the label ends 2 pixels left of the centre, while 381 + 19 = 400 still fits. If py + 15
    // passes 300, it moves up 15, so the corner gives (386, 285).
    const Case cases[] = {
        {"open space: right of the cross at its centre line", 100, 120, {107, 120}},
        {"near the right edge: ends 2 pixels left of the centre", 395, 120, {395 - 12 - 2, 120}},
        {"exactly fitting at the right edge stays right", 381, 120, {388, 120}},
        {"near the bottom edge: above the centre line", 100, 290, {107, 290 - 15}},
        {"bottom right corner", 400, 300, {386, 285}},
    };
    for (const Case &c : cases)
        EXPECT_EQ(MarkerLabelOrigin(c.px, c.py, 12, 15, control), c.origin) << c.name;

    OverlayInput in = Input();
    in.crosshairVisible = false;
    in.markers = {{3.98, 2.45}};  // pixel (398, 294)
    // The painted label must follow the same rule, ending at x 396 or less and not below row 294.
    const QRect number = Bounds(Paint(in), kNumber);
    EXPECT_LE(number.right(), 398 - 2);
    EXPECT_LE(number.bottom(), 294);
}

TEST(ColorFromTColor, RedInTheLowestByte)
{
    EXPECT_EQ(ColorFromTColor(0x00FFFF00u).rgb(), qRgb(0, 255, 255));  // aqua
    // Red comes from the lowest byte: 0x00332211 gives red 0x11, green 0x22 and blue 0x33.
    EXPECT_EQ(ColorFromTColor(0x00332211u).rgb(), qRgb(0x11, 0x22, 0x33));
}
