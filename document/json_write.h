// Writing JSON text: numbers in their shortest exact digits, strings escaped.
#pragma once

#include <string>
#include <string_view>

namespace vz {

// The shortest decimal digits that read back as exactly `value` (finite), with a point:
// plain digits for 1e-6 <= |value| < 1e21 ("5800000.125", "0.05", "-0"), otherwise
// mantissa and exponent ("1e+21", "4.9e-324"). Valid JSON and valid for the number fields.
std::string ShortestDecimal(double value);

// The digits of a number as typed (`typed`, with either "." or "," as its separator) when they
// form a JSON number that reads exactly as `value` (so "47,50" stays "47.50"); otherwise the
// shortest exact digits of `value`.
std::string TypedOrShortestDecimal(std::string_view typed, double value);

// Appends `text` (well-formed UTF-8) as a JSON string: quotes, backslash and the control
// characters escaped, every other character as it is.
void AppendJsonString(std::string& out, std::string_view text);

} // namespace vz
