// Nearest crossing of an infinite line with a chain of segments and arcs, through a box tree.
#pragma once

#include <cstddef>
#include <vector>

#include "geometry/line_crossings.h"
#include "geometry/plane.h"

namespace vz {

// No crossing is ever farther than this (metres); the search starts from it.
inline constexpr float kNoCrossingDistance = 100000000.0f;

// One piece of the chain: the segment p1–p2, or the arc of the circle about `centre` of radius
// r over the azimuths [from, to] (as LineCrossesArc reads them).
struct CrossingPiece {
    bool isArc = false;
    PlanPoint p1, p2; // the segment
    PlanPoint centre; // the arc
    double r = 0, from = 0, to = 0;

    static CrossingPiece Segment(const PlanPoint& a, const PlanPoint& b);
    static CrossingPiece Arc(const PlanPoint& centre, double r, double from, double to);
};

// The crossing of the infinite line s1–s2 with the pieces nearest to s1 (on either side), the
// earliest piece winning a tie, as a scan of every piece in order finds it (LineCrossesSegment,
// LineCrossesArc, distances rounded to 32 bits and compared strictly below the best). The
// pieces' bounding boxes are visited nearest first, stopping when none can beat the best
// crossing. Pieces that cannot give a crossing (a coordinate that is not a number, an arc of
// no length) are left out.
class CrossingIndex {
  public:
    explicit CrossingIndex(std::vector<CrossingPiece> pieces);
    Crossing Nearest(const PlanPoint& s1, const PlanPoint& s2) const;
    // The same, trying first the piece `hint` (the piece of an earlier answer, or kNoHint)
    // and leaving there the piece of this answer.
    static constexpr std::size_t kNoHint = static_cast<std::size_t>(-1);
    Crossing Nearest(const PlanPoint& s1, const PlanPoint& s2, std::size_t& hint) const;

  private:
    using Piece = CrossingPiece;
    struct Box {
        double minU, minV, maxU, maxV;
    };
    struct Node {
        Box box;    // boxes of the segments (empty when none)
        Box arcBox; // boxes of the arcs (empty when none)
        // Largest |n| and |q| of the lines v = n·u + q of its segments that are not
        // north-south: they bound how far a computed crossing may stray from the line.
        double maxSlope = 0, maxIntercept = 0;
        double arcMagnitude = 0; // largest |centre u|, |centre v| of its arcs, radius added
        std::size_t first, last; // pieces [first, last)
        int left = -1, right = -1, parent = -1;
    };
    int Build(std::size_t first, std::size_t last);
    static Box ArcBox(const PlanPoint& centre, double r, double from, double to);

    std::vector<Piece> pieces_;
    std::vector<Box> boxes_;
    std::vector<char> arc_; // the piece is an arc
    std::vector<Node> nodes_;
    std::vector<int> leafOf_; // the leaf holding each piece
};

} // namespace vz
