/*
 * Opens a synthetic scan in the fixture's shown main window the way a real open does: load,
 * normalise, set time zero, flag the scan as loaded, fill the header grid and draw. AddMarker
 * writes metre values into Grid1's columns 4 and 5 and recomputes the table.
 */
#include "tests/support/ReportFixture.h"

#include "scan/NumberFormat.h"
#include "view/HeaderGrid.h"
#include "view/MarkerTable.h"
#include "view/RadargramView.h"

#include <QApplication>

ReportFixture::ReportFixture() { f.ShowWindow(); }

void ReportFixture::Open(int traces, int samples)
{
    DztSynth::Params p;
    p.traces = traces;
    p.samples = samples;
    scanPath = dir.WriteScan(QStringLiteral("line.dzt"), p);
    // ASSERT_EQ leaves Open at once when loading fails, so nothing is drawn.
    ASSERT_EQ(MainScan->Load(scanPath), DztData::kLoaded);
    MainScan->Normalize();
    MainScan->InitTimeZero();
    w().ScanLoaded = 1;
    w().LabelFN->SetHint(scanPath);
    w().Image321->SetHint(QStringLiteral("DrawDzt"));
    FillHeaderGrid(w());
    DrawDzt(w());
    QApplication::processEvents();
}

void ReportFixture::AddMarker(int row, double distanceM, double depthM)
{
    // The grid grows to row + 2 rows when needed; for example, row 3 in a 4-row grid makes it 5
    // rows.
    if (w().Grid1->RowCount() <= row + 1)
        w().Grid1->SetRowCount(row + 2);
    w().Grid1->SetCell(4, row, NumberFormat::FloatToStr(distanceM));
    w().Grid1->SetCell(5, row, NumberFormat::FloatToStr(depthM));
    UpdateMarkerTable(w());
}
