// The design file's JSON text: every input of one design, written and read back exactly.
#include "document/design_json.h"

#include <array>
#include <cmath>
#include <limits>
#include <vector>

#include "design/design_bounds.h"
#include "document/json_value.h"
#include "document/json_write.h"
#include "geometry/numtext.h"
#include "geometry/route.h"

namespace vz {

namespace {

// The magnitude a stored number may have, and how a message names that range.
struct Range {
    // Compared with the absolute value of a number; `text` is what a message quotes as the allowed
    // range.
    double limit;
    const char* text;
};

// No survey system reaches this far; beyond it a coordinate is no survey point.
constexpr Range kCoordinate{kMaxCoordinate, "±1·10⁹ m"};
// What a road needs of R and A (a zero or negative R opens, the design shows it invalid).
constexpr Range kRoad{kMaxRadius, "±100 000 m"};
// One text serves both R and A, so the build stops if their limits ever differ.
static_assert(kMaxRadius == kMaxClothoidA, "one range text for R and A");
// The criteria are held as 32-bit floats.
constexpr Range kSingle{std::numeric_limits<float>::max(), "±3,4·10³⁸ (liczba 32-bitowa)"};
// Lengths and falls held as 64-bit floats: any finite value.
constexpr Range kDouble{std::numeric_limits<double>::max(), "±1,8·10³⁰⁸"};

// The start station: within what a route holds.
constexpr const char* kStationRange = "od 0 do 10 000 000 m";
// A NaN fails both comparisons and so counts as out of range.
bool StationInRange(double s) {
    return s >= 0 && s <= kMaxStartStation;
}

// The names the file uses for each slope-end shape. Encoder::Shape and Decoder::Shape both search
// this table, so a SlopeEnd missing here cannot be saved and a name missing here cannot be read.
constexpr std::array<std::pair<SlopeEnd, std::string_view>, 4> kShapes{{
    {SlopeEnd::ExtendTop, "extendTop"},
    {SlopeEnd::ExtendBottom, "extendBottom"},
    {SlopeEnd::SlantTop, "slantTop"},
    {SlopeEnd::SlantBottom, "slantBottom"},
}};

// Each Visit function serves both directions. V is either an Encoder, which reads the fields, or a
// Decoder, which fills them, so a file's keys and their order are the same for writing and
// reading. The labels reach only the Encoder's messages; the Decoder names a field by its path
// instead.
template <class V, class Point>
void VisitPoint(V& v, const char* key, Point& p, const std::string& xLabel,
                const std::string& yLabel) {
    v.Object(key, [&] {
        v.Number("x", p.x, kCoordinate, xLabel);
        v.Number("y", p.y, kCoordinate, yLabel);
    });
}

// Every criteria input is held as a 32-bit float, so each one is bounded by kSingle.
template <class V, class Inputs> void VisitCriteria(V& v, Inputs& d) {
    v.Object("criteria", [&] {
        v.Number("speed", d.speed, kSingle, "prędkość projektowa");
        v.Number("k", d.k, kSingle, "k");
        v.Number("rampGradient", d.rampGradient, kSingle, "p");
        v.Number("b", d.b, kSingle, "b");
        v.Number("crossFall", d.crossFall, kSingle, "i");
        v.Number("hmin", d.hmin, kSingle, "Hmin");
        v.Number("hmax", d.hmax, kSingle, "Hmax");
        v.Bool("useW2", d.useW2);
        v.Bool("useW3", d.useW3);
        v.Bool("useW4", d.useW4);
        v.Bool("useW5", d.useW5);
        // Added within version 2, written only when on: a design without it is saved as it
        // always was, and a file without it holds A within the range (off).
        v.OptionalBool("onlyCheckA", d.onlyCheckA);
    });
}

// Only the start and end shapes are text; both go through kShapes.
template <class V, class Inputs> void VisitSlopes(V& v, Inputs& d) {
    v.Object("slopes", [&] {
        v.Number("distance", d.slopeDistance, kDouble, "odległość skarpy od krawędzi");
        v.Number("width", d.slopeWidth, kDouble, "szerokość skarpy");
        v.Number("hatchSpacing", d.hatchSpacing, kDouble, "odległość kreskowania");
        v.Number("startSlope", d.startSlope, kDouble, "skos skarpy na początku");
        v.Number("endSlope", d.endSlope, kDouble, "skos skarpy na końcu");
        v.Bool("cut", d.cut);
        v.Shape("startShape", d.startShape);
        v.Shape("endShape", d.endShape);
    });
}

// The cross-fall sections before and after the arcs.
template <class V, class Inputs> void VisitSections(V& v, Inputs& d) {
    // Takes the section by auto&, so one lambda serves the Encoder's const inputs and the
    // Decoder's mutable ones.
    const auto section = [&](const char* key, auto& s, const char* roofLabel,
                             const char* oneWayLabel) {
        v.Object(key, [&] {
            v.Bool("roof", s.roof);
            v.Number("roofFall", s.roofFall, kDouble, roofLabel);
            v.Number("oneWayFall", s.oneWayFall, kDouble, oneWayLabel);
        });
    };
    section("before", d.before, "spadek daszkowy przed łukiem", "spadek jednostronny przed łukiem");
    section("after", d.after, "spadek daszkowy za łukiem", "spadek jednostronny za łukiem");
}

// The one alignment of a version 1 file (a single curve), for reading.
template <class V, class Inputs> void VisitAlignmentV1(V& v, Inputs& d) {
    // In version 1 the vertex, R, A1 and A2 sit directly in the alignment and the widening sits in
    // the carriageway; version 2 stores them with each vertex.
    VisitPoint(v, "point1", d.point1, "X punktu 1", "Y punktu 1");
    VisitPoint(v, "vertex", d.vertex, "X punktu W", "Y punktu W");
    VisitPoint(v, "point2", d.point2, "X punktu 2", "Y punktu 2");
    v.Number("radius", d.radius, kRoad, "R");
    v.Number("a1", d.a1, kRoad, "A1");
    v.Number("a2", d.a2, kRoad, "A2");
    VisitCriteria(v, d);
    v.Object("carriageway", [&] {
        v.Number("width", d.width, kDouble, "szerokość jezdni");
        v.Number("widening", d.widening, kDouble, "poszerzenie");
    });
    VisitSlopes(v, d);
    v.Object("superelevation", [&] {
        v.Number("arcCrossFall", d.arcCrossFall, kDouble, "spadek na łuku");
        VisitSections(v, d);
    });
}

// One vertex of a route: its point, R, A1, A2, the arc cross-fall and the widening; the
// messages name the vertex as the single design's fields ("R", "X punktu W") when it is the
// only one, else by its number ("R w wierzchołku W2").
template <class V, class Vertex>
void VisitVertex(V& v, Vertex& x, std::size_t i, std::size_t count) {
    // With count 1 the suffix is empty, so the labels read "R" and "X punktu W" as in the single
    // design. With more vertices every label ends with " w wierzchołku " and the vertex's name.
    const std::string where = count == 1 ? "" : " w wierzchołku " + VertexName(i, count);
    const std::string point = count == 1 ? " punktu W" : where;
    VisitPoint(v, "point", x.point, "X" + point, "Y" + point);
    v.Number("radius", x.radius, kRoad, "R" + where);
    v.Number("a1", x.a1, kRoad, "A1" + where);
    v.Number("a2", x.a2, kRoad, "A2" + where);
    v.Number("arcCrossFall", x.arcCrossFall, kDouble, "spadek na łuku" + where);
    v.Number("widening", x.widening, kDouble, "poszerzenie" + where);
}

// What a route of a version 2 file shares besides its points: the criteria, the carriageway's
// width, the slopes and the cross-fall sections.
template <class V, class Inputs> void VisitRouteWide(V& v, Inputs& d) {
    VisitCriteria(v, d);
    // Holds only the width here, because the widening is stored with each vertex.
    v.Object("carriageway", [&] { v.Number("width", d.width, kDouble, "szerokość jezdni"); });
    VisitSlopes(v, d);
    v.Object("superelevation", [&] { VisitSections(v, d); });
}

template <class V, class Switches> void VisitSwitches(V& v, Switches& s) {
    v.Bool("grid", s.grid);
    v.Bool("pointCoordinates", s.pointCoordinates);
    v.Bool("arcCoordinates", s.arcCoordinates);
    v.Bool("arcStations", s.arcStations);
    v.Bool("commands", s.commands);
    v.Bool("curbs", s.curbs);
    v.Bool("slopes", s.slopes);
    v.Bool("ramps", s.ramps);
}

// Writes the keys it visits as pretty-printed JSON; the first value it cannot store stops it
// with a reason.
class Encoder {
  public:
    // The JSON text as it is built. Writing goes on after a refusal so that the brackets stay
    // balanced, but EncodeDesign discards the text whenever `error` is set.
    std::string out;
    // Only the first refusal is kept; Refuse ignores any later one.
    std::string error;

    template <class F> void Object(const char* key, F body) {
        Key(key);
        Open('{');
        body();
        Close('}');
    }
    template <class F> void Array(const char* key, F body) {
        Key(key);
        Open('[');
        body();
        Close(']');
    }
    // An array element gets a separator and a new line but no key.
    template <class F> void Element(F body) {
        Separate();
        Open('{');
        body();
        Close('}');
    }
    // A number whose text did not read has no value. It is stored as a JSON string of that text,
    // with only a UTF-8 check. A value is refused when it is not finite or its magnitude exceeds
    // the range's limit; it is written as typed or as its shortest decimal.
    void Number(const char* key, const NumberInput& n, const Range& range,
                const std::string& label) {
        Key(key);
        if (!n.value) {
            Text(n.text, label);
            return;
        }
        if (!std::isfinite(*n.value)) {
            Refuse("wartość pola „" + label + "” nie jest skończoną liczbą");
        } else if (std::fabs(*n.value) > range.limit) {
            Refuse("wartość pola „" + label + "” (" + QuotedForMessage(n.text) +
                   ") jest poza zakresem " + range.text);
        }
        out += TypedOrShortestDecimal(n.text, *n.value);
    }
    // A station as text, separators as points: "1+250.00", whatever the locale.
    void Station(const char* key, const NumberInput& n, const std::string& label) {
        // Commas become points, so the file holds one form whatever the locale: "1+250,00" is
        // stored as "1+250.00". A station without a value is written as its text with no range
        // check.
        std::string text = n.text;
        for (char& c : text) {
            if (c == ',') c = '.';
        }
        if (n.value && !StationInRange(*n.value))
            Refuse("wartość pola „" + label + "” (" + QuotedForMessage(n.text) +
                   ") jest poza zakresem " + kStationRange);
        String(key, text, label);
    }
    void Bool(const char* key, bool b) {
        Key(key);
        out += b ? "true" : "false";
    }
    // A switch that is off is left out, because the Decoder reads a missing key as off.
    void OptionalBool(const char* key, bool b) {
        if (b) Bool(key, b);
    }
    void Shape(const char* key, SlopeEnd shape) {
        Key(key);
        for (const auto& [value, name] : kShapes) {
            if (value == shape) {
                AppendJsonString(out, name);
                return;
            }
        }
        Refuse(std::string("pole ") + key + " ma nieznany kształt końca skarpy");
        // After the refusal, an empty string keeps the JSON well formed.
        out += "\"\"";
    }
    void String(const char* key, const std::string& text, const std::string& label) {
        Key(key);
        Text(text, label);
    }
    // Used only for the version, which is written as a plain integer.
    void Integer(const char* key, int n) {
        Key(key);
        out += std::to_string(n);
    }
    // Setting first_ means the first member after an opening bracket gets no comma.
    void Open(char c) {
        out += c;
        ++depth_;
        first_ = true;
    }
    // An empty container closes on its own line as "{}". Otherwise the bracket goes on a new line
    // indented to the outer depth, since depth_ is lowered first: after one member at depth 1, "}"
    // lands on a line with 0 spaces.
    void Close(char c) {
        --depth_;
        if (!first_) NewLine();
        out += c;
        first_ = false;
    }

  private:
    void Refuse(std::string reason) {
        if (error.empty()) error = std::move(reason);
    }
    // Text that is not valid UTF-8 is refused, but it is still appended so that the output stays
    // whole.
    void Text(const std::string& text, const std::string& label) {
        if (FirstInvalidUtf8(text) != std::string_view::npos)
            Refuse("tekst pola „" + label + "” nie jest poprawnym tekstem UTF-8");
        AppendJsonString(out, text);
    }
    void NewLine() {
        out += '\n';
        // Indents two spaces per level of depth.
        out.append(static_cast<std::size_t>(depth_) * 2, ' ');
    }
    void Separate() {
        if (!first_) out += ',';
        NewLine();
        first_ = false;
    }
    // Writes `"key": ` after the comma and the new line that Separate adds.
    void Key(const char* key) {
        Separate();
        AppendJsonString(out, key);
        out += ": ";
    }
    int depth_ = 0;
    bool first_ = true;
};

// Fills the inputs from the keys it visits; the first missing, mistyped or out-of-range field
// stops it with a reason naming the field's path.
class Decoder {
  public:
    // object_ is the object whose keys are being read and path_ its dotted path for messages, such
    // as "alignments[0].criteria"; sep_ is the separator numbers are shown with.
    Decoder(const JsonValue& object, std::string path, char sep)
        : object_(&object), path_(std::move(path)), sep_(sep) {}

    std::string error;

    // If the key is missing or is not an object, the fault names it and body is not run. Otherwise
    // body runs inside the member, and object_ and path_ are restored afterwards so the following
    // keys are read from the outer object again.
    template <class F> void Object(const char* key, F body) {
        const JsonValue* v = Member(key, JsonValue::Kind::Object, "obiektem { … }");
        if (!v) return;
        const JsonValue* outer = object_;
        const std::size_t length = path_.size();
        object_ = v;
        path_ += path_.empty() ? std::string(key) : std::string(".") + key;
        body();
        object_ = outer;
        path_.resize(length);
    }
    // The elements of the array `key`: its count first (`count`, which may refuse it with a
    // reason), then `body(i)` on each, which must be an object.
    template <class Count, class F> void Elements(const char* key, Count count, F body) {
        const JsonValue* v = Member(key, JsonValue::Kind::Array, "listą [ … ]");
        if (!v) return;
        // The count is checked before any element is read. DecodeV2's callback also records the
        // count here, because VisitVertex needs it for its labels.
        if (std::string fault = count(v->items.size()); !fault.empty()) {
            Fault(std::move(fault));
            return;
        }
        const JsonValue* outer = object_;
        const std::string base = Path(key), kept = path_;
        // Stops at the first fault. Each element's path is the array's path with the element's
        // index, such as "alignments[0].vertices[2]".
        for (std::size_t i = 0; i < v->items.size() && error.empty(); ++i) {
            path_ = base + "[" + std::to_string(i) + "]";
            if (v->items[i].kind != JsonValue::Kind::Object) {
                Fault("pole " + path_ + " powinno być obiektem { … }");
                break;
            }
            object_ = &v->items[i];
            body(i);
        }
        object_ = outer;
        path_ = kept;
    }
    void Station(const char* key, NumberInput& n, const std::string&) {
        const JsonValue* v = Member(key, JsonValue::Kind::String, "tekstem");
        if (!v) return;
        // The station must be text and is read with the locale's separator. Text that does not
        // read is accepted without a value; only a value out of range is refused.
        n = ReadStationInput(v->text, sep_);
        if (n.value && !StationInRange(*n.value))
            Fault("wartość pola " + Path(key) + " (" + QuotedForMessage(n.text) +
                  ") jest poza zakresem " + kStationRange);
    }
    void Number(const char* key, NumberInput& n, const Range& range, const std::string&) {
        const JsonValue* v = Find(key);
        if (!v) return;
        // A JSON number keeps the file's digits, shown with the locale's separator: 12.5 becomes
        // "12,5" when sep is ','. A string is read as typed input and may end up without a value.
        // Any other kind is refused.
        if (v->kind == JsonValue::Kind::Number) {
            // The digits as the file holds them, with the locale's separator.
            n.value = v->number;
            n.text = TypedOrShortestDecimal(v->text, v->number);
            for (char& c : n.text) {
                if (c == '.') c = sep_;
            }
        } else if (v->kind == JsonValue::Kind::String) {
            n = ReadNumberInput(v->text, sep_);
        } else {
            Fault("pole " + Path(key) + " powinno być liczbą albo tekstem");
            return;
        }
        // Written as a negation so that a NaN value is refused too; a text without a value passes.
        if (n.value && !(std::fabs(*n.value) <= range.limit))
            Fault("wartość pola " + Path(key) + " (" + QuotedForMessage(n.text) +
                  ") jest poza zakresem " + range.text);
    }
    void Bool(const char* key, bool& b) {
        if (const JsonValue* v = Member(key, JsonValue::Kind::Boolean, "wartością true albo false"))
            b = v->boolean;
    }
    // A switch a file may leave out: absent, it is off.
    void OptionalBool(const char* key, bool& b) {
        // Set to off first, so a missing key, or one skipped after an earlier fault, leaves the
        // switch off. The key is looked up directly because Find would report a missing key as a
        // fault.
        b = false;
        if (error.empty() && object_->Find(key)) Bool(key, b);
    }
    void Shape(const char* key, SlopeEnd& shape) {
        const JsonValue* v = Member(key, JsonValue::Kind::String, "tekstem");
        if (!v) return;
        for (const auto& [value, name] : kShapes) {
            if (v->text == name) {
                shape = value;
                return;
            }
        }
        // Text that is not in kShapes is refused, and the message lists the allowed names.
        Fault("pole " + Path(key) + " ma nieznaną wartość " + QuotedForMessage(v->text) +
              " (dozwolone: extendTop, extendBottom, slantTop, slantBottom)");
    }
    void String(const char* key, std::string& text, const std::string&) {
        if (const JsonValue* v = Member(key, JsonValue::Kind::String, "tekstem")) text = v->text;
    }

  private:
    std::string Path(const char* key) const {
        return path_.empty() ? std::string(key) : path_ + "." + key;
    }
    void Fault(std::string reason) {
        if (error.empty()) error = std::move(reason);
    }
    const JsonValue* Find(const char* key) {
        // Once a fault is recorded every lookup returns null, so the remaining visits do nothing
        // and the first fault is the one reported.
        if (!error.empty()) return nullptr;
        const JsonValue* v = object_->Find(key);
        if (!v) Fault("brak pola " + Path(key));
        return v;
    }
    const JsonValue* Member(const char* key, JsonValue::Kind kind, const char* what) {
        const JsonValue* v = Find(key);
        // A member of the wrong kind is reported with the kind expected and gives null, so the
        // caller leaves the field unchanged.
        if (v && v->kind != kind) {
            Fault("pole " + Path(key) + " powinno być " + what);
            return nullptr;
        }
        return v;
    }

    const JsonValue* object_;
    std::string path_;
    char sep_;
};

// Why the polygon of `d` (Punkt 1, the vertices, Punkt 2) is too long for an axis (`points`
// names its points), or empty; points whose coordinates do not read are left to the design's
// validation.
std::string LegsFault(const DesignInputs& d, const std::string& points) {
    // The first vertex is held in the inputs' own point field and the rest in moreVertices, so the
    // polygon is gathered from both, in route order.
    std::vector<const SurveyPointInput*> p{&d.point1, &d.vertex};
    for (const VertexInput& v : d.moreVertices)
        p.push_back(&v.point);
    p.push_back(&d.point2);
    for (const SurveyPointInput* q : p) {
        // If any coordinate has no value, the check ends with no fault.
        if (!q->x.value || !q->y.value) return {};
    }
    double length = 0;
    // The leg lengths are summed from Punkt 1 to Punkt 2 and the total must pass AxisWithinBounds;
    // the message gives that total in whole metres.
    for (std::size_t k = 0; k + 1 < p.size(); ++k)
        length += LegLength(*p[k]->x.value, *p[k]->y.value, *p[k + 1]->x.value, *p[k + 1]->y.value);
    if (AxisWithinBounds(length)) return {};
    return points + " leżą za daleko od siebie: styczne mają razem " +
           FormatFixed(length, 0, 12, ',') + " m, a oś musi być krótsza niż 1000 km";
}

std::string FaultText(const JsonFault& f) {
    // A parse fault is located by line, column and byte offset; a file that ends early is reported
    // as truncated rather than as invalid JSON.
    const std::string where = "wiersz " + std::to_string(f.line) + ", kolumna " +
                              std::to_string(f.column) + ", bajt " + std::to_string(f.offset);
    if (f.truncated) return "plik jest ucięty: " + f.what + " (" + where + ")";
    return "to nie jest poprawny plik JSON: " + f.what + " (" + where + ")";
}

// The header of a file: its format and version (set into `version`). Empty when this program
// reads it.
std::string CheckHeader(const JsonValue& root, int& fileVersion) {
    // The format is checked before the version, so a file from another program is named as such
    // rather than as a wrong version.
    const JsonValue* format = root.Find("format");
    if (!format) return "brak pola format: to nie jest plik projektu Vuzazoz";
    if (format->kind != JsonValue::Kind::String || format->text != kDesignFileFormat)
        return "to nie jest plik projektu Vuzazoz (pole format nie ma wartości „vuzazoz”)";
    const JsonValue* version = root.Find("version");
    if (!version) return "brak pola version";
    if (version->kind != JsonValue::Kind::Number) return "pole version powinno być liczbą";
    const double n = version->number;
    // A version above this program's is reported as written by a newer one. Below it, only 1 and
    // the current version pass, so 0 or 1.5 is reported as unknown and the cast below only ever
    // sees a whole number.
    if (n > kDesignFileVersion)
        return "plik zapisała nowsza wersja programu (wersja pliku " + ShortestDecimal(n) +
               ", ten program czyta wersję " + std::to_string(kDesignFileVersion) + ")";
    if (n != 1 && n != kDesignFileVersion)
        return "nieznana wersja pliku " + ShortestDecimal(n) + " (ten program czyta wersje 1 i " +
               std::to_string(kDesignFileVersion) + ")";
    fileVersion = static_cast<int>(n);
    return {};
}

} // namespace

EncodedDesign EncodeDesign(const DesignInputs& inputs) {
    // Always writes the current version's layout, one alignment holding a list of vertices, even
    // for a single vertex.
    const std::size_t n = inputs.VertexCount();
    Encoder e;
    // The root object is opened and closed directly because it has no key.
    e.Open('{');
    e.String("format", std::string(kDesignFileFormat), "format");
    e.Integer("version", kDesignFileVersion);
    e.Array("alignments", [&] {
        e.Element([&] {
            e.Station("startStation", inputs.startStation, "Pikieta początkowa");
            VisitPoint(e, "point1", inputs.point1, "X punktu 1", "Y punktu 1");
            e.Array("vertices", [&] {
                for (std::size_t i = 0; i < n; ++i) {
                    const VertexInput v = inputs.Vertex(i);
                    e.Element([&] { VisitVertex(e, v, i, n); });
                }
            });
            VisitPoint(e, "point2", inputs.point2, "X punktu 2", "Y punktu 2");
            VisitRouteWide(e, inputs);
        });
    });
    e.Object("drawing", [&] { VisitSwitches(e, inputs.switches); });
    e.String("commands", inputs.commands, "polecenia rysunkowe");
    e.Close('}');
    e.out += '\n';
    // The legs are measured only when every value could be stored; either fault returns no JSON.
    if (e.error.empty()) e.error = LegsFault(inputs, n == 1 ? "punkty 1, W i 2" : "punkty trasy");
    if (!e.error.empty()) return {{}, e.error};
    return {std::move(e.out), {}};
}

namespace {

// A version 1 file's alignment: one curve from station 0.
std::string DecodeV1(const JsonValue& alignment, char sep, DesignInputs& inputs) {
    // The labels are omitted because the Decoder names each field by its path under
    // "alignments[0]".
    Decoder a(alignment, "alignments[0]", sep);
    VisitAlignmentV1(a, inputs);
    if (!a.error.empty()) return a.error;
    return LegsFault(inputs,
                     "punkty alignments[0].point1, alignments[0].vertex i alignments[0].point2");
}

// A version 2 file's alignment: a route of 1 to kMaxRouteVertices vertices.
std::string DecodeV2(const JsonValue& alignment, char sep, DesignInputs& inputs) {
    Decoder a(alignment, "alignments[0]", sep);
    // The keys are read in the order EncodeDesign writes them; the labels are empty because only
    // paths appear in the Decoder's messages.
    a.Station("startStation", inputs.startStation, "");
    VisitPoint(a, "point1", inputs.point1, "", "");
    std::size_t count = 0;
    // Records the count before any vertex is read, since VisitVertex takes it. Only 1 to
    // kMaxRouteVertices vertices are allowed; otherwise the message gives the list's size.
    const auto countFault = [&count](std::size_t items) -> std::string {
        count = items;
        if (items >= 1 && items <= kMaxRouteVertices) return {};
        return "trasa musi mieć od 1 do " + std::to_string(kMaxRouteVertices) +
               " wierzchołków, a lista alignments[0].vertices ma " + std::to_string(items);
    };
    a.Elements("vertices", countFault, [&](std::size_t i) {
        VertexInput v;
        VisitVertex(a, v, i, count);
        // The first vertex fills the inputs' own fields and each further one is appended to
        // moreVertices in file order, matching how LegsFault and Vertex(i) read them.
        if (i == 0) {
            inputs.vertex = v.point;
            inputs.radius = v.radius;
            inputs.a1 = v.a1;
            inputs.a2 = v.a2;
            inputs.arcCrossFall = v.arcCrossFall;
            inputs.widening = v.widening;
        } else {
            inputs.moreVertices.push_back(std::move(v));
        }
    });
    VisitPoint(a, "point2", inputs.point2, "", "");
    VisitRouteWide(a, inputs);
    if (!a.error.empty()) return a.error;
    return LegsFault(inputs, count == 1 ? "punkty alignments[0].point1, "
                                          "alignments[0].vertices[0].point i alignments[0].point2"
                                        : "punkty trasy alignments[0]");
}

} // namespace

std::variant<DesignInputs, std::string> DecodeDesign(std::string_view json, char sep) {
    // A UTF-8 byte order mark is skipped for the emptiness test.
    const std::string_view data = json.substr(json.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
    // Empty or whitespace-only text gets its own message instead of a parse fault.
    if (data.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return std::string("plik jest pusty");
    auto parsed = ParseJson(json);
    if (const auto* fault = std::get_if<JsonFault>(&parsed)) return FaultText(*fault);
    const JsonValue& root = std::get<JsonValue>(parsed);
    if (root.kind != JsonValue::Kind::Object)
        return std::string("to nie jest plik projektu Vuzazoz (dane nie są obiektem { … })");
    int version = 0;
    if (std::string fault = CheckHeader(root, version); !fault.empty()) return fault;

    const JsonValue* alignments = root.Find("alignments");
    if (!alignments) return std::string("brak pola alignments");
    if (alignments->kind != JsonValue::Kind::Array)
        return std::string("pole alignments powinno być listą [ … ]");
    // Exactly one alignment is accepted: none is reported as no route, and more than one as more
    // than this program handles.
    if (alignments->items.empty()) return std::string("lista alignments jest pusta: brak trasy");
    if (alignments->items.size() > 1)
        return "lista alignments ma więcej niż jedną trasę (" +
               std::to_string(alignments->items.size()) + "), a ten program prowadzi jedną";
    const JsonValue& alignment = alignments->items.front();
    if (alignment.kind != JsonValue::Kind::Object)
        return std::string("pole alignments[0] powinno być obiektem { … }");

    DesignInputs inputs;
    // After CheckHeader the version is either 1 or the current one.
    const std::string fault =
        version == 1 ? DecodeV1(alignment, sep, inputs) : DecodeV2(alignment, sep, inputs);
    if (!fault.empty()) return fault;
    // The drawing switches and the commands are read from the root after the alignment, with an
    // empty path, so a fault names "drawing.grid" or "commands".
    Decoder top(root, "", sep);
    top.Object("drawing", [&] { VisitSwitches(top, inputs.switches); });
    top.String("commands", inputs.commands, "");
    if (!top.error.empty()) return top.error;
    return inputs;
}

} // namespace vz
