// LandXML import: the curve groups of a file's alignments and the design one of them sets.
#include "exports/landxml_import.h"

#include <QHash>
#include <QXmlStreamReader>
#include <cmath>
#include <limits>
#include <numbers>
#include <tuple>

#include "design/design.h"
#include "exports/setting_out.h"
#include "geometry/exact_alignment.h"

namespace vz {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kNaN = std::numeric_limits<double>::quiet_NaN();
constexpr double kInf = std::numeric_limits<double>::infinity();
// Geometry of the file may disagree with itself and with the design by this much, m.
constexpr double kTolerance = 1e-3;

// An element of a CoordGeom as the file states it, before units are applied.
struct RawElement {
    QString kind; // Line, Spiral, Curve or what else the file holds
    QHash<QString, QString> attributes;
    QHash<QString, QString> points; // Start, End, PI, Center: "northing easting" or a pntRef
    QHash<QString, QString> refs;
};

struct RawAlignment {
    QString name;
    QString staStart;
    std::vector<RawElement> elements;
};

struct RawFile {
    bool imperial = false;
    QString linearUnit = "meter";
    QString angularUnit = "radians";
    QString directionUnit = "radians";
    QHash<QString, QString> cgPoints;
    std::vector<RawAlignment> alignments;
};

QString Decimal(double v, int decimals, char sep) {
    QString s = QString::number(v, 'f', decimals);
    return s.replace('.', QLatin1Char(sep));
}

QString Station(double s) {
    return QString::fromStdString(PolishStation(s, ','));
}

// The child elements of one CoordGeom element: its points and the rest skipped.
RawElement ReadElement(QXmlStreamReader& r) {
    RawElement e;
    e.kind = r.name().toString();
    for (const QXmlStreamAttribute& a : r.attributes()) {
        e.attributes.insert(a.name().toString(), a.value().toString().trimmed());
    }
    while (r.readNextStartElement()) {
        const QString name = r.name().toString();
        if (name == "Start" || name == "End" || name == "PI" || name == "Center") {
            const QString ref = r.attributes().value("pntRef").toString();
            if (!ref.isEmpty()) e.refs.insert(name, ref);
            e.points.insert(name, r.readElementText().trimmed());
        } else {
            r.skipCurrentElement();
        }
    }
    return e;
}

void ReadCoordGeom(QXmlStreamReader& r, RawAlignment& alignment) {
    while (r.readNextStartElement())
        alignment.elements.push_back(ReadElement(r));
}

// Reads the parts of the document the import uses; false with `error` set when it is no
// LandXML document.
bool ReadRaw(const QByteArray& xml, RawFile& file, QString& error) {
    if (xml.trimmed().isEmpty()) {
        error = "Plik jest pusty.";
        return false;
    }
    QXmlStreamReader r(xml);
    if (!r.readNextStartElement()) {
        error = r.hasError() ? QString("Plik nie jest poprawnym dokumentem XML (wiersz %1: %2).")
                                   .arg(r.lineNumber())
                                   .arg(r.errorString())
                             : QString("Plik jest pusty.");
        return false;
    }
    if (r.name() != QLatin1String("LandXML")) {
        error = QString("To nie jest plik LandXML (główny element „%1”).").arg(r.name().toString());
        return false;
    }
    while (!r.atEnd()) {
        r.readNext();
        if (!r.isStartElement()) continue;
        const QStringView name = r.name();
        const QXmlStreamAttributes attrs = r.attributes();
        if (name == QLatin1String("Imperial")) {
            file.imperial = true;
        } else if (name == QLatin1String("Metric")) {
            if (attrs.hasAttribute("linearUnit"))
                file.linearUnit = attrs.value("linearUnit").toString();
            if (attrs.hasAttribute("angularUnit"))
                file.angularUnit = attrs.value("angularUnit").toString();
            if (attrs.hasAttribute("directionUnit"))
                file.directionUnit = attrs.value("directionUnit").toString();
        } else if (name == QLatin1String("CgPoint")) {
            const QString pointName = attrs.value("name").toString();
            file.cgPoints.insert(pointName, r.readElementText().trimmed());
        } else if (name == QLatin1String("Alignment")) {
            file.alignments.push_back(
                {attrs.value("name").toString(), attrs.value("staStart").toString(), {}});
        } else if (name == QLatin1String("CoordGeom") && !file.alignments.empty()) {
            ReadCoordGeom(r, file.alignments.back());
        }
    }
    if (r.hasError()) {
        error = QString("Plik nie jest poprawnym dokumentem XML (wiersz %1: %2).")
                    .arg(r.lineNumber())
                    .arg(r.errorString());
        return false;
    }
    return true;
}

// Radians per unit of an angular or direction unit of the file; 0 when it is not taken.
double RadiansPer(const QString& unit) {
    if (unit == "radians") return 1.0;
    if (unit == "grads") return kPi / 200.0;
    if (unit == "decimal degrees") return kPi / 180.0;
    return 0.0;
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

// Converts the raw elements; false with `error` on the first fault.
class Converter {
  public:
    // `direction`: radians per unit of the file's directions.
    Converter(const RawFile& file, double direction) : file_(file), direction_(direction) {}

    bool Convert(const RawElement& raw, int index, Element& e, QString& error) {
        e.index = index;
        where_ = QString("Element %1 (%2)").arg(index).arg(raw.kind);
        if (raw.kind == "Line")
            e.kind = Element::Kind::Line;
        else if (raw.kind == "Spiral")
            e.kind = Element::Kind::Spiral;
        else if (raw.kind == "Curve")
            e.kind = Element::Kind::Curve;
        else
            return Fail(error, QString("Element osi „%1” (pozycja %2) nie jest obsługiwany; "
                                       "obsługiwane są Line, Spiral i Curve.")
                                   .arg(raw.kind)
                                   .arg(index));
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
        const QString rot = raw.attributes.value("rot");
        if (rot == "cw")
            e.rot = -1;
        else if (rot == "ccw")
            e.rot = 1;
        else if (!rot.isEmpty())
            Bad(QString("kierunek skrętu rot=\"%1\"").arg(rot));
        const QString spiType = raw.attributes.value("spiType");
        if (e.kind == Element::Kind::Spiral && !spiType.isEmpty() && spiType != "clothoid") {
            return Fail(error, QString("%1: krzywa przejściowa typu „%2” nie jest obsługiwana "
                                       "(tylko klotoida).")
                                   .arg(where_)
                                   .arg(spiType));
        }
        const QString crvType = raw.attributes.value("crvType");
        if (e.kind == Element::Kind::Curve && !crvType.isEmpty() && crvType != "arc") {
            return Fail(error, QString("%1: łuk określony jako „%2” nie jest obsługiwany.")
                                   .arg(where_)
                                   .arg(crvType));
        }
        if (!ok_) return Fail(error, message_);
        return true;
    }

  private:
    bool Fail(QString& error, const QString& message) {
        error = message;
        return false;
    }
    void Bad(const QString& what) {
        if (!ok_) return;
        ok_ = false;
        message_ = QString("%1: niepoprawna wartość: %2.").arg(where_).arg(what);
    }

    // A finite number, or INF for a radius; NaN when absent.
    double Number(const RawElement& raw, const QString& name) {
        const QString text = raw.attributes.value(name);
        if (text.isEmpty()) return kNaN;
        if (text.compare("INF", Qt::CaseInsensitive) == 0 && name.startsWith("radius")) return kInf;
        bool ok = false;
        const double v = text.toDouble(&ok);
        if (!ok || !std::isfinite(v)) Bad(QString("%1=\"%2\"").arg(name, text));
        return ok && std::isfinite(v) ? v : kNaN;
    }

    // A direction of the file (counter-clockwise from north) as a plan direction angle.
    double Direction(const RawElement& raw, const QString& name) {
        const double d = Number(raw, name);
        return std::isnan(d) ? kNaN : d * direction_ + kPi / 2;
    }

    PlanPoint Point(const RawElement& raw, const QString& name, bool required) {
        QString text = raw.points.value(name);
        if (text.isEmpty() && raw.refs.contains(name)) {
            text = file_.cgPoints.value(raw.refs.value(name));
        }
        if (text.isEmpty()) {
            if (required) Bad(QString("brak punktu %1").arg(name));
            return {};
        }
        const QStringList parts = text.simplified().split(' ');
        bool okN = false, okE = false;
        const double n = parts.value(0).toDouble(&okN);
        const double east = parts.value(1).toDouble(&okE);
        if (parts.size() < 2 || parts.size() > 3 || !okN || !okE || !std::isfinite(n) ||
            !std::isfinite(east)) {
            Bad(QString("punkt %1 „%2”").arg(name, text.left(60)));
            return {};
        }
        return {east, n};
    }

    const RawFile& file_;
    double direction_;
    bool ok_ = true;
    QString where_;
    QString message_;
};

// Travel direction at the ends of an arc: the radius turned a quarter towards the turn.
double ArcHeading(const PlanPoint& at, const PlanPoint& centre, int rot) {
    return std::atan2(at.v - centre.v, at.u - centre.u) + rot * kPi / 2;
}

// The file's start and end directions of a curved element against those of its points: an
// error of direction times the element's length must stay within the tolerance.
QString CheckDirections(const Element& e, double start, double end, const QString& where) {
    const double reach = std::max(e.length, 1.0);
    for (const auto& [given, actual, name] :
         {std::tuple{e.dirStart, start, "dirStart"}, std::tuple{e.dirEnd, end, "dirEnd"}}) {
        if (!std::isnan(given) && AngleGap(given, actual) * reach > kTolerance) {
            return QString("%1: kierunek %2 różni się od geometrii (%3 m na długości elementu).")
                .arg(where, name)
                .arg(AngleGap(given, actual) * reach, 0, 'f', 3);
        }
    }
    return {};
}

// Checks one element's own measures against its points; empty when they agree.
QString CheckElement(Element& e) {
    const QString where = QString("Element %1").arg(e.index);
    const auto off = [&](const QString& what, double by) {
        return QString("%1: %2 różni się od geometrii o %3 m.").arg(where, what).arg(by, 0, 'f', 3);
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
// or lone arc, or its geometry
// disagrees with the curve laid into its tangents.
std::optional<LandXmlCurveGroup> GroupOf(const std::vector<Element>& els, std::size_t first,
                                         std::size_t last, QString& error) {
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
        error = QString("Elementy %1–%2 osi nie tworzą układu, który projekt przyjmuje: "
                        "klotoida–łuk–klotoida albo sam łuk między prostymi.")
                    .arg(a.index)
                    .arg(b.index);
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
        error = QString("Styczne łuku od elementu %1 są równoległe.").arg(a.index);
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
    if (first > 0) {
        const Element& line = els[first - 1];
        if (DistanceToLine(line.start, a.start, h1) > kTolerance) {
            error = QString("Prosta (element %1) nie leży na stycznej łuku.").arg(line.index);
            return std::nullopt;
        }
        g.p1 = line.start;
        g.p1Station = line.station;
    }
    g.p2 = b.end;
    if (last + 1 < els.size()) {
        const Element& line = els[last + 1];
        if (DistanceToLine(line.end, b.end, h2) > kTolerance) {
            error = QString("Prosta (element %1) nie leży na stycznej łuku.").arg(line.index);
            return std::nullopt;
        }
        g.p2 = line.end;
    }
    // The curve a design lays into these tangents must be the file's.
    const auto axis = ExactAlignment::Build({g.p1, g.w, g.p2, g.R, g.A1, g.A2, 0});
    if (!axis) {
        error = QString("Łuku od elementu %1 nie da się wpisać w jego styczne.").arg(a.index);
        return std::nullopt;
    }
    if (rot != 0 && axis->CurveTurn() != (rot > 0 ? Turn::Left : Turn::Right)) {
        error = QString("Łuk (element %1) skręca przeciwnie do swoich stycznych.")
                    .arg(arcElement.index);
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
            error = QString("Geometria łuku od elementu %1 jest niespójna: punkt %2 leży %3 m "
                            "od miejsca wynikającego ze stycznych, R i A.")
                        .arg(a.index)
                        .arg(QString::fromUtf8(c.name))
                        .arg(std::isfinite(off) ? QString::number(off, 'f', 3) : QString("∞"));
            return std::nullopt;
        }
    }
    const QString curve =
        arcOnly ? QString("łuk R = %1").arg(Decimal(g.R, 2, ','))
                : QString("A1 = %1, R = %2, A2 = %3")
                      .arg(Decimal(g.A1, 2, ','), Decimal(g.R, 2, ','), Decimal(g.A2, 2, ','));
    g.label = QString("%1 – %2: %3").arg(Station(g.startStation), Station(g.endStation), curve);
    return g;
}

// Stations of the elements: the file's staStart where given, else following on.
void FollowOnStations(std::vector<Element>& els, double start) {
    double s = start;
    for (Element& e : els) {
        if (std::isnan(e.station)) e.station = s;
        s = e.station + e.length;
    }
}

bool GroupsOf(const RawFile& file, const RawAlignment& raw, double direction,
              std::vector<LandXmlCurveGroup>& groups, QString& error) {
    std::vector<Element> els;
    Converter convert(file, direction);
    int index = 0;
    for (const RawElement& r : raw.elements) {
        Element e;
        if (!convert.Convert(r, ++index, e, error)) return false;
        error = CheckElement(e);
        if (!error.isEmpty()) return false;
        els.push_back(e);
    }
    bool okStart = false;
    const double start = raw.staStart.toDouble(&okStart);
    FollowOnStations(els, okStart && std::isfinite(start) ? start : 0.0);
    for (std::size_t i = 1; i < els.size(); ++i) {
        const double gap = Distance(els[i - 1].end, els[i].start);
        if (gap > kTolerance) {
            error = QString("Elementy %1 i %2 osi nie stykają się (przerwa %3 m).")
                        .arg(i)
                        .arg(i + 1)
                        .arg(gap, 0, 'f', 3);
            return false;
        }
    }
    for (std::size_t i = 0; i < els.size();) {
        if (els[i].kind == Element::Kind::Line) {
            ++i;
            continue;
        }
        std::size_t j = i;
        while (j + 1 < els.size() && els[j + 1].kind != Element::Kind::Line)
            ++j;
        auto g = GroupOf(els, i, j, error);
        if (!g) return false;
        if (file.alignments.size() > 1) g->label = raw.name + ": " + g->label;
        groups.push_back(*g);
        i = j + 1;
    }
    return true;
}

// A number for a field of the form: up to four decimals, trailing zeros dropped.
NumberInput Field(double v, char sep) {
    QString s = QString::number(v, 'f', 4);
    while (s.endsWith('0'))
        s.chop(1);
    if (s.endsWith('.')) s.chop(1);
    if (s == "-0") s = "0";
    s.replace('.', QLatin1Char(sep));
    return ReadNumberInput(s.toStdString(), sep);
}

} // namespace

LandXmlImportResult ImportLandXml(const QByteArray& xml) {
    LandXmlImportResult result;
    RawFile file;
    if (!ReadRaw(xml, file, result.error)) return result;
    if (file.imperial) {
        result.error = "Plik LandXML podaje jednostki imperialne; przyjmowane są tylko metry.";
        return result;
    }
    if (file.linearUnit != "meter") {
        result.error = QString("Jednostka długości „%1” nie jest obsługiwana (tylko metry).")
                           .arg(file.linearUnit);
        return result;
    }
    const double angle = RadiansPer(file.angularUnit);
    const double direction = RadiansPer(file.directionUnit);
    if (angle == 0 || direction == 0) {
        result.error = QString("Jednostka kątów „%1” nie jest obsługiwana (radiany, grady, "
                               "stopnie dziesiętne).")
                           .arg(angle == 0 ? file.angularUnit : file.directionUnit);
        return result;
    }
    bool anyElement = false;
    for (const RawAlignment& a : file.alignments) {
        anyElement = anyElement || !a.elements.empty();
        if (!GroupsOf(file, a, direction, result.groups, result.error)) {
            result.groups.clear();
            return result;
        }
    }
    if (!anyElement) {
        result.error = "Plik LandXML nie zawiera osi (elementu Alignment z geometrią CoordGeom).";
    } else if (result.groups.empty()) {
        result.error = "Oś w pliku LandXML nie ma łuku: same proste nie tworzą projektu.";
    }
    return result;
}

LandXmlDesign DesignFromGroup(const LandXmlCurveGroup& g, const DesignInputs& current, char sep) {
    DesignInputs in = current;
    in.point1 = {Field(g.p1.v, sep), Field(g.p1.u, sep)};
    in.vertex = {Field(g.w.v, sep), Field(g.w.u, sep)};
    in.point2 = {Field(g.p2.v, sep), Field(g.p2.u, sep)};
    in.radius = Field(g.R, sep);
    in.a1 = Field(g.A1, sep);
    in.a2 = Field(g.A2, sep);
    LandXmlDesign out;
    const Design d = ComputeAxis(in, false);
    if (!d.computed) {
        out.error = "Łuku z pliku LandXML nie da się przyjąć: projekt z jego punktami, R i A "
                    "byłby niepoprawny (np. styczne prawie równoległe albo wartości poza "
                    "zakresem).";
        return out;
    }
    QStringList differences;
    const CurveLayout& layout = d.alignment.layout;
    const bool clothoids = g.A1 > 0;
    if (clothoids && !layout.HasClothoids) {
        differences << "Klotoidy z pliku nie mieszczą się w projekcie, przyjęto sam łuk";
    } else if (clothoids) {
        const double used[2] = {layout.Clothoid1.A, layout.Clothoid2.A};
        const double asked[2] = {g.A1, g.A2};
        for (int i = 0; i < 2; ++i) {
            if (std::fabs(used[i] - asked[i]) >= 0.005) {
                differences << QString("A%1 = %2 poza zakresem, przyjęto %3")
                                   .arg(i + 1)
                                   .arg(Decimal(asked[i], 2, sep), Decimal(used[i], 2, sep));
            }
        }
    }
    if (std::fabs(g.p1Station) >= 0.0005) {
        differences << QString("Pikieta początku %1 pominięta, projekt zaczyna się od %2")
                           .arg(QString::fromStdString(PolishStation(g.p1Station, sep)),
                                QString::fromStdString(PolishStation(0, sep)));
    }
    out.inputs = in;
    out.differences = differences.join('\n');
    return out;
}

LandXmlDesign ImportSingleCurve(const QByteArray& xml, const DesignInputs& current, char sep) {
    const LandXmlImportResult r = ImportLandXml(xml);
    LandXmlDesign out;
    if (!r.error.isEmpty()) {
        out.error = r.error;
    } else if (r.groups.size() > 1) {
        QStringList labels;
        for (const LandXmlCurveGroup& g : r.groups)
            labels << g.label;
        out.error = QString("Plik LandXML zawiera %1 łuków (%2); projekt przyjmuje jeden, "
                            "a żaden nie został wybrany.")
                        .arg(r.groups.size())
                        .arg(labels.join("; "));
    } else {
        out = DesignFromGroup(r.groups.front(), current, sep);
    }
    return out;
}

} // namespace vz
