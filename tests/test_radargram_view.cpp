// The radargram, its overlay, the scope and the rulers as the main window
// shows them: sizes, pixels and the handlers that shift amplitudes.
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"
#include "view/MarkerOverlay.h"
#include "view/RadargramRender.h"
#include "view/RadargramView.h"

#include <gtest/gtest.h>

namespace {

// Opaque red as a QRgb, with alpha and red both 0xFF; the overlay test expects both crosshair
// lines in this colour.
constexpr QRgb kRed = 0xFFFF0000;

// Each test gets its own main window and temporary folder, and the window is shown before the test
// body runs, so sizes read later come from a laid-out window.
class RadargramView : public testing::Test {
protected:
    RadargramView() { f.ShowWindow(); }

    // Reads a generated scan into the shown scan as an open does.
    void Open(int traces = 300, int samples = 256)
    {
        DztSynth::Params p;
        p.traces = traces;
        p.samples = samples;
        // An ASSERT inside a helper returns from the helper alone, so a failed load ends Open but
        // the calling test goes on.
        ASSERT_TRUE(f.LoadScan(dir.WriteScan(QStringLiteral("line.dzt"), p)));
    }

    // Composes the layered image with its overlay and converts it to ARGB32, so pixel() yields
    // values that compare directly with kRed and 0xFFFF00FF.
    QImage Composed()
    {
        Bitmap32 out;
        w().Image321->Compose(out);
        return out.Image().convertToFormat(QImage::Format_ARGB32);
    }

    void AddMarkerRow(int row, double distance, double depth)
    {
        // Keeps at least one row past the written one: writing row 1 on a two-row grid grows it to
        // three rows.
        if (w().Grid1->RowCount() <= row + 1)
            w().Grid1->SetRowCount(row + 2);
        // Column 4 takes the distance and column 5 the depth, as text that MarkerList parses back
        // into numbers.
        w().Grid1->SetCell(4, row, NumberFormat::FloatToStr(distance));
        w().Grid1->SetCell(5, row, NumberFormat::FloatToStr(depth));
    }

    TF1 &w() { return *f.form; }
    MainWindowFixture f;
    TestDir dir;
};

}  // namespace

TEST_F(RadargramView, FittedRenderTakesScrollBoxHeightThenKeepsZoom)
{
    Open();
    DrawDzt(w());
    LayeredImage &image = *w().Image321;
    const int viewportHeight = w().ScrollBox1->viewport()->height();
    EXPECT_EQ(image.width(), 300);
    // The fitted render takes its height from the viewport rather than from the sample count.
    EXPECT_EQ(image.height(), viewportHeight);
    EXPECT_TRUE(image.Hint().isEmpty());
    EXPECT_EQ(image.Scale, LayeredImage::ScaleMode::Stretch);
    EXPECT_EQ(image.LayerCount(), 1);
    EXPECT_EQ(w().ScrollBox1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOff);

    // The bitmap is exactly the rendered radargram.
    QImage expected;
    // The reference is rendered from the same scan, gain and colour map globals, and both sides
    // are compared as RGB32 so that a difference in format alone cannot fail the check.
    ASSERT_TRUE(RenderRadargram(RenderInput{MainScan, MainZoneGain, MainColorMap}, expected));
    EXPECT_EQ(image.Bitmap.Image().convertToFormat(QImage::Format_RGB32), expected);

    // After a width change the next render keeps 620 instead of going back to 300, and it adds no
    // second layer.
    image.resize(620, image.height());  // a zoom
    DrawDzt(w());
    EXPECT_EQ(image.width(), 620);
    EXPECT_EQ(image.LayerCount(), 1);
}

TEST_F(RadargramView, OriginalSizeViewShowsEverySamplePixel)
{
    Open(180, 400);
    w().N24->SetChecked(true);
    DrawDzt(w());
    // Original size leaves out the samples before time zero: 400 samples with time zero at sample
    // t give 400 − t rows.
    EXPECT_EQ(w().Image321->size(), QSize(180, 400 - MainScan->timeZeroSample));
    EXPECT_EQ(w().Image321->Scale, LayeredImage::ScaleMode::Normal);
    EXPECT_EQ(w().ScrollBox1->verticalScrollBarPolicy(), Qt::ScrollBarAlwaysOn);
    EXPECT_EQ(w().Image321->Hint(), QStringLiteral("DrawDzt"));  // kept for the next fitted render
}

TEST_F(RadargramView, ScanOfOneTraceLeavesImageAlone)
{
    Open(1, 256);
    const QSize before = w().Image321->size();
    DrawDzt(w());
    EXPECT_EQ(w().Image321->size(), before);
    // With one trace DrawDzt draws nothing, so no layer is added.
    EXPECT_EQ(w().Image321->LayerCount(), 0);
}

TEST_F(RadargramView, OverlayDrawsCrosshairAndMarkersOverTheImage)
{
    Open();
    w().N24->SetChecked(true);  // one image pixel per trace and sample
    DrawDzt(w());
    CrosshairX = 40;
    CrosshairY = 30;
    CrosshairVisible = true;
    w().csMarkCol->SetSelectedColor(0x00FF00FF);  // magenta as 0x00BBGGRR
    double px, py;
    // The marker sits at half the scan's distance and depth range, converted to pixels for the
    // current image size.
    const double distance = MainScan->distEnd / 2, depth = MainScan->depthEnd / 2;
    MainScan->WorldToPixel(distance, depth, w().Image321->width(), w().Image321->height(), px, py);
    AddMarkerRow(1, distance, depth);

    QImage shown = Composed();
    // (40, 5) lies on the vertical line through x 40, away from the crosshair row 30, and (200,
    // 30) lies on the horizontal line.
    EXPECT_EQ(shown.pixel(40, 5), kRed);
    EXPECT_EQ(shown.pixel(200, 30), kRed);
    // 0x00FF00FF read as 0x00BBGGRR is blue FF, green 00, red FF, which is 0xFFFF00FF as an opaque
    // QRgb; the check looks two pixels above the marker's centre.
    EXPECT_EQ(shown.pixel(static_cast<int>(px), static_cast<int>(py) - 2), 0xFFFF00FFu);

    // Delete-marking mode hides the crosshair; a marker stays.
    w().pmDelMarkMode->SetChecked(true);
    PressX = PressY = LastMouseX = LastMouseY = 0;
    shown = Composed();
    EXPECT_NE(shown.pixel(40, 5), kRed);
    EXPECT_EQ(shown.pixel(static_cast<int>(px), static_cast<int>(py) - 2), 0xFFFF00FFu);

    // Without a loaded scan the overlay draws nothing.
    w().pmDelMarkMode->SetChecked(false);
    w().ScanLoaded = 0;
    shown = Composed();
    EXPECT_NE(shown.pixel(40, 5), kRed);
}

TEST_F(RadargramView, MarkerListEndsAtFirstEmptyOrBrokenCell)
{
    AddMarkerRow(1, 1.0, 0.5);
    AddMarkerRow(2, 2.0, 0.25);
    AddMarkerRow(4, 3.0, 0.75);  // after an empty row: not listed
    // Writing row 4 grows the grid to six rows and leaves row 3 empty, so the list stops after row
    // 2.
    EXPECT_EQ(MarkerList(w()), (std::vector<Marker>{{1.0, 0.5}, {2.0, 0.25}}));
    w().Grid1->SetCell(5, 2, QStringLiteral("abc"));
    EXPECT_EQ(MarkerList(w()).size(), 1u);
}

TEST_F(RadargramView, ScopeAndRulersFollowTheImageRows)
{
    Open();
    DrawDzt(w());
    w().PaintScope->RenderBuffer();
    w().PaintLeftRuler->RenderBuffer();
    w().PaintTopRuler->RenderBuffer();
    const QRect image = w().Image321->geometry();
    EXPECT_EQ(w().PaintScope->geometry().top(), image.top());
    EXPECT_EQ(w().PaintScope->height(), image.height());
    EXPECT_EQ(w().PaintLeftRuler->height(), image.height());
    EXPECT_EQ(w().PaintTopRuler->width(), image.width());
    // Labels and ticks were drawn: the rulers are not blank.
    const QImage ruler = w().PaintLeftRuler->Buffer.Image();
    // Counts pixels whose grey level is below 128; more than 50 shows that ticks or labels were
    // drawn.
    int dark = 0;
    for (int y = 0; y < ruler.height(); ++y)
        for (int x = 0; x < ruler.width(); ++x)
            dark += qGray(ruler.pixel(x, y)) < 128;
    EXPECT_GT(dark, 50);

    // A hand-set step with an empty text turns the ruler automatic.
    w().PaintLeftRuler->Tag = 1;
    w().PaintLeftRuler->SetHint(QString());
    w().PaintLeftRuler->RenderBuffer();
    EXPECT_EQ(w().PaintLeftRuler->Tag, 0);
    // A step that is not a number is painted with the automatic step.
    w().PaintTopRuler->Tag = 1;
    w().PaintTopRuler->SetHint(QStringLiteral("abc"));
    w().PaintTopRuler->RenderBuffer();
    EXPECT_EQ(w().PaintTopRuler->Tag, 1);
}

TEST_F(RadargramView, TooFarButtonBringsTheTailToZero)
{
    Open();
    DrawDzt(w());
    MainScan->ShiftAmplitude(1.5);  // every curve far to the right
    LastMouseX = 100;
    LastMouseY = 40;
    w().PaintScope->RenderBuffer();
    EXPECT_TRUE(w().btnTooRight->isVisibleTo(&w()));
    EXPECT_FALSE(w().btnTooLeft->isVisibleTo(&w()));
    EXPECT_EQ(w().btnTooRight->y(), 40);
    const double tail = ScopeTailValue;
    // Maps the pointer column to a trace, rounding to nearest: at the fitted width of 300 there is
    // one pixel per trace, so x 100 gives trace 100, and at width 600 it would give 100 / 2 + 0.5,
    // which is trace 50.
    const int trace = static_cast<int>(LastMouseX / (w().Image321->width() / 300.0) + 0.5);
    w().btnTooRightClick(w().btnTooRight);
    // The gained last visible sample of that trace is brought to zero, and the scan's total shift
    // falls by the tail value.
    EXPECT_NEAR(MainScan->GainedSample(trace, MainScan->VisibleSampleCount() - 1, -9999), 0.0, 1e-9);
    EXPECT_NEAR(MainScan->shiftedY, 1.5 - tail, 1e-9);
}

TEST_F(RadargramView, ScopeMoveModeAndShiftHandlers)
{
    Open();
    DrawDzt(w());
    LastMouseY = 77;
    // The first click turns move mode on, setting Tag 1, showing the step edit at the pointer row
    // and changing the menu text; a second click turns it off.
    w().N20Click(w().N20);
    EXPECT_EQ(w().N20->Tag, 1);
    EXPECT_TRUE(w().Edit2->isVisibleTo(&w()));
    EXPECT_EQ(w().Edit2->y(), 77);
    EXPECT_EQ(w().N20->text(), QStringLiteral("스코프 이동 끄기"));
    const double before = MainScan->samples[10][50];
    w().Edit2->setText(QStringLiteral("0.25"));
    w().btnToRightClick(w().btnToRight);
    // Adding 0.25 is checked as exact, while subtracting it back is checked within a tolerance.
    EXPECT_DOUBLE_EQ(MainScan->samples[10][50], before + 0.25);
    w().btnToLeftClick(w().btnToLeft);
    EXPECT_NEAR(MainScan->samples[10][50], before, 1e-12);
    w().N19Click(w().N19);
    EXPECT_EQ(MainScan->samples[10][MainScan->samplesPerTrace - 1], 0.0);
    w().N20Click(w().N20);
    EXPECT_EQ(w().N20->Tag, 0);
    EXPECT_FALSE(w().Edit2->isVisibleTo(&w()));

    w().N17Click(w().N17);
    EXPECT_FALSE(w().PanelScope->isVisibleTo(&w()));
    EXPECT_EQ(w().N17->text(), QStringLiteral("스코프창 보이기"));
}
