#include "platform/Dialogs.h"

#include "platform/KeysDown.h"

#include <QApplication>
#include <QColorDialog>
#include <QDesktopServices>
#include <QDialog>
#include <QDir>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QMimeDatabase>
#include <QPushButton>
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

// Every message box of the program stays on top and blocks the whole
// application while it is up.
void MakeModalOnTop(QMessageBox &box)
{
    box.setWindowFlag(Qt::WindowStaysOnTopHint);
    box.setWindowModality(Qt::ApplicationModal);
}

int Box(QMessageBox::Icon icon, const QString &caption, const QString &text, QMessageBox::StandardButtons buttons)
{
    Dialogs::Waiting waiting;
    QMessageBox box(icon, caption, text, buttons);
    MakeModalOnTop(box);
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

Dialogs::Answer QtDialogs::AskYesNoOrDismiss(const QString &text, const QString &caption)
{
    Waiting waiting;
    QMessageBox box(QMessageBox::Question, caption, text, QMessageBox::Yes | QMessageBox::No);
    MakeModalOnTop(box);
    // Escape and the box's close button would click No, the escape button Qt
    // picks by itself; they click a hidden button instead, which answers
    // nothing.
    QPushButton *dismiss = box.addButton(QMessageBox::Cancel);
    dismiss->hide();
    box.setEscapeButton(dismiss);
    // The question answers only keys pressed while it is up: a key held
    // down from before (Return or Space meant for the main window, whose
    // auto-repeat would reach the box as soon as it appears) answers
    // nothing, not even when it is let go.
    {
        const FreshKeysOnly keys(&box);
        box.exec();
    }
    if (box.clickedButton() == box.button(QMessageBox::Yes))
        return Answer::Yes;
    if (box.clickedButton() == box.button(QMessageBox::No))
        return Answer::No;
    return Answer::Dismissed;
}

void QtDialogs::ShowException(const QString &message)
{
    Box(QMessageBox::Critical, Dialogs::ApplicationTitle(), message, QMessageBox::Ok);
}

namespace {

// The files named in the file-name field of an accepted open dialog, read as
// the dialog reads that field: several names each in double quotes,
// otherwise the whole text as one name; each relative to the dialog's folder
// (a leading "~" is the home folder), with the default suffix tried for a
// name without one. Only existing files, in the order typed. Empty when the
// dialog has no such field (a native dialog).
QStringList TypedFiles(const QFileDialog &dialog)
{
    const auto *edit = dialog.findChild<QLineEdit *>(QStringLiteral("fileNameEdit"));
    if (!edit)
        return {};
    const QString text = edit->text();
    QStringList names;
    if (text.contains(QLatin1Char('"'))) {
        const QStringList tokens = text.split(QLatin1Char('"'));
        for (qsizetype i = 1; i < tokens.size(); i += 2)  // the even tokens lie between the quotes
            names << tokens[i];
    } else {
        names << text;
    }
    const QDir folder = dialog.directory();
    const QString suffix = dialog.defaultSuffix();
    QStringList files;
    for (const QString &name : std::as_const(names)) {
        if (name.isEmpty())
            continue;
        QString path = name;
        if (path == QLatin1String("~") || path.startsWith(QLatin1String("~/")))
            path.replace(0, 1, QDir::homePath());
        QFileInfo file(folder.absoluteFilePath(path));
        if (!file.exists() && !suffix.isEmpty() && file.suffix().isEmpty())
            file.setFile(file.absoluteFilePath() + QLatin1Char('.') + suffix);
        if (file.isFile() && !files.contains(file.absoluteFilePath()))
            files << file.absoluteFilePath();
    }
    return files;
}

}  // namespace

QStringList QtDialogs::OpenFiles(const FileRequest &request)
{
    Waiting waiting;
    QFileDialog dialog(QApplication::activeWindow(), request.title, request.initialPath, QtFilter(request.filter));
    dialog.setFileMode(request.multiple ? QFileDialog::ExistingFiles : QFileDialog::ExistingFile);
    dialog.setDefaultSuffix(QString(request.defaultExt).remove(0, 1));
    if (dialog.exec() != QDialog::Accepted)
        return {};
    // Qt's dialog returns only the typed names that its list shows: a name
    // the selected filter hides (a marking file typed beside scans) would be
    // lost. Every typed name of an existing file counts.
    const QStringList typed = TypedFiles(dialog);
    if (typed.isEmpty())
        return dialog.selectedFiles();
    return request.multiple ? typed : typed.mid(0, 1);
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
