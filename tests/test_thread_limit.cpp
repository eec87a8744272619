// The program on a system that grants fewer threads than it asks for: a
// limit on the user's processes (which counts threads) refuses the threads
// of the scan reader, the render and Qt's own painting. The program, started
// for real as an unprivileged user under such a limit, opens a large scan,
// shows it and closes by itself (QUARVEX_REPORT_OPEN) instead of aborting or
// waiting forever for a thread that never started.
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>

#include <gtest/gtest.h>

#include <unistd.h>

namespace {

QString BinDir()
{
    const QString bin = qEnvironmentVariable("QUARVEX_BIN_DIR");
    return bin.isEmpty() ? QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath()
                         : bin;
}

TEST(ThreadLimit, TheProgramOpensALargeScanWithTheThreadsItIsGranted)
{
    // Only root can run the program as another user; root itself is not
    // bound by the limit.
    const QString prlimit = QStandardPaths::findExecutable(QStringLiteral("prlimit"));
    const QString setpriv = QStandardPaths::findExecutable(QStringLiteral("setpriv"));
    if (geteuid() != 0 || prlimit.isEmpty() || setpriv.isEmpty())
        GTEST_SKIP() << "needs root, prlimit and setpriv to run the program as an unprivileged user";
    const QString program = QDir(BinDir()).filePath(QStringLiteral("Quarvex"));
    ASSERT_TRUE(QFileInfo::exists(program)) << program.toStdString();

    TestDir dir;
    // The folder is the unprivileged user's to write its report into.
    ASSERT_TRUE(QFile::setPermissions(dir.Path(QString()), QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                                QFileDevice::ExeOwner | QFileDevice::ReadOther |
                                                                QFileDevice::WriteOther | QFileDevice::ExeOther));
    DztSynth::Params p;
    p.traces = 20000;  // 20 MB: the reader and the render split it over threads
    p.samples = 512;
    p.bits = 16;
    const QString scan = dir.WriteScan(QStringLiteral("big.dzt"), p);

    // The program runs on the platform of the tests; on an X server the
    // unprivileged user gets a copy of its key to connect with.
    QProcessEnvironment env = QProcessEnvironment::systemEnvironment();
    env.insert(QStringLiteral("QT_QPA_PLATFORM"), QGuiApplication::platformName());
    env.insert(QStringLiteral("HOME"), dir.Path(QString()));
    const QString xauthority = env.value(QStringLiteral("XAUTHORITY"));
    if (!xauthority.isEmpty()) {
        const QString copy = dir.Path(QStringLiteral("Xauthority"));
        ASSERT_TRUE(QFile::copy(xauthority, copy));
        ASSERT_TRUE(QFile::setPermissions(copy, QFileDevice::ReadOwner | QFileDevice::ReadOther));
        env.insert(QStringLiteral("XAUTHORITY"), copy);
    }

    // The threads each case grants the user "nobody", who runs nothing else.
    // Four are the fewest the program needs on an X server: its main thread,
    // Qt's X reader and session-bus threads and one for Qt's painting.
    for (const int threads : {4, 8}) {
        SCOPED_TRACE(threads);
        const QString report = dir.Path(QStringLiteral("report%1.txt").arg(threads));
        QProcess run;
        env.insert(QStringLiteral("QUARVEX_REPORT_OPEN"), report);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(prlimit, {QStringLiteral("--nproc=%1").arg(threads), setpriv, QStringLiteral("--reuid=65534"),
                            QStringLiteral("--regid=65534"), QStringLiteral("--clear-groups"), program,
                            QStringLiteral("A"), scan, QStringLiteral("10"), QStringLiteral("20")});
        ASSERT_TRUE(run.waitForStarted(10000));
        const bool finished = run.waitForFinished(60000);
        if (!finished) {
            run.kill();
            run.waitForFinished(5000);
        }
        const QString output = QString::fromUtf8(run.readAll());
        EXPECT_TRUE(finished) << "still running after 60 s\n" << output.toStdString();
        EXPECT_EQ(run.exitStatus(), QProcess::NormalExit) << output.toStdString();
        EXPECT_EQ(run.exitCode(), 0) << output.toStdString();
        QFile file(report);
        ASSERT_TRUE(file.open(QIODevice::ReadOnly)) << "no report\n" << output.toStdString();
        const QStringList lines = QString::fromUtf8(file.readAll()).split(QLatin1Char('\n'));
        ASSERT_GE(lines.size(), 5);
        EXPECT_EQ(lines[0], QStringLiteral("Quarvex big.dzt"));
        EXPECT_EQ(lines[3], QStringLiteral("1"));  // the scan is shown
    }
}

}  // namespace
