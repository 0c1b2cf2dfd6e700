// Numbers as text: separator normalisation, the strict decimal parser, mask and fixed formatting.
#pragma once

#include <optional>
#include <string>
#include <string_view>

namespace vz {

// Every "." and "," becomes `sep`, one character for one; everything else stays.
// "1.234,5" becomes "1,234,5" on a comma locale and then fails to parse.
std::string NormaliseSeparators(std::string_view text, char sep);

// Strict decimal reading with the locale's separator `sep`:
//   blanks* [+|-] digits [sep digits] [(E|e) [+|-] digits] blanks*
// with at least one mantissa digit. Anything else (empty text, "nan", "inf", hex,
// a second separator, the other separator, grouping, trailing text) gives no value,
// as does a magnitude beyond the range of a double. A value too small for a double
// reads as zero of its sign.
std::optional<double> ParseDecimal(std::string_view text, char sep);

// Float formatting with a mask: "#" optional digit, "0" required digit, "." the
// locale's separator `sep` (written as sep). Rounds half away from zero on the exact
// decimal expansion of `value`; no "-" when the rounded result is zero; no grouping.
// "#####.##" prints 0.5 as ",5" (comma) and 0 as "". NaN and infinities print as
// "NAN", "INF" and "-INF".
std::string FormatMask(long double value, std::string_view mask, char sep);

// Fixed notation with `decimals` places after rounding to `precision` significant
// digits; when the integer part needs more than `precision` digits the number is
// written as mantissa "E" exponent instead (1234567.891, precision 6, comma:
// "1,23457E6"). No "-" on a result that rounds to zero.
std::string FormatFixed(long double value, int decimals, int precision, char sep);

} // namespace vz
