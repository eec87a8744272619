/*
 * Turns the marker table's text cells into numeric markers, stopping at the first row that has a
 * blank cell.
 */
#include "scan/DzmContent.h"

#include "scan/NumberFormat.h"

std::optional<std::vector<Marker>> MarkersOfRows(const std::vector<MarkerCells> &rows)
{
    // An empty text, or one starting with a control character, sorts before a single blank.
    const auto empty = [](const QString &text) { return text < QStringLiteral(" "); };
    std::vector<Marker> markers;
    markers.reserve(rows.size());
    for (const MarkerCells &row : rows) {
        if (empty(row.distance) || empty(row.depth))
            break;
        const auto distance = NumberFormat::ParseFloat(row.distance);
        const auto depth = NumberFormat::ParseFloat(row.depth);
        if (!distance || !depth)
            return std::nullopt;
        markers.push_back({*distance, *depth});
    }
    return markers;
}
