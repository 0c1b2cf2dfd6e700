// The factory design as typed inputs with its drawing layers on, optionally moved by a shift.
#pragma once

#include <string>

#include "design/computed_design.h"
#include "design/design_inputs.h"
#include "design/factory_design.h"

namespace vz::test {

// The factory form's inputs with the locale's separator `sep`, a widening of 0.5 m and the
// grid, curbs, slopes and ramps shown; Punkt 1, W and Punkt 2 moved by (dx, dy) m (northing,
// easting).
inline DesignInputs FactoryInputs(char sep = '.', double dx = 0, double dy = 0) {
    DesignInputs in = FactoryDesignInputs(sep);
    auto shifted = [sep](const NumberInput& n, double by) {
        std::string s = std::to_string(n.value.value_or(0) + by); // "%f": six decimals
        for (char& c : s)
            if (c == '.' || c == ',') c = sep;
        return ReadNumberInput(s, sep);
    };
    for (SurveyPointInput* p : {&in.point1, &in.vertex, &in.point2})
        *p = {shifted(p->x, dx), shifted(p->y, dy)};
    in.widening = ReadNumberInput(sep == ',' ? "0,5" : "0.5", sep);
    in.switches = {true, false, false, false, false, true, true, true};
    return in;
}

} // namespace vz::test
