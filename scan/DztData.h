#pragma once

#include "scan/DztHeader.h"
#include "scan/SampleMatrix.h"

#include <QString>

#include <array>
#include <cstdint>
#include <optional>

// One radar measurement: the header of the GSSI DZT file it came from, the
// samples as read (rawSamples) and as processed (samples), and the windows and
// scales through which the view looks at them. Distances and depths are in
// metres, times in nanoseconds of two-way travel time.
//
// Degenerate headers never produce NaN or infinity: a scans-per-metre value
// that is zero, negative or not a number counts as one scan per metre (time
// mode files), a dielectric constant that is not positive counts as the
// default, and every ratio over an empty span yields 0.
class DztData {
public:
    // Results of Load.
    static constexpr int kLoaded = 1;
    static constexpr int kHeaderUnreadable = -1;  // file cannot be opened
    static constexpr int kDataUnreadable = -2;    // file cannot be opened for the samples
    static constexpr int kNoWholeTrace = -3;      // no readable trace: too short, bad layout, damaged counts,
                                                  // fewer than 3 samples, a range that is no positive number
                                                  // or a distance axis longer than kCoordinateLimitM

    static constexpr double kDefaultDielectric = 6.0;
    // The largest distance or depth, in metres, a marking file holds (its
    // readers refuse anything farther from zero). Nothing on a survey line
    // lies a million kilometres away.
    static constexpr double kCoordinateLimitM = 1e9;
    // Samples a trace needs: the first two are no data.
    static constexpr int kMinSamplesPerTrace = 3;

    DztData();
    ~DztData();
    DztData(const DztData &) = delete;
    DztData &operator=(const DztData &) = delete;

    void FreeSamples();
    // Deep copy of every member and both matrices (used on a fresh target).
    void CopyFrom(const DztData &source);
    // Every member but the two matrices (the counts included): for working
    // out what a scan would show without copying its samples.
    void CopyValuesFrom(const DztData &source);
    // Sets both counts and creates both matrices zero-filled; nothing unless
    // both arguments are positive. Throws std::bad_alloc when memory runs out.
    void AllocateSamples(int traces, int samples);

    int Load(const QString &path);
    int ReadHeader(const QString &path);
    void Normalize();
    void InitTimeZero();
    // Adds offset to every processed sample, or (offset 0) re-bases every
    // trace on its last sample; counts the shift. A shift that would carry a
    // sample or the running shift past the range of a double is not taken.
    void ShiftAmplitude(double offset);
    // True when every sample is finite and re-basing every trace on its
    // last sample (ShiftAmplitude(0), as every open does) leaves it so.
    bool RebasedSamplesFinite() const;
    // Reverses the trace order and mirrors the trace window. The distance
    // axis starts at 0 and keeps its length: for a scan carried in a marking
    // file the length it carries, for one read from a DZT its traces over
    // the header's scans per metre.
    void FlipLeftRight();
    // The end of the distance axis after FlipLeftRight (its start is 0).
    double FlippedDistanceEnd() const;
    // Sets the visible trace window; its distances run from 0 over its
    // traces at DistanceScale.
    void SetTraceWindow(int first, int end);
    // Shows the depths fromM to toM (metres), each kept within the scan's
    // full depth. A window of fewer than three samples is refused (false,
    // nothing changed): it would show the scan from its start sample to the
    // last one instead.
    bool SetDepthWindow(double fromM, double toM);
    // True for a dielectric constant the window may take: a finite number
    // above zero whose text, as the button and the marking files keep it
    // (FloatToStr), reads back as a number.
    static bool DielectricStorable(double dielectricArg);
    // The factor by which every depth the scan holds (the shown window and
    // the whole range) would scale under a new dielectric constant: the new
    // depth of the end of the time window over the old one, or the ratio of
    // the wave speeds when there is no depth end to scale from. Nullopt when
    // the constant is not storable (DielectricStorable) or a depth of the
    // window or the whole range would lie more than kCoordinateLimitM from
    // zero, so that every depth shown, and every marker placed on it, stays
    // within what a marking file holds.
    std::optional<double> DielectricFactor(double dielectricArg) const;
    // Takes a new dielectric constant: the wave speed changes, so every depth
    // is scaled by DielectricFactor; times and samples stay. Returns that
    // factor, by which marker depths follow; nullopt (nothing changed) where
    // DielectricFactor refuses the constant.
    std::optional<double> ChangeDielectric(double dielectricArg);
    // Brings stored trace and sample windows within the scan's own traces and
    // samples, so that nothing shown is larger than the scan itself; a
    // window whose start lies past its end (whatever it would leave) or that
    // would leave fewer than three traces or samples gives way to the whole
    // scan, and so does a whole sample range of fewer than three
    // samples (from the header's time zero, as a fresh open sets it). Where a
    // window changes, its axis follows: the whole scan's distances, depths
    // and times where all of it is shown, a share of them in proportion to
    // the traces or samples otherwise.
    void KeepWindowsWithinScan();

    int VisibleTraceCount() const;
    int VisibleSampleCount() const;
    bool TraceWindowInForce() const { return traceWindowEnd > traceWindowStart + 2; }
    bool SampleWindowInForce() const { return sampleWindowEnd > sampleWindowStart + 2; }
    bool HasSamples() const { return traceCount > 0 && samplesPerTrace >= 3; }

    // Processed sample at (trace, sample) relative to the windows times a gain;
    // a gain below -999 means "use the scan's global gain".
    double GainedSample(int trace, int sample, double gainArg) const;

    double DepthFromTime(double dielectricArg, double timeNs) const;
    double DielectricFromDepthTime(double depthM, double timeNs) const;
    double TimeFromDepth(double depthM, double dielectricArg) const;
    double DepthToNs(double depthM) const;
    double NsToDepth(double timeNs) const;
    void WorldToPixel(double distanceM, double depthM, double width, double height, double &x, double &y) const;
    void PixelToWorld(double x, double y, double width, double height, double &distanceM, double &depthM) const;

    // Scans per metre used for distances: the header's value, or 1 when the
    // header holds none (time-mode recordings).
    double EffectiveScansPerMetre() const;
    // Traces per metre of the distance axis. A scan read from a DZT counts
    // the header's scans per metre (EffectiveScansPerMetre). A scan carried
    // in a marking file keeps the scale of the axis it carries, its traces
    // over the axis's whole length: a text form file holds no header, and a
    // stored header may say anything. Where both agree, the header's value
    // is taken, so that a scan this program saved counts as it did.
    double DistanceScale() const;
    // The length of the distance axis over all traces at DistanceScale: what
    // the horizontal range gives the whole scan (0 without traces).
    double WholeDistanceAtScale() const;

    std::array<uint8_t, DztHeader::kDztHeaderBytes> rawHeader{};
    DztHeader header;
    double minSample = 0;
    double maxSample = 0;
    double distStart = 0;
    double distEnd = 0;
    double fullDistStart = 0;
    double fullDistEnd = 0;
    double depthStart = 0;
    double depthEnd = 0;
    double timeStart = 0;
    double timeEnd = 0;
    double fullDepthStart = 0;
    double fullDepthEnd = 0;
    int32_t traceCount = 0;
    int32_t samplesPerTrace = 0;
    int32_t traceWindowStart = 0;
    int32_t traceWindowEnd = 0;
    int32_t timeZeroSample = 0;
    int32_t endSample = 0;
    double dielectric = 0;
    double gain = 1.0;
    int32_t dataOffset = 0;
    int32_t sampleWindowStart = 0;
    int32_t sampleWindowEnd = 0;
    int32_t shiftCount = 0;
    double shiftedY = 0;
    // Read from a marking file rather than a DZT (set by the marking-file
    // readers, cleared by Load): distances follow the carried axis.
    bool fromMarkingFile = false;
    SampleMatrix<int32_t> rawSamples;  // [trace][sample], as read
    SampleMatrix<double> samples;      // [trace][sample], processed

private:
    int ReadSamples(const QString &path, int64_t offset, int64_t traces);
    std::optional<double> DepthScale(double dielectricArg, bool &byEnds) const;
    bool ShiftStaysFinite(double offset) const;
    // True when the header holds a time range for traces of this scan's
    // samples (a scan from a text or version 2.0 marking file has none).
    bool HeaderDescribesScan() const;
    // Time zero as a fresh open sets it from the header (0 without a time
    // range), kept within the trace.
    int HeaderTimeZeroSample() const;
    // Two-way time at the end of the trace, as a fresh open sets timeEnd.
    double HeaderTimeEndNs() const;
    // Two-way time at the end of the whole sample range: the header's, as a
    // fresh open sets it, or (without a usable header) the time of the whole
    // depth range at the scan's dielectric constant.
    double WholeTimeNs() const;
    // Distance at the end of the whole scan: the stored whole length, or the
    // traces over the scans per metre when none is stored.
    double WholeDistance() const;
    void FollowTraceWindow();
    void FollowSampleWindow();
};
