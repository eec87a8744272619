#pragma once

#include "app/Fm1.h"

#include <QApplication>
#include <QCloseEvent>
#include <QMouseEvent>
#include <QWidget>
#include <QWindow>

// A left click at a point of a control, through Qt's event path.
inline void Click(QWidget *target, QPoint at)
{
    for (QEvent::Type type : {QEvent::MouseButtonPress, QEvent::MouseButtonRelease}) {
        QMouseEvent event(type, QPointF(at), target->mapToGlobal(QPointF(at)), Qt::LeftButton,
                          type == QEvent::MouseButtonPress ? Qt::LeftButton : Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(target, &event);
    }
}

// The markers in the window's marker table.
inline int MarkerCount(const TF1 &w)
{
    int n = 0;
    while (n + 1 < w.Grid1->RowCount() && !w.Grid1->Cell(4, n + 1).isEmpty())
        ++n;
    return n;
}

// Posts a close to the window's native window, as a window manager sends it.
inline void PostClose(QWidget &window) { QCoreApplication::postEvent(window.windowHandle(), new QCloseEvent); }
