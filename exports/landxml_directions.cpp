// Directions of a LandXML file: angle units and the azimuth convention detected per file.
#include "exports/landxml_directions.h"

#include <cmath>
#include <numbers>

#include "geometry/numtext.h"

namespace vz {

namespace {

constexpr double kPi = std::numbers::pi;

// Smallest angle between a and b whatever their turns: remainder brings a - b into [-π, π], so the
// result lies in [0, π]. For example, a = 0.1 and b = 2π - 0.1 give 0.2.
double AngleGap(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

// Digits after the point of a plain decimal "[-]ddd[.ddd]"; -1 for any other text.
int PlainDecimals(const std::string& text) {
    // An optional sign is skipped. Empty text, a lone sign, an exponent or a comma all end in -1.
    // "+12.50" gives 2, and "12." gives 0.
    std::size_t k = text.empty() || (text[0] != '-' && text[0] != '+') ? 0 : 1;
    const std::size_t intStart = k;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
        ++k;
    if (k == intStart) return -1;
    if (k == text.size()) return 0;
    if (text[k] != '.') return -1;
    const std::size_t fracStart = ++k;
    while (k < text.size() && std::isdigit(static_cast<unsigned char>(text[k])))
        ++k;
    return k == text.size() ? static_cast<int>(k - fracStart) : -1;
}

// Decimals of any decimal the file prints (an exponent shifts them).
int PrintedDecimals(const std::string& text) {
    // The result can be negative. "1.25e-3" gives 2 + 3 = 5, while "5e2" gives -2 and so a
    // resolution in the hundreds.
    const std::size_t e = text.find_first_of("eE");
    const std::string mantissa = text.substr(0, e);
    const std::size_t point = mantissa.find('.');
    int decimals = point == std::string::npos ? 0 : static_cast<int>(mantissa.size() - point - 1);
    if (e != std::string::npos) decimals -= std::atoi(text.c_str() + e + 1);
    return decimals;
}

// "DDD.MMSSsss": degrees, two digits of minutes, the seconds with their decimals.
std::optional<FileAngle> ReadDegreesMinutesSeconds(const std::string& text) {
    // A non-negative count means the text is non-empty with at least one digit, so text[0] below
    // is in range.
    const int decimals = PlainDecimals(text);
    if (decimals < 0) return std::nullopt;
    const bool negative = text[0] == '-';
    const std::string body = text[0] == '-' || text[0] == '+' ? text.substr(1) : text;
    const std::size_t point = body.find('.');
    const std::string whole = body.substr(0, point);
    std::string fraction = point == std::string::npos ? std::string() : body.substr(point + 1);
    // Padding to four digits makes the minute and second substrings exist. "12.3" reads as 12° 30′
    // 00″, and "12.3045" as 12° 30′ 45″.
    while (fraction.size() < 4)
        fraction += '0';
    // Digits only: read without the locale (which may take a comma).
    const auto degrees = ParseDecimal(whole, '.');
    const auto minutes = ParseDecimal(fraction.substr(0, 2), '.');
    // The appended "0" keeps the seconds a valid decimal when nothing follows their two digits
    // ("45." + "" + "0").
    const auto seconds = ParseDecimal(fraction.substr(2, 2) + "." + fraction.substr(4) + "0", '.');
    // Minutes or seconds of 60 or more are refused: "12.75" would mean 75 minutes.
    if (!degrees || !std::isfinite(*degrees) || !minutes || !seconds || *minutes >= 60 ||
        *seconds >= 60)
        return std::nullopt;
    const double perDegree = kPi / 180;
    const double value = (*degrees + *minutes / 60 + *seconds / 3600) * perDegree;
    // The last printed digit: tens of minutes, minutes, tens of seconds, seconds, then tenths …
    const double unitDegrees =
        decimals <= 2 ? std::pow(10.0, 2 - decimals) / 60 : std::pow(10.0, 4 - decimals) / 3600;
    // The sign applies to the whole angle, not only to its degrees. The resolution is two units of
    // the last printed digit.
    return FileAngle{negative ? -value : value, 2 * unitDegrees * perDegree};
}

// Decimal degrees take the default. Degrees-minutes-seconds never get here, because ReadFileAngle
// reads them apart.
double RadiansPer(AngleUnit unit) {
    switch (unit) {
    case AngleUnit::Radians:
        return 1.0;
    case AngleUnit::Grads:
        return kPi / 200;
    default:
        return kPi / 180;
    }
}

// The Polish phrase DirectionSummary places after the convention.
const char* UnitName(AngleUnit unit) {
    switch (unit) {
    case AngleUnit::Radians:
        return "w radianach";
    case AngleUnit::Grads:
        return "w gradach";
    case AngleUnit::DecimalDegrees:
        return "w stopniach dziesiętnych";
    case AngleUnit::DegreesMinutesSeconds:
        return "w stopniach, minutach i sekundach (dd.mm.ss)";
    }
    return "";
}

} // namespace

// Only these exact, case-sensitive names are taken; any other unit yields nullopt.
std::optional<AngleUnit> AngleUnitNamed(const std::string& name) {
    if (name == "radians") return AngleUnit::Radians;
    if (name == "grads") return AngleUnit::Grads;
    if (name == "decimal degrees") return AngleUnit::DecimalDegrees;
    if (name == "decimal dd.mm.ss") return AngleUnit::DegreesMinutesSeconds;
    return std::nullopt;
}

std::optional<FileAngle> ReadFileAngle(const std::string& text, AngleUnit unit) {
    if (unit == AngleUnit::DegreesMinutesSeconds) return ReadDegreesMinutesSeconds(text);
    const std::optional<double> v = ParseDecimal(text, '.');
    if (!v || !std::isfinite(*v)) return std::nullopt;
    const double per = RadiansPer(unit);
    // For example, "45.25" in decimal degrees gives 45.25·π/180 with a resolution of 2·0.01·π/180.
    return FileAngle{*v * per, 2 * std::pow(10.0, -PrintedDecimals(text)) * per};
}

// Plan angles count counterclockwise from the easting axis, so north is π/2. Counterclockwise d =
// 0 gives π/2. A clockwise azimuth of π/2 (east) gives 0.
double PlanAngleOfDirection(double d, DirectionConvention convention) {
    return convention == DirectionConvention::CounterClockwise ? d + kPi / 2 : kPi / 2 - d;
}

double DirectionOfPlanAngle(double planAngle, DirectionConvention convention) {
    const double d = convention == DirectionConvention::CounterClockwise ? planAngle - kPi / 2
                                                                         : kPi / 2 - planAngle;
    // A tiny negative d plus 2π can round to exactly 2π, which the last line maps to 0 so the
    // result stays in [0, 2π).
    double r = std::fmod(d, 2 * kPi);
    if (r < 0) r += 2 * kPi;
    return r >= 2 * kPi ? 0.0 : r;
}

// A sample votes only when exactly one convention fits it. A tie, including no votes at all, keeps
// CounterClockwise.
DirectionFinding DetectDirections(const std::vector<DirectionSample>& samples, char sep) {
    constexpr DirectionConvention kBoth[] = {DirectionConvention::CounterClockwise,
                                             DirectionConvention::Clockwise};
    // Off in metres over the element's length, and whether the file's precision covers it.
    const auto off = [](const DirectionSample& s, DirectionConvention c) {
        // An angle gap in radians times the element's reach gives metres of miss at the reach's
        // end.
        return AngleGap(PlanAngleOfDirection(s.given.radians, c), s.actual) * s.reach;
    };
    const auto fits = [&](const DirectionSample& s, DirectionConvention c) {
        // A direction fits if it misses within the coordinate tolerance, or within what its own
        // printed precision leaves over the reach.
        return off(s, c) <= s.tolerance || off(s, c) <= s.given.resolution * s.reach;
    };
    DirectionFinding f;
    int votes[2] = {0, 0};
    for (const DirectionSample& s : samples) {
        ++f.given;
        const bool ccw = fits(s, kBoth[0]), cw = fits(s, kBoth[1]);
        if (ccw != cw) {
            ++f.decided;
            ++votes[cw ? 1 : 0];
        }
    }
    f.convention = votes[1] > votes[0] ? kBoth[1] : kBoth[0];
    const DirectionConvention other = votes[1] > votes[0] ? kBoth[0] : kBoth[1];
    for (const DirectionSample& s : samples) {
        // Every sample that misses the chosen convention becomes one warning. It says the other
        // convention if that one fits.
        if (fits(s, f.convention)) continue;
        const std::string head = s.where + ": " + s.attribute + "=\"" + s.text + "\" ";
        const std::string by = FormatFixed(off(s, f.convention), 3, 12, sep);
        f.misfits.push_back(head +
                            (fits(s, other)
                                 ? "liczy kierunek w innej konwencji niż reszta pliku"
                                 : "nie pasuje do współrzędnych w żadnej konwencji (różnica " + by +
                                       " m na długości elementu)") +
                            "; przyjęto kierunek ze współrzędnych.");
    }
    return f;
}

std::string DirectionSummary(const DirectionFinding& f, AngleUnit unit) {
    if (f.given == 0) return "Kierunki: plik ich nie podaje, przyjęto je ze współrzędnych.";
    // Fitting directions are the given ones minus those warned about.
    const int fitting = f.given - static_cast<int>(f.misfits.size());
    if (fitting == 0) {
        return "Kierunki: żaden z " + std::to_string(f.given) +
               " nie pasuje do współrzędnych; przyjęto je ze współrzędnych.";
    }
    const std::string convention =
        f.convention == DirectionConvention::Clockwise
            ? "azymuty od północy zgodnie z ruchem wskazówek zegara"
            : "od północy przeciwnie do ruchu wskazówek zegara (jak w schemacie LandXML)";
    return "Kierunki: " + convention + ", " + UnitName(unit) + "; zgodnych ze współrzędnymi " +
           std::to_string(fitting) + " z " + std::to_string(f.given) + ".";
}

} // namespace vz
