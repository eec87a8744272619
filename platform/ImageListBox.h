#pragma once

#include "platform/ControlState.h"

#include <QListWidget>

// A list of picture items; each item's data (Qt::UserRole) is its tag. Clicks
// report the item position under the pointer, -1 on the empty part.
class ImageListBox : public QListWidget, public ControlState {
    Q_OBJECT
public:
    explicit ImageListBox(QWidget *parent);
    int ItemTag(int position) const;
    void SelectItem(int position);

signals:
    void ItemClick(int position);
    void ItemDblClick(int position);

protected:
    void mousePressEvent(QMouseEvent *event) override;
    void mouseDoubleClickEvent(QMouseEvent *event) override;
};
