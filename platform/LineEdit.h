/*
 * A QLineEdit with ControlState that reports each key press through KeyDown, with Text and SetText
 * wrapping Qt's text accessors.
 */
#pragma once

#include "platform/ControlState.h"

#include <QLineEdit>

// A one-line edit.
class LineEdit : public QLineEdit, public ControlState {
    Q_OBJECT
public:
    LineEdit(const QString &text, QWidget *parent);
    QString Text() const { return text(); }
    void SetText(const QString &t) { setText(t); }

signals:
    void KeyDown(int &key, Qt::KeyboardModifiers shift);

protected:
    void keyPressEvent(QKeyEvent *event) override;
};
