// The CSV report: its exact bytes (CP949, CR LF, bare commas), where the
// marker block ends, and the command's messages and failures.
#include "report/CsvReport.h"
#include "tests/support/ReportFixture.h"

#include <QFile>

namespace {

// Expected bytes that are not plain ASCII are given as hex text and turned into bytes here.
QByteArray Hex(const char *hex) { return QByteArray::fromHex(hex); }

class CsvReport : public ReportFixture {
protected:
    // Known texts in every cell the report reads: header rows "Lr"/"Vr" (row
    // 1 Korean with a comma in its value), three markers with texts "nr",
    // "dr", "gr", "zr", captions and statistics.
    void FillKnownTexts()
    {
        Open();
        // Twelve header rows, each with a label in column 1 and a value in column 2.
        for (int r = 0; r < 12; ++r) {
            w().GridH->SetCell(1, r, QStringLiteral("L%1").arg(r));
            w().GridH->SetCell(2, r, QStringLiteral("V%1").arg(r));
        }
        w().GridH->SetCell(1, 1, QStringLiteral("파일명"));
        // A value containing a comma; the expected line writes it unquoted, so in the file it
        // splits into two fields.
        w().GridH->SetCell(2, 1, QStringLiteral("a,b"));
        // Marks rows 1 to 3 as markers, for example row 2 at distance 1.0 and depth 0.2; their
        // shown columns 0 to 3 then get known texts.
        for (int r = 1; r <= 3; ++r)
            AddMarker(r, r * 0.5, r * 0.1);
        const QStringList captions = {QStringLiteral("번호"), QStringLiteral("거리(m)"), QStringLiteral("간격"),
                                      QStringLiteral("깊이")};
        for (int c = 0; c < 4; ++c)
            w().Grid1->SetCell(c, 0, captions[c]);
        // Each text is the column's letter from "ndgz" followed by the row number, so column 2 of
        // row 3 gives "g3".
        for (int r = 1; r <= 3; ++r)
            for (int c = 0; c < 4; ++c)
                w().Grid1->SetCell(c, r, QStringLiteral("%1%2").arg(QStringLiteral("ndgz")[c]).arg(r));
        // Nine statistics in the order average, maximum and minimum, each with distance, gap and
        // depth; TailLines expects s0 to s8 as three lines of three.
        TextLabel *labels[] = {w().LabelAvgDist, w().LabelAvgGap, w().LabelAvgDepth,
                               w().LabelMaxDist, w().LabelMaxGap, w().LabelMaxDepth,
                               w().LabelMinDist, w().LabelMinGap, w().LabelMinDepth};
        for (int i = 0; i < 9; ++i)
            labels[i]->SetCaption(QStringLiteral("s%1").arg(i));
    }

    QByteArray HeaderLines(bool skipSecondGroup = false)
    {
        QByteArray out;
        for (int r = 0; r < 12; ++r) {
            // Rows 5 to 7 are the ones that collapsing header node 4 leaves out of the expected
            // file.
            if (skipSecondGroup && r >= 5 && r <= 7)
                continue;
            if (r == 1)
                out += Hex("c6c4c0cfb8ed") + ",a,b\r\n";
            else
                out += QStringLiteral("L%1,V%1\r\n").arg(r).toLatin1();
        }
        return out;
    }

    // An empty line, the caption line, the marker lines and three statistics lines, each ended by
    // CR LF.
    static QByteArray TailLines(const QByteArray &markerLines)
    {
        return "\r\n" + Hex("b9f8c8a3") + "," + Hex("b0c5b8ae286d29") + "," + Hex("b0a3b0dd") + "," +
               Hex("b1edc0cc") + "\r\n" + markerLines + Hex("c6f2b1d5") + ",s0,s1,s2\r\n" + Hex("c3d6b4eb") +
               ",s3,s4,s5\r\n" + Hex("c3d6bcd2") + ",s6,s7,s8\r\n";
    }

    QByteArray Written()
    {
        const QString path = dir.Path(QStringLiteral("out.csv"));
        // EXPECT rather than ASSERT, so a failed save still returns whatever the file holds, or
        // nothing at all.
        EXPECT_EQ(SaveCsvReport(w(), path), 1);
        QFile file(path);
        EXPECT_TRUE(file.open(QIODevice::ReadOnly));
        return file.readAll();
    }
};

TEST_F(CsvReport, WritesTheDisplayedTextsByteForByte)
{
    FillKnownTexts();
    EXPECT_EQ(Written(), HeaderLines() + TailLines("n1,d1,g1,z1\r\nn2,d2,g2,z2\r\nn3,d3,g3,z3\r\n"));
}

// Where the marker block ends, and what the header block shows.
TEST_F(CsvReport, MarkerBlockEndsAtFirstRowWithoutShownDepthOrDistance)
{
    struct Case {
        const char *what;
        std::function<void(TF1 &)> change;
        bool collapsed;
        QByteArray markerLines;
    };
    // In the first case the grid ends right after row 3; emptying a shown gap cell writes an empty
    // field without ending the block, and only an empty shown depth or hidden distance ends it.
    const Case cases[] = {
        {"every grid row a marker", [](TF1 &w) { w.Grid1->SetRowCount(4); }, false,
         "n1,d1,g1,z1\r\nn2,d2,g2,z2\r\nn3,d3,g3,z3\r\n"},
        {"row 2 without its shown depth", [](TF1 &w) { w.Grid1->SetCell(3, 2, QString()); }, false,
         "n1,d1,g1,z1\r\n"},
        {"row 3 without its hidden distance", [](TF1 &w) { w.Grid1->SetCell(4, 3, QString()); }, false,
         "n1,d1,g1,z1\r\nn2,d2,g2,z2\r\n"},
        {"empty shown cells are written empty", [](TF1 &w) { w.Grid1->SetCell(2, 1, QString()); }, false,
         "n1,d1,,z1\r\nn2,d2,g2,z2\r\nn3,d3,g3,z3\r\n"},
        {"second header group collapsed", [](TF1 &w) { w.GridH->ContractNode(4); }, true,
         "n1,d1,g1,z1\r\nn2,d2,g2,z2\r\nn3,d3,g3,z3\r\n"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // ExpandAll undoes a collapse left by an earlier case, and FillKnownTexts reopens and
        // refills every cell, so each case starts from the same texts.
        w().GridH->ExpandAll();
        FillKnownTexts();
        c.change(w());
        EXPECT_EQ(Written(), HeaderLines(c.collapsed) + TailLines(c.markerLines));
    }
}

TEST_F(CsvReport, CommandProposesTheScanNameAndReportsItsOutcome)
{
    FillKnownTexts();
    const QString target = dir.Path(QStringLiteral("chosen.csv"));
    f.dialogs.saveFiles.push_back(target);
    w().CSV2Click(w().CSV2);
    // The proposed name is the scan's base name with the .CSV extension, in the scan's folder.
    EXPECT_EQ(w().SaveDialog1.initialPath, dir.Path(QStringLiteral("line.CSV")));
    EXPECT_EQ(w().SaveDialog1.defaultExt, QStringLiteral(".CSV"));
    EXPECT_EQ(w().SaveDialog1.filter, QStringLiteral("CSV 파일|*.CSV"));
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("자료 저장 완료!"));
    EXPECT_TRUE(QFile::exists(target));

    // A folder that cannot exist (its parent is a file): failure, nothing made.
    const QString blocker = dir.Write(QStringLiteral("file"), {1});
    f.dialogs.saveFiles.push_back(blocker + QStringLiteral("/x.csv"));
    w().CSV2Click(w().CSV2);
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("자료 저장 실패!"));
    EXPECT_EQ(SaveCsvReport(w(), blocker + QStringLiteral("/x.csv")), -1);

    // Cancelled: nothing written, nothing said.
    const size_t before = f.dialogs.shown.size();
    // An empty name stands for a cancelled save dialog.
    f.dialogs.saveFiles.push_back(QString());
    w().CSV2Click(w().CSV2);
    // The only new entry is the save dialog itself, with no message after it.
    EXPECT_EQ(f.dialogs.shown.size(), before + 1);
    EXPECT_EQ(f.dialogs.shown.back().kind, QStringLiteral("save"));
}

TEST_F(CsvReport, WithoutAMarkerInRowOneNoDialogIsShown)
{
    Open();
    // Row 1 stays empty, so the later marker does not count and the command stops before any save
    // dialog.
    AddMarker(2, 1.0, 0.5);  // row 1 empty, a later row filled
    w().CSV2Click(w().CSV2);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].kind, QStringLiteral("message"));
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("마킹자료가 없습니다."));
}

}  // namespace
