#include "platform/PopupMenu.h"

#include <QAbstractScrollArea>
#include <QContextMenuEvent>
#include <QCoreApplication>
#include <QMouseEvent>
#include <QPointer>

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent) {}

MenuItem *PopupMenu::AddItem(const QString &caption)
{
    auto *item = new MenuItem(caption, this);
    addAction(item);
    items_.push_back(item);
    return item;
}

void PopupMenu::AttachTo(QWidget *control)
{
    // Qt asks for a context menu on the press on X11; the control ignores
    // that request and the menu opens on the release instead (see below).
    control->setContextMenuPolicy(Qt::PreventContextMenu);
    control->installEventFilter(this);
    // A scroll area gets the pointer through its viewport.
    if (auto *area = qobject_cast<QAbstractScrollArea *>(control))
        area->viewport()->installEventFilter(this);
}

bool PopupMenu::eventFilter(QObject *watched, QEvent *event)
{
    if (event->type() == QEvent::ContextMenu) {
        auto *request = static_cast<QContextMenuEvent *>(event);
        if (request->reason() != QContextMenuEvent::Mouse)
            popup(request->globalPos());
        request->accept();
        return true;
    }
    if (event->type() != QEvent::MouseButtonRelease || deliveringRelease_)
        return QMenu::eventFilter(watched, event);
    auto *release = static_cast<QMouseEvent *>(event);
    if (release->button() != Qt::RightButton)
        return QMenu::eventFilter(watched, event);
    // The control's own handlers get the release first, as without the menu
    // (their questions are answered before the menu opens); then the menu
    // opens where the button was released.
    const QPoint at = release->globalPosition().toPoint();
    QPointer<PopupMenu> self(this);
    QPointer<QObject> target(watched);
    deliveringRelease_ = true;
    QCoreApplication::sendEvent(watched, event);
    if (!self)
        return true;
    deliveringRelease_ = false;
    event->accept();
    if (target)
        popup(at);
    return true;
}
