// Fuzz target of the design file's JSON text: any bytes opened, and what opens saved again.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <string_view>

#include "document/design_json.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "fuzz_design_file: %s: %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// A number opened from a file is finite, and its text reads back as the same bits.
void CheckNumber(const vz::NumberInput& n, char sep) {
    if (!n.value) return;
    if (!std::isfinite(*n.value)) Fail("a value that is not finite", n.text);
    const vz::NumberInput again = vz::ReadNumberInput(n.text, sep);
    if (!again.value || std::memcmp(&*again.value, &*n.value, sizeof(double)) != 0)
        Fail("a text that does not read as its value", n.text);
}

template <class D, class F> void ForEachNumber(D& d, F f) {
    for (auto* n : {&d.point1.x,
                    &d.point1.y,
                    &d.vertex.x,
                    &d.vertex.y,
                    &d.point2.x,
                    &d.point2.y,
                    &d.radius,
                    &d.a1,
                    &d.a2,
                    &d.speed,
                    &d.k,
                    &d.rampGradient,
                    &d.b,
                    &d.crossFall,
                    &d.hmin,
                    &d.hmax,
                    &d.width,
                    &d.widening,
                    &d.slopeDistance,
                    &d.slopeWidth,
                    &d.hatchSpacing,
                    &d.startSlope,
                    &d.endSlope,
                    &d.arcCrossFall,
                    &d.before.roofFall,
                    &d.before.oneWayFall,
                    &d.after.roofFall,
                    &d.after.oneWayFall})
        f(*n);
}

// The design with every number that reads shown as its value alone: a stored text such as
// " 2 " comes back from saving as the number 2, in its shortest digits.
vz::DesignInputs ValuesOnly(vz::DesignInputs d) {
    ForEachNumber(d, [](vz::NumberInput& n) {
        if (!n.value) return;
        char bits[sizeof(double)];
        std::memcpy(bits, &*n.value, sizeof bits); // negative zero differs from zero
        n.text.assign(bits, sizeof bits);
    });
    return d;
}

} // namespace

// The first byte chooses the separator (bit 0: point); the rest is the file's content.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    if (size < 1) return 0;
    const char sep = (data[0] & 1) ? '.' : ',';
    const std::string_view text(reinterpret_cast<const char*>(data + 1), size - 1);
    auto opened = vz::DecodeDesign(text, sep);
    if (const auto* reason = std::get_if<std::string>(&opened)) {
        if (reason->empty() || reason->find('\n') != std::string::npos)
            Fail("not one line of message", *reason);
        return 0;
    }
    const vz::DesignInputs& d = std::get<vz::DesignInputs>(opened);
    ForEachNumber(d, [&](const vz::NumberInput& n) { CheckNumber(n, sep); });

    // Whatever opens saves and opens again with the same values and the same texts that do
    // not read, and then saves as the same bytes.
    const vz::EncodedDesign saved = vz::EncodeDesign(d);
    if (!saved.error.empty()) Fail("an opened design that does not save", saved.error);
    auto reopened = vz::DecodeDesign(saved.json, sep);
    if (const auto* reason = std::get_if<std::string>(&reopened))
        Fail("a saved design that does not open", *reason);
    if (!(ValuesOnly(std::get<vz::DesignInputs>(reopened)) == ValuesOnly(d)))
        Fail("a design changed by saving", saved.json);
    if (vz::EncodeDesign(std::get<vz::DesignInputs>(reopened)).json != saved.json)
        Fail("a design saved twice as different bytes", saved.json);
    return 0;
}
