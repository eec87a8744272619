#pragma once

#include <QApplication>

// The application object: an exception that escapes an event handler is
// shown with the application's exception box and the event loop goes on.
class QuarvexApplication : public QApplication {
public:
    QuarvexApplication(int &argc, char **argv);
    bool notify(QObject *receiver, QEvent *event) override;
};

// What the entry does before the window is made: the application title
// "Quarvex 1.6" for plain messages and the exception box, the program name,
// the font fall-backs of the design's font faces and Qt's own texts in
// Korean. Running it again changes nothing.
void InitApplication();

// Shows the exception being handled with the application's exception box:
// its message, or an empty message for a thrown object that is not a
// standard exception. Call only inside a catch block.
void ShowEscapedException();
