#pragma once

#include <QAction>

// A menu item with a tag and an optional check mark. A caption "-" makes a
// separator. The check mark changes only through SetChecked, never by
// itself when the item is picked.
class MenuItem : public QAction {
    Q_OBJECT
public:
    MenuItem(const QString &caption, QObject *parent);
    int Tag = 0;
    QString Caption() const { return isSeparator() ? QStringLiteral("-") : text(); }
    bool Checked() const { return isChecked(); }
    void SetChecked(bool on);

private:
    bool checked_ = false;
};
