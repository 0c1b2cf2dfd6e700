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
#include "exports/setting_out.h"
#include "geometry/exact_alignment.h"
#include "geometry/numtext.h"

namespace vz {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Geometry of the file may disagree with itself and with the design by this much, m.
constexpr double kTolerance = 1e-3;

// A number of a message: `decimals` places and at most 12 significant digits, a point.
std::string Num(double v, int decimals = 3) {
    return FormatFixed(v, decimals, 12, '.');
}

std::string Decimal(double v, int decimals) {
    return FormatFixed(v, decimals, 12, ',');
}

std::string Station(double s) {
    return PolishStation(s, ',');
}

std::string Value(const std::map<std::string, std::string>& m, const std::string& key) {
    const auto it = m.find(key);
    return it == m.end() ? std::string() : it->second;
}

// A decimal of the file (a point, an optional exponent); nothing when it does not read.
std::optional<double> FileNumber(const std::string& text) {
    return ParseDecimal(text, '.');
}

// Radians per unit of an angular or direction unit of the file; 0 when it is not taken.
double RadiansPer(const std::string& unit) {
    if (unit == "radians") return 1.0;
    if (unit == "grads") return kPi / 200.0;
    if (unit == "decimal degrees") return kPi / 180.0;
    return 0.0;
}

bool EqualsIgnoringCase(const std::string& a, const char* b) {
    return std::equal(a.begin(), a.end(), b, b + std::char_traits<char>::length(b),
                      [](char x, char y) { return std::tolower(x) == std::tolower(y); });
}

// One element in survey coordinates and radians; directions as plan direction angles.
struct Element {
    enum class Kind { Line, Spiral, Curve } kind = Kind::Line;
    PlanPoint start, end, pi, centre;
    double length = kNaN;
    double station = kNaN;
    double radius = kNaN; // the arc
    double radiusStart = kNaN, radiusEnd = kNaN, constant = kNaN;
    int rot = 0; // +1 ccw, −1 cw, 0 not given
    double dir = kNaN, dirStart = kNaN, dirEnd = kNaN;
    int index = 0; // 1-based position in the CoordGeom, for messages
};

double Distance(const PlanPoint& a, const PlanPoint& b) {
    return std::hypot(a.u - b.u, a.v - b.v);
}

double Heading(const PlanPoint& from, const PlanPoint& to) {
    return std::atan2(to.v - from.v, to.u - from.u);
}

double AngleGap(double a, double b) {
    const double d = std::remainder(a - b, 2 * kPi);
    return std::fabs(d);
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

// Converts the raw elements; false with `error` on the first fault.
class Converter {
  public:
    // `direction`: radians per unit of the file's directions.
    Converter(const LandXmlRawFile& file, double direction) : file_(file), direction_(direction) {}

    bool Convert(const LandXmlRawElement& raw, int index, Element& e, std::string& error) {
        e.index = index;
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
        return *v;
    }

    // A direction of the file (counter-clockwise from north) as a plan direction angle.
    double Direction(const LandXmlRawElement& raw, const std::string& name) {
        const double d = Number(raw, name);
        return std::isnan(d) ? kNaN : d * direction_ + kPi / 2;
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
        // No survey system reaches farther: such a point is no point of a road.
        if (!CoordinateWithinBounds(*n) || !CoordinateWithinBounds(*east)) {
            Bad("punkt " + name + " „" + OneLine(text) + "” poza zakresem ±1·10⁹ m");
            return {};
        }
        return {*east, *n};
    }

    const LandXmlRawFile& file_;
    double direction_;
    bool ok_ = true;
    std::string where_;
    std::string message_;
};

// Travel direction at the ends of an arc: the radius turned a quarter towards the turn.
double ArcHeading(const PlanPoint& at, const PlanPoint& centre, int rot) {
    return std::atan2(at.v - centre.v, at.u - centre.u) + rot * kPi / 2;
}

// The file's start and end directions of a curved element against those of its points: an
// error of direction times the element's length must stay within the tolerance.
std::string CheckDirections(const Element& e, double start, double end, const std::string& where) {
    const double reach = std::max(e.length, 1.0);
    for (const auto& [given, actual, name] :
         {std::tuple{e.dirStart, start, "dirStart"}, std::tuple{e.dirEnd, end, "dirEnd"}}) {
        if (!std::isnan(given) && AngleGap(given, actual) * reach > kTolerance) {
            return where + ": kierunek " + name + " różni się od geometrii (" +
                   Num(AngleGap(given, actual) * reach) + " m na długości elementu).";
        }
    }
    return {};
}

// Checks one element's own measures against its points; empty when they agree.
std::string CheckElement(Element& e) {
    const std::string where = "Element " + std::to_string(e.index);
    const auto off = [&](const std::string& what, double by) {
        return where + ": " + what + " różni się od geometrii o " + Num(by) + " m.";
    };
    const double chord = Distance(e.start, e.end);
    switch (e.kind) {
    case Element::Kind::Line: {
        if (chord < kTolerance) return where + ": odcinek prosty nie ma długości.";
        if (!std::isnan(e.length) && std::fabs(e.length - chord) > kTolerance)
            return off("długość", std::fabs(e.length - chord));
        if (!std::isnan(e.dir) && AngleGap(e.dir, Heading(e.start, e.end)) * chord > kTolerance)
            return off("kierunek (na końcu)", AngleGap(e.dir, Heading(e.start, e.end)) * chord);
        e.length = chord;
        return {};
    }
    case Element::Kind::Curve: {
        const double r1 = Distance(e.start, e.centre);
        const double r2 = Distance(e.end, e.centre);
        if (std::fabs(r1 - r2) > kTolerance) return off("promień końca łuku", std::fabs(r1 - r2));
        if (!std::isnan(e.radius) && std::fabs(e.radius - r1) > kTolerance)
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
        if (!std::isnan(e.length) && std::fabs(e.length - length) > kTolerance)
            return off("długość łuku", std::fabs(e.length - length));
        e.length = length;
        return CheckDirections(e, ArcHeading(e.start, e.centre, e.rot),
                               ArcHeading(e.end, e.centre, e.rot), where);
    }
    case Element::Kind::Spiral: {
        const bool startInf = std::isinf(e.radiusStart);
        const bool endInf = std::isinf(e.radiusEnd);
        if (startInf == endInf)
            return where + ": obsługiwana jest tylko klotoida między prostą a łukiem "
                           "(radiusStart albo radiusEnd równy INF).";
        const double R = startInf ? e.radiusEnd : e.radiusStart;
        if (!(R > 0.1)) return where + ": klotoida nie ma promienia.";
        if (std::isnan(e.constant) && std::isnan(e.length))
            return where + ": klotoida nie ma ani długości, ani parametru A.";
        if (std::isnan(e.constant)) e.constant = std::sqrt(R * e.length);
        if (std::isnan(e.length)) e.length = e.constant * e.constant / R;
        if (std::fabs(e.constant * e.constant / R - e.length) > kTolerance)
            return off("długość (A² = R·L)", std::fabs(e.constant * e.constant / R - e.length));
        // The tangents at both ends run through PI.
        return CheckDirections(e, Heading(e.start, e.pi), Heading(e.pi, e.end), where);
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

double DistanceToLine(const PlanPoint& p, const PlanPoint& on, double heading) {
    return std::fabs(-(p.u - on.u) * std::sin(heading) + (p.v - on.v) * std::cos(heading));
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
                                         std::size_t last, std::string& error) {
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
                       std::fabs(a.radiusEnd - b.radiusStart) <= kTolerance;
    if (!arcOnly && !threePart && !crown) {
        error = "Elementy " + std::to_string(a.index) + "–" + std::to_string(b.index) +
                " osi nie tworzą układu, który projekt przyjmuje: klotoida–łuk–klotoida albo "
                "sam łuk między prostymi.";
        return std::nullopt;
    }
    // The arc: its radius, turn (+1 ccw), ends and the element that names it.
    const Element& arcElement = arcOnly ? a : crown ? a : els[first + 1];
    const double radius = crown ? a.radiusEnd : arcElement.radius;
    const int rot = crown ? (a.rot != 0 ? a.rot : b.rot) : arcElement.rot;
    const PlanPoint arcStart = crown ? a.end : arcElement.start;
    const PlanPoint arcEnd = crown ? b.start : arcElement.end;
    const double h1 = arcOnly ? ArcHeading(a.start, a.centre, a.rot) : Heading(a.start, a.pi);
    const double h2 = arcOnly ? ArcHeading(b.end, b.centre, b.rot) : Heading(b.pi, b.end);
    const auto w = Meet(a.start, h1, b.end, h2);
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
    if (first > 0 && els[first - 1].kind == Element::Kind::Line) {
        const Element& line = els[first - 1];
        if (DistanceToLine(line.start, a.start, h1) > kTolerance) {
            error =
                "Prosta (element " + std::to_string(line.index) + ") nie leży na stycznej łuku.";
            return std::nullopt;
        }
        g.p1 = line.start;
        g.p1Station = line.station;
    }
    g.p2 = b.end;
    if (last + 1 < els.size() && els[last + 1].kind == Element::Kind::Line) {
        const Element& line = els[last + 1];
        if (DistanceToLine(line.end, b.end, h2) > kTolerance) {
            error =
                "Prosta (element " + std::to_string(line.index) + ") nie leży na stycznej łuku.";
            return std::nullopt;
        }
        g.p2 = line.end;
    }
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
    for (const Check& c : checks) {
        const MainPoint* m = Named(*axis, c.name);
        const double off = m ? Distance(m->point, c.file) : kInf;
        if (!(off <= kTolerance)) {
            error = "Geometria łuku od elementu " + std::to_string(a.index) +
                    " jest niespójna: punkt " + c.name + " leży " +
                    (std::isfinite(off) ? Num(off) : std::string("∞")) +
                    " m od miejsca wynikającego ze stycznych, R i A.";
            return std::nullopt;
        }
    }
    const std::string curve = arcOnly ? "łuk R = " + Decimal(g.R, 2)
                                      : "A1 = " + Decimal(g.A1, 2) + ", R = " + Decimal(g.R, 2) +
                                            ", A2 = " + Decimal(g.A2, 2);
    g.label = Station(g.startStation) + " – " + Station(g.endStation) + ": " + curve;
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

bool GroupsOf(const LandXmlRawFile& file, const LandXmlRawAlignment& raw, double direction,
              std::vector<LandXmlCurveGroup>& groups, std::string& error) {
    std::vector<Element> els;
    Converter convert(file, direction);
    int index = 0;
    for (const LandXmlRawElement& r : raw.elements) {
        Element e;
        if (!convert.Convert(r, ++index, e, error)) return false;
        error = CheckElement(e);
        if (!error.empty()) return false;
        els.push_back(e);
    }
    const std::optional<double> start = FileNumber(raw.staStart);
    FollowOnStations(els, start && CoordinateWithinBounds(*start) ? *start : 0.0);
    for (const Element& e : els) {
        // A station as far off as no road reaches: the file is not taken.
        if (!CoordinateWithinBounds(e.station)) {
            error = "Element " + std::to_string(e.index) + ": pikieta " + Num(e.station) +
                    " m poza zakresem ±1·10⁹ m.";
            return false;
        }
    }
    for (std::size_t i = 1; i < els.size(); ++i) {
        const double gap = Distance(els[i - 1].end, els[i].start);
        if (gap > kTolerance) {
            error = "Elementy " + std::to_string(i) + " i " + std::to_string(i + 1) +
                    " osi nie stykają się (przerwa " + Num(gap) + " m).";
            return false;
        }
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
        auto g = GroupOf(els, i, j, error);
        if (!g) return false;
        if (file.alignments.size() > 1) g->label = OneLine(raw.name) + ": " + g->label;
        groups.push_back(*g);
        i = j + 1;
    }
    return true;
}

} // namespace

LandXmlCurves CurveGroupsOf(const LandXmlRawFile& file) {
    LandXmlCurves result;
    if (file.imperial) {
        result.error = "Plik LandXML podaje jednostki imperialne; przyjmowane są tylko metry.";
        return result;
    }
    if (file.linearUnit != "meter") {
        result.error = "Jednostka długości „" + OneLine(file.linearUnit) +
                       "” nie jest obsługiwana (tylko metry).";
        return result;
    }
    const double angle = RadiansPer(file.angularUnit);
    const double direction = RadiansPer(file.directionUnit);
    if (angle == 0 || direction == 0) {
        result.error = "Jednostka kątów „" +
                       OneLine(angle == 0 ? file.angularUnit : file.directionUnit) +
                       "” nie jest obsługiwana (radiany, grady, stopnie dziesiętne).";
        return result;
    }
    bool anyElement = false;
    for (const LandXmlRawAlignment& a : file.alignments) {
        anyElement = anyElement || !a.elements.empty();
        if (!GroupsOf(file, a, direction, result.groups, result.error)) {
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
    return result;
}

} // namespace vz
