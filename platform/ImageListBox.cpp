/*
 * Implements a list whose items each carry an integer tag as user-role data, and whose clicks are
 * reported as row numbers without the list changing its own selection.
 */
#include "platform/ImageListBox.h"

#include <QMouseEvent>

ImageListBox::ImageListBox(QWidget *parent) : QListWidget(parent), ControlState(this) {}

int ImageListBox::ItemTag(int position) const
{
    const QListWidgetItem *entry = item(position);
    // 0 when no item exists at that position.
    return entry ? entry->data(Qt::UserRole).toInt() : 0;
}

void ImageListBox::SelectItem(int position) { setCurrentRow(position); }

void ImageListBox::mousePressEvent(QMouseEvent *event)
{
    // The selection is the handler's business, not the list's own.
    emit ItemClick(indexAt(event->position().toPoint()).row());
}

void ImageListBox::mouseDoubleClickEvent(QMouseEvent *event)
{
    // The row is -1 when the click misses every item.
    emit ItemDblClick(indexAt(event->position().toPoint()).row());
}
