// File-name rules of scan and marking files.
#include "scan/DzmPath.h"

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

}  // namespace
