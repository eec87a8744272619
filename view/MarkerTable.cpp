/*
 * Keeps the shown columns of the marker table Grid1 in step with its hidden metre columns 4 and 5.
 * Row 0 holds the headers, and the marker list runs from row 1 up to MarkerListEnd, the first row
 * where either hidden cell is empty. UpdateMarkerTable rewrites columns 0-3 (number, distance,
 * gap, depth) and the summary labels in the units held by the unit labels' Tag. ClearMarkers
 * empties every row and sets the summaries to "0.0", while UpdateUnitCaptions rewrites the unit
 * labels and the column headers.
 */
#include "view/MarkerTable.h"

#include "app/Fm1.h"
#include "platform/AppErrors.h"
#include "scan/NumberFormat.h"

#include <algorithm>

namespace {

constexpr int kDistanceCol = 4;
constexpr int kDepthCol = 5;

// QString ordering compares code units, so empty text, and any text whose first character is below
// a space, counts as empty.
bool IsEmptyCell(const QString &text) { return text < QStringLiteral(" "); }

double ParseMetres(const QString &text)
{
    const auto value = NumberFormat::ParseFloat(text);
    if (!value)
        throw ConvertError(QStringLiteral("'%1' is not a valid floating point value").arg(text));
    return *value;
}


// The first value sets both max and min, so with no values they stay 0; for 3, 1, 2 the result is
// max 3, min 1, sum 6.
struct Extremes {
    double sum = 0, max = 0, min = 0;
    bool first = true;
    void Add(double v)
    {
        max = first ? v : std::max(max, v);
        min = first ? v : std::min(min, v);
        first = false;
        sum += v;
    }
};

// DistanceText gives a null QString for an unknown unit; the label then keeps its old caption.
void SetIfShown(TextLabel *label, const QString &text)
{
    if (!text.isNull())
        label->SetCaption(text);
}

}  // namespace

// Returns one past the last marker row, so the marker count is the result minus 1, and 1 means no
// markers.
int MarkerListEnd(const StringGrid &grid)
{
    int r = 1;
    while (r < grid.RowCount() && !IsEmptyCell(grid.Cell(kDistanceCol, r)) && !IsEmptyCell(grid.Cell(kDepthCol, r)))
        ++r;
    return r;
}

QString DistanceText(int unit, double metres)
{
    switch (unit) {
    case 0: return NumberFormat::FormatFloat(NumberMask3, metres);
    // Unit 1 scales to centimetres and unit 2 to millimetres before formatting.
    case 1: return NumberFormat::FormatFloat(NumberMask1, metres * 100);
    case 2: return NumberFormat::FormatFloat(NumberMask0, metres * 1000);
    default: return {};
    }
}

QString DepthText(int unit, double metres)
{
    // Only depths have unit 3, nanoseconds, converted by the shown scan, so MainScan must be set.
    if (unit == 3)
        return NumberFormat::FormatFloat(NumberMask1, MainScan->DepthToNs(metres));
    return DistanceText(unit, metres);
}

void ClearMarkers(TF1 &form)
{
    StringGrid &grid = *form.Grid1;
    // Clears columns 0-5 of every row, not just the list, so MarkerListEnd then returns 1.
    for (int r = 1; r < grid.RowCount(); ++r)
        for (int c = 0; c <= kDepthCol; ++c)
            grid.SetCell(c, r, QString());
    for (TextLabel *label : {form.LabelAvgDist, form.LabelMaxDist, form.LabelMinDist, form.LabelAvgGap,
                             form.LabelMaxGap, form.LabelMinGap, form.LabelAvgDepth, form.LabelMaxDepth,
                             form.LabelMinDepth})
        label->SetCaption(QStringLiteral("0.0"));
}

void UpdateMarkerTable(TF1 &form)
{
    StringGrid &grid = *form.Grid1;
    const int distUnit = form.lblDistUnit->Tag;
    const int depthUnit = form.lblDepthUnit->Tag;
    const int end = MarkerListEnd(grid);
    // The shown cells are cleared first, so if a bad hidden cell throws partway, the rows from it
    // onward are left blank.
    for (int r = 1; r < end; ++r)
        for (int c = 0; c < 4; ++c)
            grid.SetCell(c, r, QString());

    Extremes dist, depth, gap;
    double previous = 0;
    int n = 0;
    for (int r = 1; r < end; ++r) {
        const double d = ParseMetres(grid.Cell(kDistanceCol, r));
        const double z = ParseMetres(grid.Cell(kDepthCol, r));
        ++n;
        dist.Add(d);
        depth.Add(z);
        grid.SetCell(1, r, DistanceText(distUnit, d));
        grid.SetCell(3, r, DepthText(depthUnit, z));
        // Row r's gap is its distance minus the row above's, so the gap statistics cover n-1
        // values; distances 1.0, 1.5 and 3.0 give gaps 0.5 and 1.5, averaging 1.0.
        if (r >= 2) {
            gap.Add(d - previous);
            grid.SetCell(2, r, DistanceText(distUnit, d - previous));
        }
        // Writing the row number also replaces any "--" deletion mark.
        grid.SetCell(0, r, QString::number(r));
        previous = d;
    }
    // With no markers every average is 0, and the gap average needs at least two markers.
    const double avgDist = n > 0 ? dist.sum / n : 0;
    const double avgDepth = n > 0 ? depth.sum / n : 0;
    const double avgGap = n > 1 ? gap.sum / (n - 1) : 0;
    SetIfShown(form.LabelAvgDist, DistanceText(distUnit, avgDist));
    SetIfShown(form.LabelMaxDist, DistanceText(distUnit, dist.max));
    SetIfShown(form.LabelMinDist, DistanceText(distUnit, dist.min));
    SetIfShown(form.LabelAvgGap, DistanceText(distUnit, avgGap));
    SetIfShown(form.LabelMaxGap, DistanceText(distUnit, gap.max));
    SetIfShown(form.LabelMinGap, DistanceText(distUnit, gap.min));
    SetIfShown(form.LabelAvgDepth, DepthText(depthUnit, avgDepth));
    SetIfShown(form.LabelMaxDepth, DepthText(depthUnit, depth.max));
    SetIfShown(form.LabelMinDepth, DepthText(depthUnit, depth.min));
}

void UpdateUnitCaptions(TF1 &form)
{
    struct Names {
        const char *label, *dist, *gap;
    };
    const int distUnit = form.lblDistUnit->Tag;
    // Tag 1 is centimetres, Tag 2 millimetres, and any other value shows metres.
    const Names d = distUnit == 1 ? Names{"cm", "거리 [cm]", "간격 [cm]"}
                    : distUnit == 2 ? Names{"mm", "거리 [mm]", "간격 [mm]"}
                                    : Names{"M", "거리 [M]", "간격 [M]"};
    form.lblDistUnit->SetCaption(QString::fromUtf8(d.label));
    form.Grid1->SetCell(1, 0, QString::fromUtf8(d.dist));
    form.Grid1->SetCell(2, 0, QString::fromUtf8(d.gap));

    const int depthUnit = form.lblDepthUnit->Tag;
    // The depth units add 3, nanoseconds; their gap name stays null because depth has no gap
    // column.
    const Names z = depthUnit == 1   ? Names{"cm", "깊이 [cm]", nullptr}
                    : depthUnit == 2 ? Names{"mm", "깊이 [mm]", nullptr}
                    : depthUnit == 3 ? Names{"ns", "깊이 [ns]", nullptr}
                                     : Names{"M", "깊이 [M]", nullptr};
    form.lblDepthUnit->SetCaption(QString::fromUtf8(z.label));
    form.Grid1->SetCell(3, 0, QString::fromUtf8(z.dist));
}
