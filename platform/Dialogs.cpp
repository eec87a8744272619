#include "platform/Dialogs.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QFileDialog>
#include <QFontDialog>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPointer>
#include <QProcess>
#include <QThread>
#include <QUrl>

#include <algorithm>
#include <vector>

namespace {

Dialogs *installed = nullptr;
QString applicationTitle;

// Interactions under way, and what waits for their end.
int waitingDepth = 0;
struct AfterWaitingAction {
    QPointer<QObject> receiver;
    std::function<void()> action;
};
std::vector<AfterWaitingAction> afterWaiting;

void Queue(QObject *receiver, std::function<void()> action)
{
    QMetaObject::invokeMethod(receiver, std::move(action), Qt::QueuedConnection);
}

int Box(QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
{
    Dialogs::Waiting waiting;
    QMessageBox box(icon, caption, text, buttons);
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
    return box.exec();
}

}  // namespace

Dialogs::Waiting::Waiting() { ++waitingDepth; }

Dialogs::Waiting::~Waiting()
{
    if (--waitingDepth > 0)
        return;
    std::vector<AfterWaitingAction> ready;
    ready.swap(afterWaiting);
    for (AfterWaitingAction &a : ready)
        if (a.receiver)
            Queue(a.receiver, std::move(a.action));
}

bool Dialogs::CommandWaiting() { return waitingDepth > 0; }

void Dialogs::AfterWaiting(QObject *receiver, std::function<void()> action)
{
    if (waitingDepth > 0)
        afterWaiting.push_back({receiver, std::move(action)});
    else
        Queue(receiver, std::move(action));
}

QString Dialogs::ApplicationTitle() { return applicationTitle; }
void Dialogs::SetApplicationTitle(const QString &title) { applicationTitle = title; }

Dialogs &Dialogs::Current()
{
    static QtDialogs real;
    return installed ? *installed : real;
}

Dialogs *Dialogs::Install(Dialogs *dialogs)
{
    Dialogs *before = installed;
    installed = dialogs;
    return before;
}

QString Dialogs::QtFilter(const QString &filter)
{
    const QStringList parts = filter.split(QLatin1Char('|'));
    QStringList out;
    for (int i = 0; i + 1 < parts.size(); i += 2)
        out << parts[i] + QStringLiteral(" (") + QString(parts[i + 1]).replace(QLatin1Char(';'), QLatin1Char(' ')) +
                   QLatin1Char(')');
    return out.join(QStringLiteral(";;"));
}

void QtDialogs::ShowMessage(const QString &text)
{
    Box(QMessageBox::NoIcon, Dialogs::ApplicationTitle(), text, QMessageBox::Ok);
}

void QtDialogs::MessageOk(const QString &text, const QString &caption)
{
    Box(QMessageBox::Information, caption, text, QMessageBox::Ok);
}

bool QtDialogs::AskYesNo(const QString &text, const QString &caption)
{
    return Box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No) == QMessageBox::Yes;
}

void QtDialogs::ShowException(const QString &message)
{
    Box(QMessageBox::Critical, Dialogs::ApplicationTitle(), message, QMessageBox::Ok);
}

QStringList QtDialogs::OpenFiles(const FileRequest &request)
{
    Waiting waiting;
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialPath, QtFilter(request.filter));
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString(request.defaultExt).remove(0, 1));
    return dialog.exec() == QDialog::Accepted ? dialog.selectedFiles() : QStringList();
}

QString QtDialogs::SaveFile(const FileRequest &request)
{
    Waiting waiting;
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialPath, QtFilter(request.filter));
    dialog.setAcceptMode(QFileDialog::AcceptSave);
    dialog.setDefaultSuffix(QString(request.defaultExt).remove(0, 1));
    if (!request.confirmOverwrite)
        dialog.setOption(QFileDialog::DontConfirmOverwrite);
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty())
        return {};
    return dialog.selectedFiles().first();
}

QString QtDialogs::ChooseFolder(const QString &caption)
{
    Waiting waiting;
    return QFileDialog::getExistingDirectory(QApplication::activeWindow(), caption);
}

bool QtDialogs::ChooseFont(QFont &font)
{
    Waiting waiting;
    bool ok = false;
    const QFont chosen = QFontDialog::getFont(&ok, font, QApplication::activeWindow());
    if (ok)
        font = chosen;
    return ok;
}

bool QtDialogs::ChooseColor(QColor &color)
{
    Waiting waiting;
    const QColor chosen = QColorDialog::getColor(color, QApplication::activeWindow());
    if (chosen.isValid())
        color = chosen;
    return chosen.isValid();
}

int QtDialogs::RunModal(QDialog &dialog)
{
    Waiting waiting;
    return dialog.exec();
}

bool QtDialogs::StartDetached(const QString &program, const QStringList &arguments)
{
    return QProcess::startDetached(program, arguments);
}

void QtDialogs::Pause(int milliseconds) { QThread::msleep(static_cast<unsigned long>(std::max(0, milliseconds))); }

namespace {

// Whether the desktop names a program for the document's type. On Linux the
// opener (xdg-open) is started without waiting, so a document type without a
// program would pass for opened; xdg-mime is asked first. False only when it
// answers and names none; without xdg-mime the desktop services decide.
bool DesktopHasProgramFor(const QString &path)
{
#if defined(Q_OS_UNIX) && !defined(Q_OS_MACOS)
    constexpr int kQueryTimeoutMs = 3000;
    QProcess query;
    query.start(QStringLiteral("xdg-mime"), {QStringLiteral("query"), QStringLiteral("default"),
                                             QMimeDatabase().mimeTypeForFile(path).name()});
    if (!query.waitForFinished(kQueryTimeoutMs) || query.exitStatus() != QProcess::NormalExit || query.exitCode() != 0)
        return true;
    return !query.readAllStandardOutput().trimmed().isEmpty();
#else
    Q_UNUSED(path);
    return true;
#endif
}

}  // namespace

bool QtDialogs::OpenDocument(const QString &path)
{
    return DesktopHasProgramFor(path) && QDesktopServices::openUrl(QUrl::fromLocalFile(path));
}
