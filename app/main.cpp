// Program entry: the application, its title, the main window and the event
// loop. An exception that escapes start-up is shown with the application's
// exception box; the program then ends with 0 as after a normal run.
#include "app/Fm1.h"
#include "app/QuarvexApplication.h"
#include "platform/core/KeptPoolThreads.h"

#include <QAccessible>
#include <QThread>
#include <QThreadPool>

#include <cstdio>
#include <cstdlib>

int main(int argc, char **argv)
{
    InitMainGlobals();
    QuarvexApplication app(argc, argv);
    // Qt's accessibility bridge connects to the session bus on a thread of
    // its own, started on first use, and waits for it: it starts here, so
    // that it has its thread before the pool takes what threads there are.
    QAccessible::isActive();
    // Before anything is painted: Qt's painting must find its pool threads
    // where the system grants only a few.
    const int poolThreads = QThread::idealThreadCount();
    const bool poolComplete = KeepPoolThreads(*QThreadPool::globalInstance(), poolThreads, 1000) == poolThreads;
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
    if (!poolComplete) {
        // A pool thread the system refused still counts as busy, and the
        // application's end would wait for it forever: the window and its
        // files are closed, so the program ends here.
        std::fflush(nullptr);
        std::_Exit(0);
    }
    return 0;
}
