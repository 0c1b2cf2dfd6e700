// Design: what one design's inputs compute — validation, the laid-out axis, criteria, roadside.
#pragma once

#include <memory>
#include <span>
#include <string>
#include <vector>

#include "design/design_inputs.h"
#include "design/design_validation.h"
#include "design/route_layout.h"
#include "geometry/criteria.h"
#include "geometry/stationing.h"
#include "render/element_report.h"
#include "render/view_transform.h"
#include "roadside/SkarpyObliczenieRysowanie.h"
#include "roadside/crossfall.h"
#include "roadside/ramps.h"
#include "roadside/route_roadside.h"

namespace vz {

struct Design {
    // Validation: geometryValid exactly when firstInvalid is None. A valid design whose arc
    // cross-fall does not read is held back (`computed` false): nothing below is laid out.
    DesignField firstInvalid = DesignField::Tangents;
    std::string invalidName;       // the failing input's name (InputFault::name), when it has one
    std::size_t invalidVertex = 0; // of a RouteVertex fault: the vertex
    DesignField invalidVertexField = DesignField::None; // and its input as W1's is named
    bool geometryValid = false;
    bool arcCrossFallReads = false;
    bool computed = false; // geometryValid and arcCrossFallReads

    // The values read, in the local frame whose survey origin is `origin` (set whenever
    // geometryValid). R, A and the criteria are 32-bit as the solver takes them.
    PlanPoint origin;
    PlanPoint point1, vertex, point2; // as typed, local
    float radius = 0;
    float a1 = 0;
    float a2 = 0;
    CriteriaInput criteria; // gamma: the deflection angle of the laid-out curve
    double halfWidth = 0;
    double widening = 0;

    // The laid-out axis with its stations and extended tangent ends, the admissible range of
    // A shown beside the criteria, and the solver's messages in the order it gave them.
    Alignment alignment;
    CriteriaRange range;
    std::vector<std::string> messages;
    // The elements of the laid-out curve as the plan, the DXF drawing and the batch report
    // write them.
    ElementReport report;
    // The station of the alignment's local station 0: the start station of the design (of
    // its route), m. Labels and the station probe add it to the alignment's float stations.
    double stationBase = 0;

    // Superelevation: the cross-fall on the arc (signed by the turn), the sections before and
    // after the arc, and the ramps (computed only when the plan shows them).
    float arcCrossFall = 0;
    CrossSection before, after;
    RampRecord ramps;

    // A route of several vertices laid out, also when its curves make the design invalid
    // (firstInvalid Route: its Problem() says why); everything above then holds its first
    // curve in the route's frame, `point2` being W2. None for a single vertex.
    std::shared_ptr<const RouteLayout> route;
    // Of a computed route, per curve in its order (pointing into `route`): the widening on the
    // arc and the superelevation (the cross-falls and ramps only when the plan shows them); the
    // first curve's are also the fields above. And the ramps of neighbouring curves that
    // overlap, found once here rather than on every redraw.
    std::vector<RoadsideCurve> routeRoadside;
    std::vector<RampOverlap> rampOverlaps;
    // The element report of each of the route's curves, in their order (empty for a single
    // vertex, whose report is `report`).
    std::vector<std::shared_ptr<const ElementReport>> curveReports;
};

// The curves the roadside of a computed design runs along: the design's one curve, or every
// curve of its route with its own widening and ramps. Points into `design` (and its route);
// the one curve is written into `single`, so that a redraw takes them without allocating.
std::span<const RoadsideCurve> RoadsideCurves(const Design& design, RoadsideCurve& single);
std::vector<RoadsideCurve> RoadsideCurves(const Design& design);

// The status bar's warning about a computed design that the plan still draws: ramps of two
// curves that overlap; empty without one.
std::string DesignWarningText(const Design& design, char sep);

// Why `design` is invalid beyond the field the form marks, numbers with the separator `sep`:
// the route's problem ("Łuki W2 i W3 zachodzą na siebie o 12,34 m") or the named input
// ("Pikieta początkowa", "R w wierzchołku W2"); empty when the marked field says it all.
std::string InvalidDesignText(const Design& design, char sep);

// Validation, the solver, stations, tangent-end extension, the criteria range and (when
// `withRamps`) the ramps: everything of the design but its slopes, which a redraw of the view
// takes from the last recompute. The criteria are evaluated once: by the solver when it limits
// A, otherwise here. With the `previous` design of an earlier compute, a route of several
// vertices is brought up to date from it: only the curves the edit changed are laid again,
// and only their roadside (curbs, ramps, report) is found again.
Design ComputeAxis(const DesignInputs& in, bool withRamps, const Design* previous = nullptr);

// The slope inputs of `in` for a carriageway of `halfWidth` and `widening` (those of the
// design the slopes are built along).
SlopeInputs SlopeInputsOf(const DesignInputs& in, double halfWidth, double widening);

// Both slopes along `alignment`.
SlopeState ComputeSlopes(const SlopeInputs& inputs, const Alignment& alignment);
// Both slopes of a computed design along its whole axis (every curve of a route).
SlopeState ComputeSlopes(const DesignInputs& in, const Design& design);

// The extents the 50 m grid covers: the three points as typed and the arc centre of the
// design drawn (local frame); of a route every point of its polygon, every curve's ends and
// every arc centre.
PlanExtents GridExtents(const Design& design);

// The one message for a deliverable asked of a design that is not computed.
inline constexpr const char* kInvalidDesignMessage =
    "Projekt jest niepoprawny: popraw pole zaznaczone na czerwono.";

} // namespace vz
