// The computed design: one design's inputs with everything they compute, made once per event
// and handed to the screen, every export, the print and the batch mode.
#pragma once

#include <optional>
#include <utility>

#include "design/design.h"
#include "geometry/exact_alignment.h"

namespace vz {

// The axis of the design, in survey coordinates and double precision: the typed survey points
// with R and A as the solver laid them out (A limited by the criteria), stationed from the
// start station at Punkt 1; of a route, every curve of it. No axis when the design is not
// computed.
std::optional<ExactAlignment> ExactAxisOf(const DesignInputs& in, const Design& design);

// One design as computed from its inputs: the design, both slopes along its axis and, built on
// first use (only the exports need it), its exact axis. The exact axis depends on the typed
// survey points and on R and A as laid out, none of which a move of the local frame changes.
struct ComputedDesign {
    ComputedDesign() = default; // nothing computed
    ComputedDesign(DesignInputs in, Design d, SlopeState s)
        : inputs(std::move(in)), design(std::move(d)), slopes(std::move(s)) {}

    DesignInputs inputs;
    Design design;
    SlopeState slopes;

    bool Computed() const { return design.computed; }
    // The exact axis; nullptr when the design is not computed.
    const ExactAlignment* ExactAxis() const;

  private:
    mutable std::optional<std::optional<ExactAlignment>> exact_; // outer: built yet
};

// The whole design with its slopes (none when the design is not computed).
ComputedDesign ComputeDesign(const DesignInputs& in);

} // namespace vz
