// The main window as it starts: design state of the controls, the window-wide
// values, the "A" command line and the scroll synchronisation; its pop-up
// menus, the grids' column sizing and Qt's own texts in Korean.
#include "app/QuarvexApplication.h"
#include "platform/AppErrors.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <QApplication>
#include <QFileDialog>
#include <QLabel>
#include <QMouseEvent>
#include <QScrollBar>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

// Checks the widgets as construction leaves them, before any show: which controls start disabled,
// hidden or preset, the zeroed statistic labels, Grid1's hidden columns and titles, and that
// building the window raised no dialog.
TEST(MainWindowStart, FreshStartShowsTheDesignState)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    EXPECT_EQ(Dialogs::ApplicationTitle(), QStringLiteral("Quarvex 1.6"));
    EXPECT_EQ(w.windowTitle(), QStringLiteral("Quarvex v1.6"));
    EXPECT_FALSE(w.ComboBox2->isEnabled());
    EXPECT_EQ(w.ComboBox2->currentText(), QStringLiteral(" 5"));
    EXPECT_EQ(w.ComboBox2->count(), 9);
    EXPECT_TRUE(w.ComboBox1->isHidden());
    EXPECT_FALSE(w.AdvGlowButton2->isHidden());
    EXPECT_EQ(w.AdvGlowButton2->Caption(), QStringLiteral("선택"));
    // The hidden ComboBox1 has exactly the glow button's rectangle, so the two controls share one
    // place on the form.
    EXPECT_EQ(w.ComboBox1->geometry(), w.AdvGlowButton2->geometry());
    EXPECT_TRUE(w.Panel7->isHidden());
    // The list names its element type explicitly because the six controls have different widget
    // types, and a bare braced list could not deduce one.
    for (QWidget *scopeControl : std::initializer_list<QWidget *>{w.Edit1, w.Edit2, w.btnToLeft, w.btnToRight,
                                                                   w.btnTooLeft, w.btnTooRight})
        EXPECT_TRUE(scopeControl->isHidden());
    // All nine labels are TextLabel pointers, so the braced list deduces its type here without
    // help.
    for (TextLabel *label : {w.LabelAvgDist, w.LabelAvgGap, w.LabelAvgDepth, w.LabelMaxDist, w.LabelMaxGap,
                             w.LabelMaxDepth, w.LabelMinDist, w.LabelMinGap, w.LabelMinDepth})
        EXPECT_EQ(label->Caption(), QStringLiteral("0.0"));
    EXPECT_EQ(w.btnGain->Caption(), QStringLiteral("1.0"));
    EXPECT_EQ(w.btnURATE->Caption(), QStringLiteral("0"));
    EXPECT_TRUE(w.btnGugan->isCheckable());
    EXPECT_FALSE(w.btnGugan->Down());
    // Columns 4 and 5 of Grid1 are hidden from the start, and the other grid test checks they stay
    // hidden after column sizing.
    EXPECT_TRUE(w.Grid1->IsColumnHidden(4));
    EXPECT_TRUE(w.Grid1->IsColumnHidden(5));
    EXPECT_EQ(w.Grid1->RowCount(), 40);
    EXPECT_EQ(w.Grid1->Cell(1, 0), QStringLiteral("거리 [M]"));
    EXPECT_EQ(w.Grid1->Cell(3, 0), QStringLiteral("깊이 [cm]"));
    EXPECT_EQ(w.lblDistUnit->Caption(), QStringLiteral("M"));
    EXPECT_EQ(w.lblDepthUnit->Caption(), QStringLiteral("cm"));
    // Their places in the corner above the depth ruler are where the
    // composite picture writes them.
    EXPECT_EQ(w.lblDistUnit->pos(), QPoint(14, 3));
    EXPECT_EQ(w.lblDepthUnit->pos(), QPoint(14, 28));
    // The unit labels sit in the ruler corner without overlapping Label1.
    EXPECT_FALSE(w.Label1->geometry().intersects(w.lblDistUnit->geometry()));
    EXPECT_FALSE(w.Label1->geometry().intersects(w.lblDepthUnit->geometry()));
    EXPECT_EQ(w.LabelFN->Caption(), QStringLiteral("_"));
    EXPECT_TRUE(w.PnlMsg->isHidden());
    EXPECT_EQ(w.PnlMsg->Caption(), QStringLiteral("잠시 기다려 주세요!"));
    EXPECT_EQ(w.StatusBar1->PanelCount(), 3);
    EXPECT_EQ(w.AdvTrackBar1->minimum(), -10);
    EXPECT_EQ(w.AdvTrackBar1->maximum(), 10);
    EXPECT_EQ(w.AdvTrackBar1->Position(), 0);
    EXPECT_EQ(w.Label1->Tag, 1);
    EXPECT_EQ(w.lblJpgName->Tag, 1);
    // f.dialogs records every dialog the fixture intercepts, so an empty record means construction
    // asked and reported nothing.
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// Reads the window-wide globals after the fixture has built the window: the hit tolerance, no
// selected zone point, the pending first show, unmodified markings, an existing scan with unit
// gain, an empty zone gain list and a two-stop colour map.
TEST(MainWindowStart, WindowWideValuesStartAsDesigned)
{
    MainWindowFixture f;
    EXPECT_EQ(HitTolerancePx, 5);
    EXPECT_EQ(SelectedZonePoint, -1);
    EXPECT_TRUE(FirstShowPending);
    EXPECT_FALSE(MarkingModified);
    EXPECT_EQ(f.form->ScanLoaded, 0);
    EXPECT_EQ(NumberMask4, QStringLiteral("0.0000"));
    ASSERT_NE(MainScan, nullptr);
    EXPECT_DOUBLE_EQ(MainScan->gain, 1.0);
    EXPECT_EQ(MainZoneGain->count, 0);
    ASSERT_EQ(MainColorMap->stops.size(), 2u);
    EXPECT_EQ(MainColorMap->mode, ColorMap::kModeStepwise);
    float r = 0, g = 0, b = 0;
    MainColorMap->Lookup(0.0f, r, g, b);  // two stops interpolate: mid grey
    // Red lands near 127.5, half of 255, with a tolerance of one unit for rounding.
    EXPECT_NEAR(r, 127.5, 1.0);
    // The configuration file is expected inside the program directory.
    EXPECT_TRUE(f.form->ConfigPath.endsWith(QStringLiteral("QVX.cfg")));
    EXPECT_TRUE(f.form->ConfigPath.startsWith(f.form->ProgramDir));
}

// On the first show the scope controls are placed against PaintScope; for a scope at x 100 and 400
// wide, btnToRight goes to 470, btnTooRight to 422 and Edit1 to 275.
TEST(MainWindowStart, FirstShowPlacesTheScopeControlsOnce)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    w.show();
    // Showing clears FirstShowPending, and that flag gates the placement.
    EXPECT_FALSE(FirstShowPending);
    const int l = w.PaintScope->x(), width = w.PaintScope->width();
    EXPECT_EQ(w.btnToRight->x(), l + width - 30);
    EXPECT_EQ(w.btnTooRight->x(), l + width - 78);
    EXPECT_EQ(w.Edit1->x(), l + width / 2 - 25);
    // Edit1 is moved by hand and the window shown again; because the flag stays cleared, the
    // placement does not run again and the manual position survives.
    w.Edit1->move(3, 40);
    w.hide();
    w.show();  // a second show changes nothing
    EXPECT_EQ(w.Edit1->pos(), QPoint(3, 40));
    w.hide();
}

// One start-up scenario: the arguments, whether the splash stays visible, LabelFN's expected tag,
// the expected start position and whether termination is requested.
struct CommandLineCase {
    const char *name;
    QStringList arguments;  // "<scan>" stands for an existing file
    bool splash;
    int labelTag;
    // Both are -1 when no position was taken from the arguments.
    int top, left;
    bool terminate;
};

class CommandLine : public testing::TestWithParam<CommandLineCase> {};

// Writes a real scan into a temporary directory, puts its path in place of the placeholder, builds
// the window with those arguments and compares the resulting start state with the case.
TEST_P(CommandLine, StartsAsTheArgumentsSay)
{
    const CommandLineCase &c = GetParam();
    TestDir dir;
    const QString scan = dir.WriteScan(QStringLiteral("line 1.dzt"), DztSynth::Params{});
    QStringList arguments = c.arguments;
    arguments.replaceInStrings(QStringLiteral("<scan>"), scan);
    MainWindowFixture f(arguments);
    TF1 &w = *f.form;
    EXPECT_EQ(w.AdvSmoothSplashScreen1->isVisible(), c.splash);
    EXPECT_EQ(w.LabelFN->Tag, c.labelTag);
    // LabelFN's hint holds the handed-over path only when the tag is 4; otherwise it is empty.
    EXPECT_EQ(w.LabelFN->Hint(), c.labelTag == 4 ? scan : QString());
    EXPECT_EQ(w.StartTop, c.top);
    EXPECT_EQ(w.StartLeft, c.left);
    EXPECT_EQ(w.TerminateRequested, c.terminate);
    EXPECT_TRUE(f.dialogs.shown.empty());
}

// Only four arguments led by a capital "A" hand a file over; a lowercase "a", a fifth argument or
// a bare file path all give a normal start with the splash. A missing file still takes the
// position but requests termination, without any dialog.
INSTANTIATE_TEST_SUITE_P(
    MainWindowStart, CommandLine,
    testing::Values(CommandLineCase{"NoArguments", {}, true, 0, -1, -1, false},
                    CommandLineCase{"HandedOver", {"A", "<scan>", "100", "200"}, false, 4, 100, 200, false},
                    CommandLineCase{"SmallLetterIsNotTheKeyword", {"a", "<scan>", "100", "200"}, true, 0, -1, -1, false},
                    CommandLineCase{"FiveArguments", {"A", "<scan>", "100", "200", "x"}, true, 0, -1, -1, false},
                    CommandLineCase{"MissingFileEndsTheProgram", {"A", "/no/such.dzt", "7", "-8"}, false, 0, 7, -8, true},
                    CommandLineCase{"FileArguments", {"<scan>"}, true, 0, -1, -1, false}),
    [](const auto &info) { return std::string(info.param.name); });

// A position that fails integer conversion reaches the exception box exactly once, quoting the bad
// text. The file is then not marked as handed over (tag 0), while the splash stays hidden as in a
// hand-over.
TEST(MainWindowStart, NonNumericPositionGoesToTheExceptionBox)
{
    TestDir dir;
    const QString scan = dir.WriteScan(QStringLiteral("a.dzt"), DztSynth::Params{});
    MainWindowFixture f({QStringLiteral("A"), scan, QStringLiteral("1x"), QStringLiteral("5")});
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].kind, QStringLiteral("exception"));
    EXPECT_TRUE(f.dialogs.shown[0].text.contains(QStringLiteral("'1x'")));
    EXPECT_EQ(f.form->LabelFN->Tag, 0);
    EXPECT_FALSE(f.form->AdvSmoothSplashScreen1->isVisible());
}

// Scrolling the image moves the top ruler sideways and the depth ruler and scope up or down by the
// scroll value, each measured from its own starting position.
TEST(MainWindowScroll, RulersAndScopeFollowTheImage)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    w.show();
    w.N24->SetChecked(true);  // original-size view: a tall image keeps its height and scrolls
    // With resizing off and a 3000 by 3000 image, both scroll bars have range; the vertical bar is
    // also forced on.
    w.ScrollBox1->setWidgetResizable(false);
    w.Image321->resize(3000, 3000);
    w.ScrollBox1->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // Lets the layout settle before the starting positions are recorded.
    QApplication::processEvents();
    const QPoint ruler = w.PaintTopRuler->pos();
    const QPoint depth = w.PaintLeftRuler->pos();
    const QPoint scope = w.PaintScope->pos();

    w.ScrollBox1->horizontalScrollBar()->setValue(30);
    // A horizontal scroll of 30 moves the top ruler 30 pixels left and leaves the depth ruler
    // where it was.
    EXPECT_EQ(w.PaintTopRuler->pos(), ruler + QPoint(-30, 0));
    EXPECT_EQ(w.PaintLeftRuler->pos(), depth);

    w.ScrollBox1->verticalScrollBar()->setValue(12);
    EXPECT_EQ(w.PaintLeftRuler->pos(), depth + QPoint(0, -12));
    EXPECT_EQ(w.PaintScope->pos(), scope + QPoint(0, -12));
    EXPECT_EQ(w.PaintTopRuler->pos(), ruler + QPoint(-30, 0));

    w.ScrollBox1->verticalScrollBar()->setValue(12);  // no movement, no scrolling
    EXPECT_EQ(w.PaintLeftRuler->pos(), depth + QPoint(0, -12));
    // Going back to 10 leaves the ruler 10 pixels left of its start, so the offset follows the
    // bar's value instead of adding up steps.
    w.ScrollBox1->horizontalScrollBar()->setValue(10);
    EXPECT_EQ(w.PaintTopRuler->pos(), ruler + QPoint(-10, 0));
    w.hide();
}

// The pager is a 49-pixel band across the top, the status bar ends at the bottom edge, and Panel3
// starts at the left, 300 wide. Showing Panel7 at (5, 5) pushes Panel3 to x 310 and moves Panel1
// right by the same 310.
TEST(MainWindowLayout, DockedPanelsMakeRoomForTheFileList)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    w.show();
    QApplication::processEvents();
    EXPECT_EQ(w.aPager1->geometry(), QRect(0, 0, w.width(), 49));
    EXPECT_EQ(w.StatusBar1->geometry().bottom(), w.height() - 1);
    EXPECT_EQ(w.Panel3->x(), 0);
    EXPECT_EQ(w.Panel3->width(), 300);
    EXPECT_EQ(w.GridH->height(), 262);
    const int imageLeft = w.Panel1->x();
    w.Panel7->show();
    QApplication::processEvents();
    EXPECT_EQ(w.Panel7->geometry().topLeft(), QPoint(5, 5));
    EXPECT_EQ(w.Panel3->x(), 310);
    EXPECT_EQ(w.Panel1->x(), imageLeft + 310);
    w.hide();
}

// With modified markings and a scripted "No", the close query still allows closing after one
// warning question, and MainScan is released.
TEST(MainWindowClose, ModifiedMarkingsAskBeforeClosing)
{
    MainWindowFixture f;
    MarkingModified = true;
    // yesNo queues the answers for the next questions; false answers No.
    f.dialogs.yesNo.push_back(false);
    bool canClose = false;
    f.form->FormCloseQuery(f.form.get(), canClose);
    EXPECT_TRUE(canClose);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("WARNING"));
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("마킹이 수정되었습니다.\n\n저장하시겠습니까?"));
    EXPECT_EQ(MainScan, nullptr);
}

// ShowEscapedException, called inside catch (...), reports the exception in flight. A ConvertError
// or a std::runtime_error shows its message, and an int shows empty text. Every box has the
// "exception" kind, and the first carries the application title as its caption.
TEST(ExceptionBox, ShowsWhatEscapedAHandler)
{
    ScriptedDialogs dialogs;
    InitApplication();
    const std::function<void()> throwers[] = {[] { throw ConvertError(QStringLiteral("'x' is not a valid integer value")); },
                                              [] { throw std::runtime_error("plain"); },
                                              [] { throw 42; }};
    for (const auto &thrower : throwers) {
        try {
            thrower();
        } catch (...) {
            ShowEscapedException();
        }
    }
    ASSERT_EQ(dialogs.shown.size(), 3u);
    EXPECT_EQ(dialogs.shown[0].text, QStringLiteral("'x' is not a valid integer value"));
    EXPECT_EQ(dialogs.shown[0].caption, QStringLiteral("Quarvex 1.6"));
    EXPECT_EQ(dialogs.shown[1].text, QStringLiteral("plain"));
    EXPECT_EQ(dialogs.shown[2].text, QString());
    for (const auto &s : dialogs.shown)
        EXPECT_EQ(s.kind, QStringLiteral("exception"));
}

namespace {

// Pixels that are clearly dark (text, not the light separator line).
int DarkPixels(const QImage &image)
{
    // A pixel counts as dark when its grey level is below 96 on the 0 to 255 scale.
    int n = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            n += qGray(image.pixel(x, y)) < 96;
    return n;
}

bool HasHangul(const QString &text)
{
    // U+AC00 to U+D7A3 is the Unicode block of precomposed Hangul syllables; lone jamo outside it
    // are not counted.
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.unicode() >= 0xAC00 && c.unicode() <= 0xD7A3; });
}

// Remembers where the pointer last moved over a widget.
class MoveWatch : public QObject {
public:
    // The watch installs itself as an event filter when built, so it must live as long as the wait
    // that reads last.
    explicit MoveWatch(QWidget *widget) { widget->installEventFilter(this); }
    std::optional<QPoint> last;

protected:
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::MouseMove)
            last = static_cast<QMouseEvent *>(event)->position().toPoint();
        // Returning false lets the widget still handle the move itself.
        return false;
    }
};

// Moves the pointer (no button held) to a point of a widget and waits until
// the widget has handled the move there: on an X server the pointer is moved
// in the server and its motion event arrives later.
bool MovePointer(QWidget *widget, QPoint to)
{
    MoveWatch watch(widget);
    QTest::mouseMove(widget, to);
    // Processes events until the widget has seen a move exactly at the target, giving up after 5
    // seconds and returning false.
    return QTest::qWaitFor([&] { return watch.last == to; }, 5000);
}

}  // namespace

// Opens and grabs each pop-up menu. Every caption row must contain dark pixels, while each "-"
// item must be a real separator with no dark pixels and a row shorter than the first item's; the
// three menus hold ten separators in all.
TEST(MainWindowMenus, SeparatorsAreLinesWithoutText)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    f.ShowWindow();
    int separators = 0;
    for (PopupMenu *menu : {w.PopupMenu1, w.PopupMenu2, w.PopupMenu3}) {
        // Processing events lays out and paints the menu before it is grabbed.
        menu->popup(w.mapToGlobal(QPoint(20, 20)));
        QApplication::processEvents();
        const QImage shot = menu->grab().toImage();
        for (MenuItem *item : menu->Items()) {
            const QImage row = shot.copy(menu->actionGeometry(item));
            if (item->Caption() != QLatin1String("-")) {
                EXPECT_GT(DarkPixels(row), 0) << item->Caption().toStdString() << ": captions are drawn dark";
                continue;
            }
            ++separators;
            EXPECT_TRUE(item->isSeparator());
            EXPECT_EQ(DarkPixels(row), 0) << "no text on a separator";
            EXPECT_LT(row.height(), menu->actionGeometry(menu->Items().front()).height());
        }
        menu->close();
    }
    EXPECT_EQ(separators, 3 + 6 + 1);
}

// For each case the test records all column widths, moves the pointer onto the column's right
// border at the given y, and expects the sizing cursor only in the header row. A press, drag and
// release by dx must then change just that column, by dx, and only when sizing applies.
TEST(MainWindowGrids, OperatorSizesColumnsByDraggingTheBorderInTheHeaderRow)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    f.ShowWindow();
    // Opens the file list so GridFiles is visible and receives the pointer events.
    w.AdvGlowButton3->click();  // the file list
    QApplication::processEvents();
    ASSERT_TRUE(w.GridFiles->isVisible());
    struct Case {
        StringGrid *grid;
        int column;
        int rowY;  // where the drag starts, in the grid's rows
        int dx;
        bool sizes;  // only a drag in the header row sizes
    };
    const Case cases[] = {
        {w.Grid1, 1, 10, 30, true},   {w.Grid1, 0, 5, -10, true},      {w.GridFiles, 1, 12, -60, true},
        {w.GridFiles, 1, 40, -60, false}, {w.Grid1, 2, 60, 25, false}, {w.Grid1, 2, 2, -12, true},
    };
    for (const Case &c : cases) {
        StringGrid &g = *c.grid;
        QWidget *area = g.viewport();
        std::vector<int> widths;
        for (int col = 0; col < g.ColCount(); ++col)
            widths.push_back(g.ColWidth(col));
        // The border is the column's last pixel; a column at 80 that is 64 wide has its border at
        // x 143.
        const int border = g.columnViewportPosition(c.column) + g.ColWidth(c.column) - 1;
        const QPoint from(border, c.rowY);
        // Without the pointer confirmed on the border, the cursor check and the drag would test
        // nothing, so the test stops there.
        ASSERT_TRUE(MovePointer(area, from));
        EXPECT_EQ(area->cursor().shape() == Qt::SplitHCursor, c.sizes) << "the sizing pointer shows in the header row";
        QTest::mousePress(area, Qt::LeftButton, Qt::NoModifier, from);
        // The drag passes through a halfway point before reaching its end, as a real drag would.
        QTest::mouseMove(area, from + QPoint(c.dx / 2, 0));
        QTest::mouseMove(area, from + QPoint(c.dx, 0));
        QTest::mouseRelease(area, Qt::LeftButton, Qt::NoModifier, from + QPoint(c.dx, 0));
        for (int col = 0; col < g.ColCount(); ++col) {
            const int expected = widths[col] + (c.sizes && col == c.column ? c.dx : 0);
            EXPECT_EQ(g.ColWidth(col), expected) << "column " << col << " after a drag at column " << c.column
                                                 << " from y " << c.rowY;
        }
    }
    EXPECT_TRUE(w.Grid1->IsColumnHidden(4)) << "hidden columns stay hidden";
}

// Initialises the application twice, then requires Qt's own texts in several contexts to contain
// Hangul, and checks the look-in label of a widget-based file dialog.
TEST(QtTranslation, QtsOwnDialogTextsReadKorean)
{
    InitApplication();
    InitApplication();  // a second initialisation changes nothing
    struct Case {
        const char *context;
        const char *source;
    };
    const Case cases[] = {
        {"QFileDialog", "Look in:"},
        {"QFileDialog", "%1 already exists.\nDo you want to replace it?"},
        {"QPlatformTheme", "Cancel"},
        {"QColorDialog", "&Basic colors"},
        {"QMessageBox", "Show Details..."},
    };
    for (const Case &c : cases) {
        // translate returns the source text unchanged when no translator matches, so finding
        // Hangul shows that a Korean Qt translation is installed.
        const QString text = QCoreApplication::translate(c.context, c.source);
        EXPECT_TRUE(HasHangul(text)) << c.context << " " << c.source << " reads " << text.toStdString();
    }
    // A file dialog made now shows its labels in Korean.
    QFileDialog dialog(nullptr, QStringLiteral("열기"));
    // The non-native option makes the dialog build Qt's own child widgets, including the label
    // found by its object name.
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    const QLabel *lookIn = dialog.findChild<QLabel *>(QStringLiteral("lookInLabel"));
    ASSERT_NE(lookIn, nullptr);
    EXPECT_TRUE(HasHangul(lookIn->text())) << lookIn->text().toStdString();
}
