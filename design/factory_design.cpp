// The factory design's inputs, texts written with the locale's separator.
#include "design/factory_design.h"

#include "design/ramp_gradient.h"

namespace vz {

// Builds the starting design by writing every value as comma-decimal text, swapping the comma for
// `sep`, and parsing it with ReadNumberInput, so each input keeps both its text and its number.
DesignInputs FactoryDesignInputs(char sep) {
    // Only ',' is replaced, so a text such as "-265,32" becomes "-265.32" when `sep` is '.'.
    const auto n = [sep](std::string text) {
        for (char& c : text) {
            if (c == ',') c = sep;
        }
        return ReadNumberInput(text, sep);
    };
    DesignInputs in;
    in.point1 = {n("-265,32"), n("-181,58")};
    in.vertex = {n("47,50"), n("-5,56")};
    in.point2 = {n("75,08"), n("87,56")};
    in.radius = n("120");
    in.a1 = n("100");
    in.a2 = n("100");
    in.speed = n("50");
    in.k = n("0,5");
    // p follows the speed's text rather than a literal: "50" gives 0,009.
    in.rampGradient = RampGradientForSpeed(in.speed.text, sep);
    in.b = n("3,00");
    in.crossFall = n("0,05");
    in.hmin = n("0,5");
    in.hmax = n("2,5");
    in.useW2 = in.useW3 = in.useW4 = in.useW5 = true;
    in.width = n("7");
    in.widening = n("0,0");
    in.slopeDistance = n("1,5");
    in.slopeWidth = n("4,0");
    in.hatchSpacing = n("2");
    in.startSlope = in.endSlope = n("2");
    in.arcCrossFall = n("4,0");
    in.before = {true, n("2"), n("2")};
    in.after = {true, n("2"), n("2")};
    in.switches = {true, false, false, false, false, true, true, true};
    return in;
}

} // namespace vz
