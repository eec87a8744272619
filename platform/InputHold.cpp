/*
 * An application-wide event filter swallows every input event whose receiver belongs to one
 * window, or to a pop-up chain leading back to it, and passes all other events on. The filter is
 * installed in the constructor and removed in the destructor, so the hold lasts exactly as long as
 * the object.
 */
#include "platform/InputHold.h"

#include <QCoreApplication>
#include <QEvent>
#include <QWidget>

InputHold::InputHold(QWidget *window) : window_(window) { QCoreApplication::instance()->installEventFilter(this); }

InputHold::~InputHold()
{
    // The application object may already be gone when this object is destroyed, so the filter is
    // removed only while an instance exists.
    if (QCoreApplication *app = QCoreApplication::instance())
        app->removeEventFilter(this);
}

namespace {

bool IsInput(QEvent::Type type)
{
    switch (type) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::Shortcut:
    case QEvent::ShortcutOverride:
    case QEvent::ContextMenu:
    case QEvent::DragEnter:
    case QEvent::DragMove:
    case QEvent::Drop:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TabletPress:
    case QEvent::TabletRelease:
        return true;
    default:
        return false;
    }
}

}  // namespace

bool InputHold::Held(const QObject *receiver) const
{
    const auto *widget = qobject_cast<const QWidget *>(receiver);
    // window_ is a QPointer, so once the window is destroyed it reads null and nothing is held any
    // more.
    if (!widget || !window_)
        return false;
    // A pop-up (menu, drop-down list) belongs to the window that owns it.
    const QWidget *top = widget->window();
    // A pop-up's window() is the pop-up itself, so the loop climbs through nested pop-ups, such as
    // a submenu opened from a menu, to the first window that is not one. A dialog is not a pop-up,
    // so it ends the climb and is never equal to window_. A parentless pop-up ends at null.
    while (top && top->windowType() == Qt::Popup)
        top = top->parentWidget() ? top->parentWidget()->window() : nullptr;
    return top == window_;
}

bool InputHold::eventFilter(QObject *watched, QEvent *event)
{
    if (IsInput(event->type()) && Held(watched)) {
        // A drag learns that nothing was taken.
        if (event->type() == QEvent::DragEnter || event->type() == QEvent::DragMove || event->type() == QEvent::Drop)
            event->ignore();
        // Returning true ends the event here, so no widget handler ever sees it.
        return true;
    }
    return QObject::eventFilter(watched, event);
}
