/*
 * A frameless scroll area that scrolls by moving the content's child widgets (ScrollBy) rather
 * than the content itself; a content widget flagged followsViewport is kept at the viewport's size
 * on each resize, after which Resized is emitted.
 */
#include "platform/ScrollBox.h"

ScrollBox::ScrollBox(QWidget *parent) : QScrollArea(parent), ControlState(this)
{
    setFrameShape(QFrame::NoFrame);
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    content->setProperty("followsViewport", true);
    setWidget(content);
    setWidgetResizable(false);
}

void ScrollBox::ScrollBy(int dx, int dy)
{
    // Only direct widget children move; for example dx 0, dy -10 lifts each of them by 10 pixels.
    for (QObject *child : widget()->children())
        if (auto *w = qobject_cast<QWidget *>(child))
            w->move(w->pos() + QPoint(dx, dy));
}

void ScrollBox::SetScrollBarsVisible(bool horizontal, bool vertical)
{
    setHorizontalScrollBarPolicy(horizontal ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(vertical ? Qt::ScrollBarAsNeeded : Qt::ScrollBarAlwaysOff);
}

void ScrollBox::resizeEvent(QResizeEvent *event)
{
    QScrollArea::resizeEvent(event);
    if (!widgetResizable() && widget() && widget()->property("followsViewport").toBool())
        widget()->setGeometry(viewport()->rect());
    emit Resized();
}
