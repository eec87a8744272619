#pragma once

#include "platform/ControlState.h"

#include <QToolButton>

#include <cstdint>

// A colour button with a drop-down palette. SelectedColor is a colour in the
// file form 0x00BBGGRR; the face shows FaceColor as a plain fill.
// DropDownClose is raised when the palette closes, picked or not.
class ColorSelector : public QToolButton, public ControlState {
    Q_OBJECT
public:
    ColorSelector(uint32_t selected, QWidget *parent);
    uint32_t SelectedColor() const { return selected_; }
    void SetSelectedColor(uint32_t color) { selected_ = color; }
    uint32_t FaceColor() const { return face_; }
    void SetFaceColor(uint32_t color);

    // The palette's colours, in the file form.
    static const std::vector<uint32_t> &Palette();

signals:
    void DropDownClose();

private:
    uint32_t selected_;
    uint32_t face_;
};
