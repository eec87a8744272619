// The view controls of the main window: zoom, fitting the image height, the
// left-right flip with its markers, the data panel, the original-size view
// and the diagnostic number on the file-name label.
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFixture.h"
#include "view/RadargramRender.h"
#include "view/RadargramView.h"
#include "view/ZoomFactors.h"

#include <QApplication>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// Zoom positions run from -10 to 10. Per the table, 0 keeps the trace count, 1 gives 1.2 times, 6
// gives 2.25 times, 10 gives 4 times and -10 gives 0.05 times (1000 traces give 50). Positions
// past ±10 keep the trace count. Widths above 32766 come back as 30000 (9000 × 4 = 36000 gives
// 30000). A width under one pixel becomes 1 (2 × 0.05 gives 1).
TEST(ZoomWidth, FactorTimesVisibleTracesWithItsLimits)
{
    struct Case {
        int position;
        int traces;
        int width;
    };
    const Case cases[] = {
        {-10, 1000, 50},   {-1, 1000, 900},    {0, 1000, 1000},   {1, 1000, 1200},  {6, 1000, 2250},
        {10, 1000, 4000},  {9, 9000, 27000},   {10, 9000, 30000}, {0, 32766, 32766}, {5, 16383, 32766},
        {5, 16384, 30000}, {11, 700, 700},     {-11, 700, 700},   {-10, 2, 1},       {-10, 30, 1},
    };
    for (const Case &c : cases)
        EXPECT_EQ(ZoomedImageWidth(c.position, c.traces), c.width) << c.position << " x " << c.traces;
}

class ViewControls : public testing::Test {
protected:
    // Showing the window and running its events lays it out, so the scroll box viewport has the
    // height that the fit tests compare against.
    ViewControls()
    {
        w().resize(1400, 900);
        w().show();
        QApplication::processEvents();
    }

    // A scan whose samples tell their trace apart, drawn in the fitted view.
    void Open(int traces = 300, int samples = 200)
    {
        // MainScan is shared by the whole program, so each Open frees the previous scan before
        // replacing it.
        delete MainScan;
        MainScan = MakeScan(traces, samples, [](int t, int s) { return std::sin(t * 0.37) * 0.5 + s * 0.001; }).release();
        // Zoom and flip act only while ScanLoaded is set; the test without a scan shows them doing
        // nothing.
        w().ScanLoaded = 1;
        w().Image321->SetHint(QStringLiteral("DrawDzt"));
        DrawDzt(w());
    }

    void AddMarker(int row, double distance, double depth)
    {
        // The grid needs one row beyond the marker row, so it grows to row + 2 rows. Columns 4 and
        // 5 hold the distance and depth as FloatToStr text.
        if (w().Grid1->RowCount() <= row + 1)
            w().Grid1->SetRowCount(row + 2);
        w().Grid1->SetCell(4, row, NumberFormat::FloatToStr(distance));
        w().Grid1->SetCell(5, row, NumberFormat::FloatToStr(depth));
    }

    int Viewport() { return w().ScrollBox1->viewport()->height(); }
    QImage Shown() { return w().Image321->Bitmap.Image().convertToFormat(QImage::Format_RGB32); }

    TF1 &w() { return *f.form; }
    MainWindowFixture f;
};

TEST_F(ViewControls, ZoomSetsImageAndRulerWidthOnly)
{
    Open();
    const int height = w().Image321->height();
    // The default 300 traces give 15 pixels at -10 (0.05 times), 1200 at 10 and 480 at 3 (1.6
    // times). The height never changes.
    for (const auto &[position, width] : {std::pair{-10, 15}, {10, 1200}, {3, 480}}) {
        w().AdvTrackBar1->SetPosition(position);
        EXPECT_EQ(w().Image321->width(), width) << position;
        EXPECT_EQ(w().PaintTopRuler->width(), width) << position;
        EXPECT_EQ(w().Image321->height(), height);
    }
    // The zoom group's double click goes back to 1.0; at 0 it changes nothing.
    w().AdvGroupBox1DblClick(w().AdvGroupBox1);
    EXPECT_EQ(w().AdvTrackBar1->Position(), 0);
    EXPECT_EQ(w().Image321->width(), 300);
    // With the zoom already at 0, a hand-set width of 777 survives the double click.
    w().Image321->resize(777, height);
    w().AdvGroupBox1DblClick(w().AdvGroupBox1);
    EXPECT_EQ(w().Image321->width(), 777);
}

TEST_F(ViewControls, ZoomAndFlipDoNothingWithoutAScan)
{
    const QSize size = w().Image321->size();
    w().AdvTrackBar1->SetPosition(10);
    EXPECT_EQ(w().Image321->size(), size);
    w().btnLRConv->click();
    EXPECT_EQ(w().btnLRConv->Tag, 0);
}

TEST_F(ViewControls, FlipMirrorsScanAndMarkersAndTwoFlipsRestoreThem)
{
    Open();
    AddMarker(1, 1.25, 0.5);
    AddMarker(2, 5.0, 1.75);
    const QImage before = Shown();
    const double firstTrace = MainScan->samples[0][100];
    const double lastTrace = MainScan->samples[299][100];

    w().btnLRConv->click();
    EXPECT_EQ(w().btnLRConv->Tag, 1);
    EXPECT_EQ(MainScan->samples[0][100], lastTrace);
    EXPECT_EQ(MainScan->samples[299][100], firstTrace);
    // The scan's distance ends at 6.0, so 1.25 becomes 4.75 and 5.0 becomes 1.0. Depths stay the
    // same. The list comes back in table order.
    const std::vector<Marker> flipped = MarkerList(w());
    ASSERT_EQ(flipped.size(), 2u);
    EXPECT_DOUBLE_EQ(flipped[0].distance, 6.0 - 1.25);
    EXPECT_DOUBLE_EQ(flipped[0].depth, 0.5);
    EXPECT_DOUBLE_EQ(flipped[1].distance, 1.0);
    EXPECT_EQ(w().Grid1->Cell(1, 1), QStringLiteral("4.750"));  // the shown table recomputed, in metres
    QImage expected;
    ASSERT_TRUE(RenderRadargram(RenderInput{MainScan, MainZoneGain, MainColorMap}, expected));
    // The shown image must equal a fresh render of the flipped scan. The flip does not set
    // MarkingModified.
    EXPECT_EQ(Shown(), expected);
    EXPECT_FALSE(MarkingModified);

    w().btnLRConv->click();
    EXPECT_EQ(w().btnLRConv->Tag, 0);
    EXPECT_EQ(MainScan->samples[0][100], firstTrace);
    EXPECT_EQ(MarkerList(w()), (std::vector<Marker>{{1.25, 0.5}, {5.0, 1.75}}));
    // The flip empties the first two samples of every trace; the rest is back.
    EXPECT_EQ(Shown().copy(0, 2, before.width(), before.height() - 2),
              before.copy(0, 2, before.width(), before.height() - 2));
    EXPECT_FALSE(MarkingModified);
}

TEST_F(ViewControls, FlipLeavesMarkersJustReadFromAMarkingFile)
{
    Open();
    AddMarker(1, 1.25, 0.5);
    // With Grid1's Tag at 1 the flip leaves the markers as they are. It still sets btnLRConv's Tag
    // to 0, even when it held another value such as 5.
    w().Grid1->Tag = 1;
    w().btnLRConv->Tag = 5;  // a marking file may hold another value
    w().btnLRConv->click();
    EXPECT_EQ(w().btnLRConv->Tag, 0);
    EXPECT_EQ(MarkerList(w()), (std::vector<Marker>{{1.25, 0.5}}));
}

TEST_F(ViewControls, ResizeFitsImageHeightAndScalesCrosshair)
{
    Open();
    const int width = w().Image321->width();
    w().Image321->resize(width, 2 * Viewport());
    CrosshairX = 40;
    CrosshairY = 100;
    LastMouseY = 70;
    // The fit scales CrosshairY by the new height over the old: 100 × V / (2 × V) = 50. CrosshairX
    // and LastMouseY stay untouched.
    w().ScrollBox1Resize(w().ScrollBox3);
    EXPECT_EQ(w().Image321->size(), QSize(width, Viewport()));
    EXPECT_DOUBLE_EQ(CrosshairY, 50);
    EXPECT_EQ(CrosshairX, 40);
    EXPECT_EQ(LastMouseY, 70);

    // An image without height gives no scale: the crosshair stays.
    w().Image321->resize(width, 0);
    w().ScrollBox1Resize(w().ScrollBox1);
    EXPECT_EQ(w().Image321->height(), Viewport());
    EXPECT_DOUBLE_EQ(CrosshairY, 50);

    // In the original-size view the image height and the crosshair stay.
    w().N24->SetChecked(true);
    w().Image321->resize(width, 3 * Viewport());
    w().ScrollBox1Resize(w().ScrollBox1);
    EXPECT_EQ(w().Image321->height(), 3 * Viewport());
    EXPECT_DOUBLE_EQ(CrosshairY, 50);
}

TEST_F(ViewControls, WindowResizeRunsTheFit)
{
    Open();
    CrosshairY = 120;
    const int before = w().Image321->height();
    w().resize(1400, 700);
    QApplication::processEvents();
    ASSERT_NE(Viewport(), before);
    EXPECT_EQ(w().Image321->height(), Viewport());
    // A window resize reaches the same fit through the layout, so CrosshairY scales by the new
    // viewport height over the old one.
    EXPECT_NEAR(CrosshairY, 120.0 * Viewport() / before, 1e-9);
}

TEST_F(ViewControls, OriginalSizeViewResetsAndLocksTheZoom)
{
    Open(300, 200);
    w().AdvTrackBar1->SetPosition(5);
    // Position 5 doubles the width: 300 traces become 600 pixels.
    ASSERT_EQ(w().Image321->width(), 600);
    LastMouseX = 33;
    LastMouseY = 44;

    // The original-size view shows one pixel per trace and sample (300 × 200). It drops the
    // stretch, resets the zoom to 0 and disables it, and moves the crosshair to the last mouse
    // position (33, 44).
    w().N24->trigger();  // as a pick in the image's menu
    EXPECT_TRUE(w().N24->Checked());
    EXPECT_EQ(w().Image321->size(), QSize(300, 200));
    EXPECT_EQ(w().Image321->Scale, LayeredImage::ScaleMode::Normal);
    EXPECT_EQ(w().AdvTrackBar1->Position(), 0);
    EXPECT_FALSE(w().AdvTrackBar1->isEnabled());
    EXPECT_EQ(w().PaintTopRuler->width(), 300);
    EXPECT_EQ(CrosshairX, 33);
    EXPECT_EQ(CrosshairY, 44);
    EXPECT_EQ(w().PaintLeftRuler->height(), 200);  // the depth ruler follows the image rows

    w().N24->trigger();
    EXPECT_FALSE(w().N24->Checked());
    EXPECT_TRUE(w().AdvTrackBar1->isEnabled());
    EXPECT_EQ(w().AdvTrackBar1->Position(), 0);
    // Leaving the view re-enables the zoom at 0 and fits the height to the viewport again.
    EXPECT_EQ(w().Image321->size(), QSize(300, Viewport()));
    EXPECT_EQ(w().Image321->Scale, LayeredImage::ScaleMode::Stretch);
}

TEST_F(ViewControls, OriginalSizeViewWithoutAScanOnlySwitchesTheMode)
{
    LastMouseX = 5;
    LastMouseY = 6;
    w().N24Click(w().N24);
    EXPECT_TRUE(w().N24->Checked());
    EXPECT_FALSE(w().AdvTrackBar1->isEnabled());
    EXPECT_EQ(CrosshairX, 5);
    EXPECT_EQ(CrosshairY, 6);
    // Without a scan the crosshair still takes the last mouse position, but the image gets no
    // layer.
    EXPECT_EQ(w().Image321->LayerCount(), 0);
}

TEST_F(ViewControls, DataPanelToggles)
{
    w().N16->trigger();
    EXPECT_TRUE(w().Panel3->isHidden());
    // The zoom track bar lives inside Panel3, so hiding the panel hides it too.
    EXPECT_FALSE(w().AdvTrackBar1->isVisible());  // the zoom sits in the data panel
    EXPECT_EQ(w().N16->Caption(), QStringLiteral("데이터창 보이기"));
    w().N16->trigger();
    EXPECT_FALSE(w().Panel3->isHidden());
    EXPECT_EQ(w().N16->Caption(), QStringLiteral("데이터창 숨기기"));
}

TEST_F(ViewControls, FileNameDoubleClickShowsTheSameTimeWithOrWithoutAScan)
{
    w().LabelFNDblClick(w().LabelFN);
    Open();
    MainScan->dielectric = 12;
    // A dielectric of 12 leaves the text unchanged; the number does not depend on the scan.
    w().LabelFNDblClick(w().LabelFN);
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[0].kind, QStringLiteral("message"));
    EXPECT_EQ(f.dialogs.shown[0].text, f.dialogs.shown[1].text);
    const auto ns = NumberFormat::ParseFloat(f.dialogs.shown[0].text);
    ASSERT_TRUE(ns);
    // 0.421 × 2 × √6 / 0.3 = 2.0625 / 0.3 ≈ 6.875.
    EXPECT_NEAR(*ns, 0.421 * 2 * std::sqrt(6.0) / 0.3, 1e-9);  // metres per nanosecond in vacuum: 0.3
    EXPECT_NEAR(*ns, 6.875, 1e-3);
}

}  // namespace
