/*
 * A frame with its own background colour and an optional caption label stretched over it. It
 * creates its docks on first use and keeps right-anchored children at their gap from the right
 * edge on every resize.
 */
#include "platform/Panel.h"

#include <QLabel>
#include <QMouseEvent>

Panel::Panel(QWidget *parent, const QString &caption) : QFrame(parent), ControlState(this)
{
    setAutoFillBackground(true);
    if (!caption.isEmpty())
        SetCaption(caption);
}

QString Panel::Caption() const { return caption_ ? caption_->text() : QString(); }

void Panel::SetCaption(const QString &caption)
{
    if (!caption_) {
        // The label is created by the first SetCaption call. lower() keeps it beneath the other
        // children, and mouse transparency lets clicks reach the panel.
        caption_ = new QLabel(this);
        caption_->setAlignment(Qt::AlignCenter);
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        caption_->lower();
    }
    caption_->setText(caption);
    caption_->setGeometry(rect());
    caption_->setFont(font());
}

void Panel::SetColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

void Panel::SetSingleBorder(bool on) { setFrameStyle(on ? QFrame::Box | QFrame::Plain : QFrame::NoFrame); }

DockLayout *Panel::Docks()
{
    if (!docks_)
        docks_ = new DockLayout(this);
    return docks_;
}

void Panel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QFrame::mouseDoubleClickEvent(event);
    emit DblClick();
}

void Panel::AnchorRight(QWidget *child, int designWidth)
{
    // The gap is stored as a dynamic property that resizeEvent reads. Example: with designWidth
    // 400, a child at x 300 and 60 wide gives a gap of 40, so on a panel 500 wide the child moves
    // to x 400.
    child->setProperty("anchorRightGap", designWidth - child->x() - child->width());
}

void Panel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (caption_)
        caption_->setGeometry(rect());
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        const QVariant gap = w ? w->property("anchorRightGap") : QVariant();
        // Children without the property give an invalid QVariant and stay where they are.
        if (gap.isValid())
            w->move(width() - gap.toInt() - w->width(), w->y());
    }
}
