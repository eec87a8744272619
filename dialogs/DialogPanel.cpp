/*
 * A white single-bordered panel that, when given a title, puts a bold label on a light caption
 * bar, and reports every mouse press as MouseDown in panel coordinates.
 */
#include "dialogs/DialogPanel.h"

#include "platform/Fonts.h"

#include <QLabel>
#include <QMouseEvent>

DialogPanel::DialogPanel(QWidget *parent, const QString &title) : Panel(parent)
{
    SetColor(Qt::white);
    SetSingleBorder(true);
    if (title.isEmpty())
        return;
    // No geometry is given here; BorderlessDialog sizes the label once the panel itself has its
    // size.
    title_ = new QLabel(title, this);
    title_->setFont(Fonts::Design(QStringLiteral("Tahoma"), 13, true));
    title_->setAlignment(Qt::AlignVCenter | Qt::AlignLeft);
    title_->setContentsMargins(8, 0, 0, 0);
    title_->setAutoFillBackground(true);
    QPalette bar = title_->palette();
    bar.setColor(QPalette::Window, QColor(0xE8, 0xEC, 0xF2));
    title_->setPalette(bar);
    // The bar takes no mouse of its own: presses reach the panel.
    title_->setAttribute(Qt::WA_TransparentForMouseEvents);
}

void DialogPanel::mousePressEvent(QMouseEvent *event)
{
    const QPoint p = event->position().toPoint();
    emit MouseDown(event->button(), event->modifiers(), p.x(), p.y());
    // The base handler still runs after the signal, so Panel keeps its own press behaviour.
    Panel::mousePressEvent(event);
}
