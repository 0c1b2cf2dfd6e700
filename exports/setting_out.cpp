// The setting-out table: points of the axis by station with survey coordinates and azimuths.
#include "exports/setting_out.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <map>
#include <numbers>

namespace vz {

namespace {

constexpr double kPi = std::numbers::pi;

// Fixed notation, `decimals` places, `decimal` as the separator, no sign on a zero.
std::string Fixed(double value, int decimals, char decimal) {
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    char buf[400];
    const auto [end, error] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    std::string s = error == std::errc{} ? std::string(buf, end) : std::string("0");
    std::replace(s.begin(), s.end(), '.', decimal);
    return s;
}

// Whole centimetres of a station, as the table prints it: the row key, so that no two rows
// print the same station.
long long Centimetres(double station) {
    return std::llround(station * 100.0);
}

// The element's name for the table; a clothoid before the arc is the first one.
std::string ElementName(const ExactAlignment& axis, std::size_t index) {
    const auto& elements = axis.Elements();
    switch (elements[index].kind) {
    case ElementKind::Line:
        return "prosta";
    case ElementKind::Arc:
        return "łuk";
    case ElementKind::Clothoid:
        break;
    }
    for (std::size_t i = index + 1; i < elements.size(); ++i) {
        if (elements[i].kind == ElementKind::Arc) return "klotoida 1";
    }
    return "klotoida 2";
}

} // namespace

bool IsSettingOutStep(int step) {
    return std::find(std::begin(kSettingOutSteps), std::end(kSettingOutSteps), step) !=
           std::end(kSettingOutSteps);
}

double AzimuthGrads(double directionAngle) {
    double g = std::fmod((kPi / 2 - directionAngle) * (200.0 / kPi), 400.0);
    if (g < 0) g += 400.0;
    return g >= 400.0 ? 0.0 : g;
}

std::vector<SettingOutRow> SettingOutRows(const ExactAlignment& axis, int step) {
    if (!IsSettingOutStep(step)) return {};
    // Centimetres of station → the point there; a main point replaces an intermediate point
    // within half a centimetre (the printed station's resolution) and keeps its own exact
    // station.
    struct Spot {
        double station;
        std::string name;
    };
    std::map<long long, Spot> stations;
    const double start = axis.StartStation();
    const double end = axis.EndStation();
    if (!((end - start) / step + 10 <= kMaxSettingOutRows) || !(std::fabs(start) < 1e12) ||
        !(std::fabs(end) < 1e12))
        return {};
    const long long stepCm = step * 100LL;
    const long long first = Centimetres(start);
    // The first whole multiple of the step at or after the start.
    long long s = first >= 0 ? (first + stepCm - 1) / stepCm * stepCm : -(-first / stepCm) * stepCm;
    for (; static_cast<double>(s) / 100.0 <= end; s += stepCm) {
        if (static_cast<double>(s) / 100.0 >= start) stations.emplace(s, Spot{s / 100.0, ""});
    }
    stations[first] = {start, "P1"};
    for (const MainPoint& m : axis.MainPoints())
        stations[Centimetres(m.station)] = {m.station, m.name};
    stations[Centimetres(end)] = {end, "P2"};

    std::vector<SettingOutRow> rows;
    rows.reserve(stations.size());
    for (const auto& [mm, spot] : stations) {
        SettingOutRow r;
        r.number = static_cast<int>(rows.size()) + 1;
        r.station = spot.station;
        r.name = spot.name;
        r.point = axis.PointAt(r.station);
        r.element = ElementName(axis, axis.ElementIndexAt(r.station));
        r.azimuth = AzimuthGrads(axis.DirectionAt(r.station));
        rows.push_back(std::move(r));
    }
    return rows;
}

std::string PolishStation(double station, char decimal) {
    const long long cm = std::llround(std::fabs(station) * 100.0);
    const long long km = cm / 100000;
    const double metres = static_cast<double>(cm % 100000) / 100.0;
    std::string m = Fixed(metres, 2, decimal);
    // Metres within the kilometre take three digits before the separator: 0+005,30.
    const std::size_t intDigits = m.find(decimal);
    if (intDigits < 3) m.insert(0, 3 - intDigits, '0');
    return (station < 0 && cm != 0 ? "-" : "") + std::to_string(km) + "+" + m;
}

std::string WriteSettingOutCsv(const std::vector<SettingOutRow>& rows, CsvDialect dialect) {
    const bool polish = dialect == CsvDialect::Polish;
    const char sep = polish ? ';' : ',';
    const char decimal = polish ? ',' : '.';
    std::string out = polish ? "\xEF\xBB\xBF" : "";
    const char* header[] = {"Nr", "Pikieta", "Punkt",      "X",
                            "Y",  "Element", "Azymut [g]", "Pikieta [m]"};
    for (std::size_t i = 0; i < std::size(header); ++i) {
        out += (i ? std::string(1, sep) : std::string()) + header[i];
    }
    out += "\r\n";
    for (const SettingOutRow& r : rows) {
        const std::string fields[] = {std::to_string(r.number),
                                      PolishStation(r.station, decimal),
                                      r.name,
                                      Fixed(r.point.v, 3, decimal),
                                      Fixed(r.point.u, 3, decimal),
                                      r.element,
                                      Fixed(r.azimuth >= 399.99995 ? 0.0 : r.azimuth, 4, decimal),
                                      Fixed(r.station, 3, decimal)};
        for (std::size_t i = 0; i < std::size(fields); ++i) {
            if (i) out += sep;
            out += fields[i];
        }
        out += "\r\n";
    }
    return out;
}

} // namespace vz
