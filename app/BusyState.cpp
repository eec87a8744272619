#include "app/BusyState.h"

#include "app/Fm1.h"

#include <QApplication>
#include <QBackingStore>
#include <QWindow>

namespace {

// Puts the whole window on the screen now, before the work blocks the event
// loop: repaint() paints what changed, and the flush hands the entire window
// to the screen, so that the area where a just-closed dialog stood shows the
// window again instead of the dialog's last picture (the window system's
// request to paint it there would wait for the event loop). The panel paints
// itself: a window's repaint leaves out its opaque children, and a child just
// shown is only queued for painting, so from the second command on the panel
// would stay unpainted.
void PaintNow(TF1 &form)
{
    form.repaint();
    form.PnlMsg->repaint();
    QBackingStore *store = form.backingStore();
    if (store && form.windowHandle() && form.windowHandle()->isExposed())
        store->flush(QRegion(form.rect()), form.windowHandle());
}

}  // namespace

BusyState::BusyState(TF1 &form) : form_(form)
{
    Panel *panel = form.PnlMsg;
    panel->move(static_cast<int>((form.width() - panel->width()) * 0.5), panel->y());
    panel->show();
    panel->raise();
    QApplication::setOverrideCursor(Qt::WaitCursor);
    PaintNow(form);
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
