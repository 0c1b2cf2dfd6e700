// The curve groups of a LandXML file read into plain values: units, elements converted and
// checked against their own geometry, grouped into the curves a design takes.
#include "exports/landxml_curves.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <optional>
#include <tuple>

#include "design/design_bounds.h"
#include "exports/landxml_directions.h"
#include "exports/setting_out.h"
#include "geometry/exact_alignment.h"
#include "geometry/numtext.h"

namespace vz {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Geometry of the file may disagree with itself and with the design by its own precision: two
// units of the last decimal its coordinates print, at least 5 mm (rounding to millimetres and
// what follows from it) and at most 5 cm.
constexpr double kMinTolerance = 5e-3;
constexpr double kMaxTolerance = 5e-2;

// A number of a message: `decimals` places, at most 12 significant digits, the separator `sep`.
std::string Num(double v, char sep, int decimals = 3) {
    return FormatFixed(v, decimals, 12, sep);
}

// What every check of one file shares: its tolerance, m, and the separator of its messages.
struct Checks {
    double tolerance = kMinTolerance;
    char sep = '.';
};

// The largest distance of a file's main point from the curve laid into its tangents.
struct Deviation {
    double metres = 0;
    std::string what; // "KŁK łuku od elementu 3"
};

std::string Value(const std::map<std::string, std::string>& m, const std::string& key) {
    const auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}

// A decimal of the file (a point, an optional exponent); nothing when it does not read.
std::optional<double> FileNumber(const std::string& text) {
    return ParseDecimal(text, '.');
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// A direction attribute as the file prints it, with its angle (nothing when absent).
struct GivenDirection {
    std::string text;
    std::optional<FileAngle> angle;
};

// One element in survey coordinates; its directions as the file gives them.
struct Element {
    enum class Kind { Line, Spiral, Curve } kind = Kind::Line;
    PlanPoint start, end, pi, centre;
    double length = kNaN;
    double station = kNaN;
    double radius = kNaN; // the arc
    double radiusStart = kNaN, radiusEnd = kNaN, constant = kNaN;
    int rot = 0; // +1 ccw, −1 cw, 0 not given
    GivenDirection dir, dirStart, dirEnd;
    int index = 0;        // 1-based position in the CoordGeom, for messages
    std::string kindName; // as the file names it
};

double Distance(const PlanPoint& a, const PlanPoint& b) {
    return std::hypot(a.u - b.u, a.v - b.v);
}

double Heading(const PlanPoint& from, const PlanPoint& to) {
    return std::atan2(to.v - from.v, to.u - from.u);
}

double AngleGap(double a, double b) {
    return std::fabs(std::remainder(a - b, 2 * kPi));
}

// The whitespace-separated words of a text.
std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> out;
    std::size_t k = 0;
    const auto blank = [](char c) {
        return c == ' ' || c == '\t' || c == '\n' || c == '\r' || c == '\f' || c == '\v';
    };
    while (k < text.size()) {
        while (k < text.size() && blank(text[k]))
            ++k;
        std::size_t e = k;
        while (e < text.size() && !blank(text[e]))
            ++e;
        if (e > k) out.push_back(text.substr(k, e - k));
        k = e;
    }
    return out;
}

// A text of the file as a message shows it: on one line (control characters as blanks), at
// most 60 bytes cut before a character's first byte and then marked "…".
std::string OneLine(const std::string& text) {
    constexpr std::size_t kShown = 60;
    std::string out;
    std::size_t k = 0;
    for (; k < text.size(); ++k) {
        const auto c = static_cast<unsigned char>(text[k]);
        if (k >= kShown && (c & 0xC0) != 0x80) break;
        out += c < 0x20 || c == 0x7F ? ' ' : text[k];
    }
    if (k < text.size()) out += "…";
    return out;
}

// Converts the raw elements; false with `error` on the first fault. Counts the decimals the
// file's coordinates print.
class Converter {
  public:
    // `metres`: metres per linear unit of the file.
    Converter(const LandXmlRawFile& file, AngleUnit direction, double metres)
        : file_(file), direction_(direction), metres_(metres) {}

    // The most decimals a coordinate of the file printed so far.
    int CoordinateDecimals() const { return decimals_; }

    bool Convert(const LandXmlRawElement& raw, int index, Element& e, std::string& error) {
        e.index = index;
        e.kindName = OneLine(raw.kind);
        where_ = "Element " + std::to_string(index) + " (" + OneLine(raw.kind) + ")";
        if (raw.kind == "Line")
            e.kind = Element::Kind::Line;
        else if (raw.kind == "Spiral")
            e.kind = Element::Kind::Spiral;
        else if (raw.kind == "Curve")
            e.kind = Element::Kind::Curve;
        else
            return Fail(error, "Element osi „" + OneLine(raw.kind) + "” (pozycja " +
                                   std::to_string(index) +
                                   ") nie jest obsługiwany; obsługiwane są Line, Spiral i Curve.");
        ok_ = true;
        e.start = Point(raw, "Start", true);
        e.end = Point(raw, "End", true);
        if (e.kind == Element::Kind::Spiral) e.pi = Point(raw, "PI", true);
        if (e.kind == Element::Kind::Curve) e.centre = Point(raw, "Center", true);
        e.length = Number(raw, "length");
        e.station = Number(raw, "staStart");
        e.radius = Number(raw, "radius");
        e.radiusStart = Number(raw, "radiusStart");
        e.radiusEnd = Number(raw, "radiusEnd");
        e.constant = Number(raw, "constant");
        e.dir = Direction(raw, "dir");
        e.dirStart = Direction(raw, "dirStart");
        e.dirEnd = Direction(raw, "dirEnd");
        const std::string rot = Value(raw.attributes, "rot");
        if (rot == "cw")
            e.rot = -1;
        else if (rot == "ccw")
            e.rot = 1;
        else if (!rot.empty())
            Bad("kierunek skrętu rot=\"" + OneLine(rot) + "\"");
        const std::string spiType = Value(raw.attributes, "spiType");
        if (e.kind == Element::Kind::Spiral && !spiType.empty() && spiType != "clothoid") {
            return Fail(error, where_ + ": krzywa przejściowa typu „" + OneLine(spiType) +
                                   "” nie jest obsługiwana (tylko klotoida).");
        }
        const std::string crvType = Value(raw.attributes, "crvType");
        if (e.kind == Element::Kind::Curve && !crvType.empty() && crvType != "arc") {
            return Fail(error, where_ + ": łuk określony jako „" + OneLine(crvType) +
                                   "” nie jest obsługiwany.");
        }
        if (!ok_) return Fail(error, message_);
        return true;
    }

  private:
    bool Fail(std::string& error, const std::string& message) {
        error = message;
        return false;
    }
    void Bad(const std::string& what) {
        if (!ok_) return;
        ok_ = false;
        message_ = where_ + ": niepoprawna wartość: " + what + ".";
    }

    // A finite number, or INF for a radius; NaN when absent.
    double Number(const LandXmlRawElement& raw, const std::string& name) {
        const std::string text = Value(raw.attributes, name);
        if (text.empty()) return kNaN;
        if (EqualsIgnoringCase(text, "INF") && name.rfind("radius", 0) == 0) return kInf;
        const std::optional<double> v = FileNumber(text);
        if (!v || !std::isfinite(*v)) {
            Bad(name + "=\"" + OneLine(text) + "\"");
            return kNaN;
        }
        return *v * metres_; // every number read so is a length or a station
    }

    // A direction of the file in its unit; its convention is decided for the whole file later.
    GivenDirection Direction(const LandXmlRawElement& raw, const std::string& name) {
        const std::string text = Value(raw.attributes, name);
        if (text.empty()) return {};
        const std::optional<FileAngle> a = ReadFileAngle(text, direction_);
        if (!a) Bad(name + "=\"" + OneLine(text) + "\"");
        return {OneLine(text), a};
    }

    // Digits after the point of a coordinate, an exponent counted ("1.5e2": 0).
    void Count(const std::string& text) {
        const std::size_t e = text.find_first_of("eE");
        const std::size_t point = text.find('.');
        int d = point == std::string::npos || point > e
                    ? 0
                    : static_cast<int>(std::min(e, text.size()) - point - 1);
        if (e != std::string::npos) d -= std::atoi(text.c_str() + e + 1);
        decimals_ = std::max(decimals_, std::clamp(d, 0, 12));
    }

    PlanPoint Point(const LandXmlRawElement& raw, const std::string& name, bool required) {
        std::string text = Value(raw.points, name);
        if (text.empty() && raw.refs.count(name))
            text = Value(file_.cgPoints, Value(raw.refs, name));
        if (text.empty()) {
            if (required) Bad("brak punktu " + name);
            return {};
        }
        const std::vector<std::string> parts = Words(text);
        const std::optional<double> n = parts.size() >= 2 ? FileNumber(parts[0]) : std::nullopt;
        const std::optional<double> east = parts.size() >= 2 ? FileNumber(parts[1]) : std::nullopt;
        if (parts.size() > 3 || !n || !east || !std::isfinite(*n) || !std::isfinite(*east)) {
            Bad("punkt " + name + " „" + OneLine(text) + "”");
            return {};
        }
        const double north = *n * metres_, easting = *east * metres_;
        // No survey system reaches farther: such a point is no point of a road.
        if (!CoordinateWithinBounds(north) || !CoordinateWithinBounds(easting)) {
            Bad("punkt " + name + " „" + OneLine(text) + "” poza zakresem ±1·10⁹ m");
            return {};
        }
        Count(parts[0]);
        Count(parts[1]);
        return {easting, north};
    }

    const LandXmlRawFile& file_;
    AngleUnit direction_;
    double metres_;
    int decimals_ = 0;
    bool ok_ = true;
    std::string where_;
    std::string message_;
};

// Travel direction at the ends of an arc: the radius turned a quarter towards the turn.
double ArcHeading(const PlanPoint& at, const PlanPoint& centre, int rot) {
    return std::atan2(at.v - centre.v, at.u - centre.u) + rot * kPi / 2;
}

// The element's direction attributes beside the directions its points give.
void SampleDirections(const Element& e, const Checks& c, std::vector<DirectionSample>& out) {
    const auto add = [&](const GivenDirection& d, const char* name, double actual, double reach) {
        if (!d.angle) return;
        out.push_back({"Element " + std::to_string(e.index) + " (" + e.kindName + ")", name, d.text,
                       *d.angle, actual, std::max(reach, 1.0), c.tolerance});
    };
    switch (e.kind) {
    case Element::Kind::Line:
        add(e.dir, "dir", Heading(e.start, e.end), e.length);
        break;
    case Element::Kind::Curve:
        add(e.dirStart, "dirStart", ArcHeading(e.start, e.centre, e.rot), e.length);
        add(e.dirEnd, "dirEnd", ArcHeading(e.end, e.centre, e.rot), e.length);
        break;
    case Element::Kind::Spiral:
        // The tangents at both ends run through PI.
        add(e.dirStart, "dirStart", Heading(e.start, e.pi), e.length);
        add(e.dirEnd, "dirEnd", Heading(e.pi, e.end), e.length);
        break;
    }
}

// Checks one element's own measures against its points; empty when they agree.
// `station`: where the element starts (the file's, or following on), for messages.
std::string CheckElement(Element& e, const Checks& c, double station) {
    const double tolerance = c.tolerance;
    const std::string where = "Element " + std::to_string(e.index);
    const auto off = [&](const std::string& what, double by) {
        return where + ": " + what + " różni się od geometrii o " + Num(by, c.sep) + " m.";
    };
    const double chord = Distance(e.start, e.end);
    switch (e.kind) {
    case Element::Kind::Line: {
        if (chord < tolerance) return where + ": odcinek prosty nie ma długości.";
        if (!std::isnan(e.length) && std::fabs(e.length - chord) > tolerance)
            return off("długość", std::fabs(e.length - chord));
        e.length = chord;
        return {};
    }
    case Element::Kind::Curve: {
        const double r1 = Distance(e.start, e.centre);
        const double r2 = Distance(e.end, e.centre);
        if (std::fabs(r1 - r2) > tolerance) return off("promień końca łuku", std::fabs(r1 - r2));
        if (!std::isnan(e.radius) && std::fabs(e.radius - r1) > tolerance)
            return off("promień", std::fabs(e.radius - r1));
        if (std::isnan(e.radius)) e.radius = r1;
        if (!(e.radius > 0.1) || std::isinf(e.radius)) return where + ": łuk nie ma promienia.";
        const double a1 = std::atan2(e.start.v - e.centre.v, e.start.u - e.centre.u);
        const double a2 = std::atan2(e.end.v - e.centre.v, e.end.u - e.centre.u);
        double sweep = std::remainder(a2 - a1, 2 * kPi); // ccw positive
        if (e.rot == 0) e.rot = sweep >= 0 ? 1 : -1;
        if (e.rot > 0 && sweep < 0) sweep += 2 * kPi;
        if (e.rot < 0 && sweep > 0) sweep -= 2 * kPi;
        const double length = e.radius * std::fabs(sweep);
        if (!std::isnan(e.length) && std::fabs(e.length - length) > tolerance)
            return off("długość łuku", std::fabs(e.length - length));
        e.length = length;
        return {};
    }
    case Element::Kind::Spiral: {
        const bool startInf = std::isinf(e.radiusStart);
        const bool endInf = std::isinf(e.radiusEnd);
        if (startInf == endInf)
            return where + " (pikieta " + PolishStation(station, c.sep) + "): " +
                   (startInf ? std::string("klotoida bez łuku")
                             : "klotoida między dwoma łukami (R " + Num(e.radiusStart, c.sep, 2) +
                                   " i " + Num(e.radiusEnd, c.sep, 2) + ")") +
                   " nie mieści się w trasie; obsługiwana jest tylko klotoida między prostą "
                   "a łukiem (radiusStart albo radiusEnd równy INF).";
        const double R = startInf ? e.radiusEnd : e.radiusStart;
        if (!(R > 0.1)) return where + ": klotoida nie ma promienia.";
        // Neither length nor A: the clothoid turns its tangent by τ = L / (2R) between Start–PI
        // and PI–End, so L = 2Rτ; the curve laid into the tangents checks it.
        if (std::isnan(e.constant) && std::isnan(e.length))
            e.length = 2 * R * AngleGap(Heading(e.start, e.pi), Heading(e.pi, e.end));
        if (std::isnan(e.constant)) e.constant = std::sqrt(R * e.length);
        if (std::isnan(e.length)) e.length = e.constant * e.constant / R;
        if (std::fabs(e.constant * e.constant / R - e.length) > tolerance)
            return off("długość (A² = R·L)", std::fabs(e.constant * e.constant / R - e.length));
        return {};
    }
    }
    return {};
}

// Where two lines (point, heading) meet; nullopt when they are parallel.
std::optional<PlanPoint> Meet(const PlanPoint& a, double ha, const PlanPoint& b, double hb) {
    const double du = std::cos(ha), dv = std::sin(ha), eu = std::cos(hb), ev = std::sin(hb);
    const double det = du * ev - dv * eu;
    if (std::fabs(det) < 1e-9) return std::nullopt;
    const double t = ((b.u - a.u) * ev - (b.v - a.v) * eu) / det;
    return PlanPoint{a.u + t * du, a.v + t * dv};
}

// The heading of the tangent at one end of a curve: that of the straight there (`line`, if
// any) when it is longer than the curve's own baseline `own` there (a clothoid's Start–PI, an
// arc's radius), else the curve's own `heading`: rounded coordinates turn the shorter baseline
// more. Nothing when the two disagree by more than `tolerance` over the shorter baseline.
std::optional<double> TangentHeading(const Element* line, double heading, double own,
                                     double tolerance) {
    if (!line) return heading;
    const double lineHeading = Heading(line->start, line->end);
    if (AngleGap(lineHeading, heading) * std::min(line->length, own) > tolerance)
        return std::nullopt;
    return line->length > own ? lineHeading : heading;
}

const MainPoint* Named(const ExactAlignment& axis, const char* name) {
    for (const MainPoint& m : axis.MainPoints()) {
        if (m.name == name) return &m;
    }
    return nullptr;
}

// The curve group of elements [first, last] (no line among them) with the straights around
// it; empty with `error` when it is no clothoid–arc–clothoid (the arc possibly of no length)
// or lone arc, or its geometry disagrees with the curve laid into its tangents.
std::optional<LandXmlCurveGroup> GroupOf(const std::vector<Element>& els, std::size_t first,
                                         std::size_t last, const Checks& c, Deviation& worst,
                                         std::string& error) {
    const double tolerance = c.tolerance;
    const std::size_t n = last - first + 1;
    const Element& a = els[first];
    const Element& b = els[last];
    const bool arcOnly = n == 1 && a.kind == Element::Kind::Curve;
    const bool threePart =
        n == 3 && a.kind == Element::Kind::Spiral && els[first + 1].kind == Element::Kind::Curve &&
        b.kind == Element::Kind::Spiral && std::isinf(a.radiusStart) && std::isinf(b.radiusEnd);
    // Clothoids meeting at the crown: the arc between them has no length.
    const bool crown = n == 2 && a.kind == Element::Kind::Spiral &&
                       b.kind == Element::Kind::Spiral && std::isinf(a.radiusStart) &&
                       std::isinf(b.radiusEnd) &&
                       std::fabs(a.radiusEnd - b.radiusStart) <= tolerance;
    if (!arcOnly && !threePart && !crown) {
        error = "Elementy " + std::to_string(a.index) + "–" + std::to_string(b.index) +
                " osi (od pikiety " + PolishStation(a.station, c.sep) +
                ") nie tworzą układu, który projekt przyjmuje: klotoida–łuk–klotoida albo "
                "sam łuk między prostymi.";
        return std::nullopt;
    }
    // The arc: its radius, turn (+1 ccw), ends and the element that names it.
    const Element& arcElement = arcOnly ? a : crown ? a : els[first + 1];
    const double radius = crown ? a.radiusEnd : arcElement.radius;
    const int rot = crown ? (a.rot != 0 ? a.rot : b.rot) : arcElement.rot;
    const PlanPoint arcStart = crown ? a.end : arcElement.start;
    const PlanPoint arcEnd = crown ? b.start : arcElement.end;
    const Element* before =
        first > 0 && els[first - 1].kind == Element::Kind::Line ? &els[first - 1] : nullptr;
    const Element* after = last + 1 < els.size() && els[last + 1].kind == Element::Kind::Line
                               ? &els[last + 1]
                               : nullptr;
    const auto h1 =
        arcOnly
            ? TangentHeading(before, ArcHeading(a.start, a.centre, a.rot), a.radius, tolerance)
            : TangentHeading(before, Heading(a.start, a.pi), Distance(a.start, a.pi), tolerance);
    const auto h2 =
        arcOnly ? TangentHeading(after, ArcHeading(b.end, b.centre, b.rot), b.radius, tolerance)
                : TangentHeading(after, Heading(b.pi, b.end), Distance(b.pi, b.end), tolerance);
    if (!h1 || !h2) {
        error = "Prosta (element " + std::to_string((h1 ? after : before)->index) +
                ") nie leży na stycznej łuku.";
        return std::nullopt;
    }
    const auto w = Meet(a.start, *h1, b.end, *h2);
    if (!w) {
        error = "Styczne łuku od elementu " + std::to_string(a.index) + " są równoległe.";
        return std::nullopt;
    }
    LandXmlCurveGroup g;
    g.w = *w;
    g.R = radius;
    g.A1 = arcOnly ? 0 : a.constant;
    g.A2 = arcOnly ? 0 : b.constant;
    g.startStation = a.station;
    g.endStation = b.station + b.length;
    g.p1 = a.start;
    g.p1Station = a.station;
    if (before) {
        g.p1 = before->start;
        g.p1Station = before->station;
    }
    g.p2 = after ? after->end : b.end;
    // The curve a design lays into these tangents must be the file's.
    const auto axis = ExactAlignment::Build({g.p1, g.w, g.p2, g.R, g.A1, g.A2, 0});
    if (!axis) {
        error =
            "Łuku od elementu " + std::to_string(a.index) + " nie da się wpisać w jego styczne.";
        return std::nullopt;
    }
    if (rot != 0 && axis->CurveTurn() != (rot > 0 ? Turn::Left : Turn::Right)) {
        error = "Łuk (element " + std::to_string(arcElement.index) +
                ") skręca przeciwnie do swoich stycznych.";
        return std::nullopt;
    }
    struct Check {
        const char* name;
        PlanPoint file;
    };
    const std::vector<Check> checks =
        arcOnly ? std::vector<Check>{{"PŁK", arcStart}, {"KŁK", arcEnd}}
                : std::vector<Check>{
                      {"PK1", a.start}, {"PŁK", arcStart}, {"KŁK", arcEnd}, {"KK2", b.end}};
    for (const Check& check : checks) {
        const MainPoint* m = Named(*axis, check.name);
        const double off = m ? Distance(m->point, check.file) : kInf;
        if (!(off <= tolerance)) {
            error = "Geometria łuku od elementu " + std::to_string(a.index) +
                    " jest niespójna: punkt " + check.name + " leży " +
                    (std::isfinite(off) ? Num(off, c.sep) : std::string("∞")) +
                    " m od miejsca wynikającego ze stycznych, R i A (tolerancja pliku " +
                    Num(tolerance, c.sep) + " m).";
            return std::nullopt;
        }
        if (off > worst.metres)
            worst = {off, std::string(check.name) + " łuku od elementu " + std::to_string(a.index)};
    }
    const auto number = [&](double v) { return Num(v, c.sep, 2); };
    const std::string curve =
        arcOnly ? "łuk R = " + number(g.R)
                : "A1 = " + number(g.A1) + ", R = " + number(g.R) + ", A2 = " + number(g.A2);
    g.label = PolishStation(g.startStation, c.sep) + " – " + PolishStation(g.endStation, c.sep) +
              ": " + curve;
    return g;
}

// Whether a curve ends with element `e` and the next, `next` (no line), begins another: a
// clothoid ending on its tangent, or an arc followed by a clothoid leaving its tangent or by
// another arc.
bool CurveEndsAt(const Element& e, const Element& next) {
    if (e.kind == Element::Kind::Spiral) return std::isinf(e.radiusEnd);
    return e.kind == Element::Kind::Curve &&
           (next.kind == Element::Kind::Curve ||
            (next.kind == Element::Kind::Spiral && std::isinf(next.radiusStart)));
}

// Stations of the elements: the file's staStart where given, else following on.
void FollowOnStations(std::vector<Element>& els, double start) {
    double s = start;
    for (Element& e : els) {
        if (std::isnan(e.station)) e.station = s;
        s = e.station + e.length;
    }
}

// Why the arc `e` followed directly by the arc `next` is no pair of curves a route holds: a
// compound curve, turning the same way with another radius (beyond the file's tolerance);
// empty for arcs a route's vertices hold (a reverse curve, or one circle in two elements).
std::string CompoundCurveFault(const Element& e, const Element& next, const Checks& c) {
    if (e.kind != Element::Kind::Curve || next.kind != Element::Kind::Curve) return {};
    if (e.rot != next.rot || std::fabs(e.radius - next.radius) <= c.tolerance) return {};
    return "Elementy " + std::to_string(e.index) + " i " + std::to_string(next.index) +
           " (pikieta " + PolishStation(next.station, c.sep) + "): łuk koszowy — łuk R " +
           Num(e.radius, c.sep, 2) + " przechodzi w łuk R " + Num(next.radius, c.sep, 2) +
           " bez prostej ani klotoidy; wierzchołek trasy ma jeden promień, więc takiego łuku "
           "nie da się przyjąć.";
}

// The design speed in force at station `at` (m): the speed of the last DesignSpeed that
// starts there or before (one without a station from the start); 0 without any. `metres`
// converts its station, `kmh` its speed.
double SpeedAt(const std::vector<LandXmlRawSpeed>& speeds, double at, double metres, double kmh,
               double tolerance) {
    double speed = 0;
    double from = -kInf;
    for (const LandXmlRawSpeed& s : speeds) {
        const std::optional<double> v = FileNumber(s.speed);
        const std::optional<double> start =
            s.staStart.empty() ? std::optional<double>(-kInf) : FileNumber(s.staStart);
        if (!v || !(*v > 0) || !std::isfinite(*v) || !start) continue;
        const double startMetres = std::isinf(*start) ? *start : *start * metres;
        if (startMetres <= at + tolerance && startMetres >= from) {
            from = startMetres;
            speed = *v * kmh;
        }
    }
    return speed;
}

// Converts every element of an alignment; false with `error` on the first fault.
bool ConvertAll(Converter& convert, const LandXmlRawAlignment& raw, std::vector<Element>& els,
                std::string& error) {
    int index = 0;
    for (const LandXmlRawElement& r : raw.elements) {
        Element e;
        if (!convert.Convert(r, ++index, e, error)) return false;
        els.push_back(e);
    }
    return true;
}

// The curve groups of one alignment's elements after their checks; its direction attributes
// into `samples`, the largest deviation of a main point into `worst`.
bool GroupsOf(const LandXmlRawAlignment& raw, bool severalAlignments, double metres, double kmh,
              std::vector<Element>& els, const Checks& c, Deviation& worst,
              std::vector<DirectionSample>& samples, std::vector<LandXmlCurveGroup>& groups,
              std::string& error) {
    std::optional<double> start = FileNumber(raw.staStart);
    if (start) *start *= metres;
    double running = start && CoordinateWithinBounds(*start) ? *start : 0.0;
    for (Element& e : els) {
        const double at = std::isnan(e.station) ? running : e.station;
        error = CheckElement(e, c, at);
        if (!error.empty()) return false;
        SampleDirections(e, c, samples);
        running = at + e.length;
    }
    FollowOnStations(els, start && CoordinateWithinBounds(*start) ? *start : 0.0);
    for (const Element& e : els) {
        // A station as far off as no road reaches: the file is not taken.
        if (!CoordinateWithinBounds(e.station)) {
            error = "Element " + std::to_string(e.index) + ": pikieta " + Num(e.station, c.sep) +
                    " m poza zakresem ±1·10⁹ m.";
            return false;
        }
    }
    for (std::size_t i = 1; i < els.size(); ++i) {
        const double gap = Distance(els[i - 1].end, els[i].start);
        if (gap > c.tolerance) {
            error = "Elementy " + std::to_string(i) + " i " + std::to_string(i + 1) +
                    " osi nie stykają się (przerwa " + Num(gap, c.sep) + " m).";
            return false;
        }
        error = CompoundCurveFault(els[i - 1], els[i], c);
        if (!error.empty()) return false;
    }
    for (std::size_t i = 0; i < els.size();) {
        if (els[i].kind == Element::Kind::Line) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < els.size() && els[j + 1].kind != Element::Kind::Line &&
               !CurveEndsAt(els[j], els[j + 1]))
            ++j;
        auto g = GroupOf(els, i, j, c, worst, error);
        if (!g) return false;
        g->alignment = raw.name;
        g->designSpeed = SpeedAt(raw.speeds, g->startStation, metres, kmh, c.tolerance);
        if (severalAlignments) g->label = OneLine(raw.name) + ": " + g->label;
        groups.push_back(*g);
        i = j + 1;
    }
    return true;
}

// Two units of the last decimal `decimals` (of a unit of `metres` m), within the tolerance's
// bounds.
double ToleranceOf(int decimals, double metres) {
    return std::clamp(2 * std::pow(10.0, -decimals) * metres, kMinTolerance, kMaxTolerance);
}

// Metres per linear unit of the file: metres, international feet, US survey feet
// (1200/3937 m); 0 for any other unit. The unit's summary line, empty for metres.
std::pair<double, std::string> LinearUnit(const std::string& unit) {
    if (unit == "meter") return {1.0, {}};
    if (unit == "foot" || unit == "internationalFoot")
        return {0.3048, "Jednostki: stopy międzynarodowe (0,3048 m), przeliczone na metry (także "
                        "współrzędne i pikiety)."};
    if (unit == "USSurveyFoot")
        return {1200.0 / 3937.0, "Jednostki: stopy geodezyjne USA (1200/3937 m), przeliczone na "
                                 "metry (także współrzędne i pikiety)."};
    return {0.0, {}};
}

} // namespace

LandXmlCurves CurveGroupsOf(const LandXmlRawFile& file, char sep) {
    LandXmlCurves result;
    const auto [metres, unitLine] = LinearUnit(file.linearUnit);
    if (metres == 0) {
        result.error = "Jednostka długości „" + OneLine(file.linearUnit) +
                       "” nie jest obsługiwana (metry, stopy międzynarodowe, stopy geodezyjne "
                       "USA).";
        return result;
    }
    const std::optional<AngleUnit> angle = AngleUnitNamed(file.angularUnit);
    const std::optional<AngleUnit> direction = AngleUnitNamed(file.directionUnit);
    if (!angle || !direction) {
        result.error = "Jednostka kątów „" +
                       OneLine(!angle ? file.angularUnit : file.directionUnit) +
                       "” nie jest obsługiwana (radiany, grady, stopnie dziesiętne, dd.mm.ss).";
        return result;
    }
    Converter convert(file, *direction, metres);
    std::vector<std::vector<Element>> elements(file.alignments.size());
    for (std::size_t k = 0; k < file.alignments.size(); ++k) {
        if (!ConvertAll(convert, file.alignments[k], elements[k], result.error)) return result;
    }
    const Checks checks{ToleranceOf(convert.CoordinateDecimals(), metres), sep};
    Deviation worst;
    std::vector<DirectionSample> samples;
    bool anyElement = false;
    for (std::size_t k = 0; k < file.alignments.size(); ++k) {
        anyElement = anyElement || !elements[k].empty();
        // Speeds in km/h, in an Imperial file in miles per hour.
        const double kmh = file.imperial ? 1.609344 : 1.0;
        if (!GroupsOf(file.alignments[k], file.alignments.size() > 1, metres, kmh, elements[k],
                      checks, worst, samples, result.groups, result.error)) {
            result.groups.clear();
            return result;
        }
    }
    result.route = file.application == kOwnApplication && file.alignments.size() == 1;
    if (!anyElement) {
        result.error = "Plik LandXML nie zawiera osi (elementu Alignment z geometrią CoordGeom).";
    } else if (result.groups.empty()) {
        result.error = "Oś w pliku LandXML nie ma łuku: same proste nie tworzą projektu.";
    }
    if (!result.error.empty()) return result;
    const DirectionFinding found = DetectDirections(samples, sep);
    result.directions = found.convention;
    result.tolerance = checks.tolerance;
    result.largestDeviation = worst.metres;
    result.summary.push_back(DirectionSummary(found, *direction));
    result.summary.push_back(
        "Największa odchyłka punktu głównego od krzywej wyznaczonej ze stycznych, R i A: " +
        Num(worst.metres, sep, 4) + " m" + (worst.what.empty() ? "" : " (" + worst.what + ")") +
        "; tolerancja pliku " + Num(checks.tolerance, sep) + " m.");
    if (!unitLine.empty()) result.summary.push_back(unitLine);
    result.warnings = found.misfits;
    return result;
}

} // namespace vz
