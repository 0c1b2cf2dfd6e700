// The clothoid parameters a design uses in place of those typed.
#include "design/limited_a.h"

#include <cmath>

#include "geometry/numtext.h"
#include "geometry/route.h"

namespace vz {

namespace {

// A used differs from A typed when they differ in the report's two decimals.
constexpr double kShown = 0.005;

// Each criterion as its caption names it, and whether it bounds A from below.
struct CriterionName {
    const char* name;
    bool lower;
};
constexpr CriterionName kCriteria[6] = {
    {"W1 (dynamiki)", true},    {"W2 (kształ. rampy)", true}, {"W3 (estetyki I)", true},
    {"W4 (estetyki II)", true}, {"W5 (estetyki III)", false}, {"W6 (geometrii)", false},
};

// "W1 (dynamiki, min. 72,93), W4 (estetyki II, min. 67,48)": the criteria `a` breaks with
// their bounds as the panel shows them; empty when it breaks none.
std::string BrokenText(const CriteriaInput& c, float a, char sep) {
    const BrokenCriteria broken = CriteriaBrokenBy(c, a);
    const float bounds[6] = {CriterionW1(c.V, c.k),    CriterionW2(c.R, c.b, c.i, c.p),
                             CriterionW3(c.R),         CriterionW4(c.R, c.Hmin),
                             CriterionW5(c.R, c.Hmax), CriterionW6(c.R, c.gamma)};
    std::string out;
    for (int k = 0; k < 6; ++k) {
        if (!broken.w[k]) continue;
        const std::string name = kCriteria[k].name;
        out += (out.empty() ? "" : ", ") + name.substr(0, name.size() - 1) +
               (kCriteria[k].lower ? ", min. " : ", maks. ") + FormatFixed(bounds[k], 2, 12, sep) +
               ")";
    }
    return out;
}

} // namespace

LimitedA FindLimitedA(const Design& design, const DesignInputs& inputs, char sep) {
    LimitedA out;
    if (!design.computed) return out;
    const std::size_t n = design.route ? design.route->Curves().size() : 1;
    for (std::size_t i = 0; i < n && i < inputs.VertexCount(); ++i) {
        const CurveLayout& layout =
            design.route ? design.route->Curves()[i].alignment.layout : design.alignment.layout;
        const CriteriaInput& criteria =
            design.route ? design.route->Curves()[i].criteria : design.criteria;
        const VertexInput v = inputs.Vertex(i);
        // The solver takes A as 32-bit floats; at most 0,01 asks for a plain arc.
        const float typed[2] = {static_cast<float>(v.a1.value.value_or(0)),
                                static_cast<float>(v.a2.value.value_or(0))};
        if (!(typed[0] > 0.01f && typed[1] > 0.01f)) continue;
        const double used[2] = {layout.HasClothoids ? layout.Clothoid1.A : 0.0,
                                layout.HasClothoids ? layout.Clothoid2.A : 0.0};
        const std::string* text[2] = {&v.a1.text, &v.a2.text};
        for (int k = 0; k < 2; ++k) {
            const std::string name =
                "A" + std::to_string(k + 1) + (n > 1 ? " w wierzchołku " + VertexName(i, n) : "");
            const auto add = [&out, &name, &text, k](const std::string& what) {
                if (!out.text.empty()) out.text += "; ";
                out.text += name + " = " + *text[k] + " " + what;
            };
            if (std::fabs(used[k] - typed[k]) >= kShown) {
                if (out.marked.size() <= i) out.marked.resize(i + 1);
                out.marked[i][static_cast<std::size_t>(k)] = true;
                const std::string usedText = used[k] > 0 ? FormatFixed(used[k], 2, 12, sep)
                                                         : std::string("łuku bez klotoid");
                // Checking only, W6 limited it: the criteria the typed value breaks.
                const std::string broken =
                    criteria.onlyCheck ? BrokenText(criteria, typed[k], sep) : std::string();
                add((broken.empty() ? "poza zakresem" : "narusza " + broken) + ", użyto " +
                    usedText);
            } else if (criteria.onlyCheck && layout.HasClothoids) {
                const std::string broken = BrokenText(criteria, static_cast<float>(used[k]), sep);
                if (!broken.empty()) add("narusza " + broken);
            }
        }
    }
    return out;
}

} // namespace vz
