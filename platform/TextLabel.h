#pragma once

#include "platform/ControlState.h"

#include <QLabel>

// A text label; clicks and double clicks are reported. A new caption sizes
// the label to its text, but a right-aligned label keeps its right edge and
// never shrinks.
class TextLabel : public QLabel, public ControlState {
    Q_OBJECT
public:
    explicit TextLabel(const QString &caption, QWidget *parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption);

signals:
    void Click();
    void DblClick();

protected:
    void mouseReleaseEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
