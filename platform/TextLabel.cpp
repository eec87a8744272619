#include "platform/TextLabel.h"

#include <QMouseEvent>

TextLabel::TextLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent), ControlState(this)
{
    adjustSize();
}

void TextLabel::SetCaption(const QString &caption)
{
    setText(caption);
    adjustSize();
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
