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
        QString kind;  // "message", "ok", "yesno", "exception", "open", "save", "folder", "font", "colour", "modal"
        QString caption;
        QString text;
    };

    ScriptedDialogs();
    ~ScriptedDialogs() override;

    // Answers to Yes/No questions; nullopt dismisses the box (Escape): no
    // answer where a question may be dismissed, No elsewhere.
    std::deque<std::optional<bool>> yesNo;
    std::deque<QStringList> openFiles;
    std::deque<QString> saveFiles;
    std::deque<QString> folders;
    std::deque<std::optional<QFont>> fonts;
    // Colour dialog answers; nullopt cancels.
    std::deque<std::optional<QColor>> colors;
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
    // Runs inside every interaction that a real one would answer from its
    // own event loop (not process starts, pauses or documents), after it is
    // recorded in shown and before its answer: what a test does here arrives
    // while the command waits, as a close of the main window sent meanwhile
    // would. The interaction counts as under way (Dialogs::CommandWaiting).
    std::function<void(const Shown &)> meanwhile;
    // Documents handed to the desktop (none is opened); each is taken
    // unless openDocumentFails.
    std::vector<QString> openedDocuments;
    bool openDocumentFails = false;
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
    // runs at each pause with its length, so a test can look at what a
    // command has made so far.
    std::vector<int> pauses;
    std::function<void(int milliseconds)> onPause;

    void ShowMessage(const QString &text) override;
    void MessageOk(const QString &text, const QString &caption) override;
    Answer AskYesNoOrDismiss(const QString &text, const QString &caption) override;
    void ShowException(const QString &message) override;
    QStringList OpenFiles(const FileRequest &request) override;
    QString SaveFile(const FileRequest &request) override;
    QString ChooseFolder(const QString &caption) override;
    bool ChooseFont(QFont &font) override;
    bool ChooseColor(QColor &color) override;
    int RunModal(QDialog &dialog) override;
    bool StartDetached(const QString &program, const QStringList &arguments) override;
    void Pause(int milliseconds) override;
    bool OpenDocument(const QString &path) override;

private:
    // Records an interaction and runs meanwhile for it.
    void Interaction(const QString &kind, const QString &caption, const QString &text);

    Dialogs *before_;
};
