#pragma once

#include "platform/ControlState.h"

#include <QComboBox>

// A drop-down list without editing; ItemIndex -1 means no selection.
class DropDownList : public QComboBox, public ControlState {
    Q_OBJECT
public:
    DropDownList(const QStringList &items, int itemIndex, QWidget *parent);
    int ItemIndex() const { return currentIndex(); }
    void SetItemIndex(int index) { setCurrentIndex(index); }

signals:
    void Select();   // the operator picked an item
    void CloseUp();  // the list closed, picked or not

protected:
    void hidePopup() override;
};
