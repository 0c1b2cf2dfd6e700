// A route typed into the design's inputs: the factory design with a route's points and values.
#pragma once

#include <charconv>
#include <string>

#include "design/design_inputs.h"
#include "design/factory_design.h"
#include "design/route_layout.h"

namespace vz::test {

// `value` in its shortest exact digits with the separator `sep`, read as the form reads it.
inline NumberInput Typed(double value, char sep) {
    char buffer[64];
    const auto end = std::to_chars(buffer, buffer + sizeof buffer, value).ptr;
    std::string text(buffer, end);
    for (char& c : text)
        if (c == '.') c = sep;
    return ReadNumberInput(text, sep);
}

inline SurveyPointInput TypedPoint(const PlanPoint& p, char sep) {
    return {Typed(p.v, sep), Typed(p.u, sep)}; // X the northing, Y the easting
}

// The factory design with Punkt 1, W1 … Wn and Punkt 2 of `route` (survey points), each
// vertex's R, A1 and A2, the factory arc cross-fall and widening at every vertex, and the
// start station typed as `startStation`.
inline DesignInputs RouteInputs(const RouteInput& route, char sep = '.',
                                const std::string& startStation = "0") {
    DesignInputs in = FactoryDesignInputs(sep);
    in.point1 = TypedPoint(route.start, sep);
    in.point2 = TypedPoint(route.end, sep);
    for (std::size_t i = 0; i < route.vertices.size(); ++i) {
        const RouteVertex& v = route.vertices[i];
        const VertexInput typed{TypedPoint(v.point, sep), Typed(v.radius, sep), Typed(v.a1, sep),
                                Typed(v.a2, sep),         in.arcCrossFall,      in.widening};
        if (i == 0) {
            in.vertex = typed.point;
            in.radius = typed.radius;
            in.a1 = typed.a1;
            in.a2 = typed.a2;
        } else {
            in.moreVertices.push_back(typed);
        }
    }
    in.startStation = ReadStationInput(startStation, sep);
    return in;
}

} // namespace vz::test
