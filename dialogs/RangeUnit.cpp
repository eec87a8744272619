/*
 * Converts between metres and the text a range dialog shows. Format multiplies by perMetre and
 * applies the mask, and ToMetres divides back. Span subtracts two shown values in the shown unit.
 * The factory functions map a unit code to its caption, mask and factor.
 */
#include "dialogs/RangeUnit.h"

#include "scan/NumberFormat.h"

#include <cmath>

QString RangeUnit::Format(double metres) const { return NumberFormat::FormatFloat(mask, metres * perMetre); }

std::optional<double> RangeUnit::ToMetres(const QString &text) const
{
    const std::optional<double> value = NumberFormat::ParseFloat(text);
    // A zero factor refuses every text rather than dividing by it, and a non-finite quotient is
    // refused as well.
    if (!value || perMetre == 0)
        return std::nullopt;
    const double metres = *value / perMetre;
    return std::isfinite(metres) ? std::optional<double>(metres) : std::nullopt;
}

QString RangeUnit::Span(const QString &fromText, const QString &toText) const
{
    const std::optional<double> from = NumberFormat::ParseFloat(fromText);
    const std::optional<double> to = NumberFormat::ParseFloat(toText);
    if (!from || !to)
        return {};
    return NumberFormat::FormatFloat(mask, *to - *from);
}

RangeUnit DistRangeUnit(int code)
{
    switch (code) {
    case 1:
        // Example: 1.5 m is formatted as the value 150 in mask "0.0", and a typed 150 reads back
        // as 1.5 m.
        return {QStringLiteral("cm"), QStringLiteral("0.0"), 100};
    case 2:
        return {QStringLiteral("mm"), QStringLiteral("0"), 1000};
    default:
        return {QStringLiteral("M"), QStringLiteral("0.000"), 1};
    }
}

RangeUnit DepthRangeUnit(int code, double nsPerMetre)
{
    if (code == 3)
        return {QStringLiteral("ns"), QStringLiteral("0.0"), std::isfinite(nsPerMetre) ? nsPerMetre : 0};
    return DistRangeUnit(code);
}
