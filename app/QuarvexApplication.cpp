#include "app/QuarvexApplication.h"

#include "platform/AppErrors.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"

void InitApplication()
{
    QApplication::setApplicationName(QStringLiteral("Quarvex"));
    Dialogs::SetApplicationTitle(QStringLiteral("Quarvex 1.6"));
    Fonts::InstallSubstitutes();
}

void ShowEscapedException()
{
    try {
        throw;
    } catch (const AppError &e) {
        Dialogs::Current().ShowException(e.Message());
    } catch (const std::exception &e) {
        Dialogs::Current().ShowException(QString::fromLocal8Bit(e.what()));
    } catch (...) {
        Dialogs::Current().ShowException(QString());
    }
}

QuarvexApplication::QuarvexApplication(int &argc, char **argv) : QApplication(argc, argv) {}

bool QuarvexApplication::notify(QObject *receiver, QEvent *event)
{
    try {
        return QApplication::notify(receiver, event);
    } catch (...) {
        ShowEscapedException();
    }
    return false;
}
