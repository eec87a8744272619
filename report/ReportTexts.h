#pragma once

#include <QString>

#include <array>
#include <vector>

class TF1;

// What the CSV and Excel reports write, read from the window as it displays
// it: the header information grid, the marker table's shown columns and the
// nine statistics labels, all already formatted in the chosen units.
struct ReportTexts {
    struct HeaderRow {
        QString label;  // GridH column 1
        QString value;  // GridH column 2
        bool shown = true;  // false while the row's group is collapsed
    };
    std::vector<HeaderRow> header;
    // Grid1 row 0, columns 0-3: number, distance, gap and depth captions.
    std::array<QString, 4> captions;
    // Grid1 marker rows, columns 0-3, from row 1 up to the first row whose
    // shown depth (column 3) or hidden distance (column 4) is empty.
    std::vector<std::array<QString, 4>> markers;
    // Rows average, maximum, minimum; columns distance, gap, depth.
    std::array<std::array<QString, 3>, 3> statistics;
};

// The first column of the three statistics rows.
inline const std::array<QString, 3> &StatisticsNames()
{
    static const std::array<QString, 3> names = {QStringLiteral("평균"), QStringLiteral("최대"),
                                                  QStringLiteral("최소")};
    return names;
}

ReportTexts GatherReportTexts(const TF1 &form);

// True when Grid1's row 1 holds a marker (both hidden metre cells filled).
bool HasMarkerRows(const TF1 &form);
