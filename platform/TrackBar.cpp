/*
 * A horizontal slider set to the given range and position, with a tick below at each integer.
 */
#include "platform/TrackBar.h"

TrackBar::TrackBar(int minimum, int maximum, int position, QWidget *parent)
    : QSlider(Qt::Horizontal, parent), ControlState(this)
{
    setRange(minimum, maximum);
    setValue(position);
    setTickPosition(QSlider::TicksBelow);
    setTickInterval(1);
}
