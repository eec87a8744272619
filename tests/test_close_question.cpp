// The question a close asks about modified markings, and what reaches the
// window while it is up: a second close, a click on a menu item that came
// with the close, and the question box dismissed instead of answered (also
// where an open, a drop, a batch or the file list asks the same question).
// The scripted dialogs stand in for the real boxes' event loops: where a
// test sends something while a question is up, the events are processed
// there, as the box's own loop would.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "scan/DzmBinaryFile.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/WindowClicks.h"
#include "view/MarkerTable.h"

#include <QApplication>
#include <QCloseEvent>
#include <QDialog>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QFileInfo>
#include <QMessageBox>
#include <QMimeData>
#include <QMouseEvent>
#include <QTest>
#include <QUrl>
#include <QWindow>

namespace {

const QString kSavePrompt = QStringLiteral("마킹이 수정되었습니다.\n\n저장하시겠습니까?");
const QString kSaved = QStringLiteral("자료 저장 완료!");

// What the script was shown, a "kind text" line each.
QStringList Shown(const ScriptedDialogs &dialogs)
{
    QStringList lines;
    for (const auto &s : dialogs.shown)
        lines << s.kind + QLatin1Char(' ') + s.text;
    return lines;
}

// m.DZT shown with one new marker (modified), t.DZT beside it.
class CloseQuestion : public ReportFixture {
public:
    using ReportFixture::dir;
    using ReportFixture::w;

protected:
    CloseQuestion()
    {
        m = ScanFiles::WriteScan(dir, QStringLiteral("m.DZT"));
        t = ScanFiles::WriteScan(dir, QStringLiteral("t.DZT"));
        EXPECT_GE(OpenDztDzm(w(), m), kOpened);
        ApplyLoadedFile(w());
        AddMarker(1, 1.0, 0.3);
        MarkingModified = true;
        QApplication::processEvents();
    }

public:
    void List(const QStringList &files)
    {
        w().Panel7->show();
        f.dialogs.openFiles.push_back(files);
        QTest::mouseClick(w().AdvGlowButton4, Qt::LeftButton);
        f.dialogs.shown.clear();
    }

    // The window is there with m.DZT, its new marker and the mark that it is
    // not saved.
    void ExpectTheMarkingsKept()
    {
        EXPECT_TRUE(w().isVisible());
        ASSERT_NE(MainScan, nullptr);
        EXPECT_EQ(w().ScanLoaded, 1);
        EXPECT_EQ(w().LabelFN->Hint(), m);
        EXPECT_EQ(MarkerListEnd(*w().Grid1) - 1, 1);
        EXPECT_TRUE(MarkingModified);
    }

    QStringList Texts() const
    {
        QStringList out;
        for (const auto &s : f.dialogs.shown)
            out << s.text;
        return out;
    }
    QStringList BatchFolders() const
    {
        return QDir(dir.Path(QString())).entryList({QStringLiteral("JPG_*")}, QDir::Dirs | QDir::NoDotAndDotDot);
    }

    QString m, t;
};

// Yes to the close's question, and a second close of the window with it: the
// save that follows runs its course, and where it does not happen the window
// stays with its markings, as without the second close.
TEST_F(CloseQuestion, ASecondCloseDoesNotCutTheSaveShort)
{
    const struct {
        const char *name;
        bool listed;  // the file list names the scan and its marking file exists
    } cases[] = {{"save dialog cancelled", false}, {"replacing the listed marking file declined", true}};
    for (const auto &c : cases) {
        SCOPED_TRACE(c.name);
        const QString dzm = dir.Path(QStringLiteral("m.DZM"));
        f.dialogs.shown.clear();
        if (c.listed) {
            List({m});
            dir.Write(QStringLiteral("m.DZM"), {1, 2, 3});
            f.dialogs.yesNo = {true, false};
        } else {
            f.dialogs.yesNo = {true};
            f.dialogs.saveFiles = {QString()};
        }
        int closes = 0;
        f.dialogs.meanwhile = [&](const ScriptedDialogs::Shown &s) {
            if (s.text == kSavePrompt && closes++ == 0)
                PostClose(w());
            QCoreApplication::processEvents();
        };

        PostClose(w());
        QCoreApplication::processEvents();
        QCoreApplication::processEvents();

        EXPECT_EQ(closes, 1) << "the close asked once";
        EXPECT_TRUE(Texts().contains(kSavePrompt));
        EXPECT_FALSE(Texts().contains(kSaved));
        ExpectTheMarkingsKept();
        EXPECT_NE(w().windowHandle(), nullptr);
        if (c.listed)
            EXPECT_EQ(FileBytes(dzm), QByteArray("\x01\x02\x03", 3));
        else
            EXPECT_FALSE(QFile::exists(dzm));
        f.dialogs.meanwhile = nullptr;
    }
}

// The file list's batch menu is open; a close and a click on its first item
// come together. The click is not run inside the close's question: the
// close saves the shown scan's markings beside it and nothing else.
TEST_F(CloseQuestion, AClickThatCameWithTheCloseDoesNotRunInsideIt)
{
    List({m, t});
    PopupMenu *menu = w().PopupMenu3;
    menu->popup(w().GridFiles->mapToGlobal(QPoint(20, 40)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QPoint at = menu->actionGeometry(w().MenuItem4).center();
    f.dialogs.yesNo = {true};
    f.dialogs.meanwhile = [](const ScriptedDialogs::Shown &) { QCoreApplication::processEvents(); };

    PostClose(w());
    QCoreApplication::postEvent(menu->windowHandle(),
                                new QMouseEvent(QEvent::MouseButtonPress, at, menu->mapToGlobal(at), Qt::LeftButton,
                                                Qt::LeftButton, Qt::NoModifier));
    QCoreApplication::postEvent(menu->windowHandle(),
                                new QMouseEvent(QEvent::MouseButtonRelease, at, menu->mapToGlobal(at), Qt::LeftButton,
                                                Qt::NoButton, Qt::NoModifier));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w().isVisible(); }));

    EXPECT_EQ(Texts(), (QStringList{kSavePrompt, kSaved}));
    EXPECT_TRUE(BatchFolders().isEmpty()) << "the batch ran";
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("t.DZM"))));
    DzmState stored;
    DzmMarkerList markers;
    ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Path(QStringLiteral("m.DZM")), stored, markers), DzmBinaryFile::kRead);
    EXPECT_EQ(markers.cells.size(), 1u);
    EXPECT_EQ(MainScan, nullptr);
}

// Nothing is modified, so the close asks nothing and is decided at once; a
// click on a menu item came with it. The window goes, and nothing runs after
// it: no batch, no picture, no report, no box and no dialog.
struct MenuCommand {
    const char *name;
    PopupMenu *(*menu)(TF1 &);
    MenuItem *(*item)(TF1 &);
};

void PrintTo(const MenuCommand &c, std::ostream *os) { *os << c.name; }

class DecidedClose : public CloseQuestion, public testing::WithParamInterface<MenuCommand> {};

TEST_P(DecidedClose, NothingRunsAfterIt)
{
    List({m, t});
    MarkingModified = false;  // the marker stays for the CSV report
    PopupMenu *menu = GetParam().menu(w());
    menu->popup(w().mapToGlobal(QPoint(300, 300)));
    ASSERT_TRUE(QTest::qWaitForWindowExposed(menu));
    const QPoint at = menu->actionGeometry(GetParam().item(w())).center();

    PostClose(w());
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease})
        QCoreApplication::postEvent(menu->windowHandle(),
                                    new QMouseEvent(type, at, menu->mapToGlobal(at), Qt::LeftButton,
                                                    type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton,
                                                    Qt::NoModifier));
    QTest::qWait(300);

    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(MainScan, nullptr);
    EXPECT_EQ(Shown(f.dialogs), QStringList()) << "something ran after the close";
    EXPECT_TRUE(BatchFolders().isEmpty()) << "the batch ran";
    const QStringList written = QDir(dir.Path(QString()))
                                    .entryList({QStringLiteral("*.JPG"), QStringLiteral("*.DZM"),
                                                QStringLiteral("*.CSV"), QStringLiteral("*.XLS")},
                                               QDir::Files);
    EXPECT_EQ(written, QStringList());
}

// A command handler that runs after the close was decided (queued before it,
// or called by other code) finds no scan and does nothing: it neither shows
// nor writes anything and touches nothing that the close freed.
TEST_F(CloseQuestion, HandlersAfterADecidedCloseDoNothing)
{
    List({m, t});
    MarkingModified = false;
    PostClose(w());
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w().isVisible(); }));
    ASSERT_EQ(MainScan, nullptr);
    f.dialogs.shown.clear();
    f.dialogs.anyYesNo = [](const QString &) { return true; };
    f.dialogs.anyOpenFiles = [&](const Dialogs::FileRequest &) { return QStringList{t}; };
    f.dialogs.anySaveFile = [&](const Dialogs::FileRequest &) { return dir.Path(QStringLiteral("out.DZM")); };
    f.dialogs.anyFolder = [&](const QString &) { return dir.Path(QString()); };
    f.dialogs.anyModal = [](QDialog &) { return int(QDialog::Accepted); };

    using Handler = void (TF1::*)(QObject *);
    const std::pair<const char *, Handler> handlers[] = {
        {"open", &TF1::AdvGlowButton20Click},   {"save", &TF1::AdvGlowButton5Click},
        {"settings", &TF1::AdvGlowButton1Click}, {"zone gain", &TF1::btnGuganClick},
        {"flip", &TF1::btnLRConvClick},          {"dielectric", &TF1::btnURATEClick},
        {"gain", &TF1::btnGainClick},            {"list files", &TF1::AdvGlowButton4Click},
        {"delete row", &TF1::N7Click},           {"delete all", &TF1::N9Click},
        {"sort", &TF1::N1Click},                 {"csv", &TF1::CSV2Click},
        {"marking", &TF1::N8Click},              {"picture", &TF1::JPG1Click},
        {"picture with markers", &TF1::JPG2Click}, {"screen picture", &TF1::JPG3Click},
        {"workbook", &TF1::XLS1Click},           {"depth", &TF1::N12Click},
        {"horizontal range", &TF1::N14Click},    {"vertical range", &TF1::N23Click},
        {"picture batch", &TF1::MenuItem4Click}, {"marked picture batch", &TF1::MenuItem5Click},
        {"screen batch", &TF1::MenuItem6Click},  {"workbook batch", &TF1::MenuItem10Click},
    };
    for (const auto &[name, handler] : handlers) {
        SCOPED_TRACE(name);
        (w().*handler)(nullptr);
        QApplication::processEvents();
    }
    {
        SCOPED_TRACE("file list double click");
        w().GridFilesDblClickCell(w().GridFiles, 1, 2);
    }
    {
        SCOPED_TRACE("drop");
        w().HandleDroppedFiles({t});
    }
    QApplication::processEvents();

    EXPECT_EQ(Shown(f.dialogs), QStringList());
    EXPECT_EQ(f.dialogs.started.size(), 0u);
    EXPECT_EQ(MainScan, nullptr);
    EXPECT_EQ(w().ScanLoaded, 0);
    EXPECT_FALSE(w().isVisible());
    const QStringList everything = QDir(dir.Path(QString())).entryList(QDir::AllEntries | QDir::NoDotAndDotDot);
    EXPECT_EQ(everything, (QStringList{QStringLiteral("m.DZT"), QStringLiteral("t.DZT")}));
}

INSTANTIATE_TEST_SUITE_P(
    Menus, DecidedClose,
    testing::Values(MenuCommand{"PictureBatch", [](TF1 &w) { return w.PopupMenu3; }, [](TF1 &w) { return w.MenuItem4; }},
                    MenuCommand{"WorkbookBatch", [](TF1 &w) { return w.PopupMenu3; },
                                [](TF1 &w) { return w.MenuItem10; }},
                    MenuCommand{"ImageMenuPicture", [](TF1 &w) { return w.PopupMenu2; }, [](TF1 &w) { return w.JPG1; }},
                    MenuCommand{"MarkerTableCsv", [](TF1 &w) { return w.PopupMenu1; }, [](TF1 &w) { return w.CSV2; }}),
    [](const testing::TestParamInfo<MenuCommand> &info) { return std::string(info.param.name); });

// The real question box, dismissed (Escape, or its window closed) instead of
// answered: the command that asked goes no further and the markings stay.
// No still discards them.
struct Asking {
    const char *name;
    std::function<void(CloseQuestion &)> prepare;  // with the scripted dialogs
    std::function<void(CloseQuestion &)> run;       // with the real ones
};

class DismissedQuestion : public CloseQuestion, public testing::WithParamInterface<Asking> {};

std::vector<Asking> AskingCommands()
{
    const auto nothing = [](CloseQuestion &) {};
    const auto listT = [](CloseQuestion &c) { c.List({c.t}); };
    return {
        {"Close", nothing, [](CloseQuestion &c) { PostClose(c.w()); }},
        {"Open", nothing, [](CloseQuestion &c) { QTest::mouseClick(c.w().AdvGlowButton20, Qt::LeftButton); }},
        {"Drop", nothing,
         [](CloseQuestion &c) {
             QMimeData files;
             files.setUrls({QUrl::fromLocalFile(c.t)});
             QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&c.w(), &enter);
             QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &files, Qt::LeftButton, Qt::NoModifier);
             QApplication::sendEvent(&c.w(), &drop);
         }},
        {"PictureBatch", listT, [](CloseQuestion &c) { c.w().MenuItem4->trigger(); }},
        {"FileListDoubleClick", listT, [](CloseQuestion &c) { c.w().GridFilesDblClickCell(c.w().GridFiles, 1, 1); }},
    };
}

TEST_P(DismissedQuestion, GoesNoFurther)
{
    const struct {
        const char *how;
        std::function<void(QWidget &)> dismiss;
    } ways[] = {
        {"Escape", [](QWidget &box) { QTest::keyClick(&box, Qt::Key_Escape); }},
        {"box closed", [](QWidget &box) { QCoreApplication::postEvent(box.windowHandle(), new QCloseEvent); }},
    };
    for (const auto &way : ways) {
        SCOPED_TRACE(way.how);
        GetParam().prepare(*this);
        const RealDialogs real;
        QStringList asked;
        QStringList further;  // dialogs that came after the question
        const auto reject = NoteAndReject(further);
        RealDialogDriver driver({[&](QWidget &box) {
                                     if (auto *question = qobject_cast<QMessageBox *>(&box))
                                         asked << question->text();
                                     way.dismiss(box);
                                 },
                                 reject, reject, reject, reject});

        GetParam().run(*this);
        EXPECT_TRUE(QTest::qWaitFor([&] { return driver.StepsTaken() >= 1; }));
        QTest::qWait(200);

        EXPECT_EQ(asked, QStringList{kSavePrompt});
        EXPECT_EQ(further, QStringList());
        ExpectTheMarkingsKept();
        EXPECT_TRUE(BatchFolders().isEmpty()) << "the batch ran";
        EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("m.DZM"))));
    }
}

INSTANTIATE_TEST_SUITE_P(Commands, DismissedQuestion, testing::ValuesIn(AskingCommands()),
                         [](const testing::TestParamInfo<Asking> &info) { return std::string(info.param.name); });

// No in the real box is an answer: the close discards the markings.
TEST_F(CloseQuestion, NoInTheRealBoxClosesWithoutSaving)
{
    const RealDialogs real;
    RealDialogDriver driver({[](QWidget &box) {
        auto *question = qobject_cast<QMessageBox *>(&box);
        ASSERT_NE(question, nullptr);
        question->button(QMessageBox::No)->click();
    }});

    PostClose(w());

    EXPECT_TRUE(QTest::qWaitFor([&] { return !w().isVisible(); }));
    EXPECT_EQ(driver.StepsTaken(), 1u);
    EXPECT_EQ(MainScan, nullptr);
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("m.DZM"))));
}

}  // namespace
