// A route laid out for the plan: a curve at every vertex, the tangents left between them,
// stations along the whole route, and edits that re-lay only what they change.
#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <set>
#include <string>
#include <vector>

#include "geometry/criteria.h"
#include "geometry/exact_alignment.h"
#include "geometry/route.h"
#include "geometry/stationing.h"
#include "render/clothoid_chords.h"

namespace vz {

// A vertex as the route takes it: its survey point and the R, A1, A2 asked for, 32-bit as the
// solver takes them.
struct RouteVertex {
    PlanPoint point; // survey coordinates: u the easting (grid Y), v the northing (grid X)
    float radius = 0;
    float a1 = 0;
    float a2 = 0;
    bool operator==(const RouteVertex& o) const {
        return point.u == o.point.u && point.v == o.point.v && radius == o.radius && a1 == o.a1 &&
               a2 == o.a2;
    }
};

// What a route is laid from. Its numbers are those the design's validation lets through
// (finite, within the 32-bit range; R and the criteria inputs positive); the route judges its
// own geometry and the count of its vertices and the start station.
struct RouteInput {
    PlanPoint start; // Punkt 1, survey coordinates
    std::vector<RouteVertex> vertices;
    PlanPoint end;           // Punkt 2
    double startStation = 0; // station of Punkt 1, m
    // The criteria inputs and switches of the whole route; each curve takes them with the R
    // of its vertex, and gamma its deflection angle.
    CriteriaInput criteria;
};

// What keeps a route from being laid, in the order it is looked for: the count, the start
// station, then the points along the route.
enum class RouteProblemKind {
    None,
    VertexCount,  // no vertex, or more than kMaxRouteVertices: nothing is laid
    StartStation, // not within [0, kMaxStartStation]
    SamePlace,    // two consecutive points on one spot: a leg without length
    NoDeflection, // the legs of a vertex run straight on or fold back: no usable tangents
    Overlap,      // two curves overlap on their common leg by more than kJointTolerance
};

struct RouteProblem {
    RouteProblemKind kind = RouteProblemKind::None;
    // SamePlace: the leg, 0 from Punkt 1 to W1, k from Wk to Wk+1, n from Wn to Punkt 2;
    // NoDeflection: the vertex, 0-based; Overlap: the first of the two vertices, 0-based.
    std::size_t index = 0;
    double overlap = 0; // m, for an Overlap
    bool operator==(const RouteProblem&) const = default;
};

// The status bar's message for `problem` on a route of `vertexCount` vertices, numbers with
// the locale's separator `sep`: "Łuki W2 i W3 zachodzą na siebie o 12,34 m" (the overlap
// rounded up to whole centimetres: it never reads 0,00 m, and taking that much off removes
// it), "Brak kąta zwrotu w wierzchołku W2", "W2 i W3 leżą w jednym miejscu" ("Punkt 1 i W1
// …"), "Trasa musi mieć od 1 do 1000 wierzchołków", "Pikieta początkowa poza zakresem od 0 do
// 10000000 m". Empty for None.
std::string RouteProblemText(const RouteProblem& problem, std::size_t vertexCount, char sep);

// The curve at one vertex.
struct RouteCurve {
    // Survey origin of the local frame the solver laid the curve in: LocalOrigin of its three
    // points (the point before, the vertex, the point after).
    PlanPoint frame;
    // The solver's layout shifted in double into the route's frame, stationed from its own
    // start (local station 0): p1 the joint before it (Punkt 1, or the end of the curve
    // before: KK, the plain arc's end, the vertex of a curve without an arc), w the vertex,
    // p2 the joint after it (Punkt 2, or the start of the curve after). Punkt 1 and Punkt 2
    // are moved out as ExtendTangentEnds moves them.
    Alignment alignment;
    // The route station of p1: local station s is route station stationBase + s.
    double stationBase = 0;
    // The criteria with the vertex's R and the curve's deflection angle, and their range.
    CriteriaInput criteria;
    CriteriaRange range;
    std::vector<std::string> messages; // the solver's, in the order it gave them
    // From the vertex back to the curve's start and on to its end (PK and KK; the plain
    // arc's tangent length TangentT for both; 0 without an arc).
    double T1 = 0;
    double T2 = 0;
    // False when the vertex has no usable legs: no curve is laid, the legs meet at it.
    bool laid = false;
    // The points the plan draws the curve with, found when it is laid: a redraw of a long
    // route maps them instead of evaluating every clothoid and arc again.
    // Shared by the copies a route is updated in, which keep the curves an edit left alone.
    std::shared_ptr<const CurveChords> chords;
    // Changes whenever the alignment does (numbered within the layout and the copies updated
    // from it): what was computed from a curve of the same revision in the layout this one was
    // updated from still holds.
    std::uint64_t revision = 0;
};

// The route laid out, kept up to date edit by edit: an edit re-lays (solves again) only the
// curves whose legs or values changed, re-stations their neighbours, whose joints moved,
// and counts the station bases after them on. A route of one vertex is the single design:
// its curve's alignment is, bit for bit, the redraw's.
class RouteLayout {
  public:
    explicit RouteLayout(RouteInput input);

    // Brings the layout to `input`: a change of the vertex count, of the criteria or of the
    // route's frame lays everything again, otherwise only what changed.
    void Update(const RouteInput& input);
    // One vertex changed (its point, R, A1 or A2).
    void SetVertex(std::size_t index, const RouteVertex& vertex);

    const RouteInput& Input() const { return input_; }
    // Survey origin of the route's frame: LocalOrigin of Punkt 1, W and Punkt 2 for one
    // vertex; for more, 0 while every point lies within ±kLocalFrameReach, else W1 rounded to
    // whole kilometres. Every point of the curves is relative to it.
    PlanPoint Origin() const { return origin_; }

    // No problem: every curve is laid, none overlaps, the start station is in range.
    bool Valid() const { return Problem().kind == RouteProblemKind::None; }
    // The first problem along the route.
    RouteProblem Problem() const;

    // One curve per vertex; none when the vertex count is out of range.
    const std::vector<RouteCurve>& Curves() const { return curves_; }
    // The tangent left on leg k (numbered as in RouteProblem): its length − T2 of the curve
    // before − T1 of the curve after; negative where they overlap. On the first and the last
    // leg before Punkt 1 or Punkt 2 moves out.
    double TangentLeft(std::size_t leg) const { return left_[leg]; }

    double StartStation() const { return input_.startStation; }
    double EndStation() const { return endStation_; }
    // The curve that holds route station s: each holds the stations from its p1 up to its
    // end (KK), the last one to Punkt 2; a station at a joint belongs to the curve after it.
    std::size_t CurveIndexAt(double s) const;
    // Point (route frame) and direction (as DirectionAtStation) at route station s, clamped
    // to the route.
    PlanPoint PointAt(double s) const;
    float DirectionAt(double s) const;

    // The route as the solver laid it, in survey coordinates, for the exact axis.
    ExactRoute Exact() const;

    // How many times the solver ran since the layout was made: one per curve laid.
    std::size_t Solves() const { return solves_; }

  private:
    std::size_t Count() const { return input_.vertices.size(); }
    // Point k of the route in survey coordinates: 0 Punkt 1, 1 … n the vertices, n + 1
    // Punkt 2.
    const PlanPoint& PointOfRoute(std::size_t k) const;
    PlanPoint Local(const PlanPoint& survey) const;
    PlanPoint FrameOrigin() const;

    void LayAll();
    void CheckStartStation();
    // The problem of leg k: SamePlace, else an overlap of the curves on it.
    void CheckLeg(std::size_t leg);
    void CheckVertex(std::size_t i);
    void Solve(std::size_t i);
    void Station(std::size_t i);
    // The station bases from curve `from` on, and the end station.
    void Rebase(std::size_t from);
    // Re-lays the curves first … last, re-stations one more on each side, checks their legs
    // and counts the bases on.
    void Relay(std::size_t first, std::size_t last);
    void SetSlot(std::size_t slot, const RouteProblem& problem);

    RouteInput input_;
    PlanPoint origin_;
    std::size_t outOfReach_ = 0; // points of the route beyond ±kLocalFrameReach
    std::vector<RouteCurve> curves_;
    std::vector<double> left_; // per leg
    // Problems by their place along the route: slot 2k leg k, slot 2i + 1 vertex i; `bad_`
    // holds the slots that have one, so the first is found at once.
    std::vector<RouteProblem> slots_;
    std::set<std::size_t> bad_;
    RouteProblem routeProblem_; // VertexCount or StartStation
    double endStation_ = 0;
    std::size_t solves_ = 0;
    std::uint64_t revisions_ = 0; // the last curve revision given
};

} // namespace vz
