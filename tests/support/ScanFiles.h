#pragma once

#include "scan/DzmContent.h"
#include "tests/support/TestFiles.h"

#include <QString>

#include <functional>
#include <string>
#include <vector>


// Small scan and marking files for the window tests.
namespace ScanFiles {

// A small synthetic scan (120 traces of 128 samples, 50 scans per metre).
DztSynth::Params SmallScan();
QString WriteScan(const TestDir &dir, const QString &name);
// A text marking file of version 1.5 with the given lines after the first.
QString WriteTextMarking(const TestDir &dir, const QString &name, const std::string &lines);
// A binary marking file (version 2.2) for the scan at scanPath, carrying
// that scan, two markers (1.0/0.5 and 2.0/0.75 m), distance unit 1, depth
// unit 3, gain 1.5, dielectric 7.5 and no zone gains.
std::vector<uint8_t> BinaryMarking(const QString &scanPath);
// The bytes the binary marking writer makes for the scan at scanPath (loaded,
// normalised, time zero set): `fill` gets the content with that scan set and
// supplies the rest.
std::vector<uint8_t> WrittenBinaryMarking(const QString &scanPath, const std::function<void(DzmContent &)> &fill);

// The scan block of a text marking file ("DATA,15", the three value lines
// and the samples) carrying s, every real in 17 digits.
std::string TextScanBlockOf(const DztData &s);
// Writes the marking file `name` beside the scan in either form, carrying
// the scan as read, normalised and given its time zero, then changed by
// `change`, and the markers given (one at 1.0 m / 0.5 m unless said).
// dielectric is the constant of the settings. A binary file is made by the
// program's writer and then changed by `patch`, for values the writer would
// not write.
using BytePatch = std::function<void(std::vector<uint8_t> &)>;
void WriteCarryingMarking(const TestDir &dir, const QString &name, const QString &scan, bool binary,
                          const QString &dielectric, const std::function<void(DztData &)> &change,
                          const std::vector<MarkerCells> &markers = {{QStringLiteral("1.0"), QStringLiteral("0.5")}},
                          const BytePatch &patch = {});

// Files with many markers: marker i (from 0) lies at 1000 + i / 1000 m
// distance and 0.5 m depth, beyond the end of the small scan, so none is
// drawn on its image and a click there meets none.
// The lines of a text marking file's marker list: "CNT,count", then the markers.
std::string ManyMarkerLines(int count);
// A binary marking file carrying the scan at scanPath and its count markers.
// The writer makes the file up to kDzmMaxMarkers markers; further ones are
// inserted as records after them, with the count field raised to match.
std::vector<uint8_t> BinaryMarkingWithMarkers(const QString &scanPath, int count);

}  // namespace ScanFiles
