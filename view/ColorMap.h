#pragma once

#include <cstdint>
#include <vector>

// One entry of a colour map: components 0..255 and the value it applies at.
struct ColorStop {
    float red = 0;
    float green = 0;
    float blue = 0;
    float position = 0;
};

// Maps a gained sample value to a colour through an ordered list of stops.
// Mode 0 or less interpolates linearly; mode 3 holds each stop's colour up to
// the next stop; a map of exactly two stops is always linear. Stops are kept
// in the order appended (ascending position in every scheme).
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
    void Lookup(float value, float &red, float &green, float &blue) const;

    // True when Lookup yields a colour for every value.
    bool YieldsColour() const;

    std::vector<ColorStop> stops;
    int32_t mode = kModeStepwise;

private:
    void LookupLinear(float value, float &red, float &green, float &blue) const;
    void LookupStepwise(float value, float &red, float &green, float &blue) const;
};
