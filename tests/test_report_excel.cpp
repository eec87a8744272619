// The Excel reports: the workbook's cells read back with xlrd, the picture
// found in the workbook's drawing records, and the command's busy state,
// pauses, shell hand-over and failures.
#include "platform/xls/BiffBytes.h"
#include "platform/xls/CompoundFile.h"
#include "report/ExcelReport.h"
#include "report/JpgPicture.h"
#include "tests/support/ReportFixture.h"
#include "tests/support/XlsTestSupport.h"

#include <QApplication>
#include <QDir>
#include <QDirIterator>
#include <QFile>

namespace {

// Points the system's temporary folder (TMPDIR) at path while it lives.
class TemporaryFolderAt {
public:
    // had_ tells an unset TMPDIR apart from one set to an empty value, so the destructor can
    // restore either state.
    explicit TemporaryFolderAt(const QString &path)
        : had_(qEnvironmentVariableIsSet("TMPDIR")), before_(qgetenv("TMPDIR"))
    {
        // The new value holds until destruction for anything that takes the temporary folder from
        // the environment.
        qputenv("TMPDIR", path.toLocal8Bit());
    }
    ~TemporaryFolderAt()
    {
        if (had_)
            qputenv("TMPDIR", before_);
        else
            qunsetenv("TMPDIR");
    }

private:
    bool had_;
    QByteArray before_;
};

// A picture placed on the first sheet that shows pictures.
struct PlacedPicture {
    QSize size;  // of the stored JPEG
    // Row and column stay -1 when no anchor is found for the picture.
    int row = -1;
    int col = -1;
};

// Reads the pictures back from the workbook's records: the JPEG bytes from
// the drawing group (with its CONTINUE records), the anchors from the
// sheets' drawing records (the OfficeArt client anchor, record 0xF010).
std::vector<PlacedPicture> PicturesIn(const QString &path)
{
    QFile file(path);
    // An unreadable file, or one with no workbook stream, gives an empty list; the error text is
    // not used.
    if (!file.open(QIODevice::ReadOnly))
        return {};
    const QByteArray raw = file.readAll();
    QString error;
    const auto stream = xls::CompoundFile::ReadWorkbookStream(xls::Bytes(raw.begin(), raw.end()), &error);
    if (!stream)
        return {};
    QByteArray group, drawing;
    uint16_t previous = 0;
    // Walks the records, each a 16-bit sid and a 16-bit length followed by its data; the walk
    // stops once fewer than four header bytes remain.
    for (size_t at = 0; at + 4 <= stream->size();) {
        const uint16_t sid = xls::Get16(&(*stream)[at]);
        const uint16_t len = xls::Get16(&(*stream)[at + 2]);
        const auto *data = reinterpret_cast<const char *>(&(*stream)[at + 4]);
        // Record 0x00EB goes to the group, and so does a 0x003C record whose last preceding record
        // of another sid was 0x00EB; 0x00EC records go to the drawing.
        if (sid == 0x00EB || (sid == 0x003C && previous == 0x00EB))
            group.append(data, len);
        else if (sid == 0x00EC)
            drawing.append(data, len);
        // previous is not updated on 0x003C, so a chain of those records keeps the sid of the
        // record they follow.
        if (sid != 0x003C)
            previous = sid;
        at += 4 + len;
    }
    std::vector<PlacedPicture> pictures;
    // Each JPEG start marker FF D8 FF begins a picture; its size is decoded from there to the end
    // of the group, and the search resumes three bytes further on.
    for (qsizetype i = group.indexOf("\xFF\xD8\xFF"); i >= 0; i = group.indexOf("\xFF\xD8\xFF", i + 3))
        pictures.push_back({QImage::fromData(group.mid(i)).size()});
    size_t n = 0;
    const auto *d = reinterpret_cast<const uint8_t *>(drawing.constData());
    // A match needs 26 bytes, the 8-byte record header plus an 18-byte body; anchors are paired
    // with pictures in the order found, and any beyond the picture count are ignored.
    for (qsizetype i = 0; i + 26 <= drawing.size() && n < pictures.size(); ++i)
        if (xls::Get16(d + i + 2) == 0xF010 && xls::Get32(d + i + 4) == 18) {
            // The anchor's first column lies 10 bytes and its first row 14 bytes after the
            // record's start.
            pictures[n].col = xls::Get16(d + i + 10);
            pictures[n].row = xls::Get16(d + i + 14);
            ++n;
        }
    return pictures;
}

class ExcelReport : public ReportFixture {
protected:
    ExcelReport()
    {
        // The program folder is a subfolder of the test folder and holds no template until
        // InstallTemplate copies one in.
        QDir(dir.Path(QString())).mkdir(QStringLiteral("prog"));
        w().ProgramDir = dir.Path(QStringLiteral("prog"));
    }

    void InstallTemplate()
    {
        // The command reads the template as f000.dll in the program folder; the failure test
        // removes that file to make the template missing.
        ASSERT_TRUE(QFile::copy(xlstest::TemplatePath(), dir.Path(QStringLiteral("prog/f000.dll"))))
            << "the build writes the template";
    }

    // A scan with two markers, the second one's gap cell and the minimum
    // depth label emptied (empty texts are still written).
    void OpenWithTwoMarkers()
    {
        Open();
        AddMarker(1, 1.0, 0.3);
        AddMarker(2, 2.5, 0.6);
        w().Grid1->SetCell(2, 2, QString());
        w().LabelMinDepth->SetCaption(QString());
    }

    QString Text(int col, int row) { return w().Grid1->Cell(col, row); }

    // Checks the block at base row b on the first sheet of the read book.
    void ExpectBlock(const xlstest::XlrdBook &book, int b, bool labels)
    {
        // Each checked cell must exist, have xlrd type 1 (a text cell) and hold the same text the
        // window shows; the ASSERT returns from the lambda only, so the remaining checks still
        // run.
        auto expect = [&](int row, int col, const QString &text) {
            const auto cell = book.Cell(0, row, col);
            ASSERT_TRUE(cell) << "row " << row << " col " << col;
            EXPECT_EQ(cell->type, 1) << "row " << row << " col " << col;
            EXPECT_EQ(cell->value, text) << "row " << row << " col " << col;
        };
        // Rows b to b + 11 hold the twelve header values in column 1; labels go into column 0 only
        // when asked, otherwise the template's own labels stay.
        for (int r = 0; r < 12; ++r) {
            if (labels)
                expect(b + r, 0, w().GridH->Cell(1, r));
            expect(b + r, 1, w().GridH->Cell(2, r));
        }
        EXPECT_FALSE(book.Cell(0, b + 12, 0)) << "row 12 stays empty";
        // Rows b + 13 to b + 15 hold grid rows 0 to 2, the captions and two markers, in columns 0
        // to 3; with b at 50 that is rows 63 to 65.
        for (int i = 0; i <= 2; ++i)
            for (int c = 0; c < 4; ++c)
                expect(b + 13 + i, c, Text(c, i));
        const QString names[] = {QStringLiteral("평균"), QStringLiteral("최대"), QStringLiteral("최소")};
        const TextLabel *stats[3][3] = {{w().LabelAvgDist, w().LabelAvgGap, w().LabelAvgDepth},
                                        {w().LabelMaxDist, w().LabelMaxGap, w().LabelMaxDepth},
                                        {w().LabelMinDist, w().LabelMinGap, w().LabelMinDepth}};
        // Rows b + 16 to b + 18 hold a statistic name followed by its three captions, and row b +
        // 19 stays empty.
        for (int s = 0; s < 3; ++s) {
            expect(b + 16 + s, 0, names[s]);
            for (int c = 0; c < 3; ++c)
                expect(b + 16 + s, c + 1, stats[s][c]->Caption());
        }
        EXPECT_FALSE(book.Cell(0, b + 19, 0));
    }

    QString Picture()
    {
        const QString path = dir.Path(QStringLiteral("pic.jpg"));
        // Writes the window's picture as a JPEG for the report to embed.
        EXPECT_TRUE(SaveImageJpg(w(), path, true, false));
        return path;
    }
};

TEST_F(ExcelReport, SingleReportAndBlocksFillTheSheetAndPlaceThePicture)
{
    OpenWithTwoMarkers();
    const QString picture = Picture();
    const QSize pictureSize = QImage(picture).size();
    const QString workbook = dir.Path(QStringLiteral("book.xls"));
    ASSERT_TRUE(QFile::copy(xlstest::TemplatePath(), workbook));
    // A collapsed header group still has its values written beside the
    // template's labels.
    w().GridH->ContractNode(4);

    // The single report writes its block at row 0 without labels and anchors its picture at row 0,
    // column 5.
    ASSERT_EQ(SaveExcelReport(w(), workbook, picture), 1);
    auto book = xlstest::ReadWithXlrd(workbook);
    ASSERT_TRUE(book);
    ExpectBlock(*book, 0, false);
    EXPECT_EQ(book->Cell(0, 1, 0)->value, QStringLiteral("파일명")) << "the template's label stays";

    // Adding a block at base row 50 keeps the first report and adds a second picture anchored at
    // row 50.
    ASSERT_EQ(SaveExcelReportBlock(w(), workbook, picture, 50), 1);
    book = xlstest::ReadWithXlrd(workbook);
    ASSERT_TRUE(book);
    ExpectBlock(*book, 50, true);
    ExpectBlock(*book, 0, false);  // the earlier report is kept

    const auto pictures = PicturesIn(workbook);
    ASSERT_EQ(pictures.size(), 2u);
    // Only the first picture's size is compared; both pictures come from the same file.
    EXPECT_EQ(pictures[0].size, pictureSize);
    EXPECT_EQ(std::make_pair(pictures[0].row, pictures[0].col), std::make_pair(0, 5));
    EXPECT_EQ(std::make_pair(pictures[1].row, pictures[1].col), std::make_pair(50, 5));
}

TEST_F(ExcelReport, WithoutMarkersTheStatisticsFollowTheCaptions)
{
    Open();
    const QString workbook = dir.Path(QStringLiteral("book.xls"));
    ASSERT_TRUE(QFile::copy(xlstest::TemplatePath(), workbook));
    ASSERT_EQ(SaveExcelReport(w(), workbook, dir.Path(QStringLiteral("missing.jpg"))), 1)
        << "a missing picture is left out";
    const auto book = xlstest::ReadWithXlrd(workbook);
    ASSERT_TRUE(book);
    // Without markers the grid holds only its caption row, so the statistics start at row 14,
    // right after it, instead of row 16.
    EXPECT_EQ(book->Cell(0, 13, 0)->value, w().Grid1->Cell(0, 0));
    EXPECT_EQ(book->Cell(0, 14, 0)->value, QStringLiteral("평균"));
    EXPECT_EQ(book->Cell(0, 16, 0)->value, QStringLiteral("최소"));
    EXPECT_TRUE(PicturesIn(workbook).empty());
}

TEST_F(ExcelReport, CommandFillsACopyOfTheTemplateAndOpensIt)
{
    InstallTemplate();
    OpenWithTwoMarkers();
    const QString target = dir.Path(QStringLiteral("report.xls"));
    f.dialogs.saveFiles.push_back(target);
    w().XLS1Click(w().XLS1);

    EXPECT_EQ(w().SaveDialog1.initialPath, dir.Path(QStringLiteral("line.XLS")));
    EXPECT_EQ(w().SaveDialog1.defaultExt, QStringLiteral(".XLS"));
    ASSERT_EQ(f.dialogs.openedDocuments, std::vector<QString>{target});
    // Two pauses of 250 are recorded, and the workbook is handed to the desktop exactly once.
    EXPECT_EQ(f.dialogs.pauses, (std::vector<int>{250, 250}));
    EXPECT_EQ(f.dialogs.shown.size(), 1u) << "only the save dialog";
    EXPECT_FALSE(w().PnlMsg->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
    EXPECT_EQ(QDir(w().ProgramDir).entryList({QStringLiteral("*.JPG")}, QDir::Files), QStringList())
        << "the temporary picture is deleted";

    const auto book = xlstest::ReadWithXlrd(target);
    ASSERT_TRUE(book);
    ExpectBlock(*book, 0, false);
    const auto pictures = PicturesIn(target);
    ASSERT_EQ(pictures.size(), 1u);
    // The stored picture is the image plus the rulers: an image 300 wide with a left ruler 40 wide
    // gives 339, one pixel less than the sum.
    EXPECT_EQ(pictures[0].size, QSize(w().Image321->width() + w().PaintLeftRuler->width() - 1,
                                      w().Image321->height() + w().PaintTopRuler->height()));
    EXPECT_EQ(std::make_pair(pictures[0].row, pictures[0].col), std::make_pair(0, 5));
}

TEST_F(ExcelReport, FailuresAreReportedAndNothingIsOpened)
{
    struct Case {
        const char *what;
        const char *templateBytes;  // nullptr: no template in the program folder
        bool targetInFile;          // the target's folder is a file
        bool errorTextFirst;        // the workbook's own error text before the failure
    };
    const Case cases[] = {
        {"template missing", nullptr, false, false},
        {"template not a workbook", "not a workbook", false, true},
        {"target cannot be written", "", true, false},
    };
    OpenWithTwoMarkers();
    const QString blocker = dir.Write(QStringLiteral("file"), {1});
    const QString earlier = dir.Write(QStringLiteral("earlier.xls"), {'o', 'l', 'd'});
    for (const Case &c : cases) {
        SCOPED_TRACE(c.what);
        // Every case begins without a template; an empty text then installs the real one, so that
        // only the target fails.
        QFile::remove(dir.Path(QStringLiteral("prog/f000.dll")));
        // Writes 14 bytes of the text, which is exactly the length of "not a workbook".
        if (c.templateBytes && *c.templateBytes)
            dir.Write(QStringLiteral("prog/f000.dll"), std::vector<uint8_t>(c.templateBytes, c.templateBytes + 14));
        else if (c.templateBytes)
            InstallTemplate();
        f.dialogs.shown.clear();
        // The target is either a path under a file or the existing earlier.xls holding "old".
        f.dialogs.saveFiles.push_back(c.targetInFile ? blocker + QStringLiteral("/r.xls") : earlier);
        w().XLS1Click(w().XLS1);
        ASSERT_FALSE(f.dialogs.shown.empty());
        EXPECT_EQ(f.dialogs.shown.back().kind, QStringLiteral("ok"));
        EXPECT_EQ(f.dialogs.shown.back().text, QStringLiteral("엑셀파일 저장 실패"));
        EXPECT_EQ(f.dialogs.shown.back().caption, QStringLiteral("주의"));
        // Two dialogs are shown, the save dialog and the failure; when the template cannot be read
        // as a workbook, its own error text comes between them.
        EXPECT_EQ(f.dialogs.shown.size(), c.errorTextFirst ? 3u : 2u);
        EXPECT_TRUE(f.dialogs.openedDocuments.empty());
        EXPECT_FALSE(w().PnlMsg->isVisible());
        EXPECT_EQ(QApplication::overrideCursor(), nullptr);
        EXPECT_EQ(QDir(w().ProgramDir).entryList({QStringLiteral("*.JPG")}, QDir::Files), QStringList());
        // Only in the case with no template is the earlier file checked to still hold its bytes.
        if (!c.templateBytes) {
            QFile old(earlier);
            ASSERT_TRUE(old.open(QIODevice::ReadOnly));
            EXPECT_EQ(old.readAll(), QByteArray("old")) << "an earlier file is not filled instead";
        }
    }
}

TEST_F(ExcelReport, UnwritableTemporaryFolderShowsTheErrorAndEndsTheBusyState)
{
    InstallTemplate();
    OpenWithTwoMarkers();
    // TMPDIR points at a file, so the temporary picture cannot be made there; the guard restores
    // TMPDIR when the test ends.
    const TemporaryFolderAt temp(dir.Write(QStringLiteral("notafolder"), {1}));
    f.dialogs.saveFiles.push_back(dir.Path(QStringLiteral("r.xls")));
    w().XLS1Click(w().XLS1);
    EXPECT_EQ(f.dialogs.shown.back().kind, QStringLiteral("exception"));
    EXPECT_FALSE(QFile::exists(dir.Path(QStringLiteral("r.xls"))));
    EXPECT_TRUE(f.dialogs.openedDocuments.empty());
    EXPECT_FALSE(w().PnlMsg->isVisible());
    EXPECT_EQ(QApplication::overrideCursor(), nullptr);
}

// An installed copy: the program folder is read-only (for a test run by the
// superuser the folder is watched instead). The temporary picture goes into
// the system's temporary folder, is gone afterwards, and the report is made.
TEST_F(ExcelReport, TemporaryPictureNeverGoesIntoTheProgramFolder)
{
    InstallTemplate();
    OpenWithTwoMarkers();
    QDir(dir.Path(QString())).mkdir(QStringLiteral("tmp"));
    const TemporaryFolderAt temp(dir.Path(QStringLiteral("tmp")));
    const QString program = w().ProgramDir;
    const QFileDevice::Permissions writable = QFile::permissions(program);
    // Read and execute for all with no write, so the program folder can be listed but nothing can
    // be created in it.
    ASSERT_TRUE(QFile::setPermissions(program, QFileDevice::ReadOwner | QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther | QFileDevice::ExeOther));
    QStringList inProgramFolder, inTemporaryFolder;
    // Runs at each pause and lists the program folder and every file under the temporary folder at
    // that moment.
    f.dialogs.onPause = [&](int) {
        inProgramFolder << QDir(program).entryList(QDir::Files | QDir::Hidden);
        for (QDirIterator it(dir.Path(QStringLiteral("tmp")), QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
             it.hasNext();)
            inTemporaryFolder << QFileInfo(it.next()).fileName();
    };
    const QString target = dir.Path(QStringLiteral("report.xls"));
    f.dialogs.saveFiles.push_back(target);
    w().XLS1Click(w().XLS1);
    // Write permission is restored right after the command, before any later check can fail and
    // end the test.
    QFile::setPermissions(program, writable);

    EXPECT_EQ(f.dialogs.pauses, (std::vector<int>{250, 250}));
    // At both pauses the program folder holds the template and nothing else.
    EXPECT_EQ(inProgramFolder, (QStringList{QStringLiteral("f000.dll"), QStringLiteral("f000.dll")}));
    ASSERT_EQ(inTemporaryFolder.size(), 2) << "one picture, seen at both pauses";
    EXPECT_TRUE(inTemporaryFolder[0].endsWith(QStringLiteral(".JPG")));
    // After the command the temporary folder holds no entry of any kind, hidden ones included.
    EXPECT_FALSE(QDirIterator(dir.Path(QStringLiteral("tmp")), QDir::AllEntries | QDir::Hidden | QDir::NoDotAndDotDot)
                     .hasNext())
        << "nothing is left in the temporary folder";
    EXPECT_EQ(f.dialogs.shown.size(), 1u) << "only the save dialog";
    EXPECT_EQ(f.dialogs.openedDocuments, std::vector<QString>{target});
    const auto pictures = PicturesIn(target);
    ASSERT_EQ(pictures.size(), 1u);
    EXPECT_EQ(std::make_pair(pictures[0].row, pictures[0].col), std::make_pair(0, 5));
}

// The desktop has no program for the workbook: the operator is told where it
// was saved.
TEST_F(ExcelReport, AWorkbookTheDesktopCannotOpenIsNamed)
{
    InstallTemplate();
    OpenWithTwoMarkers();
    const QString target = dir.Path(QStringLiteral("report.xls"));
    f.dialogs.saveFiles.push_back(target);
    // This time the fixture reports that opening the document failed.
    f.dialogs.openDocumentFails = true;
    w().XLS1Click(w().XLS1);
    EXPECT_EQ(f.dialogs.openedDocuments, std::vector<QString>{target});
    ASSERT_EQ(f.dialogs.shown.size(), 2u);
    EXPECT_EQ(f.dialogs.shown[1].kind, QStringLiteral("message"));
    // The message ends with the target path in the platform's native separators.
    EXPECT_EQ(f.dialogs.shown[1].text,
              QStringLiteral("엑셀파일을 열 수 없습니다.\n\n저장 위치:\n") + QDir::toNativeSeparators(target));
    EXPECT_EQ(PicturesIn(target).size(), 1u) << "the workbook is there";
}

TEST_F(ExcelReport, WithoutAScanTheCommandWarns)
{
    // No scan is open, so the command stops with a warning before any save dialog.
    w().XLS1Click(w().XLS1);
    ASSERT_EQ(f.dialogs.shown.size(), 1u);
    EXPECT_EQ(f.dialogs.shown[0].kind, QStringLiteral("ok"));
    EXPECT_EQ(f.dialogs.shown[0].text, QStringLiteral("자료가 없습니다"));
    EXPECT_EQ(f.dialogs.shown[0].caption, QStringLiteral("주의"));
}

}  // namespace
