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
    LastRowClicked,      // a click in the last pixel row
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
    case Placed::LastRowClicked: return "LastRowClicked";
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

    // A range dialog from the image menu (`item`); `fill` types into it as it
    // is shown, then "적 용" is pressed. No message comes.
    template <typename RangeDialogType>
    void RangeDialog(QAction *item, const std::function<void(RangeDialogType &)> &fill)
    {
        dialogs.modal.push_back([fill](QDialog &dialog) {
            auto &d = dynamic_cast<RangeDialogType &>(dialog);
            if (fill)
                fill(d);
            QTest::mouseClick(d.AdvGlowButton2, Qt::LeftButton);
            return dialog.result();
        });
        dialogs.shown.clear();
        item->trigger();
        EXPECT_EQ(dialogs.unanswered, 0);
        for (const auto &shown : dialogs.shown)
            EXPECT_EQ(shown.kind, QStringLiteral("modal")) << shown.text.toStdString();
    }

    // "수평 시종점 변경".
    void Range(const std::function<void(TFDist &)> &fill = {}) { RangeDialog(w.N14, fill); }
    // "수직 시종점 변경".
    void DepthRange(const std::function<void(TFDepth2 &)> &fill = {}) { RangeDialog(w.N23, fill); }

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
    void DepthRangeAsShown() { DepthRange(); }

    // "수평 시종점 변경" confirmed as it opens changes nothing: the window, its
    // axes, the markers and the image's width stay.
    void ExpectRangeAsOfferedChangesNothing()
    {
        const ShownState before = Shown(w);
        const int width = w.Image321->width();
        QString from, to;
        Range([&](TFDist &d) {
            from = d.edtFrom->text();
            to = d.edtTo->text();
        });
        EXPECT_EQ(Shown(w), before) << "confirmed with " << from.toStdString() << " ----> " << to.toStdString();
        EXPECT_EQ(w.Image321->width(), width);
    }

    // "좌우 반전".
    void Flip()
    {
        dialogs.shown.clear();
        QTest::mouseClick(w.btnLRConv, Qt::LeftButton);
        EXPECT_TRUE(dialogs.shown.empty()) << dialogs.shown.at(0).text.toStdString();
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
        case Placed::LastRowClicked:
            Marking();
            ScrollToTheRightEnd();
            QTest::mouseClick(w.Image321, Qt::LeftButton, {}, QPoint(image.width() - 60, image.height() - 1));
            ASSERT_EQ(MarkerList(w).size(), 1u);
            break;
        case Placed::FlippedOnce:
        case Placed::FlippedTwice:
            Marking();
            w.ScrollBox1->horizontalScrollBar()->setValue(0);
            QTest::mouseClick(w.Image321, Qt::LeftButton, {}, QPoint(0, midY));
            ASSERT_EQ(MarkerList(w).size(), 1u);
            ASSERT_EQ(MarkerList(w).at(0).distance, 0.0);
            QTest::mouseClick(w.btnLRConv, Qt::LeftButton);
            if (how == Placed::FlippedTwice) {
                QTest::mouseClick(w.btnLRConv, Qt::LeftButton);
                // The other end and back: exactly where it was.
                EXPECT_EQ(MarkerList(w).at(0).distance, 0.0);
            }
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


// A marker coordinate as the table keeps it (15 digits).
std::string Text(double metres) { return NumberFormat::FloatToStr(metres).toStdString(); }

// Replaces the text of a dialog's edit by typing.
void Type(QLineEdit *edit, const QString &text)
{
    edit->selectAll();
    QTest::keyClicks(edit, text);
    ASSERT_EQ(edit->text(), text);
}

// A line's name: its traces and traces per metre.
std::string LineName(const Scale &line)
{
    return std::to_string(line.traces) + "at" + std::to_string(static_cast<int>(line.scansPerMetre));
}

// A case's name: its line and how its marker was placed.
std::string CaseName(const Scale &line, Placed placed) { return LineName(line) + "_" + Name(placed); }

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
    line.ExpectRangeAsOfferedChangesNothing();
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
    const Placed all[] = {Placed::ReleasedRight,    Placed::ReleasedBelow,  Placed::ReleasedBelowRight,
                          Placed::LastColumnZoomed, Placed::LastRowClicked, Placed::FlippedOnce,
                          Placed::FlippedTwice,     Placed::Carried};
    for (size_t i = 0; i < std::size(kLines); ++i)
        for (const Placed p : all)
            cases.push_back({kLines[i], static_cast<int>(i), p});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, LineEnds, testing::ValuesIn(EndCases()),
                         [](const auto &info) { return CaseName(info.param.line, info.param.placed); });

// ---- the delete rectangle

// Where a delete drag past the marker is released, at every edge the marker
// lies on (30 pixels beyond the marker otherwise).
enum class Release {
    PastTheEdge,     // 40 pixels outside the image
    OnTheLastPixel,  // on its last pixel column or row, the farthest point inside it
    OnePixelShort,   // one pixel before that: the marker lies outside the rectangle
};

const char *Name(Release r)
{
    switch (r) {
    case Release::PastTheEdge: return "PastTheEdge";
    case Release::OnTheLastPixel: return "OnTheLastPixel";
    case Release::OnePixelShort: return "OnePixelShort";
    }
    return "?";
}

struct RectCase {
    Scale line;
    Placed placed;
    size_t atTheEdge;  // markers the image shows at the edges the drag reaches
    Release release;
};

void PrintTo(const RectCase &c, std::ostream *os) { *os << CaseName(c.line, c.placed) << "_" << Name(c.release); }

class EdgeRectangle : public testing::TestWithParam<RectCase> {};

// In delete mode, a drag from 30 pixels above and left of the marker to or
// past every edge of the image the marker lies on: the question counts the
// markers drawn at that edge, and Yes takes them. Released a pixel short of
// the edge, the rectangle leaves them: nothing is asked, nothing goes.
TEST_P(EdgeRectangle, DraggedToTheEdgeTakesTheMarkersAtIt)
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
    const auto reach = [&c](int at, int edge) {
        if (at != edge)
            return at + 30;
        switch (c.release) {
        case Release::PastTheEdge: return edge + 40;
        case Release::OnTheLastPixel: return edge - 1;
        case Release::OnePixelShort: return edge - 2;
        }
        return edge;
    };
    const QPoint press(std::max(x - 30, 0), std::max(y - 30, 0));
    const QPoint release(reach(x, image.width()), reach(y, image.height()));

    if (w.cbMarking->Checked())
        w.cbMarking->click();
    w.pmDelMarkMode->trigger();
    ASSERT_TRUE(w.pmDelMarkMode->Checked());
    line.dialogs.yesNo.push_back(true);
    line.dialogs.shown.clear();
    line.Drag(press, release);
    if (c.release == Release::OnePixelShort) {
        EXPECT_TRUE(line.dialogs.shown.empty()) << line.dialogs.shown.at(0).text.toStdString();
        EXPECT_EQ(MarkerList(w), before);
        return;
    }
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
                                        std::pair{Placed::LastRowClicked, 1}, std::pair{Placed::FlippedOnce, 1},
                                        std::pair{Placed::Carried, 2}})
            for (const Release release : {Release::PastTheEdge, Release::OnTheLastPixel, Release::OnePixelShort})
                cases.push_back({scale, placed, static_cast<size_t>(n), release});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, EdgeRectangle, testing::ValuesIn(RectCases()), [](const auto &info) {
    return CaseName(info.param.line, info.param.placed) + "_" + Name(info.param.release);
});

// ---- markers off the axes

// Where a marker lies before the command, `mm` millimetres from the end
// named.
enum class Lies {
    BelowTheWindow,        // clicked, then the depth window typed to end above it
    AboveTheWindow,        // clicked, then the depth window typed to start below it
    OnTheWindowsEnd,       // clicked, then the depth window typed to end at it
    PastTheDepthEnd,       // carried below the scan's whole depth axis
    PastTheLineEnd,        // carried past the end of the line
    PastTheTraceWindow,    // carried past the end of a trace window short of the line's end
    BeforeTheTraceWindow,  // carried before the start of a trace window after the line's start
};

enum class Command {
    Constant81AndBack,          // "유전율" 81, then the line's own constant again
    MillionfoldConstantAndBack, // the constant times 10^6, then back
    SameConstant,               // the constant typed as it is
    HorizontalRange,            // from the second shown trace, the end as offered
    FlipTwice,                  // "좌우 반전" twice
};

const char *Name(Lies l)
{
    switch (l) {
    case Lies::BelowTheWindow: return "BelowTheWindow";
    case Lies::AboveTheWindow: return "AboveTheWindow";
    case Lies::OnTheWindowsEnd: return "OnTheWindowsEnd";
    case Lies::PastTheDepthEnd: return "PastTheDepthEnd";
    case Lies::PastTheLineEnd: return "PastTheLineEnd";
    case Lies::PastTheTraceWindow: return "PastTheTraceWindow";
    case Lies::BeforeTheTraceWindow: return "BeforeTheTraceWindow";
    }
    return "?";
}

const char *Name(Command c)
{
    switch (c) {
    case Command::Constant81AndBack: return "Constant81AndBack";
    case Command::MillionfoldConstantAndBack: return "MillionfoldConstantAndBack";
    case Command::SameConstant: return "SameConstant";
    case Command::HorizontalRange: return "HorizontalRange";
    case Command::FlipTwice: return "FlipTwice";
    }
    return "?";
}

struct OffCase {
    Scale line;
    Lies lies;
    double mm;
    Command command;
    bool reopened;  // saved and opened again before the command
};

std::string OffCaseName(const OffCase &c)
{
    std::string mm = std::to_string(static_cast<int>(std::lround(c.mm * 10)));
    return std::to_string(c.line.traces) + "at" + std::to_string(static_cast<int>(c.line.scansPerMetre)) + "_" +
           Name(c.lies) + "_" + mm + "tenthMm_" + Name(c.command) + (c.reopened ? "_Reopened" : "");
}

void PrintTo(const OffCase &c, std::ostream *os) { *os << OffCaseName(c); }

// A marker lies on an axis where it lies within the shown window, ends
// included, or within half a millimetre past an end of the scan's whole
// axis (as earlier builds stored a click there).
bool CountsAsOnAnAxis(const OffCase &c)
{
    switch (c.lies) {
    case Lies::OnTheWindowsEnd: return true;
    case Lies::PastTheDepthEnd:
    case Lies::PastTheLineEnd: return c.mm < 0.5;
    default: return false;
    }
}

bool IsDistance(Lies l)
{
    return l == Lies::PastTheLineEnd || l == Lies::PastTheTraceWindow || l == Lies::BeforeTheTraceWindow;
}

class OffTheAxes : public testing::TestWithParam<OffCase> {};

// A command keeps a marker on an axis only where the marker lay on that
// axis before it; a marker off the axes is moved as the command moves every
// marker (the depth scale times the factor, the flip about the line's end,
// the range by the traces its start moved), never pulled onto an end, and a
// command and its inverse bring it back to its value to 15 digits. A marker
// on the window's end, or within half a millimetre past the line's end,
// stays on that end; so does one the range puts within half a millimetre
// beside its new window.
TEST_P(OffTheAxes, StaysWhereItLies)
{
    using NumberFormat::FloatToStr;
    const OffCase c = GetParam();
    Line line(c.line);
    TF1 &w = line.w;
    const double mm = c.mm / 1000;
    ASSERT_NO_FATAL_FAILURE(line.Open());
    const QString constant = w.btnURATE->Hint();
    const int traces = MainScan->traceCount;
    const double spm = c.line.scansPerMetre;
    switch (c.lies) {
    case Lies::BelowTheWindow:
    case Lies::AboveTheWindow:
    case Lies::OnTheWindowsEnd: {
        line.Marking();
        QTest::mouseClick(w.Image321, Qt::LeftButton, {}, QPoint(60, w.Image321->height() * 6 / 10));
        ASSERT_EQ(MarkerList(w).size(), 1u);
        const double z = MarkerList(w).at(0).depth;
        const double whole = MainScan->depthEnd;
        QString from = QString::number(z / 4, 'f', 4), to = QString::number(z - mm, 'f', 4);
        if (c.lies == Lies::AboveTheWindow) {
            from = QString::number(z + mm, 'f', 4);
            to = QString::number(whole * 0.95, 'f', 4);
        }
        w.lblDepthUnit->Tag = 0;
        line.DepthRange([&](TFDepth2 &d) {
            Type(d.edtFrom, from);
            Type(d.edtTo, to);
        });
        ASSERT_EQ(MainScan->depthStart, from.toDouble());
        ASSERT_EQ(MainScan->depthEnd, to.toDouble());
        break;
    }
    case Lies::PastTheDepthEnd: {
        const QString lines = QStringLiteral("URATE,%1\nCNT,1\n%2,%3\n")
                                  .arg(constant, FloatToStr(MainScan->distEnd / 2),
                                       FloatToStr(MainScan->depthEnd + mm));
        ScanFiles::WriteTextMarking(line.dir, QStringLiteral("line.DZM"), lines.toStdString());
        ASSERT_NO_FATAL_FAILURE(line.Open());
        break;
    }
    case Lies::PastTheLineEnd:
    case Lies::PastTheTraceWindow:
    case Lies::BeforeTheTraceWindow: {
        // A trace window a tenth of the line in from either end, or the whole line.
        const int a = c.lies == Lies::PastTheLineEnd ? 0 : traces / 10;
        const int e = c.lies == Lies::PastTheLineEnd ? traces : traces - traces / 10;
        const double length = (e - a) / spm;
        const double at = c.lies == Lies::BeforeTheTraceWindow ? -mm : length + mm;
        ASSERT_NO_FATAL_FAILURE(ScanFiles::WriteCarryingMarking(
            line.dir, QStringLiteral("line.DZM"), line.scan, false, constant,
            [&](DztData &s) {
                if (a == 0)
                    return;
                s.traceWindowStart = a;
                s.traceWindowEnd = e;
                s.distStart = 0;
                s.distEnd = length;
            },
            {{FloatToStr(at), FloatToStr(MainScan->depthEnd / 2)}}));
        ASSERT_NO_FATAL_FAILURE(line.Open());
        ASSERT_EQ(MainScan->VisibleTraceCount(), e - a);
        break;
    }
    }
    ASSERT_EQ(MarkerList(w).size(), 1u);
    if (c.reopened) {
        ASSERT_NO_FATAL_FAILURE(line.SaveAndReopen());
    }
    w.lblDistUnit->Tag = c.line.traces == 1000 ? 1 : 0;
    const Marker original = MarkerList(w).at(0);
    const bool distance = IsDistance(c.lies);
    const auto coordinate = [distance](const Marker &m) { return distance ? m.distance : m.depth; };

    // One step of the command, then the marker as it must lie after it.
    const auto step = [&](const std::function<void()> &run) {
        const struct {
            double depthEnd;
            int traceWindowStart;
        } before{MainScan->depthEnd, MainScan->traceWindowStart};
        const Marker m = MarkerList(w).at(0);
        run();
        const DztData &after = *MainScan;
        // Where the command puts every marker.
        Marker moved = m;
        bool kept = true, ontoAnEnd = CountsAsOnAnAxis(c);
        switch (c.command) {
        case Command::Constant81AndBack:
        case Command::MillionfoldConstantAndBack:
        case Command::SameConstant: moved.depth = after.depthEnd / before.depthEnd * m.depth; break;
        case Command::HorizontalRange:
            moved.distance = m.distance - (after.traceWindowStart - before.traceWindowStart) / after.DistanceScale();
            // Within half a millimetre beside the new window it stays, on
            // the end it lies past.
            kept = moved.distance >= -0.0005 && moved.distance <= after.distEnd + 0.0005;
            ontoAnEnd = ontoAnEnd || (distance && (moved.distance < 0 || moved.distance > after.distEnd));
            break;
        case Command::FlipTwice: moved.distance = after.distEnd - m.distance; break;
        }
        const std::vector<Marker> now = MarkerList(w);
        if (!kept) {
            EXPECT_TRUE(now.empty()) << std::setprecision(17) << "kept at " << now.at(0).distance;
            return false;
        }
        if (now.size() != 1u) {
            ADD_FAILURE() << "the marker is gone";
            return false;
        }
        const double v = coordinate(now.at(0));
        const double lo = distance ? after.distStart : after.depthStart;
        const double hi = distance ? after.distEnd : after.depthEnd;
        if (ontoAnEnd) {
            // On the end it lay on, or on the one the flip mirrors it to.
            EXPECT_GE(v, lo) << std::setprecision(17) << v;
            EXPECT_LE(v, hi) << std::setprecision(17) << v << " past " << hi;
            EXPECT_LE(std::min(std::fabs(v - lo), std::fabs(v - hi)), 1e-12 * std::max(1.0, std::fabs(hi)))
                << std::setprecision(17) << v << " off the ends " << lo << ", " << hi;
        } else {
            EXPECT_EQ(Text(v), Text(coordinate(moved))) << "pulled onto " << std::setprecision(17) << lo << ".." << hi;
        }
        // The other coordinate goes as the command moves it.
        const auto other = [distance](const Marker &x) { return distance ? x.depth : x.distance; };
        EXPECT_EQ(Text(other(now.at(0))), Text(other(moved)));
        return true;
    };

    const auto dielectric = [&](const QString &typed) { return [&line, typed] { line.Dielectric(typed); }; };
    bool roundTrip = true;
    switch (c.command) {
    case Command::Constant81AndBack:
        ASSERT_TRUE(step(dielectric(QStringLiteral("81"))));
        ASSERT_TRUE(step(dielectric(constant)));
        break;
    case Command::MillionfoldConstantAndBack:
        ASSERT_TRUE(step(dielectric(FloatToStr(constant.toDouble() * 1e6))));
        ASSERT_TRUE(step(dielectric(constant)));
        break;
    case Command::SameConstant: ASSERT_TRUE(step(dielectric(constant))); break;
    case Command::HorizontalRange: {
        roundTrip = false;
        const RangeUnit unit = DistRangeUnit(w.lblDistUnit->Tag);
        const double second = (MainScan->traceWindowStart + 1) / MainScan->DistanceScale();
        step([&] { line.Range([&](TFDist &d) { Type(d.edtFrom, unit.Format(second)); }); });
        break;
    }
    case Command::FlipTwice:
        ASSERT_TRUE(step([&] { line.Flip(); }));
        ASSERT_TRUE(step([&] { line.Flip(); }));
        break;
    }
    // Back where it was: to 15 digits after a constant and its inverse; the
    // flip mirrors about the line's end, and a marker near 0 keeps the 15
    // digits of that end's scale.
    if (roundTrip && !CountsAsOnAnAxis(c)) {
        const double back = coordinate(MarkerList(w).at(0));
        if (c.command == Command::FlipTwice)
            EXPECT_NEAR(back, coordinate(original), 1e-13 * MainScan->distEnd);
        else
            EXPECT_EQ(Text(back), Text(coordinate(original)));
    }
}

std::vector<OffCase> OffCases()
{
    const struct {
        Lies lies;
        double mm;
        Command command;
    } rows[] = {
        {Lies::BelowTheWindow, 1.5, Command::Constant81AndBack},
        {Lies::BelowTheWindow, 0.3, Command::SameConstant},
        {Lies::BelowTheWindow, 0.3, Command::HorizontalRange},
        {Lies::BelowTheWindow, 400, Command::MillionfoldConstantAndBack},
        {Lies::AboveTheWindow, 0.3, Command::Constant81AndBack},
        {Lies::AboveTheWindow, 0.3, Command::HorizontalRange},
        {Lies::OnTheWindowsEnd, 0, Command::Constant81AndBack},
        {Lies::OnTheWindowsEnd, 0, Command::MillionfoldConstantAndBack},
        {Lies::PastTheDepthEnd, 0.4, Command::Constant81AndBack},
        {Lies::PastTheDepthEnd, 0.6, Command::Constant81AndBack},
        {Lies::PastTheDepthEnd, 0.6, Command::HorizontalRange},
        {Lies::PastTheLineEnd, 0.4, Command::FlipTwice},
        {Lies::PastTheLineEnd, 0.6, Command::FlipTwice},
        {Lies::PastTheTraceWindow, 0.3, Command::FlipTwice},
        {Lies::PastTheTraceWindow, 0.3, Command::HorizontalRange},
        {Lies::BeforeTheTraceWindow, 0.3, Command::FlipTwice},
    };
    std::vector<OffCase> cases;
    for (const Scale &scale : {Scale{301, 24, 7}, Scale{1000, 37, 7}})
        for (const auto &r : rows)
            for (const bool reopened : {false, true})
                cases.push_back({scale, r.lies, r.mm, r.command, reopened});
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, OffTheAxes, testing::ValuesIn(OffCases()),
                         [](const auto &info) { return OffCaseName(info.param); });

// ---- carried axes, ends as offered, the image's scale

// The trace boundary a marker's distance lies on, counted over the shown
// axis as the image draws it.
double TraceOf(double distance)
{
    const DztData &s = *MainScan;
    return s.traceWindowStart + (distance - s.distStart) * s.VisibleTraceCount() / (s.distEnd - s.distStart);
}

std::vector<double> Distances(const TF1 &w)
{
    std::vector<double> d;
    for (const Marker &m : MarkerList(w))
        d.push_back(m.distance);
    return d;
}

// Traces 10..30 of a 40-trace line at 2 traces per metre, carried over the
// axis 5..15 m, with markers at 6, 10 and 14 m: on traces 12, 20 and 28.
void OpenCarriedFromFive(Line &line, bool binary)
{
    ASSERT_NO_FATAL_FAILURE(ScanFiles::WriteCarryingMarking(
        line.dir, QStringLiteral("line.DZM"), line.scan, binary, QStringLiteral("7"),
        [](DztData &s) {
            s.traceWindowStart = 10;
            s.traceWindowEnd = 30;
            s.distStart = 5;
            s.distEnd = 15;
        },
        {{QStringLiteral("6"), QStringLiteral("1")},
         {QStringLiteral("10"), QStringLiteral("1")},
         {QStringLiteral("14"), QStringLiteral("1")}}));
    ASSERT_NO_FATAL_FAILURE(line.Open());
    ASSERT_EQ(MainScan->distStart, 5.0);
    ASSERT_EQ(MainScan->distEnd, 15.0);
    const std::vector<double> traces{TraceOf(6), TraceOf(10), TraceOf(14)};
    ASSERT_EQ(traces, (std::vector<double>{12, 20, 28}));
}

// A carried depth window's end as the scan's first dielectric constant gave
// it; "수직 시종점 변경" with only its start typed, in `unit`.
void DepthStartOnly(Line &line, int unit, double startM)
{
    TF1 &w = line.w;
    ASSERT_NO_FATAL_FAILURE(line.Place(Placed::ReleasedBelow));
    line.Dielectric(QStringLiteral("5"));
    const double end = MainScan->depthEnd;
    ExpectOnTheShownAxes(w);
    w.lblDepthUnit->Tag = unit;
    const RangeUnit shown = DepthRangeUnit(unit, MainScan->DepthToNs(1.0));
    line.DepthRange([&](TFDepth2 &d) { Type(d.edtFrom, shown.Format(startM)); });
    EXPECT_EQ(shown.Format(MainScan->depthStart), shown.Format(startM));
    EXPECT_EQ(MainScan->depthEnd, end) << "the end left as offered";
    ExpectOnTheShownAxes(w);
    const ShownState typed = Shown(w);
    ASSERT_NO_FATAL_FAILURE(line.SaveAndReopen());
    w.lblDepthUnit->Tag = unit;
    EXPECT_EQ(Shown(w), typed);
    line.DepthRangeAsShown();
    EXPECT_EQ(Shown(w), typed);
}

// 300 traces at 2,500 per metre carrying the window 0..299 (0..0.1196 m):
// confirmed as offered, "0.000 ----> 0.120", it stays.
void DenseWindowAsOffered(Line &line, bool binary)
{
    TF1 &w = line.w;
    ASSERT_NO_FATAL_FAILURE(ScanFiles::WriteCarryingMarking(
        line.dir, QStringLiteral("line.DZM"), line.scan, binary, QStringLiteral("7"),
        [](DztData &s) {
            s.traceWindowEnd = 299;
            s.distEnd = 299 / 2500.0;
        },
        {{QStringLiteral("0.1196"), QStringLiteral("0.5")}}));
    ASSERT_NO_FATAL_FAILURE(line.Open());
    ASSERT_EQ(MainScan->VisibleTraceCount(), 299);
    for (const int unit : {0, 1, 2}) {
        w.lblDistUnit->Tag = unit;
        line.ExpectRangeAsOfferedChangesNothing();
    }
}

// Zoomed three steps, ranges of all sizes and the whole line again: the
// image keeps the zoom's width for the traces shown.
void ZoomedRanges(Line &line)
{
    TF1 &w = line.w;
    for (int i = 0; i < 3; ++i)
        QTest::keyClick(w.AdvTrackBar1, Qt::Key_Right);
    ASSERT_EQ(w.AdvTrackBar1->value(), 3);
    const int traces = MainScan->traceCount;
    ASSERT_EQ(w.Image321->width(), static_cast<int>(1.6 * traces));
    const RangeUnit unit = DistRangeUnit(0);
    const double s = MainScan->DistanceScale();
    const std::pair<int, int> windows[] = {{1, 300},  {2, 290}, {10, 250}, {11, 251}, {5, 200},
                                           {7, 150},  {3, 100}, {20, 90},  {40, 47},  {0, traces}};
    for (const auto &[a, e] : windows) {
        line.Range([&](TFDist &d) {
            Type(d.edtFrom, unit.Format(a / s));
            Type(d.edtTo, unit.Format(e / s));
        });
        ASSERT_EQ(MainScan->traceWindowStart, a);
        ASSERT_EQ(MainScan->VisibleTraceCount(), e - a);
        EXPECT_EQ(w.Image321->width(), static_cast<int>(1.6 * (e - a))) << a << ".." << e;
    }
    EXPECT_EQ(w.Image321->width(), static_cast<int>(1.6 * traces));
}

// In the original-size view every trace shown is a pixel, through ranges too.
void OriginalSizeRanges(Line &line)
{
    TF1 &w = line.w;
    w.N24->trigger();
    ASSERT_TRUE(w.N24->Checked());
    const int traces = MainScan->traceCount;
    ASSERT_EQ(w.Image321->width(), traces);
    const RangeUnit unit = DistRangeUnit(0);
    const double s = MainScan->DistanceScale();
    for (const auto &[a, e] : {std::pair{10, 250}, std::pair{20, 90}, std::pair{0, traces}}) {
        line.Range([&](TFDist &d) {
            Type(d.edtFrom, unit.Format(a / s));
            Type(d.edtTo, unit.Format(e / s));
        });
        ASSERT_EQ(MainScan->VisibleTraceCount(), e - a);
        EXPECT_EQ(w.Image321->width(), e - a) << a << ".." << e;
    }
}

struct RangeCase {
    const char *name;
    Scale line;
    std::function<void(Line &)> run;
};

void PrintTo(const RangeCase &c, std::ostream *os) { *os << c.name; }

class Ranges : public testing::TestWithParam<RangeCase> {};

// The flip and the horizontal range keep every marker on its trace on a
// carried axis that does not start at 0; an end left as either dialog
// offered it keeps the window's own end; the range keeps the image's scale.
TEST_P(Ranges, KeepMarkersOnTheirTracesAndEndsAsOffered)
{
    const RangeCase c = GetParam();
    Line line(c.line);
    ASSERT_NO_FATAL_FAILURE(line.Open());
    c.run(line);
}

std::vector<RangeCase> RangeCases()
{
    // The carried axis 5..15 m of OpenCarriedFromFive, a command, then the
    // window and the markers as it must leave them, the markers on the
    // traces given; so again after a save and an open.
    const auto fromFive = [](bool binary, const std::function<void(Line &)> &command, int start,
                             const std::vector<double> &distances, const std::vector<double> &traces) {
        return [=](Line &line) {
            ASSERT_NO_FATAL_FAILURE(OpenCarriedFromFive(line, binary));
            command(line);
            EXPECT_EQ(MainScan->traceWindowStart, start);
            EXPECT_EQ(MainScan->traceWindowStart + MainScan->VisibleTraceCount(), 30);
            EXPECT_EQ(Distances(line.w), distances);
            std::vector<double> on;
            for (const double d : Distances(line.w))
                on.push_back(TraceOf(d));
            EXPECT_EQ(on, traces);
            const ShownState after = Shown(line.w);
            ASSERT_NO_FATAL_FAILURE(line.SaveAndReopen());
            EXPECT_EQ(Shown(line.w), after);
        };
    };
    const auto flip = [](Line &line) { line.Flip(); };
    const auto flipTwice = [](Line &line) {
        line.Flip();
        line.Flip();
    };
    const auto rangeFrom = [](int unit, const char *from) {
        return [=](Line &line) {
            line.w.lblDistUnit->Tag = unit;
            line.Range([&](TFDist &d) { Type(d.edtFrom, QString::fromLatin1(from)); });
        };
    };
    // Traces 12, 20 and 28 mirrored in 40 traces: 28, 20 and 12 of the
    // window 10..30, at 9, 5 and 1 m of 0..10 m. From trace 12 (6.000 m):
    // at 0, 4 and 8 m of 0..9 m.
    const std::vector<double> onTheirTraces{12, 20, 28}, mirrored{28, 20, 12};
    const Scale carried{40, 2, 7}, dense{300, 2500, 7};
    return {
        {"CarriedFromFive_Text_Flip", carried, fromFive(false, flip, 10, {9, 5, 1}, mirrored)},
        {"CarriedFromFive_Binary_Flip", carried, fromFive(true, flip, 10, {9, 5, 1}, mirrored)},
        {"CarriedFromFive_Text_FlipTwice", carried, fromFive(false, flipTwice, 10, {1, 5, 9}, onTheirTraces)},
        {"CarriedFromFive_Text_RangeInMetres", carried,
         fromFive(false, rangeFrom(0, "6.000"), 12, {0, 4, 8}, onTheirTraces)},
        {"CarriedFromFive_Binary_RangeInCentimetres", carried,
         fromFive(true, rangeFrom(1, "600.0"), 12, {0, 4, 8}, onTheirTraces)},
        {"DepthEndAsOffered_1000at37_Centimetres", kLines[1], [](Line &l) { DepthStartOnly(l, 1, 0.1); }},
        {"DepthEndAsOffered_301at24_Millimetres", kLines[0], [](Line &l) { DepthStartOnly(l, 2, 0.1); }},
        {"DepthEndAsOffered_301at24_Nanoseconds", kLines[0], [](Line &l) { DepthStartOnly(l, 3, 0.1); }},
        {"DenseWindowAsOffered_Text", dense, [](Line &l) { DenseWindowAsOffered(l, false); }},
        {"DenseWindowAsOffered_Binary", dense, [](Line &l) { DenseWindowAsOffered(l, true); }},
        {"ZoomedRanges_301at24", kLines[0], ZoomedRanges},
        {"ZoomedRanges_1000at37", kLines[1], ZoomedRanges},
        {"OriginalSizeRanges_301at24", kLines[0], OriginalSizeRanges},
    };
}

INSTANTIATE_TEST_SUITE_P(Lines, Ranges, testing::ValuesIn(RangeCases()),
                         [](const auto &info) { return std::string(info.param.name); });

// ---- a range typed at a marker

// What a horizontal range does with a marker: moves it by the whole traces
// its start moved, puts it onto the new window's start or end, or drops it.
enum class Fate { Moved, OnStart, OnEnd, Dropped };

// One range typed at markers: the markers as placed (in the table's order),
// the texts typed into the dialog (a null text leaves the value as offered),
// the window it must give and what becomes of each marker.
struct TypedRange {
    QString from, to;
    int first = 0, end = 0;
    std::vector<Fate> fates;
};

struct AtMarkerCase {
    std::string name;
    Scale line;
    int unit;  // distance unit of the table and the dialog
    // Places the markers (the scan open, the unit set) and says what to type.
    std::function<TypedRange(Line &)> place;
};

void PrintTo(const AtMarkerCase &c, std::ostream *os) { *os << c.name; }

// A marking click on the boundary of `trace` (the start of that trace), in
// view.
void ClickAtTrace(Line &line, int trace)
{
    TF1 &w = line.w;
    line.Marking();
    const int x = static_cast<int>(std::lround(trace * double(w.Image321->width()) / MainScan->VisibleTraceCount()));
    QScrollBar *bar = w.ScrollBox1->horizontalScrollBar();
    bar->setValue(std::clamp(x - 200, 0, bar->maximum()));
    QApplication::processEvents();
    const size_t before = MarkerList(w).size();
    QTest::mouseClick(w.Image321, Qt::LeftButton, {}, QPoint(x, w.Image321->height() / 2));
    ASSERT_EQ(MarkerList(w).size(), before + 1) << "no marker at trace " << trace;
}

// The distance the table shows for the marker in `row`.
QString TableDistance(const TF1 &w, int row) { return w.Grid1->Cell(1, row); }

// Markers carried in a text marking file beside the scan (the whole line
// shown), at half the depth.
void OpenCarryingMarkers(Line &line, const std::vector<const char *> &distances)
{
    using NumberFormat::FloatToStr;
    QString lines = QStringLiteral("URATE,%1\nCNT,%2\n").arg(line.w.btnURATE->Hint()).arg(distances.size());
    for (const char *d : distances)
        lines += QStringLiteral("%1,%2\n").arg(QLatin1String(d), FloatToStr(MainScan->depthEnd / 2));
    ScanFiles::WriteTextMarking(line.dir, QStringLiteral("line.DZM"), lines.toStdString());
    ASSERT_NO_FATAL_FAILURE(line.Open());
    ASSERT_EQ(MarkerList(line.w).size(), distances.size());
}

class AtAMarker : public testing::TestWithParam<AtMarkerCase> {};

// "수평 시종점 변경" typed at the value the table shows for a marker keeps that
// marker: a marker the table shows at or between the typed start and end,
// or within half a millimetre of the new window's ends, stays, on the end
// it lies past; the others outside the window go, those inside move by the
// whole traces the start moved. So again after a save and an open.
TEST_P(AtAMarker, TheRangeKeepsTheMarkerItWasTypedAt)
{
    const AtMarkerCase c = GetParam();
    Line line(c.line);
    TF1 &w = line.w;
    ASSERT_NO_FATAL_FAILURE(line.Open());
    w.lblDistUnit->Tag = c.unit;
    TypedRange r;
    ASSERT_NO_FATAL_FAILURE(r = c.place(line));
    w.lblDistUnit->Tag = c.unit;
    const std::vector<Marker> placed = MarkerList(w);
    ASSERT_EQ(placed.size(), r.fates.size());
    ASSERT_EQ(MainScan->traceWindowStart, 0);
    const double s = MainScan->DistanceScale();

    line.Range([&](TFDist &d) {
        if (!r.from.isNull())
            Type(d.edtFrom, r.from);
        if (!r.to.isNull())
            Type(d.edtTo, r.to);
    });
    EXPECT_EQ(MainScan->traceWindowStart, r.first);
    EXPECT_EQ(MainScan->traceWindowStart + MainScan->VisibleTraceCount(), r.end);
    ExpectOnTheShownAxes(w);

    std::vector<Marker> expected;
    std::vector<Fate> fates;
    for (size_t i = 0; i < placed.size(); ++i) {
        if (r.fates[i] == Fate::Dropped)
            continue;
        Marker m = placed[i];
        m.distance -= r.first / s;
        expected.push_back(m);
        fates.push_back(r.fates[i]);
    }
    const std::vector<Marker> now = MarkerList(w);
    ASSERT_EQ(now.size(), expected.size()) << "typed " << r.from.toStdString() << " ----> " << r.to.toStdString();
    const double end = MainScan->distEnd;
    for (size_t i = 0; i < now.size(); ++i) {
        SCOPED_TRACE("marker " + std::to_string(i + 1) + " of those kept");
        const double d = now[i].distance;
        switch (fates[i]) {
        case Fate::Moved: EXPECT_EQ(Text(d), Text(expected[i].distance)); break;
        case Fate::OnStart: EXPECT_LE(std::fabs(d - MainScan->distStart), 1e-12) << std::setprecision(17) << d; break;
        case Fate::OnEnd: EXPECT_LE(end - d, 1e-12 * std::max(1.0, end)) << std::setprecision(17) << d; break;
        case Fate::Dropped: break;
        }
        // Never farther than a trace and half a millimetre from where it lay.
        EXPECT_LT(std::fabs(d - expected[i].distance), 1 / s + 0.0005);
        EXPECT_EQ(Text(now[i].depth), Text(expected[i].depth));
    }

    const ShownState after = Shown(w);
    ASSERT_NO_FATAL_FAILURE(line.SaveAndReopen());
    EXPECT_EQ(Shown(w), after);
}

// How the grid rows come to their markers before the range.
enum class Before { Clicked, Zoomed, Reopened };

const char *Name(Before b)
{
    switch (b) {
    case Before::Clicked: return "Clicked";
    case Before::Zoomed: return "Zoomed";
    case Before::Reopened: return "Reopened";
    }
    return "?";
}

// A grid row: the markers clicked at trace k (the one aimed at), eight
// traces inside the window the range names and eight outside it (beyond the
// click's reach of the first); the table's text of the first typed as the
// range's end (atEnd) or start.
TypedRange TypedAtAClickedTrace(Line &line, int unit, Before before, bool atEnd, int k)
{
    TF1 &w = line.w;
    if (before == Before::Zoomed)
        for (int i = 0; i < 3; ++i)
            QTest::keyClick(w.AdvTrackBar1, Qt::Key_Right);
    const int inside = atEnd ? k - 8 : k + 8, outside = atEnd ? k + 8 : k - 8;
    for (const int trace : {k, inside, outside})
        ClickAtTrace(line, trace);
    if (before == Before::Reopened) {
        line.SaveAndReopen();
        w.lblDistUnit->Tag = unit;
        RebuildMarkerTable(w);
    }
    // Stored to the millimetre, beside the trace's start, on the side
    // outside the window.
    const double d = MarkerList(w).at(0).distance, boundary = k / MainScan->DistanceScale();
    EXPECT_TRUE(atEnd ? d > boundary : d < boundary) << d << " at " << boundary;
    TypedRange r;
    (atEnd ? r.to : r.from) = TableDistance(w, 1);
    r.first = atEnd ? 0 : k;
    r.end = atEnd ? k : MainScan->traceCount;
    r.fates = {atEnd ? Fate::OnEnd : Fate::OnStart, Fate::Moved, Fate::Dropped};
    return r;
}

std::vector<AtMarkerCase> AtMarkerCases()
{
    std::vector<AtMarkerCase> cases;
    const char *unitNames[] = {"M", "Cm", "Mm"};
    // Lines at 24, 37 and 7 traces per metre, none a whole number of
    // millimetres long, each with a trace whose start a click stores past
    // it (the end typed at it) and one whose start it stores before it (the
    // start typed at it).
    const struct {
        Scale line;
        int pastTrace, beforeTrace;
    } lines[] = {{{301, 24, 8}, 10, 20}, {{1000, 37, 7}, 20, 10}, {{150, 7, 7}, 10, 11}};
    for (const auto &l : lines)
        for (int unit = 0; unit < 3; ++unit)
            for (const Before before : {Before::Clicked, Before::Zoomed, Before::Reopened})
                for (const bool atEnd : {true, false}) {
                    const int k = atEnd ? l.pastTrace : l.beforeTrace;
                    const std::string name = LineName(l.line) + "_" + unitNames[unit] + "_" + Name(before) +
                                             (atEnd ? "_EndAtTrace" : "_StartAtTrace") + std::to_string(k);
                    cases.push_back({name, l.line, unit, [=](Line &line) {
                                         return TypedAtAClickedTrace(line, unit, before, atEnd, k);
                                     }});
                }
    for (int unit = 0; unit < 3; ++unit) {
        const std::string u = unitNames[unit];
        // A click at trace 1 flipped lies 0.027 mm past trace 999 of 1,000.
        cases.push_back({"1000at37_" + u + "_FlippedEndAtTrace999", {1000, 37, 7}, unit, [](Line &line) {
                             ClickAtTrace(line, 1);
                             line.Flip();
                             return TypedRange{{}, TableDistance(line.w, 1), 0, 999, {Fate::OnEnd}};
                         }});
        // 800 traces per metre: a click at trace 594 is stored 0.742, which
        // no trace shows; the range counts the traces up to it, to 593.
        cases.push_back({"1001at800_" + u + "_DenseEndAtTrace594", {1001, 800, 7}, unit, [](Line &line) {
                             ClickAtTrace(line, 594);
                             EXPECT_EQ(MarkerList(line.w).at(0).distance, 0.742);
                             return TypedRange{{}, TableDistance(line.w, 1), 0, 593, {Fate::OnEnd}};
                         }});
        // A start typed a millimetre past the marker's text names the
        // marker's trace (the whole traces up to 0.834 m): the marker lies
        // 0.33 mm before the window's start.
        cases.push_back({"301at24_" + u + "_StartCountedToTrace20", {301, 24, 8}, unit, [unit](Line &line) {
                             ClickAtTrace(line, 20);
                             return TypedRange{DistRangeUnit(unit).Format(0.834), {}, 20, 301, {Fate::OnStart}};
                         }});
    }
    const Scale line24{301, 24, 8};
    // An earlier build stored a click at the end of the window 0..10 as
    // 0.417, 0.33 mm past it; a range from trace 1 with the end as offered
    // keeps it on the new end.
    for (const bool binary : {false, true})
        cases.push_back({std::string("301at24_M_EarlierBuildsWindowEnd_") + (binary ? "Binary" : "Text"), line24, 0,
                         [binary](Line &line) {
                             [&] {
                                 ASSERT_NO_FATAL_FAILURE(ScanFiles::WriteCarryingMarking(
                                     line.dir, QStringLiteral("line.DZM"), line.scan, binary, QStringLiteral("8"),
                                     [](DztData &s) {
                                         s.traceWindowEnd = 10;
                                         s.distEnd = 10 / 24.0;
                                     },
                                     {{QStringLiteral("0.2"), QStringLiteral("0.5")},
                                      {QStringLiteral("0.417"), QStringLiteral("0.5")}}));
                                 ASSERT_NO_FATAL_FAILURE(line.Open());
                                 ASSERT_EQ(MainScan->VisibleTraceCount(), 10);
                             }();
                             return TypedRange{QStringLiteral("0.042"), {}, 1, 10, {Fate::Moved, Fate::OnEnd}};
                         }});
    // Tolerances just inside and just outside, carried in a file: a marker
    // is kept within half a millimetre of the window's ends, or where the
    // table shows it at or between the typed values; one shown a millimetre
    // past both goes.
    const auto carried = [line24](const char *name, std::vector<const char *> distances, TypedRange r) {
        return AtMarkerCase{std::string("301at24_M_Carried_") + name, line24, 0, [=](Line &line) {
                                [&] { ASSERT_NO_FATAL_FAILURE(OpenCarryingMarkers(line, distances)); }();
                                return r;
                            }};
    };
    // The end typed with a fourth digit names trace 10 (0.41667): 0.4171 is
    // 0.43 mm past it, 0.4172 0.53 mm past and shown 0.417, past the typed
    // 0.4167.
    cases.push_back(carried("EndTypedToATenthMm", {"0.2", "0.4171", "0.4172"},
                            {{}, QStringLiteral("0.4167"), 0, 10, {Fate::Moved, Fate::OnEnd, Fate::Dropped}}));
    // Typed 0.417: 0.4174 is shown 0.417 (0.73 mm past the end); 0.4176 is
    // shown 0.418; 0.418 lies a millimetre past the typed end.
    cases.push_back(carried("EndTypedAsShown", {"0.4174", "0.4176", "0.418"},
                            {{}, QStringLiteral("0.417"), 0, 10, {Fate::OnEnd, Fate::Dropped, Fate::Dropped}}));
    // The start typed 0.834 names trace 20 (0.83333): 0.8329 lies 0.43 mm
    // before it, 0.8326 0.73 mm before and shown below the typed start.
    cases.push_back(carried("StartCountedToTrace20", {"0.8326", "0.8329", "0.8335"},
                            {QStringLiteral("0.834"), {}, 20, 301, {Fate::Dropped, Fate::OnStart, Fate::Moved}}));
    // An end typed past the line's end counts as the line's end: a marker
    // carried far past the line, or 1.33 mm past its end, still goes; one
    // 0.23 mm past its end stays on it.
    cases.push_back(carried("EndTypedPastTheLine", {"12.5419", "12.543", "20"},
                            {QStringLiteral("0.042"), QStringLiteral("30.000"), 1, 301,
                             {Fate::OnEnd, Fate::Dropped, Fate::Dropped}}));
    return cases;
}

INSTANTIATE_TEST_SUITE_P(Lines, AtAMarker, testing::ValuesIn(AtMarkerCases()),
                         [](const auto &info) { return info.param.name; });

}  // namespace
