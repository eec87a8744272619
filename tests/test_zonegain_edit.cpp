// Editing the zone gains: the drag arithmetic, the typed-gain reading, and the
// zone-gain button, point count, scope mouse and value field of the window.
#include "scan/ZoneGainTable.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFixture.h"
#include "view/RadargramRender.h"
#include "view/RadargramView.h"
#include "view/ZoneGainEdit.h"

#include <QApplication>
#include <QKeyEvent>

#include <gtest/gtest.h>

#include <cmath>

namespace {

// ---- the arithmetic

TEST(ZoneGainArithmetic, SidewaysOffsetGivesWholeFactorPerFivePixels)
{
    struct Case {
        int offset;
        double gain;
    };
    // Each case pairs a sideways handle offset in pixels with the gain expected from a typed gain
    // of 2. The factor is one plus the whole fives in the offset. It multiplies for offsets to the
    // right and divides for offsets to the left, so 12 gives 2 × 3 = 6, −12 gives 2 / 3, and ±4
    // leaves 2.
    const Case cases[] = {{0, 2.0},  {4, 2.0},  {-4, 2.0},      {5, 4.0},       {-5, 1.0},
                          {12, 6.0}, {-12, 2.0 / 3}, {25, 12.0}, {-25, 2.0 / 6}};
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(ZoneGainAtOffset(2.0, c.offset), c.gain) << c.offset;
}

TEST(ZoneGainArithmetic, LeadingNumberReadsWhatATypedTextStartsWith)
{
    struct Case {
        const char *text;
        double value;
    };
    // Reading stops at the first character that cannot continue a number, so "7,5" gives 7 and
    // "1e" gives 1. Texts with no leading number, the out-of-range "1e400", and the words inf and
    // nan all give 0.
    const Case cases[] = {
        {"2.5", 2.5},    {"  3x", 3},    {"-1.5e1abc", -15}, {"+4", 4},  {".5", 0.5},  {"1.", 1},
        {"1e", 1},       {"7,5", 7},     {"", 0},            {"abc", 0}, {".", 0},     {"-", 0},
        {"1e400", 0},    {"inf", 0},     {"nan", 0},
    };
    for (const Case &c : cases)
        EXPECT_DOUBLE_EQ(LeadingNumber(QString::fromLatin1(c.text)), c.value) << c.text;
}

TEST(ZoneGainArithmetic, StatusTexts)
{
    // Both numbers print with two decimals, and kNoZone appears as −9999.00 in the gain's place.
    EXPECT_EQ(ZoneHoverText(1.234, 2), QStringLiteral("1.23 / 2.00"));
    EXPECT_EQ(ZoneHoverText(3.0, ZoneGainTable::kNoZone), QStringLiteral("3.00 / -9999.00"));
    EXPECT_EQ(ZoneDragText(1.5, 3, 1), QStringLiteral("1.50 / Gain : 3.00 [1 ]"));
}

// Five points over 2.5 m in a scope of 200 x 250 pixels: 100 pixels a metre,
// centre line at x 100.
class ZoneDrag : public testing::Test {
protected:
    ZoneDrag() { table.InitZones(5, 2.0, 2.5); }
    // Every drag uses the same 200 × 250 scope and 2.5 m window, so row y stands for y / 100 m and
    // handleX is x − 100.
    QPoint Drag(int j, int x, int y) { return DragZonePoint(table, j, QPoint(x, y), QSize(200, 250), 2.5); }
    ZoneGainTable table;
};

TEST_F(ZoneDrag, EqualZonesOverTheWindow)
{
    const double expected[] = {0.5, 1.0, 1.5, 2.0, 2.5};
    for (int i = 0; i < 5; ++i) {
        EXPECT_DOUBLE_EQ(table.boundary[i], expected[i]);
        EXPECT_EQ(table.gain[i], 2.0);
        EXPECT_EQ(table.handleX[i], 0);
    }
}

// Point 1 may only move between point 0's boundary at 0.5 m and point 2's at 1.5 m. Drag returns
// the pointer after clamping, and the boundary is that row / 100.
TEST_F(ZoneDrag, PointStopsAtItsNeighbours)
{
    // Below the next point's boundary: held at 1.5 m, the pointer moved up onto it.
    EXPECT_EQ(Drag(1, 100, 180), QPoint(100, 150));
    EXPECT_DOUBLE_EQ(table.boundary[1], 1.5);
    // Above the previous point's boundary.
    EXPECT_EQ(Drag(1, 100, 20), QPoint(100, 50));
    EXPECT_DOUBLE_EQ(table.boundary[1], 0.5);
    // Between them the pointer is taken as it is.
    EXPECT_EQ(Drag(1, 100, 120), QPoint(100, 120));
    EXPECT_DOUBLE_EQ(table.boundary[1], 1.2);
}

TEST_F(ZoneDrag, PointerHeldThreePixelsInsideTheScope)
{
    // (−40, −20) is clamped to (3, 3), giving boundary 3 / 100 = 0.03 m and handleX 3 − 100 = −97.
    EXPECT_EQ(Drag(0, -40, -20), QPoint(3, 3));
    EXPECT_DOUBLE_EQ(table.boundary[0], 0.03);
    EXPECT_EQ(table.handleX[0], -97);
    EXPECT_EQ(Drag(3, 500, 400), QPoint(197, 247));  // the last point's boundary is the window's end
    // 247 / 100 = 2.47 m is still below point 4 at 2.5 m, and handleX is 197 − 100 = 97.
    EXPECT_DOUBLE_EQ(table.boundary[3], 2.47);
    EXPECT_EQ(table.handleX[3], 97);
}

TEST_F(ZoneDrag, SidewaysDragScalesTheTypedGain)
{
    // Offset 12 gives factor 3 over the typed 2. x 88 is offset −12, dividing by 3, and x 104 is
    // offset 4, under five pixels, so the factor is 1.
    Drag(2, 112, 150);
    EXPECT_EQ(table.handleX[2], 12);
    EXPECT_DOUBLE_EQ(table.gain[2], 6.0);
    EXPECT_DOUBLE_EQ(table.rawGain[2], 2.0);  // the typed gain stays
    Drag(2, 88, 150);
    EXPECT_DOUBLE_EQ(table.gain[2], 2.0 / 3);
    Drag(2, 104, 150);
    EXPECT_DOUBLE_EQ(table.gain[2], 2.0);
}

TEST_F(ZoneDrag, TypedGainTakesTheSameFactorAsTheDrag)
{
    // Offset 25 gives factor 6, so the gain is 2 × 6 = 12. A newly typed gain keeps that factor: 2
    // gives 12 and 0.5 gives 3.
    Drag(1, 125, 100);
    const double dragged = table.gain[1];
    EXPECT_DOUBLE_EQ(dragged, 12.0);
    ApplyTypedGain(table, 1, 2.0);
    EXPECT_DOUBLE_EQ(table.gain[1], dragged);  // x6, as the drag gave, not x26
    ApplyTypedGain(table, 1, 0.5);
    EXPECT_DOUBLE_EQ(table.rawGain[1], 0.5);
    EXPECT_DOUBLE_EQ(table.gain[1], 3.0);
}

TEST_F(ZoneDrag, NothingOutsideTheTableOrWithoutAScope)
{
    // The copy lets the test show that none of the four arrays change for indices 5 and −1, a
    // zero-height scope, or a zero window depth. Each of these calls returns the pointer
    // unchanged.
    const ZoneGainTable before = table;
    EXPECT_EQ(Drag(5, 150, 150), QPoint(150, 150));
    EXPECT_EQ(Drag(-1, 150, 150), QPoint(150, 150));
    EXPECT_EQ(DragZonePoint(table, 1, QPoint(150, 150), QSize(200, 0), 2.5), QPoint(150, 150));
    EXPECT_EQ(DragZonePoint(table, 1, QPoint(150, 150), QSize(200, 250), 0.0), QPoint(150, 150));
    ApplyTypedGain(table, 7, 3.0);
    EXPECT_EQ(table.boundary, before.boundary);
    EXPECT_EQ(table.gain, before.gain);
    EXPECT_EQ(table.rawGain, before.rawGain);
    EXPECT_EQ(table.handleX, before.handleX);
}

// ---- the window

class ZoneGainWindow : public testing::Test {
protected:
    // The window is sized, shown and has its pending events handled before any test reads widget
    // sizes.
    ZoneGainWindow()
    {
        w().resize(1400, 900);
        w().show();
        QApplication::processEvents();
    }

    // A 2.5 m scan with a pattern that every gain change shows.
    void Open()
    {
        // Replaces the global scan, freeing any held before. The sine varies along both axes, so a
        // gain change on any row alters the rendered pixels.
        delete MainScan;
        MainScan = MakeScan(300, 250, [](int t, int s) { return 0.05 * std::sin(t * 0.1 + s * 0.2); }).release();
        w().ScanLoaded = 1;
        w().Image321->SetHint(QStringLiteral("DrawDzt"));
        DrawDzt(w());
        DrawScope(w());  // the scope takes the image's height
    }

    // Pixels per metre of the scope, as its height over the scan's depth. RowOf turns a depth into
    // its rounded scope row by this scale.
    double K() const { return f.form->PaintScope->height() / MainScan->depthEnd; }
    int Centre() const { return f.form->PaintScope->width() / 2; }
    int RowOf(double position) const { return static_cast<int>(std::lround(position * K())); }

    // The handlers are called directly, not through Qt mouse events.
    void Press(int x, int y) { w().PaintScopeMouseDown(w().PaintScope, Qt::LeftButton, Qt::NoModifier, x, y); }
    void Move(int x, int y) { w().PaintScopeMouseMove(w().PaintScope, Qt::NoModifier, x, y); }
    void Release(int x, int y) { w().PaintScopeMouseUp(w().PaintScope, Qt::LeftButton, Qt::NoModifier, x, y); }

    void PressKey(QWidget *target, int key)
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }

    QImage Expected() const
    {
        QImage image;
        // The reference is rendered from the same global scan, zone table and colour map, so
        // equality with Shown() means the window redrew after the last change.
        EXPECT_TRUE(RenderRadargram(RenderInput{MainScan, MainZoneGain, MainColorMap}, image));
        return image;
    }
    QImage Shown() { return w().Image321->Bitmap.Image().convertToFormat(QImage::Format_RGB32); }
    QString Status() { return w().StatusBar1->PanelText(0); }

    TF1 &w() { return *f.form; }
    MainWindowFixture f;
};

TEST_F(ZoneGainWindow, ButtonRefusesToStayDownWithoutAScan)
{
    w().btnGugan->click();
    EXPECT_FALSE(w().btnGugan->Down());
    EXPECT_FALSE(w().ComboBox2->isEnabled());
    EXPECT_EQ(MainZoneGain->count, 0);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST_F(ZoneGainWindow, SwitchingOnSetsUpEqualZonesAtTheGlobalGain)
{
    Open();
    // The global gain caption 1.5 becomes every point's gain and typed gain, and the five
    // boundaries split 2.5 m into 0.5 m steps.
    w().btnGain->SetCaption(QStringLiteral("1.5"));
    const QImage before = Shown();
    w().btnGugan->click();
    ASSERT_TRUE(w().btnGugan->Down());
    EXPECT_TRUE(w().ComboBox2->isEnabled());
    ASSERT_EQ(MainZoneGain->count, 5);
    for (int i = 0; i < 5; ++i) {
        EXPECT_NEAR(MainZoneGain->boundary[i], 0.5 * (i + 1), 1e-12);
        EXPECT_EQ(MainZoneGain->gain[i], 1.5);
        EXPECT_EQ(MainZoneGain->rawGain[i], 1.5);
    }
    EXPECT_EQ(Shown(), Expected());
    EXPECT_NE(Shown(), before);  // the zones now rule the rows
    EXPECT_TRUE(f.dialogs.shown.empty());

    w().btnGugan->click();  // off: the points stay in force
    EXPECT_FALSE(w().ComboBox2->isEnabled());
    EXPECT_EQ(MainZoneGain->count, 5);
    EXPECT_EQ(Shown(), Expected());
}

TEST_F(ZoneGainWindow, OtherPointCountAsksBeforeReplacingThePoints)
{
    Open();
    w().btnGugan->click();
    // The row of 1.0 m is point 1's handle on the centre line. The drag moves it to 1.2 m and 12
    // pixels right, so its boundary no longer matches the equal split.
    Press(Centre(), RowOf(1.0));
    Move(Centre() + 12, RowOf(1.2));
    Release(Centre() + 12, RowOf(1.2));
    const double dragged = MainZoneGain->boundary[1];
    w().btnGugan->click();

    // Same count: switched on again over the dragged points, no question.
    w().btnGugan->click();
    EXPECT_EQ(MainZoneGain->boundary[1], dragged);
    EXPECT_TRUE(f.dialogs.shown.empty());

    // The list: No puts the count back.
    w().ComboBox2->SetItemIndex(1);
    f.dialogs.yesNo = {false};
    w().ComboBox2Select(w().ComboBox2);
    EXPECT_EQ(w().ComboBox2->ItemIndex(), 3);
    EXPECT_EQ(MainZoneGain->count, 5);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("기존 구간게인값은 초기화됩니다.\n\n계속 하시겠습니까?"));
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("CAUTION"));

    // Switching on with another count chosen: No keeps the old points and the button down.
    w().btnGugan->click();
    w().ComboBox2->SetItemIndex(1);
    f.dialogs.yesNo = {false};
    w().btnGugan->click();
    EXPECT_TRUE(w().btnGugan->Down());
    EXPECT_EQ(MainZoneGain->count, 5);
    EXPECT_EQ(MainZoneGain->boundary[1], dragged);

    // Yes: three equal zones.
    f.dialogs.yesNo = {true};
    w().ComboBox2Select(w().ComboBox2);
    ASSERT_EQ(MainZoneGain->count, 3);
    EXPECT_NEAR(MainZoneGain->boundary[0], 2.5 / 3, 1e-12);
    EXPECT_EQ(MainZoneGain->handleX[1], 0);
    EXPECT_EQ(Shown(), Expected());
    EXPECT_EQ(f.dialogs.unanswered, 0);
}

TEST_F(ZoneGainWindow, DraggingAHandleMovesAndScalesItsPoint)
{
    Open();
    w().btnGugan->click();
    // With five zones over 2.5 m, 1.0 m is point 1's boundary, so a press on the centre line there
    // picks it. The value field's bottom edge sits 5 pixels above the pressed row and shows the
    // typed gain to one decimal.
    const int y = RowOf(1.0);
    Press(Centre(), y);
    ASSERT_EQ(SelectedZonePoint, 1);
    EXPECT_TRUE(w().Edit1->isVisibleTo(&w()));
    EXPECT_EQ(w().Edit1->Tag, 1);
    EXPECT_EQ(w().Edit1->Text(), QStringLiteral("1.0"));
    EXPECT_EQ(w().Edit1->y(), w().PaintScope->y() + y - w().Edit1->height() - 5);
    EXPECT_EQ(Status(), ZoneHoverText(y / K(), 1.0));

    // First move renders; small moves do not; more than 5 pixels does.
    Move(Centre() + 12, y + 10);
    // Offset 12 gives factor 3 over the typed 1.0, and the boundary follows the pointer's row.
    EXPECT_EQ(MainZoneGain->handleX[1], 12);
    EXPECT_DOUBLE_EQ(MainZoneGain->gain[1], 3.0);
    EXPECT_DOUBLE_EQ(MainZoneGain->boundary[1], (y + 10) / K());
    EXPECT_EQ(Status(), ZoneDragText((y + 10) / K(), 3.0, 1));
    EXPECT_EQ(w().Image321->Tag, 1);
    EXPECT_EQ(Shown(), Expected());
    // The last render was at row y + 10. Row y + 14 is 4 rows away and leaves Tag at 1, while y +
    // 16 is 6 rows away and raises it to 2.
    Move(Centre() + 14, y + 14);
    EXPECT_EQ(w().Image321->Tag, 1);
    Move(Centre() + 14, y + 16);
    EXPECT_EQ(w().Image321->Tag, 2);

    Release(Centre() + 14, y + 16);
    EXPECT_EQ(SelectedZonePoint, -1);
    EXPECT_EQ(Shown(), Expected());
    EXPECT_TRUE(w().Edit1->isVisibleTo(&w()));  // still on its point
    EXPECT_EQ(w().Edit1->Tag, 1);

    // After the release the pointer only hovers.
    Move(Centre() + 40, RowOf(0.25));
    EXPECT_EQ(MainZoneGain->handleX[1], 14);
    EXPECT_EQ(Status(), ZoneHoverText(RowOf(0.25) / K(), MainZoneGain->GainAt(RowOf(0.25) / K())));
}

TEST_F(ZoneGainWindow, PressAwayFromHandlesShowsTheGainThere)
{
    Open();
    w().btnGugan->click();
    // Pressing and releasing on point 1 first opens the value field, so the later press shows that
    // a miss hides it and resets its Tag to −1.
    Press(Centre(), RowOf(1.0));
    Release(Centre(), RowOf(1.0));
    const int y = RowOf(0.75);
    Press(Centre() + 30, y);
    EXPECT_EQ(SelectedZonePoint, -1);
    EXPECT_FALSE(w().Edit1->isVisibleTo(&w()));
    EXPECT_EQ(w().Edit1->Tag, -1);
    EXPECT_EQ(Status(), ZoneHoverText(y / K(), MainZoneGain->GainAt(y / K())));
    // The last point has no handle.
    Press(Centre(), RowOf(2.5) - 1);
    EXPECT_EQ(SelectedZonePoint, -1);
    EXPECT_FALSE(w().Edit1->isVisibleTo(&w()));
}

TEST_F(ZoneGainWindow, ScopeMouseDoesNothingOutsideZoneGainMode)
{
    Open();
    // Outside zone-gain mode the scope ignores the mouse, and inside it a right-button press still
    // picks nothing.
    Press(Centre(), RowOf(1.0));
    Move(Centre() + 20, RowOf(1.2));
    EXPECT_EQ(SelectedZonePoint, -1);
    EXPECT_TRUE(Status().isEmpty());
    w().btnGugan->click();
    w().PaintScopeMouseDown(w().PaintScope, Qt::RightButton, Qt::NoModifier, Centre(), RowOf(1.0));
    EXPECT_EQ(SelectedZonePoint, -1);
}

TEST_F(ZoneGainWindow, TypedGainIsStoredAndEnterPutsItIntoForce)
{
    Open();
    w().btnGugan->click();
    // Offset −12 divides the typed 1.0 by 3, leaving gain 1/3 on point 0.
    Press(Centre(), RowOf(0.5));
    Move(Centre() - 12, RowOf(0.5));
    Release(Centre() - 12, RowOf(0.5));
    ASSERT_EQ(w().Edit1->Tag, 0);

    // The text's leading number, 4.5, is stored as the typed gain at once. The gain in force keeps
    // 1/3 until Return, when it becomes 4.5 / 3 = 1.5.
    w().Edit1->setText(QStringLiteral("4.5abc"));
    EXPECT_DOUBLE_EQ(MainZoneGain->rawGain[0], 4.5);
    EXPECT_DOUBLE_EQ(MainZoneGain->gain[0], 1.0 / 3);  // not yet in force
    PressKey(w().Edit1, Qt::Key_A);
    EXPECT_DOUBLE_EQ(MainZoneGain->gain[0], 1.0 / 3);
    PressKey(w().Edit1, Qt::Key_Return);
    EXPECT_DOUBLE_EQ(MainZoneGain->gain[0], 1.5);
    EXPECT_EQ(Shown(), Expected());

    // The scope-move step field stores and applies Edit1's value the same way.
    w().Edit1->setText(QStringLiteral("x"));
    EXPECT_EQ(MainZoneGain->rawGain[0], 0.0);
    // The typed gain is set by hand to 9 and the text changed to 6 with signals blocked. Only
    // Edit2's change can then store 6 again, and Enter gives 6 / 3 = 2.
    MainZoneGain->rawGain[0] = 9;
    w().Edit1->blockSignals(true);
    w().Edit1->setText(QStringLiteral("6"));
    w().Edit1->blockSignals(false);
    w().Edit2->setText(QStringLiteral("0.5"));
    EXPECT_DOUBLE_EQ(MainZoneGain->rawGain[0], 6.0);
    PressKey(w().Edit2, Qt::Key_Enter);
    EXPECT_DOUBLE_EQ(MainZoneGain->gain[0], 2.0);
}

TEST_F(ZoneGainWindow, PickingAPointKeepsItsTypedGainExact)
{
    Open();
    // Global gain 0.25 shows as 0.3 in the one-decimal field. Picking must keep 0.25, or the
    // 5-pixel move (factor 2) would give 0.6 instead of 0.5.
    w().btnGain->SetCaption(QStringLiteral("0.25"));
    w().btnGugan->click();
    Press(Centre(), RowOf(1.5));
    ASSERT_EQ(SelectedZonePoint, 2);
    EXPECT_EQ(w().Edit1->Text(), QStringLiteral("0.3"));
    EXPECT_EQ(MainZoneGain->rawGain[2], 0.25);
    Move(Centre() + 5, RowOf(1.5));
    EXPECT_DOUBLE_EQ(MainZoneGain->gain[2], 0.5);
}

TEST_F(ZoneGainWindow, ValueFieldLeavesPointsThatANewTableNoLongerHas)
{
    Open();
    w().btnGugan->click();
    // Point 3 at 2.0 m is picked, then the table is cut to 2 points (list index 0), so the field
    // loses its point and hides with Tag −1.
    Press(Centre(), RowOf(2.0));
    Release(Centre(), RowOf(2.0));
    ASSERT_EQ(w().Edit1->Tag, 3);
    w().ComboBox2->SetItemIndex(0);
    f.dialogs.yesNo = {true};
    w().ComboBox2Select(w().ComboBox2);
    ASSERT_EQ(MainZoneGain->count, 2);
    EXPECT_EQ(w().Edit1->Tag, -1);
    EXPECT_FALSE(w().Edit1->isVisibleTo(&w()));
    // Enter on the step field then changes nothing: entry 3 stays 0 and point 1 keeps gain 1.0.
    w().Edit2->setText(QStringLiteral("7"));
    PressKey(w().Edit2, Qt::Key_Return);
    EXPECT_EQ(MainZoneGain->rawGain[3], 0.0);
    EXPECT_EQ(MainZoneGain->gain[1], 1.0);
}

}  // namespace
