#pragma once

// A main window as the program shows it, with dialogs that never block, for
// the benchmark programs.
#include "app/FileCommands.h"
#include "app/Fm1.h"
#include "platform/ScriptedDialogs.h"

#include <QApplication>
#include <QStringList>

#include <memory>
#include <string>

struct BenchWindow {
    BenchWindow()
    {
        InitMainGlobals();
        form = std::make_unique<TF1>(QStringList{});
        F1 = form.get();
        if (form->AdvSmoothSplashScreen1)
            form->AdvSmoothSplashScreen1->close();
        form->resize(1400, 900);
        form->show();
        QApplication::processEvents();
    }
    ~BenchWindow()
    {
        form.reset();
        F1 = nullptr;
    }
    BenchWindow(const BenchWindow &) = delete;
    BenchWindow &operator=(const BenchWindow &) = delete;
    // Opens the scan as the open command does; true when it shows.
    bool Open(const std::string &path)
    {
        OpenFiles(*form, {QString::fromStdString(path)});
        QApplication::processEvents();
        return form->ScanLoaded == 1 && form->Image321->LayerCount() == 1;
    }
    ScriptedDialogs dialogs;
    std::unique_ptr<TF1> form;
};
