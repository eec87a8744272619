/*
 * Builds the frameless dialog shell: a fixed-size black form, a white DialogPanel inset by 3
 * pixels, and a caption label sized to that panel; presses on the panel come back through its
 * MouseDown signal into AdvPanel1MouseDown, which hands the drag to the window system.
 */
#include "dialogs/BorderlessDialog.h"

#include "platform/Fonts.h"

#include <QLabel>
#include <QWindow>

BorderlessDialog::BorderlessDialog(QWidget *owner, const QString &formName, const QString &title, int clientWidth,
                                   int clientHeight)
    : QDialog(owner, Qt::Dialog | Qt::FramelessWindowHint)
{
    setObjectName(formName);
    setWindowTitle(title);
    setFixedSize(clientWidth, clientHeight);
    setFont(Fonts::Design(QStringLiteral("Tahoma"), 11));
    QPalette black = palette();
    black.setColor(QPalette::Window, Qt::black);
    setPalette(black);
    setAutoFillBackground(true);

    AdvPanel1 = new DialogPanel(this, title);
    // 3 pixels on each side, hence minus 6: a 552 x 410 form gets a 546 x 404 panel.
    AdvPanel1->setGeometry(3, 3, clientWidth - 6, clientHeight - 6);
    if (QLabel *bar = AdvPanel1->TitleLabel())
        bar->setGeometry(1, 1, AdvPanel1->width() - 2, kCaptionBarHeight - 1);
    connect(AdvPanel1, &DialogPanel::MouseDown, this,
            [this](Qt::MouseButton b, Qt::KeyboardModifiers s, int x, int y) { AdvPanel1MouseDown(AdvPanel1, b, s, x, y); });
}

bool BorderlessDialog::InCaptionBar(int x, int y, int dialogWidth)
{
    return x > 0 && x < dialogWidth && y >= 1 && y < kCaptionBarHeight;
}

void BorderlessDialog::AdvPanel1MouseDown(QObject *, Qt::MouseButton, Qt::KeyboardModifiers, int X, int Y)
{
    // Untitled dialogs have no caption bar, so no press drags them.
    if (!AdvPanel1->TitleLabel() || !InCaptionBar(X, Y, width()))
        return;
    // The window system moves the window until the button is released.
    if (QWindow *window = windowHandle())
        window->startSystemMove();
}
