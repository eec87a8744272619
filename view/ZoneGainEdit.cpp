/*
 * Turns pointer drags and typed text into changes to a ZoneGainTable, and formats the matching
 * status-bar texts. DragZonePoint and ApplyTypedGain both derive gain[j] from rawGain[j] and
 * handleX[j] through ZoneGainAtOffset, so the effective gain stays consistent whichever of the two
 * was edited last.
 */
#include "view/ZoneGainEdit.h"

#include "scan/NumberFormat.h"
#include "scan/ZoneGainTable.h"

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <limits>

namespace {

constexpr int kInsetPx = 3;   // how far inside the scope a dragged pointer stays
constexpr int kFactorStepPx = 5;

bool IsZonePoint(const ZoneGainTable &table, int j)
{
    // The count read from the table may exceed its arrays, so an index must fit both count and
    // kMaxZones.
    return j >= 0 && j < std::min<int>(table.count, ZoneGainTable::kMaxZones);
}

int HoldInside(int v, int extent)
{
    // A pointer at or past an edge jumps 3 pixels inside: with width 200, x 250 becomes 197 and x
    // 0 becomes 3, while x 1 stays 1.
    if (v >= extent)
        return extent - kInsetPx;
    if (v <= 0)
        return kInsetPx;
    return v;
}

bool IsDigit(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// Length of the run of digits at i.
int Digits(const QString &s, int i)
{
    int n = 0;
    while (i + n < s.size() && IsDigit(s[i + n]))
        ++n;
    return n;
}

}  // namespace

double ZoneScale(int scopeHeight, double depthEnd)
{
    if (scopeHeight <= 0 || !(depthEnd > 0) || !std::isfinite(depthEnd))
        return 0;
    return scopeHeight / depthEnd;
}

// Integer division truncates toward zero, so offsets -4..4 give 1, 5..9 and -9..-5 give 2, and 12
// gives 3.
int ZoneGainFactor(int handleOffsetPx) { return std::abs(handleOffsetPx / kFactorStepPx) + 1; }

double ZoneGainAtOffset(double typedGain, int handleOffsetPx)
{
    const int f = ZoneGainFactor(handleOffsetPx);
    // A gain near the end of the range of a double (a marking file can hold
    // one) stays finite when multiplied.
    constexpr double kLargest = std::numeric_limits<double>::max();
    // With a typed gain of 2, offset 12 gives 6 and offset -12 gives about 0.67.
    return std::clamp(handleOffsetPx >= 0 ? typedGain * f : typedGain / f, -kLargest, kLargest);
}

QPoint DragZonePoint(ZoneGainTable &table, int j, QPoint pointer, QSize scope, double depthEnd)
{
    const double k = ZoneScale(scope.height(), depthEnd);
    if (!IsZonePoint(table, j) || k <= 0 || scope.width() <= 0)
        return pointer;
    QPoint drag(HoldInside(pointer.x(), scope.width()), HoldInside(pointer.y(), scope.height()));

    const double above = j == 0 ? 0.0 : table.boundary[j - 1];
    const double below = j == table.count - 1 ? depthEnd : table.boundary[j + 1];
    // Pixel row to depth: with scope height 400 and depthEnd 20, k is 20, so row 100 is depth 5.
    double position = drag.y() / k;
    if (position < above || position > below) {
        // The min and max keep clamp valid when the stored neighbours are out of order.
        position = std::clamp(position, std::min(above, below), std::max(above, below));
        // Neighbours from a damaged file may lie far outside the scope: the
        // pixel stays within it.
        drag.setY(static_cast<int>(std::clamp(position * k, 0.0, double(scope.height()))));
    }

    // The centre is width / 2 truncated: with width 201 it is 100, so x 197 gives offset 97.
    const int offset = drag.x() - scope.width() / 2;
    table.handleX[j] = offset;
    table.boundary[j] = position;
    // The gain is recomputed from the typed gain, not the previous gain, so repeated drags never
    // compound the factor.
    table.gain[j] = ZoneGainAtOffset(table.rawGain[j], offset);
    return drag;
}

void ApplyTypedGain(ZoneGainTable &table, int j, double typedGain)
{
    if (!IsZonePoint(table, j))
        return;
    table.rawGain[j] = typedGain;
    table.gain[j] = ZoneGainAtOffset(typedGain, table.handleX[j]);
}

double LeadingNumber(const QString &text)
{
    int i = 0;
    while (i < text.size() && text[i].isSpace())
        ++i;
    const int start = i;
    if (i < text.size() && (text[i] == QLatin1Char('+') || text[i] == QLatin1Char('-')))
        ++i;
    const int whole = Digits(text, i);
    i += whole;
    int fraction = 0;
    // A full stop is taken only when a digit stands before or after it; a lone sign or full stop
    // reads as 0.
    if (i < text.size() && text[i] == QLatin1Char('.')) {
        fraction = Digits(text, i + 1);
        if (whole + fraction > 0)
            i += 1 + fraction;
    }
    if (whole + fraction == 0)
        return 0;
    // An exponent is taken only when digits follow its optional sign: "3e" reads 3 and "3e2x"
    // reads 300.
    if (i < text.size() && (text[i] == QLatin1Char('e') || text[i] == QLatin1Char('E'))) {
        int e = i + 1;
        if (e < text.size() && (text[e] == QLatin1Char('+') || text[e] == QLatin1Char('-')))
            ++e;
        const int exponent = Digits(text, e);
        if (exponent > 0)
            i = e + exponent;
    }
    bool ok = false;
    const double value = text.mid(start, i - start).toDouble(&ok);
    // A failed or overflowing conversion, such as "1e999", gives 0 rather than infinity.
    return ok && std::isfinite(value) ? value : 0;
}

QString ZoneHoverText(double position, double gain)
{
    return NumberFormat::FormatFloat(QStringLiteral("0.00"), position) + QStringLiteral(" / ") +
           NumberFormat::FormatFloat(QStringLiteral("0.00"), gain);
}

QString ZoneDragText(double position, double gain, int index)
{
    return NumberFormat::FormatFloat(QStringLiteral("0.00"), position) + QStringLiteral(" / Gain : ") +
           NumberFormat::FormatFloat(QStringLiteral("0.00"), gain) + QStringLiteral(" [") + QString::number(index) +
           QStringLiteral(" ]");
}
