// The header information grid for a generated scan, its groups' heights and
// the view reset.
#include "scan/DztHeader.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"
#include "view/HeaderGrid.h"

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh main window and temporary folder. Load writes a synthetic scan, loads it
// into the shared MainScan, and sets the caption and ScanLoaded flag as an open would. Value reads
// column 2 of GridH.
class HeaderGrid : public testing::Test {
protected:
    // Reads a generated scan into the shown scan as an open does.
    void Load(const DztSynth::Params &params)
    {
        const QString path = dir.WriteScan(QStringLiteral("line.dzt"), params);
        ASSERT_EQ(MainScan->Load(path), DztData::kLoaded);
        w().LabelFN->SetCaption(QStringLiteral("line.dzt"));
        w().ScanLoaded = 1;
    }
    QString Value(int row) { return w().GridH->Cell(2, row); }
    TF1 &w() { return *f.form; }
    MainWindowFixture f;
    TestDir dir;
};

}  // namespace

TEST_F(HeaderGrid, SetupMakesLabelsAndExpandedGroups)
{
    StringGrid &g = *w().GridH;
    // There are twelve rows, with labels in column 1; the header row's value cell holds 21 blanks,
    // and the height with every group expanded is 262.
    EXPECT_EQ(g.RowCount(), 12);
    EXPECT_EQ(g.Cell(1, 0), QStringLiteral("Header"));
    EXPECT_EQ(g.Cell(1, 2), QStringLiteral("계측일시"));
    EXPECT_EQ(g.Cell(1, 7), QStringLiteral("Units/Mark(cm)"));
    EXPECT_EQ(g.Cell(1, 11), QStringLiteral("Dielectric"));
    EXPECT_EQ(g.Cell(2, 0), QString(21, QLatin1Char(' ')));
    EXPECT_EQ(g.ColWidth(0), 34);
    EXPECT_GT(g.ColWidth(2), 100);  // the value column shares the docked width
    EXPECT_GT(w().Grid1->ColWidth(3), 60);
    EXPECT_EQ(g.height(), 262);
}

TEST_F(HeaderGrid, FillsTheValuesOfAGeneratedScan)
{
    DztSynth::Params p;
    p.year = 2020, p.month = 3, p.day = 5, p.hour = 10, p.minute = 0, p.second = 34;
    p.scansPerMetre = 100;
    p.metresPerMark = 0.5f;
    p.channels = 2;
    p.samples = 256;
    p.bits = 16;
    p.scansPerSecond = 64;
    p.dielectric = 0.1f;
    Load(p);
    FillHeaderGrid(w());
    EXPECT_EQ(Value(1), QStringLiteral("line.dzt"));
    // The shown time is nine hours before the encoded one, so 10:00:34 shows as 01:00:34.
    EXPECT_EQ(Value(2), QStringLiteral("2020-03-05 01:00:34"));
    EXPECT_EQ(Value(3), QStringLiteral("2"));
    EXPECT_EQ(Value(4), QString());
    EXPECT_EQ(Value(5), QStringLiteral("64"));
    EXPECT_EQ(Value(6), QStringLiteral("1"));
    EXPECT_EQ(Value(7), QStringLiteral("200"));
    EXPECT_EQ(Value(9), QStringLiteral("256"));
    EXPECT_EQ(Value(10), QStringLiteral("16"));
    // The float 0.1f, widened to double and printed with 15 significant digits, shows as
    // 0.100000001490116; the dielectric button keeps that text as its hint and a one-decimal
    // caption.
    EXPECT_EQ(Value(11), QStringLiteral("0.100000001490116"));
    EXPECT_EQ(w().btnURATE->Hint(), NumberFormat::FloatToStr(MainScan->dielectric));
    EXPECT_EQ(w().btnURATE->Caption(), NumberFormat::FormatFloat(QStringLiteral("0.0"), MainScan->dielectric));
}

TEST_F(HeaderGrid, DateCrossingMidnightAndMarksOfZero)
{
    DztSynth::Params p;
    p.year = 2024, p.month = 1, p.day = 1, p.hour = 3, p.minute = 7, p.second = 0;
    p.metresPerMark = 0;
    p.scansPerMetre = 50;
    Load(p);
    FillHeaderGrid(w());
    // The nine-hour shift crosses midnight back into the previous day, month and year. Here 50
    // scans per metre shows as 0.5, where 100 showed as 1, and zero metres per mark shows 0.
    EXPECT_EQ(Value(2), QStringLiteral("2023-12-31 18:07:00"));
    EXPECT_EQ(Value(6), QStringLiteral("0.5"));
    EXPECT_EQ(Value(7), QStringLiteral("0"));
}

TEST(HeaderGridDate, PackedDatesOutsideTheCalendarShowNothing)
{
    struct Case {
        uint32_t packed;
        const char *expected;
    };
    // Fields the calendar cannot hold, or a year before the first shown one, give an empty text
    // instead of a rolled-over date, while a leap day in a leap year is kept.
    const Case cases[] = {
        {0x13FFFFFFu, ""},                                                  // year field 9 (1989)
        {PackedDate::Encode(1990, 1, 1, 12, 0, 0), "1990-01-01 03:00:00"},  // first year shown
        {PackedDate::Encode(2021, 13, 1, 0, 0, 0), ""},                     // month 13
        {PackedDate::Encode(2021, 0, 1, 0, 0, 0), ""},                      // month 0
        {PackedDate::Encode(2021, 4, 31, 0, 0, 0), ""},                     // 31 April
        {PackedDate::Encode(2021, 5, 2, 24, 0, 0), ""},                     // hour 24
        {PackedDate::Encode(2021, 5, 2, 8, 60, 0), ""},                     // minute 60
        {PackedDate::Encode(2024, 2, 29, 9, 30, 58), "2024-02-29 00:30:58"},
    };
    for (const Case &c : cases)
        EXPECT_EQ(CreationText(c.packed), QString::fromLatin1(c.expected)) << std::hex << c.packed;
}

TEST_F(HeaderGrid, BadDateLeavesRowTwoEmptyAndFillsTheRest)
{
    Load(DztSynth::Params{});
    // Every field of this date is out of range, yet only row 2 goes empty; the other rows still
    // fill and no message is shown.
    MainScan->header.created = PackedDate::Encode(2021, 13, 40, 25, 61, 0);
    FillHeaderGrid(w());
    EXPECT_EQ(Value(2), QString());
    EXPECT_EQ(Value(11), NumberFormat::FloatToStr(static_cast<double>(MainScan->header.dielectric)));
    EXPECT_TRUE(f.dialogs.shown.empty());
}

TEST_F(HeaderGrid, NothingChangesWithoutAScan)
{
    // Without a loaded scan the grid keeps its stale text and the dielectric caption stays at its
    // initial 0.
    w().GridH->SetCell(2, 3, QStringLiteral("old"));
    FillHeaderGrid(w());
    EXPECT_EQ(Value(3), QStringLiteral("old"));
    EXPECT_EQ(w().btnURATE->Caption(), QStringLiteral("0"));
}

TEST_F(HeaderGrid, GroupHeightsFollowTheShownRows)
{
    StringGrid &g = *w().GridH;
    g.ContractNode(0);
    // Each contracted group takes 63 pixels off the height, and expanding it gives them back.
    EXPECT_EQ(g.height(), 262 - 63);
    g.ContractNode(8);
    EXPECT_EQ(g.height(), 262 - 126);
    g.ExpandNode(0);
    g.ExpandNode(8);
    EXPECT_EQ(g.height(), 262);
    g.ContractNode(4);
    Load(DztSynth::Params{});
    FillHeaderGrid(w());  // expands every group again
    EXPECT_TRUE(g.IsNodeExpanded(4));
    EXPECT_EQ(g.height(), 262);
}

TEST_F(HeaderGrid, ResetViewEmptiesTheViewButKeepsTheGrid)
{
    Load(DztSynth::Params{});
    FillHeaderGrid(w());
    const QString date = Value(2);
    w().Image321->Bitmap.SetSize(4, 3);
    w().Image321->Bitmap.Clear(0xFF000000);
    w().Image321->AddLayer();
    w().btnGain->SetCaption(QStringLiteral("2.5"));
    // The reset drops the samples and layers, clears the picture to opaque white, and sets the
    // gain back to 1. It sets the dielectric caption to 0 while its hint keeps text, and leaves
    // the header grid's values as they were.
    ResetView(w());
    EXPECT_EQ(w().ScanLoaded, 0);
    EXPECT_FALSE(MainScan->HasSamples());
    EXPECT_EQ(w().Image321->LayerCount(), 0);
    EXPECT_EQ(w().Image321->Bitmap.Pixel(3, 2), 0xFFFFFFFFu);
    EXPECT_EQ(w().btnGain->Caption(), QStringLiteral("1"));
    EXPECT_EQ(w().btnURATE->Caption(), QStringLiteral("0"));
    EXPECT_FALSE(w().btnURATE->Hint().isEmpty());
    EXPECT_EQ(Value(2), date);
}
