#include "scan/DzmTextFile.h"

#include "platform/core/AnsiCodePage.h"
#include "scan/NumberFormat.h"

#include <QByteArray>
#include <QFile>

#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <new>
#include <vector>

namespace DzmTextFile {
namespace {

using Tokens = std::vector<QByteArray>;

constexpr int kScanBlockData = 15;      // DATA value that announces a scan block
constexpr qint64 kFirstLineLimit = 4096;  // a first line "DZM,<version>" is far shorter

// Lines of the whole file in memory; the file size bounds every count check.
class LineReader {
public:
    explicit LineReader(QByteArray data) : data_(std::move(data)) {}

    // The next line that ends in a line feed; false at the end of the file
    // (a last line without a line feed is not returned).
    bool NextTerminated(QByteArray &line) { return Next(line, false); }
    // The next line, a last one without a line feed included.
    bool NextAny(QByteArray &line) { return Next(line, true); }
    qsizetype Remaining() const { return data_.size() - pos_; }

private:
    bool Next(QByteArray &line, bool takeUnterminated)
    {
        if (pos_ >= data_.size())
            return false;
        qsizetype end = data_.indexOf('\n', pos_);
        if (end < 0) {
            if (!takeUnterminated)
                return false;
            end = data_.size();
        }
        line = data_.mid(pos_, end - pos_);
        if (line.endsWith('\r'))
            line.chop(1);
        pos_ = end + 1;
        return true;
    }

    QByteArray data_;
    qsizetype pos_ = 0;
};

Tokens Split(const QByteArray &line)
{
    Tokens tokens;
    for (const QByteArray &t : line.split(','))
        if (!t.isEmpty())
            tokens.push_back(t);
    return tokens;
}

bool IsSpace(char c)
{
    return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\v' || c == '\f';
}

// Decimal digits with an optional sign after optional white space; reading
// stops at the first other character. No digits read as 0; kept in int32.
int32_t ParseInt(const QByteArray &token)
{
    const char *p = token.constData();
    const char *end = p + token.size();
    while (p < end && IsSpace(*p))
        ++p;
    bool negative = false;
    if (p < end && (*p == '+' || *p == '-'))
        negative = *p++ == '-';
    int64_t value = 0;
    for (; p < end && *p >= '0' && *p <= '9'; ++p)
        value = std::min<int64_t>(value * 10 + (*p - '0'), int64_t{1} << 32);
    value = negative ? -value : value;
    return static_cast<int32_t>(
        std::clamp<int64_t>(value, std::numeric_limits<int32_t>::min(), std::numeric_limits<int32_t>::max()));
}

// A decimal number with a full stop and an optional exponent, whatever the
// locale; anything that is not a number reads as 0.0. "nan", "inf",
// "infinity" and numbers beyond the range of a double ("1e999") are no
// decimal numbers either.
double ParseReal(const QByteArray &token)
{
    const char *p = token.constData();
    const char *end = p + token.size();
    while (p < end && IsSpace(*p))
        ++p;
    if (p < end && *p == '+')
        ++p;
    double value = 0.0;
    if (std::from_chars(p, end, value, std::chars_format::general).ec != std::errc() || !std::isfinite(value))
        return 0.0;
    return value;
}

bool KeyIs(const QByteArray &token, const char *key)
{
    return qstricmp(token.constData(), key) == 0;
}

QString FromAnsi(const QByteArray &bytes)
{
    return QString::fromStdString(AnsiCodePage::ToUtf8(std::string_view(bytes.constData(), bytes.size())));
}

// Reads one announced line with at least `needed` tokens.
bool NextTokens(LineReader &in, size_t needed, Tokens &tokens)
{
    QByteArray line;
    if (!in.NextAny(line))
        return false;
    tokens = Split(line);
    return tokens.size() >= needed;
}

// A count of 0 or less announces no lines.
bool ReadHeaderLines(LineReader &in, int32_t count, DzmState &s)
{
    if (!DzmHeaderTextCountSound(std::max(count, 0)))
        return false;
    QByteArray line;
    for (int i = 0; i < count; ++i) {
        if (!in.NextAny(line))
            return false;
        s.header[i] = FromAnsi(line);
    }
    return true;
}

// The base-gain line always follows; a count of 0 or less announces no zone
// lines and leaves no zones.
bool ReadZoneLines(LineReader &in, int32_t count, ZoneGainTable &z)
{
    Tokens t;
    count = std::max(count, 0);
    if (!DzmZoneCountSound(count) || !NextTokens(in, 2, t))
        return false;
    z.count = count;
    z.baseGain = ParseInt(t[1]);  // the base gain is stored as a whole number
    for (int i = 0; i < count; ++i) {
        if (!NextTokens(in, 4, t))
            return false;
        z.handleX[i] = ParseInt(t[0]);
        z.gain[i] = ParseReal(t[1]);
        z.rawGain[i] = ParseReal(t[2]);
        z.boundary[i] = ParseReal(t[3]);
    }
    return true;
}

bool ReadMarkerLines(LineReader &in, int32_t count, DzmMarkerList &markers)
{
    if (!DzmMarkerCountSound(count))
        return false;
    markers.listed = true;
    markers.cells.clear();
    markers.cells.reserve(static_cast<size_t>(std::min<qsizetype>(count, in.Remaining() / 4)));
    Tokens t;
    for (int i = 0; i < count; ++i) {
        if (!NextTokens(in, 2, t))
            return false;
        markers.cells.push_back({NumberFormat::FloatToStr(ParseReal(t[0])), NumberFormat::FloatToStr(ParseReal(t[1]))});
    }
    return true;
}

// The three value lines and the sample lines after DATA,15.
bool ReadScanBlock(LineReader &in, DztData &scan)
{
    Tokens a, b, c;
    if (!NextTokens(in, 8, a) || !NextTokens(in, 8, b) || !NextTokens(in, 8, c))
        return false;
    const int32_t traces = ParseInt(a[0]);
    const int32_t samples = ParseInt(a[1]);
    scan.traceWindowStart = ParseInt(a[2]);
    scan.traceWindowEnd = ParseInt(a[3]);
    scan.timeZeroSample = ParseInt(a[4]);
    scan.endSample = ParseInt(a[5]);
    scan.sampleWindowStart = ParseInt(a[6]);
    scan.sampleWindowEnd = ParseInt(a[7]);
    double *second[] = {&scan.minSample,     &scan.maxSample,   &scan.distStart,  &scan.distEnd,
                        &scan.fullDistStart, &scan.fullDistEnd, &scan.depthStart, &scan.depthEnd};
    for (int i = 0; i < 8; ++i)
        *second[i] = ParseReal(b[i]);
    scan.timeStart = ParseReal(c[0]);
    scan.timeEnd = ParseReal(c[1]);
    scan.fullDepthStart = ParseReal(c[2]);
    scan.fullDepthEnd = ParseReal(c[3]);
    scan.dielectric = ParseReal(c[4]);
    scan.gain = ParseReal(c[5]);
    scan.shiftCount = ParseInt(c[6]);
    scan.shiftedY = ParseReal(c[7]);
    // Axes and a constant the binary form could not hold either are damage.
    if (!DzmScanValuesSound(scan))
        return false;
    // Every sample line holds at least one character and a line feed.
    if (!DzmWindowsPlausible(scan, traces, samples) || !DzmScanCountsSound(traces, samples) ||
        int64_t{traces} * samples > (in.Remaining() + 1) / 2)
        return false;
    // The axes as the window will show them, before any sample is made.
    scan.fromMarkingFile = true;
    scan.traceCount = traces;
    scan.samplesPerTrace = samples;
    if (!DzmScanShowsSound(scan))
        return false;
    scan.AllocateSamples(traces, samples);
    double *dst = scan.samples.Data();
    Tokens t;
    for (size_t i = 0; i < scan.samples.Size(); ++i) {
        if (!NextTokens(in, 1, t))
            return false;
        dst[i] = ParseReal(t[0]);
    }
    return true;
}

enum class LineResult { Ok, Damaged, NegativeCount };

bool IsKnownKey(const QByteArray &key)
{
    static const char *const kKeys[] = {"URATE", "GVALUE", "CINDEX", "TUNIT", "LUNIT", "ShiftedYFlag",
                                        "ShiftedY", "LRCONV", "HEADER", "DATA", "ZONEGAIN", "CNT"};
    return std::any_of(std::begin(kKeys), std::end(kKeys), [&](const char *k) { return KeyIs(key, k); });
}

// A line of one setting; false when the key names none.
bool ApplySetting(const QByteArray &key, const QByteArray &value, DzmState &s)
{
    const struct {
        const char *key;
        int32_t *target;
    } intKeys[] = {{"CINDEX", &s.colorScheme}, {"TUNIT", &s.distUnit}, {"LUNIT", &s.depthUnit},
                   {"ShiftedYFlag", &s.shiftCount}, {"LRCONV", &s.flipped}};
    const struct {
        const char *key;
        double *target;
    } realKeys[] = {{"URATE", &s.dielectric}, {"GVALUE", &s.gain}, {"ShiftedY", &s.shiftedY}};
    for (const auto &k : intKeys)
        if (KeyIs(key, k.key)) {
            *k.target = ParseInt(value);
            if (k.target == &s.depthUnit && s.depthUnit == 2)
                s.depthUnit = 3;  // nanoseconds were numbered 2 in this form
            return true;
        }
    for (const auto &k : realKeys)
        if (KeyIs(key, k.key)) {
            *k.target = ParseReal(value);
            return true;
        }
    return false;
}

// A line that announces further lines, read here.
LineResult ApplyBlock(const QByteArray &key, int32_t count, LineReader &in, DzmState &s, DzmMarkerList &markers)
{
    bool ok = true;
    if (KeyIs(key, "HEADER")) {
        ok = ReadHeaderLines(in, count, s);
    } else if (KeyIs(key, "ZONEGAIN")) {
        ok = ReadZoneLines(in, count, s.zoneGain);
    } else if (KeyIs(key, "CNT")) {
        if (count < 0)
            return LineResult::NegativeCount;
        ok = ReadMarkerLines(in, count, markers);
    } else if (KeyIs(key, "DATA") && count == kScanBlockData) {
        auto scan = std::make_unique<DztData>();
        ok = ReadScanBlock(in, *scan);
        s.scan = std::move(scan);
    }
    return ok ? LineResult::Ok : LineResult::Damaged;
}

// Applies one line of the main loop. Unknown keys (DZT among them) and empty
// lines are skipped; a known key without its value makes the file damaged.
LineResult ApplyLine(const Tokens &t, LineReader &in, DzmState &s, DzmMarkerList &markers)
{
    if (t.empty() || !IsKnownKey(t[0]))
        return LineResult::Ok;
    if (t.size() < 2)
        return LineResult::Damaged;
    if (ApplySetting(t[0], t[1], s))
        return LineResult::Ok;
    return ApplyBlock(t[0], ParseInt(t[1]), in, s, markers);
}

}  // namespace

int ReadDzmText(const QString &path, DzmState &out, DzmMarkerList &markers, QString *message)
{
    markers = DzmMarkerList{};
    QString shown;
    const int result = [&]() {
        QFile file(path);
        if (!file.open(QIODevice::ReadOnly)) {
            shown = DzmMessages::kOpenFailed;
            return kNotAccepted;
        }
        // The first line alone decides; a binary file is not read any further.
        QByteArray line = file.readLine(kFirstLineLimit);
        const bool firstComplete = line.endsWith('\n') || file.atEnd();
        while (line.endsWith('\n') || line.endsWith('\r'))
            line.chop(1);
        const Tokens first = Split(line);
        if (first.empty() || !KeyIs(first[0], "DZM")) {
            shown = DzmMessages::kNotDzm;
            return kNotAccepted;
        }
        if (first.size() < 2)
            return kDamaged;
        if (ParseReal(first[1]) > 1.9)
            return kNotAccepted;  // a binary marking file: its reader takes over
        if (!firstComplete)
            return kDamaged;
        LineReader in(file.readAll());

        DzmState read;
        read.ResetForRead();
        DzmMarkerList list;
        try {
            while (in.NextTerminated(line)) {
                const LineResult r = ApplyLine(Split(line), in, read, list);
                if (r == LineResult::NegativeCount) {
                    shown = DzmMessages::kNotDzm;
                    return kNotAccepted;
                }
                if (r == LineResult::Damaged)
                    return kDamaged;
            }
        } catch (const std::bad_alloc &) {
            return kDamaged;
        }
        // The markers as the table will hold them (their FloatToStr texts).
        const auto markerValues = MarkersOfRows(list.cells);
        if (!markerValues || !DzmFileValuesSound({read.dielectric, read.gain, &read.zoneGain, &*markerValues, 0,
                                                  read.scan.get()}))
            return kDamaged;
        read.loadState = read.scan ? DzmState::kTextFormWithScan : DzmState::kTextForm;
        if (!read.scan)
            read.scan = std::move(out.scan);
        out = std::move(read);
        markers = std::move(list);
        return kRead;
    }();
    if (message)
        *message = shown;
    return result;
}

}  // namespace DzmTextFile
