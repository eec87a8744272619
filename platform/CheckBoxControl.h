#pragma once

#include "platform/ControlState.h"

#include <QCheckBox>

// A check box reporting clicks by the operator.
class CheckBoxControl : public QCheckBox, public ControlState {
    Q_OBJECT
public:
    CheckBoxControl(const QString &caption, QWidget *parent);
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on) { setChecked(on); }
};
