// Text cells written through the workbook layer, read back by xlrd.

#include "platform/xls/CompoundFile.h"
#include "platform/xls/EmptyWorkbook.h"
#include "platform/xls/Workbook.h"
#include "platform/xls/Worksheet.h"
#include "tests/support/TestFiles.h"
#include "tests/support/XlsTestSupport.h"

#include <QFileInfo>
#include <QImage>

#include <gtest/gtest.h>

using namespace xlstest;

namespace {

constexpr int kText = 1;
constexpr int kNumber = 2;

struct TextCase {
    int row;
    int col;
    QString text;
};

QString Repeat(const QString &unit, int times)
{
    QString s;
    for (int i = 0; i < times; ++i)
        s += unit;
    return s;
}

TEST(XlsCells, TextsOfEveryKindReadBackByXlrd)
{
    const std::vector<TextCase> cases = {
        {0, 0, QStringLiteral("Header")},
        {0, 1, QStringLiteral("파일명 채널 수")},
        {1, 1, QString()},                                       // empty text
        {2, 3, QStringLiteral("Größe ½ café")},                 // 8-bit characters
        {3, 0, QStringLiteral("𝄞 beyond the basic plane")},      // surrogate pair
        {4, 0, Repeat(QStringLiteral("가나다라마바사"), 2000)},   // wide text over several records
        {5, 0, Repeat(QStringLiteral("abcdefghij"), 1500)},      // 8-bit text over two records
        {65535, 255, QStringLiteral("last cell")},
        {7, 2, QStringLiteral("written twice")},
    };
    xls::Workbook book;
    xls::Worksheet *sheet = book.getSheet(0);
    ASSERT_NE(sheet, nullptr);
    ASSERT_TRUE(sheet->writeStr(7, 2, QStringLiteral("first")));
    for (const TextCase &c : cases)
        ASSERT_TRUE(sheet->writeStr(c.row, c.col, c.text)) << book.errorMessage().toStdString();
    // Many distinct strings: the string table spans CONTINUE records and its
    // index has many buckets.
    for (int i = 0; i < 3000; ++i)
        ASSERT_TRUE(sheet->writeStr(100 + i, 1, QStringLiteral("값 %1").arg(i)));
    TestDir dir;
    const QString path = dir.Path(QStringLiteral("texts.xls"));
    ASSERT_TRUE(book.save(path)) << book.errorMessage().toStdString();

    const auto read = ReadWithXlrd(path);
    ASSERT_TRUE(read);
    for (const TextCase &c : cases) {
        const auto cell = read->Cell(0, c.row, c.col);
        ASSERT_TRUE(cell) << c.row << "," << c.col;
        EXPECT_EQ(cell->type, kText);
        EXPECT_EQ(cell->value, c.text) << c.row << "," << c.col;
        EXPECT_EQ(cell->xf, 15);
    }
    for (int i = 0; i < 3000; i += 7)
        EXPECT_EQ(read->Cell(0, 100 + i, 1)->value, QStringLiteral("값 %1").arg(i));
}

// Over 7 MB the compound file needs DIFAT sectors to list its FAT sectors.
TEST(XlsCells, LargeWorkbookReadsBack)
{
    xls::Workbook book;
    xls::Worksheet *sheet = book.getSheet(0);
    for (int row = 0; row < 300; ++row)
        ASSERT_TRUE(sheet->writeStr(row, 0, QString(15000, QChar(0xAC00 + row))));
    TestDir dir;
    const QString path = dir.Path(QStringLiteral("large.xls"));
    ASSERT_TRUE(book.save(path));
    ASSERT_GT(QFileInfo(path).size(), 109 * 128 * 512);
    xls::Workbook again;
    ASSERT_TRUE(again.load(path)) << again.errorMessage().toStdString();
    const auto read = ReadWithXlrd(path);
    ASSERT_TRUE(read);
    for (int row : {0, 150, 299})
        EXPECT_EQ(read->Cell(0, row, 0)->value, QString(15000, QChar(0xAC00 + row)));
}

// A sheet holding every kind of cell; each marked one is overwritten.
TEST(XlsCells, OverwritesEveryCellKindAndKeepsItsNeighbours)
{
    FixtureSheet first{QStringLiteral("Data"),
                       {
                           Number(0, 0, 16, 3.5), Number(0, 1, 15, 7),
                           Rk(1, 0, 15, 42),
                           Formula(2, 0, 2),
                           Blank(3, 0, 16),
                           MulRk(5, 0, {1, 2, 3, 4, 5}),
                           MulBlank(6, 0, 3),
                           MulRk(8, 0, {10, 11}),
                           LabelSst(9, 0, 15, 0), LabelSst(9, 1, 15, 1),
                       }};
    FixtureSheet second{QStringLiteral("Other"), {LabelSst(0, 0, 16, 1), Number(1, 1, 15, 9)}};
    TestDir dir;
    const QString path = dir.Write(QStringLiteral("kinds.xls"),
                                   xls::CompoundFile::WriteWorkbookFile(FixtureStream(
                                       {first, second}, {QStringLiteral("old"), QStringLiteral("kept")})));
    xls::Workbook book;
    ASSERT_TRUE(book.load(path)) << book.errorMessage().toStdString();
    xls::Worksheet *sheet = book.getSheet(0);
    ASSERT_NE(sheet, nullptr);
    const std::vector<std::pair<int, int>> targets = {{0, 0}, {1, 0}, {2, 0}, {3, 0}, {5, 2},
                                                      {6, 0}, {8, 1}, {9, 0}, {10, 4}};
    for (const auto &[row, col] : targets)
        ASSERT_TRUE(sheet->writeStr(row, col, QStringLiteral("새 %1-%2").arg(row).arg(col)))
            << book.errorMessage().toStdString();
    ASSERT_TRUE(book.save(path)) << book.errorMessage().toStdString();

    const auto read = ReadWithXlrd(path);
    ASSERT_TRUE(read);
    ASSERT_EQ(read->sheetNames, QStringList({QStringLiteral("Data"), QStringLiteral("Other")}));
    for (const auto &[row, col] : targets) {
        const auto cell = read->Cell(0, row, col);
        ASSERT_TRUE(cell) << row << "," << col;
        EXPECT_EQ(cell->type, kText) << row << "," << col;
        EXPECT_EQ(cell->value, QStringLiteral("새 %1-%2").arg(row).arg(col));
    }
    // Replaced cells keep their format; bold font 6 sits on XF 16.
    EXPECT_EQ(read->Cell(0, 0, 0)->xf, 16);
    EXPECT_EQ(read->Cell(0, 3, 0)->xf, 16);
    // What was not overwritten is unchanged, split runs included.
    const std::vector<std::tuple<int, int, int, QString>> kept = {
        {0, 1, kNumber, QStringLiteral("7.0")},  {5, 0, kNumber, QStringLiteral("1.0")},
        {5, 1, kNumber, QStringLiteral("2.0")},  {5, 3, kNumber, QStringLiteral("4.0")},
        {5, 4, kNumber, QStringLiteral("5.0")},  {8, 0, kNumber, QStringLiteral("10.0")},
        {9, 1, kText, QStringLiteral("kept")},   {6, 1, 6, QString()}, {6, 2, 6, QString()},
    };
    for (const auto &[row, col, type, value] : kept) {
        const auto cell = read->Cell(0, row, col);
        ASSERT_TRUE(cell) << row << "," << col;
        EXPECT_EQ(cell->type, type) << row << "," << col;
        EXPECT_EQ(cell->value, value) << row << "," << col;
    }
    EXPECT_FALSE(read->Cell(0, 8, 2));  // the two-cell run ended at column 1
    EXPECT_EQ(read->Cell(1, 0, 0)->value, QStringLiteral("kept"));
    EXPECT_EQ(read->Cell(1, 0, 0)->xf, 16);
    EXPECT_EQ(read->Cell(1, 1, 1)->value, QStringLiteral("9.0"));
    ASSERT_GT(read->xfFont.size(), 16u);
    EXPECT_EQ(read->fonts.at(read->xfFont[16])["weight"].toInt(), 700);
}

// A workbook saved by Excel (shipped with python3-xlrd as an example): four
// sheets, defined names, formulas with string results, INDEX and DBCELL
// records. Writing over cells of several kinds changes only them.
TEST(XlsCells, ExcelSavedWorkbookKeepsEverythingNotWritten)
{
    const QString excelFile = QStringLiteral("/usr/share/doc/python3-xlrd/examples/namesdemo.xls");
    ASSERT_TRUE(QFileInfo::exists(excelFile)) << "python3-xlrd (tools/setup.sh) ships this example";
    const auto before = ReadWithXlrd(excelFile);
    ASSERT_TRUE(before);
    ASSERT_EQ(before->sheetNames.size(), 4);
    TestDir dir;
    const QString path = dir.Path(QStringLiteral("excel.xls"));
    xls::Workbook book;
    ASSERT_TRUE(book.load(excelFile)) << book.errorMessage().toStdString();
    xls::Worksheet *sheet = book.getSheet(2);
    ASSERT_NE(sheet, nullptr);
    // A number, the middle of a MULRK run, formulas with a text and a
    // boolean result, an empty cell in a used row and one in a new row.
    const std::vector<std::pair<int, int>> written = {{3, 12}, {9, 2}, {22, 2}, {16, 0}, {4, 1}, {40, 0}};
    for (size_t i = 0; i < 4; ++i)
        ASSERT_TRUE(before->Cell(2, written[i].first, written[i].second)) << i;
    for (const auto &[row, col] : written)
        ASSERT_TRUE(sheet->writeStr(row, col, QStringLiteral("엑셀 %1").arg(row))) << book.errorMessage().toStdString();
    ASSERT_TRUE(book.save(path));

    const auto after = ReadWithXlrd(path);
    ASSERT_TRUE(after);
    EXPECT_EQ(after->sheetNames, before->sheetNames);
    EXPECT_EQ(after->columnWidths, before->columnWidths);
    for (size_t s = 0; s < before->cells.size(); ++s) {
        auto expected = before->cells[s];
        if (s == 2) {
            // A replaced cell keeps its format; a new one takes the row's or column's (not checked).
            for (const auto &[row, col] : written) {
                const auto old = before->Cell(2, row, col);
                expected[{row, col}] = XlrdCell{kText, QStringLiteral("엑셀 %1").arg(row), old ? old->xf : -1};
            }
        }
        ASSERT_EQ(after->cells[s].size(), expected.size()) << "sheet " << s;
        for (const auto &[place, cell] : expected) {
            const auto got = after->Cell(static_cast<int>(s), place.first, place.second);
            ASSERT_TRUE(got) << s << ":" << place.first << "," << place.second;
            EXPECT_EQ(got->type, cell.type) << s << ":" << place.first << "," << place.second;
            EXPECT_EQ(got->value, cell.value) << s << ":" << place.first << "," << place.second;
            if (cell.xf >= 0) {
                EXPECT_EQ(got->xf, cell.xf) << s << ":" << place.first << "," << place.second;
            }
        }
    }
}

// What a load does not change, a save writes back as it was: saving a
// loaded file again gives the same bytes.
TEST(XlsCells, SavingALoadedFileAgainChangesNothing)
{
    const FixtureSheet sheet{QStringLiteral("Data"), {Number(0, 0, 16, 3.5), MulRk(1, 0, {1, 2, 3}), Formula(2, 0, 2)}};
    xls::Workbook book;
    ASSERT_TRUE(book.loadFromMemory(ToQByteArray(xls::CompoundFile::WriteWorkbookFile(
        FixtureStream({sheet, {QStringLiteral("Two"), {LabelSst(3, 3, 15, 0)}}}, {QStringLiteral("s")})))));
    ASSERT_TRUE(book.getSheet(0)->writeStr(1, 1, QString(9000, QChar(0xD55C))));
    TestDir dir;
    QImage image(30, 20, QImage::Format_RGB32);
    image.fill(Qt::green);
    ASSERT_TRUE(image.save(dir.Path(QStringLiteral("p.jpg")), "JPEG"));
    const int id = book.addPicture(dir.Path(QStringLiteral("p.jpg")));
    ASSERT_TRUE(book.getSheet(0)->setPicture(4, 1, id));
    ASSERT_TRUE(book.getSheet(1)->setPicture(0, 0, id));
    const QByteArray first = book.saveToMemory();
    xls::Workbook again;
    ASSERT_TRUE(again.loadFromMemory(first)) << again.errorMessage().toStdString();
    EXPECT_EQ(again.saveToMemory(), first);
}

// LibreOffice keeps small workbooks in the compound file's mini stream.
TEST(XlsCells, LoadsWorkbookFromMiniStream)
{
    const xls::Bytes stream = FixtureStream({{QStringLiteral("Small"), {Number(0, 0, 15, 1)}}}, {});
    TestDir dir;
    const QString path = dir.Write(QStringLiteral("mini.xls"), MiniStreamFile(stream));
    xls::Workbook book;
    ASSERT_TRUE(book.load(path)) << book.errorMessage().toStdString();
    ASSERT_TRUE(book.getSheet(0)->writeStr(0, 1, QStringLiteral("작은")));
    ASSERT_TRUE(book.save(path));
    const auto read = ReadWithXlrd(path);
    ASSERT_TRUE(read);
    EXPECT_EQ(read->Cell(0, 0, 0)->value, QStringLiteral("1.0"));
    EXPECT_EQ(read->Cell(0, 0, 1)->value, QStringLiteral("작은"));
}

TEST(XlsCells, RefusesWritesOutsideTheSheetAndMissingSheets)
{
    xls::Workbook book;
    xls::Worksheet *sheet = book.getSheet(0);
    for (const auto &[row, col] : std::vector<std::pair<int, int>>{{-1, 0}, {0, -1}, {65536, 0}, {0, 256}}) {
        EXPECT_FALSE(sheet->writeStr(row, col, QStringLiteral("x"))) << row << "," << col;
        EXPECT_FALSE(book.errorMessage().isEmpty());
    }
    EXPECT_FALSE(sheet->writeStr(0, 0, QString(40000, QLatin1Char('x'))));
    EXPECT_EQ(book.getSheet(1), nullptr);
    EXPECT_EQ(book.getSheet(-1), nullptr);
}

// The first cell of a shared formula holds the formula of the whole range:
// overwriting it would break the other cells, so it is refused.
TEST(XlsCells, RefusesToOverwriteTheAnchorOfASharedFormula)
{
    xls::Bytes shared = Le16({4, 5, 0, 0});  // rows 4-5, column 0
    shared.insert(shared.end(), {0, 1, 3, 0, 0x1E, 1, 0});
    const xls::Bytes stream = FixtureStream(
        {{QStringLiteral("F"), {Formula(4, 0, 2), Rec(xls::sid::kShrFmla, shared), Formula(5, 0, 2)}}}, {});
    xls::Workbook book;
    ASSERT_TRUE(book.loadFromMemory(ToQByteArray(xls::CompoundFile::WriteWorkbookFile(stream))))
        << book.errorMessage().toStdString();
    EXPECT_FALSE(book.getSheet(0)->writeStr(4, 0, QStringLiteral("x")));
    EXPECT_FALSE(book.errorMessage().isEmpty());
    EXPECT_TRUE(book.getSheet(0)->writeStr(5, 0, QStringLiteral("x"))) << book.errorMessage().toStdString();
}

TEST(XlsCells, SaveToAMissingFolderFailsWithAText)
{
    TestDir dir;
    xls::Workbook book;
    EXPECT_FALSE(book.save(dir.Path(QStringLiteral("missing/book.xls"))));
    EXPECT_FALSE(book.errorMessage().isEmpty());
}

}  // namespace
