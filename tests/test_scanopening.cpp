// Opening a scan with its marking file: the pair rules, refusals that leave
// the window as it was, damaged marking files that apply nothing, and files
// handed to new instances (observed through the dialog seam).
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "scan/DzmBinaryFile.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/WindowClicks.h"

#include <QApplication>
#include <QDir>
#include <QDropEvent>
#include <QFile>
#include <QMimeData>
#include <QUrl>

#include <gtest/gtest.h>

#include <cstring>
#include <deque>
#include <limits>

namespace {

// A text marking file: a count line, then one row per marker.
const char *kTwoMarkers = "CNT,2\n1.0,0.5\n2.0,0.75\n";

// Collects the dialog texts in the order they were shown, so tests compare the whole sequence of
// messages.
QStringList Texts(const ScriptedDialogs &dialogs)
{
    QStringList texts;
    for (const auto &s : dialogs.shown)
        texts << s.text;
    return texts;
}

// A window showing "first.dzt" with three markers from its text marking file.
struct OpenWindow : MainWindowFixture {
    TestDir dir;
    OpenWindow()
    {
        ScanFiles::WriteScan(dir, QStringLiteral("first.dzt"));
        ScanFiles::WriteTextMarking(dir, QStringLiteral("first.DZM"), "CNT,3\n0.5,0.2\n0.7,0.3\n0.9,0.4\n");
        EXPECT_EQ(OpenDztDzm(*form, dir.Path(QStringLiteral("first.dzt"))), kOpenedWithTextMarking);
        ApplyLoadedFile(*form);
        // Clears the messages from the set-up opening, so each test sees only those of its own
        // opening.
        dialogs.shown.clear();
    }
};

enum class Kind { Scan, TextMarking, BinaryMarking, DamagedBinary, Garbage };

struct File {
    const char *name;
    Kind kind;
};

struct OpenCase {
    const char *label;
    std::vector<File> files;
    const char *open;
    int result;
    QStringList messages;
    const char *scanShown;  // LabelFN's file name afterwards
    int markers;            // in the table after applying a result above 0 (or as left)
};

// The binary marking is built from the first file in the list, so that file must be the scan. A
// damaged one is the same bytes cut to half their length.
void WriteFiles(const TestDir &dir, const std::vector<File> &files)
{
    for (const File &f : files) {
        const QString name = QString::fromUtf8(f.name);
        switch (f.kind) {
        case Kind::Scan: ScanFiles::WriteScan(dir, name); break;
        case Kind::TextMarking: ScanFiles::WriteTextMarking(dir, name, kTwoMarkers); break;
        case Kind::BinaryMarking:
        case Kind::DamagedBinary: {
            std::vector<uint8_t> bytes = ScanFiles::BinaryMarking(dir.Path(QString::fromUtf8(files[0].name)));
            if (f.kind == Kind::DamagedBinary)
                bytes.resize(bytes.size() / 2);
            dir.Write(name, bytes);
            break;
        }
        // Starts like text but carries control bytes, so it reads as neither a scan nor a marking
        // file.
        case Kind::Garbage: dir.Write(name, {'h', 'e', 'l', 'l', 'o', '\n', 1, 2, 3}); break;
        }
    }
}

class OpenPair : public testing::TestWithParam<OpenCase> {};

TEST_P(OpenPair, OpensOrRefusesAsTheFilesSay)
{
    const OpenCase &c = GetParam();
    OpenWindow w;
    w.form->lblDistUnit->Tag = 2;
    WriteFiles(w.dir, c.files);
    const int result = OpenDztDzm(*w.form, w.dir.Path(QString::fromUtf8(c.open)));
    EXPECT_EQ(result, c.result);
    EXPECT_EQ(Texts(w.dialogs), c.messages);
    for (const auto &s : w.dialogs.shown)
        EXPECT_EQ(s.caption, QStringLiteral("WARNNING"));
    // Applies only when the opening succeeded; after a refusal the window must keep showing what
    // it had.
    if (result > 0)
        ApplyLoadedFile(*w.form);
    EXPECT_EQ(w.form->LabelFN->Caption(), QString::fromUtf8(c.scanShown));
    EXPECT_EQ(MarkerCount(*w.form), c.markers);
    // After applying, the loaded marking state is back at 0. After a refusal the comparison is
    // with itself, so nothing is required.
    EXPECT_EQ(LoadedDzm.loadState, result > 0 ? 0 : LoadedDzm.loadState);
    if (result > 0) {
        EXPECT_EQ(w.form->ScanLoaded, 1);
        // The title is the program's name followed by the scan's file name.
        EXPECT_EQ(w.form->windowTitle(), QStringLiteral("Quarvex ") + QString::fromUtf8(c.scanShown));
        EXPECT_FALSE(MarkingModified);
    }
}

const QString kDamaged = QStringLiteral("DZM 마킹파일 열기 실패.");

INSTANTIATE_TEST_SUITE_P(
    ScanOpening, OpenPair,
    testing::Values(
        OpenCase{"ScanAlone", {{"b.dzt", Kind::Scan}}, "b.dzt", kOpened, {}, "b.dzt", 0},
        OpenCase{"CapitalExtension", {{"B.DZT", Kind::Scan}}, "B.DZT", kOpened, {}, "B.DZT", 0},
        OpenCase{"WithTextMarking", {{"b.dzt", Kind::Scan}, {"b.DZM", Kind::TextMarking}}, "b.dzt",
                 kOpenedWithTextMarking, {}, "b.dzt", 2},
        OpenCase{"ByItsMarkingFile", {{"b.DZT", Kind::Scan}, {"b.DZM", Kind::BinaryMarking}}, "b.DZM", kOpened, {},
                 "b.DZT", 2},
        OpenCase{"MarkingFileFindsScanOfOtherCase", {{"b.dzt", Kind::Scan}, {"b.DZM", Kind::TextMarking}}, "b.DZM",
                 kOpenedWithTextMarking, {}, "b.dzt", 2},
        OpenCase{"MarkingFileWithoutScan", {{"b.DZM", Kind::TextMarking}}, "b.DZM", kOpenFailed,
                 {QStringLiteral("DZT 찾기 실패")}, "first.dzt", 3},
        OpenCase{"UnknownExtension", {{"b.txt", Kind::Scan}}, "b.txt", kOpenFailed, {QStringLiteral("DZT 열기 실패")},
                 "first.dzt", 3},
        OpenCase{"NoExtension", {{"b", Kind::Scan}}, "b", kOpenFailed, {QStringLiteral("DZT 열기 실패")},
                 "first.dzt", 3},
        OpenCase{"UnreadableScanEmptiesTheWindow", {{"b.dzt", Kind::Garbage}}, "b.dzt", kOpenFailed,
                 {QStringLiteral("DZT 열기 실패")}, "_", 0},
        OpenCase{"DamagedMarkingAppliesNothing", {{"b.dzt", Kind::Scan}, {"b.DZM", Kind::DamagedBinary}}, "b.dzt",
                 kOpened, {kDamaged}, "b.dzt", 0},
        OpenCase{"NotAMarkingFile", {{"b.dzt", Kind::Scan}, {"b.DZM", Kind::Garbage}}, "b.dzt", kOpened,
                 {QStringLiteral("DZM 파일형식이 아닙니다."), QStringLiteral("파일열기 실패."), kDamaged}, "b.dzt", 0}),
    [](const auto &info) { return std::string(info.param.label); });

TEST(ScanOpening, DamagedMarkingFileLeavesTheWindowsSettings)
{
    OpenWindow w;
    WriteFiles(w.dir, {{"b.dzt", Kind::Scan}, {"b.DZM", Kind::DamagedBinary}});
    w.form->lblDistUnit->Tag = 2;
    w.form->lblDepthUnit->Tag = 0;
    w.form->PaintScopeTop->Tag = 7;
    // The scan itself opens; only the damaged marking file is dropped, so nothing from it may be
    // loaded or reach the window.
    ASSERT_EQ(OpenDztDzm(*w.form, w.dir.Path(QStringLiteral("b.dzt"))), kOpened);
    EXPECT_EQ(LoadedDzm.loadState, 0);
    EXPECT_EQ(LoadedDzm.scan, nullptr);
    ApplyLoadedFile(*w.form);
    EXPECT_EQ(w.form->lblDistUnit->Tag, 2);
    EXPECT_EQ(w.form->lblDepthUnit->Tag, 0);
    EXPECT_EQ(w.form->PaintScopeTop->Tag, 7);
    EXPECT_EQ(w.form->btnGain->Caption(), QStringLiteral("1"));
    // With no marking file applied, the button shows the scan's own value of 6.25, rounded to one
    // decimal.
    EXPECT_EQ(w.form->btnURATE->Caption(), QStringLiteral("6.3"));  // the scan's own 6.25
    EXPECT_EQ(w.form->Grid1->Tag, 0);
}

TEST(ScanOpening, ZoneGainsOfTheLastScanDoNotCarryOver)
{
    OpenWindow w;
    // Three zones of gain from the previous scan, with their controls switched on, must all be
    // reset by the new opening.
    MainZoneGain->InitZones(3, 2.0, 1.0);
    w.form->ComboBox2->setEnabled(true);
    w.form->btnGugan->SetDown(true);
    WriteFiles(w.dir, {{"b.dzt", Kind::Scan}});
    ASSERT_EQ(OpenDztDzm(*w.form, w.dir.Path(QStringLiteral("b.dzt"))), kOpened);
    ApplyLoadedFile(*w.form);
    EXPECT_EQ(MainZoneGain->count, 0);
    EXPECT_FALSE(w.form->ComboBox2->isEnabled());
    // The combo box keeps its index 3 while disabled.
    EXPECT_EQ(w.form->ComboBox2->ItemIndex(), 3);
    EXPECT_FALSE(w.form->btnGugan->Down());
}

TEST(ScanOpening, StoredWindowsFarBeyondTheScanAreRefused)
{
    // Text marking files carrying a scan of 4 traces of 3 samples whose stored
    // trace or sample window reaches far beyond them: the view would need an
    // image (and the scope a loop) of that size, so the file is refused and
    // the scan opens without it. A window a little beyond the scan is kept.
    const struct {
        const char *counts;
        bool accepted;
    } cases[] = {
        {"4,3,0,500000000,0,3,0,3", false},
        {"4,3,0,4,0,3,0,500000000", false},
        {"4,3,0,40,0,3,0,90", true},
    };
    for (const auto &c : cases) {
        OpenWindow w;
        WriteFiles(w.dir, {{"b.dzt", Kind::Scan}});
        // 12 values follow, one per sample of the 4 traces of 3 samples.
        std::string lines = std::string("DATA,15\n") + c.counts + "\n0,1,0,1,0,1,0,1\n0,10,0,1,6,1,0,0\n";
        for (int i = 0; i < 12; ++i)
            lines += "0.5\n";
        ScanFiles::WriteTextMarking(w.dir, QStringLiteral("b.DZM"), lines);
        const int result = OpenDztDzm(*w.form, w.dir.Path(QStringLiteral("b.dzt")));
        EXPECT_EQ(result, c.accepted ? kOpenedWithTextMarking : kOpened) << c.counts;
        // A refused file leaves the nothing state and shows the damaged-file message; the accepted
        // one keeps its scan alongside.
        EXPECT_EQ(LoadedDzm.loadState, c.accepted ? DzmState::kTextFormWithScan : DzmState::kNothing) << c.counts;
        bool refusedShown = false;
        for (const auto &s : w.dialogs.shown)
            refusedShown = refusedShown || s.text == kDamaged;
        EXPECT_EQ(refusedShown, !c.accepted) << c.counts;
    }
}

TEST(ScanOpening, MarkingFileSavedWithoutAScanKeepsTheReadScan)
{
    // Saved while no scan was shown (after a batch stopped at a damaged
    // file, say): the file carries an empty scan, which must not replace the
    // one just read.
    OpenWindow w;
    WriteFiles(w.dir, {{"b.dzt", Kind::Scan}});
    DzmContent content;
    content.dielectricText = QStringLiteral("6");
    content.gainText = QStringLiteral("1");
    content.markerRows = {{QStringLiteral("0.5"), QStringLiteral("0.2")}};
    // The file is written from a content with no scan, as a window without a scan would write it.
    ASSERT_EQ(DzmBinaryFile::WriteDzmBinary(w.dir.Path(QStringLiteral("b.DZM")), content), DzmBinaryFile::kWritten);
    ASSERT_EQ(OpenDztDzm(*w.form, w.dir.Path(QStringLiteral("b.dzt"))), kOpened);
    ApplyLoadedFile(*w.form);
    EXPECT_EQ(w.form->ScanLoaded, 1);
    // The trace and sample counts still come from the .dzt just read, and the one marker row is
    // applied.
    EXPECT_EQ(MainScan->traceCount, ScanFiles::SmallScan().traces);
    EXPECT_EQ(MainScan->samplesPerTrace, ScanFiles::SmallScan().samples);
    EXPECT_EQ(MarkerCount(*w.form), 1);
    EXPECT_GT(w.form->Image321->height(), 0);
}

TEST(ScanOpening, DegenerateScanHeadersAreRefused)
{
    // Samples per scan at header byte 4 (int16), range in ns at byte 26
    // (float32), position of time zero at byte 22 (float32). Too few samples,
    // a range that is not a positive number or a time zero that leaves fewer
    // than three samples of the trace would open a scan that shows nothing or
    // negative depths.
    constexpr float kAsWritten = -8.0f;  // the scans' own position
    const struct {
        const char *what;
        int samples;  // 0: as written
        float range;  // 0 with rangeSet false: as written
        bool rangeSet;
        bool opens;
        // Cases that do not give a position keep the scans' own -8.
        float position = kAsWritten;
    } cases[] = {
        {"one sample", 1, 0, false, false},
        {"two samples", 2, 0, false, false},
        {"zero range", 0, 0.0f, true, false},
        {"negative range", 0, -50.0f, true, false},
        {"range not a number", 0, std::numeric_limits<float>::quiet_NaN(), true, false},
        {"infinite range", 0, std::numeric_limits<float>::infinity(), true, false},
        {"three samples", 3, 0, false, true, 0.0f},
        {"tiny positive range", 0, 0.001f, true, true, 0.0f},
        // 128 samples over 60 ns: time zero at sample 125 leaves three, at 126 two.
        {"time zero three samples before the end", 0, 60.0f, true, true, -58.4f},
        {"time zero two samples before the end", 0, 60.0f, true, false, -59.0f},
        {"time zero beyond the trace", 0, 60.0f, true, false, -80.0f},
        {"time zero far beyond the trace", 0, 60.0f, true, false, std::numeric_limits<float>::max()},
        {"time zero beyond a tiny range", 0, 0.001f, true, false},
    };
    for (const auto &c : cases) {
        OpenWindow w;
        std::vector<uint8_t> bytes = DztSynth::Generate(ScanFiles::SmallScan());
        if (c.samples > 0) {
            // The counts fit in the low byte of the little-endian int16, so the high byte is
            // cleared.
            bytes[4] = static_cast<uint8_t>(c.samples);
            bytes[5] = 0;
        }
        if (c.rangeSet)
            std::memcpy(bytes.data() + 26, &c.range, 4);
        // The position is written in every case, so cases changing only the range still carry a
        // known time zero.
        std::memcpy(bytes.data() + 22, &c.position, 4);
        const QString path = w.dir.Write(QStringLiteral("d.dzt"), bytes);
        const int result = OpenDztDzm(*w.form, path);
        EXPECT_EQ(result, c.opens ? kOpened : kOpenFailed) << c.what;
        EXPECT_EQ(Texts(w.dialogs), c.opens ? QStringList() : QStringList{QStringLiteral("DZT 열기 실패")}) << c.what;
        EXPECT_EQ(w.form->ScanLoaded, c.opens ? 1 : 0) << c.what;
    }
}

// ---- new instances

struct Instances : OpenWindow {
    Instances()
    {
        // The program file is created empty in this directory; the instance code only needs it to
        // exist.
        form->ProgramDir = dir.Path(QStringLiteral("bin"));
        QDir().mkpath(form->ProgramDir);
        QFile program(QDir(form->ProgramDir).filePath(ProgramFileName()));
        EXPECT_TRUE(program.open(QIODevice::WriteOnly));
    }
    QString Program() const { return QDir(form->ProgramDir).filePath(ProgramFileName()); }
    // The argument list a new instance receives: a marker "A", the file, then the top and left of
    // its window.
    QStringList Line(const QString &path, int top, int left) const
    {
        return {QStringLiteral("A"), path, QString::number(top), QString::number(left)};
    }
};

TEST(NewInstance, ChoiceYesHandsTheFileOverAndKeepsThisScan)
{
    Instances w;
    w.form->move(300, 200);
    // A name with spaces and non-ASCII letters must reach the new instance as a single argument.
    const QString other = ScanFiles::WriteScan(w.dir, QStringLiteral("스캔 a b.dzt"));
    w.dialogs.yesNo.push_back(true);
    EXPECT_EQ(OpenWithChoice(*w.form, other), kHandedToNewWindow);
    ASSERT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_EQ(w.dialogs.shown[0].text, QStringLiteral("새창에서 열까요?"));
    EXPECT_EQ(w.dialogs.shown[0].caption, QStringLiteral("CHOICE"));
    ASSERT_EQ(w.dialogs.started.size(), 1u);
    EXPECT_EQ(w.dialogs.started[0].program, w.Program());
    // The new window is placed 25 below and 50 right of this window's corner, and this window
    // keeps its scan and markers.
    EXPECT_EQ(w.dialogs.started[0].arguments, w.Line(other, w.form->y() + 25, w.form->x() + 50));
    EXPECT_EQ(w.form->LabelFN->Caption(), QStringLiteral("first.dzt"));
    EXPECT_EQ(MarkerCount(*w.form), 3);
}

TEST(NewInstance, ChoiceNoOpensHereAndWithoutAScanNothingIsAsked)
{
    Instances w;
    const QString other = ScanFiles::WriteScan(w.dir, QStringLiteral("b.dzt"));
    w.dialogs.yesNo.push_back(false);
    // Answering no opens the file here after one question. Once no scan is shown, no question is
    // asked at all.
    EXPECT_EQ(OpenWithChoice(*w.form, other), kOpened);
    EXPECT_EQ(w.dialogs.shown.size(), 1u);
    w.form->ScanLoaded = 0;
    EXPECT_EQ(OpenWithChoice(*w.form, other), kOpened);
    EXPECT_EQ(w.dialogs.shown.size(), 1u);
    EXPECT_TRUE(w.dialogs.started.empty());
}

struct SeveralCase {
    const char *label;
    bool scanShown;
    int firstHere;  // 1 when the first file opens in this window
    std::vector<std::pair<int, int>> positions;  // top, left of the instances, from the window's corner
};

class SeveralFiles : public testing::TestWithParam<SeveralCase> {};

TEST_P(SeveralFiles, CascadeFromTheTopLeftCorner)
{
    const SeveralCase &c = GetParam();
    Instances w;
    w.form->move(400, 300);
    if (!c.scanShown)
        w.form->ScanLoaded = 0;
    const QStringList files = {ScanFiles::WriteScan(w.dir, QStringLiteral("a.dzt")),
                               ScanFiles::WriteScan(w.dir, QStringLiteral("b.dzt")),
                               ScanFiles::WriteScan(w.dir, QStringLiteral("c.dzt"))};
    OpenFiles(*w.form, files);
    // Opening several files first moves this window to the corner, so the cascade starts from (0,
    // 0).
    EXPECT_EQ(w.form->pos(), QPoint(0, 0));
    EXPECT_TRUE(w.dialogs.shown.empty());  // no question for several files
    EXPECT_EQ(w.form->LabelFN->Caption(), c.firstHere ? QStringLiteral("a.dzt") : QStringLiteral("first.dzt"));
    ASSERT_EQ(w.dialogs.started.size(), c.positions.size());
    for (size_t i = 0; i < c.positions.size(); ++i)
        EXPECT_EQ(w.dialogs.started[i].arguments,
                  w.Line(files[static_cast<qsizetype>(i) + c.firstHere], c.positions[i].first, c.positions[i].second));
    // Each start is followed by a pause of 1000 recorded by the dialog seam.
    EXPECT_EQ(w.dialogs.pauses, std::vector<int>(c.positions.size(), 1000));
}

INSTANTIATE_TEST_SUITE_P(NewInstance, SeveralFiles,
                         testing::Values(SeveralCase{"NoScanShown", false, 1, {{25, 50}, {50, 100}}},
                                         SeveralCase{"ScanShown", true, 0, {{25, 50}, {50, 100}, {75, 150}}}),
                         [](const auto &info) { return std::string(info.param.label); });

TEST(NewInstance, MissingProgramFileAndFailedStartAreReported)
{
    Instances w;
    w.dialogs.startFails = true;
    // The program file exists but the start fails, so a failure message is shown and the start is
    // still recorded.
    OpenInNewWindow(*w.form, w.dir.Path(QStringLiteral("first.dzt")), 1, 2);
    QFile::remove(w.Program());
    // With the program file removed, a missing-file message is shown and no start is attempted.
    OpenInNewWindow(*w.form, w.dir.Path(QStringLiteral("first.dzt")), 1, 2);
    ASSERT_EQ(w.dialogs.shown.size(), 2u);
    EXPECT_EQ(w.dialogs.shown[0].text, QStringLiteral("Quarvex 실패"));
    EXPECT_EQ(w.dialogs.shown[1].text, QStringLiteral("Quarvex.exe 파일이 없습니다"));
    for (const auto &s : w.dialogs.shown)
        EXPECT_EQ(s.caption, QStringLiteral("Quarvex Error"));
    EXPECT_EQ(w.dialogs.started.size(), 1u);  // the failed one; none without the program file
}

// ---- command line and dropped files

TEST(CommandLineFiles, OpenOnceAtTheFirstActivation)
{
    TestDir dir;
    const QStringList files = {ScanFiles::WriteScan(dir, QStringLiteral("a.dzt")),
                               ScanFiles::WriteScan(dir, QStringLiteral("b.dzt"))};
    MainWindowFixture f(files);
    f.form->ProgramDir = dir.Path(QString());
    QFile(QDir(f.form->ProgramDir).filePath(ProgramFileName())).open(QIODevice::WriteOnly);
    // Command-line files open on the first activation only. The first opens here and the second
    // goes to a new instance at 25, 50.
    f.form->FormActivate(f.form.get());
    f.form->FormActivate(f.form.get());  // a later activation opens nothing again
    EXPECT_EQ(f.form->LabelFN->Caption(), QStringLiteral("a.dzt"));
    ASSERT_EQ(f.dialogs.started.size(), 1u);
    EXPECT_EQ(f.dialogs.started[0].arguments,
              (QStringList{QStringLiteral("A"), files[1], QStringLiteral("25"), QStringLiteral("50")}));
}

TEST(CommandLineFiles, HandedOverFileOpensAtItsPosition)
{
    TestDir dir;
    const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("a.dzt"));
    ScanFiles::WriteTextMarking(dir, QStringLiteral("a.DZM"), kTwoMarkers);
    // Arguments in the hand-over form: "A", the file, the top 120 and the left 240, which become
    // the window's position.
    MainWindowFixture f({QStringLiteral("A"), scan, QStringLiteral("120"), QStringLiteral("240")});
    f.form->FormActivate(f.form.get());
    EXPECT_EQ(f.form->pos(), QPoint(240, 120));
    EXPECT_EQ(f.form->LabelFN->Tag, 0);
    EXPECT_EQ(f.form->windowTitle(), QStringLiteral("Quarvex a.dzt"));
    EXPECT_EQ(MarkerCount(*f.form), 2);
    EXPECT_TRUE(f.dialogs.started.empty());
}

// The drag source learns from the drop's acceptance whether the files were
// taken: a drop of local files is taken as a copy (the files stay where they
// are), a drop without local files is refused.
TEST(DroppedFiles, TakenFilesAreAcceptedAsACopyAndOthersRefused)
{
    TestDir dir;
    const QString scan = ScanFiles::WriteScan(dir, QStringLiteral("dropped.dzt"));
    struct Case {
        const char *label;
        QList<QUrl> urls;
        bool taken;
        const char *shownAfter;
    };
    const Case cases[] = {
        {"a local scan file", {QUrl::fromLocalFile(scan)}, true, "dropped.dzt"},
        {"a web address only", {QUrl(QStringLiteral("https://example.com/a.dzt"))}, false, "_"},
        {"no addresses at all", {}, false, "_"},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        MainWindowFixture f;
        QMimeData data;
        // Without addresses, the drop carries only text that looks like a file name, which must
        // still be refused.
        if (c.urls.isEmpty())
            data.setText(QStringLiteral("a.dzt"));
        else
            data.setUrls(c.urls);
        // The source offers a copy or a move and proposes a move; the drag
        // enters the window, then drops.
        const Qt::DropActions offered = Qt::CopyAction | Qt::MoveAction;
        QDragEnterEvent enter(QPoint(10, 10), offered, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(f.form.get(), &enter);
        QDropEvent drop(QPointF(10, 10), offered, &data, Qt::LeftButton, Qt::NoModifier);
        // A move is proposed, but a taken drop must report a copy, so the source never deletes the
        // files.
        drop.setDropAction(Qt::MoveAction);
        QApplication::sendEvent(f.form.get(), &drop);
        EXPECT_EQ(drop.isAccepted(), c.taken);
        if (c.taken) {
            EXPECT_EQ(drop.dropAction(), Qt::CopyAction);
        }
        EXPECT_EQ(f.form->LabelFN->Caption(), QString::fromUtf8(c.shownAfter));
    }
}

// A dropped file that would replace the shown scan asks about modified
// markings first, as "열기" does: Yes saves them and opens nothing; No goes on
// to the new-window question.
TEST(DroppedFiles, ModifiedMarkingsAreOfferedForSavingBeforeTheScanIsReplaced)
{
    struct Case {
        const char *label;
        bool modified;
        std::deque<bool> answers;
        QStringList captions;  // of the questions asked, in order
        const char *shownAfter;
        bool saved;
    };
    const Case cases[] = {
        {"unmodified: only the new-window question", false, {false}, {QStringLiteral("CHOICE")}, "dropped.dzt", false},
        {"modified, No: replaced after both questions", true, {false, false},
         {QStringLiteral("WARNING"), QStringLiteral("CHOICE")}, "dropped.dzt", false},
        {"modified, Yes: saved, nothing replaced", true, {true}, {QStringLiteral("WARNING")}, "first.dzt", true},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(c.label);
        OpenWindow w;
        // Set directly so the drop sees modified markings without any editing.
        MarkingModified = c.modified;
        const QString other = ScanFiles::WriteScan(w.dir, QStringLiteral("dropped.dzt"));
        const QString target = w.dir.Path(QStringLiteral("saved.DZM"));
        // The save dialog's answer, used only when the markings are saved.
        w.dialogs.saveFiles.push_back(target);
        QMimeData data;
        data.setUrls({QUrl::fromLocalFile(other)});
        QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(w.form.get(), &enter);
        EXPECT_TRUE(enter.isAccepted());
        QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
        // Answers are consumed in order: the save question first when markings are modified, then
        // the new-window question.
        w.dialogs.yesNo.assign(c.answers.begin(), c.answers.end());
        QApplication::sendEvent(w.form.get(), &drop);
        QStringList asked;
        for (const auto &shown : w.dialogs.shown)
            if (shown.caption == QStringLiteral("WARNING") || shown.caption == QStringLiteral("CHOICE"))
                asked << shown.caption;
        EXPECT_EQ(asked, c.captions);
        EXPECT_EQ(w.form->LabelFN->Caption(), QString::fromUtf8(c.shownAfter));
        // Only the Yes answer writes the marking file; the scan shown then stays "first.dzt".
        EXPECT_EQ(QFileInfo::exists(target), c.saved);
    }
}

}  // namespace
