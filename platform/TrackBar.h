#pragma once

#include "platform/ControlState.h"

#include <QSlider>

// A horizontal track bar with integer positions.
class TrackBar : public QSlider, public ControlState {
    Q_OBJECT
public:
    TrackBar(int minimum, int maximum, int position, QWidget *parent);
    int Position() const { return value(); }
    void SetPosition(int position) { setValue(position); }
};
