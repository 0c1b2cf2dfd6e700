// The clothoid parameters a design uses in place of those typed: an A outside the admissible
// range of the criteria is limited to it by the solver, and this names it; while the criteria
// only check A, it names the criteria an A used breaks.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "design/design.h"
#include "design/design_inputs.h"

namespace vz {

// What the user is told of the A values the plan does not use as typed: `text` one notice per
// limited A ("A1 = 270 poza zakresem, użyto 248,93"; in a route "A2 w wierzchołku W3 = …"),
// joined by "; ", numbers with the separator `sep`; `marked` per vertex whether its A1, A2
// hold such a value. Nothing for a design that is not computed or asks for a plain arc.
// While the criteria only check A (DesignInputs::onlyCheckA), an A used that breaks criteria
// adds its notice naming them with their bounds ("A1 = 60 narusza W1 (dynamiki, min. 72,93)");
// W6 still limits A, and an A it limits is named as limited.
struct LimitedA {
    // Indexed by vertex (W1 first), then A1, A2; empty when no A is limited.
    std::vector<std::array<bool, 2>> marked;
    std::string text;

    bool Marked(std::size_t vertex, int k) const {
        return vertex < marked.size() && marked[vertex][static_cast<std::size_t>(k)];
    }
    bool operator==(const LimitedA&) const = default;
};
LimitedA FindLimitedA(const Design& design, const DesignInputs& inputs, char sep);

} // namespace vz
