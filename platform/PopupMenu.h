#pragma once

#include "platform/MenuItem.h"

#include <QMenu>

#include <vector>

// A pop-up menu shown on the right button of the controls it is attached to.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent);
    MenuItem *AddItem(const QString &caption);
    void AttachTo(QWidget *control);
    const std::vector<MenuItem *> &Items() const { return items_; }

private:
    std::vector<MenuItem *> items_;
};
