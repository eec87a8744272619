#pragma once

#include "scan/DztData.h"
#include "scan/NumberFormat.h"
#include "scan/ZoneGainTable.h"

#include <QString>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <vector>

// The hidden metre cells of one marker row of the marker table (Grid1
// columns 4 and 5), as decimal text with a full stop.
struct MarkerCells {
    QString distance;  // column 4, metres
    QString depth;     // column 5, metres
};

// The largest marker coordinate, in metres, a marking file may hold. Nothing
// on a survey line lies a million kilometres away; such a value is damage,
// and it would overflow the marker table's sums, gaps and unit conversions.
constexpr double kMarkerLimitM = DztData::kCoordinateLimitM;

// The most markers a marking file may carry, far more than an operator
// places by hand on any survey line. A file that says it holds more is
// damage: each marker becomes a row of text cells in the marker table, and a
// count up to the format's int32 would take gigabytes to show. Both readers
// refuse it before reading a marker, and the writer does not write one.
constexpr int32_t kDzmMaxMarkers = 100000;

inline bool MarkerCoordinateSound(double metres)
{
    return std::isfinite(metres) && std::fabs(metres) <= kMarkerLimitM;
}

// A marker coordinate as the marker table will hold it (its FloatToStr
// text) reads back within the limit. The binary reader takes a stored
// coordinate through that text, so the writer checks the same.
inline bool StoredMarkerCoordinateSound(double metres)
{
    const auto shown = NumberFormat::ParseFloat(NumberFormat::FloatToStr(metres));
    return shown && MarkerCoordinateSound(*shown);
}

// The gain of a marking file's settings: the gain button keeps it as its
// caption, and the next save reads that text back. A gain whose text would
// read back above the largest double (1.7976931348623157e308 rounds up in
// 15 digits) could never be saved again.
inline bool DzmGainSound(double gain)
{
    return NumberFormat::TextReadsBack(gain);
}

// The values of a carried scan a marking file can hold: distances and
// depths (the shown window and the whole scan) within the marker limit, as
// the rulers and any marker placed on them must be, each axis no longer
// than that limit either (the flip and the ranges start an axis at 0 and
// keep its length), and a dielectric constant whose text reads back (the
// button keeps it as text; a constant of zero or less reads back and counts
// as none). Both readers refuse a scan block that fails, and the writer does
// not write one.
inline bool DzmScanValuesSound(const DztData &scan)
{
    for (double metres : {scan.distStart, scan.distEnd, scan.fullDistStart, scan.fullDistEnd, scan.depthStart,
                          scan.depthEnd, scan.fullDepthStart, scan.fullDepthEnd})
        if (!MarkerCoordinateSound(metres))
            return false;
    for (double length : {scan.distEnd - scan.distStart, scan.fullDistEnd - scan.fullDistStart,
                          scan.depthEnd - scan.depthStart, scan.fullDepthEnd - scan.fullDepthStart})
        if (!MarkerCoordinateSound(length))
            return false;
    return NumberFormat::TextReadsBack(scan.dielectric);
}

// The same for the scan as the window shows it: once its stored windows are
// kept within its traces and samples (DztData::KeepWindowsWithinScan), a
// window cut to the scan shows a share of the stored axes in proportion,
// which may carry them past the limit. Such a scan is refused too, and so
// is one whose whole distance axis, as the horizontal range counts it,
// would pass the limit: a stored axis of no length counts at the header's
// scans per metre, which may be anything.
inline bool DzmScanShowsSound(const DztData &scan)
{
    DztData shown;
    shown.CopyValuesFrom(scan);  // the samples play no part
    shown.fromMarkingFile = true;  // as the reader will take it: on its own axis
    shown.KeepWindowsWithinScan();
    return DzmScanValuesSound(shown) && MarkerCoordinateSound(shown.WholeDistanceAtScale());
}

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

// Stored trace and sample window values may lie beyond the scan (old range
// dialogs did not always clamp them), so a margin beyond the scan's own size
// is carried as stored. Values far beyond it are refused: the view would
// need an image, and the scope a loop, as large as the window. The absolute
// cap keeps the window arithmetic of DztData inside int.
constexpr int32_t kDzmMaxWindowValue = 1 << 29;
constexpr int64_t kDzmWindowMarginFactor = 16;
constexpr int64_t kDzmWindowMarginFixed = 1024;

// True when the stored window values fit a scan of traces x samples.
inline bool DzmWindowsPlausible(const DztData &scan, int64_t traces, int64_t samples)
{
    const auto within = [](int32_t v, int64_t count) {
        const int64_t limit = std::min<int64_t>(kDzmMaxWindowValue,
                                                kDzmWindowMarginFactor * std::max<int64_t>(count, 0) +
                                                    kDzmWindowMarginFixed);
        return v >= -limit && v <= limit;
    };
    for (int32_t v : {scan.traceWindowStart, scan.traceWindowEnd})
        if (!within(v, traces))
            return false;
    for (int32_t v : {scan.timeZeroSample, scan.endSample, scan.sampleWindowStart, scan.sampleWindowEnd})
        if (!within(v, samples))
            return false;
    return true;
}

// A scan block that holds samples holds as many per trace as a DZT file
// must (the reader refuses fewer); a block without any (a file saved while
// no scan was shown) carries no scan, and the scan read from the DZT stays.
inline bool DzmScanCountsSound(int64_t traces, int64_t samples)
{
    return traces >= 0 && samples >= 0 &&
           (traces == 0 || samples == 0 || samples >= DztData::kMinSamplesPerTrace);
}

// Texts the window shows for the readers' refusals (caption "WARNNING", OK).
namespace DzmMessages {
inline const QString kOpenFailed = QStringLiteral("파일열기 실패.");
inline const QString kNotDzm = QStringLiteral("DZM 파일형식이 아닙니다.");
}  // namespace DzmMessages
