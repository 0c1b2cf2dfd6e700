// Fuzz target of the number texts: the strict decimal parser, the mask and fixed formatting.
#include <algorithm>
#include <array>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include <fuzzer/FuzzedDataProvider.h>

#include "geometry/numtext.h"

namespace {

// Every mask the program prints with.
constexpr std::array<std::string_view, 13> kProgramMasks = {
    "#0.0",         "##0.0",         "##0.00",         "###0.00",    "####0.00",
    "####0.000",    "####0.00###",   "#####.##",       "######0.00", "#######0.00",
    "########0.00", "#########0.00", "###########0.00"};

[[noreturn]] void Fail(const char* what, std::string_view text, long double value) {
    std::fprintf(stderr, "fuzz_numtext: %s: text \"%.*s\" value %.21Lg\n", what,
                 static_cast<int>(text.size()), text.data(), value);
    std::abort();
}

// Places after the separator of a mask.
int MaskPlaces(std::string_view mask) {
    const auto dot = mask.find('.');
    return dot == std::string_view::npos ? 0 : static_cast<int>(mask.size() - dot - 1);
}

// A double as the parser's result or a formatter's argument: raw bits (NaN, infinities,
// denormals, huge values all come this way) or a float widened, as most values of the program are.
double ConsumeValue(FuzzedDataProvider& in) {
    if (in.ConsumeBool()) return static_cast<double>(in.ConsumeFloatingPoint<float>());
    const auto bits = in.ConsumeIntegral<std::uint64_t>();
    double v;
    std::memcpy(&v, &bits, sizeof v);
    return v;
}

// A formatted finite value reads back within half a unit of its last place, give or take the
// rounding of a double; `significant` digits rounded first (FormatFixed) add half a unit of the
// last of them.
void CheckReadsBack(const std::string& text, long double value, int places, char sep,
                    int significant = 0) {
    if (text.empty()) return; // "#####.##" writes zero as nothing
    // An extended value beyond the range of a double prints, but no double reads it back.
    if (std::fabs(value) > static_cast<long double>(DBL_MAX) * (1 - 1e-15L)) return;
    const std::optional<double> back = vz::ParseDecimal(text, sep);
    if (!back) Fail("formatted text does not parse", text, value);
    long double tolerance =
        0.5L * std::pow(10.0L, -places) * (1 + 1e-9L) + std::fabs(value) * 1e-15L;
    if (significant > 0) tolerance += std::fabs(value) * 0.5L * std::pow(10.0L, 1 - significant);
    if (std::fabs(static_cast<long double>(*back) - value) > tolerance)
        Fail("formatted text reads back as another value", text, value);
}

void FuzzParse(FuzzedDataProvider& in, char sep) {
    const std::string text = in.ConsumeRandomLengthString(64);
    const std::optional<double> v = vz::ParseDecimal(text, sep);
    if (v && !std::isfinite(*v)) Fail("parser returned a value that is not finite", text, *v);
    // The same text after the separators are normalised, as every input field does.
    const std::string normalised = vz::NormaliseSeparators(text, sep);
    if (normalised.size() != text.size()) Fail("normalisation changed the length", text, 0);
    const std::optional<double> n = vz::ParseDecimal(normalised, sep);
    if (n && !std::isfinite(*n)) Fail("parser returned a value that is not finite", normalised, *n);
    // A value read prints with the program's masks and reads back.
    if (v && std::fabs(*v) < 1e15) {
        const std::string fixed = vz::FormatFixed(*v, 2, 15, sep);
        CheckReadsBack(fixed, *v, 2, sep, 15);
    }
}

void FuzzFormat(FuzzedDataProvider& in, char sep) {
    const double v = ConsumeValue(in);
    const long double lv = in.ConsumeBool() ? static_cast<long double>(v)
                                            : static_cast<long double>(v) * 63.662031009775305L;
    for (std::string_view mask : kProgramMasks) {
        const std::string s = vz::FormatMask(lv, mask, sep);
        if (std::isfinite(lv)) {
            CheckReadsBack(s, lv, MaskPlaces(mask), sep);
        } else if (s != "NAN" && s != "INF" && s != "-INF") {
            Fail("non-finite value printed as a number", s, v);
        }
    }
    // A mask made of the mask characters, of any length.
    const std::string mask = in.ConsumeRandomLengthString(24);
    bool maskOk = true;
    for (char c : mask)
        maskOk = maskOk && (c == '#' || c == '0' || c == '.');
    if (maskOk && std::count(mask.begin(), mask.end(), '.') <= 1) {
        const std::string s = vz::FormatMask(lv, mask, sep);
        if (std::isfinite(lv)) CheckReadsBack(s, lv, MaskPlaces(mask), sep);
    }
    // Fixed notation with the program's precisions and others.
    const int decimals = in.ConsumeIntegralInRange(-1, 18);
    const int precision = in.ConsumeIntegralInRange(0, 40);
    (void)vz::FormatFixed(lv, decimals, precision, sep);
    (void)vz::FormatFixed(lv, 2, 6, sep);
    (void)vz::FormatFixed(lv, 2, 10, sep);
    // Fixed notation with 15 significant digits and 2 places reads back for moderate values.
    if (std::isfinite(v) && std::fabs(v) < 1e13)
        CheckReadsBack(vz::FormatFixed(v, 2, 15, sep), v, 2, sep, 15);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    FuzzedDataProvider in(data, size);
    const char sep = in.ConsumeBool() ? ',' : '.';
    if (in.ConsumeBool()) {
        FuzzParse(in, sep);
    } else {
        FuzzFormat(in, sep);
    }
    return 0;
}
