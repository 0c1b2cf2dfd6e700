// Slope and cross-fall inputs from typed texts, read as the main window reads its fields.
#pragma once

#include <string_view>

#include "design/design_inputs.h"
#include "roadside/SkarpyObliczenieRysowanie.h"
#include "roadside/crossfall.h"

namespace vz {

// The five texts of the slope group, as they stand in the edits.
struct SlopeTexts {
    std::string_view distance;
    std::string_view width;
    std::string_view spacing;
    std::string_view startSlope;
    std::string_view endSlope;
};

inline SlopeInputs ReadSlopeInputs(const SlopeTexts& t, double halfWidth, double widening, bool cut,
                                   SlopeEnd startShape, SlopeEnd endShape, char sep) {
    auto read = [sep](std::string_view text) { return ReadNumberInput(text, sep).value; };
    return SlopeInputsFrom(
        {read(t.distance), read(t.width), read(t.spacing), read(t.startSlope), read(t.endSlope)},
        halfWidth, widening, cut, startShape, endShape);
}

inline CrossSection ReadCrossSection(bool roof, std::string_view roofText,
                                     std::string_view oneWayText, char sep) {
    return SectionCrossFalls(roof, ReadNumberInput(roofText, sep).value,
                             ReadNumberInput(oneWayText, sep).value);
}

} // namespace vz
