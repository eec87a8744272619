#pragma once

#include "tests/support/MainWindowFixture.h"
#include "tests/support/TestFiles.h"

#include <gtest/gtest.h>

// A shown main window with a generated scan opened as an open does, for the
// export tests; markers are added in metres and the table recomputed.
class ReportFixture : public testing::Test {
protected:
    ReportFixture();

    // Reads a generated scan (named line.dzt) into the window and renders it.
    void Open(int traces = 300, int samples = 256);
    // Puts a marker into Grid1's row and recomputes the table.
    void AddMarker(int row, double distanceM, double depthM);

    TF1 &w() { return *f.form; }
    MainWindowFixture f;
    TestDir dir;
    QString scanPath;
};
