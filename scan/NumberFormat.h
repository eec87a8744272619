#pragma once

#include <QString>

#include <optional>

// Number texts as the window shows and stores them.
namespace NumberFormat {

// General number form: up to 15 significant digits, no trailing zeros, a full
// stop as decimal point; scientific form ("1.5E-5", "2E20") only for
// magnitudes below 0.0001 or with more than 15 integer digits. 1.0 gives
// "1", 0.5 gives "0.5".
QString FloatToStr(double value);

// Fixed decimals as a mask such as "0", "0.0", "0.000" writes them; the mask
// "0.0000" is taken as four decimals. Values that round to zero never show
// a minus sign. A value with more than 18 digits before the point is written
// in the general form of FloatToStr instead (a button or a ruler would
// otherwise show up to 309 digits).
QString FormatFloat(const QString &mask, double value);
QString FormatFixed(int decimals, double value);

// Strict number reading of a control text (surrounding blanks allowed, a full
// stop as decimal point); nullopt when the text is not a finite number.
std::optional<double> ParseFloat(const QString &text);

// The text of value that reads back within lo..hi (lo <= hi): with fixed
// decimals as FormatFixed writes them, or (decimals below 0) in the general
// form of FloatToStr. value is first kept within lo..hi; where its rounded
// text would read back past an end, the nearest text of the same form on
// the inside is taken instead (rounded toward the inside), and where that
// form has no text inside (a range narrower than its last digit), the
// general form's.
QString TextWithin(int decimals, double value, double lo, double hi);

// True when the text FloatToStr writes for value reads back through
// ParseFloat. Fails for values that are not finite and for those within the
// last 15-digit step below the largest double, whose rounded text lies above it.
bool TextReadsBack(double value);

}  // namespace NumberFormat
