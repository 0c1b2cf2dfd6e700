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

} // namespace vz
