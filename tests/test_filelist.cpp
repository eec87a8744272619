// The file list: filling it, showing it, and saving a listed scan's marking
// file beside it.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QFile>
#include <QFileInfo>
#include <QMouseEvent>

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
        for (const QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
            QMouseEvent event(type, QPointF(2, 2), control->mapToGlobal(QPointF(2, 2)), Qt::RightButton,
                              type == QEvent::MouseButtonPress ? Qt::RightButton : Qt::NoButton, Qt::NoModifier);
            QApplication::sendEvent(control, &event);
        }
        EXPECT_TRUE(f.form->PopupMenu3->isVisible());
        f.form->PopupMenu3->hide();
    }
    // The menu key opens it too.
    QContextMenuEvent key(QContextMenuEvent::Keyboard, QPoint(2, 2), f.form->GridFiles->mapToGlobal(QPoint(2, 2)));
    QApplication::sendEvent(f.form->GridFiles, &key);
    EXPECT_TRUE(f.form->PopupMenu3->isVisible());
    f.form->PopupMenu3->hide();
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

    // The row now names the marking file: the scan is no longer found in
    // the list, so the next save goes through the dialog.
    s.dialogs.saveFiles.push_back(QString());
    s.form->AdvGlowButton5->click();
    EXPECT_EQ(s.dialogs.shown.back().kind, QStringLiteral("save"));

    s.form->GridFiles->SetCell(2, 2, s.scan);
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
}

TEST(FileList, HiddenListSavesThroughTheDialogAndStillUpdatesTheRow)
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
    EXPECT_EQ(s.form->GridFiles->Cell(2, 2), written);
    EXPECT_EQ(s.form->GridFiles->Cell(1, 2), QStringLiteral("elsewhere.DZM"));
}

}  // namespace
