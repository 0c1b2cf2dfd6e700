// Fuzz target of the LandXML import's Qt-free part: any units, points and elements as the XML
// reader would hand them over, converted, checked and grouped into curves.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>
#include <string_view>

#include "exports/landxml_curves.h"

namespace {

[[noreturn]] void Fail(const char* what, std::string_view detail) {
    std::fprintf(stderr, "fuzz_landxml: %s: %.*s\n", what, static_cast<int>(detail.size()),
                 detail.data());
    std::abort();
}

// The first word of a line and the rest after one blank.
std::pair<std::string, std::string> Split(std::string_view line) {
    const std::size_t blank = line.find(' ');
    if (blank == std::string_view::npos) return {std::string(line), {}};
    return {std::string(line.substr(0, blank)), std::string(line.substr(blank + 1))};
}

// The input, line by line, as what the XML reader found: "U" units (linear angular direction),
// "I" imperial, "P name text" a CgPoint, "A name staStart" an alignment, "E kind" an element,
// "a key value" an attribute, "p key text" a point, "r key ref" a point reference.
vz::LandXmlRawFile Decode(std::string_view data) {
    vz::LandXmlRawFile file;
    vz::LandXmlRawElement* element = nullptr;
    while (!data.empty()) {
        const std::size_t end = data.find('\n');
        const std::string_view line = data.substr(0, end);
        data = end == std::string_view::npos ? std::string_view() : data.substr(end + 1);
        if (line.empty()) continue;
        const auto [key, value] = Split(line.substr(1));
        switch (line[0]) {
        case 'U': {
            const auto [angular, direction] = Split(value);
            file.linearUnit = key;
            file.angularUnit = angular;
            file.directionUnit = direction;
            break;
        }
        case 'I':
            file.imperial = true;
            break;
        case 'P':
            file.cgPoints[key] = value;
            break;
        case 'A':
            file.alignments.push_back({key, value, {}, {}});
            element = nullptr;
            break;
        case 'E':
            if (file.alignments.empty()) file.alignments.push_back({});
            file.alignments.back().elements.push_back({key, {}, {}, {}});
            element = &file.alignments.back().elements.back();
            break;
        case 'a':
            if (element) element->attributes[key] = value;
            break;
        case 'p':
            if (element) element->points[key] = value;
            break;
        case 'r':
            if (element) element->refs[key] = value;
            break;
        default:
            break;
        }
    }
    return file;
}

// A message or label shows on one line: no control characters.
bool HasControl(const std::string& text) {
    for (const char c : text) {
        if (static_cast<unsigned char>(c) < 0x20 || c == 0x7F) return true;
    }
    return false;
}

bool Finite(const vz::PlanPoint& p) {
    return std::isfinite(p.u) && std::isfinite(p.v);
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* bytes, std::size_t size) {
    const vz::LandXmlRawFile file =
        Decode(std::string_view(reinterpret_cast<const char*>(bytes), size));
    const vz::LandXmlCurves curves = vz::CurveGroupsOf(file, '.');
    if (curves.error.empty() == curves.groups.empty())
        Fail("neither groups nor a message, or both", curves.error);
    if (HasControl(curves.error)) Fail("a message not on one line", curves.error);
    for (const vz::LandXmlCurveGroup& g : curves.groups) {
        if (g.label.empty() || HasControl(g.label))
            Fail("a label that is none or not one line", g.label);
        if (!Finite(g.p1) || !Finite(g.w) || !Finite(g.p2)) Fail("a point not finite", g.label);
        if (!(g.R > 0.1) || !std::isfinite(g.R)) Fail("a radius that is none", g.label);
        if (!std::isfinite(g.A1) || !std::isfinite(g.A2) || g.A1 < 0 || g.A2 < 0)
            Fail("a clothoid parameter that is none", g.label);
        if (!std::isfinite(g.startStation) || !std::isfinite(g.endStation))
            Fail("a station not finite", g.label);
    }
    return 0;
}
