#include "platform/ScriptedDialogs.h"

#include <QDialog>

namespace {

template <typename T>
std::optional<T> Take(std::deque<T> &queue, int &unanswered)
{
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

void ScriptedDialogs::ShowMessage(const QString &text)
{
    shown.push_back({QStringLiteral("message"), Dialogs::ApplicationTitle(), text});
}

void ScriptedDialogs::MessageOk(const QString &text, const QString &caption)
{
    shown.push_back({QStringLiteral("ok"), caption, text});
}

bool ScriptedDialogs::AskYesNo(const QString &text, const QString &caption)
{
    shown.push_back({QStringLiteral("yesno"), caption, text});
    if (yesNo.empty() && anyYesNo)
        return anyYesNo(text);
    return Take(yesNo, unanswered).value_or(false);
}

void ScriptedDialogs::ShowException(const QString &message)
{
    shown.push_back({QStringLiteral("exception"), Dialogs::ApplicationTitle(), message});
}

QStringList ScriptedDialogs::OpenFiles(const FileRequest &request)
{
    shown.push_back({QStringLiteral("open"), request.title, request.filter});
    if (openFiles.empty() && anyOpenFiles)
        return anyOpenFiles(request);
    return Take(openFiles, unanswered).value_or(QStringList());
}

QString ScriptedDialogs::SaveFile(const FileRequest &request)
{
    shown.push_back({QStringLiteral("save"), request.title, request.filter});
    if (saveFiles.empty() && anySaveFile)
        return anySaveFile(request);
    return Take(saveFiles, unanswered).value_or(QString());
}

QString ScriptedDialogs::ChooseFolder(const QString &caption)
{
    shown.push_back({QStringLiteral("folder"), caption, QString()});
    if (folders.empty() && anyFolder)
        return anyFolder(caption);
    return Take(folders, unanswered).value_or(QString());
}

bool ScriptedDialogs::ChooseFont(QFont &font)
{
    shown.push_back({QStringLiteral("font"), QString(), font.family()});
    const auto answer = Take(fonts, unanswered);
    if (!answer || !*answer)
        return false;
    font = **answer;
    return true;
}

int ScriptedDialogs::RunModal(QDialog &dialog)
{
    shown.push_back({QStringLiteral("modal"), dialog.windowTitle(), dialog.objectName()});
    dialog.show();
    std::optional<std::function<int(QDialog &)>> answer;
    if (modal.empty() && anyModal)
        answer = anyModal;
    else
        answer = Take(modal, unanswered);
    const int result = answer ? (*answer)(dialog) : QDialog::Rejected;
    dialog.hide();
    return result;
}

bool ScriptedDialogs::StartDetached(const QString &program, const QStringList &arguments)
{
    started.push_back({program, arguments});
    if (startFails)
        return false;
    return realStarts ? QtDialogs().StartDetached(program, arguments) : true;
}

void ScriptedDialogs::Pause(int milliseconds)
{
    pauses.push_back(milliseconds);
    if (onPause)
        onPause(milliseconds);
}

void ScriptedDialogs::OpenDocument(const QString &path) { openedDocuments.push_back(path); }
