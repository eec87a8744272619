#pragma once

#include "platform/ControlState.h"

#include <QToolButton>

#include <cstdint>
#include <vector>

class QAbstractButton;
class QMenu;

// A colour button with a drop-down palette: "Automatic", the sixteen
// standard colours and "More Colors...", which asks for any colour through
// the colour dialog of Dialogs. SelectedColor is a colour in the file form
// 0x00BBGGRR; the face shows FaceColor as a plain fill. A click on the
// button opens the palette. With CloseOnSelect (the default) a pick closes
// it; without, the palette stays open after a pick, showing the picked
// swatch framed, until the operator closes it. DropDownClose is raised when
// the palette closes, picked or not; after "More Colors..." it is raised
// once the colour dialog has answered.
class ColorSelector : public QToolButton, public ControlState {
    Q_OBJECT
public:
    ColorSelector(uint32_t selected, QWidget *parent);
    uint32_t SelectedColor() const { return selected_; }
    void SetSelectedColor(uint32_t color);
    uint32_t FaceColor() const { return face_; }
    void SetFaceColor(uint32_t color);
    bool CloseOnSelect() const { return closeOnSelect_; }
    void SetCloseOnSelect(bool close) { closeOnSelect_ = close; }

    // The palette and its two text items.
    QMenu *DropDown() const { return dropDown_; }
    QAbstractButton *AutomaticItem() const { return automatic_; }
    QAbstractButton *MoreColorsItem() const { return moreColors_; }

    // The swatches' colours, in the file form, in palette order.
    static const std::vector<uint32_t> &Palette();
    // What "Automatic" picks: black, the default text colour.
    static constexpr uint32_t kAutomaticColor = 0x000000;

signals:
    void DropDownClose();

private:
    void ShowDropDown();
    void Pick(uint32_t color);
    void ChooseMoreColors();
    void FrameSelectedSwatch();

    uint32_t selected_;
    uint32_t face_;
    bool closeOnSelect_ = true;
    bool choosingMore_ = false;
    QMenu *dropDown_;
    QAbstractButton *automatic_;
    QAbstractButton *moreColors_;
};
