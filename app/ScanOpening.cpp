#include "app/ScanOpening.h"

#include "app/Fm1.h"
#include "app/MarkingFiles.h"
#include "scan/DzmPath.h"
#include "view/HeaderGrid.h"
#include "view/MarkerTable.h"

#include <QDir>
#include <QFileInfo>

namespace {

const QString kWarningCaption = QStringLiteral("WARNNING");
const QString kErrorCaption = QStringLiteral("Quarvex Error");

void Warn(const QString &text) { Dialogs::Current().MessageOk(text, kWarningCaption); }

// path itself when it exists; otherwise a file of the same folder whose name
// differs only in case (marking files written beside "scan.dzt" are named
// "scan.DZM"); otherwise path.
QString ExistingPartner(const QString &path)
{
    const QFileInfo info(path);
    if (info.exists())
        return path;
    const QDir folder = info.absoluteDir();
    const QStringList names = folder.entryList(QDir::Files | QDir::Hidden, QDir::Name);
    for (const QString &name : names)
        if (name.compare(info.fileName(), Qt::CaseInsensitive) == 0)
            return folder.filePath(name);
    return path;
}

// Zone-gain mode off and no points: the value field goes with the mode, and
// the point it showed is gone.
void SwitchZoneGainsOff(TF1 &form)
{
    form.ComboBox2->SetItemIndex(3);
    form.ComboBox2->setEnabled(false);
    form.btnGugan->SetDown(false);
    form.Edit1->hide();
    form.Edit1->Tag = -1;
    MainZoneGain->Clear();
}

// A scan that could not be read leaves the window empty, and then nothing
// may name the scan shown before: a save would propose its marking file (or,
// through the file list, overwrite it) with the empty window's markings.
void ForgetShownFile(TF1 &form)
{
    form.LabelFN->SetHint(QString());
    form.LabelFN->SetCaption(QStringLiteral("_"));
    form.setWindowTitle(QStringLiteral("Quarvex v1.6"));
    for (int r = 1; r < form.GridH->RowCount(); ++r)
        form.GridH->SetCell(2, r, QString());
}

// Reads the marking file beside an opened scan into LoadedDzm and Grid1.
int ReadMarkingFile(TF1 &form, const QString &dzm)
{
    if (!QFileInfo::exists(dzm))
        return kOpened;
    if (LoadDzmText(form, dzm) > 0)
        return kOpenedWithTextMarking;
    if (LoadDzmBinary(form, dzm) > 0)
        return kOpened;
    Warn(QStringLiteral("DZM 마킹파일 열기 실패."));
    return kOpened;
}

}  // namespace

QString ProgramFileName()
{
#ifdef Q_OS_WIN
    return QStringLiteral("Quarvex.exe");
#else
    return QStringLiteral("Quarvex");
#endif
}

int OpenDztDzm(TF1 &form, const QString &given)
{
    if (!MainScan)  // the window is going: its scan is torn down
        return kOpenFailed;
    const QString path = DzmPath::AbsoluteName(given);
    const auto pair = DzmPath::ScanPairOf(path);
    if (!pair) {
        Warn(QStringLiteral("DZT 열기 실패"));
        return kOpenFailed;
    }
    const bool markingNamed = pair->dzm == path;
    const QString dzt = ExistingPartner(pair->dzt);
    if (markingNamed && !QFileInfo::exists(dzt)) {
        Warn(QStringLiteral("DZT 찾기 실패"));
        return kOpenFailed;
    }
    ClearMarkers(form);
    ResetView(form);
    SwitchZoneGainsOff(form);
    form.Grid1->Tag = 0;
    form.Image321->SetHint(QStringLiteral("DrawDzt"));
    if (MainScan->Load(dzt) != DztData::kLoaded) {
        ForgetShownFile(form);
        Warn(QStringLiteral("DZT 열기 실패"));
        return kOpenFailed;
    }
    const QString name = QFileInfo(dzt).fileName();
    form.LabelFN->SetHint(dzt);  // absolute: it derives from path
    form.LabelFN->SetCaption(name);
    form.setWindowTitle(QStringLiteral("Quarvex ") + name);
    MainScan->Normalize();
    MainScan->InitTimeZero();
    form.ScanLoaded = 1;
    LoadedDzm.loadState = DzmState::kNothing;
    return ReadMarkingFile(form, ExistingPartner(pair->dzm));
}

int OpenWithChoice(TF1 &form, const QString &path)
{
    if (form.ScanLoaded == 1) {
        if (Dialogs::Current().AskYesNo(QStringLiteral("새창에서 열까요?"), QStringLiteral("CHOICE"))) {
            OpenInNewWindow(form, path, form.y() + 25, form.x() + 50);
            return kHandedToNewWindow;
        }
    }
    return OpenDztDzm(form, path);
}

void OpenInNewWindow(TF1 &form, const QString &path, int top, int left)
{
    Dialogs &dialogs = Dialogs::Current();
    try {
        const QString program = QDir(form.ProgramDir).filePath(ProgramFileName());
        if (!QFileInfo::exists(program)) {
            dialogs.MessageOk(QStringLiteral("Quarvex.exe 파일이 없습니다"), kErrorCaption);
            return;
        }
        if (path.isEmpty())
            return;
        const QStringList arguments = {QStringLiteral("A"), path, QString::number(top), QString::number(left)};
        if (!dialogs.StartDetached(program, arguments))
            dialogs.MessageOk(QStringLiteral("Quarvex 실패"), kErrorCaption);
    } catch (...) {
        dialogs.ShowMessage(QStringLiteral("ERROR - Quarvex"));
    }
}
