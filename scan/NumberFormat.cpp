#include "scan/NumberFormat.h"

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <algorithm>

namespace NumberFormat {

QString FloatToStr(double value)
{
    if (std::isnan(value))
        return QStringLiteral("NAN");
    if (std::isinf(value))
        return value > 0 ? QStringLiteral("INF") : QStringLiteral("-INF");
    if (value == 0)
        return QStringLiteral("0");
    char buffer[64];
    // Round to 15 significant digits first: the exponent of the rounded value
    // decides the form.
    std::snprintf(buffer, sizeof buffer, "%.14e", value);
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    if (exponent >= -4 && exponent < 15) {
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, 14 - exponent), value);
        QString text = QString::fromLatin1(buffer);
        if (text.contains(QLatin1Char('.'))) {
            while (text.endsWith(QLatin1Char('0')))
                text.chop(1);
            if (text.endsWith(QLatin1Char('.')))
                text.chop(1);
        }
        return text == QLatin1String("-0") ? QStringLiteral("0") : text;
    }
    // Scientific: mantissa without trailing zeros, "E", exponent without
    // leading zeros or plus sign.
    QString text = QString::fromLatin1(buffer);
    const int e = text.indexOf(QLatin1Char('e'));
    QString mantissa = text.left(e);
    while (mantissa.endsWith(QLatin1Char('0')))
        mantissa.chop(1);
    if (mantissa.endsWith(QLatin1Char('.')))
        mantissa.chop(1);
    return mantissa + QLatin1Char('E') + QString::number(exponent);
}

QString FormatFixed(int decimals, double value)
{
    if (!std::isfinite(value))
        return FloatToStr(value);
    QString text = QString::number(value, 'f', decimals);
    if (text.startsWith(QLatin1Char('-'))) {
        bool allZero = true;
        for (QChar c : text)
            if (c.isDigit() && c != QLatin1Char('0'))
                allZero = false;
        if (allZero)
            text.remove(0, 1);
    }
    return text;
}

QString FormatFloat(const QString &mask, double value)
{
    if (std::fabs(value) >= 1e18)
        return FloatToStr(value);
    const int dot = mask.indexOf(QLatin1Char('.'));
    return FormatFixed(dot < 0 ? 0 : static_cast<int>(mask.size()) - dot - 1, value);
}

std::optional<double> ParseFloat(const QString &text)
{
    bool ok = false;
    const double value = text.trimmed().toDouble(&ok);
    if (!ok || !std::isfinite(value))
        return std::nullopt;
    return value;
}

bool TextReadsBack(double value) { return ParseFloat(FloatToStr(value)).has_value(); }

}  // namespace NumberFormat
