// The factory design as typed inputs with its drawing layers on, optionally moved by a shift.
#pragma once

#include <string>

#include "design/design_inputs.h"

namespace vz::test {

// The factory form's values with the locale's separator `sep`; Punkt 1, W and Punkt 2 shifted
// by (dx, dy) m (northing, easting).
inline DesignInputs FactoryInputs(char sep = '.', double dx = 0, double dy = 0) {
    auto n = [sep](std::string s) {
        for (char& c : s)
            if (c == '.') c = sep;
        return ReadNumberInput(s, sep);
    };
    auto coordinate = [&n](double v) {
        std::string s = std::to_string(v); // "%f": six decimals, always a point
        for (char& c : s)
            if (c == ',') c = '.';
        return n(s);
    };
    DesignInputs in;
    in.point1 = {coordinate(-265.32 + dx), coordinate(-181.58 + dy)};
    in.vertex = {coordinate(47.50 + dx), coordinate(-5.56 + dy)};
    in.point2 = {coordinate(75.08 + dx), coordinate(87.56 + dy)};
    in.radius = n("120");
    in.a1 = n("100");
    in.a2 = n("100");
    in.speed = n("50");
    in.k = n("0.5");
    in.rampGradient = n("0.009");
    in.b = n("3.00");
    in.crossFall = n("0.05");
    in.hmin = n("0.5");
    in.hmax = n("2.5");
    in.useW2 = in.useW3 = in.useW4 = in.useW5 = true;
    in.width = n("7");
    in.widening = n("0.5");
    in.slopeDistance = n("1.5");
    in.slopeWidth = n("4.0");
    in.hatchSpacing = n("2");
    in.startSlope = in.endSlope = n("2");
    in.arcCrossFall = n("3.0");
    in.before = {true, n("2"), n("2")};
    in.after = {true, n("2"), n("2")};
    in.switches = {true, false, false, false, true, true, true, true};
    return in;
}

} // namespace vz::test
