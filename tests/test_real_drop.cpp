// Files dragged from another program onto the window on a real X server: the
// drag source is a process of its own (as a file manager is) and the pointer
// is moved and released by the X server's test extension (xdotool), so the
// drag goes through the window system's drag-and-drop protocol.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/TestFiles.h"

#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QTest>

#include <gtest/gtest.h>

namespace {

QString Program(const char *name) { return qEnvironmentVariable("QUARVEX_BIN_DIR") + QLatin1Char('/') + name; }

// Runs xdotool with the arguments and waits for it, keeping the event loop
// going meanwhile so that the window answers the drag as it goes.
bool Xdotool(const QStringList &arguments)
{
    QProcess tool;
    tool.start(QStringLiteral("xdotool"), arguments);
    return QTest::qWaitFor([&] { return tool.state() == QProcess::NotRunning; }, 20000) &&
           tool.exitStatus() == QProcess::NormalExit && tool.exitCode() == 0;
}

struct DropCase {
    const char *name;
    bool moveOnly;          // the source offers a move alone
    const char *told;       // what the source hears was done
    bool opens;             // the dragged scan opens in the window
};

void PrintTo(const DropCase &c, std::ostream *os) { *os << c.name; }

class RealDrop : public testing::TestWithParam<DropCase> {};

// A source that offers a copy or a move and proposes the move is told that
// the drop was a copy: a file manager that honours a move would otherwise
// remove the operator's scan file. The file opens in the window. A source
// that offers only a move is told that nothing was taken, and the window
// goes on showing the scan it showed, asking nothing.
TEST_P(RealDrop, TheSourceIsToldWhatWasTaken)
{
    const DropCase &c = GetParam();
    if (QGuiApplication::platformName() != QLatin1String("xcb"))
        GTEST_SKIP() << "drags between programs need a real X server";
    if (QStandardPaths::findExecutable(QStringLiteral("xdotool")).isEmpty())
        GTEST_SKIP() << "xdotool is not installed";
    TestDir dir;
    const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("dragged.dzt"));
    MainWindowFixture f;
    f.form->move(0, 0);
    f.ShowWindow();
    QString shownBefore;
    if (c.moveOnly) {
        ASSERT_GT(OpenDztDzm(*f.form, ScanFiles::WriteScan(dir, QStringLiteral("shown.dzt"))), 0);
        ApplyLoadedFile(*f.form);
        shownBefore = f.form->LabelFN->Caption();
        ASSERT_EQ(shownBefore, QStringLiteral("shown.dzt"));
    }
    f.dialogs.shown.clear();

    QProcess source;
    QStringList arguments{scan, QStringLiteral("1450"), QStringLiteral("40")};
    if (c.moveOnly)
        arguments << QStringLiteral("move-only");
    source.start(Program("drag_source"), arguments);
    ASSERT_TRUE(QTest::qWaitFor([&] { return source.canReadLine(); }, 10000)) << "the drag source did not start";
    ASSERT_EQ(source.readLine().trimmed(), QByteArray("ready"));
    QTest::qWait(500);  // its window reaches the screen

    const QPoint drop = f.form->mapToGlobal(QPoint(f.form->width() / 2, f.form->height() / 2));
    QStringList moves{QStringLiteral("mousemove"), QStringLiteral("1490"), QStringLiteral("80"),
                      QStringLiteral("sleep"),     QStringLiteral("0.3"),  QStringLiteral("mousedown"),
                      QStringLiteral("1"),         QStringLiteral("sleep"), QStringLiteral("0.3")};
    for (int step = 1; step <= 6; ++step)
        moves << QStringLiteral("mousemove") << QString::number(1490 + (drop.x() - 1490) * step / 6)
              << QString::number(80 + (drop.y() - 80) * step / 6) << QStringLiteral("sleep") << QStringLiteral("0.2");
    moves << QStringLiteral("mouseup") << QStringLiteral("1");
    ASSERT_TRUE(Xdotool(moves));

    EXPECT_TRUE(QTest::qWaitFor([&] { return source.canReadLine(); }, 10000));
    EXPECT_EQ(source.readLine().trimmed(), QByteArray(c.told));
    EXPECT_TRUE(QFile::exists(scan));
    if (c.opens) {
        EXPECT_TRUE(QTest::qWaitFor([&] { return f.form->LabelFN->Caption() == QStringLiteral("dragged.dzt"); }))
            << qPrintable(f.form->LabelFN->Caption()) << " " << f.dialogs.shown.size();
    } else {
        QTest::qWait(500);  // anything the drop would start has run by now
        EXPECT_EQ(f.form->LabelFN->Caption(), shownBefore);
        EXPECT_TRUE(f.dialogs.shown.empty()) << qPrintable(f.dialogs.shown.empty() ? QString() : f.dialogs.shown[0].text);
    }
    if (source.state() != QProcess::NotRunning)
        source.kill();
    source.waitForFinished();
}

INSTANTIATE_TEST_SUITE_P(Offers, RealDrop,
                         testing::Values(DropCase{"CopyOrMove", false, "copy", true},
                                         DropCase{"MoveOnly", true, "ignore", false}),
                         [](const testing::TestParamInfo<DropCase> &info) { return std::string(info.param.name); });

}  // namespace
