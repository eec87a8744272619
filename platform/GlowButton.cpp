/*
 * Builds a push button that never takes keyboard focus when clicked.
 */
#include "platform/GlowButton.h"

GlowButton::GlowButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent), ControlState(this)
{
    setFocusPolicy(Qt::NoFocus);
}
