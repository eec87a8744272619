/*
 * Checks how a ColorMap turns a value into red, green and blue. Two-stop schemes blend in any
 * mode. Sixteen-stop schemes give bands in the stepwise mode and blend in the linear one. A single
 * stop colours everything, and maps with no stops, or with sixteen stops in an unknown mode, write
 * nothing. Reference restates the rules as an ordered scan, and the last test requires Lookup to
 * match it exactly over a dense sweep, the special floats and the neighbours of every stop
 * position.
 */
#include "view/ColorMap.h"

#include <gtest/gtest.h>

#include <cmath>

namespace {

struct Rgb {
    float r, g, b;
};

Rgb Look(const ColorMap &map, float value)
{
    // Starts at -1 in every channel, so a Lookup that writes nothing shows up as -1 for
    // NoColourLeavesOutputsUntouched to see.
    Rgb c{-1, -1, -1};
    map.Lookup(value, c.r, c.g, c.b);
    return c;
}

void ExpectColour(const ColorMap &map, float value, Rgb want)
{
    const Rgb got = Look(map, value);
    EXPECT_FLOAT_EQ(got.r, want.r) << value;
    EXPECT_FLOAT_EQ(got.g, want.g) << value;
    EXPECT_FLOAT_EQ(got.b, want.b) << value;
}

// The mode is set before SetScheme, and SetSchemeReplacesStops shows that SetScheme leaves it as
// it was.
ColorMap Scheme(int number, int mode = ColorMap::kModeStepwise)
{
    ColorMap map;
    map.mode = mode;
    map.SetScheme(number);
    return map;
}

}  // namespace

TEST(ColorMap, TwoStopsAreAlwaysLinear)
{
    const ColorMap grey = Scheme(0);
    const struct {
        float value;
        Rgb colour;
    } cases[] = {{-1, {0, 0, 0}}, {0, {127.5, 127.5, 127.5}}, {1, {255, 255, 255}}, {7, {255, 255, 255}},
                 {-2, {0, 0, 0}}, {0.5, {191.25, 191.25, 191.25}}};
    // Values past either end take the end colour, so -2 is black and 7 is white. In between, with
    // black at -1 and white at 1 as the cases show, 0.5 gives w = (0.5 - 1) / (-1 - 1) = 0.25 and
    // 255 + 0.25 * (0 - 255) = 191.25.
    for (const auto &c : cases)
        ExpectColour(grey, c.value, c.colour);
    ExpectColour(Scheme(22), 0, {107, 127.5, 127.5});
    ExpectColour(Scheme(17, 42), 0, {127.5, 127.5, 127.5});  // even in an unknown mode
}

TEST(ColorMap, SixteenStopSchemesAreBands)
{
    const ColorMap map = Scheme(1);
    ASSERT_EQ(map.stops.size(), 16u);
    const struct {
        float value;
        Rgb colour;
    } cases[] = {{0.1f, {0, 0, 0}},         {0.125f, {128, 0, 0}},   {0.9f, {255, 255, 255}},
                 {5, {255, 255, 255}},      {-3, {192, 192, 192}},   {-1, {192, 192, 192}},
                 {-0.8f, {128, 0, 128}},    {0.874f, {255, 0, 255}}, {NAN, {255, 255, 255}}};
    // A value equal to a stop's position takes that stop (0.125), and one just below it takes the
    // stop before (0.874). Values below the first stop, such as -3, take the first colour. NaN
    // matches no band and falls through to the last colour, white.
    for (const auto &c : cases)
        ExpectColour(map, c.value, c.colour);
    const ColorMap thirty = Scheme(30);
    ExpectColour(thirty, -0.5f, {18, 180, 27});
    ExpectColour(thirty, 0.3f, {0, 225, 225});
}

TEST(ColorMap, LinearModeInterpolatesManyStops)
{
    // Between stops the colour blends: 0.0625 lies halfway to the stop at 0.125 and gives 64, half
    // its 128, while NaN again yields the last stop.
    const ColorMap map = Scheme(1, ColorMap::kModeLinear);
    ExpectColour(map, 0.0625f, {64, 0, 0});
    ExpectColour(map, 0.125f, {128, 0, 0});
    ExpectColour(map, -2, {192, 192, 192});
    ExpectColour(map, 2, {255, 255, 255});
    ExpectColour(map, NAN, {255, 255, 255});
}

TEST(ColorMap, RainbowSchemeStartsAtZero)
{
    const ColorMap map = Scheme(-1);
    ExpectColour(map, -0.5f, {0, 0, 255});
    ExpectColour(map, 0.3f, {0, 255, 255});
    ExpectColour(map, 1.0f, {255, 0, 0});
}

TEST(ColorMap, SingleStopGivesItsColourEverywhere)
{
    for (int mode : {ColorMap::kModeLinear, ColorMap::kModeStepwise}) {
        ColorMap map;
        map.mode = mode;
        map.Append({10, 20, 30, 0.5f});
        for (float v : {-5.0f, 0.5f, 9.0f, NAN})
            ExpectColour(map, v, {10, 20, 30});
    }
}

TEST(ColorMap, NoColourLeavesOutputsUntouched)
{
    // Schemes 5, 31 and -2 set no stops, so YieldsColour is false and the -1 sentinel survives
    // Lookup.
    for (int scheme : {5, 31, -2}) {
        const ColorMap map = Scheme(scheme);
        EXPECT_TRUE(map.stops.empty());
        EXPECT_FALSE(map.YieldsColour());
        ExpectColour(map, 0.3f, {-1, -1, -1});
    }
    // Two stops in an unknown mode still blend (see TwoStopsAreAlwaysLinear), but sixteen stops in
    // mode 2 yield no colour.
    ColorMap odd = Scheme(1, 2);  // unknown mode, sixteen stops
    EXPECT_FALSE(odd.YieldsColour());
    ExpectColour(odd, 0.3f, {-1, -1, -1});
}

TEST(ColorMap, SetSchemeReplacesStops)
{
    // Setting the same scheme twice still leaves sixteen stops, so SetScheme replaces the stops
    // rather than adding to them.
    ColorMap map = Scheme(30);
    map.SetScheme(30);
    EXPECT_EQ(map.stops.size(), 16u);
    map.SetScheme(22);
    EXPECT_EQ(map.stops.size(), 2u);
    EXPECT_EQ(map.mode, ColorMap::kModeStepwise);
}

namespace {

// The lookup rules written out directly: an ordered scan with early exit.
Rgb Reference(const ColorMap &map, float value)
{
    const size_t n = map.stops.size();
    // Default for the stepwise branch when no interval [position i, position i+1) holds the value:
    // at or past the last stop, or NaN.
    size_t k = n - 1;
    // Two stops always blend, whatever the mode; otherwise modes at or below zero blend and the
    // rest take bands.
    if (n == 2 || map.mode <= 0) {
        size_t j = 0;
        // Stops at the first stop whose position is greater than the value. Every comparison with
        // NaN is false, so NaN runs j to n and takes the last stop.
        while (j < n && !(map.stops[j].position > value))
            ++j;
        if (j == 0 || j == n) {
            k = j == 0 ? 0 : n - 1;
        } else {
            const ColorStop &a = map.stops[j - 1], &b = map.stops[j];
            // w is 1 at stop a and 0 at stop b; for stops at 0 and 1 and the value 0.25, w = (0.25
            // - 1) / (0 - 1) = 0.75.
            const long double w = (static_cast<long double>(value) - b.position) /
                                  (static_cast<long double>(a.position) - b.position);
            return {static_cast<float>(b.red + w * (static_cast<long double>(a.red) - b.red)),
                    static_cast<float>(b.green + w * (static_cast<long double>(a.green) - b.green)),
                    static_cast<float>(b.blue + w * (static_cast<long double>(a.blue) - b.blue))};
        }
    } else if (value <= map.stops[0].position) {
        k = 0;
    } else {
        // The first interval that holds the value wins, which also settles the result for stops
        // appended out of order.
        for (size_t i = 0; i + 1 < n; ++i)
            if (map.stops[i].position <= value && value < map.stops[i + 1].position) {
                k = i;
                break;
            }
    }
    return {map.stops[k].red, map.stops[k].green, map.stops[k].blue};
}

}  // namespace

TEST(ColorMap, FastLookupAgreesWithOrderedScan)
{
    // Infinities, NaN and both zeros, then 20000 values evenly spaced over [-1.5, 1.5).
    std::vector<float> values = {NAN, INFINITY, -INFINITY, 0.0f, -0.0f};
    for (int i = 0; i < 20000; ++i)
        values.push_back(-1.5f + 3.0f * static_cast<float>(i) / 20000);
    for (int scheme : {1, 30, -1, 0, 22}) {
        // Each stop position and the floats just below and above it probe the boundaries where <
        // and <= differ.
        for (const ColorStop &s : Scheme(scheme).stops)
            for (float v : {s.position, std::nextafter(s.position, -2.0f), std::nextafter(s.position, 2.0f)})
                values.push_back(v);
    }
    for (int scheme : {1, 30, -1, 0, 22}) {
        for (int mode : {ColorMap::kModeStepwise, ColorMap::kModeLinear}) {
            const ColorMap map = Scheme(scheme, mode);
            for (float v : values) {
                const Rgb want = Reference(map, v);
                const Rgb got = Look(map, v);
                // Exact equality rather than EXPECT_FLOAT_EQ: the fast lookup has to reproduce the
                // scan's result, not come close to it.
                ASSERT_TRUE(got.r == want.r && got.g == want.g && got.b == want.b)
                    << "scheme " << scheme << " mode " << mode << " value " << v;
            }
        }
    }
    // Stops appended out of order take the ordered scan as well.
    ColorMap unordered;
    unordered.Append({1, 1, 1, 0.5f});
    unordered.Append({2, 2, 2, -0.5f});
    unordered.Append({3, 3, 3, 0.8f});
    for (float v : {-1.0f, 0.0f, 0.6f, 0.9f, NAN}) {
        const Rgb want = Reference(unordered, v), got = Look(unordered, v);
        EXPECT_TRUE(got.r == want.r) << v;
    }
}
