/*
 * Builds the bytes of a synthetic radar scan file from Params. A 1024-byte header per channel
 * leads the data, followed by one scan per trace holding every channel's samples back to back.
 * Each trace sums a wavelet for the direct wave, each layer and each hyperbola, weakens late
 * samples and adds noise, then is quantised little-endian to 8, 16 or 32 bits. One generator
 * seeded by p.seed is drawn in trace order, so equal Params give equal bytes.
 */
#include "tools/DztSynth.h"

#include <algorithm>
#include <cmath>
#include <cstring>
#include <fstream>

namespace DztSynth {
namespace {

constexpr double kPi = 3.14159265358979323846;
constexpr double kLightSpeed = 0.3;  // m/ns

// Stored little-endian: 0x1234 becomes 0x34 then 0x12, and only the low 16 bits of v are kept.
void Put16(std::vector<uint8_t> &h, int at, int v)
{
    h[at] = static_cast<uint8_t>(v);
    h[at + 1] = static_cast<uint8_t>(v >> 8);
}

void Put32(std::vector<uint8_t> &h, int at, uint32_t v)
{
    for (int i = 0; i < 4; ++i)
        h[at + i] = static_cast<uint8_t>(v >> (8 * i));
}

void PutF(std::vector<uint8_t> &h, int at, float f)
{
    uint32_t bits;
    std::memcpy(&bits, &f, 4);
    Put32(h, at, bits);
}

uint32_t PackDate(const Params &p)
{
    // Packs halved seconds into bits 0–4, minutes into 5–10, hours into 11–15, day into 16–20,
    // month into 21–24, and years since 1980 from bit 25 up. For example, 59 s is stored as 29.
    return (static_cast<uint32_t>(p.year - 1980) << 25) | (static_cast<uint32_t>(p.month) << 21) |
           (static_cast<uint32_t>(p.day) << 16) | (static_cast<uint32_t>(p.hour) << 11) |
           (static_cast<uint32_t>(p.minute) << 5) | static_cast<uint32_t>(p.second / 2);
}

// Small deterministic generator; Gaussian noise by the sum of uniforms.
struct Random {
    uint64_t state;
    // Seed 0 gives state 1, not the zero state that a xorshift never leaves.
    explicit Random(uint32_t seed) : state(seed * 0x9E3779B97F4A7C15ull + 1) {}
    double Uniform()
    {
        state ^= state << 13;
        state ^= state >> 7;
        state ^= state << 17;
        return (state >> 11) * (1.0 / 9007199254740992.0);
    }
    // Four uniforms have mean 2 and variance 1/3. Subtracting 2 and scaling by about √3 gives mean
    // 0 and variance 1, bounded near ±3.46.
    double Gaussian() { return (Uniform() + Uniform() + Uniform() + Uniform() - 2.0) * 1.7320508; }
};

// Ricker wavelet sampled at the trace's sample interval, centred in the table.
std::vector<double> Wavelet(double frequencyGHz, double nsPerSample, int &half)
{
    const double width = 1.5 / frequencyGHz;  // ns either side of the peak
    // Samples so short that the width passes any int: a two-sample wavelet
    // stands in, as for samples wider than the wavelet.
    const double samples = width / nsPerSample;
    // For 0.4 GHz and 0.1 ns samples, the width is 3.75 ns, or 37.5 samples, so half is 37 and the
    // table holds 75 taps.
    half = samples < 1 << 20 ? std::max(2, static_cast<int>(samples)) : 2;
    std::vector<double> w(2 * half + 1);
    for (int i = -half; i <= half; ++i) {
        const double a = kPi * frequencyGHz * i * nsPerSample;
        w[i + half] = (1 - 2 * a * a) * std::exp(-a * a);
    }
    return w;
}

void AddEvent(std::vector<double> &trace, const std::vector<double> &wavelet, int half, double sample,
              double amplitude)
{
    // The arrival rounds to the nearest sample, and taps outside the trace are dropped.
    const int centre = static_cast<int>(std::lround(sample));
    for (int k = -half; k <= half; ++k) {
        const int at = centre + k;
        if (at >= 0 && at < static_cast<int>(trace.size()))
            trace[at] += amplitude * wavelet[k + half];
    }
}

// One trace in units of the direct wave's amplitude.
void SynthTrace(const Params &p, int index, const std::vector<double> &wavelet, int half, Random &rng,
                std::vector<double> &trace)
{
    std::fill(trace.begin(), trace.end(), 0.0);
    const double nsPerSample = p.rangeNs / p.samples;
    // t0 is the direct wave's sample index, and x is the trace's distance along the line, with
    // under one scan per metre treated as one.
    const double t0 = std::fabs(p.positionNs) / nsPerSample;
    const double speed = kLightSpeed / std::sqrt(p.dielectric);
    const double x = index / std::max(1.0f, p.scansPerMetre);
    AddEvent(trace, wavelet, half, t0, 1.0);
    for (const Layer &layer : p.layers) {
        const double depth = layer.depthM + layer.waveM * std::sin(x * 0.9 + layer.depthM * 3);
        // This converts two-way travel time to samples. At dielectric 9 the speed is 0.1 m/ns, so
        // a layer at 1 m arrives 20 ns, or 200 samples of 0.1 ns, after the direct wave.
        AddEvent(trace, wavelet, half, t0 + 2 * depth / speed / nsPerSample, layer.amplitude);
    }
    for (const Hyperbola &h : p.hyperbolas) {
        const double dx = x - h.distanceM;
        const double path = std::sqrt(h.depthM * h.depthM + dx * dx);
        const double falloff = h.depthM / std::max(path, 1e-6);  // weaker on the flanks
        // Squared falloff halves the amplitude where the path is √2 × depth.
        AddEvent(trace, wavelet, half, t0 + 2 * path / speed / nsPerSample, h.amplitude * falloff * falloff);
    }
    for (size_t i = 0; i < trace.size(); ++i) {
        // Spreading and attenuation make late arrivals weaker.
        const double late = i > t0 ? 1.0 / (1.0 + 0.004 * (i - t0)) : 1.0;
        trace[i] = trace[i] * late + p.noise * rng.Gaussian();
    }
}

void StoreTrace(const std::vector<double> &trace, int bits, uint8_t *out)
{
    const size_t n = trace.size();
    for (size_t i = 0; i < n; ++i) {
        // After the clamp, 8-bit samples span 8–248 around 128 and 16-bit samples span 1568–63968
        // around 32768. Any other bit depth is signed 32-bit up to ±1.8e9, within int32.
        const double v = std::clamp(trace[i], -1.2, 1.2);
        if (bits == 8) {
            out[i] = static_cast<uint8_t>(std::lround(128 + v * 100));
        } else if (bits == 16) {
            const auto u = static_cast<uint16_t>(std::lround(32768 + v * 26000));
            out[2 * i] = static_cast<uint8_t>(u);
            out[2 * i + 1] = static_cast<uint8_t>(u >> 8);
        } else {
            const auto s = static_cast<int32_t>(std::lround(v * 1.5e9));
            const auto u = static_cast<uint32_t>(s);
            for (int b = 0; b < 4; ++b)
                out[4 * i + b] = static_cast<uint8_t>(u >> (8 * b));
        }
    }
}

}  // namespace

std::vector<uint8_t> Header(const Params &p, int channel)
{
    std::vector<uint8_t> h(1024, 0);
    Put16(h, 0, channel == 0 ? 0x00FF : 0xF0FF);  // header tag
    Put16(h, 2, p.dataField);
    Put16(h, 4, p.samples);
    Put16(h, 6, p.bits);
    // The zero level matches StoreTrace's centres: 128 for 8 bits, 32768 for 16, and 0 for signed
    // 32-bit samples.
    Put16(h, 8, p.bits == 32 ? 0 : 1 << (p.bits - 1));  // zero level
    PutF(h, 10, p.scansPerSecond);
    PutF(h, 14, p.scansPerMetre);
    PutF(h, 18, p.metresPerMark);
    PutF(h, 22, p.positionNs);
    PutF(h, 26, p.rangeNs);
    Put16(h, 30, 0);
    Put32(h, 32, PackDate(p));
    Put32(h, 36, PackDate(p));
    Put16(h, 40, 128);  // range gain function offset
    Put16(h, 42, 8);    // and size
    Put16(h, 44, 128);  // text offset
    Put16(h, 46, static_cast<int>(p.text.size()));
    Put16(h, 52, p.channels);
    PutF(h, 54, p.dielectric);
    PutF(h, 58, 0.0f);
    // Depth of the range is the time times the speed over two: 50 ns at dielectric 9 gives 2.5 m.
    PutF(h, 62, static_cast<float>(p.rangeNs * kLightSpeed / std::sqrt(p.dielectric) / 2));
    PutF(h, 74, 0.5f);
    h[97] = 0;  // data type
    std::memcpy(h.data() + 98, p.antennaName.data(), std::min<size_t>(p.antennaName.size(), 14));
    Put16(h, 112, (5 << 11) | (1 << 8));  // system type 5, file version 1
    std::memcpy(h.data() + 128, p.text.data(), std::min<size_t>(p.text.size(), 800));
    return h;
}

std::vector<uint8_t> Generate(const Params &p)
{
    const int bytesPerSample = p.bits / 8;
    // A data field up to 1023 counts 1024-byte blocks, so 2 gives offset 2048. A larger field is
    // multiplied by the channel count.
    const int64_t offset = p.dataField <= 1023 ? int64_t{p.dataField} * 1024 : int64_t{p.dataField} * p.channels;
    const int64_t scanBytes = int64_t{p.samples} * bytesPerSample * p.channels;
    std::vector<uint8_t> out(static_cast<size_t>(offset + scanBytes * p.traces), 0);
    // Header c is written only where its 1024 bytes fit before the data offset.
    for (int c = 0; c < p.channels && (c + 1) * 1024 <= offset; ++c) {
        const std::vector<uint8_t> h = Header(p, c);
        std::copy(h.begin(), h.end(), out.begin() + c * 1024);
    }
    if (offset < 1024) {
        // A data field below 1024 blocks that leaves no room for the header
        // (offset 0): the header bytes still lead the file.
        const std::vector<uint8_t> h = Header(p, 0);
        std::copy(h.begin(), h.begin() + std::min<int64_t>(1024, static_cast<int64_t>(out.size())), out.begin());
    }
    int half = 0;
    const std::vector<double> wavelet = Wavelet(p.frequencyMHz / 1000.0, p.rangeNs / p.samples, half);
    Random rng(p.seed);
    std::vector<double> trace(p.samples);
    for (int t = 0; t < p.traces; ++t) {
        for (int c = 0; c < p.channels; ++c) {
            // Channels past the first take the trace index reversed, so they show the profile
            // mirrored along the line.
            SynthTrace(p, c == 0 ? t : p.traces - 1 - t, wavelet, half, rng, trace);
            uint8_t *dst = out.data() + offset + t * scanBytes + int64_t{c} * p.samples * bytesPerSample;
            StoreTrace(trace, p.bits, dst);
        }
    }
    return out;
}

bool WriteFile(const std::string &path, const Params &params)
{
    const std::vector<uint8_t> bytes = Generate(params);
    std::ofstream file(path, std::ios::binary | std::ios::trunc);
    file.write(reinterpret_cast<const char *>(bytes.data()), static_cast<std::streamsize>(bytes.size()));
    // True only when the file opened and the whole write succeeded.
    return static_cast<bool>(file);
}

}  // namespace DztSynth
