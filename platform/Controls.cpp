/*
 * Implements the window's simple controls as thin Qt subclasses that also carry ControlState's tag
 * and hint, mostly turning Qt events into the design's signals (Click, DblClick, Select, CloseUp,
 * KeyDown). Panel and GroupPanel build their DockLayout only on the first Docks() call. Panel also
 * keeps children marked by AnchorRight at a fixed gap from its right edge on every resize, so
 * AnchorRight must be called after the child has its design position. StatusBarPanels keeps its
 * panels in the order added and addresses them by that index.
 */
#include "platform/Controls.h"

#include <QHBoxLayout>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QProgressBar>
#include <QScrollBar>

TextLabel::TextLabel(const QString &caption, QWidget *parent) : QLabel(caption, parent), ControlState(this)
{
    // Fits the label to its caption from the start, so a caption is never clipped by a default
    // size.
    adjustSize();
}

void TextLabel::SetCaption(const QString &caption)
{
    setText(caption);
    // Re-fits after every caption change; without it a longer caption would be cut off at the old
    // width.
    adjustSize();
}

void TextLabel::mouseReleaseEvent(QMouseEvent *event)
{
    QLabel::mouseReleaseEvent(event);
    // Click fires only for a left-button release inside the label, so a press dragged off the
    // label and released outside gives no Click.
    if (event->button() == Qt::LeftButton && rect().contains(event->position().toPoint()))
        emit Click();
}

void TextLabel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QLabel::mouseDoubleClickEvent(event);
    // Unlike Click, DblClick fires for any mouse button.
    emit DblClick();
}

GlowButton::GlowButton(const QString &caption, QWidget *parent) : QPushButton(caption, parent), ControlState(this)
{
    // Clicking the button leaves keyboard focus on whatever control had it.
    setFocusPolicy(Qt::NoFocus);
}

DropDownList::DropDownList(const QStringList &items, int itemIndex, QWidget *parent)
    : QComboBox(parent), ControlState(this)
{
    addItems(items);
    setCurrentIndex(itemIndex);
    setMaxVisibleItems(21);
    // activated comes only from the operator's pick, so SetItemIndex and setCurrentIndex never
    // raise Select.
    connect(this, &QComboBox::activated, this, [this](int) { emit Select(); });
}

void DropDownList::hidePopup()
{
    QComboBox::hidePopup();
    // Raised after every close of the list, whether an item was picked or the list was dismissed.
    emit CloseUp();
}

TrackBar::TrackBar(int minimum, int maximum, int position, QWidget *parent)
    : QSlider(Qt::Horizontal, parent), ControlState(this)
{
    setRange(minimum, maximum);
    setValue(position);
    setTickPosition(QSlider::TicksBelow);
    // One tick per step of the range.
    setTickInterval(1);
}

Panel::Panel(QWidget *parent, const QString &caption) : QFrame(parent), ControlState(this)
{
    // SetColor only changes the palette's Window colour; without auto-fill that colour would never
    // be painted.
    setAutoFillBackground(true);
    if (!caption.isEmpty())
        SetCaption(caption);
}

// Empty until a caption has been set, since the label does not exist before then.
QString Panel::Caption() const { return caption_ ? caption_->text() : QString(); }

void Panel::SetCaption(const QString &caption)
{
    // The label is made on first use; it lets mouse events through to the panel, and lower() puts
    // it beneath the children that already exist.
    if (!caption_) {
        caption_ = new QLabel(this);
        caption_->setAlignment(Qt::AlignCenter);
        caption_->setAttribute(Qt::WA_TransparentForMouseEvents);
        caption_->lower();
    }
    caption_->setText(caption);
    // The label spans the whole panel, so centred alignment centres the caption on the panel;
    // resizeEvent keeps it spanning.
    caption_->setGeometry(rect());
    caption_->setFont(font());
}

void Panel::SetColor(const QColor &color)
{
    QPalette p = palette();
    p.setColor(QPalette::Window, color);
    setPalette(p);
}

// On gives a single plain line around the panel, off removes the frame entirely.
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
    // Stores the child's distance from the right edge of the design. Example: designWidth 400,
    // child at x 300 with width 80 gives a gap of 20; at panel width 500 resizeEvent moves it to x
    // 500-20-80 = 400.
    child->setProperty("anchorRightGap", designWidth - child->x() - child->width());
}

void Panel::resizeEvent(QResizeEvent *event)
{
    QFrame::resizeEvent(event);
    if (caption_)
        caption_->setGeometry(rect());
    // Every direct widget child carrying the gap property is moved horizontally only; its y and
    // size stay as they are.
    for (QObject *o : children()) {
        auto *w = qobject_cast<QWidget *>(o);
        const QVariant gap = w ? w->property("anchorRightGap") : QVariant();
        if (gap.isValid())
            w->move(width() - gap.toInt() - w->width(), w->y());
    }
}

GroupPanel::GroupPanel(QWidget *parent) : QGroupBox(parent), ControlState(this) {}

DockLayout *GroupPanel::Docks()
{
    if (!docks_)
        docks_ = new DockLayout(this);
    return docks_;
}

void GroupPanel::mouseDoubleClickEvent(QMouseEvent *event)
{
    QGroupBox::mouseDoubleClickEvent(event);
    emit DblClick();
}

ScrollBox::ScrollBox(QWidget *parent) : QScrollArea(parent), ControlState(this)
{
    setFrameShape(QFrame::NoFrame);
    // With widgetResizable off, the content would keep its own size; the followsViewport mark
    // makes resizeEvent stretch it to the viewport instead.
    auto *content = new QWidget;
    content->setAutoFillBackground(false);
    content->setProperty("followsViewport", true);
    setWidget(content);
    setWidgetResizable(false);
}

void ScrollBox::ScrollBy(int dx, int dy)
{
    // Scrolls by moving each child of the content widget, not the scroll bars; positive dx and dy
    // move the children right and down.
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
    // Resized is emitted after the content has been fitted, so handlers see the new geometry.
    if (!widgetResizable() && widget() && widget()->property("followsViewport").toBool())
        widget()->setGeometry(viewport()->rect());
    emit Resized();
}

LineEdit::LineEdit(const QString &text, QWidget *parent) : QLineEdit(text, parent), ControlState(this) {}

void LineEdit::keyPressEvent(QKeyEvent *event)
{
    int key = event->key();
    // KeyDown is emitted before the edit handles the key, so a handler sees the text as it was
    // before the key changes it.
    emit KeyDown(key, event->modifiers());
    QLineEdit::keyPressEvent(event);
}

CheckBoxControl::CheckBoxControl(const QString &caption, QWidget *parent)
    : QCheckBox(caption, parent), ControlState(this)
{
}

MenuItem::MenuItem(const QString &caption, QObject *parent) : QAction(caption, parent)
{
    // A caption of "-" makes the item a separator.
    setSeparator(caption == QLatin1String("-"));
}

void MenuItem::SetChecked(bool on)
{
    // The item is made checkable first, because setChecked has no effect on an action that is not
    // checkable.
    setCheckable(true);
    setChecked(on);
}

PopupMenu::PopupMenu(QWidget *parent) : QMenu(parent) {}

MenuItem *PopupMenu::AddItem(const QString &caption)
{
    auto *item = new MenuItem(caption, this);
    addAction(item);
    items_.push_back(item);
    return item;
}

void PopupMenu::AttachTo(QWidget *control)
{
    control->setContextMenuPolicy(Qt::CustomContextMenu);
    // The click position arrives in the control's coordinates and is mapped to the screen before
    // the menu pops up there.
    connect(control, &QWidget::customContextMenuRequested, this,
            [this, control](const QPoint &at) { popup(control->mapToGlobal(at)); });
}

StatusBarPanels::StatusBarPanels(QWidget *parent) : QFrame(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    // The stretch stays last: each panel is inserted just before it (count() - 1), so panels stack
    // left-aligned in the order added.
    row->addStretch(1);
}

void StatusBarPanels::AddTextPanel(int width)
{
    auto *label = new QLabel(this);
    label->setFixedWidth(width);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    // The cast relies on the constructor having installed this horizontal layout.
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->insertWidget(row->count() - 1, label);
    panels_.push_back(label);
}

void StatusBarPanels::AddProgressPanel(int width)
{
    auto *bar = new QProgressBar(this);
    bar->setFixedWidth(width);
    bar->setTextVisible(false);
    bar->setValue(0);
    auto *row = static_cast<QHBoxLayout *>(layout());
    row->insertWidget(row->count() - 1, bar);
    panels_.push_back(bar);
}

QString StatusBarPanels::PanelText(int index) const
{
    // Index counts all panels, progress ones included; a progress panel is no label, so its text
    // is empty.
    auto *label = qobject_cast<QLabel *>(panels_.at(static_cast<size_t>(index)));
    return label ? label->text() : QString();
}

void StatusBarPanels::SetPanelText(int index, const QString &text)
{
    // Setting the text of a progress panel does nothing.
    if (auto *label = qobject_cast<QLabel *>(panels_.at(static_cast<size_t>(index))))
        label->setText(text);
}
