// A small writer of DXF R12 (AC1009) drawings: layers, lines, arcs, circles, 2D polylines, texts.
#include "exports/dxf_writer.h"

#include <algorithm>
#include <charconv>
#include <cmath>
#include <numbers>

#include "geometry/polish_text.h"

namespace vz::dxf {
namespace {

// One group: the code right-aligned in three columns on its own line, then the value.
// Lines end in CR LF, as the DOS-born readers of R12 files expect.
void Group(std::string& out, int code, std::string_view value) {
    char buf[8];
    const auto end = std::to_chars(buf, buf + sizeof buf, code).ptr;
    // The padding is three minus the digit count, floored at zero so that a longer code is written
    // without padding rather than with a negative count: code 8 becomes "  8", code 40 becomes "
    // 40", code 370 has no leading space.
    out.append(static_cast<std::size_t>(std::max<long>(0, 3 - (end - buf))), ' ');
    out.append(buf, end);
    out += "\r\n";
    out += value;
    out += "\r\n";
}

// Doubles go through FormatNumber, so every coordinate, radius, height and angle gets the fixed,
// locale-independent form with a decimal point.
void Group(std::string& out, int code, double value) {
    Group(out, code, FormatNumber(value));
}

void Group(std::string& out, int code, int value) {
    Group(out, code, std::to_string(value));
}

// The point's three groups: x at baseCode, y at baseCode + 10, z = 0 at baseCode + 20.
void PointGroups(std::string& out, int baseCode, Point p) {
    Group(out, baseCode, p.x);
    Group(out, baseCode + 10, p.y);
    // z is always written as 0.0, because only the x and y of a Point exist; the drawing is flat.
    Group(out, baseCode + 20, 0.0);
}

// Only x and y are tested; Polyline also passes this function to std::all_of to check every
// vertex.
bool Finite(Point p) {
    return std::isfinite(p.x) && std::isfinite(p.y);
}

// The text in Windows-1250; control characters, which a value line cannot hold, become spaces.
std::string TextBytes(std::string_view utf8) {
    std::string bytes;
    for (unsigned char c : Utf8ToCp1250(utf8))
        bytes += static_cast<char>(c < 0x20 || c == 0x7F ? ' ' : c);
    return bytes;
}

} // namespace

std::string FormatNumber(double value) {
    // -0.0 compares equal to 0, so this assignment turns a negative zero into a positive zero
    // before formatting.
    if (value == 0) value = 0; // no "-0"
    char buf[512];             // the longest fixed form of a double is about 330 characters
    const auto res = std::to_chars(buf, buf + sizeof buf, value, std::chars_format::fixed);
    std::string text(buf, res.ptr);
    // A whole number comes out of to_chars without a point, so ".0" is appended: 12 becomes "12.0"
    // and 0 becomes "0.0".
    if (text.find('.') == std::string::npos) text += ".0";
    return text;
}

std::string LayerName(std::string_view name) {
    std::string out;
    for (char c : name) {
        // Bytes of the form 10xxxxxx continue a multi-byte UTF-8 letter. Skipping them makes each
        // non-ASCII letter give a single '_' from its lead byte, so "Łuk" becomes "_UK".
        if ((static_cast<unsigned char>(c) & 0xC0) == 0x80) continue; // rest of a UTF-8 letter
        const bool ok =
            (c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9') || c == '$' || c == '-' || c == '_';
        if (c >= 'a' && c <= 'z')
            out += static_cast<char>(c - 'a' + 'A');
        else
            out += ok ? c : '_';
    }
    // The truncation comes after conversion, so the 31-character limit counts output characters.
    out.resize(std::min<std::size_t>(out.size(), 31));
    // An empty input, or one made only of continuation bytes, leaves the name empty; it then
    // becomes layer "0".
    return out.empty() ? "0" : out;
}

// The lookup uses the converted name, so "axis" and "AXIS" share one entry. The returned reference
// points into layers_; a later push_back may move the entries, so a caller uses the reference
// before it declares another layer.
const std::string& Writer::UseLayer(std::string_view name) {
    const std::string valid = LayerName(name);
    for (const LayerEntry& layer : layers_)
        if (layer.name == valid) return layer.name;
    layers_.push_back({valid, 7});
    return layers_.back().name;
}

void Writer::AddLayer(std::string_view name, int colour) {
    const std::string valid = LayerName(name);
    // Colours outside 1..255 are clamped: 0 becomes 1 and 300 becomes 255.
    const int aci = std::clamp(colour, 1, 255);
    for (LayerEntry& layer : layers_)
        if (layer.name == valid) {
            layer.colour = aci;
            return;
        }
    layers_.push_back({valid, aci});
}

void Writer::Extend(Point p) {
    // The first point seeds the box; without this flag the box would always include the initial
    // 0,0.
    if (!hasExtents_) {
        minX_ = maxX_ = p.x;
        minY_ = maxY_ = p.y;
        hasExtents_ = true;
        return;
    }
    minX_ = std::min(minX_, p.x);
    maxX_ = std::max(maxX_, p.x);
    minY_ = std::min(minY_, p.y);
    maxY_ = std::max(maxY_, p.y);
}

// The arc's box: its two ends and every east, north, west or south extreme it passes.
void Writer::Extend(Point c, double r, double startDeg, double endDeg) {
    const auto at = [&](double deg) {
        const double a = deg * std::numbers::pi / 180;
        return Point{c.x + r * std::cos(a), c.y + r * std::sin(a)};
    };
    // The sweep is the counter-clockwise angle from start to end, reduced to [0, 360): start 350
    // and end 10 give fmod(-340, 360) = -340, plus 360 = 20, and fmod gives 20. Equal angles give
    // a sweep of 0.
    const double sweep = std::fmod(std::fmod(endDeg - startDeg, 360.0) + 360.0, 360.0);
    Extend(at(startDeg));
    Extend(at(startDeg + sweep));
    // The loop walks the multiples of 90° from the first one at or after the start, up to but not
    // including the end. With start 350 and sweep 20, ceil(3.89) = 4 gives q = 360, the east
    // extreme; 450 is past the end at 370.
    for (double q = std::ceil(startDeg / 90) * 90; q < startDeg + sweep; q += 90)
        Extend(at(q));
}

void Writer::Line(std::string_view layer, Point a, Point b) {
    if (!Finite(a) || !Finite(b)) {
        ++skipped_;
        return;
    }
    // mark is the offset where this entity's text begins; Keep uses it to cut the text back off
    // when it passes the limit.
    const std::size_t mark = entities_.size();
    Group(entities_, 0, "LINE");
    Group(entities_, 8, UseLayer(layer));
    PointGroups(entities_, 10, a);
    PointGroups(entities_, 11, b);
    Extend(a);
    Extend(b);
    Keep(mark);
}

void Writer::Arc(std::string_view layer, Point centre, double radius, double startDeg,
                 double endDeg) {
    // A zero or negative radius is skipped and counted just like a non-finite value.
    if (!Finite(centre) || !std::isfinite(radius) || radius <= 0 || !std::isfinite(startDeg) ||
        !std::isfinite(endDeg)) {
        ++skipped_;
        return;
    }
    const std::size_t mark = entities_.size();
    Group(entities_, 0, "ARC");
    Group(entities_, 8, UseLayer(layer));
    PointGroups(entities_, 10, centre);
    Group(entities_, 40, radius);
    Group(entities_, 50, startDeg);
    Group(entities_, 51, endDeg);
    Extend(centre, radius, startDeg, endDeg);
    Keep(mark);
}

void Writer::Circle(std::string_view layer, Point centre, double radius) {
    if (!Finite(centre) || !std::isfinite(radius) || radius <= 0) {
        ++skipped_;
        return;
    }
    const std::size_t mark = entities_.size();
    Group(entities_, 0, "CIRCLE");
    Group(entities_, 8, UseLayer(layer));
    PointGroups(entities_, 10, centre);
    Group(entities_, 40, radius);
    // A circle's box is its centre plus or minus the radius on both axes.
    Extend({centre.x - radius, centre.y - radius});
    Extend({centre.x + radius, centre.y + radius});
    Keep(mark);
}

void Writer::Polyline(std::string_view layer, const std::vector<Point>& points) {
    // With fewer than two points, or any non-finite point, the whole polyline is left out and
    // counted as one skip.
    if (points.size() < 2 || !std::all_of(points.begin(), points.end(), Finite)) {
        ++skipped_;
        return;
    }
    const std::size_t mark = entities_.size();
    // The layer is looked up once, and that name is repeated on every VERTEX and on the SEQEND, so
    // they all carry their POLYLINE's layer.
    const std::string& name = UseLayer(layer);
    Group(entities_, 0, "POLYLINE");
    Group(entities_, 8, name);
    Group(entities_, 66, 1); // vertices follow
    // The POLYLINE's own point is a placeholder at 0,0; the VERTEX entities hold the coordinates.
    PointGroups(entities_, 10, {0, 0});
    Group(entities_, 70, 0); // open, 2D
    for (Point p : points) {
        Group(entities_, 0, "VERTEX");
        Group(entities_, 8, name);
        PointGroups(entities_, 10, p);
        Extend(p);
    }
    Group(entities_, 0, "SEQEND");
    Group(entities_, 8, name);
    Keep(mark);
}

void Writer::Text(std::string_view layer, Point at, double height, double rotationDeg,
                  std::string_view utf8, HAlign h, VAlign v) {
    if (!Finite(at) || !std::isfinite(height) || height <= 0 || !std::isfinite(rotationDeg)) {
        ++skipped_;
        return;
    }
    const std::size_t mark = entities_.size();
    Group(entities_, 0, "TEXT");
    Group(entities_, 8, UseLayer(layer));
    PointGroups(entities_, 10, at);
    Group(entities_, 40, height);
    Group(entities_, 1, TextBytes(utf8));
    Group(entities_, 50, rotationDeg);
    Group(entities_, 7, "STANDARD");
    // Any alignment but left on the baseline places the text by its alignment point.
    if (h != HAlign::Left || v != VAlign::Baseline) {
        // The alignment codes are the enum values (Centre writes 72 = 1, Top writes 73 = 3), and
        // group 11 repeats the insertion point as the alignment point.
        Group(entities_, 72, static_cast<int>(h));
        PointGroups(entities_, 11, at);
        Group(entities_, 73, static_cast<int>(v));
    }
    // Only the insertion point widens the extents; the size of the text itself is not measured.
    Extend(at);
    Keep(mark);
}

void Writer::Keep(std::size_t mark) {
    // The whole entity is tested against the limit, so the entity that crosses it is itself
    // removed. Example: with a limit of 1000 and 900 bytes already kept, a 200-byte entity makes
    // 1100, so dropped_ grows by 200 and the text returns to 900; a later 50-byte entity still
    // fits and is kept.
    if (entities_.size() <= limit_) return;
    dropped_ += static_cast<double>(entities_.size() - mark);
    entities_.resize(mark);
}

double Writer::Size() const {
    // The header, tables and end hold a few hundred bytes per layer at most.
    return static_cast<double>(entities_.size()) + dropped_ + 2048 + 128.0 * layers_.size();
}

std::string Writer::Document() const {
    std::string out;
    Group(out, 0, "SECTION");
    Group(out, 2, "HEADER");
    Group(out, 9, "$ACADVER");
    Group(out, 1, "AC1009");
    Group(out, 9, "$DWGCODEPAGE");
    Group(out, 3, "ANSI_1250");
    Group(out, 9, "$EXTMIN");
    PointGroups(out, 10, {minX_, minY_});
    Group(out, 9, "$EXTMAX");
    PointGroups(out, 10, {maxX_, maxY_});
    Group(out, 9, "$LUNITS"); // decimal units; a drawing unit is one metre
    Group(out, 70, 2);
    Group(out, 0, "ENDSEC");

    Group(out, 0, "SECTION");
    Group(out, 2, "TABLES");
    Group(out, 0, "TABLE");
    Group(out, 2, "LTYPE");
    Group(out, 70, 1);
    Group(out, 0, "LTYPE");
    Group(out, 2, "CONTINUOUS");
    Group(out, 70, 0);
    Group(out, 3, "Solid line");
    Group(out, 72, 65);
    Group(out, 73, 0);
    Group(out, 40, 0.0);
    Group(out, 0, "ENDTAB");

    Group(out, 0, "TABLE");
    Group(out, 2, "LAYER");
    const bool hasZero = std::any_of(layers_.begin(), layers_.end(),
                                     [](const LayerEntry& l) { return l.name == "0"; });
    // The count includes layer "0" when that layer is added below.
    Group(out, 70, static_cast<int>(layers_.size()) + (hasZero ? 0 : 1));
    const auto layer = [&out](const std::string& name, int colour) {
        Group(out, 0, "LAYER");
        Group(out, 2, name);
        Group(out, 70, 0);
        Group(out, 62, colour);
        Group(out, 6, "CONTINUOUS");
    };
    // Layer "0" is written in every case, with colour 7 unless it was declared.
    if (!hasZero) layer("0", 7);
    for (const LayerEntry& l : layers_)
        layer(l.name, l.colour);
    Group(out, 0, "ENDTAB");

    Group(out, 0, "TABLE");
    Group(out, 2, "STYLE");
    Group(out, 70, 1);
    Group(out, 0, "STYLE");
    Group(out, 2, "STANDARD");
    Group(out, 70, 0);
    Group(out, 40, 0.0); // no fixed height: each text gives its own
    Group(out, 41, 1.0);
    Group(out, 50, 0.0);
    Group(out, 71, 0);
    Group(out, 42, 2.5);
    Group(out, 3, "txt");
    Group(out, 4, "");
    Group(out, 0, "ENDTAB");
    Group(out, 0, "ENDSEC");

    Group(out, 0, "SECTION");
    Group(out, 2, "ENTITIES");
    // The entity text is appended exactly as it was built, after the tables that declare its
    // layers.
    out += entities_;
    Group(out, 0, "ENDSEC");
    Group(out, 0, "EOF");
    return out;
}

} // namespace vz::dxf
