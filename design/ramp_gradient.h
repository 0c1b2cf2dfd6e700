// The largest relative gradient of the ramp p, which follows the design speed.
#pragma once

#include <string_view>

#include "design/design_inputs.h"

namespace vz {

// p for the design speed as the speed list offers it (km/h): 0,009 at 50, 0,008 at 60,
// 0,007 at 70, 0,006 at 80, and 0,009 for any other text; written with the separator `sep`.
NumberInput RampGradientForSpeed(std::string_view speedText, char sep);

} // namespace vz
