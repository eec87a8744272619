#pragma once

#include <QLayout>
#include <QList>

// Docking as the window's design describes it: children docked top, bottom,
// left or right keep their height (or width) and take a strip off the
// remaining area; a client child fills what is left. Top and left children
// are stacked in the order added from the outside in; bottom and right
// children are stacked so that the last one added is outermost. Hidden
// children take no room. Children not added here keep their own geometry.
class DockLayout : public QLayout {
public:
    enum class Dock { Top, Bottom, Left, Right, Client };

    explicit DockLayout(QWidget *parent);
    ~DockLayout() override;

    void Add(QWidget *widget, Dock dock, int margin = 0);
    void SetDock(QWidget *widget, Dock dock);
    Dock DockOf(QWidget *widget) const;

    void addItem(QLayoutItem *item) override;
    int count() const override;
    QLayoutItem *itemAt(int index) const override;
    QLayoutItem *takeAt(int index) override;
    QSize sizeHint() const override;
    QSize minimumSize() const override;
    void setGeometry(const QRect &rect) override;

private:
    struct Entry {
        QLayoutItem *item;
        Dock dock;
        int margin;
    };
    QList<Entry> entries_;
};
