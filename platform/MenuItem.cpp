#include "platform/MenuItem.h"

#include <QSignalBlocker>

MenuItem::MenuItem(const QString &caption, QObject *parent)
    : QAction(caption == QLatin1String("-") ? QString() : caption, parent)
{
    // A separator carries no text: the menu styles would draw it beside the line.
    setSeparator(caption == QLatin1String("-"));
    // Picking an item runs its handler, which alone decides the check mark:
    // the toggle that a checkable action makes on its own is undone before
    // the handler runs (this connection is made first).
    connect(this, &QAction::triggered, this, [this] {
        if (isCheckable() && isChecked() != checked_) {
            const QSignalBlocker quiet(this);
            setChecked(checked_);
        }
    });
}

void MenuItem::SetChecked(bool on)
{
    checked_ = on;
    setCheckable(true);
    setChecked(on);
}
