#include "app/BusyState.h"

#include "app/Fm1.h"

#include <QApplication>

BusyState::BusyState(TF1 &form) : form_(form)
{
    Panel *panel = form.PnlMsg;
    panel->move(static_cast<int>((form.width() - panel->width()) * 0.5), panel->y());
    panel->show();
    panel->raise();
    form.repaint();
    QApplication::setOverrideCursor(Qt::WaitCursor);
}

BusyState::~BusyState() { End(); }

void BusyState::End()
{
    if (!active_)
        return;
    active_ = false;
    form_.PnlMsg->hide();
    QApplication::restoreOverrideCursor();
}
