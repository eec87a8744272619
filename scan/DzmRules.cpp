/*
 * Holds the checks that decide whether marking-file content can be written and read back. Count
 * checks stand alone so that a reader can call them before reading the items they count. Value
 * checks test finiteness, the marker limit, and whether a number survives the round trip through
 * its display text. DzmFileValuesSound ties them together, and ScanSound applies the count,
 * window, size, finiteness, axis and re-base checks to a carried scan.
 */
#include "scan/DzmRules.h"

#include "scan/NumberFormat.h"

#include <algorithm>
#include <cmath>
#include <initializer_list>

namespace {

bool AllFinite(std::initializer_list<double> values)
{
    return std::all_of(values.begin(), values.end(), [](double v) { return std::isfinite(v); });
}

bool AllFinite(const double *values, int count)
{
    return std::all_of(values, values + std::max(count, 0), [](double v) { return std::isfinite(v); });
}

// The first count zones: gains and boundaries finite, and the base gain
// when there are zones (without any, 0 is stored in its place).
bool ZonesSound(const ZoneGainTable &z)
{
    // The count is checked first, so the loops below read at most ZoneGainTable::kMaxZones entries
    // of each array.
    if (!DzmZoneCountSound(z.count))
        return false;
    // With no zones the base gain is not checked, as 0 is stored in its place.
    return (z.count == 0 || std::isfinite(z.baseGain)) && AllFinite(z.gain.data(), z.count) &&
           AllFinite(z.rawGain.data(), z.count) && AllFinite(z.boundary.data(), z.count);
}

bool MarkersSound(const std::vector<Marker> &markers)
{
    if (!DzmMarkerCountSound(static_cast<int64_t>(markers.size())))
        return false;
    return std::all_of(markers.begin(), markers.end(), [](const Marker &m) {
        return MarkerCoordinateStorable(m.distance) && MarkerCoordinateStorable(m.depth);
    });
}

bool ScanSound(const DztData &scan)
{
    // The store must hold exactly traces x samples values, for example 10 x 512 = 5120, counted in
    // size_t.
    if (!DzmScanCountsSound(scan.traceCount, scan.samplesPerTrace) ||
        !DzmWindowsPlausible(scan, scan.traceCount, scan.samplesPerTrace) ||
        scan.samples.Size() != static_cast<size_t>(scan.traceCount) * static_cast<size_t>(scan.samplesPerTrace))
        return false;
    if (!AllFinite({scan.minSample, scan.maxSample, scan.distStart, scan.distEnd, scan.fullDistStart,
                    scan.fullDistEnd, scan.depthStart, scan.depthEnd, scan.timeStart, scan.timeEnd,
                    scan.fullDepthStart, scan.fullDepthEnd, scan.dielectric, scan.gain, scan.shiftedY}))
        return false;
    // Every open re-bases the traces on their last samples: samples that
    // are not finite, or that this would carry past the range of a double,
    // could never be saved.
    return DzmScanValuesSound(scan) && DzmScanShowsSound(scan) && scan.RebasedSamplesFinite();
}

}  // namespace

bool DzmZoneCountSound(int64_t count) { return count >= 0 && count <= ZoneGainTable::kMaxZones; }

bool DzmMarkerCountSound(int64_t count) { return count >= 0 && count <= kDzmMaxMarkers; }

bool DzmHeaderTextCountSound(int64_t count) { return count >= 0 && count <= kDzmMaxHeaderTexts; }

bool DzmScanCountsSound(int64_t traces, int64_t samples)
{
    // Either count may be zero alone, which is a block carrying no scan; otherwise a trace needs
    // at least DztData::kMinSamplesPerTrace samples.
    return traces >= 0 && samples >= 0 &&
           (traces == 0 || samples == 0 || samples >= DztData::kMinSamplesPerTrace);
}

bool DzmWindowsPlausible(const DztData &scan, int64_t traces, int64_t samples)
{
    const auto within = [](int32_t v, int64_t count) {
        // For 1000 traces the limit is 16 * 1000 + 1024 = 17024. A negative count counts as 0,
        // giving 1024, and kDzmMaxWindowValue caps the limit for large counts.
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

bool MarkerCoordinateSound(double metres) { return std::isfinite(metres) && std::fabs(metres) <= kMarkerLimitM; }

bool StoredMarkerCoordinateSound(double metres)
{
    // The value is formatted as the marker table stores it and parsed again, so a number that
    // rounds past the limit in its text is refused.
    const auto shown = NumberFormat::ParseFloat(NumberFormat::FloatToStr(metres));
    return shown && MarkerCoordinateSound(*shown);
}

bool MarkerCoordinateStorable(double metres)
{
    return MarkerCoordinateSound(metres) && StoredMarkerCoordinateSound(metres);
}

bool DzmGainSound(double gain) { return NumberFormat::TextReadsBack(gain); }

bool DzmScanValuesSound(const DztData &scan)
{
    for (double metres : {scan.distStart, scan.distEnd, scan.fullDistStart, scan.fullDistEnd, scan.depthStart,
                          scan.depthEnd, scan.fullDepthStart, scan.fullDepthEnd})
        if (!MarkerCoordinateSound(metres))
            return false;
    // Both ends can lie within the limit and still be twice the limit apart, so each axis length
    // is checked as well.
    for (double length : {scan.distEnd - scan.distStart, scan.fullDistEnd - scan.fullDistStart,
                          scan.depthEnd - scan.depthStart, scan.fullDepthEnd - scan.fullDepthStart})
        if (!MarkerCoordinateSound(length))
            return false;
    return NumberFormat::TextReadsBack(scan.dielectric);
}

bool DzmScanShowsSound(const DztData &scan)
{
    // Checks a copy with its windows clamped as the reader will hold them, leaving the caller's
    // scan unchanged.
    DztData shown;
    shown.CopyValuesFrom(scan);    // the samples play no part
    shown.fromMarkingFile = true;  // as the reader will take it: on its own axis
    shown.KeepWindowsWithinScan();
    return DzmScanValuesSound(shown) && MarkerCoordinateSound(shown.WholeDistanceAtScale());
}

bool DzmFileValuesSound(const DzmFileValues &v)
{
    // Optional parts are checked only when given, and the gain must also read back from its
    // caption text.
    return AllFinite({v.dielectric, v.gain}) && DzmGainSound(v.gain) && (!v.zoneGain || ZonesSound(*v.zoneGain)) &&
           (!v.markers || MarkersSound(*v.markers)) && DzmHeaderTextCountSound(v.headerTexts) &&
           (!v.scan || ScanSound(*v.scan));
}
