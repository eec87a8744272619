// The marker table: display columns and statistics from the hidden metre
// values in every unit, the end-of-list rule and the unit captions.
#include "platform/AppErrors.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/TestFiles.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

#include <QApplication>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Each test gets a fresh window from the fixture `f`. The helpers write markers into the hidden
// metre columns 4 (distance) and 5 (depth), set the unit codes, and read back the display columns
// 0–3 and the nine statistic labels.
class MarkerTable : public testing::Test {
protected:
    // Writing starts at row 1 because row 0 holds the column headers. Rows after the last pair are
    // left as they were, which is how a test plants stale or extra cells.
    void SetMarkers(std::initializer_list<std::pair<const char *, const char *>> markers)
    {
        int row = 1;
        for (const auto &[d, z] : markers) {
            grid().SetCell(4, row, QString::fromLatin1(d));
            grid().SetCell(5, row, QString::fromLatin1(z));
            ++row;
        }
    }
    // The tags act as unit codes. In the tests below, 0 shows metres with three decimals, 1
    // centimetres with one, 2 millimetres with none, and depth code 3 shows nanoseconds. Other
    // codes get metre captions and no numbers.
    void Units(int dist, int depth)
    {
        w().lblDistUnit->Tag = dist;
        w().lblDepthUnit->Tag = depth;
    }
    // The cells are the marker number, distance, gap to the previous row and depth, as
    // UpdateMarkerTable writes them.
    QStringList Row(int r)
    {
        return {grid().Cell(0, r), grid().Cell(1, r), grid().Cell(2, r), grid().Cell(3, r)};
    }
    // Average, maximum, minimum of distance, gap, depth.
    QStringList Stats()
    {
        QStringList out;
        // The label order here must match StatLabels, so that index i names the same statistic in
        // both lists.
        for (TextLabel *l : {w().LabelAvgDist, w().LabelMaxDist, w().LabelMinDist, w().LabelAvgGap, w().LabelMaxGap,
                             w().LabelMinGap, w().LabelAvgDepth, w().LabelMaxDepth, w().LabelMinDepth})
            out << l->Caption();
        return out;
    }
    // Same order as Stats(), so a geometry taken from label i can be checked against caption i.
    std::vector<TextLabel *> StatLabels()
    {
        return {w().LabelAvgDist, w().LabelMaxDist, w().LabelMinDist, w().LabelAvgGap, w().LabelMaxGap,
                w().LabelMinGap, w().LabelAvgDepth, w().LabelMaxDepth, w().LabelMinDepth};
    }
    TF1 &w() { return *f.form; }
    StringGrid &grid() { return *w().Grid1; }
    MainWindowFixture f;
};

}  // namespace

TEST_F(MarkerTable, UnorderedMarkersGiveSignedGaps)
{
    Units(0, 0);
    SetMarkers({{"3.0", "0.5"}, {"1.0", "1.5"}, {"2.0", "1.0"}});
    UpdateMarkerTable(w());
    EXPECT_EQ(Row(1), (QStringList{"1", "3.000", "", "0.500"}));
    EXPECT_EQ(Row(2), (QStringList{"2", "1.000", "-2.000", "1.500"}));
    EXPECT_EQ(Row(3), (QStringList{"3", "2.000", "1.000", "1.000"}));
    EXPECT_EQ(Stats(), (QStringList{"2.000", "3.000", "1.000", "-0.500", "1.000", "-2.000", "1.000", "1.500",
                                    "0.500"}));
    // The table is rebuilt from the hidden metre cells, not from the shown texts, so repeating it
    // neither stacks conversions nor changes any text.
    UpdateMarkerTable(w());  // a second run gives the same texts
    EXPECT_EQ(Row(2), (QStringList{"2", "1.000", "-2.000", "1.500"}));
    EXPECT_EQ(Stats()[3], QStringLiteral("-0.500"));
}

// Centimetres multiply metres by 100 and show one decimal: 1.25 m becomes 125.0 and 0.4 m becomes
// 40.0. With no second marker, the gap statistics fall back to zero in the unit's format.
TEST_F(MarkerTable, OneMarkerHasNoGap)
{
    Units(1, 1);
    SetMarkers({{"1.25", "0.4"}});
    UpdateMarkerTable(w());
    EXPECT_EQ(Row(1), (QStringList{"1", "125.0", "", "40.0"}));
    EXPECT_EQ(Stats(), (QStringList{"125.0", "125.0", "125.0", "0.0", "0.0", "0.0", "40.0", "40.0", "40.0"}));
}

TEST_F(MarkerTable, DistanceInEachUnit)
{
    struct Case {
        int unit;
        const char *shown;
    };
    // 1.23456 m is rounded per unit: "1.235" m, 123.456 cm to "123.5", and 1234.56 mm to "1235".
    for (const Case c : {Case{0, "1.235"}, Case{1, "123.5"}, Case{2, "1235"}}) {
        Units(c.unit, c.unit);
        SetMarkers({{"1.23456", "1.23456"}});
        UpdateMarkerTable(w());
        EXPECT_EQ(grid().Cell(1, 1), QString::fromLatin1(c.shown)) << c.unit;
        EXPECT_EQ(grid().Cell(3, 1), QString::fromLatin1(c.shown)) << c.unit;
    }
}

TEST_F(MarkerTable, EmptyTableShowsTheZeroOfEachUnit)
{
    struct Case {
        int unit;
        const char *zero;
    };
    for (const Case c : {Case{0, "0.000"}, Case{1, "0.0"}, Case{2, "0"}}) {
        Units(c.unit, c.unit);
        UpdateMarkerTable(w());
        EXPECT_EQ(Stats(), QStringList(9, QString::fromLatin1(c.zero))) << c.unit;
    }
    // The loop leaves the unit code at 2 (mm), yet ClearMarkers writes "0.0" to all nine labels,
    // whatever the unit.
    ClearMarkers(w());
    EXPECT_EQ(Stats(), QStringList(9, QStringLiteral("0.0")));
}

TEST_F(MarkerTable, HoleEndsTheListAndLeavesLaterRowsAlone)
{
    Units(0, 0);
    // The empty distance in row 3 ends the list even though row 4 holds a full marker.
    SetMarkers({{"1", "1"}, {"2", "2"}, {"", "3"}, {"4", "4"}});
    grid().SetCell(1, 4, QStringLiteral("stale"));
    UpdateMarkerTable(w());
    EXPECT_EQ(Row(2)[0], QStringLiteral("2"));
    EXPECT_EQ(Row(3), (QStringList{"", "", "", ""}));
    EXPECT_EQ(grid().Cell(1, 4), QStringLiteral("stale"));
    // The maximum distance is 2.000, not 4: the row after the hole is neither shown nor counted.
    EXPECT_EQ(Stats()[1], QStringLiteral("2.000"));  // row 4 not counted
}

TEST_F(MarkerTable, FullTableStopsAtTheRowCount)
{
    Units(0, 0);
    // With a row count of 3, only rows 1 and 2 can hold markers. Their average is (1 + 3) / 2 =
    // 2.000, and the scan stops at the last row without reading past it.
    grid().SetRowCount(3);
    SetMarkers({{"1", "1"}, {"3", "2"}});
    UpdateMarkerTable(w());
    EXPECT_EQ(Stats()[0], QStringLiteral("2.000"));
}

// The depth-to-ns conversion depends on the loaded scan, so one is loaded, normalized and given
// its time zero before the table is built.
TEST_F(MarkerTable, NanosecondDepthConvertsEachStatistic)
{
    TestDir dir;
    ASSERT_EQ(MainScan->Load(dir.WriteScan(QStringLiteral("s.dzt"), DztSynth::Params{})), DztData::kLoaded);
    MainScan->Normalize();
    MainScan->InitTimeZero();
    Units(0, 3);
    SetMarkers({{"1", "0.5"}, {"2", "1.0"}});
    UpdateMarkerTable(w());
    // Each statistic is the metre statistic converted afterwards. The average shown equals
    // DepthToNs(0.75), the conversion of the mean depth (0.5 + 1.0) / 2.
    const auto ns = [](double depth) { return NumberFormat::FormatFloat(QStringLiteral("0.0"), MainScan->DepthToNs(depth)); };
    EXPECT_EQ(grid().Cell(3, 1), ns(0.5));
    EXPECT_EQ(Stats().mid(6), (QStringList{ns(0.75), ns(1.0), ns(0.5)}));
    // Guards against the comparisons above passing only because every conversion gives zero.
    EXPECT_NE(ns(1.0), QStringLiteral("0.0"));
}

// With codes outside the known set, the captions fall back to metres, the marker rows keep only
// their numbers, and the statistic labels keep whatever text they had.
TEST_F(MarkerTable, UnknownUnitShowsMetreCaptionsAndNoNumbers)
{
    Units(5, 7);
    UpdateUnitCaptions(w());
    EXPECT_EQ(w().lblDistUnit->Caption(), QStringLiteral("M"));
    EXPECT_EQ(grid().Cell(2, 0), QStringLiteral("간격 [M]"));
    EXPECT_EQ(grid().Cell(3, 0), QStringLiteral("깊이 [M]"));
    SetMarkers({{"1", "1"}, {"2", "2"}});
    w().LabelAvgDist->SetCaption(QStringLiteral("before"));
    UpdateMarkerTable(w());
    EXPECT_EQ(Row(2), (QStringList{"2", "", "", ""}));
    EXPECT_EQ(w().LabelAvgDist->Caption(), QStringLiteral("before"));
}

TEST_F(MarkerTable, UnitCaptions)
{
    struct Case {
        int dist, depth;
        const char *distLabel, *distHead, *gapHead, *depthLabel, *depthHead;
    };
    const Case cases[] = {{1, 3, "cm", "거리 [cm]", "간격 [cm]", "ns", "깊이 [ns]"},
                          {2, 2, "mm", "거리 [mm]", "간격 [mm]", "mm", "깊이 [mm]"},
                          {0, 1, "M", "거리 [M]", "간격 [M]", "cm", "깊이 [cm]"}};
    for (const Case &c : cases) {
        Units(c.dist, c.depth);
        UpdateUnitCaptions(w());
        EXPECT_EQ(w().lblDistUnit->Caption(), QString::fromUtf8(c.distLabel));
        EXPECT_EQ(grid().Cell(1, 0), QString::fromUtf8(c.distHead));
        EXPECT_EQ(grid().Cell(2, 0), QString::fromUtf8(c.gapHead));
        EXPECT_EQ(w().lblDepthUnit->Caption(), QString::fromUtf8(c.depthLabel));
        EXPECT_EQ(grid().Cell(3, 0), QString::fromUtf8(c.depthHead));
        EXPECT_EQ(grid().Cell(0, 0), QStringLiteral("No"));
    }
}

// Clearing empties hidden and display cells down to the last row (44), but leaves the row count
// and the grid's Tag unchanged.
TEST_F(MarkerTable, ClearEmptiesEveryRowButKeepsTheCount)
{
    grid().SetRowCount(45);
    SetMarkers({{"1", "1"}});
    grid().SetCell(2, 44, QStringLiteral("x"));
    grid().Tag = 1;
    ClearMarkers(w());
    EXPECT_EQ(grid().RowCount(), 45);
    EXPECT_EQ(grid().Cell(4, 1), QString());
    EXPECT_EQ(grid().Cell(2, 44), QString());
    EXPECT_EQ(grid().Tag, 1);
}

// Rows are filled one at a time, so row 1 is already numbered when the damaged row 2 throws.
TEST_F(MarkerTable, DamagedHiddenValueRaisesAConversionError)
{
    SetMarkers({{"1", "1"}, {"x1", "2"}});
    EXPECT_THROW(UpdateMarkerTable(w()), ConvertError);
    EXPECT_EQ(grid().Cell(0, 1), QStringLiteral("1"));
}

// The statistic labels must keep their right edges as captions change length with units and
// clicks. The widths must still fit the text.
TEST_F(MarkerTable, StatisticsValuesKeepTheirRightEdgesWhenMarkingUpdatesThem)
{
    TestDir dir;
    f.ShowWindow();
    ASSERT_TRUE(f.LoadScan(ScanFiles::WriteScan(dir, QStringLiteral("s.dzt"))));
    DrawDzt(w());
    QApplication::processEvents();
    std::vector<QRect> before;
    for (TextLabel *label : StatLabels())
        before.push_back(label->geometry());
    // The three rows line their values up on the same right edges.
    for (int column = 0; column < 3; ++column)
        for (int row = 1; row < 3; ++row)
            EXPECT_EQ(before[column * 3 + row].right(), before[column * 3].right()) << column << row;

    struct Case {
        int dist, depth;  // units
        QPoint click;     // a marking click on the image
    };
    // Marking mode has to be on before the clicks, or they would add no markers.
    w().cbMarking->click();
    for (const Case c : {Case{0, 0, {20, 30}}, Case{2, 2, {100, 90}}, Case{1, 3, {60, 10}}}) {
        Units(c.dist, c.depth);
        QTest::mouseClick(w().Image321, Qt::LeftButton, Qt::NoModifier, c.click);
        QApplication::processEvents();
        const std::vector<TextLabel *> labels = StatLabels();
        for (size_t i = 0; i < labels.size(); ++i) {
            EXPECT_EQ(labels[i]->geometry().right(), before[i].right()) << i << " " << labels[i]->Caption().toStdString();
            EXPECT_GE(labels[i]->width(), labels[i]->sizeHint().width()) << "the text fits: " << i;
            EXPECT_TRUE(labels[i]->alignment() & Qt::AlignRight);
        }
    }
    // The second click (x = 100) has the largest distance, so the maximum-distance label equals
    // row 2's distance cell in the current unit.
    EXPECT_EQ(Stats()[1], grid().Cell(1, 2)) << "the clicks reached the marker table";
}
