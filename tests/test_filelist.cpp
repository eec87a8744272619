// The file list: filling it, showing it, and saving a listed scan's marking
// file beside it.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/MenuWatch.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/WindowClicks.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileDialog>
#include <QFileInfo>
#include <QLineEdit>
#include <QListView>
#include <QMouseEvent>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

QStringList Column(const StringGrid &grid, int col)
{
    QStringList out;
    for (int r = 1; r < grid.RowCount(); ++r)
        out << grid.Cell(col, r);
    return out;
}

TEST(FileList, FillingEmptiesOldRowsAndGrowsWhenNeeded)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    TestDir dir;
    QStringList many;
    for (int i = 0; i < 45; ++i)
        many << dir.Write(QStringLiteral("s%1.DZT").arg(i), {1});
    many.insert(3, dir.Path(QStringLiteral("missing.dzt")));
    f.dialogs.openFiles.push_back(many);
    w.AdvGlowButton4->click();
    EXPECT_EQ(w.GridFiles->RowCount(), 46);
    EXPECT_EQ(w.GridFiles->Cell(0, 4), QStringLiteral("4"));
    EXPECT_EQ(w.GridFiles->Cell(1, 4), QStringLiteral("s3.DZT"));  // the missing file leaves no gap
    EXPECT_EQ(w.GridFiles->Cell(2, 45), many.last());

    w.GridFiles->SetCell(0, 2, QStringLiteral("-1"));  // a batch status
    f.dialogs.openFiles.push_back({many[0], many[1]});
    w.AdvGlowButton4->click();
    EXPECT_EQ(w.GridFiles->RowCount(), 46);
    EXPECT_EQ(Column(*w.GridFiles, 0).mid(0, 3), (QStringList{QStringLiteral("1"), QStringLiteral("2"), QString()}));
    EXPECT_EQ(Column(*w.GridFiles, 2).mid(2).join(QString()), QString());

    f.dialogs.openFiles.push_back({});  // cancelled: the list stays
    w.AdvGlowButton4->click();
    EXPECT_EQ(w.GridFiles->Cell(1, 2), QStringLiteral("s1.DZT"));
}

TEST(FileList, ButtonShowsAndHidesThePanel)
{
    MainWindowFixture f;
    f.form->AdvGlowButton3->click();
    EXPECT_FALSE(f.form->Panel7->isHidden());
    f.form->AdvGlowButton3->click();
    EXPECT_TRUE(f.form->Panel7->isHidden());
}

TEST(FileList, BatchButtonPopsUpTheBatchMenu)
{
    MainWindowFixture f;
    f.form->AdvGlowButton6->click();
    EXPECT_TRUE(f.form->PopupMenu3->isVisible());
    EXPECT_EQ(f.form->PopupMenu3->Items().size(), 5u);
    f.form->PopupMenu3->hide();
}

TEST(FileList, RightClickOnTheListOrTheBatchButtonShowsTheBatchMenu)
{
    MainWindowFixture f;
    QWidget *list = f.form->GridFiles->viewport();
    for (QWidget *control : std::initializer_list<QWidget *>{list, f.form->AdvGlowButton6}) {
        ASSERT_FALSE(f.form->PopupMenu3->isVisible());
        const MenuWatch menu(f.form->PopupMenu3);
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(control, &event);
        }
        EXPECT_TRUE(menu.Open());
        f.form->PopupMenu3->hide();
    }
    // The menu key opens it too.
    const MenuWatch menu(f.form->PopupMenu3);
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), f.form->GridFiles->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.form->GridFiles, &key);
    EXPECT_TRUE(menu.Open());
    f.form->PopupMenu3->hide();
}

// Answers the next real file dialog as an operator does: once the dialog
// lists its folder (at least `listed` files under its filter) and its
// file-name field has the focus, types `text` into the field and presses
// Return. Keeps the name filters the
// dialog offered and the one it had selected. A dialog that never lists its
// folder is cancelled after ten seconds.
struct TypingOperator {
    TypingOperator(QString typedText, int listedFiles) : text(std::move(typedText)), listed(listedFiles) {}

    QString text;
    int listed = 0;
    QStringList nameFilters;
    QString selectedFilter;
    bool typed = false;
    QElapsedTimer waiting;

    void AnswerNextDialog()
    {
        waiting.start();
        QTimer::singleShot(0, [this] { Try(); });
    }
    void Try()
    {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        auto *list = dialog ? dialog->findChild<QListView *>(QStringLiteral("listView")) : nullptr;
        auto *edit = dialog ? dialog->findChild<QLineEdit *>(QStringLiteral("fileNameEdit")) : nullptr;
        // The operator types once the list shows and the field has the
        // focus (on an X server the dialog becomes active a little later; a
        // field without the focus takes the names of the files selected in
        // the list instead of the typed text).
        if (!list || !edit || list->model()->rowCount(list->rootIndex()) < listed || !edit->hasFocus()) {
            if (dialog && waiting.elapsed() > 10000)
                dialog->reject();
            else
                QTimer::singleShot(10, [this] { Try(); });
            return;
        }
        nameFilters = dialog->nameFilters();
        selectedFilter = dialog->selectedNameFilter();
        QTest::keyClicks(edit, text);
        QTest::keyClick(edit, Qt::Key_Return);
        typed = true;
    }
};

// Names typed in quotes into the real open dialog all come back when the
// files exist, in the order typed, also those that the selected filter hides
// from the dialog's list; the filters stay as the window gave them.
TEST(OpenDialog, EveryTypedNameOfAnExistingFileComesBack)
{
    TestDir dir;
    for (const char *name : {"a.DZT", "b.DZM", "c.DZT"})
        dir.Write(QString::fromLatin1(name), {1});
    const auto path = [&dir](const char *name) { return dir.Path(QString::fromLatin1(name)); };
    struct Case {
        const char *typed;
        QStringList expected;
    };
    const Case cases[] = {
        {R"("a.DZT" "b.DZM" "c.DZT")", {path("a.DZT"), path("b.DZM"), path("c.DZT")}},
        {R"("c.DZT" "b.DZM" "a.DZT")", {path("c.DZT"), path("b.DZM"), path("a.DZT")}},
        {R"("b.DZM" "missing.DZT" "a.DZT")", {path("b.DZM"), path("a.DZT")}},
        {R"(b.DZM)", {path("b.DZM")}},
        {R"(c.DZT)", {path("c.DZT")}},
    };
    Dialogs::FileRequest request;
    request.filter = QStringLiteral("계측 DZT 파일|*.DZT|마킹 DZM 파일|*.DZM");
    request.defaultExt = QStringLiteral(".DZT");
    request.multiple = true;
    request.initialPath = dir.Path(QString());
    for (const Case &c : cases) {
        SCOPED_TRACE(c.typed);
        TypingOperator op{QString::fromUtf8(c.typed), 2};
        op.AnswerNextDialog();
        const QStringList chosen = QtDialogs().OpenFiles(request);
        ASSERT_TRUE(op.typed) << "the dialog never listed its folder with the focus in its name field";
        EXPECT_EQ(chosen.join(QLatin1Char('\n')).toStdString(), c.expected.join(QLatin1Char('\n')).toStdString());
        EXPECT_EQ(op.nameFilters, (QStringList{QStringLiteral("계측 DZT 파일 (*.DZT)"), QStringLiteral("마킹 DZM 파일 (*.DZM)")}));
        EXPECT_EQ(op.selectedFilter, QStringLiteral("계측 DZT 파일 (*.DZT)"));
    }
}

// The file list, filled through the real dialog: a typed marking file that
// the scan filter hides is listed with the scans, in the order typed.
TEST(FileList, FillingThroughTheRealDialogListsEveryTypedFile)
{
    MainWindowFixture f;
    TF1 &w = *f.form;
    f.ShowWindow();
    TestDir dir;
    for (const char *name : {"a.DZT", "b.DZM", "c.DZT"})
        dir.Write(QString::fromLatin1(name), {1});
    TypingOperator op{QStringLiteral(R"("a.DZT" "b.DZM" "c.DZT")"), 2};
    Dialogs::FileRequest asked;
    f.dialogs.anyOpenFiles = [&](const Dialogs::FileRequest &request) {
        asked = request;
        Dialogs::FileRequest inFolder = request;  // the operator has gone to the folder
        inFolder.initialPath = dir.Path(QString());
        op.AnswerNextDialog();
        return QtDialogs().OpenFiles(inFolder);
    };
    QTest::mouseClick(w.AdvGlowButton4, Qt::LeftButton);
    ASSERT_TRUE(op.typed);
    EXPECT_EQ(asked.filter, QStringLiteral("계측 DZT 파일|*.DZT|마킹 DZM 파일|*.DZM"));
    EXPECT_EQ(asked.defaultExt, QStringLiteral(".DZT"));
    EXPECT_TRUE(asked.multiple);
    EXPECT_EQ(Column(*w.GridFiles, 1).mid(0, 4),
              (QStringList{QStringLiteral("a.DZT"), QStringLiteral("b.DZM"), QStringLiteral("c.DZT"), QString()}));
    EXPECT_EQ(Column(*w.GridFiles, 2).mid(0, 3),
              (QStringList{dir.Path(QStringLiteral("a.DZT")), dir.Path(QStringLiteral("b.DZM")),
                           dir.Path(QStringLiteral("c.DZT"))}));
}

// A listed scan, open in the window.
struct ListedScan : MainWindowFixture {
    TestDir dir;
    QString scan;
    ListedScan()
    {
        scan = ScanFiles::WriteScan(dir, QStringLiteral("listed.dzt"));
        const QString other = ScanFiles::WriteScan(dir, QStringLiteral("other.dzt"));
        dialogs.openFiles.push_back({other, scan});
        form->AdvGlowButton4->click();
        EXPECT_EQ(OpenDztDzm(*form, scan), kOpened);
        ApplyLoadedFile(*form);
        form->btnURATE->SetHint(QStringLiteral("6.25"));
        dialogs.shown.clear();
    }
};

TEST(FileList, SaveBesideAListedScanAsksBeforeOverwriting)
{
    ListedScan s;
    s.form->Panel7->show();
    const QString dzm = s.dir.Path(QStringLiteral("listed.DZM"));
    s.form->AdvGlowButton5->click();
    ASSERT_EQ(s.dialogs.shown.size(), 1u);
    EXPECT_EQ(s.dialogs.shown[0].text, QStringLiteral("자료 저장 완료!"));
    EXPECT_TRUE(QFileInfo::exists(dzm));
    EXPECT_EQ(s.form->GridFiles->Cell(1, 2), QStringLiteral("listed.DZM"));
    EXPECT_EQ(s.form->GridFiles->Cell(2, 2), dzm);

    // The row now names the marking file, which is still the shown scan's:
    // the next save goes beside it again and asks before replacing it.
    const qint64 before = QFileInfo(dzm).size();
    s.form->Grid1->SetCell(4, 1, QStringLiteral("1")), s.form->Grid1->SetCell(5, 1, QStringLiteral("1"));
    s.dialogs.yesNo.push_back(false);
    s.form->AdvGlowButton5->click();
    EXPECT_EQ(s.dialogs.shown.back().text, QStringLiteral("기존 파일이 있습니다!\n\n덮어 쓰겠습니까?"));
    EXPECT_EQ(s.dialogs.shown.back().caption, QStringLiteral("WARNING"));
    EXPECT_EQ(QFileInfo(dzm).size(), before);
    s.dialogs.yesNo.push_back(true);
    s.form->AdvGlowButton5->click();
    EXPECT_EQ(QFileInfo(dzm).size(), before + 16);  // one marker more
    for (const auto &shown : s.dialogs.shown)
        EXPECT_NE(shown.kind, QStringLiteral("save")) << "no save dialog";
    EXPECT_EQ(s.form->GridFiles->Cell(2, 2), dzm);
}

// With the list hidden, "저장" asks for a name, proposing the marking file
// beside the scan. A marking file of another name is not the listed scan's:
// the row keeps its scan.
TEST(FileList, HiddenListSavesThroughTheDialogAndKeepsTheRowsScan)
{
    ListedScan s;
    const QString chosen = s.dir.Path(QStringLiteral("elsewhere.csv"));
    s.dialogs.saveFiles.push_back(chosen);
    s.form->AdvGlowButton5->click();
    ASSERT_EQ(s.dialogs.shown.size(), 2u);
    EXPECT_EQ(s.dialogs.shown[0].text, QStringLiteral("계측 DZM 파일|*.DZM"));
    EXPECT_EQ(s.form->SaveDialog1.initialPath, s.dir.Path(QStringLiteral("listed.DZM")));
    const QString written = s.dir.Path(QStringLiteral("elsewhere.DZM"));
    EXPECT_TRUE(QFileInfo::exists(written));
    EXPECT_EQ(s.form->GridFiles->Cell(2, 2), s.scan);
    EXPECT_EQ(s.form->GridFiles->Cell(1, 2), QStringLiteral("listed.dzt"));
}

// A save through the dialog while the list is hidden, under the name each
// case types. The row of the shown scan takes the written file only when it
// is that scan's marking file; a copy elsewhere or under another name leaves
// the row naming the scan, so the list still opens it and a batch over the
// list does every row.
struct SaveNameCase {
    const char *label;
    const char *typed;      // relative to the scans' folder
    const char *written;    // the file the save makes
    const char *rowFile;    // the shown scan's row after the save
    int markersOnReopen;    // markers the row's file opens with
};

void PrintTo(const SaveNameCase &c, std::ostream *os) { *os << c.label; }

class SaveUnderAName : public testing::TestWithParam<SaveNameCase> {};

TEST_P(SaveUnderAName, TheRowTakesOnlyTheScansOwnMarkingFile)
{
    const SaveNameCase &c = GetParam();
    MainWindowFixture f;
    TF1 &w = *f.form;
    f.ShowWindow();
    TestDir dir;
    QDir(dir.Path(QString())).mkdir(QStringLiteral("elsewhere"));
    const QString a = ScanFiles::WriteScan(dir, QStringLiteral("a.dzt"));
    const QString other = ScanFiles::WriteScan(dir, QStringLiteral("c.dzt"));
    f.dialogs.openFiles.push_back({a, other});
    w.AdvGlowButton4->click();  // "여러 파일 열기"
    w.AdvGlowButton3->click();  // the list shows
    ASSERT_FALSE(w.Panel7->isHidden());

    f.dialogs.openFiles.push_back({a});
    w.AdvGlowButton20->click();  // "열기"
    ASSERT_EQ(w.LabelFN->Hint(), a);
    w.cbMarking->click();
    Click(w.Image321, QPoint(30, 40));
    ASSERT_EQ(MarkerCount(w), 1);
    w.AdvGlowButton3->click();  // the list hides
    ASSERT_TRUE(w.Panel7->isHidden());

    f.dialogs.shown.clear();
    f.dialogs.saveFiles.push_back(dir.Path(QString::fromUtf8(c.typed)));
    w.AdvGlowButton5->click();  // "저장"
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("자료 저장 완료!"));
    EXPECT_TRUE(QFileInfo::exists(dir.Path(QString::fromUtf8(c.written))));
    const QString rowFile = dir.Path(QString::fromUtf8(c.rowFile));
    EXPECT_EQ(w.GridFiles->Cell(1, 1), QFileInfo(rowFile).fileName());
    EXPECT_EQ(w.GridFiles->Cell(2, 1), rowFile);
    EXPECT_EQ(w.GridFiles->Cell(2, 2), other);

    // A picture batch over the list does both rows, with no message but its
    // closing one.
    f.dialogs.shown.clear();
    w.MenuItem4->trigger();
    EXPECT_EQ(Column(*w.GridFiles, 0).mid(0, 2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    QStringList texts;
    for (const auto &shown : f.dialogs.shown)
        texts << shown.text;
    EXPECT_EQ(texts, QStringList{QStringLiteral("JPG 저장 완료!")});
    ASSERT_EQ(w.LabelFN->Hint(), other);

    // A double click on the row opens the scan again, with the markers of
    // the marking file beside it.
    f.dialogs.shown.clear();
    w.AdvGlowButton3->click();
    QApplication::processEvents();
    const QRect row = w.GridFiles->visualRect(w.GridFiles->model()->index(1, 1));
    // As the window system delivers a double click: a click, then the second
    // press as a double click and its release.
    QTest::mouseClick(w.GridFiles->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseDClick(w.GridFiles->viewport(), Qt::LeftButton, {}, row.center());
    QTest::mouseRelease(w.GridFiles->viewport(), Qt::LeftButton, {}, row.center());
    EXPECT_TRUE(f.dialogs.shown.empty()) << f.dialogs.shown.front().text.toStdString();
    EXPECT_EQ(w.LabelFN->Hint(), a);
    EXPECT_EQ(MarkerCount(w), c.markersOnReopen);
}

INSTANTIATE_TEST_SUITE_P(
    Names, SaveUnderAName,
    testing::Values(SaveNameCase{"AnotherFolder", "elsewhere/copy.DZM", "elsewhere/copy.DZM", "a.dzt", 0},
                    SaveNameCase{"AnotherName", "copy.DZM", "copy.DZM", "a.dzt", 0},
                    SaveNameCase{"AnotherExtensionOfAnotherName", "copy.dzt", "copy.DZM", "a.dzt", 0},
                    SaveNameCase{"TheProposedName", "a.DZM", "a.DZM", "a.DZM", 1},
                    SaveNameCase{"TheProposedNameTypedInSmallLetters", "a.dzm", "a.DZM", "a.DZM", 1}),
    [](const auto &info) { return std::string(info.param.label); });

}  // namespace
