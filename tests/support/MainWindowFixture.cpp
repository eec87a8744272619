#include "tests/support/MainWindowFixture.h"

#include "app/QuarvexApplication.h"

#include <QApplication>

#include <gtest/gtest.h>

MainWindowFixture::MainWindowFixture(const QStringList &arguments)
{
    InitApplication();
    InitMainGlobals();
    form = std::make_unique<TF1>(arguments);
    F1 = form.get();
}

MainWindowFixture::~MainWindowFixture()
{
    if (form->AdvSmoothSplashScreen1)
        form->AdvSmoothSplashScreen1->close();
    form.reset();
    EXPECT_EQ(dialogs.unanswered, 0) << "a dialog asked without a scripted answer";
}

void MainWindowFixture::ShowWindow()
{
    form->resize(1400, 900);
    form->show();
    QApplication::processEvents();
}

bool MainWindowFixture::LoadScan(const QString &path)
{
    if (MainScan->Load(path) != DztData::kLoaded)
        return false;
    MainScan->Normalize();
    MainScan->InitTimeZero();
    form->ScanLoaded = 1;
    form->Image321->SetHint(QStringLiteral("DrawDzt"));
    return true;
}
