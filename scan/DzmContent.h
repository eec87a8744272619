#pragma once

#include "scan/DztData.h"
#include "scan/DzmRules.h"
#include "scan/ZoneGainTable.h"

#include <QString>

#include <cstdint>
#include <optional>
#include <vector>

// The hidden metre cells of one marker row of the marker table (Grid1
// columns 4 and 5), as decimal text with a full stop.
struct MarkerCells {
    QString distance;  // column 4, metres
    QString depth;     // column 5, metres
};

// The markers a marking file supplied, ready for the marker table.
struct DzmMarkerList {
    // True when the file carried a marker list (always for the binary form; a
    // text form file only with a CNT line). Only then does the table get
    // cells.size() + 2 rows and its tag 1.
    bool listed = false;
    std::vector<MarkerCells> cells;  // row i + 1 of the table, texts in FloatToStr form
};

// What the main window shows, gathered from its controls for saving. The
// numbers stay texts as the controls hold them: the writer converts them and
// refuses the save when one is not a number.
struct DzmContent {
    int32_t flipped = 0;            // tag of btnLRConv
    QString dielectricText;         // hint of btnURATE (full value)
    QString gainText;               // caption of btnGain
    int32_t colorScheme = 1;        // tag of PaintScopeTop
    int32_t distUnit = 0;           // tag of lblDistUnit
    int32_t depthUnit = 1;          // tag of lblDepthUnit
    ZoneGainTable zoneGain;         // MainZoneGain (count 0: no zone gains)
    // Columns 4 and 5 of Grid1 for rows 1 .. RowCount - 1, in row order. The
    // writer stores the rows up to the first one with an empty cell.
    std::vector<MarkerCells> markerRows;
    // Column 2 of GridH for rows 1 .. RowCount - 1 (11 texts); at most 11.
    std::vector<QString> headerTexts;
    const DztData *scan = nullptr;  // MainScan, not owned; null writes an empty scan
};

// The markers the rows hold, as numbers: the rows up to the first one with
// an empty cell (one that sorts before a single blank). Nullopt when a cell
// of a marker row is not a number.
std::optional<std::vector<Marker>> MarkersOfRows(const std::vector<MarkerCells> &rows);

// Texts the window shows for the readers' refusals (caption "WARNNING", OK).
namespace DzmMessages {
inline const QString kOpenFailed = QStringLiteral("파일열기 실패.");
inline const QString kNotDzm = QStringLiteral("DZM 파일형식이 아닙니다.");
}  // namespace DzmMessages
