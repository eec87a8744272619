#include "platform/MenuItem.h"

MenuItem::MenuItem(const QString &caption, QObject *parent) : QAction(caption, parent)
{
    setSeparator(caption == QLatin1String("-"));
    // A click never changes the check mark by itself: Qt toggles a checkable
    // action before it reports the trigger, so that toggle is undone here
    // (this connection runs before any handler's) and the handlers set the
    // mark as they decide.
    connect(this, &QAction::triggered, this, [this] {
        if (isCheckable())
            setChecked(!isChecked());
    });
}

void MenuItem::SetChecked(bool on)
{
    setCheckable(true);
    setChecked(on);
}
