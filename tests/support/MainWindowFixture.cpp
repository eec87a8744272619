#include "tests/support/MainWindowFixture.h"

#include "platform/Fonts.h"

#include <QApplication>

MainWindowFixture::MainWindowFixture(const QStringList &arguments)
{
    QApplication::setApplicationDisplayName(QString::fromUtf8(kApplicationTitle));
    Fonts::InstallSubstitutes();
    InitMainGlobals();
    form = std::make_unique<TF1>(arguments);
    F1 = form.get();
}

MainWindowFixture::~MainWindowFixture()
{
    if (form->AdvSmoothSplashScreen1)
        form->AdvSmoothSplashScreen1->close();
    form.reset();
}
