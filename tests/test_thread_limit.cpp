// The program on a system that grants fewer threads than it asks for: a
// limit on the user's processes (which counts threads) refuses the threads
// of the scan reader, the render and Qt's own painting. The program, started
// for real as an unprivileged user under such a limit, opens a large scan,
// shows it and closes by itself (QUARVEX_REPORT_OPEN) instead of aborting or
// waiting forever for a thread that never started.
#include "tests/support/TestFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QProcess>
#include <QStandardPaths>
#include <QThread>

#include <gtest/gtest.h>

#include <memory>
#include <optional>
#include <vector>

#include <unistd.h>

namespace {

constexpr uid_t kNobody = 65534;

// The real user id and the thread count of a process, as the limit on a
// user's processes counts them; nullopt when it is gone.
struct ProcessOwner {
    uid_t user = 0;
    int threads = 0;
};

std::optional<ProcessOwner> OwnerOf(const QString &pid)
{
    QFile status(QStringLiteral("/proc/%1/status").arg(pid));
    if (!status.open(QIODevice::ReadOnly))
        return std::nullopt;
    ProcessOwner owner;
    for (const QByteArray &line : status.readAll().split('\n')) {
        const QList<QByteArray> fields = line.simplified().split(' ');
        if (fields.size() >= 2 && fields[0] == "Uid:")
            owner.user = fields[1].toUInt();
        else if (fields.size() >= 2 && fields[0] == "Threads:")
            owner.threads = fields[1].toInt();
    }
    return owner;
}

// Threads that processes of the user run now.
int ThreadsOfUser(uid_t user)
{
    int threads = 0;
    const QStringList processes = QDir(QStringLiteral("/proc")).entryList(QDir::Dirs | QDir::NoDotAndDotDot);
    for (const QString &pid : processes) {
        bool number = false;
        pid.toInt(&number);
        const auto owner = number ? OwnerOf(pid) : std::nullopt;
        if (owner && owner->user == user)
            threads += owner->threads;
    }
    return threads;
}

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

    // The user "nobody" may run other processes on this machine; three more
    // run meanwhile, so that the limit below has to hold them as well.
    struct Others {
        std::vector<std::unique_ptr<QProcess>> running;
        ~Others()
        {
            for (auto &process : running) {
                process->kill();
                process->waitForFinished(5000);
            }
        }
    } others;
    for (int i = 0; i < 3; ++i) {
        auto &other = others.running.emplace_back(std::make_unique<QProcess>());
        other->start(setpriv, {QStringLiteral("--reuid=65534"), QStringLiteral("--regid=65534"),
                               QStringLiteral("--clear-groups"), QStringLiteral("sleep"), QStringLiteral("600")});
        ASSERT_TRUE(other->waitForStarted(10000));
    }
    // Each runs as the user once setpriv has changed its user.
    QDeadlineTimer deadline(10000);
    for (const auto &other : others.running) {
        const QString pid = QString::number(other->processId());
        auto owner = OwnerOf(pid);
        while (owner && owner->user != kNobody && !deadline.hasExpired()) {
            QThread::msleep(10);
            owner = OwnerOf(pid);
        }
        ASSERT_TRUE(owner && owner->user == kNobody) << "a process that does not run as the user";
    }

    // The threads each case grants the program, on top of those the user
    // already runs. Four are the fewest the program needs on an X server:
    // its main thread, Qt's X reader and session-bus threads and one for
    // Qt's painting.
    for (const int threads : {4, 8}) {
        SCOPED_TRACE(threads);
        const int running = ThreadsOfUser(kNobody);
        ASSERT_GE(running, 3);
        const QString report = dir.Path(QStringLiteral("report%1.txt").arg(threads));
        QProcess run;
        env.insert(QStringLiteral("QUARVEX_REPORT_OPEN"), report);
        run.setProcessEnvironment(env);
        run.setProcessChannelMode(QProcess::MergedChannels);
        run.start(prlimit, {QStringLiteral("--nproc=%1").arg(running + threads), setpriv, QStringLiteral("--reuid=65534"),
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
