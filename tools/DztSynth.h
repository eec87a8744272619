#pragma once

#include <cstdint>
#include <string>
#include <vector>

// Writes realistic synthetic GSSI DZT scans for tests, benchmarks and the
// bundled sample: a 1024-byte header per channel with plausible values, then
// scans of every channel, each trace holding a direct wave at time zero,
// layer reflections, diffraction hyperbolas of buried objects and noise.
namespace DztSynth {

struct Hyperbola {
    double distanceM;  // position of the object along the line
    double depthM;     // depth below the surface
    double amplitude;  // relative to the direct wave (1.0)
};

struct Layer {
    double depthM;     // mean depth of the interface
    double waveM;      // amplitude of its undulation along the line
    double amplitude;  // reflection strength, signed
};

struct Params {
    int traces = 400;
    int samples = 512;
    int bits = 16;  // 8, 16 or 32
    int channels = 1;
    int dataField = 1024;  // header field at byte 2 (offset rule of the reader)
    float scansPerMetre = 50;
    float scansPerSecond = 64;
    float metresPerMark = 1;
    float positionNs = -8;  // time-zero offset
    float rangeNs = 60;
    float dielectric = 6.25f;
    float frequencyMHz = 400;
    std::string antennaName = "51600S";
    std::string text = "Quarvex synthetic scan";
    // Creation time as recorded by the instrument.
    int year = 2024, month = 5, day = 17, hour = 14, minute = 32, second = 10;
    std::vector<Layer> layers = {{0.45, 0.05, -0.35}, {1.1, 0.12, 0.25}, {1.9, 0.08, -0.18}};
    std::vector<Hyperbola> hyperbolas = {{1.5, 0.35, 0.8}, {3.6, 0.7, 0.6}, {5.8, 1.2, 0.5}, {7.0, 0.5, 0.7}};
    double noise = 0.01;  // standard deviation relative to the direct wave
    uint32_t seed = 12345;
};

// The whole file as bytes.
std::vector<uint8_t> Generate(const Params &params);
// Writes the file; false when it cannot be written completely.
bool WriteFile(const std::string &path, const Params &params);
// The 1024-byte header alone (for tests that build damaged files).
std::vector<uint8_t> Header(const Params &params, int channel = 0);

}  // namespace DztSynth
