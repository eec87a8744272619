#include "app/QuarvexApplication.h"

#include "platform/AppErrors.h"
#include "platform/Dialogs.h"
#include "platform/Fonts.h"

#include <QLibraryInfo>
#include <QPointer>
#include <QTranslator>

namespace {

// Qt's own texts (file dialogs, overwrite prompts, the colour and font
// dialogs, message box buttons) in Korean, as the rest of the program.
// Installed once per application object; without the translation files
// (the Qt translations package) they stay in English.
void InstallQtTranslation()
{
    static QPointer<QTranslator> translator;  // goes with the application object
    if (translator)
        return;
    translator = new QTranslator(QCoreApplication::instance());
    if (translator->load(QStringLiteral("qtbase_ko"), QLibraryInfo::path(QLibraryInfo::TranslationsPath)))
        QCoreApplication::installTranslator(translator);
}

}  // namespace

void InitApplication()
{
    QApplication::setApplicationName(QStringLiteral("Quarvex"));
    Dialogs::SetApplicationTitle(QStringLiteral("Quarvex 1.6"));
    Fonts::InstallSubstitutes();
    InstallQtTranslation();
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
