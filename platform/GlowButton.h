#pragma once

#include "platform/ControlState.h"

#include <QPushButton>

// A push button. With CheckStyle on it stays down when clicked, and Down()
// tells its state.
class GlowButton : public QPushButton, public ControlState {
    Q_OBJECT
public:
    explicit GlowButton(const QString &caption, QWidget *parent);
    QString Caption() const { return text(); }
    void SetCaption(const QString &caption) { setText(caption); }
    void SetCheckStyle(bool on) { setCheckable(on); }
    bool Down() const { return isChecked(); }
    void SetDown(bool down) { setChecked(down); }
};
