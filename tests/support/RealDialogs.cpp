/*
 * Drives modal dialogs from a 20 ms timer that the constructor starts. On each tick it looks at
 * the active modal widget and, when that widget is a new one, hands it to the next step.
 * NoteAndReject builds a step that records a dialog and dismisses it.
 */
#include "tests/support/RealDialogs.h"

#include <QApplication>
#include <QDialog>

RealDialogDriver::RealDialogDriver(std::vector<std::function<void(QWidget &)>> steps) : steps_(std::move(steps))
{
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
}

void RealDialogDriver::Poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    // A dialog already handled is skipped until another one replaces it, so each step runs once
    // per dialog. After the last step, nothing more is touched.
    if (!modal || modal == last_ || next_ >= steps_.size())
        return;
    last_ = modal;
    steps_[next_++](*modal);
}

std::function<void(QWidget &)> NoteAndReject(QStringList &noted)
{
    return [&noted](QWidget &dialog) {
        // Records the class name, a space and the window title.
        noted << QString::fromLatin1(dialog.metaObject()->className()) + QLatin1Char(' ') + dialog.windowTitle();
        if (auto *d = qobject_cast<QDialog *>(&dialog))
            d->reject();
    };
}
