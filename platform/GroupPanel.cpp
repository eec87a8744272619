/*
 * Gives a group box a DockLayout made on first use, and reports each double click as DblClick
 * after the box's own handling.
 */
#include "platform/GroupPanel.h"

#include <QMouseEvent>

GroupPanel::GroupPanel(QWidget *parent) : QGroupBox(parent), ControlState(this) {}

DockLayout *GroupPanel::Docks()
{
    if (!docks_)
        docks_ = new DockLayout(this);
    return docks_;
}

void GroupPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QGroupBox::mouseDoubleClickEvent(event);
    emit DblClick();
}
