// Writing JSON text: numbers in their shortest exact digits, strings escaped.
#include "document/json_write.h"

#include <charconv>
#include <cmath>
#include <cstdlib>
#include <cstring>

namespace vz {

// Zero is handled first so the sign bit can tell -0 from 0; value == 0 is true for both.
std::string ShortestDecimal(double value) {
    if (value == 0) return std::signbit(value) ? "-0" : "0";
    // Without a precision, to_chars writes the fewest digits that round-trip exactly.
    char buf[400]; // the longest plain form below 1e21 is about 30 characters
    // Scientific form with no precision gives the shortest round-trip digits and the decimal
    // exponent of the leading digit, e.g. 5800000.125 gives "5.800000125e+06".
    auto [end, ec] = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::scientific);
    const std::string scientific(buf, ec == std::errc() ? end : buf);
    // atoi reads the signed digits after 'e', so "e+06" gives 6 and "e-07" gives -7.
    const int exponent = std::atoi(scientific.c_str() + scientific.find('e') + 1);
    // For 1e-7 the exponent -7 keeps "1e-07", and 1e21 keeps "1e+21". 1e-6 (exponent -6) falls
    // through to the fixed form "0.000001".
    if (exponent < -6 || exponent >= 21) return scientific;
    auto [fixedEnd, fixedEc] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    return std::string(buf, fixedEc == std::errc() ? fixedEnd : buf);
}

namespace {

// -? (0 | [1-9][0-9]*) (. [0-9]+)? ([eE] [+-]? [0-9]+)?
bool IsJsonNumber(std::string_view t) {
    std::size_t k = 0;
    // Advances k across a run of digits and returns how many it took, so zero means a required
    // digit is absent.
    auto digits = [&] {
        const std::size_t from = k;
        while (k < t.size() && t[k] >= '0' && t[k] <= '9')
            ++k;
        return k - from;
    };
    if (k < t.size() && t[k] == '-') ++k;
    // A leading zero stands alone: in "012" the check at the end fails on the '1'.
    if (k < t.size() && t[k] == '0') {
        ++k;
    } else if (digits() == 0) {
        return false;
    }
    if (k < t.size() && t[k] == '.') {
        ++k;
        // A point needs at least one digit after it, so "1." is rejected.
        if (digits() == 0) return false;
    }
    if (k < t.size() && (t[k] == 'e' || t[k] == 'E')) {
        ++k;
        if (k < t.size() && (t[k] == '+' || t[k] == '-')) ++k;
        if (digits() == 0) return false;
    }
    return k == t.size();
}

} // namespace

std::string TypedOrShortestDecimal(std::string_view typed, double value) {
    std::string t(typed);
    // Commas become points so "47,50" reads as 47.5. A second comma leaves text that from_chars
    // cannot consume whole.
    for (char& c : t) {
        if (c == ',') c = '.';
    }
    double read = 0;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), read);
    // The whole text must be consumed, and the bytes must match, so a typed "0" never stands for
    // -0.
    const bool exact = ec == std::errc() && end == t.data() + t.size() &&
                       std::memcmp(&read, &value, sizeof read) == 0;
    // IsJsonNumber rejects forms such as "inf" that from_chars still reads.
    return IsJsonNumber(t) && exact ? t : ShortestDecimal(value);
}

void AppendJsonString(std::string& out, std::string_view text) {
    static constexpr char kHex[] = "0123456789abcdef";
    out += '"';
    for (char c : text) {
        // Unsigned, so UTF-8 bytes of 0x80 and above are not taken for control characters and pass
        // unchanged.
        const auto u = static_cast<unsigned char>(c);
        switch (c) {
        case '"':
            out += "\\\"";
            break;
        case '\\':
            out += "\\\\";
            break;
        case '\n':
            out += "\\n";
            break;
        case '\r':
            out += "\\r";
            break;
        case '\t':
            out += "\\t";
            break;
        default:
            if (u < 0x20) {
                out += "\\u00";
                out += kHex[u >> 4];
                out += kHex[u & 0xF];
            } else {
                out += c;
            }
        }
    }
    out += '"';
}

} // namespace vz
