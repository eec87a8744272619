// A file handed to a new instance, for real: the program file in the build's
// bin folder is started detached with the "A" command line and reports what
// it opened (QUARVEX_REPORT_OPEN) before it closes itself.
#include "app/ScanOpening.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"

#include <QCoreApplication>
#include <QDeadlineTimer>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QThread>

#include <gtest/gtest.h>

namespace {

// The report's lines once the instance has written all five, or empty when
// it did not within the bound.
QStringList WaitForReport(const QString &path)
{
    QDeadlineTimer bound(60000);
    while (!bound.hasExpired()) {
        QFile file(path);
        if (file.open(QIODevice::ReadOnly)) {
            const QString text = QString::fromUtf8(file.readAll());
            if (text.count(QLatin1Char('\n')) >= 5)
                return text.split(QLatin1Char('\n'));
        }
        QThread::msleep(20);
    }
    return {};
}

// The build's bin folder, beside the tests' folder.
QString BinDir()
{
    const QString bin = qEnvironmentVariable("QUARVEX_BIN_DIR");
    return bin.isEmpty() ? QDir(QCoreApplication::applicationDirPath() + QStringLiteral("/../bin")).absolutePath()
                         : bin;
}

TEST(InstanceProcess, OpensTheHandedOverFileAtItsPosition)
{
    const QString bin = BinDir();
    ASSERT_TRUE(QFileInfo::exists(QDir(bin).filePath(ProgramFileName()))) << "no program file in " << bin.toStdString();
    TestDir dir;
    const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("측선 a b.dzt"));
    ScanFiles::WriteTextMarking(dir, QStringLiteral("측선 a b.DZM"), "CNT,2\n1.0,0.5\n2.0,0.75\n");
    const QString report = dir.Path(QStringLiteral("report.txt"));
    qputenv("QUARVEX_REPORT_OPEN", report.toUtf8());

    MainWindowFixture f;
    f.dialogs.realStarts = true;
    f.form->ProgramDir = bin;
    OpenInNewWindow(*f.form, scan, 120, 240);
    qunsetenv("QUARVEX_REPORT_OPEN");
    ASSERT_EQ(f.dialogs.started.size(), 1u);
    EXPECT_TRUE(f.dialogs.shown.empty());

    const QStringList lines = WaitForReport(report);
    ASSERT_GE(lines.size(), 5) << "the new instance reported nothing";
    EXPECT_EQ(lines[0], QStringLiteral("Quarvex 측선 a b.dzt"));
    EXPECT_EQ(lines[1], QStringLiteral("240"));  // left
    EXPECT_EQ(lines[2], QStringLiteral("120"));  // top
    EXPECT_EQ(lines[3], QStringLiteral("1"));    // scan loaded
    EXPECT_EQ(lines[4], QStringLiteral("2"));    // markers from its marking file
}

}  // namespace
