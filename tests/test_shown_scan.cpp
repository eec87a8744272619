// The shown scan is known by the file it is: "저장", the file list and the
// batches recognise it whatever name it came in under (a relative name on
// the command line, "./" or "..", a handed-over "A" line, the open dialog, a
// drop) and whichever file of its pair the list names. The list is filled
// through its dialog with full names, as the real dialog gives them.
#include "app/ScanOpening.h"
#include "report/JpgPicture.h"
#include "scan/DzmBinaryFile.h"
#include "tests/support/MainWindowFixture.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/WindowClicks.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QMimeData>
#include <QMouseEvent>
#include <QRegularExpression>
#include <QUrl>

#include <gtest/gtest.h>

#include <optional>
#include <ostream>

namespace {

const QString kAskSave = QStringLiteral("마킹이 수정되었습니다.\n\n저장하시겠습니까?");
const QString kOverwrite = QStringLiteral("기존 파일이 있습니다!\n\n덮어 쓰겠습니까?");
const QString kSaved = QStringLiteral("자료 저장 완료!");

// The markers of a saved marking file, or -1 when it cannot be read.
int SavedMarkers(const QString &dzm)
{
    DzmState state;
    DzmMarkerList markers;
    if (DzmBinaryFile::ReadDzmBinary(dzm, state, markers) != DzmBinaryFile::kRead)
        return -1;
    return static_cast<int>(markers.cells.size());
}

// The program's working folder for one test, as when it is started from a
// folder; the earlier one comes back at the end.
class WorkingFolder {
public:
    explicit WorkingFolder(const QString &path) : before_(QDir::currentPath())
    {
        EXPECT_TRUE(QDir::setCurrent(path)) << path.toStdString();
    }
    ~WorkingFolder() { QDir::setCurrent(before_); }

private:
    QString before_;
};

// How the scan comes into the window.
enum class Source { CommandLine, HandedOver, OpenButton, Drop };

struct NameCase {
    const char *label;
    Source source;
    const char *workingFolder;  // within the test folder, where the scan is
    const char *name;           // as given; nullptr: the full native name
};

// A window showing dir/line.DZT, entered by the case's source, listed (only
// file of the list, the list shown) and given one unsaved marker by a click.
class ShownScan : public testing::TestWithParam<NameCase> {
protected:
    void SetUp() override
    {
        const NameCase &c = GetParam();
        QDir(dir.Path(QString())).mkdir(QStringLiteral("sub"));
        QDir(dir.Path(QString())).mkdir(QStringLiteral("ref"));
        scan = ScanFiles::WriteScan(dir, QStringLiteral("line.DZT"));
        dzm = dir.Path(QStringLiteral("line.DZM"));
        folder.emplace(dir.Path(QString::fromUtf8(c.workingFolder)));
        const QString name = c.name ? QString::fromUtf8(c.name) : QDir::toNativeSeparators(scan);
        if (c.source == Source::CommandLine)
            f.emplace(QStringList{name});
        else if (c.source == Source::HandedOver)
            f.emplace(QStringList{QStringLiteral("A"), name, QStringLiteral("10"), QStringLiteral("20")});
        else
            f.emplace();
        f->ShowWindow();
        Enter(c.source, name);
        ASSERT_EQ(w().ScanLoaded, 1);

        f->dialogs.openFiles.push_back({scan});
        w().AdvGlowButton4->click();
        w().AdvGlowButton3->click();
        ASSERT_FALSE(w().Panel7->isHidden());
        ASSERT_EQ(w().GridFiles->Cell(2, 1), scan);

        AddMarker({30, 40});
        ASSERT_EQ(MarkerCount(w()), 1);
        // Every question and save dialog is recorded and answered No or
        // cancelled.
        f->dialogs.anyYesNo = [this](const QString &text) {
            asked << text;
            return false;
        };
        f->dialogs.anySaveFile = [this](const Dialogs::FileRequest &) {
            asked << QStringLiteral("<save dialog>");
            return QString();
        };
        f->dialogs.shown.clear();
    }
    void TearDown() override
    {
        f.reset();
        folder.reset();
    }

    void Enter(Source source, const QString &name)
    {
        switch (source) {
        case Source::CommandLine:
        case Source::HandedOver: w().FormActivate(&w()); break;
        case Source::OpenButton:
            f->dialogs.openFiles.push_back({name});
            w().AdvGlowButton20->click();
            break;
        case Source::Drop: {
            QMimeData data;
            data.setUrls({QUrl::fromLocalFile(name)});
            QDragEnterEvent enter(QPoint(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w(), &enter);
            QDropEvent drop(QPointF(10, 10), Qt::CopyAction, &data, Qt::LeftButton, Qt::NoModifier);
            QApplication::sendEvent(&w(), &drop);
            break;
        }
        }
        QApplication::processEvents();
    }
    void AddMarker(QPoint at)
    {
        if (!w().N8->Checked())
            w().N8->trigger();  // marking mode
        Click(w().Image321, at);
        ASSERT_TRUE(MarkingModified);
    }
    // The picture with markers of the window as it stands, as the batch
    // names it (the name is stamped on it).
    QByteArray Reference()
    {
        const QString path = dir.Path(QStringLiteral("ref/line.JPG"));
        EXPECT_TRUE(SaveImageJpg(w(), path, true, false));
        return FileBytes(path);
    }
    // The picture the batch of pictures with markers made of line.DZT.
    QByteArray BatchPicture() const
    {
        const QRegularExpression name(QStringLiteral("^JPG_M_\\d{12}$"));
        for (const QString &entry : QDir(dir.Path(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (name.match(entry).hasMatch())
                return FileBytes(QDir(dir.Path(entry)).filePath(QStringLiteral("line.JPG")));
        return "<no batch folder>";
    }
    // The batch of pictures with markers over the list: it asks nothing,
    // marks the row done and pictures the window as it stands.
    void ExpectTheBatchToPictureTheWindowAsItStands(const char *what)
    {
        const QByteArray shown = Reference();
        w().MenuItem5->trigger();
        EXPECT_EQ(asked, QStringList());
        EXPECT_EQ(w().GridFiles->Cell(0, 1), QStringLiteral("0"));
        EXPECT_TRUE(BatchPicture() == shown) << what;
    }
    void RemoveBatchFolders() const
    {
        for (const QString &entry : QDir(dir.Path(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (entry.startsWith(QStringLiteral("JPG_M_")))
                QDir(dir.Path(entry)).removeRecursively();
    }
    QStringList Texts() const
    {
        QStringList out;
        for (const auto &s : f->dialogs.shown)
            out << s.text;
        return out;
    }

    TF1 &w() { return *f->form; }
    TestDir dir;
    QString scan, dzm;
    QStringList asked;
    std::optional<WorkingFolder> folder;
    std::optional<MainWindowFixture> f;
};

TEST_P(ShownScan, TheWindowNamesItsScanByItsFullName)
{
    EXPECT_EQ(w().LabelFN->Hint(), QDir::toNativeSeparators(scan));
    EXPECT_EQ(w().LabelFN->Caption(), QStringLiteral("line.DZT"));
}

// A batch over a list of the shown scan alone replaces nothing: it asks
// nothing and pictures the scan as it stands, unsaved marker included.
TEST_P(ShownScan, ABatchOverTheShownScanAsksNothingAndPicturesItAsItStands)
{
    ExpectTheBatchToPictureTheWindowAsItStands("the picture holds the unsaved marker");
    EXPECT_EQ(MarkerCount(w()), 1);
    EXPECT_TRUE(MarkingModified);
}

// "저장" with the list shown writes beside the listed scan, without a dialog.
TEST_P(ShownScan, SaveWritesBesideTheListedScan)
{
    w().AdvGlowButton5->click();
    EXPECT_EQ(asked, QStringList());
    EXPECT_EQ(Texts(), QStringList{kSaved});
    EXPECT_EQ(SavedMarkers(dzm), 1);
    EXPECT_EQ(w().GridFiles->Cell(1, 1), QStringLiteral("line.DZM"));
    EXPECT_EQ(w().GridFiles->Cell(2, 1), dzm);
    EXPECT_FALSE(MarkingModified);
}

// After a save the row names line.DZM while the window shows line.DZT: the
// pair is still the shown scan, for the batch and for the next save.
TEST_P(ShownScan, AfterASaveTheListedMarkingFileStillNamesTheShownScan)
{
    w().AdvGlowButton5->click();
    ASSERT_EQ(w().GridFiles->Cell(2, 1), dzm);
    AddMarker({70, 90});
    ASSERT_EQ(MarkerCount(w()), 2);
    f->dialogs.shown.clear();

    ExpectTheBatchToPictureTheWindowAsItStands("the picture holds the marker added after the save");
    EXPECT_EQ(MarkerCount(w()), 2);
    ASSERT_TRUE(MarkingModified);

    f->dialogs.shown.clear();
    f->dialogs.yesNo = {true};  // the file saved before is replaced
    w().AdvGlowButton5->click();
    EXPECT_EQ(asked, QStringList());
    EXPECT_EQ(Texts(), (QStringList{kOverwrite, kSaved})) << "beside the listed scan, no save dialog";
    EXPECT_EQ(SavedMarkers(dzm), 2);
    EXPECT_EQ(w().GridFiles->Cell(2, 1), dzm);
}

INSTANTIATE_TEST_SUITE_P(
    Names, ShownScan,
    testing::Values(NameCase{"CommandLineRelative", Source::CommandLine, "", "line.DZT"},
                    NameCase{"CommandLineDotSlash", Source::CommandLine, "", "./line.DZT"},
                    NameCase{"CommandLineFromASubfolder", Source::CommandLine, "sub", "../line.DZT"},
                    NameCase{"CommandLineMarkingExtension", Source::CommandLine, "", "line.dzm"},
                    NameCase{"HandedOverRelative", Source::HandedOver, "", "line.DZT"},
                    NameCase{"OpenDialogDotDot", Source::OpenButton, "", "sub/../line.DZT"},
                    NameCase{"OpenDialogFullName", Source::OpenButton, "sub", nullptr},
                    NameCase{"DroppedFullName", Source::Drop, "sub", nullptr}),
    [](const auto &info) { return std::string(info.param.label); });

// Files named relatively on the command line: this window opens the first,
// and the new instance gets the other by its full name, which holds
// wherever that instance runs.
TEST(ShownScanNames, NewInstancesGetFullNames)
{
    TestDir dir;
    const QString a = ScanFiles::WriteScan(dir, QStringLiteral("a.DZT"));
    const QString b = ScanFiles::WriteScan(dir, QStringLiteral("b.DZT"));
    WorkingFolder folder(dir.Path(QString()));
    MainWindowFixture f({QStringLiteral("a.DZT"), QStringLiteral("./b.DZT")});
    f.form->ProgramDir = dir.Path(QString());
    QFile(QDir(f.form->ProgramDir).filePath(ProgramFileName())).open(QIODevice::WriteOnly);
    f.form->FormActivate(f.form.get());
    EXPECT_EQ(f.form->LabelFN->Hint(), QDir::toNativeSeparators(a));
    ASSERT_EQ(f.dialogs.started.size(), 1u);
    EXPECT_EQ(f.dialogs.started[0].arguments,
              (QStringList{QStringLiteral("A"), QDir::toNativeSeparators(b), QStringLiteral("25"), QStringLiteral("50")}));
}

}  // namespace
