#pragma once

#include <QWidget>

// A frameless picture window over the screen's centre that closes itself
// after a fixed time. Showing it never blocks the caller.
class SplashScreen : public QWidget {
    Q_OBJECT
public:
    explicit SplashScreen(QWidget *parent);
    int CloseAfterMs = 3000;
    // Shows the window and starts the countdown to its closing.
    void Show();

protected:
    void paintEvent(QPaintEvent *event) override;
};
