#pragma once

#include "platform/Dialogs.h"

#include <QObject>
#include <QPointer>
#include <QStringList>
#include <QTimer>
#include <QWidget>

#include <functional>
#include <vector>

// Answers the real dialogs of the running program in their own event loops:
// each step runs against the next modal dialog that comes up, from a timer.
class RealDialogDriver : public QObject {
public:
    explicit RealDialogDriver(std::vector<std::function<void(QWidget &)>> steps);
    size_t StepsTaken() const { return next_; }

private:
    void Poll();

    std::vector<std::function<void(QWidget &)>> steps_;
    size_t next_ = 0;
    QPointer<QWidget> last_;
    QTimer timer_;
};

// A driver step for a dialog that should not have come: it notes the
// dialog's class and title in noted and rejects it.
std::function<void(QWidget &)> NoteAndReject(QStringList &noted);

// The real message boxes and dialogs instead of the script, for one test.
struct RealDialogs {
    RealDialogs() : before(Dialogs::Install(nullptr)) {}
    ~RealDialogs() { Dialogs::Install(before); }
    Dialogs *before;
};
