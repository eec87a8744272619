/*
 * A left-aligned row of fixed-width text or progress panels, kept in panels_ in the order added;
 * text is read or set by index, and only on label panels.
 */
#include "platform/StatusBarPanels.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>

StatusBarPanels::StatusBarPanels(QWidget *parent) : QFrame(parent)
{
    auto *row = new QHBoxLayout(this);
    row->setContentsMargins(2, 0, 2, 0);
    row->setSpacing(2);
    row->addStretch(1);
}

void StatusBarPanels::AddTextPanel(int width)
{
    auto *label = new QLabel(this);
    label->setFixedWidth(width);
    label->setFrameStyle(QFrame::Panel | QFrame::Sunken);
    auto *row = static_cast<QHBoxLayout *>(layout());
    // Inserting before the last item keeps the stretch at the end, so panels stack from left to
    // right.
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
    // at() throws std::out_of_range for a bad index, negatives included; a progress panel reads as
    // empty, and SetPanelText leaves it unchanged.
    auto *label = qobject_cast<QLabel *>(panels_.at(static_cast<size_t>(index)));
    return label ? label->text() : QString();
}

void StatusBarPanels::SetPanelText(int index, const QString &text)
{
    if (auto *label = qobject_cast<QLabel *>(panels_.at(static_cast<size_t>(index))))
        label->setText(text);
}
