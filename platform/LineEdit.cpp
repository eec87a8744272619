/*
 * A key press is reported through KeyDown first, and the line edit then handles it as usual.
 */
#include "platform/LineEdit.h"

#include <QKeyEvent>

LineEdit::LineEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent), ControlState(this) {}

void LineEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    emit KeyDown(key, event->modifiers());
    QLineEdit::keyPressEvent(event);
}
