// The save command and closing, driven through the window's buttons and its
// close path: a save never targets the marking file of a scan the window no
// longer shows, a failed save never loses the markings at closing, and the
// marking file is written under the chosen name with ".DZM".
#include "dialogs/Fmin.h"
#include "scan/DzmContent.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/WindowClicks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

const QString kSavePrompt = QStringLiteral("마킹이 수정되었습니다.\n\n저장하시겠습니까?");
const QString kSaveFailed = QStringLiteral("마킹 자료 저장 실패!");
const QString kSaved = QStringLiteral("자료 저장 완료!");

// A shown window that opened dir/name through the open button.
struct OpenedWindow : MainWindowFixture {
    TestDir dir;
    TF1 &w;
    explicit OpenedWindow(const QString &name = QStringLiteral("line.dzt")) : w(*form)
    {
        ScanFiles::WriteScan(dir, name);
        w.show();
        QApplication::processEvents();
    }
    ~OpenedWindow() { w.hide(); }
    void OpenByButton(const QString &path)
    {
        dialogs.openFiles.push_back({path});
        w.AdvGlowButton20->click();
    }
    QStringList Texts() const
    {
        QStringList texts;
        for (const auto &s : dialogs.shown)
            texts << s.text;
        return texts;
    }
};

// The broken files an operator may pick by mistake; each is refused with
// "DZT 열기 실패" after the window was emptied.
enum class Broken { NotAScan, Empty, HeaderCutOff };

QString WriteBroken(const OpenedWindow &s, Broken kind)
{
    switch (kind) {
    case Broken::NotAScan: return s.dir.Write(QStringLiteral("notes.dzt"), {'h', 'e', 'l', 'l', 'o', '\n', 1, 2});
    case Broken::Empty: return s.dir.Write(QStringLiteral("empty.dzt"), {});
    case Broken::HeaderCutOff: {
        const QString path = ScanFiles::WriteScan(s.dir, QStringLiteral("cut.dzt"));
        QFile file(path);
        EXPECT_TRUE(file.resize(100));
        return path;
    }
    }
    return {};
}

TEST(SaveAfterAFailedOpen, TheEarlierMarkingFileStaysByteForByte)
{
    for (Broken kind : {Broken::NotAScan, Broken::Empty, Broken::HeaderCutOff}) {
        for (bool listed : {false, true}) {
            SCOPED_TRACE(testing::Message() << "broken file " << int(kind) << (listed ? ", scan listed" : ""));
            OpenedWindow s(QStringLiteral("first.dzt"));
            const QString scan = s.dir.Path(QStringLiteral("first.dzt"));
            const QString dzm = s.dir.Write(QStringLiteral("first.DZM"), ScanFiles::BinaryMarking(scan));
            const QByteArray before = FileBytes(dzm);
            if (listed) {  // the scan in the file list, the list shown
                s.w.GridFiles->SetCell(0, 1, QStringLiteral("1"));
                s.w.GridFiles->SetCell(1, 1, QStringLiteral("first.dzt"));
                s.w.GridFiles->SetCell(2, 1, scan);
                s.w.AdvGlowButton3->click();
                ASSERT_FALSE(s.w.Panel7->isHidden());
            }
            s.OpenByButton(scan);
            ASSERT_EQ(s.w.ScanLoaded, 1);
            ASSERT_EQ(MarkerCount(s.w), 2);

            // A hurried operator: "open here", "overwrite" and whatever name
            // the save dialog proposes.
            s.dialogs.anyYesNo = [](const QString &text) { return text.startsWith(QStringLiteral("기존 파일")); };
            s.dialogs.anySaveFile = [](const Dialogs::FileRequest &request) { return request.initialPath; };
            s.OpenByButton(WriteBroken(s, kind));
            ASSERT_TRUE(s.Texts().contains(QStringLiteral("DZT 열기 실패")));
            EXPECT_EQ(s.w.ScanLoaded, 0);

            for (const QString &shown : {s.w.LabelFN->Caption(), s.w.LabelFN->Hint(), s.w.windowTitle()})
                EXPECT_FALSE(shown.contains(QStringLiteral("first"))) << shown.toStdString();
            for (int r = 0; r < s.w.GridH->RowCount(); ++r)
                EXPECT_FALSE(s.w.GridH->Cell(2, r).contains(QStringLiteral("first"))) << "header row " << r;

            s.w.AdvGlowButton5->click();
            EXPECT_EQ(FileBytes(dzm), before);
            EXPECT_FALSE(s.Texts().contains(kSaved));
        }
    }
}

// Closing with modified markings, answering Yes, and a save that does not
// happen: the window stays with its scan and markings, and a later close
// that saves goes through.
TEST(CloseWithModifiedMarkings, AFailedSaveKeepsTheWindowAndItsMarkings)
{
    const struct {
        const char *what;
        const char *target;      // relative to the test folder; empty: the save dialog is cancelled
        bool directoryInTheWay;  // a folder stands at the target
        bool failureShown;
    } cases[] = {
        {"folder missing", "no/such/folder/line.DZM", false, true},
        {"directory in the way", "line.DZM", true, true},
        {"save dialog cancelled", "", false, false},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.what);
        OpenedWindow s;
        TF1 &w = s.w;
        s.OpenByButton(s.dir.Path(QStringLiteral("line.dzt")));
        ASSERT_EQ(w.ScanLoaded, 1);
        w.N8->trigger();  // marking mode
        Click(w.Image321, {30, 40});
        Click(w.Image321, {70, 90});
        ASSERT_EQ(MarkerCount(w), 2);
        ASSERT_TRUE(MarkingModified);
        const QString first = w.Grid1->Cell(4, 1);
        if (c.directoryInTheWay) {
            ASSERT_TRUE(QDir(s.dir.Path(QString())).mkdir(QString::fromUtf8(c.target)));
        }
        const QString target = *c.target ? s.dir.Path(QString::fromUtf8(c.target)) : QString();
        s.dialogs.shown.clear();
        s.dialogs.yesNo.push_back(true);
        s.dialogs.saveFiles.push_back(target);

        EXPECT_FALSE(w.close());
        QApplication::processEvents();
        EXPECT_TRUE(w.isVisible());
        QStringList expected{kSavePrompt, QStringLiteral("계측 DZM 파일|*.DZM")};
        if (c.failureShown)
            expected << kSaveFailed;
        EXPECT_EQ(s.Texts(), expected);
        ASSERT_NE(MainScan, nullptr);
        ASSERT_NE(MainZoneGain, nullptr);
        ASSERT_NE(MainColorMap, nullptr);
        EXPECT_EQ(w.ScanLoaded, 1);
        EXPECT_GT(MainScan->traceCount, 0);
        EXPECT_EQ(MarkerCount(w), 2);
        EXPECT_EQ(w.Grid1->Cell(4, 1), first);
        EXPECT_TRUE(MarkingModified);

        // Saved elsewhere this time: the close goes on.
        const QString elsewhere = s.dir.Path(QStringLiteral("kept.DZM"));
        s.dialogs.shown.clear();
        s.dialogs.yesNo.push_back(true);
        s.dialogs.saveFiles.push_back(elsewhere);
        EXPECT_FALSE(w.close()) << "the question comes from the event loop";
        QApplication::processEvents();
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(s.Texts(), (QStringList{kSavePrompt, QStringLiteral("계측 DZM 파일|*.DZM"), kSaved}));
        EXPECT_TRUE(QFile::exists(elsewhere));
        EXPECT_EQ(MainScan, nullptr);
    }
}

TEST(SaveCommand, TheChosenNameTakesTheMarkingExtension)
{
    const struct {
        const char *chosen;  // relative to the test folder
        const char *written;
    } cases[] = {
        {"b.markers", "b.DZM"},
        {"c.dzm", "c.DZM"},
        {"d.DzM", "d.DZM"},
        {"e.DZM", "e.DZM"},
        {"f", "f.DZM"},
        {"g.csv", "g.DZM"},
        {"h.tar.gz", "h.tar.DZM"},
        {"dotted.dir/i", "dotted.dir/i.DZM"},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.chosen);
        OpenedWindow s;
        s.OpenByButton(s.dir.Path(QStringLiteral("line.dzt")));
        ASSERT_EQ(s.w.ScanLoaded, 1);
        QDir(s.dir.Path(QString())).mkdir(QStringLiteral("dotted.dir"));
        const QStringList before = QDir(s.dir.Path(QString())).entryList(QDir::Files);
        s.dialogs.shown.clear();
        s.dialogs.saveFiles.push_back(s.dir.Path(QString::fromUtf8(c.chosen)));
        s.w.AdvGlowButton5->click();
        EXPECT_EQ(s.Texts(), (QStringList{QStringLiteral("계측 DZM 파일|*.DZM"), kSaved}));
        const QString written = s.dir.Path(QString::fromUtf8(c.written));
        EXPECT_TRUE(QFile::exists(written));
        EXPECT_TRUE(FileBytes(written).startsWith("DZM,2.2"));
        QStringList after = QDir(s.dir.Path(QString())).entryList(QDir::Files);
        after.removeOne(QString::fromUtf8(c.written));
        EXPECT_EQ(after, before) << "no other file is written";
        if (QString::fromUtf8(c.written).startsWith(QStringLiteral("dotted.dir/"))) {
            EXPECT_EQ(QDir(s.dir.Path(QStringLiteral("dotted.dir"))).entryList(QDir::Files),
                      QStringList{QStringLiteral("i.DZM")});
        }
    }
}

// The file dialog asks before replacing the name it was given; when the
// marking file goes under another name (the extension replaced), a file
// already there is replaced only after the program's own question.
TEST(SaveCommand, AFileUnderTheMarkingNameIsReplacedOnlyWhenTheOperatorSaysSo)
{
    const QString overwrite = QStringLiteral("기존 파일이 있습니다!\n\n덮어 쓰겠습니까?");
    const QString filter = QStringLiteral("계측 DZM 파일|*.DZM");
    const struct {
        const char *chosen;
        const char *existing;  // a marking file written earlier
        bool answer;           // to the question, when it comes
        bool asked;
        bool replaced;
    } cases[] = {
        {"b.markers", "b.DZM", false, true, false},
        {"b.markers", "b.DZM", true, true, true},
        {"c.dzm", "c.DZM", false, true, false},
        {"c.dzm", "c.DZM", true, true, true},
        {"e.DZM", "e.DZM", false, false, true},  // the file dialog asked already
        {"f.markers", nullptr, false, false, true},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.chosen) + (c.answer ? " yes" : " no"));
        OpenedWindow s;
        s.OpenByButton(s.dir.Path(QStringLiteral("line.dzt")));
        ASSERT_EQ(s.w.ScanLoaded, 1);
        const QString target = s.dir.Path(QString::fromUtf8(c.chosen)).section(QLatin1Char('.'), 0, -2) +
                               QStringLiteral(".DZM");
        const QByteArray earlier("DZM,2.2 an earlier marking file");
        if (c.existing)
            s.dir.Write(QString::fromUtf8(c.existing), std::vector<uint8_t>(earlier.begin(), earlier.end()));
        MarkingModified = true;
        s.dialogs.shown.clear();
        s.dialogs.saveFiles.push_back(s.dir.Path(QString::fromUtf8(c.chosen)));
        if (c.asked)
            s.dialogs.yesNo.push_back(c.answer);
        s.w.AdvGlowButton5->click();
        QStringList expected{filter};
        if (c.asked)
            expected << overwrite;
        if (c.replaced)
            expected << kSaved;
        EXPECT_EQ(s.Texts(), expected);
        EXPECT_EQ(FileBytes(target).startsWith("DZM,2.2") && FileBytes(target) != earlier, c.replaced);
        if (!c.replaced) {
            EXPECT_EQ(FileBytes(target), earlier) << "the earlier file stays byte for byte";
            EXPECT_TRUE(MarkingModified) << "the markings are not saved";
        }
        const QString chosen = s.dir.Path(QString::fromUtf8(c.chosen));
        if (chosen != target) {
            EXPECT_FALSE(QFile::exists(chosen)) << "nothing is written under the chosen name itself";
        }
    }
}

// What a save calls done opens again with its markers. The operator types a
// dielectric constant, clicks a marker into the image and saves, twice over,
// reopening after each save: a constant under which the scan's depths would
// pass the 10^9 m a marking file holds, or whose stored text would not read
// back as a number, is refused and changes nothing.
TEST(SaveCommand, WhatASaveCallsDoneOpensAgain)
{
    // A typed value the marking file could not keep is refused with a
    // message and changes nothing; the markings placed after it save and
    // open again, every time.
    const QString dielectricOutOfRange = QStringLiteral("유전율이 허용 범위를 벗어났습니다.");
    const QString gainOutOfRange = QStringLiteral("게인이 허용 범위를 벗어났습니다.");
    const struct {
        bool gain;
        const char *typed;
        const QString &message;
    } cases[] = {
        {false, "1e-20", dielectricOutOfRange},
        {false, "1e-100", dielectricOutOfRange},
        {false, "1e-300", dielectricOutOfRange},
        {false, "1.7976931348623157e308", dielectricOutOfRange},
        {true, "1.7976931348623157e308", gainOutOfRange},
        {true, "-1.7976931348623157e308", gainOutOfRange},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(std::string(c.gain ? "gain " : "dielectric ") + c.typed);
        OpenedWindow s;
        const QString scan = s.dir.Path(QStringLiteral("line.dzt"));
        const QString dzm = s.dir.Path(QStringLiteral("line.DZM"));
        s.OpenByButton(scan);
        ASSERT_EQ(s.w.ScanLoaded, 1);
        ASSERT_EQ(MarkerCount(s.w), 0);
        const QString hint = s.w.btnURATE->Hint();
        const QString gainCaption = s.w.btnGain->Caption();
        const double gain = MainScan->gain;
        s.dialogs.shown.clear();
        s.dialogs.modal.push_back([&c](QDialog &dialog) {
            TFIn &input = dynamic_cast<TFIn &>(dialog);
            (c.gain ? input.Edit2 : input.Edit1)->setText(QString::fromLatin1(c.typed));
            return int(QDialog::Accepted);
        });
        (c.gain ? s.w.btnGain : s.w.btnURATE)->click();
        EXPECT_TRUE(s.Texts().contains(c.message)) << s.Texts().join(QLatin1Char('|')).toStdString();
        EXPECT_EQ(s.w.btnURATE->Hint(), hint);
        EXPECT_EQ(s.w.btnGain->Caption(), gainCaption);
        EXPECT_EQ(MainScan->gain, gain);
        s.w.cbMarking->click();
        ASSERT_TRUE(s.w.cbMarking->Checked());
        for (int round = 1; round <= 2; ++round) {
            SCOPED_TRACE(round);
            Click(s.w.Image321, QPoint(40 * round, s.w.Image321->height() / 2));
            ASSERT_EQ(MarkerCount(s.w), round);
            const QString depth = s.w.Grid1->Cell(5, round);
            s.dialogs.shown.clear();
            s.dialogs.saveFiles.push_back(dzm);
            s.w.AdvGlowButton5->click();
            EXPECT_TRUE(s.Texts().contains(kSaved)) << s.Texts().join(QLatin1Char('|')).toStdString();
            s.dialogs.shown.clear();
            s.dialogs.yesNo.push_back(false);  // "새창에서 열까요?": here
            s.OpenByButton(scan);
            EXPECT_FALSE(s.Texts().contains(QStringLiteral("DZM 마킹파일 열기 실패.")));
            EXPECT_EQ(MarkerCount(s.w), round);
            EXPECT_EQ(s.w.Grid1->Cell(5, round), depth);
            if (MarkerCount(s.w) != round)
                break;
        }
    }
}

// A window holding what the marking reader would refuse (a marker beyond
// 10^9 m, more markers than a marking file holds, a gain caption whose text
// the next open could not read back, depths of a scan whose header gives an
// absurd range) does not save:
// the save says so and the earlier marking file stays byte for byte.
TEST(SaveCommand, ContentTheReaderWouldRefuseIsNotSaved)
{
    const struct {
        const char *label;
        std::function<void(OpenedWindow &)> open;
    } cases[] = {
        {"a marker 2e9 m deep", [](OpenedWindow &s) {
             s.OpenByButton(s.dir.Path(QStringLiteral("line.dzt")));
             s.w.Grid1->SetCell(4, 1, QStringLiteral("1"));
             s.w.Grid1->SetCell(5, 1, QStringLiteral("2000000000"));
         }},
        {"one marker more than a marking file holds", [](OpenedWindow &s) {
             ScanFiles::WriteTextMarking(s.dir, QStringLiteral("line.DZM"), ScanFiles::ManyMarkerLines(kDzmMaxMarkers));
             s.OpenByButton(s.dir.Path(QStringLiteral("line.dzt")));
             ASSERT_EQ(MarkerCount(s.w), kDzmMaxMarkers);
             s.w.Grid1->SetCell(4, kDzmMaxMarkers + 1, QStringLiteral("1"));
             s.w.Grid1->SetCell(5, kDzmMaxMarkers + 1, QStringLiteral("0.5"));
             ASSERT_EQ(MarkerCount(s.w), kDzmMaxMarkers + 1);
         }},
        {"a gain whose text reads back past the largest double", [](OpenedWindow &s) {
             s.OpenByButton(s.dir.Path(QStringLiteral("line.dzt")));
             s.w.btnGain->SetCaption(QStringLiteral("1.7976931348623157e308"));
         }},
        {"a scan range of 1e30 ns", [](OpenedWindow &s) {
             DztSynth::Params p = ScanFiles::SmallScan();
             p.rangeNs = 1e30f;
             s.OpenByButton(s.dir.WriteScan(QStringLiteral("line.dzt"), p));
             ASSERT_GT(MainScan->depthEnd, 1e9);
         }},
    };
    for (const auto &c : cases) {
        SCOPED_TRACE(c.label);
        OpenedWindow s;
        ASSERT_NO_FATAL_FAILURE(c.open(s));
        ASSERT_EQ(s.w.ScanLoaded, 1);
        const QString dzm = s.dir.Path(QStringLiteral("line.DZM"));
        const QByteArray earlier("DZM,2.2 an earlier marking file");
        s.dir.Write(QStringLiteral("line.DZM"), std::vector<uint8_t>(earlier.begin(), earlier.end()));
        MarkingModified = true;
        s.dialogs.shown.clear();
        s.dialogs.saveFiles.push_back(dzm);
        s.w.AdvGlowButton5->click();
        EXPECT_EQ(s.Texts(), (QStringList{QStringLiteral("계측 DZM 파일|*.DZM"), kSaveFailed}));
        EXPECT_EQ(FileBytes(dzm), earlier);
        EXPECT_TRUE(MarkingModified);
        EXPECT_EQ(QDir(s.dir.Path(QString())).entryList(QDir::Files),
                  (QStringList{QStringLiteral("line.DZM"), QStringLiteral("line.dzt")}));
    }
}

// The marker table never holds more markers than a marking file takes, so
// what the window holds always saves: once it holds kDzmMaxMarkers, a click
// in marking mode adds no marker and leaves the markings unmodified; one
// below, the click adds the last one.
TEST(MarkingClicks, AddNoMarkerPastWhatAMarkingFileHolds)
{
    for (int count : {kDzmMaxMarkers - 1, kDzmMaxMarkers}) {
        SCOPED_TRACE(count);
        OpenedWindow s;
        const QString dzm = ScanFiles::WriteTextMarking(s.dir, QStringLiteral("line.DZM"),
                                                        ScanFiles::ManyMarkerLines(count));
        s.OpenByButton(s.dir.Path(QStringLiteral("line.dzt")));
        ASSERT_EQ(s.w.ScanLoaded, 1);
        ASSERT_EQ(MarkerCount(s.w), count);
        ASSERT_FALSE(MarkingModified);
        s.w.cbMarking->click();
        ASSERT_TRUE(s.w.cbMarking->Checked());
        // The file's markers lie beyond the scan's end: the click meets none.
        Click(s.w.Image321, QPoint(40, s.w.Image321->height() / 2));
        EXPECT_EQ(MarkerCount(s.w), kDzmMaxMarkers);
        EXPECT_EQ(MarkingModified, count < kDzmMaxMarkers);
        s.dialogs.shown.clear();
        s.dialogs.saveFiles.push_back(dzm);
        s.w.AdvGlowButton5->click();
        EXPECT_TRUE(s.Texts().contains(kSaved)) << s.Texts().join(QLatin1Char('|')).toStdString();
    }
}

}  // namespace
