// The file list's batch exports: pictures, screen pictures and the batch
// workbook over a list of generated scans (one with a binary marking file,
// one damaged), the statuses in the list, the folders, the messages; and the
// double click that opens a listed file.
#include "app/FileCommands.h"
#include "app/ScanOpening.h"
#include "report/BatchPaths.h"
#include "report/JpgPicture.h"
#include "scan/DzmBinaryFile.h"
#include "tests/support/PictureLimits.h"
#include "tests/support/QtPrinters.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/ScanFiles.h"
#include "tests/support/XlsTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <QRegularExpression>

namespace {

QByteArray Bytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Each test starts with a program folder holding a copy of the build's workbook template and two
// scans from WriteScan, a.dzt and b.dzt. b also gets a binary marking file written from it, b.DZM.
// The fourth file, bad.dzt, is four bytes. Each test lists some of these files, runs a batch, and
// checks the list's statuses, the dialogs recorded by the fakes, and the folders made beside the
// scans.
class BatchExports : public ReportFixture {
protected:
    BatchExports()
    {
        // Reads a whole file, or gives an empty array when it cannot be opened. A missing picture
        // then compares unequal to any non-empty reference instead of stopping the test.
        QDir(dir.Path(QString())).mkdir(QStringLiteral("prog"));
        // The batch workbook looks for its template under ProgramDir.
        // WorkbookRefusalsAndAFailedBlock depends on this when it removes or replaces
        // prog/f000.dll.
        w().ProgramDir = dir.Path(QStringLiteral("prog"));
        QFile::copy(xlstest::TemplatePath(), dir.Path(QStringLiteral("prog/f000.dll")));
        w().Panel7->show();
        a = ScanFiles::WriteScan(dir, QStringLiteral("a.dzt"));
        b = ScanFiles::WriteScan(dir, QStringLiteral("b.dzt"));
        // The marking file is made from b so that it fits b. The marker comparison, the workbook
        // block rows 63 to 65 and the double click all count on b opening with markers.
        dir.Write(QStringLiteral("b.DZM"), ScanFiles::BinaryMarking(b));
        // Four bytes cannot be read as a scan, so every batch warns once at this row and leaves
        // its status as it was.
        bad = dir.Write(QStringLiteral("bad.dzt"), {1, 2, 3, 4});
    }

    // Fills the list through its button.
    void List(const QStringList &files)
    {
        // The fake open-files dialog answers the button with this list. The shown dialogs are
        // cleared afterwards so that Texts() holds only what the batch itself shows.
        f.dialogs.openFiles.push_back(files);
        w().AdvGlowButton4Click(w().AdvGlowButton4);
        f.dialogs.shown.clear();
    }
    void OpenHere(const QString &path)
    {
        // An ASSERT in a void helper returns only from the helper. The >= accepts any open result
        // at or above kOpened.
        ASSERT_GE(OpenDztDzm(w(), path), kOpened);
        ApplyLoadedFile(w());
        // Pending events are processed so the window shows the loaded scan before a reference
        // picture or a batch uses it.
        QApplication::processEvents();
    }

    // Reads column 0 of list rows 1 to rows; row 0 is the header. In the tests, the rows of a
    // batch that started nothing read "1", "2" and so on, and a batch overwrites a row's cell, for
    // example with "0" or "-1".
    QStringList Statuses(int rows)
    {
        QStringList out;
        for (int r = 1; r <= rows; ++r)
            out << w().GridFiles->Cell(0, r);
        return out;
    }
    // Each recorded dialog appears as caption, a bar, then text, in the order shown. A save dialog
    // records an empty caption with its filter as text, so it shows as "|" followed by the filter.
    QStringList Texts() const
    {
        QStringList out;
        for (const auto &s : f.dialogs.shown)
            out << s.caption + QLatin1Char('|') + s.text;
        return out;
    }
    // Folders in the scans' folder whose names are prefix plus 12 digits.
    QStringList BatchFolders(const QString &prefix) const
    {
        // The prefix goes into the pattern unescaped, and the prefixes used are only letters and
        // underscores. "JPG_" gives ^JPG_\d{12}$, which matches JPG_250131143005 but not
        // JPG_M_250131143005 or XLS_JPG_250131143005. This keeps the batches' folders apart.
        const QRegularExpression name(QStringLiteral("^%1\\d{12}$").arg(prefix));
        QStringList out;
        for (const QString &entry : QDir(dir.Path(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot))
            if (name.match(entry).hasMatch())
                out << dir.Path(entry);
        return out;
    }
    QStringList Pictures(const QString &folder) const
    {
        // Sorted by name, so expectations list a.JPG before b.JPG.
        return QDir(folder).entryList(QDir::Files, QDir::Name);
    }
    QSize CompositeSize()
    {
        // The composite is the scan image with the left ruler beside it, less one column, and the
        // top ruler above it. For example, a 600 by 400 image with a 60-wide ruler and a 20-tall
        // ruler gives 659 by 420.
        return {w().Image321->width() + w().PaintLeftRuler->width() - 1,
                w().Image321->height() + w().PaintTopRuler->height()};
    }
    // A reference picture of the window as it stands, under the picture
    // name it is compared with (the name is stamped on it).
    QByteArray Reference(const QString &name, bool withMarkers)
    {
        // The reference is saved under the same file name the batch uses, because that name is
        // stamped on the picture. It is then read and deleted, so it leaves no stray file behind.
        const QString path = dir.Path(QStringLiteral("prog/") + name);
        EXPECT_TRUE(SaveImageJpg(w(), path, withMarkers, false));
        const QByteArray bytes = Bytes(path);
        QFile::remove(path);
        return bytes;
    }

    // Full paths of the two generated scans and the damaged file, in the order the fixture writes
    // them.
    QString a, b, bad;
};

// The caption|text expected for a failed open and for the closing message of a picture batch.
const QString kWarn = QStringLiteral("WARNNING|DZT 열기 실패");
const QString kDone = QStringLiteral("Quarvex 1.6|JPG 저장 완료!");

struct PictureBatchCase {
    // Name used as the test suffix, the batch's handler, the prefix of the folder it makes, and
    // whether its pictures are the whole panel rather than the composite.
    const char *name;
    void (TF1::*handler)(QObject *);
    const char *prefix;
    bool screen;
};

class PictureBatch : public BatchExports, public testing::WithParamInterface<PictureBatchCase> {};

TEST_P(PictureBatch, WritesOnePicturePerOpenedFileAndMarksTheRows)
{
    const PictureBatchCase &c = GetParam();
    List({a, bad, b});
    (w().*c.handler)(nullptr);

    EXPECT_EQ(Statuses(3), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0")}))
        << "the damaged file keeps its number";
    EXPECT_EQ(Texts(), (QStringList{kWarn, kDone}));
    const QStringList folders = BatchFolders(QString::fromLatin1(c.prefix));
    ASSERT_EQ(folders.size(), 1);
    ASSERT_EQ(Pictures(folders[0]), (QStringList{QStringLiteral("a.JPG"), QStringLiteral("b.JPG")}));
    // Screen pictures are the size of Panel1. The others are the composite size, taken from the
    // window as it stands after the batch. a and b both come from WriteScan with its defaults, so
    // one size is expected for both.
    const QSize expected = c.screen ? w().Panel1->size() : CompositeSize();
    for (const QString &name : Pictures(folders[0]))
        EXPECT_EQ(QImage(QDir(folders[0]).filePath(name)).size(), expected) << name.toStdString();
    EXPECT_EQ(w().LabelFN->Hint(), b) << "the window shows the last file opened";
    EXPECT_FALSE(w().lblJpgName->isVisible());
}

// The name field becomes the test's suffix, for example
// Kinds/PictureBatch.WritesOnePicturePerOpenedFileAndMarksTheRows/Markers.
INSTANTIATE_TEST_SUITE_P(Kinds, PictureBatch,
                         testing::Values(PictureBatchCase{"Plain", &TF1::MenuItem4Click, "JPG_", false},
                                         PictureBatchCase{"Markers", &TF1::MenuItem5Click, "JPG_M_", false},
                                         PictureBatchCase{"Screen", &TF1::MenuItem6Click, "JPG_S_", true}),
                         [](const auto &info) { return std::string(info.param.name); });

TEST_F(BatchExports, PicturesWithMarkersShowTheMarkingFilesMarkers)
{
    // Both batches run over b alone. Afterwards the window still shows b, so the references saved
    // from it match byte for byte. The plain and marked pictures must differ, which proves that
    // b's marking file adds markers.
    List({b});
    w().MenuItem4Click(nullptr);
    w().MenuItem5Click(nullptr);
    const QByteArray plain = Bytes(QDir(BatchFolders(QStringLiteral("JPG_"))[0]).filePath(QStringLiteral("b.JPG")));
    const QByteArray marked =
        Bytes(QDir(BatchFolders(QStringLiteral("JPG_M_"))[0]).filePath(QStringLiteral("b.JPG")));
    EXPECT_EQ(plain, Reference(QStringLiteral("b.JPG"), false));
    EXPECT_EQ(marked, Reference(QStringLiteral("b.JPG"), true));
    EXPECT_NE(plain, marked);
}

TEST_F(BatchExports, ScreenPicturesAreStampedWithTheScansPictureName)
{
    // A stamp shows in the screen picture: with it on and off the pictures
    // differ, and the label keeps the last name while hidden again.
    List({a});
    // Tag 0 and 1 are the two settings compared. The screen pictures must differ between them.
    w().lblJpgName->Tag = 0;
    w().MenuItem6Click(nullptr);
    const QString first = BatchFolders(QStringLiteral("JPG_S_"))[0];
    const QImage plain(QDir(first).filePath(QStringLiteral("a.JPG")));
    // The first folder is removed so that BatchFolders finds a single folder after the second run,
    // which may fall within the same second and get the same name.
    QDir(first).removeRecursively();
    w().lblJpgName->Tag = 1;
    w().MenuItem6Click(nullptr);
    const QImage stamped(QDir(BatchFolders(QStringLiteral("JPG_S_"))[0]).filePath(QStringLiteral("a.JPG")));
    EXPECT_NE(plain, stamped);
    EXPECT_EQ(w().lblJpgName->Caption(), QStringLiteral("a.JPG"));
    EXPECT_FALSE(w().lblJpgName->isVisible());
}

TEST_F(BatchExports, AListWithoutAFirstFileShowsTheNoticeAndMakesNothing)
{
    // With an empty list, each of the four batches shows only the notice. Afterwards the scans'
    // folder must hold no folder but prog.
    for (auto handler : {&TF1::MenuItem4Click, &TF1::MenuItem5Click, &TF1::MenuItem6Click, &TF1::MenuItem10Click}) {
        f.dialogs.shown.clear();
        (w().*handler)(nullptr);
        EXPECT_EQ(Texts(), QStringList{QStringLiteral("주의|파일이 없습니다.")});
    }
    List({a, b});
    QFile::remove(a);  // row 1's file has gone
    w().MenuItem4Click(nullptr);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("주의|파일이 없습니다.")});
    EXPECT_EQ(QDir(dir.Path(QString())).entryList(QDir::Dirs | QDir::NoDotAndDotDot),
              QStringList{QStringLiteral("prog")});
}

TEST_F(BatchExports, PictureBatchStopsAtAGoneFileAndAtAPictureThatStandsThere)
{
    // gone is listed and then deleted. The batch pictures a, gives gone's row "2", leaves b at "3"
    // and pictures nothing more. Unlike the damaged file, there is no warning, only the closing
    // message.
    const QString gone = ScanFiles::WriteScan(dir, QStringLiteral("gone.dzt"));
    List({a, gone, b});
    QFile::remove(gone);
    w().MenuItem4Click(nullptr);
    EXPECT_EQ(Statuses(3), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(Pictures(BatchFolders(QStringLiteral("JPG_"))[0]), QStringList{QStringLiteral("a.JPG")});
    EXPECT_EQ(Texts(), QStringList{kDone});

    // The scan and its marking file give one picture name: the second row
    // stops the batch with "-1", still with the closing message.
    List({b, dir.Path(QStringLiteral("b.DZM")), a});
    w().MenuItem5Click(nullptr);
    // b and b.DZM both give the picture name b.JPG (see BatchPictureName below). The second row
    // finds b.JPG already in the folder, and a is not reached.
    EXPECT_EQ(Statuses(3), (QStringList{QStringLiteral("0"), QStringLiteral("-1"), QStringLiteral("3")}));
    EXPECT_EQ(Pictures(BatchFolders(QStringLiteral("JPG_M_"))[0]), QStringList{QStringLiteral("b.JPG")});
    EXPECT_EQ(Texts(), QStringList{kDone});
}

// A batch that will replace a scan with modified markings offers them for
// saving first, as the open command does: Yes saves them (beside the listed
// scan) and starts nothing; No runs the batch, which takes the shown scan as
// it stands and then replaces it. Each batch through its menu item.
struct UnsavedBatchCase {
    const char *name;
    // A pointer to the menu item member, so the batch is started by triggering the menu action
    // rather than by calling its handler directly.
    MenuItem *TF1::*item;
    const char *prefix;  // of the batch's folder
    bool workbook;
};

class BatchOverUnsavedMarkings : public BatchExports, public testing::WithParamInterface<UnsavedBatchCase> {
protected:
    void ModifyTheShownScansMarkings()
    {
        // The marker read back from a.DZM has distance 0.8 and depth 0.3. The flag is set by hand
        // so the batch sees unsaved markings on the shown scan a.
        OpenHere(a);
        AddMarker(1, 0.8, 0.3);
        MarkingModified = true;
    }
    void RunTheBatch()
    {
        // The workbook batch needs the answer for its save dialog queued before the trigger.
        if (GetParam().workbook)
            f.dialogs.saveFiles.push_back(workbook);
        (w().*GetParam().item)->trigger();
    }
    // dir belongs to the base fixture, which is constructed before this member initializer runs.
    QString workbook = dir.Path(QStringLiteral("batch.xls"));
};

const QString kAskSave = QStringLiteral("WARNING|마킹이 수정되었습니다.\n\n저장하시겠습니까?");

// With Yes, the markings are written to a.DZM beside the listed a.dzt and the flag is cleared. No
// batch folder or workbook is made, and the rows keep "1" and "2".
TEST_P(BatchOverUnsavedMarkings, YesSavesTheMarkingsAndStartsNothing)
{
    ModifyTheShownScansMarkings();
    List({a, b});
    f.dialogs.yesNo.push_back(true);
    RunTheBatch();

    EXPECT_EQ(Texts(), (QStringList{kAskSave, QStringLiteral("Quarvex 1.6|자료 저장 완료!")}));
    EXPECT_FALSE(MarkingModified);
    EXPECT_EQ(w().LabelFN->Hint(), a) << "the scan was replaced";
    DzmState stored;
    DzmMarkerList markers;
    ASSERT_EQ(DzmBinaryFile::ReadDzmBinary(dir.Path(QStringLiteral("a.DZM")), stored, markers),
              DzmBinaryFile::kRead);
    ASSERT_EQ(markers.cells.size(), 1u);
    EXPECT_EQ(markers.cells[0].distance, QStringLiteral("0.8"));
    EXPECT_EQ(markers.cells[0].depth, QStringLiteral("0.3"));
    EXPECT_TRUE(BatchFolders(QString::fromLatin1(GetParam().prefix)).isEmpty());
    EXPECT_FALSE(QFileInfo::exists(workbook));
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));
}

TEST_P(BatchOverUnsavedMarkings, NoRunsTheBatchOverTheShownScanAsItStands)
{
    ModifyTheShownScansMarkings();
    // The reference of a with its unsaved marker is taken before listing. Only the picture batch
    // with markers is compared against it, byte for byte.
    const QByteArray shown = Reference(QStringLiteral("a.JPG"), true);
    List({a, b});
    f.dialogs.yesNo.push_back(false);
    RunTheBatch();

    ASSERT_FALSE(Texts().isEmpty());
    EXPECT_EQ(Texts()[0], kAskSave);
    // With No, both rows are done. No a.DZM is written and the flag is cleared, and the window
    // ends on b, the last file.
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_FALSE(QFileInfo::exists(dir.Path(QStringLiteral("a.DZM"))));
    EXPECT_FALSE(MarkingModified);
    EXPECT_EQ(w().LabelFN->Hint(), b);
    if (!GetParam().workbook && std::string(GetParam().prefix) == "JPG_M_") {
        EXPECT_EQ(Bytes(QDir(BatchFolders(QStringLiteral("JPG_M_"))[0]).filePath(QStringLiteral("a.JPG"))), shown)
            << "the shown scan with its unsaved marker";
    }
}

// Nothing to ask: the markings are saved, or the batch only pictures the
// shown scan itself and replaces nothing.
TEST_P(BatchOverUnsavedMarkings, NoQuestionWhenNothingUnsavedIsReplaced)
{
    // a is shown with no modified markings, so the batch runs straight through and both rows
    // become "0".
    OpenHere(a);
    List({a, b});
    RunTheBatch();
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));

    // Now a has unsaved markings, but the list holds only a. The batch pictures the shown scan and
    // never replaces it, so there is no question and the flag stays set.
    ModifyTheShownScansMarkings();
    f.dialogs.shown.clear();
    List({a});
    for (const QString &folder : BatchFolders(QString::fromLatin1(GetParam().prefix)))
        QDir(folder).removeRecursively();  // a second batch within the same second uses the same name
    RunTheBatch();
    for (const QString &text : Texts())
        EXPECT_NE(text, kAskSave);
    EXPECT_EQ(Statuses(1), QStringList{QStringLiteral("0")});
    EXPECT_TRUE(MarkingModified) << "the shown scan stays with its markings";
}

INSTANTIATE_TEST_SUITE_P(
    Batches, BatchOverUnsavedMarkings,
    testing::Values(UnsavedBatchCase{"Pictures", &TF1::MenuItem4, "JPG_", false},
                    UnsavedBatchCase{"PicturesWithMarkers", &TF1::MenuItem5, "JPG_M_", false},
                    UnsavedBatchCase{"ScreenPictures", &TF1::MenuItem6, "JPG_S_", false},
                    UnsavedBatchCase{"Workbook", &TF1::MenuItem10, "XLS_JPG_", true}),
    [](const auto &info) { return std::string(info.param.name); });

TEST_F(BatchExports, AFailedOpenDoesNotPassTheEmptiedWindowOffAsThePreviousScan)
{
    // After the damaged file the window is empty and names no file: the
    // next row, a itself, is opened again rather than pictured blank.
    OpenHere(a);
    // The reference comes from a freshly opened a. The batch's picture of a must equal it, which
    // shows that a was opened again after the failure instead of the blank window being pictured.
    const QByteArray fresh = Reference(QStringLiteral("a.JPG"), false);
    List({bad, a});
    w().MenuItem4Click(nullptr);
    // bad keeps "1", a becomes "0", and ScanLoaded reads 1 after the reopen.
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("1"), QStringLiteral("0")}));
    EXPECT_EQ(w().ScanLoaded, 1);
    EXPECT_EQ(Bytes(QDir(BatchFolders(QStringLiteral("JPG_"))[0]).filePath(QStringLiteral("a.JPG"))), fresh);
}

TEST_F(BatchExports, WorkbookGathersOneBlockPerOpenedFile)
{
    const QString workbook = dir.Path(QStringLiteral("batch.xls"));
    List({a, bad, b});
    f.dialogs.saveFiles.push_back(workbook);
    w().MenuItem10Click(nullptr);

    // The save dialog's filter and default extension are checked as set on SaveDialog1.
    EXPECT_EQ(w().SaveDialog1.filter, QStringLiteral("엑셀 파일|*.XLS|*.XLS"));
    EXPECT_EQ(w().SaveDialog1.defaultExt, QStringLiteral(".XLS"));
    EXPECT_EQ(Statuses(3), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("0")}));
    // The save dialog comes first, then the warning for bad. The workbook batch shows no closing
    // message.
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("|엑셀 파일|*.XLS|*.XLS"), kWarn}));
    EXPECT_EQ(f.dialogs.pauses, (std::vector<int>{250, 250, 250, 250}));
    EXPECT_EQ(f.dialogs.openedDocuments, std::vector<QString>{workbook});
    // Pictures for the blocks go into an XLS_JPG_ folder, which is gone once it is empty.
    EXPECT_TRUE(BatchFolders(QStringLiteral("XLS_JPG_")).isEmpty()) << "the emptied folder is removed";
    EXPECT_FALSE(w().PnlMsg->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    const auto book = xlstest::ReadWithXlrd(workbook);
    ASSERT_TRUE(book);
    auto text = [&](int row, int col) {
        const auto cell = book->Cell(0, row, col);
        return cell ? cell->value : QStringLiteral("<none>");
    };
    // a: no markers, so the statistics follow the captions; labels written.
    EXPECT_EQ(text(1, 0), w().GridH->Cell(1, 1));
    EXPECT_EQ(text(1, 1), QStringLiteral("a.dzt"));
    EXPECT_EQ(text(14, 0), QStringLiteral("평균"));
    EXPECT_EQ(text(16, 0), QStringLiteral("최소"));
    // b, shown now, at row 50 with its two markers.
    EXPECT_EQ(text(51, 1), QStringLiteral("b.dzt"));
    // Rows 63 to 65 are b's table: Grid1 row 0 and its two marker rows, across four columns.
    for (int i = 0; i <= 2; ++i)
        for (int c = 0; c < 4; ++c)
            EXPECT_EQ(text(63 + i, c), w().Grid1->Cell(c, i)) << i << "," << c;
    EXPECT_EQ(text(66, 0), QStringLiteral("평균"));
    EXPECT_EQ(text(68, 3), w().LabelMinDepth->Caption());
    // bad failed, so there is no third block at row 100.
    EXPECT_EQ(text(100, 0), QStringLiteral("<none>"));
}

TEST_F(BatchExports, AWorkbookTheDesktopCannotOpenIsNamed)
{
    const QString workbook = dir.Path(QStringLiteral("batch.xls"));
    List({a, b});
    f.dialogs.saveFiles.push_back(workbook);
    // The desktop refuses to open the workbook. The message names the saved path with native
    // separators, and the file written by the batch is still there.
    f.dialogs.openDocumentFails = true;
    w().MenuItem10Click(nullptr);
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    EXPECT_EQ(f.dialogs.openedDocuments, std::vector<QString>{workbook});
    EXPECT_EQ(Texts(), (QStringList{QStringLiteral("|엑셀 파일|*.XLS|*.XLS"),
                                    QStringLiteral("Quarvex 1.6|엑셀파일을 열 수 없습니다.\n\n저장 위치:\n") +
                                        QDir::toNativeSeparators(workbook)}));
    EXPECT_FALSE(w().PnlMsg->isVisible());
    const auto book = xlstest::ReadWithXlrd(workbook);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->Cell(0, 51, 1)->value, QStringLiteral("b.dzt")) << "the workbook is there";
}

TEST_F(BatchExports, ALongMarkerTablePushesTheNextBlockDown)
{
    OpenHere(b);
    // Rows 3 to 40 add 38 markers to b's two, giving 40. The last marker row is numbered 40 at row
    // 0+13+40=53, and the minimum is at 0+16+40=56. That passes row 50, so a's block moves to 100:
    // name at 101, average at 114.
    for (int row = 3; row <= 40; ++row)
        AddMarker(row, 0.05 * row, 0.2);
    const QString workbook = dir.Path(QStringLiteral("batch.xls"));
    List({b, a});
    f.dialogs.saveFiles.push_back(workbook);
    w().MenuItem10Click(nullptr);
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    const auto book = xlstest::ReadWithXlrd(workbook);
    ASSERT_TRUE(book);
    EXPECT_EQ(book->Cell(0, 13 + 40, 0)->value, QStringLiteral("40"));
    EXPECT_EQ(book->Cell(0, 56, 0)->value, QStringLiteral("최소")) << "b's table runs past row 50";
    EXPECT_EQ(book->Cell(0, 101, 1)->value, QStringLiteral("a.dzt")) << "a's block starts at row 100";
    EXPECT_EQ(book->Cell(0, 114, 0)->value, QStringLiteral("평균"));
}

TEST_F(BatchExports, WorkbookRefusalsAndAFailedBlock)
{
    List({a, b});
    // An empty answer means cancelled: nothing is written and no name is refused.
    f.dialogs.saveFiles.push_back(QString());  // cancelled
    w().MenuItem10Click(nullptr);
    f.dialogs.saveFiles.push_back(QStringLiteral("a.x"));
    w().MenuItem10Click(nullptr);
    EXPECT_EQ(Texts().last(), QStringLiteral("주의|XLS 파일명을 입력하세요!"));
    // A name without the workbook extension is refused. The relative path checks that no such file
    // was made in the current folder.
    EXPECT_FALSE(QFileInfo::exists(QStringLiteral("a.x")));

    // Without a template nothing is written, and an earlier workbook of that
    // name is not passed off as the batch's.
    const QString workbook = dir.Write(QStringLiteral("old.xls"), {'o', 'l', 'd'});
    // Without the template, the save fails and the old file's bytes remain. Nothing is opened, and
    // the rows keep "1" and "2".
    QFile::remove(dir.Path(QStringLiteral("prog/f000.dll")));
    f.dialogs.saveFiles.push_back(workbook);
    w().MenuItem10Click(nullptr);
    EXPECT_EQ(Texts().last(), QStringLiteral("주의|엑셀파일 저장 실패"));
    EXPECT_EQ(Bytes(workbook), QByteArray("old"));
    EXPECT_TRUE(f.dialogs.openedDocuments.empty());
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    // A template the workbook library cannot read: the first block fails,
    // the batch stops there, its picture keeps the folder, and the workbook
    // is still handed to the desktop.
    dir.Write(QStringLiteral("prog/f000.dll"), {'n', 'o', 't', ' ', 'x', 'l', 's'});
    // The template is now text the library cannot read. Row 1 becomes "-1" and b keeps "2". The
    // second dialog is the library's message, a's picture keeps the folder, and the workbook is
    // still handed over.
    f.dialogs.shown.clear();
    f.dialogs.saveFiles.push_back(workbook);
    w().MenuItem10Click(nullptr);
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("-1"), QStringLiteral("2")}));
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[1].kind, QStringLiteral("message")) << "the library's error text";
    const QStringList folders = BatchFolders(QStringLiteral("XLS_JPG_"));
    ASSERT_EQ(folders.size(), 1);
    EXPECT_EQ(Pictures(folders[0]), QStringList{QStringLiteral("a.JPG")});
    EXPECT_EQ(f.dialogs.openedDocuments, std::vector<QString>{workbook});
    EXPECT_FALSE(w().PnlMsg->isVisible());
}

// A listed scan whose composite picture JPEG cannot hold ends the batch as
// any failed picture does: the exception box, the row keeps its number, no
// later row is done, and the workbook is not handed over.
struct WideBatchCase {
    const char *name;
    void (TF1::*handler)(QObject *);
    const char *prefix;  // of the batch's folder
    // Traces in the generated scan; enough to make the picture wider than JPEG can hold.
    int traces;
    // Sets N12OriSize, which changes the expected picture width.
    bool originalSize;
};

class WideScanBatch : public BatchExports, public testing::WithParamInterface<WideBatchCase> {};

TEST_P(WideScanBatch, APictureJpegCannotHoldEndsTheBatchAtItsRow)
{
    const WideBatchCase &c = GetParam();
    const bool workbookBatch = c.handler == &TF1::MenuItem10Click;
    const QString prefix = QString::fromLatin1(c.prefix);
    // Four 8-bit samples per trace keep the file small while the picture becomes very wide.
    DztSynth::Params p;
    p.traces = c.traces;
    p.samples = 4;
    p.bits = 8;
    const QString wide = dir.WriteScan(QStringLiteral("wide.dzt"), p);
    const QString workbook = dir.Path(QStringLiteral("batch.xls"));
    w().N12OriSize->SetChecked(c.originalSize);
    List({a, wide, b});
    if (workbookBatch)
        f.dialogs.saveFiles.push_back(workbook);
    (w().*c.handler)(nullptr);

    // a is done, wide keeps "2" and b stays "3". The window is left showing wide.
    EXPECT_EQ(Statuses(3), (QStringList{QStringLiteral("0"), QStringLiteral("2"), QStringLiteral("3")}));
    EXPECT_EQ(w().LabelFN->Hint(), wide);
    ASSERT_FALSE(f.dialogs.shown.empty());
    EXPECT_EQ(f.dialogs.shown.back().kind, QStringLiteral("exception"));
    // At original size the width is VisibleTraceCount() plus 60, minus 1. Otherwise it is the
    // composite width of the window showing wide.
    const int width = c.originalSize ? MainScan->VisibleTraceCount() + 60 - 1 : CompositeSize().width();
    EXPECT_EQ(f.dialogs.shown.back().text, PictureLimits::TooWide(width));
    EXPECT_FALSE(Texts().contains(kDone));
    EXPECT_TRUE(f.dialogs.openedDocuments.empty());
    EXPECT_FALSE(w().PnlMsg->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);

    QStringList files{QStringLiteral("a.dzt"), QStringLiteral("b.DZM"), QStringLiteral("b.dzt"),
                      QStringLiteral("bad.dzt"), QStringLiteral("wide.dzt")};
    if (workbookBatch) {
        // Index 4 keeps name order: bad.dzt comes before batch.xls ('d' before 't'), and batch.xls
        // comes before wide.dzt.
        files.insert(4, QStringLiteral("batch.xls"));
        // In the workbook batch, a's picture was used by its block and the emptied folder was
        // removed.
        EXPECT_TRUE(BatchFolders(prefix).isEmpty()) << "a's picture went into its block";
        const auto book = xlstest::ReadWithXlrd(workbook);
        ASSERT_TRUE(book);
        EXPECT_EQ(book->Cell(0, 1, 1)->value, QStringLiteral("a.dzt"));
        EXPECT_FALSE(book->Cell(0, 51, 1)) << "no block for the wide scan";
    } else {
        const QStringList folders = BatchFolders(prefix);
        ASSERT_EQ(folders.size(), 1);
        EXPECT_EQ(Pictures(folders[0]), QStringList{QStringLiteral("a.JPG")});
    }
    // The scans' folder must hold exactly these files, so neither the batch nor a reference leaves
    // anything behind.
    EXPECT_EQ(QDir(dir.Path(QString())).entryList(QDir::Files, QDir::Name), files) << "no stray file";
}

INSTANTIATE_TEST_SUITE_P(Batches, WideScanBatch,
                         testing::Values(
                             WideBatchCase{"Pictures300000", &TF1::MenuItem4Click, "JPG_", 300000, false},
                             WideBatchCase{"PicturesWithMarkers1000000", &TF1::MenuItem5Click, "JPG_M_", 1000000,
                                           false},
                             WideBatchCase{"PicturesOriginalSize300000", &TF1::MenuItem4Click, "JPG_", 300000, true},
                             WideBatchCase{"Workbook300000", &TF1::MenuItem10Click, "XLS_JPG_", 300000, false},
                             WideBatchCase{"Workbook1000000OriginalSize", &TF1::MenuItem10Click, "XLS_JPG_",
                                           1000000, true}),
                         [](const auto &info) { return std::string(info.param.name); });

// A first listed file whose folder path is so long that no batch folder
// name fits beside it: the folder dialog is asked instead.
class BatchFolderFallback : public BatchExports {
protected:
    void SetUp() override
    {
        QString folder = dir.Path(QStringLiteral("deep"));
        // On Linux PATH_MAX is 4096. 4085 plus "/a.dzt" is 4091, which fits. 4085 plus "/JPG_" and
        // 12 digits is 4102, which does not.
        const int target = 4085;  // + "/a.dzt" fits PATH_MAX, + "/JPG_" and 12 digits does not
        // Components of up to 200 characters; the last one at least 1.
        while (target - folder.size() > 201) {
            // Each step adds a slash plus 200 characters, keeping every component well under the
            // 255-byte name limit. When exactly 202 remain, a full step would leave 1, and the
            // last component would then be empty. 199 instead leaves 2: a slash and one 'e'.
            const int length = target - folder.size() == 202 ? 199 : 200;
            folder += QLatin1Char('/') + QString(length, QLatin1Char('d'));
        }
        // The last component fills the path exactly to target.
        folder += QLatin1Char('/') + QString(target - folder.size() - 1, QLatin1Char('e'));
        ASSERT_EQ(folder.size(), target);
        ASSERT_TRUE(QDir().mkpath(folder));
        deepScan = folder + QStringLiteral("/a.dzt");
        ASSERT_TRUE(QFile::copy(a, deepScan));
        chosen = dir.Path(QStringLiteral("chosen"));
        ASSERT_TRUE(QDir().mkpath(chosen));
    }
    QString deepScan, chosen;
};

TEST_F(BatchFolderFallback, PictureBatchAsksForAFolder)
{
    List({deepScan, b});
    // Cancelling the folder dialog shows nothing else. The only text is the dialog's empty caption
    // and text, and the rows keep "1" and "2".
    f.dialogs.folders.push_back(QString());  // cancelled: no message
    w().MenuItem4Click(nullptr);
    EXPECT_EQ(Texts(), QStringList{QStringLiteral("|")});
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("1"), QStringLiteral("2")}));

    f.dialogs.shown.clear();
    f.dialogs.folders.push_back(chosen);
    // With a folder chosen, both pictures go into it and no dated folder is made.
    w().MenuItem4Click(nullptr);
    EXPECT_EQ(Pictures(chosen), (QStringList{QStringLiteral("a.JPG"), QStringLiteral("b.JPG")}));
    EXPECT_EQ(Texts().last(), kDone);
}

TEST_F(BatchFolderFallback, WorkbookBatchUsesAndRemovesTheChosenEmptyFolderButKeepsForeignPictures)
{
    const QString workbook = dir.Path(QStringLiteral("batch.xls"));
    List({deepScan, b});
    f.dialogs.saveFiles.push_back(workbook);
    f.dialogs.folders.push_back(chosen);
    w().MenuItem10Click(nullptr);
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("0"), QStringLiteral("0")}));
    // The workbook batch put its pictures in the chosen folder. Once emptied, the folder itself is
    // removed.
    EXPECT_FALSE(QFileInfo::exists(chosen)) << "emptied again, the folder goes";

    // A picture of the operator's in the chosen folder is neither replaced
    // nor deleted: the batch stops at that row.
    ASSERT_TRUE(QDir().mkpath(chosen));
    // A file already named a.JPG stops row 1 at "-1" with its bytes untouched. b is still done,
    // and the workbook is opened a second time.
    const QString own = dir.Write(QStringLiteral("chosen/a.JPG"), {'m', 'i', 'n', 'e'});
    f.dialogs.saveFiles.push_back(workbook);
    f.dialogs.folders.push_back(chosen);
    w().MenuItem10Click(nullptr);
    EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("-1"), QStringLiteral("0")}));
    EXPECT_EQ(f.dialogs.openedDocuments.size(), 2u);
    EXPECT_EQ(Bytes(own), QByteArray("mine"));
}

TEST_F(BatchFolderFallback, APictureThatCannotBeWrittenEndsTheBatchInTheExceptionBox)
{
    // The folder chosen is one where no file can be made, not even by root.
    const QString workbook = dir.Path(QStringLiteral("batch.xls"));
    // /proc is a kernel file system where no new file can be created. For each batch the picture
    // write fails, the exception box closes it, the rows keep their numbers, and the label, panel
    // and wait cursor are all cleared.
    for (auto handler : {&TF1::MenuItem4Click, &TF1::MenuItem6Click, &TF1::MenuItem10Click}) {
        List({deepScan, b});
        f.dialogs.saveFiles.push_back(workbook);
        f.dialogs.folders.push_back(QStringLiteral("/proc"));
        (w().*handler)(nullptr);
        ASSERT_FALSE(f.dialogs.shown.empty());
        EXPECT_EQ(f.dialogs.shown.back().kind, QStringLiteral("exception"));
        EXPECT_EQ(Statuses(2), (QStringList{QStringLiteral("1"), QStringLiteral("2")})) << "no status";
        EXPECT_FALSE(Texts().contains(kDone));
        EXPECT_FALSE(w().lblJpgName->isVisible());
        EXPECT_FALSE(w().PnlMsg->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    }
    EXPECT_TRUE(f.dialogs.openedDocuments.empty()) << "the workbook is not opened";
}

TEST_F(BatchExports, DoubleClickOpensTheRowsFile)
{
    List({a, b});
    // Cell arguments are column, then row. Row 0 is the header, and row 3 holds no file. Neither
    // one loads a scan.
    w().GridFilesDblClickCell(w().GridFiles, 1, 0);  // header
    w().GridFiles->SetCell(2, 3, QString());
    w().GridFilesDblClickCell(w().GridFiles, 1, 3);  // emptied row
    EXPECT_EQ(w().ScanLoaded, 0);

    // Row 2 opens b together with b.DZM. The marker count it shows is "2".
    w().GridFilesDblClickCell(w().GridFiles, 0, 2);
    EXPECT_EQ(w().LabelFN->Hint(), b);
    EXPECT_EQ(w().Grid1->Cell(4, 2), QStringLiteral("2")) << "with its marking file";

    // Modified markings: Yes saves (beside the listed scan) and opens nothing.
    MarkingModified = true;
    // Two Yes answers are queued. The first answers the save question, which must come first, and
    // the last message reports the save. The window keeps b.
    f.dialogs.yesNo = {true, true};
    w().GridFilesDblClickCell(w().GridFiles, 1, 1);
    EXPECT_EQ(w().LabelFN->Hint(), b);
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("마킹이 수정되었습니다.\n\n저장하시겠습니까?"));
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("WARNING"));
    EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("자료 저장 완료!"));
    EXPECT_FALSE(MarkingModified);

    // With No the markings are dropped, a opens and the flag is cleared.
    MarkingModified = true;
    f.dialogs.shown.clear();
    f.dialogs.yesNo = {false};
    w().GridFilesDblClickCell(w().GridFiles, 1, 1);
    EXPECT_EQ(w().LabelFN->Hint(), a);
    EXPECT_FALSE(MarkingModified);
}

TEST(BatchPaths, FolderAndPictureNames)
{
    // The folder sits beside the file: prefix plus the time as two-digit year, month, day, hour,
    // minute and second. 2025-01-31 14:30:05 gives 250131143005.
    const QDateTime when(QDate(2025, 1, 31), QTime(14, 30, 5));
    EXPECT_EQ(BatchFolderPath(QStringLiteral("/data/x/A.DZT"), QStringLiteral("JPG_"), when),
              QStringLiteral("/data/x/JPG_250131143005"));
    EXPECT_EQ(BatchFolderPath(QStringLiteral("/data/x/A.DZT"), QStringLiteral("XLS_JPG_"),
                              QDateTime(QDate(2009, 12, 3), QTime(7, 4, 9))),
              QStringLiteral("/data/x/XLS_JPG_091203070409"));
    // The picture name is the file name up to its last dot plus ".JPG". A scan and its marking
    // file therefore share a picture name, and a dot in the folder, as in d.x, does not count.
    const std::pair<const char *, const char *> names[] = {
        {"/d/A.DZT", "A.JPG"}, {"/d/A.DZM", "A.JPG"}, {"/d/line.1.dzt", "line.1.JPG"}, {"/d.x/noext", "noext.JPG"}};
    for (const auto &[path, picture] : names)
        EXPECT_EQ(BatchPictureName(QString::fromUtf8(path)), QString::fromUtf8(picture)) << path;
}

TEST(BatchPaths, BlocksStepByFiftyRowsAndNeverOverlap)
{
    // Each case follows one rule: the next block starts at the first multiple of 50 rows past base
    // that leaves room for base+17+markers. With base 0, 33 markers needs 50 rows, so the next
    // block is at 50; 34 markers needs 51, so the next block is at 100.
    const std::tuple<int, int, int> cases[] = {
        {0, 0, 50}, {0, 33, 50}, {0, 34, 100}, {50, 83, 150}, {50, 84, 200}, {100, 2, 150}};
    for (const auto &[base, markers, next] : cases) {
        EXPECT_EQ(NextBlockRow(base, markers), next) << base << " " << markers;
        EXPECT_GE(NextBlockRow(base, markers), base + 17 + markers);
    }
}

}  // namespace
