/*
 * Constructs the Qt check box and hands the widget to ControlState.
 */
#include "platform/CheckBoxControl.h"

CheckBoxControl::CheckBoxControl(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent), ControlState(this)
{
}
