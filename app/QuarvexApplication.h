#pragma once

#include <QApplication>

// The application object: an exception that escapes an event handler is
// shown with the application's exception box and the event loop goes on.
class QuarvexApplication : public QApplication {
public:
    QuarvexApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};
