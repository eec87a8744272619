#pragma once

#include "platform/ControlState.h"
#include "platform/DockLayout.h"

#include <QGroupBox>

// A group box whose double click is reported.
class GroupPanel : public QGroupBox, public ControlState {
    Q_OBJECT
public:
    explicit GroupPanel(QWidget *parent);
    DockLayout *Docks();

signals:
    void DblClick();

protected:
    void mouseDoubleClickEvent(QMouseEvent *event) override;

private:
    DockLayout *docks_ = nullptr;
};
