/*
 * Wires the combo box to the design's signals: Select only on the operator's pick, CloseUp on
 * every close of the list.
 */
#include "platform/DropDownList.h"

DropDownList::DropDownList(const QStringList &items, int itemIndex, QWidget *parent)
    : QComboBox(parent), ControlState(this)
{
    addItems(items);
    setCurrentIndex(itemIndex);
    setMaxVisibleItems(21);
    connect(this, &QComboBox::activated, this, [this](int) { emit Select(); });
}

void DropDownList::hidePopup()
{
    QComboBox::hidePopup();
    emit CloseUp();
}
