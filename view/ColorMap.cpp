/*
 * Implements colour lookup for gained sample values. SetScheme fills the stop list from constant
 * tables. The general lookup sends a map either to linear interpolation or to stepwise bands.
 * ColorStopList keeps two things in step as stops are appended: a copy of the first sixteen
 * positions, padded with infinity, and a sorted flag. Both are needed by the inlined fast path and
 * by LinearIndex. Any change to the stop list must go through push_back or clear so those two stay
 * consistent with stops_.
 */
#include "view/ColorMap.h"

#include <algorithm>
#include <iterator>
#include <limits>

namespace {

struct SchemeStop {
    float r, g, b, position;
};

constexpr SchemeStop kGrey[] = {{0, 0, 0, -1}, {255, 255, 255, 1}};
constexpr SchemeStop kCyanRed[] = {{107, 0, 0, -1}, {107, 255, 255, 1}};
// Unlike the other schemes this one spans 0..1, so every value at or below 0 takes the first
// stop's blue.
constexpr SchemeStop kRainbow[] = {
    {0, 0, 255, 0}, {0, 255, 255, 0.25f}, {0, 255, 0, 0.5f}, {255, 255, 0, 0.75f}, {255, 0, 0, 1}};
// Sixteen stops with strictly increasing positions, exactly kFastStops, so a stepwise map of this
// scheme stays on the inlined fast path; one more stop would turn Sorted() off.
constexpr SchemeStop kScheme1[] = {
    {192, 192, 192, -1},     {128, 0, 128, -0.875f}, {0, 0, 128, -0.75f},    {0, 128, 0, -0.625f},
    {128, 128, 0, -0.5f},    {255, 0, 0, -0.375f},   {128, 0, 0, -0.25f},    {0, 0, 0, -0.125f},
    {0, 0, 0, 0},            {128, 0, 0, 0.125f},    {255, 0, 0, 0.25f},     {255, 255, 0, 0.375f},
    {0, 255, 0, 0.5f},       {0, 0, 255, 0.625f},    {255, 0, 255, 0.75f},   {255, 255, 255, 0.875f}};
constexpr SchemeStop kScheme30[] = {
    {124, 124, 124, -1},     {247, 247, 0, -0.875f}, {200, 75, 0, -0.75f},   {159, 0, 0, -0.625f},
    {18, 180, 27, -0.5f},    {0, 130, 136, -0.375f}, {1, 62, 143, -0.25f},   {20, 1, 129, -0.125f},
    {18, 1, 167, 0},         {1, 99, 218, 0.125f},   {0, 225, 225, 0.25f},   {65, 235, 73, 0.375f},
    {255, 13, 13, 0.5f},     {255, 158, 100, 0.625f}, {255, 255, 111, 0.75f}, {255, 255, 255, 0.875f}};

template <size_t N>
void AppendAll(ColorMap &map, const SchemeStop (&table)[N])
{
    for (const SchemeStop &s : table)
        map.Append(ColorStop{s.r, s.g, s.b, s.position});
}

}  // namespace

void ColorMap::SetScheme(int scheme)
{
    stops.clear();
    // Any scheme number not listed leaves the map empty, so YieldsColour() reports false and
    // Lookup leaves its outputs untouched.
    switch (scheme) {
    case 0:
    case 17:
        AppendAll(*this, kGrey);
        break;
    case 22:
        AppendAll(*this, kCyanRed);
        break;
    case -1:
        AppendAll(*this, kRainbow);
        break;
    case 1:
        AppendAll(*this, kScheme1);
        break;
    case 30:
        AppendAll(*this, kScheme30);
        break;
    default:
        break;
    }
}

bool ColorMap::YieldsColour() const
{
    if (stops.empty())
        return false;
    // A map of exactly two stops is linear whatever its mode; with more stops, only mode 0 or
    // below (linear) or mode 3 (stepwise) gives a colour.
    return stops.size() == 2 || mode <= 0 || mode == kModeStepwise;
}

void ColorMap::LookupGeneral(float value, float &red, float &green, float &blue) const
{
    if (stops.empty())
        return;
    if (stops.size() == 2 || mode <= 0)
        LookupLinear(value, red, green, blue);
    else if (mode == kModeStepwise)
        LookupStepwise(value, red, green, blue);
}

// Index of the first stop whose position is greater than value; size() when
// there is none (value at or beyond the last position, or not a number).
size_t ColorMap::LinearIndex(float value) const
{
    const size_t n = stops.size();
    // The count of positions not above value is the index of the first position above it. With
    // stops at -1, 0, 1 and value 0.5 the count is 2. A NaN or +infinity value counts all sixteen
    // padded slots, so min() clamps it to n.
    if (stops.Sorted())
        return std::min(n, static_cast<size_t>(stops.CountNotAbove(value)));
    size_t j = 0;
    // Same rule as the fast count for unsorted lists: NaN fails every comparison and runs to n.
    while (j < n && !(stops[j].position > value))
        ++j;
    return j;
}

// Index of the stop whose band holds value: the first stop at or above it
// when value lies at or below the first position, the last stop when value
// lies at or beyond the last position or is not a number.
size_t ColorMap::StepIndex(float value) const
{
    const size_t n = stops.size();
    // A NaN value fails every comparison here and in the loop, so it falls through to the last
    // stop.
    if (value <= stops[0].position)
        return 0;
    for (size_t i = 0; i + 1 < n; ++i)
        if (stops[i].position <= value && value < stops[i + 1].position)
            return i;
    return n - 1;
}

void ColorMap::LookupLinear(float value, float &red, float &green, float &blue) const
{
    const size_t n = stops.size();
    const size_t j = LinearIndex(value);
    const ColorStop &stop = stops[j < n ? j : n - 1];
    // j == 0 (at or below the first position) and j == n (at or beyond the last, or NaN) take a
    // stop's colour unblended.
    if (j == 0 || j == n) {
        red = stop.red;
        green = stop.green;
        blue = stop.blue;
        return;
    }
    // Interpolation between the neighbouring stops in extended precision.
    const ColorStop &lower = stops[j - 1];
    // LinearIndex guarantees lower.position <= value < stop.position, so the denominator is not
    // zero. The weight runs from 0 at stop to 1 at lower. Lower at 0 with red 0, stop at 1 with
    // red 255, value 0.25: weight 0.75, red 255 - 0.75*255 = 63.75.
    const long double weight =
        (static_cast<long double>(value) - stop.position) / (static_cast<long double>(lower.position) - stop.position);
    red = static_cast<float>(stop.red + weight * (static_cast<long double>(lower.red) - stop.red));
    green = static_cast<float>(stop.green + weight * (static_cast<long double>(lower.green) - stop.green));
    blue = static_cast<float>(stop.blue + weight * (static_cast<long double>(lower.blue) - stop.blue));
}

void ColorMap::LookupStepwise(float value, float &red, float &green, float &blue) const
{
    const ColorStop &stop = stops[StepIndex(value)];
    red = stop.red;
    green = stop.green;
    blue = stop.blue;
}

std::array<float, ColorStopList::kFastStops> ColorStopList::Padding()
{
    std::array<float, kFastStops> positions;
    // Unused slots never count as not above a finite value, so CountNotAbove counts only the real
    // positions for finite values.
    positions.fill(std::numeric_limits<float>::infinity());  // above every finite value
    return positions;
}

void ColorStopList::push_back(const ColorStop &stop)
{
    const size_t index = stops_.size();
    // Equal positions count as out of order, because stepwise bands need strictly increasing
    // positions.
    const bool ordered = index == 0 || stops_.back().position < stop.position;
    stops_.push_back(stop);
    // Only the first kFastStops positions are mirrored; a longer list loses the sorted flag below.
    if (index < kFastStops)
        positions_[index] = stop.position;
    // Once false, the flag stays false until clear(); a NaN position also clears it.
    sorted_ = sorted_ && ordered && stop.position == stop.position && stops_.size() <= kFastStops;
}

void ColorStopList::clear()
{
    stops_.clear();
    // Restoring the infinite padding keeps the positions of the old stops out of later counts.
    positions_ = Padding();
    sorted_ = true;
}
