/*
 * Reads the window's header grid, marker table and statistics labels into the ReportTexts that the
 * CSV and Excel writers share; HasMarkerRows tells whether Grid1 holds a marker.
 */
#include "report/ReportTexts.h"

#include "app/Fm1.h"

ReportTexts GatherReportTexts(const TF1 &form)
{
    ReportTexts texts;
    const StringGrid *h = form.GridH;
    for (int r = 0; r < h->RowCount(); ++r)
        texts.header.push_back({h->Cell(1, r), h->Cell(2, r), !h->isRowHidden(r)});

    const StringGrid *g = form.Grid1;
    for (int c = 0; c < 4; ++c)
        texts.captions[c] = g->RowCount() > 0 ? g->Cell(c, 0) : QString();
    for (int r = 1; r < g->RowCount(); ++r) {
        // Column 4 is read only for this stop test; the first row with it or column 3 empty ends
        // the list.
        if (g->Cell(3, r).isEmpty() || g->Cell(4, r).isEmpty())
            break;
        texts.markers.push_back({g->Cell(0, r), g->Cell(1, r), g->Cell(2, r), g->Cell(3, r)});
    }

    const TextLabel *labels[3][3] = {
        {form.LabelAvgDist, form.LabelAvgGap, form.LabelAvgDepth},
        {form.LabelMaxDist, form.LabelMaxGap, form.LabelMaxDepth},
        {form.LabelMinDist, form.LabelMinGap, form.LabelMinDepth},
    };
    for (int row = 0; row < 3; ++row)
        for (int col = 0; col < 3; ++col)
            texts.statistics[row][col] = labels[row][col]->Caption();
    return texts;
}

bool HasMarkerRows(const TF1 &form)
{
    const StringGrid *g = form.Grid1;
    return g->RowCount() >= 2 && !g->Cell(4, 1).isEmpty() && !g->Cell(5, 1).isEmpty();
}
