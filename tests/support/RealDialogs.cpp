#include "tests/support/RealDialogs.h"

#include <QApplication>

RealDialogDriver::RealDialogDriver(std::vector<std::function<void(QWidget &)>> steps) : steps_(std::move(steps))
{
    timer_.setInterval(20);
    connect(&timer_, &QTimer::timeout, this, [this] { Poll(); });
    timer_.start();
}

void RealDialogDriver::Poll()
{
    QWidget *modal = QApplication::activeModalWidget();
    if (!modal || modal == last_ || next_ >= steps_.size())
        return;
    last_ = modal;
    steps_[next_++](*modal);
}
