#pragma once

#include "app/Fm1.h"
#include "platform/ScriptedDialogs.h"

#include <QStringList>

#include <memory>

// A fresh main window as the program makes it: window-wide values at their
// start values, dialogs answered from a script (never a real dialog).
struct MainWindowFixture {
    explicit MainWindowFixture(const QStringList &arguments = {});
    ~MainWindowFixture();

    ScriptedDialogs dialogs;
    std::unique_ptr<TF1> form;
};
