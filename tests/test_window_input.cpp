// The window as the mouse and the keyboard reach it: every event here goes
// through Qt's own event path (the pointer through the window, as the
// windowing system delivers it; keys to the focused image), never straight
// to a handler. Hovering over the scope, marking clicks released outside the
// image, right clicks on the controls with a pop-up menu, and held keys on
// the image.
#define QTEST_QPA_MOUSE_HANDLING
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "dialogs/Fmdist.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuWatch.h"
#include "tests/support/ScanFiles.h"
#include "view/MarkerOperations.h"
#include "view/RadargramView.h"
#include "view/ZoneGainEdit.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>

namespace {

// The shown window with a small scan opened as the file commands open it.
struct ShownScan : MainWindowFixture {
    TestDir dir;
    TF1 &w;
    explicit ShownScan(const DztSynth::Params &scan = ScanFiles::SmallScan()) : w(*form)
    {
        ShowWindow();
        EXPECT_EQ(OpenDztDzm(w, dir.WriteScan(QStringLiteral("input.dzt"), scan)), kOpened);
        ApplyLoadedFile(w);
        QApplication::processEvents();
        EXPECT_FALSE(FirstShowPending);
    }
    int MarkerCount() const
    {
        int n = 0;
        while (n + 1 < w.Grid1->RowCount() && !w.Grid1->Cell(4, n + 1).isEmpty())
            ++n;
        return n;
    }
};

// ---- hovering over the scope

TEST(ScopeHover, MovingWithoutAButtonShowsPositionAndGain)
{
    ShownScan s;
    TF1 &w = s.w;
    QTest::mouseClick(w.btnGugan, Qt::LeftButton);
    ASSERT_TRUE(w.btnGugan->Down());
    ASSERT_GT(w.PaintScope->height(), 100);
    const double k = w.PaintScope->height() / MainScan->depthEnd;
    // Drag point 1 sideways first, so that the gains differ along the depth.
    const int c = w.PaintScope->width() / 2;
    const int y1 = static_cast<int>(std::lround(MainZoneGain->boundary[1] * k));
    QTest::mousePress(w.PaintScope, Qt::LeftButton, {}, QPoint(c, y1));
    QTest::mouseMove(w.PaintScope, QPoint(c + 12, y1));
    QTest::mouseRelease(w.PaintScope, Qt::LeftButton, {}, QPoint(c + 12, y1));
    ASSERT_DOUBLE_EQ(MainZoneGain->gain[1], 3.0);

    const int h = w.PaintScope->height();
    for (const int y : {1, h / 7, y1, h / 2, h - 4}) {
        QTest::mouseMove(w.PaintScope, QPoint(c - 30, y));
        EXPECT_EQ(w.StatusBar1->PanelText(0).toStdString(),
                  ZoneHoverText(y / k, MainZoneGain->GainAt(y / k)).toStdString())
            << "row " << y;
    }
    // Hovering moves no point.
    EXPECT_EQ(MainZoneGain->handleX[1], 12);
    EXPECT_EQ(SelectedZonePoint, -1);
}

// ---- marking clicks released outside the image

// A press inside the image, a drag past one of its edges and the release
// there: the release counts at the nearest point of the image's edge, as the
// drag did, so the marker lies on the shown axes, the crosshair stays on the
// image, and the horizontal range confirmed with the values it offers keeps
// every marker.
struct OutsideReleaseCase {
    const char *name;
    QPoint (*release)(QSize image);
};

void PrintTo(const OutsideReleaseCase &c, std::ostream *os) { *os << c.name; }

class OutsideRelease : public testing::TestWithParam<OutsideReleaseCase> {};

TEST_P(OutsideRelease, MarksAtTheNearestPointOfTheImage)
{
    DztSynth::Params line;
    line.traces = 300;
    line.samples = 256;
    ShownScan s(line);
    TF1 &w = s.w;
    const QSize image = w.Image321->size();
    const QPoint release = GetParam().release(image);
    // Inside, 10 pixels from the edges the release passes.
    const QPoint press(std::clamp(release.x(), 10, image.width() - 10),
                       std::clamp(release.y(), 10, image.height() - 10));
    w.cbMarking->click();
    ASSERT_TRUE(w.cbMarking->Checked());

    QTest::mousePress(w.Image321, Qt::LeftButton, {}, press);
    QTest::mouseMove(w.Image321, (press + release) / 2);
    QTest::mouseMove(w.Image321, release);
    QTest::mouseRelease(w.Image321, Qt::LeftButton, {}, release);
    ASSERT_EQ(s.MarkerCount(), 1);
    EXPECT_GE(CrosshairX, 0);
    EXPECT_LE(CrosshairX, image.width());
    EXPECT_GE(CrosshairY, 0);
    EXPECT_LE(CrosshairY, image.height());

    // The table holds three decimals of a metre.
    constexpr double kCell = 0.0005 + 1e-9;
    const Marker marker = MarkerList(w).at(0);
    EXPECT_GE(marker.distance, MainScan->distStart - kCell);
    EXPECT_LE(marker.distance, MainScan->distEnd + kCell);
    EXPECT_GE(marker.depth, MainScan->depthStart - kCell);
    EXPECT_LE(marker.depth, MainScan->depthEnd + kCell);

    // "수평 시종점 변경", confirmed with "적 용" as it opens.
    s.dialogs.modal.push_back([](QDialog &dialog) {
        dynamic_cast<TFDist &>(dialog).AdvGlowButton2->click();
        return dialog.result();
    });
    w.N14->trigger();
    EXPECT_EQ(s.dialogs.unanswered, 0);
    EXPECT_EQ(s.MarkerCount(), 1) << "the range took the marker away";
    for (const auto &shown : s.dialogs.shown)
        EXPECT_EQ(shown.kind, QStringLiteral("modal")) << shown.text.toStdString();
}

INSTANTIATE_TEST_SUITE_P(
    Edges, OutsideRelease,
    testing::Values(OutsideReleaseCase{"Right", [](QSize i) { return QPoint(i.width() + 40, i.height() / 2); }},
                    OutsideReleaseCase{"Below", [](QSize i) { return QPoint(i.width() / 2, i.height() + 40); }},
                    OutsideReleaseCase{"Above", [](QSize i) { return QPoint(i.width() / 2, -40); }},
                    OutsideReleaseCase{"Left", [](QSize i) { return QPoint(-40, i.height() / 2); }},
                    OutsideReleaseCase{"BelowRight", [](QSize i) { return QPoint(i.width() + 40, i.height() + 40); }}),
    [](const auto &info) { return std::string(info.param.name); });

// ---- right button and pop-up menus

struct RightClickCase {
    const char *name;
    QWidget *(*control)(TF1 &);  // where the right button goes
    PopupMenu *(*menu)(TF1 &);   // the menu that must open there
};

const RightClickCase kRightClickCases[] = {
    {"image", [](TF1 &w) -> QWidget * { return w.Image321; }, [](TF1 &w) { return w.PopupMenu2; }},
    {"marker table", [](TF1 &w) -> QWidget * { return w.Grid1->viewport(); }, [](TF1 &w) { return w.PopupMenu1; }},
    {"file list", [](TF1 &w) -> QWidget * { return w.GridFiles->viewport(); }, [](TF1 &w) { return w.PopupMenu3; }},
    {"batch button", [](TF1 &w) -> QWidget * { return w.AdvGlowButton6; }, [](TF1 &w) { return w.PopupMenu3; }},
};

TEST(RightButton, EveryPopupMenuOpensOnTheReleaseNotOnThePress)
{
    ShownScan s;
    QTest::mouseClick(s.w.AdvGlowButton3, Qt::LeftButton);  // shows the file list
    QApplication::processEvents();
    for (const RightClickCase &c : kRightClickCases) {
        QWidget *control = c.control(s.w);
        PopupMenu *menu = c.menu(s.w);
        ASSERT_TRUE(control->isVisible()) << c.name;
        const QPoint at(control->width() / 2, control->height() / 2);
        const MenuWatch watch(menu);
        QTest::mousePress(control, Qt::RightButton, {}, at);
        EXPECT_EQ(watch.opened, 0) << c.name << ": open after the press";
        QTest::mouseRelease(control, Qt::RightButton, {}, at);
        EXPECT_EQ(watch.opened, 1) << c.name << ": not opened by the release";
        EXPECT_TRUE(watch.Open()) << c.name << ": closed after the release";
        menu->hide();
    }
}

TEST(RightButton, DeleteModeActsOnTheReleaseBeforeTheMenuOpens)
{
    ShownScan s;
    TF1 &w = s.w;
    w.pmDelMarkMode->trigger();
    ASSERT_TRUE(w.pmDelMarkMode->Checked());
    const double W = w.Image321->width(), H = w.Image321->height();
    double d1 = 0, z1 = 0, d2 = 0, z2 = 0, d3 = 0, z3 = 0;
    MainScan->PixelToWorld(30, 30, W, H, d1, z1);
    MainScan->PixelToWorld(60, 50, W, H, d2, z2);
    MainScan->PixelToWorld(300, 50, W, H, d3, z3);
    AddMarker(w, d1, z1);
    AddMarker(w, d2, z2);
    AddMarker(w, d3, z3);

    // A right click deletes nothing and asks nothing, but counts as a change.
    MarkingModified = false;
    {
        const MenuWatch menu(w.PopupMenu2);
        QTest::mousePress(w.Image321, Qt::RightButton, {}, QPoint(5, 5));
        QTest::mouseRelease(w.Image321, Qt::RightButton, {}, QPoint(5, 5));
        EXPECT_TRUE(menu.Open());
    }
    EXPECT_TRUE(MarkingModified);
    EXPECT_TRUE(s.dialogs.shown.empty());
    EXPECT_EQ(s.MarkerCount(), 3);
    w.PopupMenu2->hide();

    // A right drag asks for the markers inside its rectangle and deletes them;
    // the menu opens only after the question was answered.
    const MenuWatch menu(w.PopupMenu2);
    int openedDuringQuestion = -1;
    s.dialogs.anyYesNo = [&](const QString &) {
        openedDuringQuestion = menu.opened;
        return true;
    };
    MarkingModified = false;
    QTest::mousePress(w.Image321, Qt::RightButton, {}, QPoint(20, 20));
    QTest::mouseMove(w.Image321, QPoint(50, 40));
    QTest::mouseMove(w.Image321, QPoint(80, 70));
    EXPECT_EQ(menu.opened, 0);
    QTest::mouseRelease(w.Image321, Qt::RightButton, {}, QPoint(80, 70));
    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.dialogs.shown[0].text, QStringLiteral("2 개의 마커를 삭제할까요?"));
    EXPECT_EQ(openedDuringQuestion, 0);
    EXPECT_EQ(s.MarkerCount(), 1);
    EXPECT_TRUE(MarkingModified);
    EXPECT_EQ(menu.opened, 1);
    EXPECT_TRUE(menu.Open());
    w.PopupMenu2->hide();
}

// ---- held keys on the image

enum class KeyAction { Press, Release, RepeatRelease };

struct KeyStep {
    KeyAction action;
    Qt::Key key;
};

struct HeldKeysCase {
    const char *name;
    std::vector<KeyStep> steps;
    QPoint crosshair;  // after the steps, from 40,50
};

constexpr auto P = KeyAction::Press;
constexpr auto R = KeyAction::Release;
constexpr auto RR = KeyAction::RepeatRelease;

const HeldKeysCase kHeldKeysCases[] = {
    {"Left", {{P, Qt::Key_Left}}, {39, 50}},
    {"Right while Left is held", {{P, Qt::Key_Left}, {P, Qt::Key_Right}}, {38, 50}},
    {"auto-repeat keeps Left held",
     {{P, Qt::Key_Left}, {RR, Qt::Key_Left}, {P, Qt::Key_Left}, {P, Qt::Key_Right}},
     {37, 50}},
    {"Left released", {{P, Qt::Key_Left}, {R, Qt::Key_Left}, {P, Qt::Key_Right}}, {40, 50}},
    {"Up before Down", {{P, Qt::Key_Down}, {P, Qt::Key_Up}, {P, Qt::Key_Down}}, {40, 49}},
    {"Right before Up", {{P, Qt::Key_Right}, {P, Qt::Key_Up}}, {42, 50}},
    {"Down before Space", {{P, Qt::Key_Down}, {P, Qt::Key_Space}}, {40, 52}},
    {"any key acts as the held arrow", {{P, Qt::Key_Left}, {P, Qt::Key_A}}, {38, 50}},
};

void Send(QWidget *target, KeyStep step)
{
    if (step.action == KeyAction::Press)
        QTest::keyPress(target, step.key);
    else
        QTest::simulateEvent(target, false, step.key, Qt::NoModifier, QString(), step.action == KeyAction::RepeatRelease);
}

// Releases every key a case pressed, as the fingers leave the keyboard.
void ReleaseAll(QWidget *target, const std::vector<KeyStep> &steps)
{
    for (const KeyStep &step : steps)
        QTest::keyRelease(target, step.key);
}

TEST(HeldKeys, TheFirstHeldOfLeftRightUpDownSpaceActs)
{
    ShownScan s;
    TF1 &w = s.w;
    ASSERT_GT(w.Image321->LayerCount(), 0);
    for (const HeldKeysCase &c : kHeldKeysCases) {
        CrosshairX = 40;
        CrosshairY = 50;
        for (const KeyStep &step : c.steps)
            Send(w.Image321, step);
        EXPECT_EQ(QPoint(static_cast<int>(CrosshairX), static_cast<int>(CrosshairY)), c.crosshair) << c.name;
        ReleaseAll(w.Image321, c.steps);
    }
}

TEST(HeldKeys, AnyKeyWhileSpaceIsHeldClicksAtTheCrosshair)
{
    ShownScan s;
    TF1 &w = s.w;
    w.cbMarking->click();
    CrosshairX = 40;
    CrosshairY = 50;
    QTest::keyPress(w.Image321, Qt::Key_Space);
    EXPECT_EQ(s.MarkerCount(), 1);
    QTest::keyPress(w.Image321, Qt::Key_A);  // Space still held: removes it again
    EXPECT_EQ(s.MarkerCount(), 0);
    QTest::keyRelease(w.Image321, Qt::Key_Space);
    QTest::keyPress(w.Image321, Qt::Key_A);  // nothing held: the key passes on
    QTest::keyRelease(w.Image321, Qt::Key_A);
    EXPECT_EQ(s.MarkerCount(), 0);
}

TEST(HeldKeys, LosingTheFocusEndsEveryHold)
{
    ShownScan s;
    TF1 &w = s.w;
    CrosshairX = 40;
    CrosshairY = 50;
    QTest::keyPress(w.Image321, Qt::Key_Left);
    // The release goes to another control while the image has no focus.
    QFocusEvent out(QEvent::FocusOut, Qt::MouseFocusReason);
    QApplication::sendEvent(w.Image321, &out);
    QTest::keyPress(w.Image321, Qt::Key_Down);
    EXPECT_EQ(QPoint(static_cast<int>(CrosshairX), static_cast<int>(CrosshairY)), QPoint(39, 51));
}

}  // namespace
