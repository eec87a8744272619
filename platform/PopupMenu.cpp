#include "platform/PopupMenu.h"

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent) {}

MenuItem *PopupMenu::AddItem(const QString &caption)
{
    auto *item = new MenuItem(caption, this);
    addAction(item);
    items_.push_back(item);
    return item;
}

void PopupMenu::AttachTo(QWidget *control)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint &at) { popup(control->mapToGlobal(at)); });
}
