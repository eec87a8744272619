#pragma once

#include "platform/Controls.h"

#include <QDialog>

// Small helpers the dialogs share to lay out their design.

// Places w at (x, y), sized width x height when both are positive.
template <typename W>
W *PlaceAt(W *w, int x, int y, int width = 0, int height = 0)
{
    w->move(x, y);
    if (width > 0 && height > 0)
        w->resize(width, height);
    else
        w->adjustSize();
    return w;
}

// A dialog button ("적 용", "취 소" ...) in white on dark that ends dialog's
// modal loop with result.
GlowButton *ResultButton(const QString &caption, QWidget *parent, QDialog *dialog, int result);

// The design font 굴림 at the given pixel height.
QFont DialogGulim(int pixels, bool bold = false);

// What a dialog shows when a typed value is not a number.
QString NotANumberMessage();
// What a range dialog shows when the start is not below the end.
QString StartNotBelowEndMessage();
