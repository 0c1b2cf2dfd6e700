// LandXML 1.2 export of the road axis: one alignment of the lines, clothoids and arcs of the
// whole route, and its points.
#include "exports/landxml.h"

#include <charconv>
#include <cmath>

namespace vz {

namespace {

// Decimals: 1 µm for coordinates and lengths, 1e-10 rad for directions.
constexpr int kLengthDecimals = 6;
constexpr int kAngleDecimals = 10;

// Fixed notation with a point, never an exponent; locale-independent. A value that rounds
// to zero is written without a sign. The axis holds only finite numbers.
std::string Fixed(double value, int decimals) {
    // A value below half a unit of the last decimal is set to 0 so no "-0.000000" appears. For
    // example, −4e-7 with 6 decimals gives 0.000000.
    if (std::fabs(value) < 0.5 * std::pow(10.0, -decimals)) value = 0;
    // Room for any fixed-notation double: the largest has 309 integer digits, plus a sign, a point
    // and at most 10 decimals here.
    char buf[400];
    const auto [end, error] =
        std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed, decimals);
    // If to_chars fails, "0" is written.
    return error == std::errc{} ? std::string(buf, end) : std::string("0");
}

std::string Length(double v) {
    return Fixed(v, kLengthDecimals);
}

std::string Radius(double r) {
    // An infinite radius, as on the tangent side of a clothoid, is written INF.
    return std::isfinite(r) ? Length(r) : "INF";
}

std::string Direction(double directionAngle, DirectionConvention convention) {
    return Fixed(DirectionOfPlanAngle(directionAngle, convention), kAngleDecimals);
}

// "northing easting".
std::string NorthEast(const PlanPoint& p) {
    return Length(p.v) + " " + Length(p.u);
}

std::string Escaped(const std::string& text) {
    // The five characters XML reserves become entities; every other byte, UTF-8 sequences
    // included, is copied unchanged.
    std::string out;
    for (const char c : text) {
        switch (c) {
        case '&':
            out += "&amp;";
            break;
        case '<':
            out += "&lt;";
            break;
        case '>':
            out += "&gt;";
            break;
        case '"':
            out += "&quot;";
            break;
        case '\'':
            out += "&apos;";
            break;
        default:
            out += c;
        }
    }
    return out;
}

std::string Attr(const char* name, const std::string& value) {
    return std::string(" ") + name + "=\"" + value + "\"";
}

std::string Point(const char* tag, const PlanPoint& p) {
    return std::string("<") + tag + ">" + NorthEast(p) + "</" + tag + ">";
}

std::string Rot(Turn turn) {
    // Any turn other than Right is written ccw.
    return turn == Turn::Right ? "cw" : "ccw";
}

// A clothoid turns with its curve: `rot` is the bending of the element itself.
std::string ElementXml(const AlignmentElement& e, DirectionConvention convention) {
    const auto dir = [convention](double angle) { return Direction(angle, convention); };
    const std::string common =
        Attr("staStart", Length(e.startStation)) + Attr("length", Length(e.length));
    const std::string ind = "        ";
    switch (e.kind) {
    case ElementKind::Line:
        // A line writes a single dir. A spiral writes its radii, A as constant and tangentsMeet as
        // PI. An arc writes startRadius as its radius and its centre.
        return ind + "<Line" + common + Attr("dir", dir(e.startDirection)) + ">" +
               Point("Start", e.start) + Point("End", e.end) + "</Line>\n";
    case ElementKind::Clothoid:
        return ind + "<Spiral" + common + Attr("radiusStart", Radius(e.startRadius)) +
               Attr("radiusEnd", Radius(e.endRadius)) + Attr("rot", Rot(e.turn)) +
               Attr("spiType", "clothoid") + Attr("constant", Length(e.A)) +
               Attr("dirStart", dir(e.startDirection)) + Attr("dirEnd", dir(e.endDirection)) + ">" +
               Point("Start", e.start) + Point("PI", e.tangentsMeet) + Point("End", e.end) +
               "</Spiral>\n";
    case ElementKind::Arc:
        return ind + "<Curve" + common + Attr("rot", Rot(e.turn)) + Attr("crvType", "arc") +
               Attr("radius", Length(e.startRadius)) + Attr("dirStart", dir(e.startDirection)) +
               Attr("dirEnd", dir(e.endDirection)) + ">" + Point("Start", e.start) +
               Point("Center", e.centre) + Point("End", e.end) + "</Curve>\n";
    }
    // Reached only for a kind outside the three cases; such an element writes nothing.
    return {};
}

std::string CgPoint(const std::string& name, const PlanPoint& p) {
    return "    <CgPoint" + Attr("name", Escaped(name)) + ">" + NorthEast(p) + "</CgPoint>\n";
}

} // namespace

double LandXmlDirection(double directionAngle) {
    // This always uses the counter-clockwise convention, whatever a LandXmlMeta asks for.
    return DirectionOfPlanAngle(directionAngle, DirectionConvention::CounterClockwise);
}

std::string WriteLandXml(const ExactAlignment& axis, const LandXmlMeta& meta) {
    std::string x = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
    x += "<LandXML xmlns=\"http://www.landxml.org/schema/LandXML-1.2\"" + Attr("version", "1.2") +
         Attr("date", meta.time.Date()) + Attr("time", meta.time.Time()) + ">\n";
    x += "  <Units>\n    <Metric areaUnit=\"squareMeter\" linearUnit=\"meter\" "
         "volumeUnit=\"cubicMeter\" temperatureUnit=\"celsius\" pressureUnit=\"milliBars\" "
         "angularUnit=\"radians\" directionUnit=\"radians\"/>\n  </Units>\n";
    x += "  <Application" + Attr("name", Escaped(meta.applicationName)) +
         Attr("version", Escaped(meta.applicationVersion)) + "/>\n";
    x += "  <CgPoints>\n";
    // Points follow in this order: P1, each vertex named by VertexName from its index and count,
    // P2, then the main points by their own names.
    x += CgPoint("P1", axis.StartPoint());
    const std::size_t n = axis.Curves().size();
    for (std::size_t i = 0; i < n; ++i) {
        x += CgPoint(VertexName(i, n), axis.Curves()[i].vertex);
    }
    x += CgPoint("P2", axis.EndPoint());
    for (const MainPoint& m : axis.MainPoints()) {
        x += CgPoint(m.name, m.point);
    }
    x += "  </CgPoints>\n";
    x += "  <Alignments>\n    <Alignment" + Attr("name", Escaped(meta.alignmentName)) +
         Attr("length", Length(axis.Length())) + Attr("staStart", Length(axis.StartStation())) +
         ">\n      <CoordGeom>\n";
    for (const AlignmentElement& e : axis.Elements()) {
        // The elements follow in the order Elements() gives, each with the direction convention of
        // meta.
        x += ElementXml(e, meta.directions);
    }
    x += "      </CoordGeom>\n    </Alignment>\n  </Alignments>\n</LandXML>\n";
    return x;
}

} // namespace vz
