// Text marking file (versions up to 1.9): the line grammar, the first line,
// and files with missing tokens, missing lines or counts beyond the data model.
#include "platform/core/AnsiCodePage.h"
#include "scan/DzmBinaryFile.h"
#include "scan/DzmTextFile.h"
#include "scan/NumberFormat.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

#include <string>

namespace {

// Writes UTF-8 text as a CP949 file.
QString WriteText(const TestDir &dir, const std::string &utf8, const QString &name = QStringLiteral("a.DZM"))
{
    // Converting here lets each test keep its text in UTF-8, including the Korean lines. The file
    // on disk then holds the code-page bytes the reader sees, and the returned path is what
    // ReadDzmText is given.
    const std::string ansi = AnsiCodePage::FromUtf8(utf8);
    return dir.Write(name, std::vector<uint8_t>(ansi.begin(), ansi.end()));
}

// Sets each key checked by the tests below. HEADER,2 takes the next two lines whole. ZONEGAIN,2 is
// followed by a BASE line and two four-value zone lines. CNT,2 takes two marker lines. DATA,15
// opens the scan: three value lines, the first giving 2 traces of 3 samples, then 2 × 3 = 6 sample
// lines, one per line.
const char *const kFullFile =
    "DZM,1.5\r\n"
    "DZT,LINE01.DZT\r\n"
    "URATE,7.25\r\n"
    "GVALUE,1.5\r\n"
    "CINDEX,3\r\n"
    "TUNIT,1\r\n"
    "LUNIT,0\r\n"
    "ShiftedYFlag,2\r\n"
    "ShiftedY,0.5\r\n"
    "LRCONV,1\r\n"
    "HEADER,2\r\n"
    "LINE01.DZT,,2024\r\n"
    "측선 A, 깊이 1.2 m\r\n"
    "ZONEGAIN,2\r\n"
    "BASE,1.5\r\n"
    "4,2.0,2.5,1.0\r\n"
    "-3,3e0,3.5,2.0\r\n"
    "CNT,2\r\n"
    "1.25,0.5\r\n"
    ",2.5,,0.75\r\n"
    "DATA,15\r\n"
    "2,3,0,0,0,3,0,3\r\n"
    "-1,1,0,0.04,0,0.04,0,1.2\r\n"
    "0,20,0,1.2,6.25,1.25,1,0.5\r\n"
    "0.1\r\n0.2\r\n0.3\r\n-0.4\r\n-0.5\r\n0.6\r\n";

// An output state that a refused read must leave exactly as it was.
struct Untouched {
    // These values differ from the reader's defaults, so a reset or a partial write by a refused
    // read shows up in Expect.
    Untouched()
    {
        state.colorScheme = 77;
        state.scan = std::make_unique<DztData>();
        before = state.scan.get();
    }
    // The constructor never sets loadState, so it must still be kNothing; the other checks compare
    // against the constructor's values.
    void Expect() const
    {
        EXPECT_EQ(state.loadState, DzmState::kNothing);
        EXPECT_EQ(state.colorScheme, 77);
        EXPECT_EQ(state.scan.get(), before);
        EXPECT_FALSE(markers.listed);
        EXPECT_TRUE(markers.cells.empty());
    }
    DzmState state;
    DzmMarkerList markers;
    const DztData *before = nullptr;
};

TEST(DzmTextRead, ReadsEveryKeyAndTheScanBlock)
{
    TestDir dir;
    DzmState s;
    DzmMarkerList markers;
    QString message = QStringLiteral("stale");
    // The message starts with stale text, so the check below shows that a successful read empties
    // it.
    ASSERT_EQ(DzmTextFile::ReadDzmText(WriteText(dir, kFullFile), s, markers, &message), DzmTextFile::kRead);
    EXPECT_TRUE(message.isEmpty());
    // The DATA,15 block is what makes this kTextFormWithScan rather than kTextForm.
    EXPECT_EQ(s.loadState, DzmState::kTextFormWithScan);
    EXPECT_EQ(s.dielectric, 7.25);
    EXPECT_EQ(s.gain, 1.5);
    EXPECT_EQ(s.colorScheme, 3);
    // TUNIT sets distUnit and LUNIT sets depthUnit, each taken as written.
    EXPECT_EQ(s.distUnit, 1);
    EXPECT_EQ(s.depthUnit, 0);
    // ShiftedYFlag,2 lands in shiftCount and LRCONV,1 in flipped.
    EXPECT_EQ(s.shiftCount, 2);
    EXPECT_EQ(s.shiftedY, 0.5);
    EXPECT_EQ(s.flipped, 1);
    // Header lines are taken whole, commas and all.
    EXPECT_EQ(s.header[0], QStringLiteral("LINE01.DZT,,2024"));
    EXPECT_EQ(s.header[1], QStringLiteral("측선 A, 깊이 1.2 m"));
    // Only two HEADER lines were announced, so the third slot stays empty.
    EXPECT_EQ(s.header[2], QString());
    ASSERT_EQ(s.zoneGain.count, 2);
    EXPECT_EQ(s.zoneGain.baseGain, 1.0);  // read as a whole number
    // Zone lines give handleX, gain, rawGain and boundary in that order. For example,
    // -3,3e0,3.5,2.0 gives handleX -3, gain 3.0 from exponent form, and boundary 2.0.
    EXPECT_EQ(s.zoneGain.handleX[1], -3);
    EXPECT_EQ(s.zoneGain.gain[1], 3.0);
    EXPECT_EQ(s.zoneGain.rawGain[0], 2.5);
    EXPECT_EQ(s.zoneGain.boundary[1], 2.0);
    EXPECT_TRUE(markers.listed);
    ASSERT_EQ(markers.cells.size(), 2u);
    // Marker cells keep the text as written. In ,2.5,,0.75 the empty fields between commas are
    // skipped, so distance is 2.5 and depth 0.75.
    EXPECT_EQ(markers.cells[0].distance, QStringLiteral("1.25"));
    EXPECT_EQ(markers.cells[1].distance, QStringLiteral("2.5"));
    EXPECT_EQ(markers.cells[1].depth, QStringLiteral("0.75"));
    ASSERT_TRUE(s.scan);
    const DztData &scan = *s.scan;
    // The three lines after DATA,15 fill the scan's size, window and axis values; the six sample
    // lines then fill the traces.
    EXPECT_EQ(scan.traceCount, 2);
    EXPECT_EQ(scan.samplesPerTrace, 3);
    EXPECT_EQ(scan.endSample, 3);
    EXPECT_EQ(scan.sampleWindowEnd, 3);
    EXPECT_EQ(scan.minSample, -1);
    EXPECT_EQ(scan.distEnd, 0.04);
    EXPECT_EQ(scan.depthEnd, 1.2);
    EXPECT_EQ(scan.timeEnd, 20);
    EXPECT_EQ(scan.dielectric, 6.25);
    EXPECT_EQ(scan.gain, 1.25);
    EXPECT_EQ(scan.shiftCount, 1);
    EXPECT_EQ(scan.shiftedY, 0.5);
    // The index is samples[trace][sample], filled trace by trace: the fourth sample line, -0.4,
    // opens the second trace.
    EXPECT_EQ(scan.samples[0][2], 0.3);
    EXPECT_EQ(scan.samples[1][0], -0.4);
    EXPECT_EQ(scan.samples[1][2], 0.6);
    // The text scan block leaves the binary header at its default value.
    EXPECT_EQ(scan.header, DztHeader{});
}

TEST(DzmTextRead, LineRules)
{
    // Each case gives a body after the first line and the values it must yield. The last two cases
    // show that a final line without a line feed is dropped, except where a count has announced
    // it.
    struct Case {
        const char *name;
        std::string body;  // after the first line
        int depthUnit;
        double dielectric;
        bool listed;
        size_t markers;
        int loadState;
    } cases[] = {
        {"defaults", "", 1, 6.0, false, 0, DzmState::kTextForm},
        {"keys ignore case, 2 means ns", "lunit,2\nurate,5.5\n", 3, 5.5, false, 0, DzmState::kTextForm},
        {"LUNIT 1 stays", "LUNIT,1\n", 1, 6.0, false, 0, DzmState::kTextForm},
        {"comma runs and a leading comma", ",URATE,,,8.5\n", 1, 8.5, false, 0, DzmState::kTextForm},
        {"not a number reads 0", "URATE,abc\n", 1, 0.0, false, 0, DzmState::kTextForm},
        {"DATA other than 15 is ignored", "DATA,14\n1,2,3\n", 1, 6.0, false, 0, DzmState::kTextForm},
        {"unknown keys and empty lines", "FOO,1\n\nBAR\n", 1, 6.0, false, 0, DzmState::kTextForm},
        {"CNT 0 lists no markers", "CNT,0\n", 1, 6.0, true, 0, DzmState::kTextForm},
        {"a last line without line feed is not read", "URATE,5\nCNT,3", 1, 5.0, false, 0,
         DzmState::kTextForm},
        {"announced lines may end the file", "CNT,1\n1,2", 1, 6.0, true, 1, DzmState::kTextForm},
    };
    TestDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        DzmState s;
        DzmMarkerList markers;
        // The first line here ends in a bare line feed, unlike kFullFile's CRLF, so both line ends
        // are read.
        ASSERT_EQ(DzmTextFile::ReadDzmText(WriteText(dir, "DZM,1.0\n" + c.body), s, markers), DzmTextFile::kRead);
        EXPECT_EQ(s.depthUnit, c.depthUnit);
        EXPECT_EQ(s.dielectric, c.dielectric);
        EXPECT_EQ(markers.listed, c.listed);
        EXPECT_EQ(markers.cells.size(), c.markers);
        EXPECT_EQ(s.loadState, c.loadState);
        // No case here has a DATA,15 block, so no scan is created.
        EXPECT_FALSE(s.scan);
    }
}

TEST(DzmTextRead, KeepsAStagedScanWhenTheFileCarriesNone)
{
    TestDir dir;
    DzmState s;
    s.scan = std::make_unique<DztData>();
    const DztData *before = s.scan.get();
    DzmMarkerList markers;
    // kTextForm and the unchanged pointer show that a file without DATA keeps the scan staged
    // beforehand, neither replacing nor dropping it.
    ASSERT_EQ(DzmTextFile::ReadDzmText(WriteText(dir, "DZM,1.9\nGVALUE,2\n"), s, markers), DzmTextFile::kRead);
    EXPECT_EQ(s.loadState, DzmState::kTextForm);
    EXPECT_EQ(s.gain, 2.0);
    EXPECT_EQ(s.scan.get(), before);
}

TEST(DzmTextRead, FirstLineDecidesWhoReads)
{
    TestDir dir;
    // A DZM key in any case is accepted. Version 2.0 is refused without a message. Other first
    // tokens, an empty file and a negative marker count are refused with kNotDzm. A first line
    // with no version, or one too long, is kDamaged with no message.
    struct Case {
        const char *name;
        std::string text;
        int result;
        QString message;
    } cases[] = {
        {"lower-case key", "dzm,1.5\n", DzmTextFile::kRead, QString()},
        {"binary version", "DZM,2.0\nURATE,5\n", DzmTextFile::kNotAccepted, QString()},
        {"other first token", "ABC,1.0\n", DzmTextFile::kNotAccepted, DzmMessages::kNotDzm},
        {"empty file", "", DzmTextFile::kNotAccepted, DzmMessages::kNotDzm},
        {"negative marker count", "DZM,1.5\nCNT,-1\n", DzmTextFile::kNotAccepted, DzmMessages::kNotDzm},
        {"version missing", "DZM\n", DzmTextFile::kDamaged, QString()},
        {"overlong first line", "DZM,1.5 " + std::string(5000, 'x') + "\nURATE,5\n", DzmTextFile::kDamaged,
         QString()},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Untouched out;
        // The stale text shows the message is overwritten on every path, emptied where no message
        // applies.
        QString message = QStringLiteral("stale");
        EXPECT_EQ(DzmTextFile::ReadDzmText(WriteText(dir, c.text), out.state, out.markers, &message), c.result);
        EXPECT_EQ(message, c.message);
        // Only refused reads must leave the output as it was.
        if (c.result != DzmTextFile::kRead)
            out.Expect();
    }
    Untouched out;
    QString message;
    // A path with no file is refused with kOpenFailed rather than reported as damaged.
    EXPECT_EQ(DzmTextFile::ReadDzmText(dir.Path("missing.DZM"), out.state, out.markers, &message),
              DzmTextFile::kNotAccepted);
    EXPECT_EQ(message, DzmMessages::kOpenFailed);
    out.Expect();
}

TEST(DzmTextRead, HandsABinaryFileOnSilently)
{
    DztData scan;
    DzmContent content;
    content.dielectricText = QStringLiteral("6");
    content.gainText = QStringLiteral("1");
    content.scan = &scan;
    TestDir dir;
    const QString path = dir.Path("bin.DZM");
    // A real binary marking file as input: the text reader must refuse it with an empty message,
    // as with version 2.0 above.
    ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(path, content), DzmBinaryFile::kWritten);
    Untouched out;
    QString message;
    EXPECT_EQ(DzmTextFile::ReadDzmText(path, out.state, out.markers, &message), DzmTextFile::kNotAccepted);
    EXPECT_TRUE(message.isEmpty());
    out.Expect();
}

TEST(DzmTextRead, TokensThatAreNoDecimalNumberReadAsZero)
{
    TestDir dir;
    // Tokens that name NaN or infinity, or overflow a double, must each read as 0 in every numeric
    // position used below.
    for (const char *token : {"nan", "-nan", "inf", "-INF", "infinity", "1e999", "-1e999", "nan(7)"}) {
        SCOPED_TRACE(token);
        const std::string t = token;
        DzmState s;
        DzmMarkerList markers;
        // The token fills dielectric, gain, shiftedY, the first zone's gain, rawGain and boundary,
        // both marker fields, the first of the scan's first value line and the fourth of its
        // second, and the first and third samples. The DATA block is one trace of three samples.
        const std::string body = "DZM,1.5\nURATE," + t + "\nGVALUE," + t + "\nShiftedY," + t +
                                 "\nZONEGAIN,2\nBASE,1\n3," + t + "," + t + "," + t + "\n4,1,1,0.5\nCNT,1\n" + t +
                                 "," + t + "\nDATA,15\n1,3,0,0,0,3,0,3\n" + t + ",1,1,1,1,1,1,1\n1,1,1," + t +
                                 ",1,1,0,1\n" + t + "\n0.5\n" + t + "\n";
        ASSERT_EQ(DzmTextFile::ReadDzmText(WriteText(dir, body), s, markers), DzmTextFile::kRead);
        EXPECT_EQ(s.dielectric, 0.0);
        EXPECT_EQ(s.gain, 0.0);
        EXPECT_EQ(s.shiftedY, 0.0);
        EXPECT_EQ(s.zoneGain.gain[0], 0.0);
        EXPECT_EQ(s.zoneGain.rawGain[0], 0.0);
        EXPECT_EQ(s.zoneGain.boundary[0], 0.0);
        ASSERT_EQ(markers.cells.size(), 1u);
        // A marker field that reads as 0 is stored as the text "0", not the original token.
        EXPECT_EQ(markers.cells[0].distance, QStringLiteral("0"));
        EXPECT_EQ(markers.cells[0].depth, QStringLiteral("0"));
        ASSERT_NE(s.scan, nullptr);
        EXPECT_EQ(s.scan->minSample, 0.0);
        EXPECT_EQ(s.scan->fullDepthEnd, 0.0);
        EXPECT_EQ(s.scan->samples[0][0], 0.0);
        EXPECT_EQ(s.scan->samples[0][1], 0.5);
        EXPECT_EQ(s.scan->samples[0][2], 0.0);
    }
}

TEST(DzmTextRead, HeaderAndZoneCountsOfZeroOrLessAnnounceNoLines)
{
    // The lines after such a count are read as the lines they are; the
    // base-gain line still follows ZONEGAIN.
    TestDir dir;
    // Includes the smallest 32-bit int so the far end of the negative range is covered.
    for (const char *count : {"0", "-1", "-2147483648"}) {
        SCOPED_TRACE(count);
        const std::string n = count;
        DzmState s;
        DzmMarkerList markers;
        // If HEADER announced any lines, URATE,7 would be taken as header text; dielectric 7 shows
        // it was read as a key.
        const std::string body =
            "DZM,1.5\nHEADER," + n + "\nURATE,7\nZONEGAIN," + n + "\nBASE,2\nCNT,1\n1.5,0.25\n";
        ASSERT_EQ(DzmTextFile::ReadDzmText(WriteText(dir, body), s, markers), DzmTextFile::kRead);
        EXPECT_EQ(s.dielectric, 7.0);
        EXPECT_EQ(s.zoneGain.count, 0);
        for (const QString &text : s.header)
            EXPECT_TRUE(text.isEmpty());
        ASSERT_EQ(markers.cells.size(), 1u);
        EXPECT_EQ(markers.cells[0].distance, QStringLiteral("1.5"));
    }
}

TEST(DzmTextDamaged, MissingTokensLinesExcessCountsAndValuesBeyondTheFormatAreRefused)
{
    // A valid DATA head of 2 traces of 3 samples, so cases that append sample lines need six of
    // them.
    const std::string scanHead = "DATA,15\n2,3,0,0,0,3,0,3\n1,2,3,4,5,6,7,8\n1,2,3,4,5,6,7,8\n";
    // Besides missing tokens and lines, 21 zones and 12 header lines are refused even with enough
    // lines present. CNT,2147483647 is refused rather than read. 100000 × 100000 samples cannot
    // come from the file. Axis values beyond 10^9 m are refused.
    struct Case {
        const char *name;
        std::string body;
    } cases[] = {
        {"key without value", "URATE\n"},
        {"CNT without value", "CNT\n"},
        {"short zone line", "ZONEGAIN,2\nBASE,1\n1,2,3,4\n1,2,3\n"},
        {"base-gain line without value", "ZONEGAIN,1\nBASE\n1,2,3,4\n"},
        {"file ends inside zones", "ZONEGAIN,2\nBASE,1\n1,2,3,4\n"},
        {"21 zones", "ZONEGAIN,21\nBASE,1\n" + std::string(21 * 8, 'x')},
        {"12 header lines", "HEADER,12\na\nb\nc\nd\ne\nf\ng\nh\ni\nj\nk\nl\n"},
        {"file ends inside the header", "HEADER,3\na\nb\n"},
        {"short marker line", "CNT,2\n1,2\n3\n"},
        {"file ends inside the markers", "CNT,3\n1,2\n"},
        {"huge marker count", "CNT,2147483647\n1,2\n"},
        {"short scan line", "DATA,15\n2,3,0,0,0,3,0\n1,2,3,4,5,6,7,8\n1,2,3,4,5,6,7,8\n"},
        {"samples beyond the file", "DATA,15\n100000,100000,0,0,0,3,0,3\n1,2,3,4,5,6,7,8\n1,2,3,4,5,6,7,8\n0\n"},
        {"negative traces", "DATA,15\n-2,-3,0,0,0,3,0,3\n1,2,3,4,5,6,7,8\n1,2,3,4,5,6,7,8\n"},
        {"window value near the int limit", "DATA,15\n1,1,0,2147483000,0,1,0,1\n1,2,3,4,5,6,7,8\n1,2,3,4,5,6,7,8\n0\n"},
        {"empty sample line", scanHead + "1\n2\n\n4\n5\n6\n"},
        {"file ends inside the samples", scanHead + "1\n2\n3\n4\n"},
        // Axes a marking file cannot hold, and a scan constant whose text
        // would not read back as a number.
        {"depth axis beyond 10^9 m",
         "DATA,15\n2,3,0,0,0,3,0,3\n1,2,3,4,5,6,7,1e300\n1,2,3,4,5,6,7,8\n1\n2\n3\n4\n5\n6\n"},
        {"whole distance beyond 10^9 m",
         "DATA,15\n2,3,0,0,0,3,0,3\n1,2,3,4,5,-1000000001,7,8\n1,2,3,4,5,6,7,8\n1\n2\n3\n4\n5\n6\n"},
        {"whole depth beyond 10^9 m",
         "DATA,15\n2,3,0,0,0,3,0,3\n1,2,3,4,5,6,7,8\n1,2,3,2e9,5,6,7,8\n1\n2\n3\n4\n5\n6\n"},
        {"scan constant above the largest double in 15 digits",
         "DATA,15\n2,3,0,0,0,3,0,3\n1,2,3,4,5,6,7,8\n1,2,3,4,1.7976931348623157e308,6,7,8\n1\n2\n3\n4\n5\n6\n"},
    };
    TestDir dir;
    for (const Case &c : cases) {
        SCOPED_TRACE(c.name);
        Untouched out;
        QString message = QStringLiteral("stale");
        // Each body follows a valid first line and URATE,5. Damage must give kDamaged with an
        // empty message, and the output must stay as it was, so nothing read before the fault is
        // applied.
        EXPECT_EQ(DzmTextFile::ReadDzmText(WriteText(dir, "DZM,1.5\nURATE,5\n" + c.body), out.state, out.markers,
                                           &message),
                  DzmTextFile::kDamaged);
        EXPECT_TRUE(message.isEmpty());
        out.Expect();
    }
}

TEST(DzmTextDamaged, TruncationsReadWholeLinesOrApplyNothing)
{
    // Converted once, so cut sizes count bytes of the file as written, with the Korean header line
    // at its code-page width.
    const std::string whole = AnsiCodePage::FromUtf8(kFullFile);
    TestDir dir;
    // Cuts the full file at every byte count short of its length, so every truncation is read,
    // mid-line ones included.
    for (size_t size = 0; size < whole.size(); ++size) {
        SCOPED_TRACE(size);
        Untouched out;
        const std::string cut = whole.substr(0, size);
        const int result = DzmTextFile::ReadDzmText(dir.Write("cut.DZM", std::vector<uint8_t>(cut.begin(), cut.end())),
                                                    out.state, out.markers);
        if (result == DzmTextFile::kRead) {
            // Only cuts between complete blocks read; a scan is then whole.
            if (out.state.loadState == DzmState::kTextFormWithScan) {
                // 6 is the 2 traces × 3 samples of kFullFile's DATA block.
                EXPECT_EQ(out.state.scan->samples.Size(), 6u);
            }
        } else {
            out.Expect();
        }
        // Stops at the first failing size so one fault does not report a failure for every
        // remaining byte.
        if (testing::Test::HasFailure())
            break;
    }
}

}  // namespace
