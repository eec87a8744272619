// The file commands of the main window: open, save, the command-line files,
// dropped files and the file list.
#include "app/Fm1.h"

#include "app/FileCommands.h"
#include "app/MarkingFiles.h"
#include "app/ScanOpening.h"
#include "scan/DzmPath.h"
#include "view/MarkerTable.h"

#include <QFile>
#include <QFileInfo>
#include <QTimer>

namespace {

// Test support: with QUARVEX_REPORT_OPEN naming a file, an instance started
// with an "A" command line writes what it opened there (caption, window left
// and top, scan loaded, marker count) and closes, so a test can check a real
// hand-over without a display or a person to close the window.
void ReportHandedOverOpen(TF1 &form)
{
    const QString reportPath = qEnvironmentVariable("QUARVEX_REPORT_OPEN");
    if (reportPath.isEmpty())
        return;
    const int markers = MarkerListEnd(*form.Grid1) - 1;
    QFile report(reportPath);
    if (report.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        const QString text = QStringLiteral("%1\n%2\n%3\n%4\n%5\n")
                                 .arg(form.windowTitle())
                                 .arg(form.x())
                                 .arg(form.y())
                                 .arg(form.ScanLoaded)
                                 .arg(markers);
        report.write(text.toUtf8());
    }
    QTimer::singleShot(0, &form, &QWidget::close);
}

// The first row of the file list whose file (column 2) is the scan at path,
// by DzmPath::SameScan: the scan's DZT or its marking file, under any name of
// it. -1 when none is.
int ListedRow(const StringGrid &list, const QString &path)
{
    for (int r = 1; r < list.RowCount(); ++r)
        if (DzmPath::SameScan(list.Cell(2, r), path))
            return r;
    return -1;
}

}  // namespace

bool TF1::SaveMarkingsOnRequest()
{
    if (!MarkingModified)
        return false;
    switch (Dialogs::Current().AskYesNoOrDismiss(QStringLiteral("마킹이 수정되었습니다.\n\n저장하시겠습니까?"),
                                                 QStringLiteral("WARNING"))) {
    case Dialogs::Answer::No:
        return false;
    case Dialogs::Answer::Dismissed:
        return true;  // no answer: nothing is saved, and nothing discarded
    case Dialogs::Answer::Yes:
        break;
    }
    AdvGlowButton5Click(AdvGlowButton5);
    return true;
}

void TF1::AdvGlowButton20Click(QObject *)
{
    if (Gone())
        return;
    if (SaveMarkingsOnRequest())
        return;
    OpenFiles(*this, Dialogs::Current().OpenFiles(OpenDialog1));
}

void TF1::AdvGlowButton5Click(QObject *)
{
    if (Gone())
        return;
    Dialogs &dialogs = Dialogs::Current();
    const int row = ListedRow(*GridFiles, LabelFN->Hint());
    QString target;
    if (row > 0 && !Panel7->isHidden()) {
        target = DzmPath::SaveTargetFor(GridFiles->Cell(2, row));
        if (QFileInfo::exists(target) &&
            !dialogs.AskYesNo(QStringLiteral("기존 파일이 있습니다!\n\n덮어 쓰겠습니까?"), QStringLiteral("WARNING")))
            return;
    } else {
        SaveDialog1.filter = QStringLiteral("계측 DZM 파일|*.DZM");
        SaveDialog1.defaultExt = QStringLiteral(".DZM");
        SaveDialog1.confirmOverwrite = true;
        SaveDialog1.initialPath = LabelFN->Hint().isEmpty() ? QString() : DzmPath::SaveTargetFor(LabelFN->Hint());
        const QString chosen = dialogs.SaveFile(SaveDialog1);
        if (chosen.isEmpty())
            return;
        target = DzmPath::SaveTargetFor(chosen);
        // The file dialog asked about replacing the name it was given; with
        // the extension replaced the file goes under another name, and a
        // file already there is replaced only when the operator says so.
        if (QFileInfo(target) != QFileInfo(chosen) && QFileInfo::exists(target) &&
            !dialogs.AskYesNo(QStringLiteral("기존 파일이 있습니다!\n\n덮어 쓰겠습니까?"), QStringLiteral("WARNING")))
            return;
    }
    if (SaveDzm(*this, target) != 1) {
        dialogs.ShowMessage(QStringLiteral("마킹 자료 저장 실패!"));
        return;
    }
    // The row takes the written file only when it is the marking file of the
    // row's own scan; a copy under another name or in another folder has no
    // scan beside it, and the row keeps naming the file it listed.
    if (row > 0 && DzmPath::SameScan(GridFiles->Cell(2, row), target)) {
        GridFiles->SetCell(1, row, QFileInfo(target).fileName());
        GridFiles->SetCell(2, row, DzmPath::AbsoluteName(target));
    }
    dialogs.ShowMessage(QStringLiteral("자료 저장 완료!"));
    MarkingModified = false;
}

void TF1::FormActivate(QObject *)
{
    if (Gone())
        return;
    if (LabelFN->Tag > 0) {
        move(StartLeft, StartTop);
        update();
        LabelFN->Tag = 0;
        if (OpenDztDzm(*this, LabelFN->Hint()) > 0)
            ApplyLoadedFile(*this);
        ReportHandedOverOpen(*this);
    }
    if (commandLineOpened_)
        return;
    commandLineOpened_ = true;
    if (arguments_.isEmpty() || arguments_[0] == QLatin1String("A"))
        return;
    OpenFiles(*this, arguments_);
}

// A drop can replace the shown scan, so modified markings are offered for
// saving first, as "열기" does; Yes saves them and opens nothing.
void TF1::HandleDroppedFiles(const QStringList &files)
{
    if (Gone())
        return;
    if (SaveMarkingsOnRequest())
        return;
    OpenFiles(*this, files);
}

void TF1::AdvGlowButton3Click(QObject *) { Panel7->setVisible(Panel7->isHidden()); }

void TF1::AdvGlowButton4Click(QObject *)
{
    if (Gone())
        return;
    const QStringList files = Dialogs::Current().OpenFiles(OpenDialog1);
    if (files.isEmpty())
        return;
    for (int r = 1; r < GridFiles->RowCount(); ++r)
        for (int c = 0; c < GridFiles->ColCount(); ++c)
            GridFiles->SetCell(c, r, QString());
    int n = 1;
    for (const QString &file : files) {
        if (!QFileInfo::exists(file))
            continue;
        if (n >= GridFiles->RowCount())
            GridFiles->SetRowCount(n + 1);
        GridFiles->SetCell(0, n, QString::number(n));
        GridFiles->SetCell(1, n, QFileInfo(file).fileName());
        GridFiles->SetCell(2, n, DzmPath::AbsoluteName(file));
        ++n;
    }
}

void TF1::AdvGlowButton6Click(QObject *)
{
    PopupMenu3->popup(AdvGlowButton6->mapToGlobal(QPoint(0, 0)) - QPoint(0, 100));
}
