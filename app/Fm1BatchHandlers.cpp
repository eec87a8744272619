// The file list's double click and the batch exports over the listed files:
// pictures without or with markers, screen pictures, and one workbook with a
// report block per file. A batch opens each listed file in this window in
// turn (after offering modified markings of the scan it replaces for saving)
// and writes its status into column 0 of the list: "0" done, "-1" the
// batch stopped at that row; a file that cannot be opened keeps its text.
#include "app/Fm1.h"

#include "app/BusyState.h"
#include "app/FileCommands.h"
#include "app/QuarvexApplication.h"
#include "app/ScanOpening.h"
#include "app/WorkbookHandOver.h"
#include "report/BatchPaths.h"
#include "report/ExcelReport.h"
#include "report/JpgPicture.h"
#include "report/ReportTemplate.h"
#include "report/ReportTexts.h"
#include "scan/DzmPath.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace {

constexpr int kBlockPauseMs = 250;
const QString kDone = QStringLiteral("0");
const QString kStopped = QStringLiteral("-1");
const QString kNotice = QStringLiteral("주의");

enum class PictureKind { Plain, WithMarkers, Screen };

// The file of a list row, or empty where the list ends: a row beyond the
// grid, or one whose path names no existing file.
QString ListedFile(const StringGrid &list, int row)
{
    if (row < 1 || row >= list.RowCount())
        return {};
    const QString path = list.Cell(2, row);
    return !path.isEmpty() && QFileInfo(path).isFile() ? path : QString();
}

// Whether the window shows the scan of a listed file: a scan is loaded and
// LabelFN names it (the row may name its DZT or its marking file, under any
// name of it). A failed open empties the window and names no file, so an
// emptied window shows no listed file.
bool ShowsListedFile(const TF1 &form, const QString &path)
{
    return form.ScanLoaded == 1 && DzmPath::SameScan(path, form.LabelFN->Hint());
}

// Puts a listed file into the window. The shown scan is used as it stands
// (unsaved markings and view settings included) when it is that file's scan;
// otherwise the file is opened and applied. False when the file could not be
// opened (the opening has shown why).
bool ShowListedFile(TF1 &form, const QString &path)
{
    if (ShowsListedFile(form, path))
        return true;
    if (OpenDztDzm(form, path) < kOpened)
        return false;
    ApplyLoadedFile(form);
    return true;
}

// Creates the dated batch folder beside the first listed file; when it
// cannot be made the operator picks a folder, which then takes the files
// itself. Empty when the operator cancels.
QString MakeBatchFolder(const QString &firstFile, const QString &prefix)
{
    const QString folder = BatchFolderPath(firstFile, prefix, QDateTime::currentDateTime());
    if (QDir().mkpath(folder))
        return folder;
    return Dialogs::Current().ChooseFolder(QString());
}

// The first listed file, or empty after the notice that there is none.
QString FirstListedFile(const TF1 &form)
{
    const QString first = ListedFile(*form.GridFiles, 1);
    if (first.isEmpty())
        Dialogs::Current().MessageOk(QStringLiteral("파일이 없습니다."), kNotice);
    return first;
}

// True when the batch would put another file into the window: a listed
// file, before the list ends, that is not the shown scan.
bool BatchReplacesTheShownScan(const TF1 &form)
{
    for (int row = 1;; ++row) {
        const QString path = ListedFile(*form.GridFiles, row);
        if (path.isEmpty())
            return false;
        if (!ShowsListedFile(form, path))
            return true;
    }
}

// Offers modified markings for saving before the batch replaces their scan,
// as the open command does. True when the operator chose to save them: the
// batch then starts nothing.
bool MarkingsSavedInstead(TF1 &form)
{
    return BatchReplacesTheShownScan(form) && form.SaveMarkingsOnRequest();
}

void SaveBatchPicture(TF1 &form, PictureKind kind, const QString &picture)
{
    const bool originalSize = form.N12OriSize->Checked();
    if (kind != PictureKind::Screen) {
        SaveImageJpg(form, picture, kind == PictureKind::WithMarkers, originalSize);
        return;
    }
    TextLabel *stamp = form.lblJpgName;
    if (stamp->Tag == 0) {
        SaveScreenJpg(form, picture);
        return;
    }
    stamp->SetCaption(QFileInfo(picture).fileName());
    stamp->show();
    try {
        SaveScreenJpg(form, picture);
    } catch (...) {
        stamp->hide();
        throw;
    }
    stamp->hide();
}

// The rows of a picture batch, from row 1 to the end of the list; stops with
// "-1" at a picture that already stands in the folder. A failed picture
// throws.
void RunPictureRows(TF1 &form, PictureKind kind, const QString &folder)
{
    StringGrid &list = *form.GridFiles;
    for (int row = 1; row < list.RowCount(); ++row) {
        list.selectRow(row);
        const QString path = ListedFile(list, row);
        if (path.isEmpty())
            return;
        const QString picture = QDir(folder).filePath(BatchPictureName(path));
        if (QFileInfo::exists(picture)) {
            list.SetCell(0, row, kStopped);
            return;
        }
        if (!ShowListedFile(form, path))
            continue;
        SaveBatchPicture(form, kind, picture);
        list.SetCell(0, row, kDone);
    }
}

void RunPictureBatch(TF1 &form, PictureKind kind, const QString &prefix)
{
    if (form.Gone())
        return;
    const QString first = FirstListedFile(form);
    if (first.isEmpty() || MarkingsSavedInstead(form))
        return;
    const QString folder = MakeBatchFolder(first, prefix);
    if (folder.isEmpty())
        return;
    try {
        RunPictureRows(form, kind, folder);
    } catch (...) {
        ShowEscapedException();
        return;
    }
    Dialogs::Current().ShowMessage(QStringLiteral("JPG 저장 완료!"));
}

// One file's block of the batch workbook: the picture with markers, the
// block at base, the picture deleted again. False when the block was not
// written (the picture then stays in the folder). A picture that was already
// in the folder is not the batch's own: it is neither replaced nor deleted,
// and the row is not written.
bool WriteWorkbookBlock(TF1 &form, const QString &workbook, const QString &picture, int base)
{
    if (QFileInfo::exists(picture))
        return false;
    SaveImageJpg(form, picture, true, form.N12OriSize->Checked());
    Dialogs::Current().Pause(kBlockPauseMs);
    if (SaveExcelReportBlock(form, workbook, picture, base) < 1)
        return false;
    Dialogs::Current().Pause(kBlockPauseMs);
    QFile::remove(picture);
    return true;
}

// The rows of the Excel batch; blocks start every 50 sheet rows, further
// for a block whose marker table would reach the next one.
void RunWorkbookRows(TF1 &form, const QString &workbook, const QString &folder)
{
    StringGrid &list = *form.GridFiles;
    int base = 0;
    for (int row = 1; row < list.RowCount(); ++row) {
        list.selectRow(row);
        const QString path = ListedFile(list, row);
        if (path.isEmpty())
            return;
        if (!ShowListedFile(form, path))
            continue;
        const int markers = static_cast<int>(GatherReportTexts(form).markers.size());
        if (!WriteWorkbookBlock(form, workbook, QDir(folder).filePath(BatchPictureName(path)), base)) {
            list.SetCell(0, row, kStopped);
            return;
        }
        list.SetCell(0, row, kDone);
        base = NextBlockRow(base, markers);
    }
}

// Asks for the batch workbook and puts a copy of the template there; empty
// when cancelled or refused (after its notice).
QString PrepareWorkbook(TF1 &form)
{
    form.SaveDialog1.filter = QStringLiteral("엑셀 파일|*.XLS|*.XLS");
    form.SaveDialog1.defaultExt = QStringLiteral(".XLS");
    const QString workbook = Dialogs::Current().SaveFile(form.SaveDialog1);
    if (workbook.isEmpty())
        return {};
    if (workbook.size() <= 4) {
        Dialogs::Current().MessageOk(QStringLiteral("XLS 파일명을 입력하세요!"), kNotice);
        return {};
    }
    // Without a fresh template copy the blocks would go into whatever stands
    // at that path, and the batch would report an old workbook as its own.
    if (!CopyReportTemplate(ReportTemplatePath(form.ProgramDir), workbook)) {
        Dialogs::Current().MessageOk(QStringLiteral("엑셀파일 저장 실패"), kNotice);
        return {};
    }
    return workbook;
}

}  // namespace

void TF1::GridFilesDblClickCell(QObject *, int, int ARow)
{
    if (Gone())
        return;
    const QString path = ListedFile(*GridFiles, ARow);
    if (path.isEmpty())
        return;
    if (SaveMarkingsOnRequest())
        return;
    if (OpenDztDzm(*this, path) >= kOpened)
        ApplyLoadedFile(*this);
}

void TF1::MenuItem4Click(QObject *) { RunPictureBatch(*this, PictureKind::Plain, QStringLiteral("JPG_")); }
void TF1::MenuItem5Click(QObject *) { RunPictureBatch(*this, PictureKind::WithMarkers, QStringLiteral("JPG_M_")); }
void TF1::MenuItem6Click(QObject *) { RunPictureBatch(*this, PictureKind::Screen, QStringLiteral("JPG_S_")); }

void TF1::MenuItem10Click(QObject *)
{
    if (Gone())
        return;
    const QString first = FirstListedFile(*this);
    if (first.isEmpty() || MarkingsSavedInstead(*this))
        return;
    const QString workbook = PrepareWorkbook(*this);
    if (workbook.isEmpty())
        return;
    BusyState busy(*this);
    const QString folder = MakeBatchFolder(first, QStringLiteral("XLS_JPG_"));
    if (folder.isEmpty())
        return;
    try {
        RunWorkbookRows(*this, workbook, folder);
    } catch (...) {
        QDir().rmdir(folder);
        busy.End();
        ShowEscapedException();
        return;
    }
    QDir().rmdir(folder);
    busy.End();
    HandWorkbookToDesktop(workbook);
}
