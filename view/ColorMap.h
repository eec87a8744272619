#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <vector>

#if defined(__SSE2__)
#include <emmintrin.h>
#endif

// One entry of a colour map: components 0..255 and the value it applies at.
struct ColorStop {
    float red = 0;
    float green = 0;
    float blue = 0;
    float position = 0;
};

// The stops of a map in the order appended. Stops are only appended or
// cleared, so the list can keep its positions in a form the lookup can scan
// without branches.
class ColorStopList {
public:
    static constexpr int kFastStops = 16;

    void push_back(const ColorStop &stop);
    void clear();
    size_t size() const { return stops_.size(); }
    bool empty() const { return stops_.empty(); }
    const ColorStop &operator[](size_t i) const { return stops_[i]; }
    const ColorStop &front() const { return stops_.front(); }
    const ColorStop &back() const { return stops_.back(); }
    std::vector<ColorStop>::const_iterator begin() const { return stops_.begin(); }
    std::vector<ColorStop>::const_iterator end() const { return stops_.end(); }

    // True when positions strictly increase, none is NaN and there are at
    // most kFastStops stops: then counting the positions at or below a value
    // gives the index the ordered scans find.
    bool Sorted() const { return sorted_; }
    // Number of positions that are not above value; a value that is not a
    // number counts every slot (kFastStops). Only for Sorted() lists.
    int CountNotAbove(float value) const
    {
#if defined(__SSE2__)
        // Four positions per compare; each lane of a mask is -1 where the
        // position is not above the value.
        const __m128 v = _mm_set1_ps(value);
        const float *p = positions_.data();
        __m128i sum = _mm_castps_si128(_mm_cmpnlt_ps(v, _mm_load_ps(p)));
        sum = _mm_add_epi32(sum, _mm_castps_si128(_mm_cmpnlt_ps(v, _mm_load_ps(p + 4))));
        sum = _mm_add_epi32(sum, _mm_castps_si128(_mm_cmpnlt_ps(v, _mm_load_ps(p + 8))));
        sum = _mm_add_epi32(sum, _mm_castps_si128(_mm_cmpnlt_ps(v, _mm_load_ps(p + 12))));
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(1, 0, 3, 2)));
        sum = _mm_add_epi32(sum, _mm_shuffle_epi32(sum, _MM_SHUFFLE(2, 3, 0, 1)));
        return -_mm_cvtsi128_si32(sum);
#else
        int count = 0;
        for (int k = 0; k < kFastStops; ++k)
            count += !(positions_[k] > value);
        return count;
#endif
    }

private:
    std::vector<ColorStop> stops_;
    alignas(16) std::array<float, kFastStops> positions_ = Padding();
    bool sorted_ = true;

    static std::array<float, kFastStops> Padding();
};

// Maps a gained sample value to a colour through an ordered list of stops.
// Mode 0 or less interpolates linearly; mode 3 holds each stop's colour up to
// the next stop; a map of exactly two stops is always linear.
class ColorMap {
public:
    static constexpr int kModeLinear = 0;
    static constexpr int kModeStepwise = 3;

    // Empties the map and appends the stops of a numbered scheme (0, 17, 22,
    // -1, 1 or 30); any other number leaves the map empty.
    void SetScheme(int scheme);
    void Append(const ColorStop &stop) { stops.push_back(stop); }

    // Writes the colour for value into red, green and blue. When the map
    // yields no colour (no stops, or an unknown mode with other than two
    // stops) the outputs are left untouched.
    void Lookup(float value, float &red, float &green, float &blue) const
    {
        // The common case, inlined: a sorted stepwise map of more than two stops.
        const size_t n = stops.size();
        if (mode == kModeStepwise && n > 2 && stops.Sorted()) {
            // Below the first position the count is 0, beyond the last (or
            // for NaN) it reaches n or more: both ends clamp to a stop.
            int index = stops.CountNotAbove(value) - 1;
            index = index < 0 ? 0 : index;
            index = index > static_cast<int>(n) - 1 ? static_cast<int>(n) - 1 : index;
            const ColorStop &stop = stops[static_cast<size_t>(index)];
            red = stop.red;
            green = stop.green;
            blue = stop.blue;
            return;
        }
        LookupGeneral(value, red, green, blue);
    }

    // True when Lookup yields a colour for every value.
    bool YieldsColour() const;

    ColorStopList stops;
    int32_t mode = kModeStepwise;

private:
    void LookupGeneral(float value, float &red, float &green, float &blue) const;
    void LookupLinear(float value, float &red, float &green, float &blue) const;
    void LookupStepwise(float value, float &red, float &green, float &blue) const;
    size_t LinearIndex(float value) const;
    size_t StepIndex(float value) const;
};
