// The clothoid parameters a design uses in place of those typed.
#include "design/limited_a.h"

#include <cmath>

#include "geometry/numtext.h"
#include "geometry/route.h"

namespace vz {

namespace {

// A used differs from A typed when they differ in the report's two decimals.
constexpr double kShown = 0.005;

} // namespace

LimitedA FindLimitedA(const Design& design, const DesignInputs& inputs, char sep) {
    LimitedA out;
    if (!design.computed) return out;
    const std::size_t n = design.route ? design.route->Curves().size() : 1;
    for (std::size_t i = 0; i < n && i < inputs.VertexCount(); ++i) {
        const CurveLayout& layout =
            design.route ? design.route->Curves()[i].alignment.layout : design.alignment.layout;
        const VertexInput v = inputs.Vertex(i);
        // The solver takes A as 32-bit floats; at most 0,01 asks for a plain arc.
        const float typed[2] = {static_cast<float>(v.a1.value.value_or(0)),
                                static_cast<float>(v.a2.value.value_or(0))};
        if (!(typed[0] > 0.01f && typed[1] > 0.01f)) continue;
        const double used[2] = {layout.HasClothoids ? layout.Clothoid1.A : 0.0,
                                layout.HasClothoids ? layout.Clothoid2.A : 0.0};
        const std::string* text[2] = {&v.a1.text, &v.a2.text};
        for (int k = 0; k < 2; ++k) {
            if (!(std::fabs(used[k] - typed[k]) >= kShown)) continue;
            if (i == 0) (k == 0 ? out.a1 : out.a2) = true;
            const std::string name =
                "A" + std::to_string(k + 1) + (n > 1 ? " w wierzchołku " + VertexName(i, n) : "");
            if (!out.text.empty()) out.text += "; ";
            out.text +=
                name + " = " + *text[k] + " poza zakresem, użyto " +
                (used[k] > 0 ? FormatFixed(used[k], 2, 12, sep) : std::string("łuku bez klotoid"));
        }
    }
    return out;
}

} // namespace vz
