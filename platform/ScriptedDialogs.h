#pragma once

#include "platform/Dialogs.h"

#include <deque>
#include <functional>
#include <optional>
#include <vector>

// Dialogs answered from a script, for tests. Every interaction is recorded
// with its kind, caption and text; an interaction without a scripted answer
// gets the negative one (No, Cancel, nothing chosen) and counts as
// unanswered. Process starts and pauses are recorded apart and never block.
// Installed for the lifetime of the object.
class ScriptedDialogs : public Dialogs {
public:
    struct Shown {
        QString kind;  // "message", "ok", "yesno", "exception", "open", "save", "folder", "font", "modal"
        QString caption;
        QString text;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    std::deque<bool> yesNo;
    std::deque<QStringList> openFiles;
    std::deque<QString> saveFiles;
    std::deque<QString> folders;
    std::deque<std::optional<QFont>> fonts;
    // Each runs against the dialog (to fill it in) and returns its result.
    // The dialog is shown before (its show handlers run, as in a real modal
    // loop) and hidden after.
    std::deque<std::function<int(QDialog &)>> modal;

    // Opt-in answers for interactions whose queue is empty, for tests that
    // drive the window at random; an interaction one of them answers does not
    // count as unanswered. Each gets what the dialog was asked with.
    std::function<bool(const QString &text)> anyYesNo;
    std::function<QStringList(const FileRequest &)> anyOpenFiles;
    std::function<QString(const FileRequest &)> anySaveFile;
    std::function<QString(const QString &caption)> anyFolder;
    std::function<int(QDialog &)> anyModal;

    std::vector<Shown> shown;
    // Documents handed to the desktop (none is opened).
    std::vector<QString> openedDocuments;
    int unanswered = 0;

    // Processes asked for, in order; each start succeeds unless startFails.
    // With realStarts the programs are really started (detached).
    struct Started {
        QString program;
        QStringList arguments;
    };
    std::vector<Started> started;
    bool startFails = false;
    bool realStarts = false;
    // Pauses asked for, in milliseconds; none is waited. onPause, when set,
    // runs at each pause (to look at the window while a command works).
    std::vector<int> pauses;
    std::function<void(int milliseconds)> onPause;

    void ShowMessage(const QString &text) override;
    void MessageOk(const QString &text, const QString &caption) override;
    bool AskYesNo(const QString &text, const QString &caption) override;
    void ShowException(const QString &message) override;
    QStringList OpenFiles(const FileRequest &request) override;
    QString SaveFile(const FileRequest &request) override;
    QString ChooseFolder(const QString &caption) override;
    bool ChooseFont(QFont &font) override;
    int RunModal(QDialog &dialog) override;
    bool StartDetached(const QString &program, const QStringList &arguments) override;
    void Pause(int milliseconds) override;
    void OpenDocument(const QString &path) override;

private:
    Dialogs *before_;
};
