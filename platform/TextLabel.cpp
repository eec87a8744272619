#include "platform/TextLabel.h"

#include <QMouseEvent>

TextLabel::TextLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent), ControlState(this)
{
    adjustSize();
}

void TextLabel::SetCaption(const QString &caption)
{
    setText(caption);
    if (!(alignment() & Qt::AlignRight)) {
        adjustSize();
        return;
    }
    // A right-aligned label keeps its box and so its right edge; it grows to
    // the left only when the text needs more room.
    const int needed = sizeHint().width();
    if (needed > width())
        setGeometry(geometry().right() + 1 - needed, y(), needed, height());
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void TextLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    emit DblClick();
}
