// The file names the exports propose and the temporary picture's name.
#include "report/ExportPaths.h"

#include <gtest/gtest.h>

namespace {

// Only the text after the last dot of the last path component is replaced; a dot in a folder name
// is ignored, a dotless name gets the extension appended, and an empty path gives the bare
// extension.
TEST(ExportPaths, ExtensionIsReplacedOnlyInTheFileName)
{
    const struct {
        const char *scan;
        const char *proposed;
    } cases[] = {
        {"D:\\data\\LINE01.DZT", "D:\\data\\LINE01.CSV"},
        {"/data/line.v2/LINE01.dzt", "/data/line.v2/LINE01.CSV"},
        {"/data/line.v2/LINE01", "/data/line.v2/LINE01.CSV"},  // a dot only in the folder
        {"C:LINE", "C:LINE.CSV"},
        {"/data/a.b.dzt", "/data/a.b.CSV"},
        {"", ".CSV"},
    };
    for (const auto &c : cases)
        EXPECT_EQ(ProposedExportPath(QString::fromUtf8(c.scan), QStringLiteral(".CSV")), QString::fromUtf8(c.proposed))
            << c.scan;
}

TEST(ExportPaths, TemporaryPictureIsNamedByTheTimeToTheMillisecond)
{
    const QDateTime at(QDate(2026, 3, 4), QTime(17, 5, 9, 42));
    // Two digits each are used for year through second, then three for the milliseconds (42 gives
    // 042), followed by an upper-case .JPG in the given folder.
    EXPECT_EQ(TemporaryPicturePath(QStringLiteral("/opt/quarvex"), at), QStringLiteral("/opt/quarvex/260304170509042.JPG"));
}

}  // namespace
