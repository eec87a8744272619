#pragma once

#include <QObject>
#include <QPointer>

class QWidget;

// While it lives, the operator's input (buttons, keys, wheel, drops,
// shortcuts) to one window, to its controls and to the pop-up lists and
// menus it owns is dropped before any handler sees it; dialogs, even those
// owned by the window, still get theirs. Input that reached the event queue
// before the window began to close would otherwise start commands in the
// middle of the close's own question.
class InputHold : public QObject {
public:
    explicit InputHold(QWidget *window);
    ~InputHold() override;

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool Held(const QObject *receiver) const;

    QPointer<QWidget> window_;
};
