#pragma once

#include "view/ColorMap.h"

#include <QRgb>

#include <algorithm>
#include <cstdint>
#include <vector>

// Low eight bits of a colour component truncated toward zero, as a pixel
// takes it from ColorMap::Lookup. Values that are not finite or beyond the
// range of a 64-bit integer give 0.
uint8_t ColorChannelByte(float component);

// The colour of one value through a ColorMap, as an opaque QRgb; white when
// the map yields no colour.
QRgb ColorMapRgb(const ColorMap &map, float value);

// A precomputed form of a ColorMap that answers exactly what ColorMapRgb
// answers, without walking the stops for every value. The map must outlive
// the table.
//
// The map's answer, taken per component before the low eight bits are cut,
// is constant or monotone between neighbouring stop positions (stepwise
// bands, or linear interpolation between two stops). The table splits the
// number line at every float where the answer changes, found by bisection
// over the ordered float bit patterns, and keeps the opaque colour of each
// piece. A lookup then finds the piece through a uniform bucket index over
// the thresholds and at most a few comparisons. A map whose colours change
// too often to tabulate (components far outside 0..255) is looked up
// directly instead.
class ColorBandTable {
public:
    explicit ColorBandTable(const ColorMap &map);

    QRgb Rgb(float value) const
    {
        if (direct_) [[unlikely]]
            return ColorMapRgb(*direct_, value);
        if (value != value)
            return nanColour_;
        const int b = BucketOf(value);
        uint32_t i = bucketFirst_[static_cast<size_t>(b)];
        const uint32_t end = bucketFirst_[static_cast<size_t>(b) + 1];
        while (i < end && thresholds_[i] <= value)
            ++i;
        return colours_[i];
    }

    // Number of pieces of the number line (for tests of the construction).
    size_t PieceCount() const { return colours_.size(); }

private:
    // A monotone map of values (not NaN) onto 0..lastBucketF_; all that the
    // lookup needs is that it never orders two values the wrong way round.
    int BucketOf(float value) const
    {
        const float x = (value - bucketOrigin_) * bucketScale_;
        return static_cast<int>(std::min(std::max(x, 0.0f), lastBucketF_));
    }

    void Build(const ColorMap &map);
    void BuildBuckets();

    // thresholds_[k] is the smallest value of piece k + 1; colours_ has one
    // entry more than thresholds_.
    std::vector<float> thresholds_;
    std::vector<QRgb> colours_;
    // Thresholds whose bucket is below b number bucketFirst_[b].
    std::vector<uint32_t> bucketFirst_;
    float bucketOrigin_ = 0;
    float bucketScale_ = 1;
    float lastBucketF_ = 0;
    QRgb nanColour_ = 0;
    const ColorMap *direct_ = nullptr;  // set when the map is looked up directly
};
