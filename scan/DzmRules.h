#pragma once

#include "scan/DztData.h"
#include "scan/Marker.h"
#include "scan/ZoneGainTable.h"

#include <cstdint>
#include <vector>

// What a marking file may hold. Both readers refuse a file that breaks one
// of these rules, the writer writes nothing that breaks one, and the
// commands of the window keep what it shows within them; so a save reported
// as done always opens again, and a file the open takes stays saveable. A
// rule belongs here, and nowhere else, so that the readers and the writer
// cannot drift apart.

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

// The header texts a marking file holds at most (rows 1 .. 11 of the header
// grid).
constexpr int32_t kDzmMaxHeaderTexts = 11;

// Stored trace and sample window values may lie beyond the scan (old range
// dialogs did not always clamp them), so a margin beyond the scan's own size
// is carried as stored. Values far beyond it are refused: the view would
// need an image, and the scope a loop, as large as the window. The absolute
// cap keeps the window arithmetic of DztData inside int.
constexpr int32_t kDzmMaxWindowValue = 1 << 29;
constexpr int64_t kDzmWindowMarginFactor = 16;
constexpr int64_t kDzmWindowMarginFixed = 1024;

// ---- counts, which the readers check before they read what is counted

bool DzmZoneCountSound(int64_t count);
bool DzmMarkerCountSound(int64_t count);
bool DzmHeaderTextCountSound(int64_t count);
// A scan block that holds samples holds as many per trace as a DZT file
// must (the reader refuses fewer); a block without any (a file saved while
// no scan was shown) carries no scan, and the scan read from the DZT stays.
bool DzmScanCountsSound(int64_t traces, int64_t samples);
// True when the stored window values fit a scan of traces x samples.
bool DzmWindowsPlausible(const DztData &scan, int64_t traces, int64_t samples);

// ---- values

// A marker coordinate: finite and within kMarkerLimitM.
bool MarkerCoordinateSound(double metres);
// A marker coordinate as the marker table will hold it (its FloatToStr
// text) reads back within the limit; the marker table and the readers hold
// markers as that text.
bool StoredMarkerCoordinateSound(double metres);
// Both: what a command may make of a marker, and what a file may hold.
bool MarkerCoordinateStorable(double metres);
// The gain of a marking file's settings: the gain button keeps it as its
// caption, and the next save reads that text back. A gain whose text would
// read back above the largest double (1.7976931348623157e308 rounds up in
// 15 digits) could never be saved again.
bool DzmGainSound(double gain);
// The values of a carried scan a marking file can hold: distances and
// depths (the shown window and the whole scan) within the marker limit, as
// the rulers and any marker placed on them must be, each axis no longer
// than that limit either (the flip and the ranges start an axis at 0 and
// keep its length), and a dielectric constant whose text reads back (the
// button keeps it as text; a constant of zero or less reads back and counts
// as none).
bool DzmScanValuesSound(const DztData &scan);
// The same for the scan as the window shows it: once its stored windows are
// kept within its traces and samples (DztData::KeepWindowsWithinScan), a
// window cut to the scan shows a share of the stored axes in proportion,
// which may carry them past the limit. Such a scan is refused too, and so
// is one whose whole distance axis, as the horizontal range counts it,
// would pass the limit: a stored axis of no length counts at the header's
// scans per metre, which may be anything.
bool DzmScanShowsSound(const DztData &scan);

// ---- a whole file

// What a marking file holds, as numbers, in either direction: decoded by a
// reader, or about to be written.
struct DzmFileValues {
    double dielectric = 0;                        // the settings' constant
    double gain = 0;                              // the settings' global gain
    const ZoneGainTable *zoneGain = nullptr;      // its first count zones; null: none
    const std::vector<Marker> *markers = nullptr; // as the marker table holds them; null: none
    int64_t headerTexts = 0;
    const DztData *scan = nullptr;                // the scan block; null: the file carries none
};

// Every rule above, for one file: its counts, every number finite, the
// markers and the scan's axes within the limit, a gain that reads back, and
// samples that stay finite when the open re-bases them on their last ones.
bool DzmFileValuesSound(const DzmFileValues &values);
