/*
 * Lays out the added widgets in five passes, one per dock kind: top, bottom, left, right, then
 * client. Each pass cuts strips off a shrinking area, so earlier passes take room first. Each
 * entry pairs a layout item with its dock and margin, and the layout deletes these items when it
 * is destroyed. SetDock re-lays out at once, while Add only invalidates.
 */
#include "platform/DockLayout.h"

#include <QWidget>

DockLayout::DockLayout(QWidget *parent) : QLayout(parent)
{
    setContentsMargins(0, 0, 0, 0);
    // Without margins or spacing, the first area is exactly the rectangle the layout is given.
    setSpacing(0);
}

DockLayout::~DockLayout()
{
    while (QLayoutItem *item = takeAt(0))
        delete item;
}

void DockLayout::Add(QWidget *widget, Dock dock, int margin)
{
    // Makes the widget a child of the layout's parent widget before it is placed.
    addChildWidget(widget);
    entries_.append({new QWidgetItem(widget), dock, margin});
    invalidate();
}

void DockLayout::SetDock(QWidget *widget, Dock dock)
{
    // Every entry for the widget is updated; for a widget never added, nothing changes.
    for (Entry &e : entries_)
        if (e.item->widget() == widget)
            e.dock = dock;
    invalidate();
    // Lays out again right away, so the move shows without waiting for the next layout pass.
    if (parentWidget())
        setGeometry(parentWidget()->contentsRect());
}

DockLayout::Dock DockLayout::DockOf(QWidget *widget) const
{
    for (const Entry &e : entries_)
        if (e.item->widget() == widget)
            return e.dock;
    // A widget never added reports Client.
    return Dock::Client;
}

// Items added through Qt's own API are docked Client with no margin.
void DockLayout::addItem(QLayoutItem *item) { entries_.append({item, Dock::Client, 0}); }
int DockLayout::count() const { return static_cast<int>(entries_.size()); }
QLayoutItem *DockLayout::itemAt(int index) const
{
    return index >= 0 && index < entries_.size() ? entries_[index].item : nullptr;
}
QLayoutItem *DockLayout::takeAt(int index)
{
    if (index < 0 || index >= entries_.size())
        return nullptr;
    return entries_.takeAt(index).item;
}
QSize DockLayout::sizeHint() const { return {100, 100}; }
QSize DockLayout::minimumSize() const { return {0, 0}; }

void DockLayout::setGeometry(const QRect &rect)
{
    QLayout::setGeometry(rect);
    QRect area = rect;
    auto place = [](QWidget *w, QRect r, int m) { w->setGeometry(r.adjusted(m, m, -m, -m)); };
    const Dock order[] = {Dock::Top, Dock::Bottom, Dock::Left, Dock::Right, Dock::Client};
    for (Dock dock : order) {
        const bool reversed = dock == Dock::Bottom || dock == Dock::Right;
        QList<Entry> pass;
        // Hidden widgets and non-widget items are skipped, so they take no room.
        for (const Entry &e : entries_)
            if (e.dock == dock && e.item->widget() && !e.item->widget()->isHidden())
                pass.append(e);
        if (reversed)
            std::reverse(pass.begin(), pass.end());
        for (const Entry &e : pass) {
            QWidget *w = e.item->widget();
            const int m = e.margin;
            switch (dock) {
            case Dock::Top: {
                // The strip is the widget's current height plus both margins. Example: height 30
                // and margin 2 give a strip of 34, the widget sits 2 pixels in, and the area's top
                // moves down 34.
                const int h = w->height() + 2 * m;
                place(w, QRect(area.left(), area.top(), area.width(), h), m);
                area.setTop(area.top() + h);
                break;
            }
            case Dock::Bottom: {
                const int h = w->height() + 2 * m;
                // QRect's bottom() is inclusive (top + height - 1), hence the +1 when measuring
                // the strip up from the bottom.
                place(w, QRect(area.left(), area.bottom() + 1 - h, area.width(), h), m);
                area.setBottom(area.bottom() - h);
                break;
            }
            case Dock::Left: {
                const int wd = w->width() + 2 * m;
                place(w, QRect(area.left(), area.top(), wd, area.height()), m);
                area.setLeft(area.left() + wd);
                break;
            }
            case Dock::Right: {
                const int wd = w->width() + 2 * m;
                place(w, QRect(area.right() + 1 - wd, area.top(), wd, area.height()), m);
                area.setRight(area.right() - wd);
                break;
            }
            case Dock::Client:
                // Each client widget gets the whole remaining area, so several client widgets
                // overlap.
                place(w, area, m);
                break;
            }
        }
    }
}
