// Slopes beside the road: fill or cut edge lines, their ends, hatching and drawing.
#pragma once

#include <cstddef>
#include <optional>
#include <string_view>
#include <vector>

#include "geometry/curve_layout.h"
#include "geometry/plane.h"
#include "geometry/stationing.h"
#include "render/canvas.h"
#include "render/draw_context.h"
#include "roadside/curbs.h"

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

// The slope inputs after reading, each already replaced by its fallback when its text failed.
struct SlopeInputs {
    float a = 1;      // distance of the slope from the axis: curb distance + half width
    float b = 4;      // slope width
    float c = 2;      // hatch spacing
    float nS = 2;     // end slope 1 : n at the start (Punkt 1)
    float nK = 2;     // end slope 1 : n at the end (Punkt 2)
    float w = 0;      // widening on the arc
    bool cut = false; // cutting (true) or embankment (false)
    SlopeEnd startShape = SlopeEnd::ExtendTop;
    SlopeEnd endShape = SlopeEnd::ExtendTop;
};

// The typed texts of the slope group, as they stand in the edits.
struct SlopeTexts {
    std::string_view distance;   // "Odl. od kraw. [m] ="
    std::string_view width;      // "Szer. skarpy [m] ="
    std::string_view spacing;    // "Odl. kreskowania [m] ="
    std::string_view startSlope; // "skos 1/" at the start
    std::string_view endSlope;   // "skos   1/" at the end
};

// Reads the five texts with the locale's separator after turning every point and comma into
// it. A text that is not a number takes its fallback: the distance from the axis becomes 1
// as a whole (half width included), the width 4, the spacing 2, each end slope 2.
SlopeInputs ReadSlopeInputs(const SlopeTexts& texts, double halfWidth, double widening, bool cut,
                            SlopeEnd startShape, SlopeEnd endShape, char sep);

// Both slopes and their drawing list, owned by the caller: the lines of the side computed
// last and the segments of both sides.
struct SlopeState {
    SlopeLine top;
    SlopeLine bottom;
    std::vector<SlopeSegment> segments;
};

// Azimuths of the whole tangents Punkt 1→W and W→Punkt 2, for the first and the last piece
// of a slope line. Such a piece is offset across its own direction; only a piece shorter than
// kShortestDirectedPiece (Punkt 1 typed a few millimetres beyond PK1) is offset across its
// tangent instead: it lies on that tangent's line but is too short to give a direction.
struct EndPieceAzimuths {
    std::optional<double> first;
    std::optional<double> last;
};
EndPieceAzimuths TangentAzimuths(const Alignment& alignment);

// An end piece shorter than this (1 m) takes its tangent's direction. The 1 cm within which a
// segment azimuth counts as due east or west, and the rounding of the points to 32 bits (up to
// 1 mm within 10 km of the origin), turn a piece of 1 m or more by at most 0.01 rad; a
// shorter one could point anywhere.
inline constexpr double kShortestDirectedPiece = 1.0;

// The end piece p1→p2 moved by d: across the tangent `azimuth` when one is given and the piece
// is shorter than kShortestDirectedPiece, else across the piece itself.
OffsetPair OffsetEndPiece(const PlanPoint& p1, const PlanPoint& p2, double d,
                          std::optional<double> azimuth);

// A vertex at p without a fillet: requested radius 0, fillet points at p.
SlopeVertex PlainSlopeVertex(const PlanPoint& p);

// Appends the second point of the segment p1→p2 moved by d (an end piece with its tangent's
// `azimuth` as OffsetEndPiece moves it), without a fillet.
void AppendOffsetPoint(SlopeLine& line, const PlanPoint& p1, const PlanPoint& p2, double d,
                       std::optional<double> azimuth = std::nullopt);

// Samples the axis from station s1 to s2 in n = trunc((s2 − s1) / step) equal parts (at least
// one, at most kMaxSlopeSamples) and appends each sample moved across the chord from the
// previous sample by the offset interpolated linearly from d1 to d2. The first sample (s1)
// is not appended.
void AppendOffsetSamples(SlopeLine& line, const Alignment& alignment, float s1, float s2,
                         float step, float d1, float d2);

// Most samples on one piece of the axis, and most hatch positions on one slope: beyond them
// the step grows, so a huge radius or a tiny spacing cannot stall the recompute.
// The fuzzing build lowers both (to 64) so that an input runs in milliseconds under the
// sanitizers: the loops are the same, only shorter.
#ifndef VZ_MAX_SLOPE_SAMPLES
#define VZ_MAX_SLOPE_SAMPLES 20000
#endif
#ifndef VZ_MAX_HATCH_POSITIONS
#define VZ_MAX_HATCH_POSITIONS 20000
#endif
inline constexpr long kMaxSlopeSamples = VZ_MAX_SLOPE_SAMPLES;
inline constexpr long kMaxHatchPositions = VZ_MAX_HATCH_POSITIONS;

// The top line of one side: D from the axis on the tangents, D + Wd on the arc, changing
// linearly along each clothoid (sampled every 20 m), the arc sampled every 10 m. The first
// and the last piece follow their tangents when too short to give a direction.
SlopeLine BuildSlopeLine(const Alignment& alignment, float D, float Wd);

// Rounds every interior vertex whose requested radius is above 0.01 with the plain arc of that
// radius between its two pieces; the end vertices never. A vertex for which no arc results
// (collinear pieces, a radius of at most 0.1, anything not finite) stays a sharp corner.
void FilletSlopeLine(SlopeLine& line);

// The bottom line: every piece of `top` moved by b and neighbouring pieces intersected (the
// start of the later piece where they are parallel); the end pieces as OffsetEndPiece moves
// them with the azimuths of `ends`. The requested fillet radii follow the
// top line's radii moved by b. Fewer than two top vertices give an empty line.
SlopeLine OffsetSlopeLine(const SlopeLine& top, float b, const EndPieceAzimuths& ends = {});

// Closes the slope at both ends: the two chosen options, applied in the fixed order extend-top
// start, extend-top end, extend-bottom start, extend-bottom end, slant-top start, slant-top end,
// slant-bottom start, slant-bottom end, each reaching g·n beyond or into its end; then the top
// line's fillets are made again. Lines of fewer than two vertices are left as they are.
void ShapeSlopeEnds(SlopeLine& top, SlopeLine& bottom, SlopeEnd startShape, SlopeEnd endShape,
                    float nS, float nK, float g);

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

struct Crossing {
    bool found = false;
    PlanPoint point;
};

// The infinite line through s1, s2 against the segment p1–p2: the crossing when the lines are
// not parallel (slopes within 0.00001, or both north-south within 0.001) and it lies in the
// segment's bounding box, borders included.
Crossing LineCrossesSegment(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& p1,
                            const PlanPoint& p2);

// The infinite line through s1, s2 against the circle about `centre` of radius r, keeping the
// crossings whose azimuth from the centre lies in [from, to] (wrapping past north when
// from ≥ to).
struct ArcCrossings {
    Crossing first;
    Crossing second;
};
ArcCrossings LineCrossesArc(const PlanPoint& s1, const PlanPoint& s2, const PlanPoint& centre,
                            double r, double from, double to);

// The crossing of the infinite line s1–s2 with the bottom line nearest to s1 (on either side),
// the earliest piece along the line winning a tie; by scanning every piece.
Crossing NearestCrossing(const SlopeLine& bottom, const PlanPoint& s1, const PlanPoint& s2);

// The same search through an index over the pieces of the bottom line: bounding boxes visited
// nearest first, stopping when none can beat the best crossing. Returns exactly what the scan
// returns. The index keeps no reference to the line.
class CrossingIndex {
  public:
    explicit CrossingIndex(const SlopeLine& bottom);
    Crossing Nearest(const PlanPoint& s1, const PlanPoint& s2) const;
    // The same, trying first the piece `hint` (the piece of an earlier answer, or kNoHint)
    // and leaving there the piece of this answer.
    static constexpr std::size_t kNoHint = static_cast<std::size_t>(-1);
    Crossing Nearest(const PlanPoint& s1, const PlanPoint& s2, std::size_t& hint) const;

  private:
    struct Piece {
        bool isArc = false;
        PlanPoint p1, p2; // the segment
        PlanPoint centre; // the arc
        double r = 0, from = 0, to = 0;
    };
    struct Box {
        double minU, minV, maxU, maxV;
    };
    struct Node {
        Box box;                 // boxes of the segments (empty when none)
        Box arcBox;              // boxes of the arcs (empty when none)
        // Largest |n| and |q| of the lines v = n·u + q of its segments that are not
        // north-south: they bound how far a computed crossing may stray from the hatch line.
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

// Hatches the slope between `top` (chained) and `bottom`: from chainage 0 every c metres a line
// from the top line across it to the right, to its nearest crossing with the bottom line,
// alternately whole (the first) and half length; lines of 0.25 m or less are dropped, their
// place in the alternation kept. A spacing that is not a positive finite number counts as 2; the
// spacing grows as needed to stay within kMaxHatchPositions. A top line reaching to infinity
// (an end slope beyond the float range) is hatched at chainage 0 only.
void HatchSlope(const SlopeLine& top, const SlopeLine& bottom, float c,
                std::vector<SlopeSegment>& segments);

// Appends the chords of the line from vertex to vertex, a filleted vertex cut by the chord to
// its fillet start.
void AppendPolylineSegments(const SlopeLine& line, std::vector<SlopeSegment>& segments);

// Draws every segment with the pen in `colour`.
void DrawSlopes(const DrawContext& ctx, const std::vector<SlopeSegment>& segments, Colour colour);

// The slope part of the recompute: both sides in two passes (fill: right then left; cut: left
// then right), each building, filleting, offsetting, closing and hatching its lines. The
// state's lines end as the second pass's; its segments hold both sides: hatch lines, top line,
// bottom line of the first pass, then of the second.
void RecomputeSlopeLines(const Alignment& alignment, const SlopeInputs& inputs, SlopeState& state);

} // namespace vz
