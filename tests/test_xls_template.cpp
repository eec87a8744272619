// The report template f000.dll made by the build, read by xlrd.

#include "tests/support/XlsTestSupport.h"

#include <gtest/gtest.h>

namespace {

TEST(XlsTemplate, FirstSheetHoldsTheHeaderLabelsInColumnA)
{
    const QStringList labels = {
        QStringLiteral("Header"),         QStringLiteral("파일명"),         QStringLiteral("계측일시"),
        QStringLiteral("채널 수"),         QStringLiteral("가로방향"),       QStringLiteral("Samps/Sec"),
        QStringLiteral("Scans/Unit(cm)"), QStringLiteral("Units/Mark(cm)"), QStringLiteral("세로방향"),
        QStringLiteral("Samps/Scan"),     QStringLiteral("Bits/Sample"),    QStringLiteral("Dielectric"),
    };
    const auto book = xlstest::ReadWithXlrd(xlstest::TemplatePath());
    ASSERT_TRUE(book);
    ASSERT_FALSE(book->cells.empty());
    ASSERT_EQ(book->cells[0].size(), static_cast<size_t>(labels.size())) << "only the labels";
    for (int row = 0; row < labels.size(); ++row) {
        const auto cell = book->Cell(0, row, 0);
        ASSERT_TRUE(cell) << row;
        EXPECT_EQ(cell->type, 1) << row;
        EXPECT_EQ(cell->value, labels[row]) << row;
    }
    // Column A fits the longest label (14 characters), column B a file path.
    EXPECT_GE(book->columnWidths[0].at(0), 15 * 256);
    EXPECT_GE(book->columnWidths[0].at(1), 30 * 256);
}

}  // namespace
