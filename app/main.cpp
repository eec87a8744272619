// Program entry: the application, its title, the main window and the event
// loop. An exception that escapes start-up is shown with the application's
// exception box.
#include "app/Fm1.h"
#include "app/QuarvexApplication.h"
#include "platform/AppErrors.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"

int main(int argc, char **argv)
{
    InitMainGlobals();
    QuarvexApplication app(argc, argv);
    QApplication::setApplicationName(QStringLiteral("Quarvex"));
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    Fonts::InstallSubstitutes();
    try {
        F1 = new TF1(QApplication::arguments().mid(1));
        if (F1->TerminateRequested) {
            delete F1;
            return 0;
        }
        F1->show();
        QApplication::exec();
        delete F1;
        return 0;
    } catch (const AppError &e) {
        Dialogs::Current().ShowException(e.Message());
    } catch (const std::exception &e) {
        Dialogs::Current().ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::Current().ShowException(QString());
    }
    return 0;
}
