/*
 * A fixed 420 by 240 frameless splash window: Show centres it on the primary screen, if there is
 * one, raises it and closes it after CloseAfterMs through a single-shot timer, and paintEvent
 * draws a gradient with two centred text lines.
 */
#include "platform/SplashScreen.h"

#include <QGuiApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QScreen>
#include <QTimer>

SplashScreen::SplashScreen(QWidget *parent) : QWidget(parent, Qt::SplashScreen | Qt::FramelessWindowHint)
{
    resize(420, 240);
}

void SplashScreen::Show()
{
    if (QScreen *screen = QGuiApplication::primaryScreen())
        move(screen->geometry().center() - rect().center());
    show();
    raise();
    QTimer::singleShot(CloseAfterMs, this, &QWidget::close);
}

void SplashScreen::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    QLinearGradient fill(0, 0, 0, height());
    fill.setColorAt(0, QColor(0x20, 0x40, 0x70));
    fill.setColorAt(1, QColor(0x08, 0x10, 0x20));
    p.fillRect(rect(), fill);
    p.setPen(Qt::white);
    QFont title(QStringLiteral("Tahoma"));
    title.setPixelSize(40);
    title.setBold(true);
    p.setFont(title);
    // Cutting 40 off the bottom puts the title 20 pixels above the middle; the subtitle, with 60
    // cut off the top, sits 30 below it.
    p.drawText(rect().adjusted(0, 0, 0, -40), Qt::AlignCenter, QStringLiteral("Quarvex"));
    QFont sub(QStringLiteral("Tahoma"));
    sub.setPixelSize(15);
    p.setFont(sub);
    p.drawText(rect().adjusted(0, 60, 0, 0), Qt::AlignCenter, QStringLiteral("Ground-penetrating radar 1.6"));
}
