#pragma once

#include <QString>
#include <QWidget>

// The free-form state every control of the window carries: an integer tag
// and a hint text. The hint shows as a tooltip only when ShowHint is on; most
// controls use it as plain storage.
class ControlState {
public:
    explicit ControlState(QWidget *self) : self_(self) {}

    int Tag = 0;

    QString Hint() const { return hint_; }
    void SetHint(const QString &hint)
    {
        hint_ = hint;
        if (showHint_)
            self_->setToolTip(hint);
    }
    bool ShowHint() const { return showHint_; }
    void SetShowHint(bool show)
    {
        showHint_ = show;
        self_->setToolTip(show ? hint_ : QString());
    }

private:
    QWidget *self_;
    QString hint_;
    bool showHint_ = false;
};
