// The synthetic scan generator run as a program: the help asked for and
// names it cannot take print the usage and write nothing; a proper command
// line writes the scan.
#include "scan/DztData.h"
#include "tests/support/QtPrinters.h"

#include <QDir>
#include <QProcess>
#include <QTemporaryDir>

#include <gtest/gtest.h>

namespace {

// Holds the outcome of one run; exitCode stays -1 when the program did not finish within the wait
// or ended abnormally, so such a run fails every exit-code check.
struct ToolRun {
    int exitCode = -1;
    QString out;
    QString err;
};

// Runs gen_dzt from the build's bin folder in the given folder.
ToolRun GenDzt(const QString &folder, const QStringList &arguments)
{
    QProcess process;
    process.setWorkingDirectory(folder);
    // The program is taken from the folder named by QUARVEX_BIN_DIR, so the test needs that
    // variable set; a program that never starts also leaves the run at its -1 exit code.
    process.start(qEnvironmentVariable("QUARVEX_BIN_DIR") + QStringLiteral("/gen_dzt"), arguments);
    ToolRun run;
    if (!process.waitForFinished(30000) || process.exitStatus() != QProcess::NormalExit)
        return run;
    run.exitCode = process.exitCode();
    run.out = QString::fromLocal8Bit(process.readAllStandardOutput());
    run.err = QString::fromLocal8Bit(process.readAllStandardError());
    return run;
}

QStringList FolderEntries(const QString &folder)
{
    // Hidden and system entries are listed too, so any stray file the tool leaves counts as a
    // write.
    return QDir(folder).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
}

// Only this prefix is looked for, so the rest of the usage text may change freely.
const QString kUsage = QStringLiteral("usage: gen_dzt");

// In the cases below, help requests exit 0 with the usage on stdout, while rejected command lines
// exit 2 with the usage on stderr.
struct NoWriteCase {
    const char *name;
    QStringList arguments;
    int exitCode;
    bool usageOnStdout;  // else on stderr
};

void PrintTo(const NoWriteCase &c, std::ostream *os) { *os << c.name; }

class GenDztWritesNothing : public testing::TestWithParam<NoWriteCase> {};

TEST_P(GenDztWritesNothing, PrintsUsageAndLeavesFolderEmpty)
{
    const NoWriteCase &c = GetParam();
    QTemporaryDir folder;
    ASSERT_TRUE(folder.isValid());
    const ToolRun run = GenDzt(folder.path(), c.arguments);
    EXPECT_EQ(run.exitCode, c.exitCode) << run.err.toStdString();
    EXPECT_TRUE((c.usageOnStdout ? run.out : run.err).contains(kUsage))
        << "stdout: " << run.out.toStdString() << "stderr: " << run.err.toStdString();
    EXPECT_EQ(FolderEntries(folder.path()), QStringList()) << "gen_dzt wrote into the folder";
}

// A help option wins even after a valid name and option. A name starting with a dash is rejected
// rather than read as a name. So are a missing name, an option without its value, a misspelled
// option and a second name.
INSTANTIATE_TEST_SUITE_P(
    CommandLines, GenDztWritesNothing,
    testing::Values(NoWriteCase{"help", {"--help"}, 0, true}, NoWriteCase{"shortHelp", {"-h"}, 0, true},
                    NoWriteCase{"helpAfterName", {"out.dzt", "--traces", "5", "--help"}, 0, true},
                    NoWriteCase{"noArguments", {}, 2, false},
                    NoWriteCase{"dashedName", {"-scan.dzt"}, 2, false},
                    NoWriteCase{"dashedNameWithOptions", {"--scan.dzt", "--traces", "5"}, 2, false},
                    NoWriteCase{"optionInsteadOfName", {"--traces", "5"}, 2, false},
                    NoWriteCase{"optionWithoutValue", {"out.dzt", "--traces"}, 2, false},
                    NoWriteCase{"unknownOption", {"out.dzt", "--tracs", "5"}, 2, false},
                    NoWriteCase{"twoNames", {"a.dzt", "b.dzt"}, 2, false}),
    [](const auto &info) { return std::string(info.param.name); });

// The scan named on the command line is written, wherever among the options
// its name stands, with the options given (a negative value included).
TEST(GenDzt, WritesTheNamedScan)
{
    // The name may stand first or last, and the -8 after --position is taken as that option's
    // value, not as a dashed name.
    const QStringList commandLines[] = {
        {"out.dzt", "--traces", "5"},
        {"--traces", "5", "out.dzt"},
        {"out.dzt", "--position", "-8", "--traces", "5"},
    };
    for (const QStringList &arguments : commandLines) {
        QTemporaryDir folder;
        ASSERT_TRUE(folder.isValid());
        const ToolRun run = GenDzt(folder.path(), arguments);
        const std::string line = arguments.join(QLatin1Char(' ')).toStdString();
        EXPECT_EQ(run.exitCode, 0) << line << ": " << run.err.toStdString();
        EXPECT_EQ(FolderEntries(folder.path()), QStringList{QStringLiteral("out.dzt")}) << line;
        DztData scan;
        // Loading the written file back shows it is a readable scan, and its trace count shows
        // that --traces reached the writer.
        ASSERT_EQ(scan.Load(folder.filePath(QStringLiteral("out.dzt"))), DztData::kLoaded) << line;
        EXPECT_EQ(scan.traceCount, 5) << line;
    }
}

}  // namespace
