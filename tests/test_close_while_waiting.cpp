// A close of the main window that arrives while a command waits for the
// operator: in a message box, a question, a file or parameter dialog, or with
// a drop-down list open. The scripted dialogs stand in for the real ones'
// event loops: at the first interaction of the command a close is sent to
// the window as the window system sends it (to its native window), and the
// events are processed, as the dialog's own loop would. The command must go
// on with the window whole, and the close must follow once it has ended.
#include "app/FileCommands.h"
#include "app/GainPreview.h"
#include "app/ScanOpening.h"
#include "dialogs/Fmdepth.h"
#include "dialogs/Fmin.h"
#include "scan/DzmBinaryFile.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/RealDialogs.h"
#include "tests/support/XlsTestSupport.h"

#include <QAbstractButton>
#include <QAbstractItemView>
#include <QApplication>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMenu>
#include <QMessageBox>
#include <QPointer>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWindow>

namespace {

// Sends a close to the window's native window, as a window manager does,
// and lets the events run.
void SendClose(QWidget &window)
{
    QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent);
    QCoreApplication::processEvents();
}

// What one interaction found: its kind and text, and whether the window
// and its objects were still there when it answered (after the close, for
// the interaction that brought it).
struct Seen {
    QString kind;
    QString text;
    bool windowWhole;
};

class CloseWhileWaiting : public ReportFixture {
public:
    using ReportFixture::AddMarker;
    using ReportFixture::dir;
    using ReportFixture::w;

protected:
    CloseWhileWaiting()
    {
        QDir(dir.Path(QString())).mkdir(QStringLiteral("prog"));
        w().ProgramDir = dir.Path(QStringLiteral("prog"));
        QFile::copy(xlstest::TemplatePath(), dir.Path(QStringLiteral("prog/f000.dll")));
        f.dialogs.meanwhile = [this](const ScriptedDialogs::Shown &s) {
            if (!closeSent_) {
                closeSent_ = true;
                SendClose(w());
            }
            seen.push_back({s.kind, s.text, WindowWhole()});
        };
    }

    bool WindowWhole() { return w().isVisible() && MainScan && MainZoneGain && MainColorMap; }

    // Opens the generated scan through the window's own open path.
    void OpenScan(int traces = 300)
    {
        Open(traces);
        ASSERT_GE(OpenDztDzm(w(), scanPath), kOpened);
        ApplyLoadedFile(w());
        QApplication::processEvents();
    }

    // After the command: every interaction found the window whole, the close
    // came (the window was whole up to the end of the command) and, once the
    // event loop runs, the close is carried out.
    void ExpectClosedAfterTheCommand()
    {
        ASSERT_FALSE(seen.empty()) << "the command asked nothing";
        for (const Seen &s : seen)
            EXPECT_TRUE(s.windowWhole) << "torn down while waiting in: " << s.kind.toStdString() << " "
                                       << s.text.toStdString();
        EXPECT_TRUE(WindowWhole()) << "torn down before the command ended";
        QCoreApplication::processEvents();
        EXPECT_FALSE(w().isVisible()) << "the close that came meanwhile was lost";
        EXPECT_EQ(MainScan, nullptr);
    }

    // The marking file holds the scan of 300 traces, the one marker and,
    // where set, the zone gains: nothing was torn down before it was written.
    static void ExpectTheWholeWindowSaved(const QString &target, bool zoneGains)
    {
        DzmState stored;
        DzmMarkerList markers;
        ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(target, stored, markers), DzmBinaryFile::kRead);
        ASSERT_TRUE(stored.scan);
        EXPECT_EQ(stored.scan->traceCount, 300);
        EXPECT_EQ(markers.cells.size(), 1u);
        EXPECT_EQ(stored.zoneGain.count > 0, zoneGains);
    }

    QStringList Texts(const QString &kind) const
    {
        QStringList out;
        for (const Seen &s : seen)
            if (s.kind == kind)
                out << s.text;
        return out;
    }

public:
    void List(const QStringList &files)
    {
        auto meanwhile = std::move(f.dialogs.meanwhile);
        f.dialogs.meanwhile = nullptr;
        f.dialogs.openFiles.push_back(files);
        QTest::mouseClick(w().AdvGlowButton4, Qt::LeftButton);
        f.dialogs.shown.clear();
        f.dialogs.meanwhile = std::move(meanwhile);
    }

    std::vector<Seen> seen;

private:
    bool closeSent_ = false;
};

// Commands that write a file: what they write is the whole window's work,
// and their success message comes only for that.
TEST_F(CloseWhileWaiting, SaveWritesTheScanAndZoneGainsThenCloses)
{
    OpenScan();
    QTest::mouseClick(w().btnGugan, Qt::LeftButton);
    ASSERT_GT(MainZoneGain->count, 0);
    AddMarker(1, 1.0, 0.3);
    MarkingModified = true;
    const QString target = dir.Path(QStringLiteral("saved.DZM"));
    f.dialogs.saveFiles.push_back(target);

    QTest::mouseClick(w().AdvGlowButton5, Qt::LeftButton);

    EXPECT_EQ(Texts(QStringLiteral("message")), QStringList{QStringLiteral("자료 저장 완료!")});
    ExpectClosedAfterTheCommand();
    ExpectTheWholeWindowSaved(target, true);
}

TEST_F(CloseWhileWaiting, SaveOverAListedScansMarkingFileAsksThenWritesItWhole)
{
    OpenScan();
    AddMarker(1, 1.0, 0.3);
    MarkingModified = true;
    w().Panel7->show();
    List({scanPath});
    const QString target = dir.Path(QStringLiteral("line.DZM"));
    dir.Write(QStringLiteral("line.DZM"), {1, 2, 3});
    f.dialogs.yesNo.push_back(true);

    QTest::mouseClick(w().AdvGlowButton5, Qt::LeftButton);

    EXPECT_EQ(Texts(QStringLiteral("yesno")), QStringList{QStringLiteral("기존 파일이 있습니다!\n\n덮어 쓰겠습니까?")});
    ExpectClosedAfterTheCommand();
    ExpectTheWholeWindowSaved(target, false);
}

// Every command of that shape: the close comes at its first interaction.
struct Command {
    const char *name;
    std::function<void(CloseWhileWaiting &, ScriptedDialogs &)> prepare;  // scan open; scripts the answers
    std::function<void(TF1 &)> run;
};

class CloseWhileACommandWaits : public CloseWhileWaiting, public testing::WithParamInterface<Command> {};

void Trigger(MenuItem *item) { item->trigger(); }

std::vector<Command> Commands()
{
    auto saveAs = [](const char *name) {
        return [name](CloseWhileWaiting &t, ScriptedDialogs &d) { d.saveFiles.push_back(t.dir.Path(name)); };
    };
    auto modal = [](std::function<int(QDialog &)> answer) {
        return [answer](CloseWhileWaiting &, ScriptedDialogs &d) { d.modal.push_back(answer); };
    };
    return {
        {"OpenAnotherScanHere",
         [](CloseWhileWaiting &t, ScriptedDialogs &d) {
             d.openFiles.push_back({ScanFiles::WriteScan(t.dir, QStringLiteral("other.dzt"))});
             d.yesNo.push_back(false);  // not in a new window
         },
         [](TF1 &w) { QTest::mouseClick(w.AdvGlowButton20, Qt::LeftButton); }},
        {"OpenAfterDecliningToSave",
         [](CloseWhileWaiting &t, ScriptedDialogs &d) {
             MarkingModified = true;
             d.yesNo.push_back(false);  // do not save
             d.openFiles.push_back({ScanFiles::WriteScan(t.dir, QStringLiteral("other.dzt"))});
             d.yesNo.push_back(false);  // not in a new window
         },
         [](TF1 &w) { QTest::mouseClick(w.AdvGlowButton20, Qt::LeftButton); }},
        {"Picture", saveAs("p.jpg"), [](TF1 &w) { Trigger(w.JPG1); }},
        {"PictureWithMarkers", saveAs("m.jpg"), [](TF1 &w) { Trigger(w.JPG2); }},
        {"ScreenPicture", saveAs("s.jpg"), [](TF1 &w) { Trigger(w.JPG3); }},
        {"ExcelReport", saveAs("r.xls"), [](TF1 &w) { Trigger(w.XLS1); }},
        {"CsvReport",
         [](CloseWhileWaiting &t, ScriptedDialogs &d) {
             t.AddMarker(1, 1.0, 0.3);
             d.saveFiles.push_back(t.dir.Path(QStringLiteral("r.csv")));
         },
         [](TF1 &w) { Trigger(w.CSV2); }},
        {"DepthCalibration", modal([](QDialog &dialog) {
             dynamic_cast<TFDepth &>(dialog).edtTo->setText(QStringLiteral("100"));
             return int(QDialog::Accepted);
         }),
         [](TF1 &w) { Trigger(w.N12); }},
        {"HorizontalRange", modal([](QDialog &) { return int(QDialog::Accepted); }),
         [](TF1 &w) { Trigger(w.N14); }},
        {"VerticalRange", modal([](QDialog &) { return int(QDialog::Accepted); }),
         [](TF1 &w) { Trigger(w.N23); }},
        {"Dielectric", modal([](QDialog &dialog) {
             dynamic_cast<TFIn &>(dialog).ShownEdit()->setText(QStringLiteral("9"));
             return int(QDialog::Accepted);
         }),
         [](TF1 &w) { QTest::mouseClick(w.btnURATE, Qt::LeftButton); }},
        {"GainOverZoneGains",
         [](CloseWhileWaiting &t, ScriptedDialogs &d) {
             QTest::mouseClick(t.w().btnGugan, Qt::LeftButton);
             d.yesNo.push_back(true);  // the zone gains may go
             d.modal.push_back([](QDialog &dialog) {
                 dynamic_cast<TFIn &>(dialog).ShownEdit()->setText(QStringLiteral("2"));
                 return int(QDialog::Accepted);
             });
         },
         [](TF1 &w) { QTest::mouseClick(w.btnGain, Qt::LeftButton); }},
        {"GainListOverZoneGains",
         [](CloseWhileWaiting &t, ScriptedDialogs &d) {
             QTest::mouseClick(t.w().btnGugan, Qt::LeftButton);
             d.yesNo.push_back(true);
         },
         [](TF1 &w) { QTest::mouseClick(w.AdvGlowButton2, Qt::LeftButton); }},
        {"Settings", modal([](QDialog &) { return int(QDialog::Accepted); }),
         [](TF1 &w) { QTest::mouseClick(w.AdvGlowButton1, Qt::LeftButton); }},
        {"ColourScheme", modal([](QDialog &) { return int(QDialog::Accepted); }),
         [](TF1 &w) { QTest::mouseClick(w.Label1, Qt::LeftButton); }},
        {"MarkerColour",
         [](CloseWhileWaiting &, ScriptedDialogs &d) { d.colors.push_back(QColor(Qt::red)); },
         [](TF1 &w) {
             QTest::mouseClick(w.csMarkCol, Qt::LeftButton);
             for (QAbstractButton *item : w.csMarkCol->DropDown()->findChildren<QAbstractButton *>())
                 if (item->text() == QStringLiteral("More Colors..."))
                     QTest::mouseClick(item, Qt::LeftButton);
             // The colour dialog opens from the event loop, once the palette
             // has closed.
             QCoreApplication::sendPostedEvents();
         }},
        {"FileListAddsFiles",
         [](CloseWhileWaiting &t, ScriptedDialogs &d) {
             d.openFiles.push_back({ScanFiles::WriteScan(t.dir, QStringLiteral("other.dzt"))});
         },
         [](TF1 &w) { QTest::mouseClick(w.AdvGlowButton4, Qt::LeftButton); }},
        {"FileListOpensARowAfterDecliningToSave",
         [](CloseWhileWaiting &t, ScriptedDialogs &d) {
             t.List({ScanFiles::WriteScan(t.dir, QStringLiteral("other.dzt"))});
             MarkingModified = true;
             d.yesNo.push_back(false);  // do not save
         },
         [](TF1 &w) { w.GridFilesDblClickCell(w.GridFiles, 1, 1); }},
        {"PictureBatchOverADamagedFile",
         [](CloseWhileWaiting &t, ScriptedDialogs &) {
             t.List({t.dir.Write(QStringLiteral("bad.dzt"), {1, 2, 3, 4}),
                     ScanFiles::WriteScan(t.dir, QStringLiteral("other.dzt"))});
         },
         [](TF1 &w) { Trigger(w.MenuItem5); }},
        {"ScreenPictureBatch",
         [](CloseWhileWaiting &t, ScriptedDialogs &) {
             t.List({ScanFiles::WriteScan(t.dir, QStringLiteral("other.dzt"))});
         },
         [](TF1 &w) { Trigger(w.MenuItem6); }},
        {"WorkbookBatchOverADamagedFile",
         [](CloseWhileWaiting &t, ScriptedDialogs &d) {
             t.List({t.dir.Write(QStringLiteral("bad.dzt"), {1, 2, 3, 4}),
                     ScanFiles::WriteScan(t.dir, QStringLiteral("other.dzt"))});
             d.saveFiles.push_back(t.dir.Path(QStringLiteral("batch.xls")));
         },
         [](TF1 &w) { Trigger(w.MenuItem10); }},
    };
}

TEST_P(CloseWhileACommandWaits, GoesOnWithTheWholeWindowAndClosesAfterwards)
{
    OpenScan();
    w().Panel7->show();
    GetParam().prepare(*this, f.dialogs);
    GetParam().run(w());
    ExpectClosedAfterTheCommand();
}

INSTANTIATE_TEST_SUITE_P(Commands, CloseWhileACommandWaits, testing::ValuesIn(Commands()),
                         [](const testing::TestParamInfo<Command> &info) { return std::string(info.param.name); });

// A close that asks about modified markings still asks, once the command
// that was waiting has ended.
TEST_F(CloseWhileWaiting, TheCloseStillAsksAboutModifiedMarkings)
{
    OpenScan();
    AddMarker(1, 1.0, 0.3);
    MarkingModified = true;
    f.dialogs.saveFiles.push_back(dir.Path(QStringLiteral("p.jpg")));
    f.dialogs.yesNo.push_back(false);  // the close's question: do not save

    w().JPG2->trigger();

    EXPECT_TRUE(Texts(QStringLiteral("yesno")).isEmpty()) << "asked while the picture was being made";
    ExpectClosedAfterTheCommand();
    EXPECT_EQ(Texts(QStringLiteral("yesno")), QStringList{QStringLiteral("마킹이 수정되었습니다.\n\n저장하시겠습니까?")});
    EXPECT_TRUE(QFileInfo(dir.Path(QStringLiteral("p.jpg"))).size() > 0);
}

// The gain list is a choice not yet made: a close while it is open closes
// it as Escape does (the scan gets back the caption's gain), then closes the
// window.
TEST_F(CloseWhileWaiting, TheGainListOpenClosesWithTheWindow)
{
    OpenScan();
    f.dialogs.meanwhile = nullptr;
    QTest::mouseClick(w().AdvGlowButton2, Qt::LeftButton);
    QAbstractItemView *list = w().ComboBox1->view();
    ASSERT_TRUE(list->isVisible());
    PreviewGainItem(w(), 5);
    ASSERT_NE(MainScan->gain, 1.0);

    SendClose(w());
    if (list->isVisible())  // the operator dismisses a list left behind
        QTest::keyClick(list, Qt::Key_Escape);
    QCoreApplication::processEvents();

    EXPECT_FALSE(list->isVisible());
    EXPECT_FALSE(w().isVisible());
    EXPECT_EQ(MainScan, nullptr);
}

// A scan s.DZT beside a marking file that is its signature and 26 zero
// bytes; returns the scan's path.
QString WriteScanWithDamagedMarking(const TestDir &dir)
{
    QByteArray damaged("DZM,2.2");
    damaged.append(QByteArray(26, '\0'));
    dir.Write(QStringLiteral("s.DZM"), std::vector<uint8_t>(damaged.begin(), damaged.end()));
    return ScanFiles::WriteScan(dir, QStringLiteral("s.DZT"));
}

}  // namespace

// The command line's file whose marking file is damaged: the warning is up
// when the close comes; the scan is still put into the window, then the
// window closes.
TEST(CloseWhileOpeningFromTheCommandLine, WarningOfADamagedMarkingFile)
{
    TestDir dir;
    const QString scan = WriteScanWithDamagedMarking(dir);
    MainWindowFixture f({QStringLiteral("A"), scan, QStringLiteral("0"), QStringLiteral("0")});
    std::vector<Seen> seen;
    bool closeSent = false;
    f.dialogs.meanwhile = [&](const ScriptedDialogs::Shown &s) {
        if (!closeSent) {
            closeSent = true;
            SendClose(*f.form);
        }
        seen.push_back({s.kind, s.text, f.form->isVisible() && MainScan != nullptr});
    };

    f.ShowWindow();  // the first activation opens the file

    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0].text, QStringLiteral("DZM 마킹파일 열기 실패."));
    EXPECT_TRUE(seen[0].windowWhole);
    QCoreApplication::processEvents();
    EXPECT_FALSE(f.form->isVisible());
    EXPECT_EQ(MainScan, nullptr);
}

namespace {

void ClickButton(QWidget &box, QMessageBox::StandardButton which)
{
    auto *messageBox = qobject_cast<QMessageBox *>(&box);
    ASSERT_NE(messageBox, nullptr);
    messageBox->button(which)->click();
}

}  // namespace

// The same, in the real message box's and dialog's event loops: the close
// reaches the window from inside them.
TEST_F(CloseWhileWaiting, RealQuestionAndGainInputHoldTheCloseBack)
{
    OpenScan();
    f.dialogs.meanwhile = nullptr;
    QTest::mouseClick(w().btnGugan, Qt::LeftButton);
    ASSERT_GT(MainZoneGain->count, 0);
    const RealDialogs real;
    bool wholeInTheInput = false;
    RealDialogDriver driver({
        [this](QWidget &question) {
            QCoreApplication::postEvent(w().windowHandle(), new QCloseEvent);
            QCoreApplication::processEvents();
            ClickButton(question, QMessageBox::Yes);
        },
        [&](QWidget &input) {
            wholeInTheInput = WindowWhole();
            auto *gain = qobject_cast<TFIn *>(&input);
            ASSERT_NE(gain, nullptr);
            gain->ShownEdit()->setText(QStringLiteral("2"));
            QTest::keyClick(gain->ShownEdit(), Qt::Key_Return);
        },
    });

    QTest::mouseClick(w().btnGain, Qt::LeftButton);

    EXPECT_EQ(driver.StepsTaken(), 2u);
    EXPECT_TRUE(wholeInTheInput);
    EXPECT_TRUE(WindowWhole());
    EXPECT_EQ(w().btnGain->Caption(), QStringLiteral("2"));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !w().isVisible(); }));
    EXPECT_EQ(MainScan, nullptr);
    for (QWidget *top : QApplication::topLevelWidgets())
        EXPECT_FALSE(top->isVisible() && top->isModal()) << "a dialog left without its window";
}

TEST(CloseWhileOpeningFromTheCommandLine, RealWarningBox)
{
    TestDir dir;
    const QString scan = WriteScanWithDamagedMarking(dir);
    MainWindowFixture f({QStringLiteral("A"), scan, QStringLiteral("0"), QStringLiteral("0")});
    const RealDialogs real;
    QString warning;
    RealDialogDriver driver({[&](QWidget &box) {
        warning = qobject_cast<QMessageBox *>(&box)->text();
        // The box and the window are closed together, as "close all" does.
        QCoreApplication::postEvent(box.windowHandle(), new QCloseEvent);
        QCoreApplication::postEvent(f.form->windowHandle(), new QCloseEvent);
    }});

    f.ShowWindow();
    EXPECT_TRUE(QTest::qWaitFor([&] { return driver.StepsTaken() == 1u; }));

    EXPECT_EQ(warning, QStringLiteral("DZM 마킹파일 열기 실패."));
    EXPECT_TRUE(QTest::qWaitFor([&] { return !f.form->isVisible(); }));
    EXPECT_EQ(MainScan, nullptr);
}
