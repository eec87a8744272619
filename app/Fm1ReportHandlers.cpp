// Handlers of the main window for the single-scan exports: JPG pictures, the
// CSV report and the Excel report.
#include "app/Fm1.h"

#include "app/BusyState.h"
#include "app/QuarvexApplication.h"
#include "app/WorkbookHandOver.h"
#include "report/CsvReport.h"
#include "report/ExcelReport.h"
#include "report/ExportPaths.h"
#include "report/JpgPicture.h"
#include "report/ReportTemplate.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

namespace {

// Pause in milliseconds before the template is copied, and again before the temporary picture is
// removed.
constexpr int kReportPauseMs = 250;

// Asks for the target through SaveDialog1, proposing the scan's path with
// ext; empty when cancelled.
QString AskExportPath(TF1 &form, const QString &filter, const QString &ext)
{
    form.SaveDialog1.filter = filter;
    form.SaveDialog1.defaultExt = ext;
    // The proposed name comes from the scan's path in LabelFN's hint with ext.
    form.SaveDialog1.initialPath = ProposedExportPath(form.LabelFN->Hint(), ext);
    return Dialogs::Current().SaveFile(form.SaveDialog1);
}

QString AskJpgPath(TF1 &form) { return AskExportPath(form, QStringLiteral("JPG 파일|*.JPG"), QStringLiteral(".JPG")); }

void SavePictureCommand(TF1 &form, bool withMarkers)
{
    // Nothing happens without a loaded scan; a cancelled dialog ends quietly.
    if (!form.ScanLoadedOrSay())
        return;
    const QString path = AskJpgPath(form);
    if (path.isEmpty())
        return;
    try {
        // N12OriSize chooses between original size and the size shown; any exception is shown and
        // the success message is skipped.
        SaveImageJpg(form, path, withMarkers, form.N12OriSize->Checked());
    } catch (...) {
        ShowEscapedException();
        return;
    }
    Dialogs::Current().ShowMessage(QStringLiteral("JPG 저장 완료!"));
}

// Makes the temporary picture, the workbook from the template and the
// report; true when the workbook holds the report.
bool MakeExcelReport(TF1 &form, const QString &target, const QString &picture)
{
    // The picture always includes the markers. The template is copied to the target, and
    // SaveExcelReport then writes into that copy; a failed copy gives false without writing.
    SaveImageJpg(form, picture, true, form.N12OriSize->Checked());
    Dialogs::Current().Pause(kReportPauseMs);
    if (!CopyReportTemplate(ReportTemplatePath(form.ProgramDir), target))
        return false;
    return SaveExcelReport(form, target, picture) == kExcelReportDone;
}

}  // namespace

void TF1::JPG1Click(QObject *) { SavePictureCommand(*this, false); }
void TF1::JPG2Click(QObject *) { SavePictureCommand(*this, true); }

void TF1::JPG3Click(QObject *)
{
    if (!ScanLoadedOrSay())
        return;
    const QString path = AskJpgPath(*this);
    if (path.isEmpty())
        return;
    // A nonzero tag on lblJpgName stamps the file name into the screen picture.
    const bool stamp = lblJpgName->Tag != 0;
    if (stamp) {
        // The caption is the file name of the proposed path in SaveDialog1.initialPath, and the
        // label sits kJpgNameAboveBottom above the image's bottom.
        lblJpgName->SetCaption(QFileInfo(SaveDialog1.initialPath).fileName());
        lblJpgName->move(lblJpgName->x(), Image321->height() - kJpgNameAboveBottom);
        lblJpgName->show();
    }
    try {
        SaveScreenJpg(*this, path);
    } catch (...) {
        // The label is hidden on both the failure path and the success path, so that it does not
        // stay on screen.
        if (stamp)
            lblJpgName->hide();
        ShowEscapedException();
        return;
    }
    if (stamp)
        lblJpgName->hide();
    Dialogs::Current().ShowMessage(QStringLiteral("JPG 저장 완료!"));
}

void TF1::N12OriSizeClick(QObject *) { N12OriSize->SetChecked(!N12OriSize->Checked()); }

void TF1::CSV2Click(QObject *)
{
    if (Gone())
        return;
    if (!HasMarkerRows(*this)) {
        Dialogs::Current().ShowMessage(QStringLiteral("마킹자료가 없습니다."));
        return;
    }
    const QString path = AskExportPath(*this, QStringLiteral("CSV 파일|*.CSV"), QStringLiteral(".CSV"));
    if (path.isEmpty())
        return;
    // SaveCsvReport returns 1 on success; any other value counts as a failure.
    Dialogs::Current().ShowMessage(SaveCsvReport(*this, path) == 1 ? QStringLiteral("자료 저장 완료!")
                                                                   : QStringLiteral("자료 저장 실패!"));
}

void TF1::XLS1Click(QObject *)
{
    if (Gone())
        return;
    // The Excel report needs a loaded scan, while the CSV report needs marker rows instead.
    if (ScanLoaded < 1) {
        Dialogs::Current().MessageOk(QStringLiteral("자료가 없습니다"), QStringLiteral("주의"));
        return;
    }
    const QString target = AskExportPath(*this, QStringLiteral("엑셀 파일|*.XLS"), QStringLiteral(".XLS"));
    if (target.isEmpty())
        return;
    // The picture lives only while the report is made. It goes into a folder
    // of its own in the system's temporary folder: an installed copy's
    // program folder is read-only.
    const QTemporaryDir pictureFolder;
    // If the private folder cannot be made, the picture goes straight into the system's temporary
    // folder, named from the current time.
    const QString picture = TemporaryPicturePath(pictureFolder.isValid() ? pictureFolder.path() : QDir::tempPath(),
                                                 QDateTime::currentDateTime());
    bool made = false;
    {
        // The busy state lasts for this block only.
        BusyState busy(*this);
        try {
            made = MakeExcelReport(*this, target, picture);
        } catch (...) {
            QFile::remove(picture);
            // The busy state is ended before the error is shown.
            busy.End();
            ShowEscapedException();
            return;
        }
        Dialogs::Current().Pause(kReportPauseMs);
        // The picture is removed whether or not the workbook was made.
        QFile::remove(picture);
    }
    if (!made) {
        Dialogs::Current().MessageOk(QStringLiteral("엑셀파일 저장 실패"), QStringLiteral("주의"));
        return;
    }
    // The workbook is handed on only once the report has been written into it.
    HandWorkbookToDesktop(target);
}
