/*
 * Answers the application's dialogs from prepared queues. The constructor installs the object in
 * place of the previous Dialogs, and the destructor restores it, so instances must be destroyed in
 * reverse order of creation. Each interaction is recorded in shown and passed to meanwhile when
 * that is set. The front of a queue answers first. An empty queue falls back to its catch-all
 * function when one is set; otherwise it counts in unanswered and gives the cancel-like answer.
 * Detached starts, pauses and opened documents are recorded, and flags decide their results.
 */
#include "platform/ScriptedDialogs.h"

#include <QDialog>

namespace {

template <typename T>
std::optional<T> Take(std::deque<T> &queue, int &unanswered)
{
    // Every take from an empty queue adds one to unanswered, so afterwards a caller can see how
    // many dialogs found no queued answer.
    if (queue.empty()) {
        ++unanswered;
        return std::nullopt;
    }
    T value = std::move(queue.front());
    queue.pop_front();
    return value;
}

}  // namespace

ScriptedDialogs::ScriptedDialogs() : before_(Dialogs::Install(this)) {}
ScriptedDialogs::~ScriptedDialogs() { Dialogs::Install(before_); }

void ScriptedDialogs::Interaction(const QString &kind, const QString &caption, const QString &text)
{
    shown.push_back({kind, caption, text});
    if (meanwhile)
        meanwhile(shown.back());
}

void ScriptedDialogs::ShowMessage(const QString &text)
{
    const Waiting waiting;
    Interaction(QStringLiteral("message"), Dialogs::ApplicationTitle(), text);
}

void ScriptedDialogs::MessageOk(const QString &text, const QString &caption)
{
    const Waiting waiting;
    Interaction(QStringLiteral("ok"), caption, text);
}

Dialogs::Answer ScriptedDialogs::AskYesNoOrDismiss(const QString &text, const QString &caption)
{
    const Waiting waiting;
    Interaction(QStringLiteral("yesno"), caption, text);
    std::optional<bool> answer;
    // The catch-all is used only when the queue is empty. A missing answer means Dismissed, while
    // an empty queue with no catch-all answers No.
    if (yesNo.empty() && anyYesNo)
        answer = anyYesNo(text);
    else
        answer = Take(yesNo, unanswered).value_or(false);  // unscripted: No
    if (!answer)
        return Answer::Dismissed;
    return *answer ? Answer::Yes : Answer::No;
}

void ScriptedDialogs::ShowException(const QString &message)
{
    const Waiting waiting;
    Interaction(QStringLiteral("exception"), Dialogs::ApplicationTitle(), message);
}

QStringList ScriptedDialogs::OpenFiles(const FileRequest &request)
{
    const Waiting waiting;
    Interaction(QStringLiteral("open"), request.title, request.filter);
    if (openFiles.empty() && anyOpenFiles)
        return anyOpenFiles(request);
    return Take(openFiles, unanswered).value_or(QStringList());
}

QString ScriptedDialogs::SaveFile(const FileRequest &request)
{
    const Waiting waiting;
    Interaction(QStringLiteral("save"), request.title, request.filter);
    if (saveFiles.empty() && anySaveFile)
        return anySaveFile(request);
    return Take(saveFiles, unanswered).value_or(QString());
}

QString ScriptedDialogs::ChooseFolder(const QString &caption)
{
    const Waiting waiting;
    Interaction(QStringLiteral("folder"), caption, QString());
    if (folders.empty() && anyFolder)
        return anyFolder(caption);
    return Take(folders, unanswered).value_or(QString());
}

bool ScriptedDialogs::ChooseFont(QFont &font)
{
    const Waiting waiting;
    Interaction(QStringLiteral("font"), QString(), font.family());
    const auto answer = Take(fonts, unanswered);
    // An empty queue and a queued empty entry both count as cancelled and leave font unchanged.
    if (!answer || !*answer)
        return false;
    font = **answer;
    return true;
}

bool ScriptedDialogs::ChooseColor(QColor &color)
{
    const Waiting waiting;
    Interaction(QStringLiteral("colour"), QString(), color.name());
    const auto answer = Take(colors, unanswered);
    if (!answer || !*answer)
        return false;
    color = **answer;
    return true;
}

int ScriptedDialogs::RunModal(QDialog &dialog)
{
    const Waiting waiting;
    // The dialog is shown before the interaction is recorded and answered, so meanwhile and the
    // answer function both see it visible. It is hidden again whatever the result.
    dialog.show();
    Interaction(QStringLiteral("modal"), dialog.windowTitle(), dialog.objectName());
    std::optional<std::function<int(QDialog &)>> answer;
    if (modal.empty() && anyModal)
        answer = anyModal;
    else
        answer = Take(modal, unanswered);
    // With no answer, the dialog counts as rejected.
    const int result = answer ? (*answer)(dialog) : QDialog::Rejected;
    dialog.hide();
    return result;
}

bool ScriptedDialogs::StartDetached(const QString &program, const QStringList &arguments)
{
    started.push_back({program, arguments});
    if (startFails)
        return false;
    // startFails takes precedence over realStarts. With neither set, the start is only recorded
    // and reported as successful.
    return realStarts ? QtDialogs().StartDetached(program, arguments) : true;
}

void ScriptedDialogs::Pause(int milliseconds)
{
    pauses.push_back(milliseconds);
    if (onPause)
        onPause(milliseconds);
}

bool ScriptedDialogs::OpenDocument(const QString &path)
{
    openedDocuments.push_back(path);
    // The path is recorded even when the open is made to fail.
    return !openDocumentFails;
}
