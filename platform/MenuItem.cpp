#include "platform/MenuItem.h"

MenuItem::MenuItem(const QString &caption, QObject *parent) : QAction(caption, parent)
{
    setSeparator(caption == QLatin1String("-"));
}

void MenuItem::SetChecked(bool on)
{
    setCheckable(true);
    setChecked(on);
}
