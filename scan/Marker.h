#pragma once

// A marked point of a scan: distance along the line and depth, both in metres.
struct Marker {
    double distance = 0;
    double depth = 0;

    bool operator==(const Marker &) const = default;
};
