// Program entry: the application, its title, the main window and the event
// loop. An exception that escapes start-up is shown with the application's
// exception box; the program then ends with 0 as after a normal run.
#include "app/Fm1.h"
#include "app/QuarvexApplication.h"

int main(int argc, char **argv)
{
    InitMainGlobals();
    QuarvexApplication app(argc, argv);
    InitApplication();
    try {
        F1 = new TF1(QApplication::arguments().mid(1));
        if (!F1->TerminateRequested) {
            F1->show();
            QApplication::exec();
        }
    } catch (...) {
        ShowEscapedException();
    }
    delete F1;
    return 0;
}
