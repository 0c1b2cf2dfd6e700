// Chainage along a slope's top line: chaining its vertices and finding points and directions.
#pragma once

#include <vector>

#include "geometry/plane.h"
#include "roadside/slope_line_types.h"

namespace vz {

// Writes chainStart and chainEnd of every vertex of the top line: distances along it, fillet
// arcs measured along the arc.
void ChainSlopeLine(SlopeLine& top);

// The point of the top line at chainage s, clamped to [0.02, last chainage − 0.02]. A piece of
// zero length yields its start. An empty line yields (0, 0).
PlanPoint PointAtChainage(const SlopeLine& line, double s);
// Direction angle of the top line at chainage s from the chord of the points 0.1 before and
// after it, in [0, 6.28318).
double DirectionAtChainage(const SlopeLine& line, double s);

// PointAtChainage and DirectionAtChainage for many look-ups on one chained line: when the
// chainages never decrease along the line the piece is found by bisection, else by the scan;
// the results are exactly those of the two functions. Keeps a reference to the line.
class ChainageLookup {
  public:
    explicit ChainageLookup(const SlopeLine& line);
    PlanPoint PointAt(double s) const;
    double DirectionAt(double s) const;
    // Both at once: what PointAt(s) and DirectionAt(s) return.
    void PointAndDirection(double s, PlanPoint& point, double& direction) const;

  private:
    const SlopeLine& line_;
    bool ordered_ = false;
    std::vector<float> ends_; // chainEnd of the vertices that start a piece
};

} // namespace vz
