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

    // Shows the window at a size that leaves room for the image, the start-up
    // picture closed, and waits until the window is on the screen, or has
    // closed (a test may close it while its first activation opens a file).
    void ShowWindow();
    // Reads a scan into the shown scan as an open does (without a marking
    // file): loaded, normalised, time zero set, the first-render mark put on
    // the image. False when the file does not load.
    bool LoadScan(const QString &path);

    ScriptedDialogs dialogs;
    std::unique_ptr<TF1> form;
};
