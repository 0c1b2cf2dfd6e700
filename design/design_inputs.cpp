// Reading the numeric inputs of the design, and its vertices.
#include "design/design_inputs.h"

#include "geometry/numtext.h"

namespace vz {

NumberInput ReadNumberInput(std::string_view text, char sep) {
    return NumberInput{std::string(text), ParseDecimal(NormaliseSeparators(text, sep), sep)};
}

NumberInput ReadStationInput(std::string_view text, char sep) {
    NumberInput out{NormaliseSeparators(text, sep), std::nullopt};
    const std::string& t = out.text;
    const std::size_t plus = t.find('+');
    if (plus == std::string::npos) {
        out.value = ParseDecimal(t, sep);
        return out;
    }
    // km+m: the kilometres whole digits, the metres below 1000 with exactly three digits
    // before any separator ("1+050", not "1+50").
    const std::string_view km = std::string_view(t).substr(0, plus);
    const std::string_view m = std::string_view(t).substr(plus + 1);
    const bool digitsOnly =
        !km.empty() && km.size() <= 6 && km.find_first_not_of("0123456789") == std::string::npos;
    const std::size_t whole = m.find(sep);
    if (!digitsOnly || (whole == std::string::npos ? m.size() : whole) != 3 ||
        m.find_first_not_of(std::string("0123456789") + sep) != std::string::npos)
        return out;
    // The whole text as metres ("1+250,00" is "1250,00"), read once: the nearest double.
    out.value = ParseDecimal(std::string(km) + std::string(m), sep);
    return out;
}

VertexInput DesignInputs::Vertex(std::size_t i) const {
    if (i > 0) return moreVertices[i - 1];
    return VertexInput{vertex, radius, a1, a2, arcCrossFall, widening};
}

void DesignInputs::SetVertex(std::size_t i, const VertexInput& v) {
    if (i > 0) {
        moreVertices[i - 1] = v;
        return;
    }
    vertex = v.point;
    radius = v.radius;
    a1 = v.a1;
    a2 = v.a2;
    arcCrossFall = v.arcCrossFall;
    widening = v.widening;
}

void DesignInputs::InsertVertex(std::size_t i, const VertexInput& v) {
    if (i > 0) {
        moreVertices.insert(moreVertices.begin() + static_cast<std::ptrdiff_t>(i - 1), v);
        return;
    }
    // The new first vertex takes the single curve's fields; the old W1 becomes W2.
    moreVertices.insert(moreVertices.begin(), Vertex(0));
    SetVertex(0, v);
}

bool DesignInputs::RemoveVertex(std::size_t i) {
    if (VertexCount() < 2 || i >= VertexCount()) return false;
    if (i == 0) SetVertex(0, moreVertices.front());
    moreVertices.erase(moreVertices.begin() + static_cast<std::ptrdiff_t>(i == 0 ? 0 : i - 1));
    return true;
}

} // namespace vz
