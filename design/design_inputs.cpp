// Reading one numeric input of the design.
#include "design/design_inputs.h"

#include "geometry/numtext.h"

namespace vz {

NumberInput ReadNumberInput(std::string_view text, char sep) {
    return NumberInput{std::string(text), ParseDecimal(NormaliseSeparators(text, sep), sep)};
}

} // namespace vz
