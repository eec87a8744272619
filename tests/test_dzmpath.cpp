// File-name rules of scan and marking files.
#include "scan/DzmPath.h"

#include <QDir>

#include <gtest/gtest.h>

namespace {

TEST(DzmPath, MarkingPathForASave)
{
    const struct {
        const char *path;
        const char *expected;
    } cases[] = {
        {"/data/line.csv", "/data/line.DZM"},     // a three-letter extension is replaced
        {"/data/line", "/data/line.DZM"},         // none: appended
        {"/data/line.dzm", "/data/line.dzm"},     // any case of .DZM stays
        {"/data/line.DzM", "/data/line.DzM"},
        {"/data/line.xlsx", "/data/line.xlsx.DZM"},  // only a full stop fourth from the end counts
        {"/data/a.b", "/data/a.b.DZM"},
        {"abc", "abc.DZM"},                       // shorter than four characters
        {"", ".DZM"},
        {"C:\\측선\\라인 1.DZT", "C:\\측선\\라인 1.DZM"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DzmPath::MarkingPathFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}

TEST(DzmPath, SaveTargetForAChosenName)
{
    const struct {
        const char *path;
        const char *expected;
    } cases[] = {
        {"/data/b.markers", "/data/b.DZM"},  // any extension is replaced
        {"/data/c.dzm", "/data/c.DZM"},      // in capitals, as the opener pairs it
        {"/data/line.DZT", "/data/line.DZM"},
        {"/data/line", "/data/line.DZM"},  // none: appended
        {"/data/a.b.c", "/data/a.b.DZM"},  // only the last one
        {"/d.x/line", "/d.x/line.DZM"},    // a full stop in a folder is no extension
        {"C:\\측선.1\\라인 1", "C:\\측선.1\\라인 1.DZM"},
        {"", ".DZM"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(DzmPath::SaveTargetFor(QString::fromUtf8(c.path)), QString::fromUtf8(c.expected)) << c.path;
}

TEST(DzmPath, PairOfAScanOrMarkingFile)
{
    const struct {
        const char *path;
        const char *dzt;  // nullptr: not a scan
        const char *dzm;
    } cases[] = {
        {"/d/scan.dzt", "/d/scan.dzt", "/d/scan.DZM"},
        {"/d/SCAN.DZT", "/d/SCAN.DZT", "/d/SCAN.DZM"},
        {"/d/scan.dzm", "/d/scan.DZT", "/d/scan.dzm"},
        {"C:\\측선\\a b.Dzm", "C:\\측선\\a b.DZT", "C:\\측선\\a b.Dzm"},
        {"/d/scan.txt", nullptr, nullptr},
        {"/d/scan", nullptr, nullptr},
        {"/d.dzt/scan", nullptr, nullptr},  // a full stop in a folder is no extension
        {"/d/scan.dzt.bak", nullptr, nullptr},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.path);
        const auto pair = DzmPath::ScanPairOf(QString::fromUtf8(c.path));
        ASSERT_EQ(pair.has_value(), c.dzt != nullptr);
        if (pair) {
            EXPECT_EQ(pair->dzt, QString::fromUtf8(c.dzt));
            EXPECT_EQ(pair->dzm, QString::fromUtf8(c.dzm));
        }
    }
}

#ifdef Q_OS_WIN
constexpr bool kNamesFoldCase = true;  // the file system ignores the case of names
#else
constexpr bool kNamesFoldCase = false;
#endif

// Names relative to the working folder: "<wd>" stands for it, "<up>" for
// the name of that folder as seen from its parent ("../<up>" is the folder
// itself again).
QString Expand(const char *name)
{
    const QString wd = QDir::currentPath();
    QString out = QString::fromUtf8(name);
    out.replace(QStringLiteral("<wd>"), wd);
    out.replace(QStringLiteral("<up>"), QDir(wd).dirName());
    return out;
}

TEST(DzmPath, AbsoluteNameOfAFile)
{
    const struct {
        const char *path;
        const char *expected;
    } cases[] = {
        {"line.DZT", "<wd>/line.DZT"},
        {"./line.DZT", "<wd>/line.DZT"},
        {"sub/../line.DZT", "<wd>/line.DZT"},
        {"../<up>/line.DZT", "<wd>/line.DZT"},
        {"<wd>//sub/./line.dzm", "<wd>/sub/line.dzm"},
        {"/d/line.DZT", "/d/line.DZT"},
        {"", ""},  // no file stays no file
    };
    for (const auto &c : cases)
        EXPECT_EQ(DzmPath::AbsoluteName(Expand(c.path)).toStdString(),
                  QDir::toNativeSeparators(Expand(c.expected)).toStdString())
            << c.path;
    // A name in native separators names the same file.
    EXPECT_EQ(DzmPath::AbsoluteName(QDir::toNativeSeparators(Expand("<wd>/sub/line.DZT"))).toStdString(),
              QDir::toNativeSeparators(Expand("<wd>/sub/line.DZT")).toStdString());
}

TEST(DzmPath, SameScanWhateverTheNameItCameUnder)
{
    const struct {
        const char *a;
        const char *b;
        bool same;
    } cases[] = {
        {"line.DZT", "<wd>/line.DZT", true},  // relative and absolute
        {"./line.DZT", "<wd>/line.DZT", true},
        {"sub/../line.DZT", "line.DZT", true},
        {"../<up>/line.DZT", "<wd>/line.DZT", true},
        {"<wd>//sub/./line.DZT", "<wd>/sub/line.DZT", true},
        {"/d/line.DZT", "/d/line.DZM", true},  // the scan and its marking file
        {"/d/line.DZM", "/d/line.DZT", true},
        {"/d/line.dzt", "/d/line.DZM", true},  // the extension in any case
        {"/d/line.Dzm", "/d/line.dzT", true},
        {"line.dzm", "<wd>/line.DZT", true},
        {"/d/line.DZT", "/e/line.DZT", false},  // the same base in other folders
        {"/d/line.DZT", "/d/sub/line.DZM", false},
        {"../line.DZT", "line.DZT", false},
        {"/d/line.DZT", "/d/line2.DZT", false},
        {"/d/line.DZT", "/d/line.txt", false},  // not of the pair
        {"/d/line.DZT", "/d/line.DZT.DZM", false},
        {"/d.dzt/line", "/d.dzm/line", false},  // a folder's full stop is no extension
        {"/d/notes.txt", "/d/./notes.txt", true},  // other files: the same file only
        {"/d/notes.txt", "/d/notes.TXT", kNamesFoldCase},
        {"/d/line.DZT", "/d/LINE.DZT", kNamesFoldCase},
        {"", "", false},  // no name denotes no scan
        {"", "<wd>", false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.a) + " / " + c.b);
        const QString a = Expand(c.a);
        const QString b = Expand(c.b);
        EXPECT_EQ(DzmPath::SameScan(a, b), c.same);
        EXPECT_EQ(DzmPath::SameScan(b, a), c.same);
        EXPECT_EQ(DzmPath::SameScan(QDir::toNativeSeparators(a), b), c.same) << "native separators";
    }
}

}  // namespace
