#pragma once

#include <QColor>
#include <QFont>
#include <QString>
#include <QStringList>

#include <functional>

class QDialog;
class QObject;

// The one door for every modal or blocking interaction: message boxes, the
// application's exception box, file, folder, font and colour dialogs, modal
// dialogs' results, starting further processes and fixed pauses.
// The program runs on QtDialogs (the real Qt dialogs); tests install a
// ScriptedDialogs that answers from a script and records every text, so no
// test ever blocks.
class Dialogs {
public:
    struct FileRequest {
        QString title;
        QString filter;      // "Name|*.EXT|Name|*.EXT", as the window writes it
        QString defaultExt;  // with its dot, as ".DZT"
        QString initialPath;
        bool multiple = false;
        bool confirmOverwrite = true;
    };

    virtual ~Dialogs() = default;

    // A plain message with one OK button, captioned with the application title.
    virtual void ShowMessage(const QString &text) = 0;
    // An OK box with a caption.
    virtual void MessageOk(const QString &text, const QString &caption) = 0;
    // A Yes/No question whose dismissal (Escape, or the box's window closed)
    // is no answer: for questions where No discards the operator's work.
    enum class Answer { Yes, No, Dismissed };
    virtual Answer AskYesNoOrDismiss(const QString &text, const QString &caption) = 0;
    // The same question; true for Yes. A box dismissed without an answer
    // counts as No.
    bool AskYesNo(const QString &text, const QString &caption)
    {
        return AskYesNoOrDismiss(text, caption) == Answer::Yes;
    }
    // The application's box for an exception that reached the event loop.
    virtual void ShowException(const QString &message) = 0;
    // Chosen files; empty when cancelled.
    virtual QStringList OpenFiles(const FileRequest &request) = 0;
    // Chosen file; empty when cancelled.
    virtual QString SaveFile(const FileRequest &request) = 0;
    // Chosen folder; empty when cancelled.
    virtual QString ChooseFolder(const QString &caption) = 0;
    // True when a font was chosen; font then holds it.
    virtual bool ChooseFont(QFont &font) = 0;
    // True when a colour was chosen; color then holds it. It opens on color.
    virtual bool ChooseColor(QColor &color) = 0;
    // Runs a dialog modally; QDialog::Accepted or QDialog::Rejected.
    virtual int RunModal(QDialog &dialog) = 0;
    // Starts a program as an independent process (no handle kept, not
    // waited for); false when it could not be started.
    virtual bool StartDetached(const QString &program, const QStringList &arguments) = 0;
    // A fixed pause of the calling thread, in milliseconds.
    virtual void Pause(int milliseconds) = 0;

    // Hands a document to the desktop to open with its usual program; false
    // when the desktop says it cannot open it (no program for the file's
    // type, or no desktop services at all).
    virtual bool OpenDocument(const QString &path) = 0;

    // One interaction under way. While any lives, a command waits for the
    // operator inside the interaction's own event loop (in tests: inside the
    // script), and whatever that loop delivers meanwhile (a close of the main
    // window, say) runs in the middle of the command. Every implementation
    // holds one for the length of each call.
    class Waiting {
    public:
        Waiting();
        ~Waiting();
        Waiting(const Waiting &) = delete;
        Waiting &operator=(const Waiting &) = delete;
    };
    // True while a command waits in an interaction.
    static bool CommandWaiting();
    // Runs action from the event loop once no command waits any more: it is
    // queued to receiver when the last interaction under way ends, or at once
    // when none is under way. Dropped when receiver is gone by then.
    static void AfterWaiting(QObject *receiver, std::function<void()> action);

    // The application's title: the caption of plain messages and of the
    // exception box.
    static QString ApplicationTitle();
    static void SetApplicationTitle(const QString &title);

    // The installed seam (QtDialogs unless another was installed).
    static Dialogs &Current();
    // Installs dialogs (not owned; null restores the real ones) and returns
    // the one installed before.
    static Dialogs *Install(Dialogs *dialogs);

    // The filter text in Qt's form: "Name (*.EXT);;Name (*.EXT)".
    static QString QtFilter(const QString &filter);
};

// The real Qt dialogs.
class QtDialogs : public Dialogs {
public:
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
};
