#include "tests/support/MainWindowFixture.h"

#include "app/QuarvexApplication.h"

#include <QApplication>
#include <QTest>
#include <QWindow>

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
    // The start-up picture closes itself a few seconds after the start, long
    // before an operator works in the window; on an X server it would cover
    // the middle of the window on the screen.
    if (form->AdvSmoothSplashScreen1)
        form->AdvSmoothSplashScreen1->close();
    form->resize(1400, 900);
    form->show();
    // On an X server the window reaches the screen a little later; with the
    // whole suite's windows on one virtual server, at times seconds later.
    // Its first activation (queued by the show) may open the command line's
    // files meanwhile, and a test may close the window from a message that
    // opening shows: the window can then close before the server ever
    // exposes it. Either ends the wait, whichever order the events come in.
    const bool exposedOrClosed = QTest::qWaitFor(
        [this] { return !form->isVisible() || (form->windowHandle() && form->windowHandle()->isExposed()); },
        20000);
    EXPECT_TRUE(exposedOrClosed) << "the window neither reached the screen nor closed";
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
