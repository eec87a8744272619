// Markers at the ends of a survey line, through the window's own commands
// and Qt's event path: a marker that a click, a release outside the image or
// the flip puts at an end lies on the shown axes as it is stored; the
// horizontal range confirmed with the values its dialog shows changes
// nothing, and a value typed as the dialog shows it for a trace names that
// trace; a delete rectangle dragged past the image's edge takes the markers
// the image shows at that edge. Lines that are not a whole number of
// millimetres long show what a round one hides.
#define QTEST_QPA_MOUSE_HANDLING
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "dialogs/Fmdepth2.h"
#include "dialogs/Fmdist.h"
#include "dialogs/Fmin.h"
#include "dialogs/RangeUnit.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/TestFiles.h"
#include "view/MarkerOperations.h"
#include "view/RadargramView.h"

#include <QApplication>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <iomanip>

namespace {

const QString kSaved = QStringLiteral("자료 저장 완료!");

// How a marker comes to lie at an end of the line.
enum class Placed {
    ReleasedRight,       // marking click released right of the image
    ReleasedBelow,       // released below it
    ReleasedBelowRight,  // released past the bottom-right corner
    LastColumnZoomed,    // a click in the last pixel column at the largest zoom
    FlippedOnce,         // a click on the first trace, then "좌우 반전"
    FlippedTwice,        // the same, flipped back
    Carried,             // in the marking file beside the scan, as earlier builds saved it
};

const char *Name(Placed p)
{
    switch (p) {
    case Placed::ReleasedRight: return "ReleasedRight";
    case Placed::ReleasedBelow: return "ReleasedBelow";
    case Placed::ReleasedBelowRight: return "ReleasedBelowRight";
    case Placed::LastColumnZoomed: return "LastColumnZoomed";
    case Placed::FlippedOnce: return "FlippedOnce";
    case Placed::FlippedTwice: return "FlippedTwice";
    case Placed::Carried: return "Carried";
    }
    return "?";
}

// The window as the range and a save must leave it.
struct ShownState {
    int traceWindowStart, visibleTraces;
    double distStart, distEnd, depthStart, depthEnd;
    std::vector<Marker> markers;
    bool operator==(const ShownState &) const = default;
};

void PrintTo(const ShownState &s, std::ostream *os)
{
    *os << std::setprecision(17) << "traces " << s.traceWindowStart << "+" << s.visibleTraces << ", distance "
        << s.distStart << ".." << s.distEnd << ", depth " << s.depthStart << ".." << s.depthEnd << ", markers";
    for (const Marker &m : s.markers)
        *os << " " << m.distance << "/" << m.depth;
}

ShownState Shown(const TF1 &w)
{
    const DztData &s = *MainScan;
    return {s.traceWindowStart, s.VisibleTraceCount(), s.distStart, s.distEnd, s.depthStart, s.depthEnd,
            MarkerList(w)};
}

// Every marker as stored lies on the shown axes, ends included.
void ExpectOnTheShownAxes(const TF1 &w)
{
    const DztData &s = *MainScan;
    for (const Marker &m : MarkerList(w)) {
        EXPECT_GE(m.distance, s.distStart) << std::setprecision(17) << m.distance;
        EXPECT_LE(m.distance, s.distEnd) << std::setprecision(17) << m.distance << " past " << s.distEnd;
        EXPECT_GE(m.depth, s.depthStart) << std::setprecision(17) << m.depth;
        EXPECT_LE(m.depth, s.depthEnd) << std::setprecision(17) << m.depth << " past " << s.depthEnd;
    }
}

// The lines: 12.541666... m over depths of 2.7577... m (both round up to the
// millimetre), 27.027027... m over 2.9481... m (rounds down), and a round
// 15 m over 3.12 m.
struct Scale {
    int traces;
    float scansPerMetre, dielectric;
};
const Scale kLines[] = {{301, 24, 8}, {1000, 37, 7}, {300, 20, 6.25f}};

// The shown window with a scan opened through the open button.
struct Line : MainWindowFixture {
    TestDir dir;
    TF1 &w;
    QString scan;

    explicit Line(const Scale &scale) : w(*form)
    {
        DztSynth::Params p;
        p.traces = scale.traces;
        p.samples = 256;
        p.scansPerMetre = scale.scansPerMetre;
        p.dielectric = scale.dielectric;
        scan = dir.WriteScan(QStringLiteral("line.dzt"), p);
        ShowWindow();
    }

    // "열기" with the scan chosen; a scan already shown opens here.
    void Open()
    {
        if (w.ScanLoaded == 1)
            dialogs.yesNo.push_back(false);  // "새창에서 열까요?"
        dialogs.openFiles.push_back({scan});
        QTest::mouseClick(w.AdvGlowButton20, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(w.ScanLoaded, 1);
    }

    // "저장" through the save dialog beside the scan, then "열기" again.
    void SaveAndReopen()
    {
        dialogs.saveFiles.push_back(dir.Path(QStringLiteral("line.DZM")));
        dialogs.shown.clear();
        QTest::mouseClick(w.AdvGlowButton5, Qt::LeftButton);
        ASSERT_FALSE(dialogs.shown.empty());
        ASSERT_EQ(dialogs.shown.back().text, kSaved);
        Open();
    }

    // "수평 시종점 변경" from the image menu; `fill` types into the dialog as
    // it is shown, then "적 용" is pressed.
    void Range(const std::function<void(TFDist &)> &fill = {})
    {
        dialogs.modal.push_back([fill](QDialog &dialog) {
            auto &d = dynamic_cast<TFDist &>(dialog);
            if (fill)
                fill(d);
            QTest::mouseClick(d.AdvGlowButton2, Qt::LeftButton);
            return dialog.result();
        });
        dialogs.shown.clear();
        w.N14->trigger();
        EXPECT_EQ(dialogs.unanswered, 0);
        for (const auto &shown : dialogs.shown)
            EXPECT_EQ(shown.kind, QStringLiteral("modal")) << shown.text.toStdString();
    }

    // "유전율" with the constant typed into its input.
    void Dielectric(const QString &typed)
    {
        dialogs.modal.push_back([typed](QDialog &dialog) {
            auto &d = dynamic_cast<TFIn &>(dialog);
            d.Edit1->selectAll();
            QTest::keyClicks(d.Edit1, typed);
            QTest::mouseClick(d.btnOk, Qt::LeftButton);
            return dialog.result();
        });
        dialogs.shown.clear();
        QTest::mouseClick(w.btnURATE, Qt::LeftButton);
        EXPECT_EQ(dialogs.unanswered, 0);
        EXPECT_EQ(w.btnURATE->Hint(), typed);
        for (const auto &shown : dialogs.shown)
            EXPECT_EQ(shown.kind, QStringLiteral("modal")) << shown.text.toStdString();
    }

    // "수직 시종점 변경" confirmed as it opens.
    void DepthRangeAsShown()
    {
        dialogs.modal.push_back([](QDialog &dialog) {
            QTest::mouseClick(dynamic_cast<TFDepth2 &>(dialog).AdvGlowButton2, Qt::LeftButton);
            return dialog.result();
        });
        dialogs.shown.clear();
        w.N23->trigger();
        EXPECT_EQ(dialogs.unanswered, 0);
        for (const auto &shown : dialogs.shown)
            EXPECT_EQ(shown.kind, QStringLiteral("modal")) << shown.text.toStdString();
    }

    // Scrolls the image so that its right end is in view.
    void ScrollToTheRightEnd()
    {
        QScrollBar *bar = w.ScrollBox1->horizontalScrollBar();
        bar->setValue(bar->maximum());
        QApplication::processEvents();
    }

    // A press inside the image near `release`, a drag to it and the release
    // there (outside the image when `release` is).
    void Drag(QPoint press, QPoint release)
    {
        QTest::mousePress(w.Image321, Qt::LeftButton, {}, press);
        QTest::mouseMove(w.Image321, (press + release) / 2);
        QTest::mouseMove(w.Image321, release);
        QTest::mouseRelease(w.Image321, Qt::LeftButton, {}, release);
        QApplication::processEvents();
    }

    void Marking()
    {
        if (!w.cbMarking->Checked())
            w.cbMarking->click();
        ASSERT_TRUE(w.cbMarking->Checked());
    }

    // Places the marker at an end of the line as `how` says.
    void Place(Placed how)
    {
        const QSize image = w.Image321->size();
        const int midY = image.height() / 2;
        switch (how) {
        case Placed::ReleasedRight:
        case Placed::ReleasedBelow:
        case Placed::ReleasedBelowRight: {
            Marking();
            ScrollToTheRightEnd();
            const int x = how == Placed::ReleasedBelow ? image.width() - 60 : image.width() + 40;
            const int y = how == Placed::ReleasedRight ? midY : image.height() + 40;
            Drag(QPoint(image.width() - 20, std::min(y, image.height() - 20)), QPoint(x, y));
            break;
        }
        case Placed::LastColumnZoomed: {
            QTest::keyClick(w.AdvTrackBar1, Qt::Key_End);
            ASSERT_EQ(w.AdvTrackBar1->value(), 10);
            Marking();
            ScrollToTheRightEnd();
            QTest::mouseClick(w.Image321, Qt::LeftButton, {}, QPoint(w.Image321->width() - 1, midY));
            break;
        }
        case Placed::FlippedOnce:
        case Placed::FlippedTwice:
            Marking();
            w.ScrollBox1->horizontalScrollBar()->setValue(0);
            QTest::mouseClick(w.Image321, Qt::LeftButton, {}, QPoint(0, midY));
            ASSERT_EQ(MarkerList(w).size(), 1u);
            ASSERT_EQ(MarkerList(w).at(0).distance, 0.0);
            QTest::mouseClick(w.btnLRConv, Qt::LeftButton);
            if (how == Placed::FlippedTwice)
                QTest::mouseClick(w.btnLRConv, Qt::LeftButton);
            break;
        case Placed::Carried: {
            // An earlier build stored a click at the end rounded to the
            // millimetre, and a flip of a marker at 0 as the 15-digit text
            // of the axis's end; a second flip left a hair below 0. A file
            // may also carry the 15-digit text of the depth axis's end.
            using NumberFormat::FloatToStr;
            const double end = MainScan->distEnd;
            const QString depth = FloatToStr(MainScan->depthEnd / 2);
            const QString hairBelow = FloatToStr(end - NumberFormat::ParseFloat(FloatToStr(end)).value());
            const QString lines = QStringLiteral("URATE,%1\nCNT,4\n%2,%5\n%3,%5\n%4,%5\n%6,%7\n")
                                      .arg(FloatToStr(MainScan->dielectric),
                                           NumberFormat::FormatFloat(QStringLiteral("0.000"), end), FloatToStr(end),
                                           hairBelow, depth, FloatToStr(end / 2), FloatToStr(MainScan->depthEnd));
            ScanFiles::WriteTextMarking(dir, QStringLiteral("line.DZM"), lines.toStdString());
            Open();
            ASSERT_EQ(MarkerList(w).size(), 4u);
            break;
        }
        }
        QApplication::processEvents();
    }
};


// A case's name: its line and how its marker was placed.
std::string CaseName(const Scale &line, Placed placed)
{
    return std::to_string(line.traces) + "at" + std::to_string(static_cast<int>(line.scansPerMetre)) + "_" +
           Name(placed);
}

struct EndCase {
    Scale line;
    int distanceUnit;  // the dialog shows and reads in it
    Placed placed;
};

void PrintTo(const EndCase &c, std::ostream *os) { *os << CaseName(c.line, c.placed) << ", unit " << c.distanceUnit; }

class LineEnds : public testing::TestWithParam<EndCase> {};

// A marker placed at an end: on the axes as stored, through a save and an
// open; either range confirmed as its dialog opens changes nothing; a start
// typed as the dialog shows the second trace and an end typed as it shows the
// whole length give exactly that window, keeping every marker from the second
// trace on, on the new axis; so does a new dielectric constant.
TEST_P(LineEnds, StayOnTheLineThroughTheWindowsCommands)
{
    const EndCase c = GetParam();
    Line line(c.line);
    TF1 &w = line.w;
    ASSERT_NO_FATAL_FAILURE(line.Open());
    w.lblDistUnit->Tag = c.distanceUnit;
    const int traces = MainScan->traceCount;
    const double s = MainScan->DistanceScale();
    ASSERT_NO_FATAL_FAILURE(line.Place(c.placed));
    ASSERT_FALSE(MarkerList(w).empty());
    if (c.placed != Placed::Carried) {
        SCOPED_TRACE("as placed");
        ExpectOnTheShownAxes(w);
    }

    // Saved and opened again: as it was.
    const ShownState placed = Shown(w);
    ASSERT_NO_FATAL_FAILURE(line.SaveAndReopen());
    w.lblDistUnit->Tag = c.distanceUnit;
    EXPECT_EQ(Shown(w), placed);

    // The range as its dialog opens: nothing changes, the image keeps its width.
    const int width = w.Image321->width();
    QString shownFrom, shownTo;
    line.Range([&](TFDist &d) {
        shownFrom = d.edtFrom->text();
        shownTo = d.edtTo->text();
    });
    EXPECT_EQ(Shown(w), placed) << "confirmed with " << shownFrom.toStdString() << " ----> " << shownTo.toStdString();
    EXPECT_EQ(w.Image321->width(), width);
    // So does the vertical range, in the depth unit of the case.
    w.lblDepthUnit->Tag = c.distanceUnit == 0 ? 3 : c.distanceUnit;
    line.DepthRangeAsShown();
    EXPECT_EQ(Shown(w), placed) << "vertical range";

    // Typed as the dialog shows the second trace and the whole length.
    const RangeUnit unit = DistRangeUnit(c.distanceUnit);
    line.Range([&](TFDist &d) {
        d.edtFrom->selectAll();
        QTest::keyClicks(d.edtFrom, unit.Format(1 / s));
        d.edtTo->selectAll();
        QTest::keyClicks(d.edtTo, d.LabelTD->text());
    });
    EXPECT_EQ(MainScan->traceWindowStart, 1);
    EXPECT_EQ(MainScan->VisibleTraceCount(), traces - 1);
    {
        SCOPED_TRACE("after the range from the second trace");
        ExpectOnTheShownAxes(w);
    }
    size_t kept = 0;
    for (const Marker &m : placed.markers)
        kept += m.distance * s >= 0.5;  // from the second trace on
    EXPECT_EQ(MarkerList(w).size(), kept);

    // A new dielectric constant scales the depth axis and the markers'
    // depths alike.
    line.Dielectric(QStringLiteral("10"));
    {
        SCOPED_TRACE("after a new dielectric constant");
        ExpectOnTheShownAxes(w);
    }
    EXPECT_EQ(MarkerList(w).size(), kept);
    const ShownState changed = Shown(w);
    ASSERT_NO_FATAL_FAILURE(line.SaveAndReopen());
    EXPECT_EQ(Shown(w), changed);
}

std::vector<EndCase> EndCases()
{
    std::vector<EndCase> cases;
    const Placed all[] = {Placed::ReleasedRight, Placed::ReleasedBelow, Placed::ReleasedBelowRight,
                          Placed::LastColumnZoomed, Placed::FlippedOnce, Placed::FlippedTwice, Placed::Carried};
    for (size_t i = 0; i < std::size(kLines); ++i)
        for (const Placed p : all)
            cases.push_back({kLines[i], static_cast<int>(i), p});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, LineEnds, testing::ValuesIn(EndCases()),
                         [](const auto &info) { return CaseName(info.param.line, info.param.placed); });

// ---- the delete rectangle

struct RectCase {
    Scale line;
    Placed placed;
    size_t atTheEdge;  // markers the image shows at the edges the drag passes
};

void PrintTo(const RectCase &c, std::ostream *os) { *os << CaseName(c.line, c.placed); }

class EdgeRectangle : public testing::TestWithParam<RectCase> {};

// In delete mode, a drag from 30 pixels above and left of the marker to past
// every edge of the image the marker lies on (30 pixels beyond it
// otherwise): the question counts the markers at that edge, and Yes takes
// them.
TEST_P(EdgeRectangle, DraggedPastTheEdgeTakesTheMarkersAtIt)
{
    const RectCase c = GetParam();
    Line line(c.line);
    TF1 &w = line.w;
    ASSERT_NO_FATAL_FAILURE(line.Open());
    ASSERT_NO_FATAL_FAILURE(line.Place(c.placed));
    line.ScrollToTheRightEnd();
    const QSize image = w.Image321->size();
    const std::vector<Marker> before = MarkerList(w);
    ASSERT_FALSE(before.empty());
    // The marker farthest right and down: the one the drag aims at.
    const Marker aim = *std::max_element(before.begin(), before.end(), [](const Marker &a, const Marker &b) {
        return a.distance + a.depth < b.distance + b.depth;
    });
    double px = 0, py = 0;
    MainScan->WorldToPixel(aim.distance, aim.depth, image.width(), image.height(), px, py);
    const int x = static_cast<int>(px), y = static_cast<int>(py);
    ASSERT_TRUE(x == image.width() || y == image.height()) << "not at an edge: " << x << ", " << y;
    const QPoint press(std::max(x - 30, 0), std::max(y - 30, 0));
    const QPoint release(x == image.width() ? x + 40 : x + 30, y == image.height() ? y + 40 : y + 30);

    if (w.cbMarking->Checked())
        w.cbMarking->click();
    w.pmDelMarkMode->trigger();
    ASSERT_TRUE(w.pmDelMarkMode->Checked());
    line.dialogs.yesNo.push_back(true);
    line.dialogs.shown.clear();
    line.Drag(press, release);
    ASSERT_EQ(line.dialogs.shown.size(), 1u) << "no question";
    EXPECT_EQ(line.dialogs.shown.at(0).text,
              QString::number(c.atTheEdge) + QStringLiteral(" 개의 마커를 삭제할까요?"));
    EXPECT_EQ(MarkerList(w).size(), before.size() - c.atTheEdge);
}

std::vector<RectCase> RectCases()
{
    std::vector<RectCase> cases;
    for (const Scale &scale : {kLines[0], kLines[1]})
        for (const auto &[placed, n] : {std::pair{Placed::ReleasedRight, 1}, std::pair{Placed::ReleasedBelow, 1},
                                        std::pair{Placed::ReleasedBelowRight, 1}, std::pair{Placed::LastColumnZoomed, 1},
                                        std::pair{Placed::FlippedOnce, 1}, std::pair{Placed::Carried, 2}})
            cases.push_back({scale, placed, static_cast<size_t>(n)});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, EdgeRectangle, testing::ValuesIn(RectCases()),
                         [](const auto &info) { return CaseName(info.param.line, info.param.placed); });

}  // namespace
