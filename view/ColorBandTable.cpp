#include "view/ColorBandTable.h"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <limits>

namespace {

// Floats as ordered integers: a < b exactly when Ordinal(a) < Ordinal(b);
// both zeros share ordinal 0 (they compare equal).
int64_t Ordinal(float value)
{
    const uint32_t bits = std::bit_cast<uint32_t>(value);
    return (bits & 0x80000000u) ? -static_cast<int64_t>(bits & 0x7fffffffu) : static_cast<int64_t>(bits);
}

float FromOrdinal(int64_t ordinal)
{
    return ordinal >= 0 ? std::bit_cast<float>(static_cast<uint32_t>(ordinal))
                        : std::bit_cast<float>(static_cast<uint32_t>(-ordinal) | 0x80000000u);
}

// A component truncated toward zero before its low bits are cut; monotone in
// the component, so it can steer the bisection.
int64_t TruncatedComponent(float component)
{
    constexpr float kLimit = 4.0e18f;
    if (!(component == component))
        return 0;
    if (component >= kLimit)
        return static_cast<int64_t>(kLimit);
    if (component <= -kLimit)
        return -static_cast<int64_t>(kLimit);
    return static_cast<int64_t>(component);
}

using Key = std::array<int64_t, 3>;

struct Piece {
    int64_t start;
    QRgb colour;
};

class Splitter {
public:
    explicit Splitter(const ColorMap &map) : map_(map) {}

    Key KeyAt(int64_t ordinal) const
    {
        float r = 255, g = 255, b = 255;
        map_.Lookup(FromOrdinal(ordinal), r, g, b);
        return {TruncatedComponent(r), TruncatedComponent(g), TruncatedComponent(b)};
    }

    // Appends the pieces of [lo, hi], where every component is monotone.
    void Split(int64_t lo, int64_t hi)
    {
        const Key a = KeyAt(lo);
        const Key b = KeyAt(hi);
        Push(lo, a);
        Bisect(lo, hi, a, b);
    }

    // Far more pieces than 8-bit colours between a few dozen stops can give.
    static constexpr size_t kMaxPieces = 1 << 16;

    bool Overflowed() const { return pieces.size() > kMaxPieces; }

    std::vector<Piece> pieces;

private:
    void Bisect(int64_t lo, int64_t hi, const Key &a, const Key &b)
    {
        if (a == b || Overflowed())
            return;  // monotone with equal ends: constant in between
        if (hi - lo == 1) {
            Push(hi, b);
            return;
        }
        const int64_t mid = lo + (hi - lo) / 2;
        const Key m = KeyAt(mid);
        Bisect(lo, mid, a, m);
        Push(mid, m);
        Bisect(mid, hi, m, b);
    }

    void Push(int64_t start, const Key &key)
    {
        const QRgb colour = qRgb(static_cast<uint8_t>(key[0] & 0xFF), static_cast<uint8_t>(key[1] & 0xFF),
                                 static_cast<uint8_t>(key[2] & 0xFF));
        if (pieces.empty() || pieces.back().colour != colour)
            pieces.push_back({start, colour});
    }

    const ColorMap &map_;
};

}  // namespace

uint8_t ColorChannelByte(float component)
{
    return static_cast<uint8_t>(TruncatedComponent(component) & 0xFF);
}

QRgb ColorMapRgb(const ColorMap &map, float value)
{
    if (!map.YieldsColour())
        return qRgb(255, 255, 255);
    float r = 255, g = 255, b = 255;
    map.Lookup(value, r, g, b);
    return qRgb(ColorChannelByte(r), ColorChannelByte(g), ColorChannelByte(b));
}

ColorBandTable::ColorBandTable(const ColorMap &map)
{
    Build(map);
    BuildBuckets();
}

void ColorBandTable::Build(const ColorMap &map)
{
    nanColour_ = ColorMapRgb(map, std::numeric_limits<float>::quiet_NaN());
    if (!map.YieldsColour()) {
        colours_.assign(1, nanColour_);
        return;
    }
    // Between neighbouring distinct stop positions the map answers with one
    // band (stepwise) or one interpolation (linear); at a position itself the
    // answer may differ from both sides, so positions are pieces of their own.
    std::vector<int64_t> positions;
    for (const ColorStop &stop : map.stops)
        if (stop.position == stop.position)
            positions.push_back(Ordinal(stop.position));
    std::sort(positions.begin(), positions.end());
    positions.erase(std::unique(positions.begin(), positions.end()), positions.end());

    Splitter splitter(map);
    int64_t start = Ordinal(-std::numeric_limits<float>::infinity());
    for (int64_t p : positions) {
        if (p > start)
            splitter.Split(start, p - 1);
        splitter.Split(p, p);
        start = p + 1;
    }
    const int64_t top = Ordinal(std::numeric_limits<float>::infinity());
    if (start <= top)
        splitter.Split(start, top);
    if (splitter.Overflowed()) {
        direct_ = &map;
        colours_.assign(1, nanColour_);
        return;
    }

    for (size_t k = 0; k < splitter.pieces.size(); ++k) {
        if (k > 0)
            thresholds_.push_back(FromOrdinal(splitter.pieces[k].start));
        colours_.push_back(splitter.pieces[k].colour);
    }
}

void ColorBandTable::BuildBuckets()
{
    const size_t n = thresholds_.size();
    // Thresholds of infinite value cannot span buckets; the finite ones do.
    double lo = 0, hi = 0;
    bool any = false;
    for (float t : thresholds_) {
        if (!std::isfinite(t))
            continue;
        lo = any ? std::min(lo, double{t}) : t;
        hi = any ? std::max(hi, double{t}) : t;
        any = true;
    }
    const int buckets = static_cast<int>(std::clamp<size_t>(n * 8, 1024, 1 << 16));
    lastBucketF_ = static_cast<float>(buckets - 1);
    bucketOrigin_ = static_cast<float>(lo);
    bucketScale_ = hi > lo ? static_cast<float>(buckets / (hi - lo)) : 1.0f;
    if (!std::isfinite(bucketScale_))
        bucketScale_ = 1.0f;
    auto bucketOf = [this](float v) { return BucketOf(v); };
    bucketFirst_.assign(static_cast<size_t>(buckets) + 1, 0);
    size_t i = 0;
    for (int b = 0; b <= buckets; ++b) {
        while (i < n && bucketOf(thresholds_[i]) < b)
            ++i;
        bucketFirst_[static_cast<size_t>(b)] = static_cast<uint32_t>(i);
    }
}
