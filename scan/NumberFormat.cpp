/*
 * Writes doubles as the window's number texts and reads them back. FloatToStr chooses between a
 * fixed and a scientific 15-digit form, and FormatFixed and FormatFloat write a fixed count of
 * decimals. TextWithin first tries fixed texts rounded toward the inside, then general texts
 * stepped inward, until ParseFloat reads the text back within the range.
 */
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
    // Example: 1234.5 prints as 1.23450000000000e+03, exponent 3, so the fixed branch prints 11
    // decimals and drops the trailing zeros, giving 1234.5. 0.00001 has exponent -5 and takes the
    // scientific branch, giving 1E-5.
    const int exponent = std::atoi(std::strchr(buffer, 'e') + 1);
    if (exponent >= -4 && exponent < 15) {
        std::snprintf(buffer, sizeof buffer, "%.*f", std::max(0, 14 - exponent), value);
        QString text = QString::fromLatin1(buffer);
        // With exponent 14 no decimals are printed, and stripping zeros there would shorten
        // 100000000000000 to 1.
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
    // Example: -0.0004 with 3 decimals prints as -0.000, whose digits are all zero, so the sign is
    // dropped.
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

QString TextWithin(int decimals, double value, double lo, double hi)
{
    const double v = std::clamp(value, lo, hi);
    const auto inside = [lo, hi](std::optional<double> r) { return r && *r >= lo && *r <= hi; };
    if (decimals >= 0) {
        QString text = FormatFixed(decimals, v);
        const std::optional<double> r = ParseFloat(text);
        if (inside(r))
            return text;
        const double scale = std::pow(10.0, decimals);
        // The rounded text read back outside, so the value is rounded toward the inside instead.
        // With lo 0, hi 0.96, value 0.96 and 1 decimal, 1.0 reads past hi, and floor(9.6) = 9
        // gives 0.9.
        const double steps = r && *r > hi ? std::floor(v * scale) : std::ceil(v * scale);
        text = FormatFixed(decimals, steps / scale);
        // A range narrower than one last digit fails here too: with 0.91..0.94 and 1 decimal, a
        // value of 0.92 misses with both 0.9 and 1.0, so the general form below gives 0.92.
        if (inside(ParseFloat(text)))
            return text;
    }
    // The 15-digit text changes every few dozen representable doubles at
    // most: walk from v toward the inside until it reads back there.
    double x = v;
    for (int step = 0; step < 1024; ++step) {
        const QString text = FloatToStr(x);
        const std::optional<double> r = ParseFloat(text);
        if (inside(r))
            return text;
        // Each step moves one representable double away from the end that the text read past.
        x = std::nextafter(x, r && *r > hi ? lo : hi);
    }
    return QString::number(v, 'g', 17);  // reads back as v itself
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
