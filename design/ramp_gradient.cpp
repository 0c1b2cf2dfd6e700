// The largest relative gradient of the ramp p for the design speed.
#include "design/ramp_gradient.h"

#include <string>

namespace vz {

NumberInput RampGradientForSpeed(std::string_view speedText, char sep) {
    struct Step {
        std::string_view speed;
        const char* digits; // after "0" and the separator
    };
    static constexpr Step kSteps[] = {{"50", "009"}, {"60", "008"}, {"70", "007"}, {"80", "006"}};
    const char* digits = "009";
    for (const Step& s : kSteps)
        if (speedText == s.speed) digits = s.digits;
    return ReadNumberInput(std::string("0") + sep + digits, sep);
}

} // namespace vz
