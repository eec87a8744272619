// Damaged marking files opened with their scan, text and binary form: values
// that are not finite in every kind of field, negative counts, stored windows
// far beyond the scan and extreme zone handle offsets. Whatever such a file
// holds, the window ends up without a number that is not finite, renders no
// bitmap larger than the scan itself, survives painting the scope and a click
// into it, and saves again.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "dialogs/Fmdist.h"
#include "dialogs/Fmin.h"
#include "scan/DzmBinaryFile.h"
#include "scan/DzmContent.h"
#include "scan/NumberFormat.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/TestFiles.h"
#include "tests/support/WindowClicks.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <functional>
#include <iomanip>
#include <limits>
#include <string>

namespace {

constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
const QString kRefused = QStringLiteral("DZM 마킹파일 열기 실패.");

// ---- binary files, laid out from the format's field table

// A version 2.2 file written for the scan with 3 zones, 2 markers and 11
// header texts, so that every kind of field is present.
constexpr int kZones = 3, kMarkers = 2, kTexts = 11;
constexpr int kZoneAt = 89;
constexpr int kMarkerCountAt = kZoneAt + 32 * kZones;
constexpr int kMarkerAt = kMarkerCountAt + 4;
constexpr int kScanAt = kMarkerAt + 16 * kMarkers + 4 + 80 * kTexts;  // B: the constant 24
constexpr int kScanDoublesAt = kScanAt + 36;                          // 14 doubles, minSample .. gain
constexpr int kShiftedYAt = kScanAt + 152;
constexpr int kSamplesAt = kScanAt + 160 + 1040;

std::vector<uint8_t> BinaryFile(const QString &scanPath)
{
    return ScanFiles::WrittenBinaryMarking(scanPath, [](DzmContent &content) {
        content.dielectricText = QStringLiteral("6.25");
        content.gainText = QStringLiteral("1.5");
        content.zoneGain.InitZones(kZones, 1.5, content.scan->depthEnd);
        content.markerRows = {{QStringLiteral("1"), QStringLiteral("0.5")}, {QStringLiteral("2"), QStringLiteral("0.75")}};
        content.headerTexts = std::vector<QString>(kTexts, QStringLiteral("x"));
    });
}

void PutF64(std::vector<uint8_t> &bytes, size_t at, double v)
{
    ASSERT_LE(at + 8, bytes.size());
    std::memcpy(bytes.data() + at, &v, 8);
}

void PutI32(std::vector<uint8_t> &bytes, size_t at, int32_t v)
{
    ASSERT_LE(at + 4, bytes.size());
    std::memcpy(bytes.data() + at, &v, 4);
}

using Patch = std::function<void(std::vector<uint8_t> &)>;

// ---- text files

// A scan block (4 traces of 8 samples unless said): the integer line, then
// the reals (24 of them, every one `real`, the shift count an integer), then
// sampleLines samples.
std::string TextScanBlock(const std::string &counts, const std::string &real, const std::string &sample,
                          int sampleLines = 4 * 8)
{
    std::string reals;
    for (int i = 0; i < 8; ++i)
        reals += (i ? "," : "") + real;
    std::string third;
    for (int i = 0; i < 8; ++i)
        third += (i ? "," : "") + (i == 6 ? std::string("0") : real);
    std::string block = "DATA,15\n" + counts + "\n" + reals + "\n" + third + "\n";
    for (int i = 0; i < sampleLines; ++i)
        block += sample + "\n";
    return block;
}

// A scan block of 4 x 8 whose reals are 1 but the one at `index` (0 .. 15 in
// file order, minSample .. depthEnd, then timeStart .. shiftedY).
std::string TextScanBlockWithReal(int index, const std::string &value)
{
    std::vector<std::string> reals(16, "1");
    reals[14] = "0";  // the shift count
    reals[size_t(index)] = value;
    std::string block = "DATA,15\n4,8,0,0,0,8,0,8\n";
    for (int line = 0; line < 2; ++line) {
        for (int i = 0; i < 8; ++i)
            block += (i ? "," : "") + reals[size_t(8 * line + i)];
        block += "\n";
    }
    for (int i = 0; i < 4 * 8; ++i)
        block += "0.5\n";
    return block;
}

struct Case {
    std::string label;
    std::string text;  // a text form file (after its first line), or
    Patch binary;      // a patch of the binary file; one of the two is set
    bool accepted;
};

std::vector<Case> Cases()
{
    std::vector<Case> cases;
    // Text form: the settings and the zone lines with `tok` in every number field.
    const auto addSettingsAndZones = [&cases](const std::string &tok) {
        cases.push_back({"text settings " + tok,
                         "URATE," + tok + "\nGVALUE," + tok + "\nShiftedYFlag,1\nShiftedY," + tok + "\n", {}, true});
        cases.push_back({"text zones " + tok,
                         "ZONEGAIN,3\nBASE,1\n" + tok + "," + tok + "," + tok + "," + tok + "\n5,1," + tok +
                             ",0.5\n0,1,1," + tok + "\n",
                         {},
                         true});
    };
    // Text form: tokens that are no decimal number read as 0.0.
    for (const std::string tok : {"nan", "-inf", "Infinity", "1e999", "NAN(1)"}) {
        addSettingsAndZones(tok);
        cases.push_back({"text markers " + tok, "CNT,2\n" + tok + ",0.5\n1.0," + tok + "\n", {}, true});
        cases.push_back({"text scan " + tok, TextScanBlock("4,8,0,0,0,8,0,8", tok, tok), {}, true});
    }
    // Finite marker values beyond any survey line are damage: their gaps and
    // sums would overflow the table.
    cases.push_back({"text markers far", "CNT,2\n1.5e308,0.5\n-1.5e308,0.5\n", {}, false});
    cases.push_back({"text marker depth far", "CNT,1\n1.0,-2e9\n", {}, false});
    cases.push_back({"text markers far but sound", "CNT,2\n1e9,0.5\n-1e9,1e9\n", {}, true});
    // Negative counts announce nothing.
    cases.push_back({"text negative header count", "HEADER,-2\nCNT,1\n1.0,0.5\n", {}, true});
    cases.push_back({"text negative zone count", "ZONEGAIN,-3\nBASE,1\nCNT,1\n1.0,0.5\n", {}, true});
    // Stored windows far beyond a scan of 4 x 8 (within what the reader takes).
    cases.push_back({"text windows beyond", TextScanBlock("4,8,0,1088,0,1152,0,1152", "1", "0.5"), {}, true});
    cases.push_back({"text windows before", TextScanBlock("4,8,-1088,0,-1152,8,-1152,8", "1", "0.5"), {}, true});
    // Extreme handle offsets.
    cases.push_back({"text extreme handles",
                     "ZONEGAIN,3\nBASE,1\n2147483647,1,1,0.3\n-99999999999,1,1,0.6\n-2147483648,1,1,0.9\n", {}, true});

    // Binary form: a value that is not finite in any field refuses the file.
    struct Field {
        const char *name;
        size_t at;
    };
    std::vector<Field> fields = {{"dielectric", 49}, {"gain", 57}, {"base gain", 81}};
    const char *zoneNames[] = {"zone handle", "zone gain", "zone raw gain", "zone boundary"};
    for (int z = 0; z < kZones; ++z)
        for (int k = 0; k < 4; ++k)
            fields.push_back({zoneNames[k], size_t(kZoneAt + 32 * z + 8 * k)});
    fields.push_back({"marker distance", kMarkerAt});
    fields.push_back({"marker depth", kMarkerAt + 16 + 8});
    const char *scanNames[] = {"minSample", "maxSample", "distStart",  "distEnd",        "fullDistStart",
                               "fullDistEnd", "depthStart", "depthEnd", "timeStart", "timeEnd",
                               "fullDepthStart", "fullDepthEnd", "scan dielectric", "scan gain"};
    for (int i = 0; i < 14; ++i)
        fields.push_back({scanNames[i], size_t(kScanDoublesAt + 8 * i)});
    fields.push_back({"shiftedY", kShiftedYAt});
    fields.push_back({"first sample", kSamplesAt});
    fields.push_back({"a middle sample", kSamplesAt + 8 * (60 * 128 + 64)});
    fields.push_back({"last sample", kSamplesAt + 8 * (120 * 128 - 1)});
    const double values[] = {kNaN, kInf, -kInf};
    for (size_t i = 0; i < fields.size(); ++i) {
        const double v = values[i % 3];
        const size_t at = fields[i].at;
        cases.push_back({std::string("binary ") + fields[i].name + " " + std::to_string(v),
                         {},
                         [at, v](std::vector<uint8_t> &b) { PutF64(b, at, v); },
                         false});
    }
    // Windows far beyond a scan of 120 x 128 (within what the reader takes).
    cases.push_back({"binary windows beyond", {}, [](std::vector<uint8_t> &b) {
                         PutI32(b, kScanAt + 16, 16 * 120 + 1024);  // traceWindowEnd
                         PutI32(b, kScanAt + 24, 16 * 128 + 1024);  // endSample
                         PutI32(b, kScanAt + 32, 16 * 128 + 1024);  // sampleWindowEnd
                     }, true});
    cases.push_back({"binary windows before", {}, [](std::vector<uint8_t> &b) {
                         PutI32(b, kScanAt + 12, -(16 * 120 + 1024));  // traceWindowStart
                         PutI32(b, kScanAt + 16, 0);                   // traceWindowEnd: not in force
                         PutI32(b, kScanAt + 20, -(16 * 128 + 1024));  // timeZeroSample
                         PutI32(b, kScanAt + 28, -(16 * 128 + 1024));  // sampleWindowStart
                     }, true});
    cases.push_back({"binary extreme handles", {}, [](std::vector<uint8_t> &b) {
                         PutF64(b, kZoneAt, 2147483647.0);
                         PutF64(b, kZoneAt + 32, -1e300);
                         PutF64(b, kZoneAt + 64, 1e300);
                     }, true});
    cases.push_back({"binary markers far", {}, [](std::vector<uint8_t> &b) {
                         PutF64(b, kMarkerAt, 1.5e308);
                         PutF64(b, kMarkerAt + 16, -1.5e308);
                     }, false});
    cases.push_back({"binary marker depth far", {}, [](std::vector<uint8_t> &b) { PutF64(b, kMarkerAt + 8, 2e9); },
                     false});
    cases.push_back({"binary unchanged", {}, [](std::vector<uint8_t> &) {}, true});

    // Finite values at the ends of the range of a double, where sums,
    // products and conversions overflow.
    // Distances and depths of a carried scan beyond the 10^9 m a marking
    // file holds are damage, as its markers are.
    for (const std::string tok : {"1e308", "-1e308", "4.9e-324"}) {
        addSettingsAndZones(tok);
        cases.push_back({"text scan " + tok, TextScanBlock("4,8,0,0,0,8,0,8", tok, "0.5"), {}, tok == "4.9e-324"});
        cases.push_back({"text scan samples " + tok, TextScanBlock("4,8,0,0,0,8,0,8", "1", tok), {}, true});
    }
    // Zone boundaries out of order, and windows whose start lies past their end.
    cases.push_back({"text zones out of order", "ZONEGAIN,3\nBASE,1\n0,1,1,0.9\n0,1,1,0.2\n0,1,1,0.5\n", {}, true});
    cases.push_back({"text windows reversed", TextScanBlock("4,8,3,1,6,2,7,3", "1", "0.5"), {}, true});
    cases.push_back({"binary windows reversed", {}, [](std::vector<uint8_t> &b) {
                         PutI32(b, kScanAt + 12, 100);  // traceWindowStart
                         PutI32(b, kScanAt + 16, 10);   // traceWindowEnd
                         PutI32(b, kScanAt + 20, 90);   // timeZeroSample
                         PutI32(b, kScanAt + 24, 20);   // endSample
                         PutI32(b, kScanAt + 28, 120);  // sampleWindowStart
                         PutI32(b, kScanAt + 32, 30);   // sampleWindowEnd
                     }, true});
    cases.push_back({"binary trace window at the end", {}, [](std::vector<uint8_t> &b) {
                         PutI32(b, kScanAt + 12, 119);  // traceWindowStart: one trace left
                         PutI32(b, kScanAt + 16, 0);    // traceWindowEnd: not in force
                     }, true});
    // Scan blocks with fewer samples per trace than a DZT file must hold.
    cases.push_back({"text scan 1 x 1", TextScanBlock("1,1,0,0,0,1,0,1", "1", "0.5", 1), {}, false});
    cases.push_back({"text scan 4 x 2", TextScanBlock("4,2,0,0,0,2,0,2", "1", "0.5", 8), {}, false});
    cases.push_back({"binary scan 1 x 1", {}, [](std::vector<uint8_t> &b) {
                         PutI32(b, kScanAt + 4, 1);
                         PutI32(b, kScanAt + 8, 1);
                     }, false});
    cases.push_back({"binary scan 120 x 2", {}, [](std::vector<uint8_t> &b) { PutI32(b, kScanAt + 8, 2); }, false});
    // Counts far beyond what the file holds.
    cases.push_back({"text huge marker count", "CNT,2147483647\n1.0,0.5\n", {}, false});
    cases.push_back({"text huge header count", "HEADER,2147483647\nA\nCNT,1\n1.0,0.5\n", {}, false});
    cases.push_back({"text huge zone count", "ZONEGAIN,2147483647\nBASE,1\n0,1,1,0.5\n", {}, false});
    cases.push_back({"text huge scan counts", TextScanBlock("2147483647,2147483647,0,0,0,8,0,8", "1", "0.5"), {}, false});
    cases.push_back({"binary huge zone count", {}, [](std::vector<uint8_t> &b) { PutI32(b, 77, 0x7fffffff); }, false});
    cases.push_back({"binary huge marker count", {}, [](std::vector<uint8_t> &b) { PutI32(b, kMarkerCountAt, 0x7fffffff); },
                     false});
    cases.push_back({"binary huge text count", {}, [](std::vector<uint8_t> &b) {
                         PutI32(b, kMarkerAt + 16 * kMarkers, 0x7fffffff);
                     }, false});
    cases.push_back({"binary huge scan counts", {}, [](std::vector<uint8_t> &b) {
                         PutI32(b, kScanAt + 4, 0x7fffffff);
                         PutI32(b, kScanAt + 8, 0x7fffffff);
                     }, false});
    const auto inMetres = [](const std::string &name) {
        return name.rfind("marker", 0) == 0 || name.find("Dist") != std::string::npos ||
               name.find("dist") != std::string::npos || name.find("Depth") != std::string::npos ||
               name.find("depth") != std::string::npos;
    };
    for (size_t i = 0; i < fields.size(); ++i) {
        const double v = i % 2 ? -1e308 : 1e308;
        const size_t at = fields[i].at;
        cases.push_back({std::string("binary ") + fields[i].name + " " + (i % 2 ? "-1e308" : "1e308"),
                         {},
                         [at, v](std::vector<uint8_t> &b) { PutF64(b, at, v); },
                         !inMetres(fields[i].name)});
    }
    // A depth axis of 1e300 m, axes at the limit itself, and scan constants
    // whose stored text (15 digits) would read back above the largest double.
    cases.push_back({"binary depth axis 1e300 m", {}, [](std::vector<uint8_t> &b) {
                         PutF64(b, kScanDoublesAt + 8 * 7, 1e300);   // depthEnd
                         PutF64(b, kScanDoublesAt + 8 * 11, 1e300);  // fullDepthEnd
                     }, false});
    // Each end within 10^9 m, but twice that long: the flip or a range
    // would start the axis at 0 and run it to 2 x 10^9 m.
    cases.push_back({"binary axes from -10^9 to 10^9 m", {}, [](std::vector<uint8_t> &b) {
                         for (int i : {2, 3, 4, 5, 6, 7, 10, 11})
                             PutF64(b, kScanDoublesAt + 8 * i, i % 2 ? 1e9 : -1e9);
                     }, false});
    cases.push_back({"binary axes 10^9 m long", {}, [](std::vector<uint8_t> &b) {
                         for (int i : {2, 3, 4, 5, 6, 7, 10, 11})
                             PutF64(b, kScanDoublesAt + 8 * i, i % 2 ? 0.5e9 : -0.5e9);
                     }, true});
    cases.push_back({"binary scan constant largest double", {}, [](std::vector<uint8_t> &b) {
                         PutF64(b, kScanDoublesAt + 8 * 12, std::numeric_limits<double>::max());
                     }, false});
    cases.push_back({"text depth axis 1e300 m", TextScanBlockWithReal(7, "1e300"), {}, false});
    cases.push_back({"text scan constant largest double", TextScanBlockWithReal(12, "1.7976931348623157e308"), {},
                     false});
    return cases;
}

// ---- what the window holds

bool AllFinite(std::initializer_list<double> values)
{
    for (double v : values)
        if (!std::isfinite(v))
            return false;
    return true;
}

// Every text the window shows or keeps that reads as a number which is not finite.
QStringList NonFiniteTexts(const TF1 &w)
{
    static const QRegularExpression kNonFinite(QStringLiteral("(^|[^a-z])(nan|inf)([^a-z]|$)"),
                                               QRegularExpression::CaseInsensitiveOption);
    QStringList found;
    const auto check = [&](const QString &where, const QString &text) {
        if (text.contains(kNonFinite))
            found << where + QStringLiteral(": ") + text;
    };
    for (const QLabel *label : w.findChildren<QLabel *>())
        check(label->objectName(), label->text());
    for (const QLineEdit *edit : w.findChildren<QLineEdit *>())
        check(edit->objectName(), edit->text());
    for (const QPushButton *button : w.findChildren<QPushButton *>())
        check(button->objectName(), button->text() + QLatin1Char(' ') + button->toolTip());
    check(QStringLiteral("btnURATE hint"), w.btnURATE->Hint());
    for (const StringGrid *grid : {w.Grid1, w.GridH})
        for (int r = 0; r < grid->RowCount(); ++r)
            for (int c = 0; c < grid->ColCount(); ++c)
                check(grid->objectName(), grid->Cell(c, r));
    return found;
}

void ExpectFiniteScan(const DztData &s)
{
    EXPECT_TRUE(AllFinite({s.minSample, s.maxSample, s.distStart, s.distEnd, s.fullDistStart, s.fullDistEnd,
                           s.depthStart, s.depthEnd, s.timeStart, s.timeEnd, s.fullDepthStart, s.fullDepthEnd,
                           s.dielectric, s.gain, s.shiftedY}));
    const double *v = s.samples.Data();
    size_t bad = 0;
    for (size_t i = 0; i < s.samples.Size(); ++i)
        bad += std::isfinite(v[i]) ? 0 : 1;
    EXPECT_EQ(bad, 0u) << "samples that are not finite";
}

void ExpectFiniteZones(const ZoneGainTable &z)
{
    EXPECT_TRUE(std::isfinite(z.baseGain));
    for (int i = 0; i < ZoneGainTable::kMaxZones; ++i)
        EXPECT_TRUE(AllFinite({z.gain[i], z.rawGain[i], z.boundary[i]})) << "zone " << i;
}

void Mouse(QWidget *target, QEvent::Type type, QPoint at, Qt::MouseButton button, Qt::MouseButtons held)
{
    QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), button, held, Qt::NoModifier);
    QApplication::sendEvent(target, &event);
}

// Saves the markings through the save button into dir and reads the file
// written back.
void ExpectSavesAndReopens(MainWindowFixture &f, const TestDir &dir)
{
    const QString saved = dir.Path(QStringLiteral("saved.DZM"));
    f.dialogs.saveFiles.push_back(saved);
    f.dialogs.shown.clear();
    f.form->AdvGlowButton5->click();
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("자료 저장 완료!"));
    DzmState reread;
    DzmMarkerList markers;
    EXPECT_EQ(DzmBinaryFile::ReadDzmBinary(saved, reread, markers), DzmBinaryFile::kRead);
}

// Nothing of a refused marking file is applied: the scan is shown alone.
void ExpectScanShownAlone(const TF1 &w, const QString &scan)
{
    DztData alone;
    ASSERT_EQ(alone.Load(scan), DztData::kLoaded);
    EXPECT_EQ(MainScan->traceCount, alone.traceCount);
    EXPECT_EQ(MainScan->samplesPerTrace, alone.samplesPerTrace);
    EXPECT_EQ(MainScan->dielectric, alone.dielectric);
    EXPECT_EQ(MainScan->depthEnd, alone.depthEnd);
    EXPECT_EQ(MainScan->distEnd, alone.distEnd);
    EXPECT_EQ(w.btnURATE->Hint(), NumberFormat::FloatToStr(alone.dielectric));
    EXPECT_TRUE(MarkerList(w).empty());
}

TEST(DamagedMarkingFiles, NeverReachTheWindowAsNonFiniteOrOversizedValues)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    for (const Case &c : Cases()) {
        SCOPED_TRACE(c.label);
        TestDir dir;
        const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("s.dzt"));
        if (c.binary) {
            std::vector<uint8_t> bytes = BinaryFile(scan);
            c.binary(bytes);
            dir.Write(QStringLiteral("s.DZM"), bytes);
        } else {
            ScanFiles::WriteTextMarking(dir, QStringLiteral("s.DZM"), c.text);
        }
        f.dialogs.shown.clear();
        const int result = OpenDztDzm(w, scan);
        ASSERT_GT(result, 0);
        ApplyLoadedFile(w);
        QStringList shown;
        for (const auto &s : f.dialogs.shown)
            shown << s.text;
        EXPECT_EQ(shown.contains(kRefused), !c.accepted) << shown.join(QLatin1Char('|')).toStdString();
        // A damaged text file first says it could not be opened as one.
        if (!c.accepted && !c.binary) {
            EXPECT_EQ(shown.value(0), QStringLiteral("파일열기 실패."));
        }
        EXPECT_EQ(result, c.accepted && !c.binary ? kOpenedWithTextMarking : kOpened);
        if (!c.accepted) {
            ASSERT_NO_FATAL_FAILURE(ExpectScanShownAlone(w, scan));
        }

        // Paint everything, then press into the scope where the zone points lie.
        w.repaint();
        QApplication::processEvents();
        for (int y : {0, w.PaintScope->height() / 3, w.PaintScope->height() / 2}) {
            Mouse(w.PaintScope, QEvent::MouseButtonPress, QPoint(w.PaintScope->width() / 2, y), Qt::LeftButton,
                  Qt::LeftButton);
            Mouse(w.PaintScope, QEvent::MouseButtonRelease, QPoint(w.PaintScope->width() / 2, y), Qt::LeftButton,
                  Qt::NoButton);
        }
        w.PaintScope->repaint();
        // Drag every zone point that lies within the scope 60 pixels right.
        for (int j = 0; j + 1 < std::min(MainZoneGain->count, int(ZoneGainTable::kMaxZones)); ++j) {
            const double y = MainZoneGain->boundary[size_t(j)] * w.PaintScope->height() / MainScan->depthEnd;
            const int64_t x = w.PaintScope->width() / 2 + int64_t{MainZoneGain->handleX[size_t(j)]};
            if (!(y >= 0 && y < w.PaintScope->height()) || x < 0 || x + 60 >= w.PaintScope->width())
                continue;
            const QPoint at(int(x), int(y + 0.5));
            Mouse(w.PaintScope, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
            Mouse(w.PaintScope, QEvent::MouseMove, at + QPoint(30, 0), Qt::NoButton, Qt::LeftButton);
            Mouse(w.PaintScope, QEvent::MouseMove, at + QPoint(60, 0), Qt::NoButton, Qt::LeftButton);
            Mouse(w.PaintScope, QEvent::MouseButtonRelease, at + QPoint(60, 0), Qt::LeftButton, Qt::NoButton);
        }
        w.repaint();
        // A new dielectric constant scales every depth the window holds, or
        // (markers at the very limit, depths near the end of the range of a
        // double) is refused and changes nothing.
        f.dialogs.modal.push_back([](QDialog &dialog) {
            dynamic_cast<TFIn &>(dialog).Edit1->setText(QStringLiteral("1"));
            return int(QDialog::Accepted);
        });
        w.btnURATEClick(nullptr);
        w.repaint();

        EXPECT_EQ(NonFiniteTexts(w).join(QStringLiteral(" | ")).toStdString(), "");
        ExpectFiniteScan(*MainScan);
        ExpectFiniteZones(*MainZoneGain);

        // No render larger than the scan's own.
        EXPECT_GT(MainScan->traceCount, 0);
        EXPECT_LE(MainScan->VisibleTraceCount(), MainScan->traceCount);
        EXPECT_LE(MainScan->VisibleSampleCount(), MainScan->samplesPerTrace);
        const QImage &bitmap = w.Image321->Bitmap.Image();
        EXPECT_LE(bitmap.width(), MainScan->traceCount);
        EXPECT_LE(bitmap.height(), MainScan->samplesPerTrace);
        // and the picture is this scan's, not the one shown before.
        EXPECT_EQ(bitmap.size(), QSize(MainScan->VisibleTraceCount(), MainScan->VisibleSampleCount()));

        // A later save succeeds, and what it wrote opens again.
        ASSERT_NO_FATAL_FAILURE(ExpectSavesAndReopens(f, dir));
    }
}


// ---- windows that give way to the whole scan, and the dielectric button

// The carried-scan marking file s.DZM beside the scan (ScanFiles::WriteCarryingMarking).
void WriteCarryingMarking(const TestDir &dir, const QString &scan, bool binary, const QString &dielectric,
                          const std::function<void(DztData &)> &change,
                          const std::vector<MarkerCells> &markers = {{QStringLiteral("1.0"), QStringLiteral("0.5")}},
                          const Patch &patch = {})
{
    ScanFiles::WriteCarryingMarking(dir, QStringLiteral("s.DZM"), scan, binary, dielectric, change, markers, patch);
}

TEST(DamagedMarkingFiles, WindowsThatGiveWayShowTheWholeScansAxes)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("s.dzt"));
    ASSERT_EQ(OpenDztDzm(w, scan), kOpened);
    ApplyLoadedFile(w);
    DztData alone;
    alone.CopyFrom(*MainScan);
    ASSERT_GT(alone.timeZeroSample, 0);

    const struct {
        const char *label;
        bool textToo;  // the text form holds no header to find time zero from
        std::function<void(DztData &)> change;
    } cases[] = {
        {"sample window 100..25 at 2.0..0.5 m", true, [](DztData &s) {
             s.sampleWindowStart = 100;
             s.sampleWindowEnd = 25;
             s.depthStart = 2.0;
             s.depthEnd = 0.5;
             s.timeStart = 35;
             s.timeEnd = 9;
         }},
        {"trace window 119..0 over 0.02 m", true, [](DztData &s) {
             s.traceWindowStart = 119;
             s.traceWindowEnd = 0;
             s.distEnd = 0.02;
         }},
        {"trace window 90..30, leaving 30 traces", true, [](DztData &s) {
             s.traceWindowStart = 90;
             s.traceWindowEnd = 30;
             s.distEnd = 0.6;
         }},
        {"both windows reversed, each leaving most of the scan", true, [](DztData &s) {
             s.traceWindowStart = 10;
             s.traceWindowEnd = 5;
             s.sampleWindowStart = 120;
             s.sampleWindowEnd = 5;
             s.distEnd = 2.2;
             s.depthEnd = 3;
         }},
        {"time zero past the end", false, [](DztData &s) {
             s.timeZeroSample = 90;
             s.endSample = 20;
             s.sampleWindowStart = 90;
             s.sampleWindowEnd = 20;
             s.depthEnd = 0.3;
             s.timeEnd = 4;
         }},
        {"windows beyond the scan", true, [](DztData &s) {
             s.traceWindowEnd = 2000;
             s.endSample = 2000;
             s.sampleWindowEnd = 2000;
             s.distEnd = 40;
             s.depthEnd = 30;
             s.timeEnd = 800;
         }},
    };
    for (const auto &c : cases) {
        for (const bool binary : {true, false}) {
            if (!binary && !c.textToo)
                continue;
            SCOPED_TRACE(std::string(c.label) + (binary ? ", binary" : ", text"));
            ASSERT_NO_FATAL_FAILURE(WriteCarryingMarking(dir, scan, binary, QStringLiteral("6.25"), c.change));
            f.dialogs.shown.clear();
            ASSERT_GT(OpenDztDzm(w, scan), 0);
            ApplyLoadedFile(w);
            ASSERT_TRUE(f.dialogs.shown.empty());
            const DztData &s = *MainScan;
            EXPECT_EQ(s.traceWindowStart, alone.traceWindowStart);
            EXPECT_EQ(s.VisibleTraceCount(), alone.VisibleTraceCount());
            EXPECT_EQ(s.sampleWindowStart, alone.sampleWindowStart);
            EXPECT_EQ(s.sampleWindowEnd, alone.sampleWindowEnd);
            EXPECT_EQ(s.distStart, alone.distStart);
            EXPECT_EQ(s.distEnd, alone.distEnd);
            EXPECT_EQ(s.depthStart, alone.depthStart);
            EXPECT_EQ(s.depthEnd, alone.depthEnd);
            EXPECT_EQ(s.timeStart, alone.timeStart);
            // Without a header the whole time comes from the depth at the
            // scan's constant, to the last digits.
            if (binary)
                EXPECT_EQ(s.timeEnd, alone.timeEnd);
            else
                EXPECT_DOUBLE_EQ(s.timeEnd, alone.timeEnd);
            // The marker sits where it sits on the scan opened alone.
            const double width = w.Image321->width(), height = w.Image321->height();
            double x = 0, y = 0, x0 = 0, y0 = 0;
            s.WorldToPixel(1.0, 0.5, width, height, x, y);
            alone.WorldToPixel(1.0, 0.5, width, height, x0, y0);
            EXPECT_EQ(x, x0);
            EXPECT_EQ(y, y0);
            ASSERT_EQ(MarkerList(w).size(), 1u);
        }
    }
}

TEST(DamagedMarkingFiles, TheDielectricButtonNamesTheConstantTheDepthsFollow)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("s.dzt"));
    const auto at9 = [](DztData &s) { s.ChangeDielectric(9); };
    const struct {
        const char *label;
        bool binary;
        const char *stored;
        std::function<void(DztData &)> change;  // null: the file carries no scan
        double followed;
    } cases[] = {
        {"binary, -5 stored, scan block at 9", true, "-5", at9, 9},
        {"binary, 0 stored, scan block at 9", true, "0", at9, 9},
        {"text, -5 stored, scan block at 9", false, "-5", at9, 9},
        {"text, 0 stored, no scan block", false, "0", {}, 6.25},
        // Stored in 15 digits, the largest double reads back above itself.
        {"binary, largest double stored, scan block at 9", true, "1.7976931348623157e308", at9, 9},
        {"text, largest double stored, scan block at 9", false, "1.7976931348623157e308", at9, 9},
        {"text, largest double stored, no scan block", false, "1.7976931348623157e308", {}, 6.25},
        // Under this constant the scan's depths would pass 10^9 m.
        {"text, 1e-20 stored, no scan block", false, "1e-20", {}, 6.25},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        if (c.change)
            ASSERT_NO_FATAL_FAILURE(WriteCarryingMarking(dir, scan, c.binary, QString::fromLatin1(c.stored), c.change));
        else
            ScanFiles::WriteTextMarking(dir, QStringLiteral("s.DZM"), "URATE," + std::string(c.stored) + "\n");
        f.dialogs.shown.clear();
        ASSERT_GT(OpenDztDzm(w, scan), 0);
        ApplyLoadedFile(w);
        ASSERT_TRUE(f.dialogs.shown.empty());
        EXPECT_NEAR(MainScan->dielectric, c.followed, 1e-6);
        EXPECT_NEAR(MainScan->depthEnd, MainScan->DepthFromTime(c.followed, 0), 1e-12);
        EXPECT_EQ(w.btnURATE->Hint(), NumberFormat::FloatToStr(MainScan->dielectric));
        EXPECT_EQ(w.btnURATE->Caption(), NumberFormat::FormatFloat(QStringLiteral("0.0"), MainScan->dielectric));
    }
}

// ---- a carried scan's own distance axis and its repaired windows

// Where the scan values start in a binary file that WriteCarryingMarking
// made with `markers` markers: B, the constant 24.
size_t CarriedScanAt(size_t markers) { return 89 + 4 + 16 * markers + 4 + 80 * kTexts; }

// The texts shown since the last clear, but for the dialogs themselves.
QStringList Messages(const MainWindowFixture &f)
{
    QStringList shown;
    for (const auto &s : f.dialogs.shown)
        if (s.kind != QStringLiteral("modal"))
            shown << s.text;
    return shown;
}

// Opens s.dzt with its s.DZM as the open command does; the messages shown.
QStringList OpenPair(MainWindowFixture &f, const QString &scan)
{
    f.dialogs.shown.clear();
    EXPECT_GT(OpenDztDzm(*f.form, scan), 0);
    ApplyLoadedFile(*f.form);
    return Messages(f);
}

// Saves through the save dialog over s.DZM and opens the pair again.
void SaveOverAndReopen(MainWindowFixture &f, const TestDir &dir, const QString &scan)
{
    f.dialogs.saveFiles.push_back(dir.Path(QStringLiteral("s.DZM")));
    f.dialogs.shown.clear();
    f.form->AdvGlowButton5->click();
    ASSERT_FALSE(f.dialogs.shown.empty());
    ASSERT_EQ(f.dialogs.shown.back().text, QStringLiteral("자료 저장 완료!"));
    EXPECT_EQ(OpenPair(f, scan), QStringList());
}

// Answers the next range dialog: `fill` sees it, `result` closes it.
void AnswerRange(MainWindowFixture &f, int result, const std::function<void(TFDist &)> &fill)
{
    f.dialogs.modal.push_back([result, fill](QDialog &dialog) {
        fill(dynamic_cast<TFDist &>(dialog));
        return result;
    });
}

// s.dzt of 20 traces (0.4 m at its 50 scans per metre) of kSmallScanSamples
// samples, the scan the tests of carried axes and counts work on.
constexpr int kSmallScanSamples = 64;
QString WriteSmallCarriedScan(const TestDir &dir)
{
    DztSynth::Params p;
    p.traces = 20;
    p.samples = kSmallScanSamples;
    return dir.WriteScan(QStringLiteral("s.dzt"), p);
}

// A carried scan is drawn over the distance axis it carries, whatever the
// header says its scans per metre are (the text form holds no header, and 1
// stands in). The range dialog offers that axis, a range counts its traces
// over that axis's length, and the flip mirrors it, keeping its length and
// the markers on it; everything then saves and opens again.
TEST(CarriedScans, KeepTheScaleOfTheirOwnDistanceAxis)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    const QString scan = WriteSmallCarriedScan(dir);
    const struct {
        const char *label;
        bool binary;
        float headerScansPerMetre;
    } cases[] = {
        {"text form, no header", false, 0},
        {"binary, header of 1e-30 scans per metre", true, 1e-30f},
        {"binary, header of 50 scans per metre as the DZT's", true, 50},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(WriteCarryingMarking(
            dir, scan, c.binary, QStringLiteral("6.25"),
            [&](DztData &s) { s.header.scansPerMetre = c.headerScansPerMetre; },
            {{QStringLiteral("0.1"), QStringLiteral("0.5")}}));
        ASSERT_EQ(OpenPair(f, scan), QStringList());
        ASSERT_DOUBLE_EQ(MainScan->distEnd, 0.4);
        w.lblDistUnit->Tag = 0;

        QString offeredTo, offeredWhole;
        AnswerRange(f, QDialog::Rejected, [&](TFDist &d) {
            offeredTo = d.edtTo->Text();
            offeredWhole = d.LabelTD->Caption();
        });
        w.N14Click(nullptr);
        EXPECT_EQ(offeredTo, QStringLiteral("0.400"));
        EXPECT_EQ(offeredWhole, QStringLiteral("0.400"));

        w.btnLRConv->click();
        EXPECT_EQ(MainScan->distStart, 0.0);
        EXPECT_DOUBLE_EQ(MainScan->distEnd, 0.4);
        ASSERT_EQ(MarkerList(w).size(), 1u);
        EXPECT_NEAR(MarkerList(w)[0].distance, 0.3, 1e-9);

        AnswerRange(f, QDialog::Accepted, [](TFDist &d) {
            d.edtFrom->setText(QStringLiteral("0.100"));
            d.edtTo->setText(QStringLiteral("0.300"));
        });
        f.dialogs.shown.clear();
        w.N14Click(nullptr);
        EXPECT_EQ(Messages(f), QStringList());
        EXPECT_EQ(MainScan->traceWindowStart, 5);
        EXPECT_EQ(MainScan->traceWindowEnd, 15);
        EXPECT_DOUBLE_EQ(MainScan->distEnd, 0.2);
        ASSERT_EQ(MarkerList(w).size(), 1u);
        EXPECT_NEAR(MarkerList(w)[0].distance, 0.2, 1e-9);

        // A window flips within the scan, over an axis of its own length.
        w.btnLRConv->click();
        EXPECT_EQ(MainScan->traceWindowStart, 5);
        EXPECT_EQ(MainScan->traceWindowEnd, 15);
        EXPECT_DOUBLE_EQ(MainScan->distEnd, 0.2);

        ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
        EXPECT_EQ(MainScan->traceWindowStart, 5);
        EXPECT_EQ(MainScan->traceWindowEnd, 15);
        EXPECT_DOUBLE_EQ(MainScan->distEnd, 0.2);
    }
}

// Whatever whole length a file stores for its scan, a range as long as the
// operator likes shows that scan's own traces, no more, and what is saved
// opens again to the same window.
TEST(CarriedScans, RangesStayWithinTheTracesTheScanHas)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    DztSynth::Params p;
    p.traces = 5;  // 0.1 m at 50 scans per metre
    p.samples = 64;
    const QString scan = dir.WriteScan(QStringLiteral("s.dzt"), p);
    const struct {
        const char *label;
        double wholeLength, shownLength;
    } cases[] = {
        {"whole length 10 m over an axis of 10 m", 10, 10},
        {"whole length 10 m over an axis of 0.1 m", 10, 0.1},
        {"whole length 10^9 m", 1e9, 1e9},
    };
    for (const auto &c : cases) {
        for (const bool binary : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (binary ? ", binary" : ", text"));
            ASSERT_NO_FATAL_FAILURE(WriteCarryingMarking(dir, scan, binary, QStringLiteral("6.25"), [&](DztData &s) {
                s.fullDistEnd = c.wholeLength;
                s.distEnd = c.shownLength;
            }));
            ASSERT_EQ(OpenPair(f, scan), QStringList());
            w.lblDistUnit->Tag = 0;
            AnswerRange(f, QDialog::Accepted, [](TFDist &d) {
                d.edtFrom->setText(QStringLiteral("0"));
                d.edtTo->setText(QStringLiteral("1000000000"));
            });
            f.dialogs.shown.clear();
            w.N14Click(nullptr);
            EXPECT_EQ(Messages(f), QStringList());
            EXPECT_EQ(MainScan->traceWindowStart, 0);
            EXPECT_LE(MainScan->traceWindowEnd, 5);
            EXPECT_EQ(MainScan->VisibleTraceCount(), 5);
            const int end = MainScan->traceWindowEnd;
            const double distEnd = MainScan->distEnd;
            EXPECT_LE(distEnd, c.wholeLength);

            ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
            EXPECT_EQ(MainScan->traceWindowStart, 0);
            EXPECT_EQ(MainScan->traceWindowEnd, end);
            EXPECT_EQ(MainScan->distEnd, distEnd);
        }
    }
}

// A stored sample window past the scan's whole sample range is cut to the
// scan's samples as the window applies it, and its depths follow in
// proportion. Where that would carry them past the 10^9 m a marking file
// holds, the file is refused as damaged and the scan shows alone.
TEST(CarriedScans, RepairedWindowsBeyondTheLimitRefuseTheFile)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    DztSynth::Params p;
    p.traces = 3;
    p.samples = 1100;
    const QString scan = dir.WriteScan(QStringLiteral("s.dzt"), p);
    DztData alone;
    ASSERT_TRUE(f.LoadScan(scan));
    alone.CopyFrom(*MainScan);
    const struct {
        const char *label;
        double depthEnd;
        bool accepted;
    } cases[] = {
        {"whole depth 1e8 m, shown 1100/3 of it", 1e8, false},
        {"whole depth 1000 m, shown 1100/3 of it", 1000, true},
    };
    for (const auto &c : cases) {
        for (const bool binary : {true, false}) {
            SCOPED_TRACE(std::string(c.label) + (binary ? ", binary" : ", text"));
            // End sample 3 and a window 0..1200 of 1100 samples; the binary
            // writer does not write such windows, so they are put in after.
            const auto windows = [binary](DztData &s) {
                s.timeZeroSample = 0;
                s.sampleWindowStart = 0;
                if (!binary) {
                    s.endSample = 3;
                    s.sampleWindowEnd = 1200;
                }
            };
            ASSERT_NO_FATAL_FAILURE(WriteCarryingMarking(
                dir, scan, binary, QStringLiteral("6.25"),
                [&](DztData &s) {
                    windows(s);
                    s.depthStart = s.fullDepthStart = 0;
                    s.depthEnd = s.fullDepthEnd = c.depthEnd;
                },
                {{QStringLiteral("0.02"), QStringLiteral("0.5")}},
                [&](std::vector<uint8_t> &b) {
                    if (!binary)
                        return;
                    PutI32(b, CarriedScanAt(1) + 24, 3);     // endSample
                    PutI32(b, CarriedScanAt(1) + 32, 1200);  // sampleWindowEnd
                }));
            const QStringList shown = OpenPair(f, scan);
            EXPECT_EQ(shown.contains(kRefused), !c.accepted) << shown.join(QLatin1Char('|')).toStdString();
            EXPECT_EQ(MainScan->samplesPerTrace, 1100);
            EXPECT_LE(MainScan->VisibleSampleCount(), 1100);
            for (double depth : {MainScan->depthStart, MainScan->depthEnd, MainScan->fullDepthEnd})
                EXPECT_LE(std::fabs(depth), 1e9);
            if (!c.accepted) {
                EXPECT_EQ(MainScan->depthEnd, alone.depthEnd);
                EXPECT_TRUE(MarkerList(w).empty());
                continue;
            }
            ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
        }
    }
}

// The shift count a carried scan holds goes up by one at every open (the
// open re-bases the traces). At the end of its 32-bit field it stays there:
// opened, saved and opened again, it never wraps round to a negative count.
TEST(CarriedScans, ShiftCountsStayWithinTheirField)
{
    MainWindowFixture f;
    f.ShowWindow();
    TestDir dir;
    const QString scan = WriteSmallCarriedScan(dir);
    constexpr int32_t kMax = std::numeric_limits<int32_t>::max();
    for (const int32_t stored : {kMax, kMax - 1}) {
        for (const bool binary : {true, false}) {
            SCOPED_TRACE(std::to_string(stored) + (binary ? ", binary" : ", text"));
            ASSERT_NO_FATAL_FAILURE(WriteCarryingMarking(dir, scan, binary, QStringLiteral("6.25"),
                                                         [&](DztData &s) { s.shiftCount = stored; }));
            ASSERT_EQ(OpenPair(f, scan), QStringList());
            EXPECT_EQ(MainScan->shiftCount, kMax);
            for (int round = 0; round < 2; ++round) {
                ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
                EXPECT_EQ(MainScan->shiftCount, kMax);
                DzmState saved;
                DzmMarkerList markers;
                ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Path(QStringLiteral("s.DZM")), saved, markers),
                          DzmBinaryFile::kRead);
                ASSERT_TRUE(saved.scan);
                EXPECT_EQ(saved.scan->shiftCount, kMax);
            }
        }
    }
}

// Whatever a marking file holds, a file the open takes stays saveable: the
// flip and the horizontal range keep its axes within the 10^9 m a marking
// file holds, its samples finite and its gain readable, so the markings of
// the session can always be kept. A file for which no such reading exists is
// refused at the open as damaged, and the scan shows alone.
TEST(CarriedScans, FilesTheOpenTakesStaySaveableAfterEveryCommand)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    const QString scan = WriteSmallCarriedScan(dir);
    DztData alone;
    ASSERT_TRUE(f.LoadScan(scan));
    alone.CopyFrom(*MainScan);

    // Values of the scan block, by their place among its 14 doubles.
    enum Field { kDistStart = 2, kDistEnd, kFullDistStart, kFullDistEnd, kDepthStart = 6, kDepthEnd,
                 kFullDepthStart = 10, kFullDepthEnd };
    double DztData::*const fields[] = {&DztData::minSample, &DztData::maxSample, &DztData::distStart,
                                       &DztData::distEnd, &DztData::fullDistStart, &DztData::fullDistEnd,
                                       &DztData::depthStart, &DztData::depthEnd, &DztData::timeStart,
                                       &DztData::timeEnd, &DztData::fullDepthStart, &DztData::fullDepthEnd};
    const double kBig = std::numeric_limits<double>::max();
    struct Sample {
        int trace, sample;
        double value;
    };
    const struct {
        const char *label;
        std::vector<std::pair<int, double>> values;  // scan block fields
        float headerScansPerMetre;                   // 0: the DZT's
        std::vector<Sample> samples;
        const char *gain;  // the settings' gain, null: 1
        bool accepted;
    } cases[] = {
        {"distance axis 0..0, header of 1e-30 scans per metre",
         {{kDistStart, 0}, {kDistEnd, 0}, {kFullDistStart, 0}, {kFullDistEnd, 0}}, 1e-30f, {}, nullptr, false},
        {"distance axis 0..0, header of 1e-3 scans per metre (20 km)",
         {{kDistStart, 0}, {kDistEnd, 0}, {kFullDistStart, 0}, {kFullDistEnd, 0}}, 1e-3f, {}, nullptr, true},
        {"distance axis 0..0, the DZT's header",
         {{kDistStart, 0}, {kDistEnd, 0}, {kFullDistStart, 0}, {kFullDistEnd, 0}}, 0, {}, nullptr, true},
        {"distance axis -1e9..1e9", {{kDistStart, -1e9}, {kDistEnd, 1e9}, {kFullDistStart, -1e9}, {kFullDistEnd, 1e9}},
         0, {}, nullptr, false},
        {"whole distance axis -1e9..1e9, shown 0..1",
         {{kDistStart, 0}, {kDistEnd, 1}, {kFullDistStart, -1e9}, {kFullDistEnd, 1e9}}, 0, {}, nullptr, false},
        {"distance axis -0.5e9..0.5e9",
         {{kDistStart, -0.5e9}, {kDistEnd, 0.5e9}, {kFullDistStart, -0.5e9}, {kFullDistEnd, 0.5e9}}, 0, {}, nullptr,
         true},
        {"depth axis -1e9..1e9",
         {{kDepthStart, -1e9}, {kDepthEnd, 1e9}, {kFullDepthStart, -1e9}, {kFullDepthEnd, 1e9}}, 0, {}, nullptr,
         false},
        {"samples that the open's re-basing would carry to infinity", {}, 0, {{0, 3, 1e308}, {0, 63, -1e308}},
         nullptr, false},
        {"samples at the largest double on a trace that ends there", {}, 0, {{0, 3, kBig}, {0, 63, kBig}}, nullptr,
         true},
        {"gain of the largest double", {}, 0, {}, "1.7976931348623157e308", false},
        {"gain of 1e300", {}, 0, {}, "1e300", true},
    };
    for (const auto &c : cases) {
        for (const bool binary : {true, false}) {
            if (!binary && c.headerScansPerMetre != 0)
                continue;  // the text form holds no header
            SCOPED_TRACE(std::string(c.label) + (binary ? ", binary" : ", text"));
            const auto change = [&](DztData &s) {
                if (c.headerScansPerMetre != 0)
                    s.header.scansPerMetre = c.headerScansPerMetre;
                if (binary)
                    return;  // the writer would not write them: patched in below
                for (const auto &[field, value] : c.values)
                    s.*fields[field] = value;
                for (const Sample &v : c.samples)
                    s.samples[v.trace][v.sample] = v.value;
            };
            const auto patch = [&](std::vector<uint8_t> &b) {
                for (const auto &[field, value] : c.values)
                    PutF64(b, CarriedScanAt(1) + 36 + 8 * field, value);
                for (const Sample &v : c.samples)
                    PutF64(b, CarriedScanAt(1) + 1200 + 8 * (v.trace * kSmallScanSamples + v.sample), v.value);
                if (c.gain)
                    PutF64(b, 57, std::stod(c.gain));
            };
            ASSERT_NO_FATAL_FAILURE(WriteCarryingMarking(dir, scan, binary, QStringLiteral("6.25"), change,
                                                         {{QStringLiteral("0.1"), QStringLiteral("0.5")}}, patch));
            if (!binary && c.gain) {
                QByteArray text = FileBytes(dir.Path(QStringLiteral("s.DZM")));
                text.insert(text.indexOf('\n') + 1, "GVALUE," + QByteArray(c.gain) + "\n");
                dir.Write(QStringLiteral("s.DZM"), std::vector<uint8_t>(text.begin(), text.end()));
            }
            const QStringList shown = OpenPair(f, scan);
            if (!c.accepted) {
                EXPECT_TRUE(shown.contains(kRefused)) << shown.join(QLatin1Char('|')).toStdString();
                EXPECT_EQ(MainScan->distEnd, alone.distEnd);
                EXPECT_EQ(MainScan->depthEnd, alone.depthEnd);
                EXPECT_TRUE(MarkerList(w).empty());
                continue;
            }
            ASSERT_EQ(shown, QStringList());
            w.lblDistUnit->Tag = 0;
            w.btnLRConv->click();
            AnswerRange(f, QDialog::Accepted, [](TFDist &d) {
                d.edtFrom->setText(QStringLiteral("0"));
                d.edtTo->setText(QStringLiteral("1000000000"));
            });
            f.dialogs.shown.clear();
            w.N14Click(nullptr);
            EXPECT_EQ(Messages(f), QStringList());
            w.btnLRConv->click();
            for (double metres : {MainScan->distStart, MainScan->distEnd, MainScan->depthStart, MainScan->depthEnd})
                EXPECT_LE(std::fabs(metres), 1e9);
            DztData before;
            before.CopyValuesFrom(*MainScan);
            ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
            EXPECT_EQ(MainScan->distEnd, before.distEnd);
            EXPECT_EQ(MainScan->traceWindowEnd, before.traceWindowEnd);
            EXPECT_EQ(w.btnGain->Caption(), NumberFormat::FloatToStr(c.gain ? std::stod(c.gain) : 1.0));
        }
    }
}

// The window as a save must give it back: the shown traces and axes, and
// every marker.
struct ShownState {
    int traceWindowStart, visibleTraces, sampleWindowStart, visibleSamples;
    double distStart, distEnd, depthStart, depthEnd;
    std::vector<Marker> markers;
    bool operator==(const ShownState &) const = default;
};

ShownState Shown(const TF1 &w)
{
    const DztData &s = *MainScan;
    ShownState shown{s.traceWindowStart, s.VisibleTraceCount(), s.sampleWindowStart, s.VisibleSampleCount(),
                     s.distStart,        s.distEnd,             s.depthStart,        s.depthEnd,
                     MarkerList(w)};
    return shown;
}

void PrintTo(const ShownState &s, std::ostream *os)
{
    *os << std::setprecision(17) << "traces " << s.traceWindowStart << "+" << s.visibleTraces << ", samples " << s.sampleWindowStart << "+"
        << s.visibleSamples << ", distance " << s.distStart << ".." << s.distEnd << ", depth " << s.depthStart
        << ".." << s.depthEnd << ", markers";
    for (const Marker &m : s.markers)
        *os << " " << m.distance << "/" << m.depth;
}

// The flip puts every marker at the end of the distance axis less its
// distance from the axis's start. Where that would carry a marker past the
// 10^9 m a marking file holds, the flip is not taken: it says so and the
// scan, its axes and the markers stay as they were, so the markings save and
// open again as shown.
TEST(CarriedScans, AFlipThatWouldCarryAMarkerPastTheLimitIsNotTaken)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("s.dzt"));  // 2.4 m
    const QString refused = QStringLiteral("좌우 반전하면 마커가 허용 범위를 벗어납니다.");
    const struct {
        const char *label;
        std::function<void()> write;
        bool click;  // a marker clicked at the middle of the image after the open
    } cases[] = {
        {"text file with a marker at -10^9 m",
         [&] { ScanFiles::WriteTextMarking(dir, QStringLiteral("s.DZM"), "URATE,6\nCNT,2\n0.5,0.3\n-1e9,0.5\n"); },
         false},
        {"carried axis from -10^9 m, a marker clicked on it and one at 10^9 m",
         [&] {
             WriteCarryingMarking(
                 dir, scan, true, QStringLiteral("6"),
                 [](DztData &s) {
                     s.distStart = s.fullDistStart = -1e9;
                     s.distEnd = s.fullDistEnd = -1e9 + 2.4;
                 },
                 {{QStringLiteral("1e9"), QStringLiteral("0.5")}});
         },
         true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        ASSERT_NO_FATAL_FAILURE(c.write());
        ASSERT_EQ(OpenPair(f, scan), QStringList());
        if (c.click) {
            w.cbMarking->SetChecked(true);
            Click(w.Image321, QPoint(w.Image321->width() / 2, w.Image321->height() / 2));
            w.cbMarking->SetChecked(false);
        }
        ASSERT_EQ(MarkerCount(w), 2);
        const ShownState before = Shown(w);
        const std::vector<double> firstTrace(MainScan->samples[0], MainScan->samples[0] + MainScan->samplesPerTrace);
        const int flipped = w.btnLRConv->Tag;
        f.dialogs.shown.clear();
        w.btnLRConv->click();
        EXPECT_EQ(Messages(f), QStringList{refused});
        EXPECT_EQ(Shown(w), before);
        EXPECT_EQ(w.btnLRConv->Tag, flipped);
        EXPECT_EQ(std::vector<double>(MainScan->samples[0], MainScan->samples[0] + MainScan->samplesPerTrace),
                  firstTrace);
        ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
        EXPECT_EQ(Shown(w), before);
    }
}

// A stored trace window that is not in force (it spans fewer than three
// traces) shows the scan from its first trace to the scan's last. The open
// takes it as that window, so the flip mirrors what is shown, and what a
// save calls done opens again with the window, axes and markers shown.
TEST(CarriedScans, AWindowNotInForceOpensFlipsAndSavesAsShown)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    DztSynth::Params p;
    p.traces = 6;
    p.samples = 5;
    const QString scan = dir.WriteScan(QStringLiteral("s.dzt"), p);
    for (const bool binary : {true, false}) {
        SCOPED_TRACE(binary ? "binary" : "text");
        ASSERT_NO_FATAL_FAILURE(WriteCarryingMarking(
            dir, scan, binary, QStringLiteral("9"),
            [](DztData &s) {
                s.traceWindowStart = 1;
                s.traceWindowEnd = 2;
                s.distStart = 0.02;
                s.distEnd = 0.1;
                s.fullDistStart = 0;
                s.fullDistEnd = 0.12;
            },
            {{QStringLiteral("0.05"), QStringLiteral("0.1")}}));
        ASSERT_EQ(OpenPair(f, scan), QStringList());
        EXPECT_EQ(MainScan->VisibleTraceCount(), 5);
        EXPECT_EQ(MainScan->distEnd, 0.1);
        w.btnLRConv->click();
        const ShownState flipped = Shown(w);
        EXPECT_EQ(flipped.visibleTraces, 5);
        // On trace 2.875 of the window 1..6, drawn over 0.02..0.1 m: mirrored
        // onto trace 3.125 of 0..5, over 0..0.08 m.
        EXPECT_EQ(flipped.markers, (std::vector<Marker>{{0.05, 0.1}}));
        ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
        EXPECT_EQ(Shown(w), flipped);
        w.btnLRConv->click();
        const ShownState back = Shown(w);
        ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
        EXPECT_EQ(Shown(w), back);
    }
}

// The scope's shift buttons add the typed step to every sample. A step that
// would carry a sample past the range of a double is not taken, so the
// samples stay finite and the markings save.
TEST(ScopeShifts, NeverCarrySamplesPastTheRangeOfADouble)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    TestDir dir;
    const QString scan = WriteSmallCarriedScan(dir);
    ASSERT_EQ(OpenPair(f, scan), QStringList());
    w.N20Click(nullptr);  // the scope's shift controls
    const QString huge = QStringLiteral("1") + QString(307, QLatin1Char('0'));  // 1e307
    const struct {
        GlowButton *button;
        int presses;
    } cases[] = {{w.btnToRight, 20}, {w.btnToLeft, 40}};
    for (const auto &c : cases) {
        w.Edit2->setText(huge);
        for (int i = 0; i < c.presses; ++i)
            c.button->click();
        EXPECT_TRUE(std::isfinite(MainScan->shiftedY));
        EXPECT_TRUE(std::all_of(MainScan->samples.Data(), MainScan->samples.Data() + MainScan->samples.Size(),
                                [](double v) { return std::isfinite(v); }));
    }
    ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
}

// A step typed past the range of a double reads as no finite number: the
// scope-move arrows do not take it, and the samples, the shift and its count
// stay as the step of 5 before left them (a step of 0 would re-base every
// trace instead, undoing that step). A step of 308 nines is a number and is
// taken once; a second one would carry the shift past the range and is not.
TEST(ScopeShifts, AStepPastTheRangeOfADoubleIsNotTaken)
{
    const struct {
        const char *what;
        int nines;
        GlowButton *TF1::*button;
        int presses;
        int taken;
    } cases[] = {
        {"308 nines", 308, &TF1::btnToRight, 1, 1},
        {"308 nines twice", 308, &TF1::btnToRight, 2, 1},
        {"308 nines to the left", 308, &TF1::btnToLeft, 1, 1},
        {"309 nines", 309, &TF1::btnToRight, 1, 0},
        {"309 nines to the left", 309, &TF1::btnToLeft, 1, 0},
        {"32,767 nines, as many as the field holds", 32767, &TF1::btnToRight, 1, 0},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        MainWindowFixture f;
        f.ShowWindow();
        TF1 &w = *f.form;
        TestDir dir;
        ASSERT_EQ(OpenPair(f, WriteSmallCarriedScan(dir)), QStringList());
        w.N20->trigger();  // "스코프 이동 켜기"
        ASSERT_TRUE(w.Edit2->isVisibleTo(&w));
        w.Edit2->setText(QStringLiteral("5"));
        w.btnToRight->click();
        ASSERT_EQ(MainScan->shiftedY, 5.0);
        const std::vector<double> before(MainScan->samples.Data(),
                                         MainScan->samples.Data() + MainScan->samples.Size());
        const int32_t count = MainScan->shiftCount;

        const QString step(c.nines, QLatin1Char('9'));
        w.Edit2->setText(step);
        ASSERT_EQ(w.Edit2->text().size(), c.nines);
        f.dialogs.shown.clear();
        for (int i = 0; i < c.presses; ++i)
            (w.*c.button)->click();

        const double offset = c.taken ? (c.button == &TF1::btnToLeft ? -1 : 1) * step.toDouble() : 0.0;
        ASSERT_TRUE(std::isfinite(offset));
        std::vector<double> expected = before;
        for (double &sample : expected)
            sample += offset;
        const std::vector<double> samples(MainScan->samples.Data(),
                                          MainScan->samples.Data() + MainScan->samples.Size());
        EXPECT_TRUE(samples == expected) << "the samples";
        EXPECT_EQ(MainScan->shiftedY, 5.0 + offset);
        EXPECT_EQ(MainScan->shiftCount, count + c.taken);
        EXPECT_EQ(Messages(f), QStringList());
    }
}

// Scans whose header holds values at the ends of the range of its float
// fields open to a window of finite numbers, survive a dielectric change and
// the vertical-range dialog, and save; where the scan's distances or depths
// lie beyond the 10^9 m a marking file holds (no constant typed brings them
// back), the save says it failed and the earlier marking file stays.
TEST(DamagedScanHeaders, ExtremeValuesNeverReachTheWindowAsNonFinite)
{
    constexpr float kHuge = std::numeric_limits<float>::max();
    constexpr float kTiny = std::numeric_limits<float>::denorm_min();
    const struct {
        const char *what;
        std::function<void(DztSynth::Params &)> set;
        bool saves;
        bool opens = true;
    } cases[] = {
        {"huge range", [](DztSynth::Params &p) { p.rangeNs = kHuge; }, false},
        {"tiny range", [](DztSynth::Params &p) { p.rangeNs = kTiny; p.positionNs = 0; }, true},
        {"huge range, huge position", [](DztSynth::Params &p) { p.rangeNs = kHuge; p.positionNs = -kHuge / 2; },
         false},
        {"huge scans per metre", [](DztSynth::Params &p) { p.scansPerMetre = kHuge; }, true},
        // The distance axis would pass 10^9 m: the DZT is refused at open.
        {"tiny scans per metre", [](DztSynth::Params &p) { p.scansPerMetre = kTiny; }, false, false},
        {"1e-30 scans per metre", [](DztSynth::Params &p) { p.scansPerMetre = 1e-30f; }, false, false},
        // 60 traces over 6e8 m: within the limit.
        {"1e-7 scans per metre", [](DztSynth::Params &p) { p.scansPerMetre = 1e-7f; }, true},
        {"huge dielectric", [](DztSynth::Params &p) { p.dielectric = kHuge; }, true},
        {"tiny dielectric", [](DztSynth::Params &p) { p.dielectric = kTiny; }, true},
        {"tiny dielectric and huge range", [](DztSynth::Params &p) { p.dielectric = kTiny; p.rangeNs = kHuge; },
         false},
    };
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        TestDir dir;
        DztSynth::Params p;
        p.traces = 60;
        p.samples = 64;
        c.set(p);
        const QString scan = dir.WriteScan(QStringLiteral("h.dzt"), p);
        ScanFiles::WriteTextMarking(dir, QStringLiteral("h.DZM"), "CNT,1\n0.5,0.25\n");
        f.dialogs.shown.clear();
        if (!c.opens) {
            // Refused as a damaged DZT, with the open's message.
            EXPECT_LE(OpenDztDzm(w, scan), 0);
            ASSERT_FALSE(f.dialogs.shown.empty());
            EXPECT_EQ(f.dialogs.shown.front().text, QStringLiteral("DZT 열기 실패"));
            EXPECT_EQ(w.ScanLoaded, 0);
            continue;
        }
        ASSERT_GT(OpenDztDzm(w, scan), 0);
        ApplyLoadedFile(w);
        w.repaint();
        for (const char *dielectric : {"1", "81"}) {
            f.dialogs.modal.push_back([dielectric](QDialog &dialog) {
                dynamic_cast<TFIn &>(dialog).Edit1->setText(QString::fromLatin1(dielectric));
                return int(QDialog::Accepted);
            });
            w.btnURATEClick(nullptr);
            w.repaint();
        }
        // The vertical range confirmed as shown, in every depth unit.
        for (int unit : {0, 3}) {
            w.lblDepthUnit->Tag = unit;
            f.dialogs.modal.push_back([](QDialog &) { return int(QDialog::Accepted); });
            w.N23Click(nullptr);
            w.repaint();
        }
        EXPECT_EQ(NonFiniteTexts(w).join(QStringLiteral(" | ")).toStdString(), "");
        ExpectFiniteScan(*MainScan);
        if (c.saves) {
            ASSERT_NO_FATAL_FAILURE(ExpectSavesAndReopens(f, dir));
            continue;
        }
        const QString earlier = dir.Write(QStringLiteral("saved.DZM"), {'o', 'l', 'd'});
        f.dialogs.saveFiles.push_back(earlier);
        f.dialogs.shown.clear();
        w.AdvGlowButton5->click();
        ASSERT_FALSE(f.dialogs.shown.empty());
        EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("마킹 자료 저장 실패!"));
        QFile kept(earlier);
        ASSERT_TRUE(kept.open(QIODevice::ReadOnly));
        EXPECT_EQ(kept.readAll(), QByteArray("old"));
    }
}

// ---- the number of markers a marking file carries

// Columns 4 and 5 of the marker rows, row by row.
std::vector<QString> MarkerTexts(const TF1 &w)
{
    std::vector<QString> texts;
    const int end = MarkerListEnd(*w.Grid1);
    for (int r = 1; r < end; ++r)
        texts.insert(texts.end(), {w.Grid1->Cell(4, r), w.Grid1->Cell(5, r)});
    return texts;
}

// A marking file may carry up to kDzmMaxMarkers markers: such a file opens,
// saves and opens again with the same markers, in either form. One more is
// damage: the file is refused with the open's messages, and the scan shows
// alone.
TEST(MarkerCounts, AFileAtTheBoundOpensAndSavesOnePastItIsRefused)
{
    MainWindowFixture f;
    f.ShowWindow();
    TF1 &w = *f.form;
    const QStringList none;
    const struct {
        bool binary;
        int count;
        QStringList shown;
    } cases[] = {
        {false, kDzmMaxMarkers, none},
        {true, kDzmMaxMarkers, none},
        {false, kDzmMaxMarkers + 1, {QStringLiteral("파일열기 실패."), kRefused}},
        {true, kDzmMaxMarkers + 1, {kRefused}},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(testing::Message() << (c.binary ? "binary, " : "text, ") << c.count << " markers");
        TestDir dir;
        const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("s.dzt"));
        if (c.binary)
            dir.Write(QStringLiteral("s.DZM"), ScanFiles::BinaryMarkingWithMarkers(scan, c.count));
        else
            ScanFiles::WriteTextMarking(dir, QStringLiteral("s.DZM"), ScanFiles::ManyMarkerLines(c.count));
        EXPECT_EQ(OpenPair(f, scan), c.shown);
        if (c.count > kDzmMaxMarkers) {
            ASSERT_NO_FATAL_FAILURE(ExpectScanShownAlone(w, scan));
            continue;
        }
        const std::vector<QString> opened = MarkerTexts(w);
        ASSERT_EQ(opened.size(), 2 * size_t(c.count));
        // The last marker, 1000 + 99999 / 1000 m along.
        EXPECT_EQ(opened[opened.size() - 2], QStringLiteral("1099.999"));
        EXPECT_EQ(opened.back(), QStringLiteral("0.5"));
        ASSERT_NO_FATAL_FAILURE(SaveOverAndReopen(f, dir, scan));
        EXPECT_TRUE(MarkerTexts(w) == opened);
    }
}

}  // namespace
