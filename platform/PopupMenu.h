#pragma once

#include "platform/MenuItem.h"

#include <QMenu>

#include <vector>

// A pop-up menu shown on the right button of the controls it is attached to.
// It opens when the right button is released, after the release has reached
// the control's own handlers (a right click or drag on the image acts in
// delete mode first), never on the press; the menu key opens it too.
class PopupMenu : public QMenu {
    Q_OBJECT
public:
    explicit PopupMenu(QWidget *parent);
    MenuItem *AddItem(const QString &caption);
    void AttachTo(QWidget *control);
    const std::vector<MenuItem *> &Items() const { return items_; }

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    std::vector<MenuItem *> items_;
    // A release is being handed to its control before the menu opens.
    bool deliveringRelease_ = false;
};
