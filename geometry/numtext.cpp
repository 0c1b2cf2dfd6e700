// Numbers as text: separator normalisation, the strict decimal parser, mask and fixed formatting.
#include "geometry/numtext.h"

#include <charconv>
#include <cmath>
#include <cstdio>
#include <limits>
#include <vector>

namespace vz {

std::string NormaliseSeparators(std::string_view text, char sep) {
    std::string out(text);
    for (char& c : out) {
        if (c == '.' || c == ',') c = sep;
    }
    return out;
}

namespace {

bool IsDigit(char c) {
    return c >= '0' && c <= '9';
}
bool IsBlank(char c) {
    return c == ' ' || c == '\t';
}

} // namespace

std::optional<double> ParseDecimal(std::string_view text, char sep) {
    std::size_t b = 0, e = text.size();
    while (b < e && IsBlank(text[b]))
        ++b;
    while (e > b && IsBlank(text[e - 1]))
        --e;
    std::string_view t = text.substr(b, e - b);

    std::string canon; // the same number with a point separator, for from_chars
    std::size_t i = 0;
    bool negative = false;
    if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
        negative = t[i] == '-';
        ++i;
    }
    int intDigits = 0, fracDigits = 0;
    int firstSignificant = 0; // position (relative to the separator) of the first nonzero digit
    bool seenNonZero = false;
    for (; i < t.size() && IsDigit(t[i]); ++i) {
        canon += t[i];
        ++intDigits;
        if (!seenNonZero && t[i] != '0') {
            seenNonZero = true;
            firstSignificant = 0;
        }
        if (seenNonZero) ++firstSignificant;
    }
    if (i < t.size() && t[i] == sep) {
        canon += '.';
        ++i;
        int pos = 0;
        for (; i < t.size() && IsDigit(t[i]); ++i) {
            canon += t[i];
            ++fracDigits;
            --pos;
            if (!seenNonZero && t[i] != '0') {
                seenNonZero = true;
                firstSignificant = pos + 1;
            }
        }
    }
    if (intDigits + fracDigits == 0) return std::nullopt;
    long exponent = 0;
    if (i < t.size() && (t[i] == 'e' || t[i] == 'E')) {
        ++i;
        bool expNegative = false;
        if (i < t.size() && (t[i] == '+' || t[i] == '-')) {
            expNegative = t[i] == '-';
            ++i;
        }
        std::size_t expStart = i;
        for (; i < t.size() && IsDigit(t[i]); ++i) {
            if (exponent < 100000) exponent = exponent * 10 + (t[i] - '0');
        }
        if (i == expStart) return std::nullopt;
        if (expNegative) exponent = -exponent;
        canon += 'e';
        canon += std::to_string(exponent);
    }
    if (i != t.size()) return std::nullopt;
    if (!seenNonZero) return negative ? -0.0 : 0.0;

    double value = 0;
    auto [ptr, ec] = std::from_chars(canon.data(), canon.data() + canon.size(), value);
    if (ec == std::errc::result_out_of_range) {
        // Decimal exponent of the leading digit decides overflow against underflow.
        if (firstSignificant + exponent > 0) return std::nullopt;
        value = 0;
    } else if (ec != std::errc() || ptr != canon.data() + canon.size()) {
        return std::nullopt;
    }
    if (!std::isfinite(value)) return std::nullopt;
    return negative ? -value : value;
}

namespace {

// Exact decimal expansion of |v| as integer digits and fraction digits.
struct Decimal {
    std::string intPart;  // no leading zeros; "" for zero
    std::string fracPart; // fixed count of fraction digits
};

Decimal ExactDecimal(long double v, int fracDigits) {
    v = std::fabs(v);
    // A finite long double has at most 4933 integer digits.
    std::vector<char> buf(4940 + static_cast<std::size_t>(fracDigits));
    int n = std::snprintf(buf.data(), buf.size(), "%.*Lf", fracDigits, v);
    std::string s(buf.data(), n > 0 ? static_cast<std::size_t>(n) : 0);
    Decimal d;
    // printf writes the C library's locale separator, which a Qt application sets from the
    // environment: the integer digits end at the first character that is not a digit.
    auto dot = s.find_first_not_of("0123456789");
    d.intPart = dot == std::string::npos ? s : s.substr(0, dot);
    d.fracPart = dot == std::string::npos ? std::string() : s.substr(dot + 1);
    std::size_t nz = d.intPart.find_first_not_of('0');
    d.intPart = nz == std::string::npos ? std::string() : d.intPart.substr(nz);
    return d;
}

// The fraction digits printf gives beyond which no long double of the magnitudes we
// format has a nonzero digit that could decide a tie.
constexpr int kExactFraction = 80;

// Increments a string of decimal digits by one unit in its last place; returns carry.
bool IncrementDigits(std::string& digits) {
    for (std::size_t k = digits.size(); k-- > 0;) {
        if (digits[k] == '9') {
            digits[k] = '0';
        } else {
            ++digits[k];
            return false;
        }
    }
    return true;
}

__extension__ typedef unsigned __int128 Wide;

// The same rounding in integer arithmetic, for the magnitudes every plan text has: with
// |v| = m / 2^s (m the 64-bit mantissa), m·10^places / 2^s gives the digits and the exact
// remainder, so a tie is seen exactly. False when v is outside what this covers.
bool RoundedDecimalFast(long double v, int places, Decimal& d) {
    if (std::numeric_limits<long double>::digits != 64 || places < 0 || places > 10) return false;
    v = std::fabs(v);
    if (v == 0) {
        d.intPart.clear();
        d.fracPart.assign(static_cast<std::size_t>(places), '0');
        return true;
    }
    int exponent = 0;
    const long double fraction = std::frexp(v, &exponent); // v = fraction · 2^exponent
    const int shift = 64 - exponent;                       // v = m / 2^shift
    if (shift < 1 || shift > 120) return false;
    const auto m = static_cast<unsigned long long>(std::ldexp(fraction, 64));
    Wide power = 1;
    for (int k = 0; k < places; ++k)
        power *= 10;
    const Wide scaled = static_cast<Wide>(m) * power; // below 2^98
    Wide q = scaled >> shift;
    const Wide remainder = scaled - (q << shift);
    if (remainder >= (static_cast<Wide>(1) << (shift - 1))) ++q; // half away from zero
    char buf[48];
    std::size_t n = 0;
    do {
        buf[n++] = static_cast<char>('0' + static_cast<int>(q % 10));
        q /= 10;
    } while (q != 0);
    while (n < static_cast<std::size_t>(places) + 1)
        buf[n++] = '0';
    d.intPart.clear();
    d.fracPart.clear();
    for (std::size_t k = n; k-- > static_cast<std::size_t>(places);)
        d.intPart += buf[k];
    for (std::size_t k = static_cast<std::size_t>(places); k-- > 0;)
        d.fracPart += buf[k];
    const std::size_t nz = d.intPart.find_first_not_of('0');
    d.intPart = nz == std::string::npos ? std::string() : d.intPart.substr(nz);
    return true;
}

// Rounds |v| half away from zero to `places` fraction digits.
Decimal RoundedDecimal(long double v, int places) {
    Decimal fast;
    if (RoundedDecimalFast(v, places, fast)) return fast;
    Decimal d = ExactDecimal(v, kExactFraction);
    bool up = d.fracPart[static_cast<std::size_t>(places)] >= '5';
    d.fracPart.resize(static_cast<std::size_t>(places));
    if (up) {
        if (IncrementDigits(d.fracPart)) {
            if (d.intPart.empty()) d.intPart.assign(1, '0');
            if (IncrementDigits(d.intPart)) d.intPart.insert(d.intPart.begin(), '1');
        }
    }
    return d;
}

bool AllZero(const std::string& s) {
    return s.find_first_not_of('0') == std::string::npos;
}

std::string NonFinite(long double v) {
    if (std::isnan(v)) return "NAN";
    return v < 0 ? "-INF" : "INF";
}

} // namespace

std::string FormatMask(long double value, std::string_view mask, char sep) {
    if (!std::isfinite(value)) return NonFinite(value);
    auto dot = mask.find('.');
    std::string_view intMask = dot == std::string_view::npos ? mask : mask.substr(0, dot);
    std::string_view fracMask =
        dot == std::string_view::npos ? std::string_view() : mask.substr(dot + 1);
    std::size_t intRequired = 0;
    for (char c : intMask)
        intRequired += c == '0';
    std::size_t fracRequired = 0;
    for (std::size_t k = 0; k < fracMask.size(); ++k) {
        if (fracMask[k] == '0') fracRequired = k + 1;
    }
    int places = static_cast<int>(fracMask.size());

    Decimal d = RoundedDecimal(value, places);
    while (d.fracPart.size() > fracRequired && d.fracPart.back() == '0')
        d.fracPart.pop_back();
    std::string intText = d.intPart;
    if (intText.size() < intRequired) intText.insert(0, intRequired - intText.size(), '0');

    bool zero = AllZero(d.intPart) && AllZero(d.fracPart);
    std::string out;
    if (value < 0 && !zero) out += '-';
    out += intText;
    if (!d.fracPart.empty()) {
        out += sep;
        out += d.fracPart;
    }
    return out;
}

std::string FormatFixed(long double value, int decimals, int precision, char sep) {
    if (!std::isfinite(value)) return NonFinite(value);
    if (precision < 1) precision = 1;
    if (decimals < 0) decimals = 0;
    // Significant digits first: the exact expansion, rounded at `precision` digits.
    Decimal exact = ExactDecimal(value, kExactFraction);
    std::string all = exact.intPart + exact.fracPart;
    std::size_t first = all.find_first_not_of('0');
    if (first == std::string::npos) {
        std::string zero(1, '0');
        if (decimals > 0) {
            zero += sep;
            zero.append(static_cast<std::size_t>(decimals), '0');
        }
        return zero;
    }
    // exponent10: decimal exponent of the leading digit.
    long exponent10 = static_cast<long>(exact.intPart.size()) - 1 - static_cast<long>(first);
    std::string digits = all.substr(first, static_cast<std::size_t>(precision));
    if (digits.size() < static_cast<std::size_t>(precision)) {
        digits.append(static_cast<std::size_t>(precision) - digits.size(), '0');
    }
    bool up = first + static_cast<std::size_t>(precision) < all.size() &&
              all[first + static_cast<std::size_t>(precision)] >= '5';
    if (up && IncrementDigits(digits)) {
        digits.insert(digits.begin(), '1');
        digits.pop_back();
        ++exponent10;
    }
    std::string sign = value < 0 ? "-" : "";
    if (exponent10 + 1 > precision) {
        while (digits.size() > 1 && digits.back() == '0')
            digits.pop_back();
        std::string out = sign + digits.substr(0, 1);
        if (digits.size() > 1) out += sep + digits.substr(1);
        return out + "E" + std::to_string(exponent10);
    }
    // Fixed: place the significant digits, then round again to `decimals` places on
    // the digit string, which keeps the value exact.
    std::string intPart, fracPart;
    if (exponent10 >= 0) {
        intPart = digits.substr(0, static_cast<std::size_t>(exponent10 + 1));
        fracPart = digits.substr(static_cast<std::size_t>(exponent10 + 1));
    } else {
        intPart = "0";
        fracPart = std::string(static_cast<std::size_t>(-exponent10 - 1), '0') + digits;
    }
    bool up2 = fracPart.size() > static_cast<std::size_t>(decimals) &&
               fracPart[static_cast<std::size_t>(decimals)] >= '5';
    if (fracPart.size() > static_cast<std::size_t>(decimals)) {
        fracPart.resize(static_cast<std::size_t>(decimals));
    } else {
        fracPart.append(static_cast<std::size_t>(decimals) - fracPart.size(), '0');
    }
    if (up2 && IncrementDigits(fracPart) && IncrementDigits(intPart)) {
        intPart.insert(intPart.begin(), '1');
    }
    if (AllZero(intPart) && AllZero(fracPart)) sign.clear();
    std::string out = sign + intPart;
    if (decimals > 0) out += sep + fracPart;
    return out;
}

} // namespace vz
