#pragma once

#include <QAction>

// A menu item with a tag and an optional check mark, which only SetChecked
// changes (a click leaves it to the handler). A caption "-" makes a
// separator.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString &caption, QObject *parent);
    int Tag = 0;
    QString Caption() const { return text(); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on);
};
