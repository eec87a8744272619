#include "tests/support/MainWindowFixture.h"

#include "app/QuarvexApplication.h"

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
