// The design file's JSON text: every input of one design, written and read back exactly.
#include "document/design_json.h"

#include <array>
#include <cmath>
#include <limits>

#include "design/design_bounds.h"
#include "document/json_value.h"
#include "document/json_write.h"
#include "geometry/numtext.h"

namespace vz {

namespace {

// The magnitude a stored number may have, and how a message names that range.
struct Range {
    double limit;
    const char* text;
};

// No survey system reaches this far; beyond it a coordinate is no survey point.
constexpr Range kCoordinate{kMaxCoordinate, "±1·10⁹ m"};
// What a road needs of R and A (a zero or negative R opens, the design shows it invalid).
constexpr Range kRoad{kMaxRadius, "±100 000 m"};
static_assert(kMaxRadius == kMaxClothoidA, "one range text for R and A");
// The criteria are held as 32-bit floats.
constexpr Range kSingle{std::numeric_limits<float>::max(), "±3,4·10³⁸ (liczba 32-bitowa)"};
// Lengths and falls held as 64-bit floats: any finite value.
constexpr Range kDouble{std::numeric_limits<double>::max(), "±1,8·10³⁰⁸"};

constexpr std::array<std::pair<SlopeEnd, std::string_view>, 4> kShapes{{
    {SlopeEnd::ExtendTop, "extendTop"},
    {SlopeEnd::ExtendBottom, "extendBottom"},
    {SlopeEnd::SlantTop, "slantTop"},
    {SlopeEnd::SlantBottom, "slantBottom"},
}};

// The one alignment of a design, for writing (Inputs const) and reading alike, so that both
// directions share one list of keys.
template <class V, class Inputs> void VisitAlignment(V& v, Inputs& d) {
    const auto point = [&](const char* key, auto& p, const char* xLabel, const char* yLabel) {
        v.Object(key, [&] {
            v.Number("x", p.x, kCoordinate, xLabel);
            v.Number("y", p.y, kCoordinate, yLabel);
        });
    };
    point("point1", d.point1, "X punktu 1", "Y punktu 1");
    point("vertex", d.vertex, "X punktu W", "Y punktu W");
    point("point2", d.point2, "X punktu 2", "Y punktu 2");
    v.Number("radius", d.radius, kRoad, "R");
    v.Number("a1", d.a1, kRoad, "A1");
    v.Number("a2", d.a2, kRoad, "A2");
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
    });
    v.Object("carriageway", [&] {
        v.Number("width", d.width, kDouble, "szerokość jezdni");
        v.Number("widening", d.widening, kDouble, "poszerzenie");
    });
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
    v.Object("superelevation", [&] {
        v.Number("arcCrossFall", d.arcCrossFall, kDouble, "spadek na łuku");
        const auto section = [&](const char* key, auto& s, const char* roofLabel,
                                 const char* oneWayLabel) {
            v.Object(key, [&] {
                v.Bool("roof", s.roof);
                v.Number("roofFall", s.roofFall, kDouble, roofLabel);
                v.Number("oneWayFall", s.oneWayFall, kDouble, oneWayLabel);
            });
        };
        section("before", d.before, "spadek daszkowy przed łukiem",
                "spadek jednostronny przed łukiem");
        section("after", d.after, "spadek daszkowy za łukiem", "spadek jednostronny za łukiem");
    });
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
    std::string out;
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
    template <class F> void Element(F body) {
        Separate();
        Open('{');
        body();
        Close('}');
    }
    void Number(const char* key, const NumberInput& n, const Range& range, const char* label) {
        Key(key);
        if (!n.value) {
            Text(n.text, label);
            return;
        }
        if (!std::isfinite(*n.value)) {
            Refuse(std::string("wartość pola „") + label + "” nie jest skończoną liczbą");
        } else if (std::fabs(*n.value) > range.limit) {
            Refuse(std::string("wartość pola „") + label + "” (" + QuotedForMessage(n.text) +
                   ") jest poza zakresem " + range.text);
        }
        out += TypedOrShortestDecimal(n.text, *n.value);
    }
    void Bool(const char* key, bool b) {
        Key(key);
        out += b ? "true" : "false";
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
        out += "\"\"";
    }
    void String(const char* key, const std::string& text, const char* label) {
        Key(key);
        Text(text, label);
    }
    void Integer(const char* key, int n) {
        Key(key);
        out += std::to_string(n);
    }
    void Open(char c) {
        out += c;
        ++depth_;
        first_ = true;
    }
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
    void Text(const std::string& text, const char* label) {
        if (FirstInvalidUtf8(text) != std::string_view::npos)
            Refuse(std::string("tekst pola „") + label + "” nie jest poprawnym tekstem UTF-8");
        AppendJsonString(out, text);
    }
    void NewLine() {
        out += '\n';
        out.append(static_cast<std::size_t>(depth_) * 2, ' ');
    }
    void Separate() {
        if (!first_) out += ',';
        NewLine();
        first_ = false;
    }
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
    Decoder(const JsonValue& object, std::string path, char sep)
        : object_(&object), path_(std::move(path)), sep_(sep) {}

    std::string error;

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
    void Number(const char* key, NumberInput& n, const Range& range, const char*) {
        const JsonValue* v = Find(key);
        if (!v) return;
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
        if (n.value && !(std::fabs(*n.value) <= range.limit))
            Fault("wartość pola " + Path(key) + " (" + QuotedForMessage(n.text) +
                  ") jest poza zakresem " + range.text);
    }
    void Bool(const char* key, bool& b) {
        if (const JsonValue* v = Member(key, JsonValue::Kind::Boolean, "wartością true albo false"))
            b = v->boolean;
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
        Fault("pole " + Path(key) + " ma nieznaną wartość " + QuotedForMessage(v->text) +
              " (dozwolone: extendTop, extendBottom, slantTop, slantBottom)");
    }
    void String(const char* key, std::string& text, const char*) {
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
        if (!error.empty()) return nullptr;
        const JsonValue* v = object_->Find(key);
        if (!v) Fault("brak pola " + Path(key));
        return v;
    }
    const JsonValue* Member(const char* key, JsonValue::Kind kind, const char* what) {
        const JsonValue* v = Find(key);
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

// Why the tangent polygon of `d` is too long for an axis (`points` names its three points),
// or empty; points whose coordinates do not read are left to the design's validation.
std::string LegsFault(const DesignInputs& d, const std::string& points) {
    const SurveyPointInput* p[] = {&d.point1, &d.vertex, &d.point2};
    for (const SurveyPointInput* q : p) {
        if (!q->x.value || !q->y.value) return {};
    }
    double length = 0;
    for (int k = 0; k < 2; ++k)
        length += LegLength(*p[k]->x.value, *p[k]->y.value, *p[k + 1]->x.value, *p[k + 1]->y.value);
    if (AxisWithinBounds(length)) return {};
    return points + " leżą za daleko od siebie: styczne mają razem " +
           FormatFixed(length, 0, 12, ',') + " m, a oś musi być krótsza niż 1000 km";
}

std::string FaultText(const JsonFault& f) {
    const std::string where = "wiersz " + std::to_string(f.line) + ", kolumna " +
                              std::to_string(f.column) + ", bajt " + std::to_string(f.offset);
    if (f.truncated) return "plik jest ucięty: " + f.what + " (" + where + ")";
    return "to nie jest poprawny plik JSON: " + f.what + " (" + where + ")";
}

// The header of a file: its format and version. Empty when this program reads it.
std::string CheckHeader(const JsonValue& root) {
    const JsonValue* format = root.Find("format");
    if (!format) return "brak pola format: to nie jest plik projektu Vuzazoz";
    if (format->kind != JsonValue::Kind::String || format->text != kDesignFileFormat)
        return "to nie jest plik projektu Vuzazoz (pole format nie ma wartości „vuzazoz”)";
    const JsonValue* version = root.Find("version");
    if (!version) return "brak pola version";
    if (version->kind != JsonValue::Kind::Number) return "pole version powinno być liczbą";
    const double n = version->number;
    if (n > kDesignFileVersion)
        return "plik zapisała nowsza wersja programu (wersja pliku " + ShortestDecimal(n) +
               ", ten program czyta wersję " + std::to_string(kDesignFileVersion) + ")";
    if (n != kDesignFileVersion)
        return "nieznana wersja pliku " + ShortestDecimal(n) + " (ten program czyta wersję " +
               std::to_string(kDesignFileVersion) + ")";
    return {};
}

} // namespace

EncodedDesign EncodeDesign(const DesignInputs& inputs) {
    Encoder e;
    e.Open('{');
    e.String("format", std::string(kDesignFileFormat), "format");
    e.Integer("version", kDesignFileVersion);
    e.Array("alignments", [&] { e.Element([&] { VisitAlignment(e, inputs); }); });
    e.Object("drawing", [&] { VisitSwitches(e, inputs.switches); });
    e.String("commands", inputs.commands, "polecenia rysunkowe");
    e.Close('}');
    e.out += '\n';
    if (e.error.empty()) e.error = LegsFault(inputs, "punkty 1, W i 2");
    if (!e.error.empty()) return {{}, e.error};
    return {std::move(e.out), {}};
}

std::variant<DesignInputs, std::string> DecodeDesign(std::string_view json, char sep) {
    const std::string_view data = json.substr(json.substr(0, 3) == "\xEF\xBB\xBF" ? 3 : 0);
    if (data.find_first_not_of(" \t\r\n") == std::string_view::npos)
        return std::string("plik jest pusty");
    auto parsed = ParseJson(json);
    if (const auto* fault = std::get_if<JsonFault>(&parsed)) return FaultText(*fault);
    const JsonValue& root = std::get<JsonValue>(parsed);
    if (root.kind != JsonValue::Kind::Object)
        return std::string("to nie jest plik projektu Vuzazoz (dane nie są obiektem { … })");
    if (std::string fault = CheckHeader(root); !fault.empty()) return fault;

    const JsonValue* alignments = root.Find("alignments");
    if (!alignments) return std::string("brak pola alignments");
    if (alignments->kind != JsonValue::Kind::Array)
        return std::string("pole alignments powinno być listą [ … ]");
    if (alignments->items.empty()) return std::string("lista alignments jest pusta: brak trasy");
    if (alignments->items.size() > 1)
        return "lista alignments ma więcej niż jedną trasę (" +
               std::to_string(alignments->items.size()) + "), a ten program prowadzi jedną";
    const JsonValue& alignment = alignments->items.front();
    if (alignment.kind != JsonValue::Kind::Object)
        return std::string("pole alignments[0] powinno być obiektem { … }");

    DesignInputs inputs;
    Decoder a(alignment, "alignments[0]", sep);
    VisitAlignment(a, inputs);
    if (!a.error.empty()) return a.error;
    if (std::string fault = LegsFault(
            inputs, "punkty alignments[0].point1, alignments[0].vertex i alignments[0].point2");
        !fault.empty())
        return fault;
    Decoder top(root, "", sep);
    top.Object("drawing", [&] { VisitSwitches(top, inputs.switches); });
    top.String("commands", inputs.commands, "");
    if (!top.error.empty()) return top.error;
    return inputs;
}

} // namespace vz
