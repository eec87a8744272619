// Marker operations on the marker table and the image's mouse and keys:
// where markers go, which ones a search or a rectangle finds (edges), the
// transforms, the menu commands and the mode switches.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"
#include "view/MarkerOperations.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

namespace {

// A window with a small scan open, the image one pixel per trace and sample.
struct Marking : MainWindowFixture {
    TestDir dir;
    TF1 &w;
    Marking() : w(*form)
    {
        // Opening must succeed and be applied before the image is sized from the visible trace and
        // sample counts.
        EXPECT_EQ(OpenDztDzm(w, ScanFiles::WriteScan(dir, QStringLiteral("m.dzt"))), kOpened);
        ApplyLoadedFile(w);
        w.Image321->resize(MainScan->VisibleTraceCount(), MainScan->VisibleSampleCount());
        // Cleared so the image's key handler acts; while it is true, keys pass on untouched, as
        // the space-key test shows.
        FirstShowPending = false;
    }
    // Blanks the distance (column 4) and depth (column 5) cells in every row below row 0, then
    // writes the pairs from row 1 down.
    void Put(const std::vector<std::pair<const char *, const char *>> &markers)
    {
        for (int r = 1; r < w.Grid1->RowCount(); ++r)
            w.Grid1->SetCell(4, r, QString()), w.Grid1->SetCell(5, r, QString());
        for (size_t i = 0; i < markers.size(); ++i) {
            w.Grid1->SetCell(4, static_cast<int>(i) + 1, QString::fromUtf8(markers[i].first));
            w.Grid1->SetCell(5, static_cast<int>(i) + 1, QString::fromUtf8(markers[i].second));
        }
    }
    QStringList Distances() const
    {
        QStringList out;
        // Stops at the first empty distance cell, so a marker below a gap is not listed.
        for (int r = 1; r < w.Grid1->RowCount() && !w.Grid1->Cell(4, r).isEmpty(); ++r)
            out << w.Grid1->Cell(4, r);
        return out;
    }
    QPointF PixelOf(double d, double z) const
    {
        double x = 0, y = 0;
        MainScan->WorldToPixel(d, z, w.Image321->width(), w.Image321->height(), x, y);
        return {x, y};
    }
};

TEST(MarkerOperations, AddGoesToTheEndRoundedAndGrowsAFullTable)
{
    Marking m;
    // Stored with three decimals: 1.23456 becomes "1.235" and 0.98765 becomes "0.988".
    AddMarker(m.w, 1.23456, 0.98765);
    EXPECT_EQ(m.w.Grid1->Cell(4, 1), QStringLiteral("1.235"));
    EXPECT_EQ(m.w.Grid1->Cell(5, 1), QStringLiteral("0.988"));
    EXPECT_TRUE(MarkingModified);
    // Rows 1 to 39 of the 40-row table are filled, so the next add appends row 40 and numbers it
    // "40" in column 0.
    for (int r = 1; r < 40; ++r)
        m.w.Grid1->SetCell(4, r, QStringLiteral("1")), m.w.Grid1->SetCell(5, r, QStringLiteral("1"));
    AddMarker(m.w, 2, 2);
    EXPECT_EQ(m.w.Grid1->RowCount(), 41);
    EXPECT_EQ(m.w.Grid1->Cell(4, 40), QStringLiteral("2.000"));
    EXPECT_EQ(m.w.Grid1->Cell(0, 40), QStringLiteral("40"));
}

struct FindCase {
    const char *label;
    std::vector<std::pair<const char *, const char *>> markers;
    int row;
};

class Find : public testing::TestWithParam<FindCase> {};

TEST_P(Find, WithinBothTolerancesInclusive)
{
    Marking m;
    m.Put(GetParam().markers);
    // Tolerances are 0.25 in distance and 0.1 in depth around (1.0, 0.5). A marker at exactly 1.25
    // and 0.6 still matches, 1.3 or 0.65 do not, and no match returns -1.
    EXPECT_EQ(FindMarker(m.w, 1.0, 0.5, 0.25, 0.1), GetParam().row);
}

// In UpperOfTwo rows 2 and 3 both match and row 2 wins; a distance that is not a number leaves its
// row out.
INSTANTIATE_TEST_SUITE_P(
    MarkerOperations, Find,
    testing::Values(FindCase{"OnTheToleranceEdge", {{"1.25", "0.6"}}, 1}, FindCase{"JustBeyond", {{"1.3", "0.5"}}, -1},
                    FindCase{"DepthBeyond", {{"1.0", "0.65"}}, -1},
                    FindCase{"UpperOfTwo", {{"3", "3"}, {"0.9", "0.45"}, {"1.0", "0.5"}}, 2},
                    FindCase{"NotANumberPassedOver", {{"x", "0.5"}, {"1.0", "0.5"}}, 2}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(MarkerOperations, FindLooksPastTheEndOfTheList)
{
    Marking m;
    m.Put({{"5", "5"}});
    m.w.Grid1->SetCell(4, 3, QStringLiteral("1.0"));
    m.w.Grid1->SetCell(5, 3, QStringLiteral("0.5"));
    // Row 2 is empty, yet the search still reaches row 3; with zero tolerances only an exact match
    // counts.
    EXPECT_EQ(FindMarker(m.w, 1.0, 0.5, 0, 0), 3);
}

TEST(MarkerOperations, RectangleTakesTheBottomEdgeButNotTheRightOne)
{
    Marking m;
    m.Put({{"0.5", "0.5"}, {"1.0", "0.5"}, {"1.5", "0.8"}});
    const QPointF a = m.PixelOf(0.5, 0.5), b = m.PixelOf(1.0, 0.5), c = m.PixelOf(1.5, 0.8);
    // From the first marker's pixel to the second's x (right edge) and the
    // third's y (bottom edge): only the first is inside.
    m.dialogs.yesNo.push_back(false);
    // The corners come in any order and span a.x to b.x and a.y to c.y. The first marker, on the
    // left and top edges, is inside. The second, on the right edge, and the third, right of b.x,
    // are not, so the count is 1.
    DeleteMarkersInRect(m.w, b.x(), c.y(), a.x(), a.y());
    ASSERT_EQ(m.dialogs.shown.size(), 1u);
    EXPECT_EQ(m.dialogs.shown[0].text, QStringLiteral("1 개의 마커를 삭제할까요?"));
    EXPECT_EQ(m.w.Grid1->Cell(0, 1), QStringLiteral("1"));  // No: its number is back
    EXPECT_EQ(m.Distances().size(), 3);

    m.dialogs.yesNo.push_back(true);
    // Widened one pixel past the third marker, with its depth as the bottom edge, the rectangle
    // holds all three, and Yes removes them.
    DeleteMarkersInRect(m.w, a.x(), a.y(), c.x() + 1, c.y());  // bottom edge at the third marker
    EXPECT_EQ(m.dialogs.shown.back().text, QStringLiteral("3 개의 마커를 삭제할까요?"));
    EXPECT_TRUE(m.Distances().isEmpty());
}

TEST(MarkerOperations, EmptyRectangleAsksNothingYetCountsAsAChange)
{
    Marking m;
    m.Put({{"0.5", "0.5"}});
    const QPointF a = m.PixelOf(0.5, 0.5);
    MarkingModified = false;
    // A zero-width rectangle finds nothing, so no question is asked, yet the table is marked
    // changed and the marker stays.
    DeleteMarkersInRect(m.w, a.x(), 0, a.x(), 500);  // zero width
    EXPECT_TRUE(m.dialogs.shown.empty());
    EXPECT_TRUE(MarkingModified);
    EXPECT_EQ(m.Distances(), QStringList{QStringLiteral("0.5")});
}

TEST(MarkerOperations, ShiftWithCropKeepsTheMarkersInsideInOrder)
{
    Marking m;
    MainScan->distEnd = 10.0;
    m.Put({{"1.5", "0.1"}, {"2.0", "0.2"}, {"12.0", "0.3"}, {"12.5", "0.4"}});
    // Shifting by 2.0 with crop against distEnd 10 gives -0.5 (dropped), 0, 10 (kept on the end)
    // and 10.5 (dropped); the kept rows close up and keep their depths.
    TransformMarkers(m.w, kTransformShiftCrop, 2.0, MarkerAxes::Of(*MainScan));
    EXPECT_EQ(m.Distances(), (QStringList{QStringLiteral("0"), QStringLiteral("10")}));
    EXPECT_EQ(m.w.Grid1->Cell(5, 2), QStringLiteral("0.3"));
}

TEST(MarkerOperations, FlipTwiceRestoresAndScaleMultipliesDepths)
{
    Marking m;
    MainScan->distEnd = 10.0;
    m.Put({{"1.5", "0.5"}, {"7.25", "1.25"}});
    // Flipping maps d to distEnd - d, so 1.5 becomes 8.5 and 7.25 becomes 2.75; a second flip
    // restores the originals.
    TransformMarkers(m.w, kTransformFlip, 0, MarkerAxes::Of(*MainScan));
    EXPECT_EQ(m.Distances(), (QStringList{QStringLiteral("8.5"), QStringLiteral("2.75")}));
    TransformMarkers(m.w, kTransformFlip, 0, MarkerAxes::Of(*MainScan));
    EXPECT_EQ(m.Distances(), (QStringList{QStringLiteral("1.5"), QStringLiteral("7.25")}));
    // Scaling by 2.0 doubles only the depth in column 5, so 1.25 becomes 2.5.
    TransformMarkers(m.w, kTransformDepthScale, 2.0, MarkerAxes::Of(*MainScan));
    EXPECT_EQ(m.w.Grid1->Cell(5, 2), QStringLiteral("2.5"));
    m.w.Grid1->Tag = 1;  // markers just read from a marking file stay
    // With Tag 1, each of the three transforms leaves the distances as they were.
    for (int mode : {kTransformFlip, kTransformDepthScale, kTransformShiftCrop})
        TransformMarkers(m.w, mode, 3.0, MarkerAxes::Of(*MainScan));
    EXPECT_EQ(m.Distances(), (QStringList{QStringLiteral("1.5"), QStringLiteral("7.25")}));
    EXPECT_FALSE(MarkingModified);
}

TEST(MarkerOperations, DeleteSelectedBlockAndDeleteAll)
{
    Marking m;
    m.Put({{"1", "1"}, {"2", "1"}, {"3", "1"}, {"4", "1"}, {"5", "1"}});
    m.w.Grid1->selectRow(2);
    m.w.Grid1->setRangeSelected(QTableWidgetSelectionRange(4, 0, 4, 5), true);
    int key = Qt::Key_Delete;
    // The delete key removes the whole block from the top selected row to the bottom one, rows 2
    // to 4, including row 3 that was never selected.
    m.w.Grid1KeyDown(m.w.Grid1, key, Qt::NoModifier);  // rows 2 to 4 go, row 3 with them
    EXPECT_EQ(m.Distances(), (QStringList{QStringLiteral("1"), QStringLiteral("5")}));

    m.w.Grid1->clearSelection();
    m.w.Grid1->selectRow(10);  // below the markers
    MarkingModified = false;
    // With the selection below the last marker nothing is removed, yet the table is still marked
    // changed.
    m.w.N7Click(m.w.N7);
    EXPECT_EQ(m.Distances().size(), 2);
    EXPECT_TRUE(MarkingModified);

    m.w.Grid1->SetRowCount(45);
    // Deleting everything blanks all markers and shrinks the 45-row table back to 40 rows.
    m.w.N9Click(m.w.N9);
    EXPECT_TRUE(m.Distances().isEmpty());
    EXPECT_EQ(m.w.Grid1->RowCount(), 40);
    MarkingModified = false;
    m.w.N9Click(m.w.N9);  // nothing to delete: no change at all
    EXPECT_FALSE(MarkingModified);
}

TEST(MarkerModes, MarkingNeedsAScanAndTheModesExcludeEachOther)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    w.N8->trigger();
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("자료가 없습니다."));
    EXPECT_FALSE(w.N8->Checked());
    w.ScanLoaded = 1;
    // With a scan loaded, the menu item and the checkbox switch on together.
    w.N8->trigger();
    EXPECT_TRUE(w.cbMarking->Checked());
    // Delete mode turns both marking controls off, and the checkbox turns delete mode off again;
    // the menu item then switches both off.
    w.pmDelMarkMode->trigger();
    EXPECT_TRUE(w.pmDelMarkMode->Checked());
    EXPECT_FALSE(w.N8->Checked());
    EXPECT_FALSE(w.cbMarking->Checked());
    w.cbMarking->click();
    EXPECT_TRUE(w.N8->Checked());
    EXPECT_FALSE(w.pmDelMarkMode->Checked());
    w.N8->trigger();
    EXPECT_FALSE(w.N8->Checked());
    EXPECT_FALSE(w.cbMarking->Checked());
}

TEST(MarkerModes, ColourSelectorShowsItsColour)
{
    MainWindowFixture f;
    f.form->csMarkCol->SetSelectedColor(0x0000FF);
    // Closing the drop-down copies the selected colour to the selector's face.
    f.form->csMarkColDropDownClose(f.form->csMarkCol);
    EXPECT_EQ(f.form->csMarkCol->FaceColor(), 0x0000FFu);
    f.form->csNumCol->SetSelectedColor(0x00FF00);
    f.form->csNumColDropDownClose(f.form->csNumCol);
    EXPECT_EQ(f.form->csNumCol->FaceColor(), 0x00FF00u);
}

// ---- the image's mouse and keys

TEST(ImageMouse, DragIsClampedToTheImageAndShowsThePosition)
{
    Marking m;
    TF1 &w = m.w;
    const int W = w.Image321->width(), H = w.Image321->height();
    // Unit tags of 0 show metres with three decimals.
    w.lblDistUnit->Tag = 0;
    w.lblDepthUnit->Tag = 0;
    w.Image321MouseMove(w.Image321, Qt::NoButton, Qt::NoModifier, 0, 0);
    EXPECT_EQ(w.StatusBar1->PanelText(0), QStringLiteral("0.000M / 0.000M"));
    EXPECT_EQ(w.StatusBar1->PanelText(1), QString());  // a plain move leaves panel 1
    // A left-button drag outside the image clamps the crosshair to (0, H), the full height rather
    // than H - 1, and copies panel 0 into panel 1 after "RL: ".
    w.Image321MouseMove(w.Image321, Qt::LeftButton, Qt::NoModifier, -40, H + 30);
    EXPECT_EQ(CrosshairX, 0);
    EXPECT_EQ(CrosshairY, H);
    EXPECT_EQ(w.StatusBar1->PanelText(1), QStringLiteral("RL: ") + w.StatusBar1->PanelText(0));
    QKeyEvent left(QEvent::KeyPress, Qt::Key_Left, Qt::NoModifier);
    // The left key is consumed, but the crosshair does not go below 0.
    EXPECT_TRUE(w.ImageKeyWndProc(&left));
    EXPECT_EQ(CrosshairX, 0);
    // Distance tag 1 gives centimetres with one decimal, and depth tag 2 reads 0.0mm at depth
    // zero.
    w.lblDistUnit->Tag = 1;
    w.lblDepthUnit->Tag = 2;
    w.Image321MouseMove(w.Image321, Qt::NoButton, Qt::NoModifier, W, 0);
    double d = 0, z = 0;
    MainScan->PixelToWorld(W, 0, W, H, d, z);
    EXPECT_EQ(w.StatusBar1->PanelText(0), QString::number(d * 100, 'f', 1) + QStringLiteral("cm / 0.0mm"));
}

TEST(ImageMouse, SpaceAtTheCrosshairTogglesAMarkerWithinFivePixels)
{
    Marking m;
    TF1 &w = m.w;
    w.cbMarking->click();
    CrosshairX = 40;
    CrosshairY = 50;
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    w.ImageKeyWndProc(&space);
    ASSERT_EQ(m.Distances().size(), 1);
    CrosshairX = 43;  // three pixels away: removes it
    w.ImageKeyWndProc(&space);
    EXPECT_TRUE(m.Distances().isEmpty());
    // Space at 43, with no marker left nearby, adds one there; 49 is six pixels from it, beyond
    // the five-pixel reach, so a second marker is added.
    w.ImageKeyWndProc(&space);
    CrosshairX = 49;  // six pixels away: a second marker
    w.ImageKeyWndProc(&space);
    EXPECT_EQ(m.Distances().size(), 2);
    QKeyEvent other(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier);
    // Keys other than space are not consumed.
    EXPECT_FALSE(w.ImageKeyWndProc(&other));
    FirstShowPending = true;  // before the first show keys pass on untouched
    EXPECT_FALSE(w.ImageKeyWndProc(&space));
    EXPECT_EQ(m.Distances().size(), 2);
}

TEST(ImageMouse, ReleaseOutsideAddsAtTheEdgeAndRightClickInDeleteModeAsksNothing)
{
    Marking m;
    TF1 &w = m.w;
    w.cbMarking->click();
    w.Image321MouseDown(w.Image321, Qt::LeftButton, Qt::NoModifier, 10, 10);
    // Released 50 pixels past the right side, the marker lands on the right edge at distEnd within
    // three-decimal rounding, and the last mouse x is clamped to the width.
    w.Image321MouseUp(w.Image321, Qt::LeftButton, Qt::NoModifier, w.Image321->width() + 50, 10);
    ASSERT_EQ(m.Distances().size(), 1);
    EXPECT_NEAR(m.Distances()[0].toDouble(), MainScan->distEnd, 0.0005);
    EXPECT_EQ(LastMouseX, w.Image321->width());

    w.pmDelMarkMode->trigger();
    MarkingModified = false;
    // In delete mode, a right click at one point makes a zero-size rectangle: no question is
    // asked, the table is marked changed, and the marker is kept.
    w.Image321MouseDown(w.Image321, Qt::RightButton, Qt::NoModifier, 5, 5);
    w.Image321MouseUp(w.Image321, Qt::RightButton, Qt::NoModifier, 5, 5);
    EXPECT_TRUE(m.dialogs.shown.empty());
    EXPECT_TRUE(MarkingModified);
    EXPECT_EQ(m.Distances().size(), 1);
}

TEST(ImageMouse, NothingWithoutAScan)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    FirstShowPending = false;
    w.cbMarking->click();
    // Without a scan, the drag, release and space key change nothing: no marker, no status text,
    // and the crosshair stays at 0.
    w.Image321MouseMove(w.Image321, Qt::LeftButton, Qt::NoModifier, 5, 5);
    w.Image321MouseUp(w.Image321, Qt::LeftButton, Qt::NoModifier, 5, 5);
    QKeyEvent space(QEvent::KeyPress, Qt::Key_Space, Qt::NoModifier);
    EXPECT_TRUE(w.ImageKeyWndProc(&space));  // consumed without effect
    EXPECT_EQ(w.Grid1->Cell(4, 1), QString());
    EXPECT_EQ(w.StatusBar1->PanelText(0), QString());
    EXPECT_EQ(CrosshairX, 0);
}

}  // namespace
