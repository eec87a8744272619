// What the window shows while commands run: the zone-gain value field after
// an open (on screen and in screen pictures) and the busy panel during the
// Excel exports.
#define QTEST_QPA_MOUSE_HANDLING
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/XlsTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileDialog>
#include <QImage>
#include <QProcess>
#include <QScreen>
#include <QStandardPaths>
#include <QTest>
#include <QTimer>

#include <gtest/gtest.h>

#include <functional>

namespace {

// The shown window with scans of equal content under three names; the first
// is opened through the open command.
struct ThreeScans : MainWindowFixture {
    TestDir dir;
    TF1 &w;
    QString a, b, c;
    ThreeScans() : w(*form)
    {
        ShowWindow();
        a = ScanFiles::WriteScan(dir, QStringLiteral("a.dzt"));
        b = ScanFiles::WriteScan(dir, QStringLiteral("b.dzt"));
        c = ScanFiles::WriteScan(dir, QStringLiteral("c.dzt"));
        Open(a);
        QDir(dir.Path(QString())).mkdir(QStringLiteral("prog"));
        w.ProgramDir = dir.Path(QStringLiteral("prog"));
        EXPECT_TRUE(QFile::copy(xlstest::TemplatePath(), dir.Path(QStringLiteral("prog/f000.dll"))))
            << "the build writes the template";
    }
    // The open command ("열기"); with a scan shown it asks whether to open in
    // a new window, and the answer is No.
    void Open(const QString &path)
    {
        if (w.ScanLoaded == 1)
            dialogs.yesNo.push_back(false);
        dialogs.openFiles.push_back({path});
        QTest::mouseClick(w.AdvGlowButton20, Qt::LeftButton);
        QApplication::processEvents();
        ASSERT_EQ(w.LabelFN->Hint(), path);
    }
    // Zone-gain mode on and a press on the handle of point 1: the value
    // field shows that point's typed gain.
    void EditPointOne()
    {
        QTest::mouseClick(w.btnGugan, Qt::LeftButton);
        ASSERT_TRUE(w.btnGugan->Down());
        const int y = static_cast<int>(MainZoneGain->boundary[1] * w.PaintScope->height() / MainScan->depthEnd);
        QTest::mouseClick(w.PaintScope, Qt::LeftButton, {}, QPoint(w.PaintScope->width() / 2, y));
        ASSERT_TRUE(w.Edit1->isVisibleTo(&w));
    }
    // Shows the file list and lists b and c in it.
    void ListTwo()
    {
        QTest::mouseClick(w.AdvGlowButton3, Qt::LeftButton);
        dialogs.openFiles.push_back({b, c});
        QTest::mouseClick(w.AdvGlowButton4, Qt::LeftButton);
        QApplication::processEvents();
    }
    // Where the value field stands, in the coordinates of the screen picture.
    QRect FieldInPicture() const { return QRect(w.Edit1->mapTo(w.Panel1, QPoint(0, 0)), w.Edit1->size()); }
};

// Mean difference per colour channel of two pictures over a rectangle.
double MeanDifference(const QImage &one, const QImage &other, const QRect &area)
{
    const QImage p = one.convertToFormat(QImage::Format_RGB32);
    const QImage q = other.convertToFormat(QImage::Format_RGB32);
    double sum = 0;
    int n = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, n += 3) {
            const QRgb u = p.pixel(x, y), v = q.pixel(x, y);
            sum += std::abs(qRed(u) - qRed(v)) + std::abs(qGreen(u) - qGreen(v)) + std::abs(qBlue(u) - qBlue(v));
        }
    return n ? sum / n : 0;
}

// ---- the zone-gain value field

TEST(ZoneGainField, OpeningSwitchesZoneGainsOffAndHidesTheField)
{
    ThreeScans s;
    s.EditPointOne();
    s.Open(s.b);
    EXPECT_FALSE(s.w.btnGugan->Down());
    EXPECT_FALSE(s.w.Edit1->isVisibleTo(&s.w));
    EXPECT_EQ(s.w.Edit1->Tag, -1);
    // The new scan has no zone gains of its own.
    EXPECT_EQ(MainZoneGain->count, 0);
}

TEST(ZoneGainField, BatchScreenPicturesDoNotShowIt)
{
    ThreeScans s;
    TF1 &w = s.w;
    s.ListTwo();
    const QImage withoutField = w.Panel1->grab().toImage();
    s.EditPointOne();
    const QRect field = s.FieldInPicture();

    w.MenuItem6->trigger();  // screen pictures of the listed files
    ASSERT_EQ(w.GridFiles->Cell(0, 1), QStringLiteral("0"));
    const QStringList folders = QDir(s.dir.Path(QString())).entryList({QStringLiteral("JPG_S_*")}, QDir::Dirs);
    ASSERT_EQ(folders.size(), 1);
    const QImage picture(QDir(s.dir.Path(folders[0])).filePath(QStringLiteral("b.JPG")));
    ASSERT_EQ(picture.size(), withoutField.size());
    EXPECT_LT(MeanDifference(picture, withoutField, field), 8.0);
    EXPECT_FALSE(w.Edit1->isVisibleTo(&w));
}

// ---- the busy panel

// What the screen showed at the first pause of a long command.
struct BusySeen {
    bool seen = false;
    bool panelShown = false;
    bool hourglass = false;
    QImage screen;  // the window as it stands on the screen
};

void WatchFirstPause(ThreeScans &s, BusySeen &seen)
{
    s.dialogs.onPause = [&s, &seen](int) {
        if (seen.seen)
            return;
        seen.seen = true;
        seen.panelShown = s.w.PnlMsg->isVisible();
        seen.hourglass = QApplication::overrideCursor() && QApplication::overrideCursor()->shape() == Qt::WaitCursor;
        seen.screen = s.w.screen()->grabWindow(s.w.winId()).toImage();
    };
}

struct BusyCommand {
    const char *name;
    void (*run)(ThreeScans &);
};

const BusyCommand kBusyCommands[] = {
    {"Excel report",
     [](ThreeScans &s) {
         s.dialogs.saveFiles.push_back(s.dir.Path(QStringLiteral("report.xls")));
         s.w.XLS1->trigger();
     }},
    {"Excel batch",
     [](ThreeScans &s) {
         s.ListTwo();
         s.dialogs.saveFiles.push_back(s.dir.Path(QStringLiteral("batch.xls")));
         s.w.MenuItem10->trigger();
     }},
};

TEST(BusyPanel, ShownAndPaintedWhileTheExcelExportsWork)
{
    for (const BusyCommand &command : kBusyCommands) {
        ThreeScans s;
        BusySeen seen;
        WatchFirstPause(s, seen);
        command.run(s);
        ASSERT_TRUE(seen.seen) << command.name;
        EXPECT_TRUE(seen.panelShown) << command.name;
        EXPECT_TRUE(seen.hourglass) << command.name;
        const QRect panel = s.w.PnlMsg->geometry();
        EXPECT_EQ(panel.left(), (s.w.width() - panel.width()) / 2) << command.name;
        const QImage expected = s.w.PnlMsg->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(seen.screen.copy(panel).convertToFormat(QImage::Format_RGB32), expected) << command.name;
        EXPECT_FALSE(s.w.PnlMsg->isVisible()) << command.name << ": still shown afterwards";
        EXPECT_EQ(QApplication::overrideCursor(), nullptr) << command.name;
    }
}

// An operator exports more than once in a session: the panel reaches the
// screen on every export, not only on the first.
TEST(BusyPanel, ShownAgainOnTheNextExport)
{
    for (const BusyCommand &command : kBusyCommands) {
        ThreeScans s;
        command.run(s);
        ASSERT_FALSE(s.dialogs.pauses.empty()) << command.name;
        QApplication::processEvents();  // the window settles between the two
        BusySeen seen;
        WatchFirstPause(s, seen);
        command.run(s);
        ASSERT_TRUE(seen.seen) << command.name;
        EXPECT_TRUE(seen.panelShown) << command.name;
        const QRect panel = s.w.PnlMsg->geometry();
        const QImage expected = s.w.PnlMsg->grab().toImage().convertToFormat(QImage::Format_RGB32);
        EXPECT_EQ(seen.screen.copy(panel).convertToFormat(QImage::Format_RGB32), expected)
            << command.name << ": the second export shows no panel";
    }
}

// Runs one test of this program again on a private Xvfb server (the X
// platform, a real X screen) and expects it to pass there. Skipped where no
// Xvfb is installed.
void RunOnPrivateXServer(const char *test)
{
    const QString xvfb = QStandardPaths::findExecutable(QStringLiteral("Xvfb"));
    if (xvfb.isEmpty())
        GTEST_SKIP() << "Xvfb is not installed";
    QProcess server;
    server.start(xvfb, {QStringLiteral("-displayfd"), QStringLiteral("1"), QStringLiteral("-screen"), QStringLiteral("0"),
                        QStringLiteral("1600x1000x24"), QStringLiteral("-nolisten"), QStringLiteral("tcp")});
    ASSERT_TRUE(server.waitForStarted(10000));
    // The server writes its display number once it takes connections.
    QByteArray display;
    while (!display.contains('\n') && server.waitForReadyRead(10000))
        display += server.readAllStandardOutput();
    ASSERT_TRUE(display.contains('\n')) << "Xvfb did not start";
    QProcess child;
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("xcb"));
    env.insert(QStringLiteral("DISPLAY"), QStringLiteral(":") + QString::fromLatin1(display.trimmed()));
    child.setProcessEnvironment(env);
    child.setProcessChannelMode(QProcess::MergedChannels);
    child.start(QCoreApplication::applicationFilePath(), {QStringLiteral("--gtest_filter=") + QLatin1String(test)});
    const bool finished = child.waitForFinished(120000);
    if (!finished) {
        child.kill();
        child.waitForFinished();
    }
    server.terminate();
    server.waitForFinished(10000);
    const std::string output = child.readAll().toStdString();
    ASSERT_TRUE(finished) << output;
    EXPECT_EQ(child.exitCode(), 0) << output;
    EXPECT_NE(output.find("[  PASSED  ] 1 test"), std::string::npos) << output;
}

// On an X server the closed save dialog leaves its picture on the window
// until the window is painted there again; the busy panel must not appear
// over a frozen dialog. The test runs itself again on a private Xvfb server
// and looks at the X screen at the batch's first pause.
TEST(BusyPanel, NoClosedSaveDialogLeftOnTheXScreen)
{
    if (QGuiApplication::platformName() != QLatin1String("xcb")) {
        RunOnPrivateXServer("BusyPanel.NoClosedSaveDialogLeftOnTheXScreen");
        return;
    }
    ThreeScans s;
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&s.w));
    s.ListTwo();
    QTest::qWait(200);

    // The real save dialog, answered once it is on the screen.
    const QString workbook = s.dir.Path(QStringLiteral("batch.xls"));
    QRect dialogArea;
    std::function<void()> answer = [&] {
        auto *dialog = qobject_cast<QFileDialog *>(QApplication::activeModalWidget());
        if (!dialog || !dialog->windowHandle() || !dialog->windowHandle()->isExposed()) {
            QTimer::singleShot(50, answer);
            return;
        }
        QTimer::singleShot(300, dialog, [&dialogArea, dialog, workbook] {
            // Typed into the file name field, then Enter, as a person does.
            dialogArea = dialog->frameGeometry();
            QTest::keyClicks(dialog->focusWidget(), workbook);
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
    };
    s.dialogs.anySaveFile = [&](const Dialogs::FileRequest &request) {
        QTimer::singleShot(0, answer);
        return QtDialogs().SaveFile(request);
    };
    QImage screen;
    s.dialogs.onPause = [&](int) {
        if (screen.isNull())
            screen = QGuiApplication::primaryScreen()->grabWindow(0).toImage();
    };
    s.w.MenuItem10->trigger();
    ASSERT_FALSE(screen.isNull());
    ASSERT_TRUE(dialogArea.isValid());
    ASSERT_TRUE(QFile::exists(workbook));

    // Where the dialog was, the screen shows the window with its busy panel.
    const QRect window(s.w.mapToGlobal(QPoint(0, 0)), s.w.size());
    const QRect area = dialogArea.intersected(window);
    ASSERT_FALSE(area.isEmpty());
    s.w.PnlMsg->show();
    const QImage expected = s.w.grab().toImage().copy(area.translated(-window.topLeft()));
    s.w.PnlMsg->hide();
    const QImage onScreen = screen.copy(area);
    EXPECT_LT(MeanDifference(onScreen, expected, QRect(QPoint(0, 0), area.size())), 2.0);
}

}  // namespace
