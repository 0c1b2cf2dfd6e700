// The name of one step of the undo history, from the inputs before and after it.
#pragma once

#include <string>

#include "design/design_inputs.h"

namespace vz {

// What changed between `before` and `after` as the "Edycja" menu names it: "wstawienie W3",
// "usunięcie W2", "przesunięcie W2", "R w W2" (A1, A2, "spadek na łuku", "poszerzenie"),
// "pikieta początkowa". A change of a single curve's design, and any other change, is
// unnamed (empty): the menu then reads as it always did.
std::string StepName(const DesignInputs& before, const DesignInputs& after);

} // namespace vz
