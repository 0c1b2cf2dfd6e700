// Slope edge lines: their vertices with fillets, the drawn segments and the end shapes.
#pragma once

#include <vector>

#include "geometry/curve_layout.h"
#include "geometry/plane.h"

namespace vz {

// One vertex of a slope edge line, optionally rounded by a fillet arc.
struct SlopeVertex {
    PlanPoint point;
    bool hasFillet = false;
    // The fillet arc. Before filleting its Radius carries the requested fillet radius; without
    // a fillet its start, end and middle points equal `point`.
    ArcBlock fillet;
    double filletCentreU = 0;
    double filletCentreV = 0;
    double filletRadius = 0;
    // Angular range of the fillet as azimuths from its centre, for the crossing test.
    double angleFrom = 0;
    double angleTo = 0;
    // Distance along the top line from its first vertex to the start and the end of this
    // vertex's fillet (equal without a fillet).
    float chainStart = 0;
    float chainEnd = 0;
};

using SlopeLine = std::vector<SlopeVertex>;

// A drawn piece of a slope: a hatch line or a chord of an edge line.
struct SlopeSegment {
    PlanPoint a;
    PlanPoint b;
};

// How a slope is closed at one end (the radio buttons of the start and end panels).
enum class SlopeEnd {
    ExtendTop,    // "Wy. góra": the top line runs on beyond the end, the bottom line joins it
    ExtendBottom, // "Wy. dół": the bottom line runs on, the top line joins it
    SlantTop,     // "Sk. góra": the top line turns onto the bottom line's end
    SlantBottom,  // "Sk. dół": the bottom line turns onto the top line's end
};

// The start and the end of a vertex's fillet arc.
inline PlanPoint FilletStart(const SlopeVertex& v) {
    return {v.fillet.ArcStartU, v.fillet.ArcStartV};
}
inline PlanPoint FilletEnd(const SlopeVertex& v) {
    return {v.fillet.ArcEndU, v.fillet.ArcEndV};
}

} // namespace vz
