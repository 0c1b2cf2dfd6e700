// The road axis in double precision for exports: lines, clothoids and arcs of a whole route in
// survey coordinates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry/curve_layout.h"
#include "geometry/plane.h"
#include "geometry/route.h"

namespace vz {

// What the exact axis is built from. Points are survey coordinates as PlanPoint: u the
// easting (grid column "Y"), v the northing (grid column "X"), in metres.
struct ExactDesign {
    PlanPoint p1; // Punkt 1 on tangent 1, as typed
    PlanPoint w;  // the vertex Punkt W
    PlanPoint p2; // Punkt 2 on tangent 2, as typed
    double R = 0; // arc radius; at most 0.1 leaves no curve: the tangents meet at W
    // Clothoid parameters as the solver used them (after limiting by the criteria); either
    // at most 0.01 asks for a plain arc without clothoids.
    double A1 = 0;
    double A2 = 0;
    double startStation = 0; // station of Punkt 1
};

// The design the solver laid out: R and A1, A2 as its layout holds them (0 where it has no
// arc or no clothoids), with the survey points in double and the start station.
ExactDesign ExactDesignFromLayout(const CurveLayout& layout, const PlanPoint& p1,
                                  const PlanPoint& w, const PlanPoint& p2, double startStation);

// One vertex of a route with the curve the solver laid there: R and A1, A2 as in ExactDesign.
struct ExactVertex {
    PlanPoint point; // the vertex, survey coordinates
    double R = 0;
    double A1 = 0;
    double A2 = 0;
};

// A route: Punkt 1, the vertices W1 … Wn in order, Punkt 2 and the station of Punkt 1. Curve i
// lies in the legs from the point before Wi to Wi and from Wi to the point after it.
struct ExactRoute {
    PlanPoint start; // Punkt 1
    std::vector<ExactVertex> vertices;
    PlanPoint end; // Punkt 2
    double startStation = 0;
};

// The route of one vertex that `design` is.
ExactRoute RouteOf(const ExactDesign& design);

enum class ElementKind { Line, Clothoid, Arc };

// Direction of a turn as seen from above, travelling with growing stations.
enum class Turn { None, Left, Right }; // Left: counter-clockwise; Right: clockwise

// One element of the axis. Directions are direction angles of travel (growing stations)
// in radians from +u towards +v (counter-clockwise from east), in [0, 2π).
struct AlignmentElement {
    ElementKind kind = ElementKind::Line;
    double startStation = 0;
    double length = 0;
    PlanPoint start;
    PlanPoint end;
    double startDirection = 0;
    double endDirection = 0;
    // Radius at the start and at the end: +∞ on a line and at a clothoid's tangent end.
    double startRadius = 0;
    double endRadius = 0;
    double A = 0;           // clothoid parameter, A² = R·L; 0 on lines and the arc
    Turn turn = Turn::None; // the element's bending; None on a line
    PlanPoint centre;       // the arc's centre (the arc only)
    PlanPoint tangentsMeet; // a clothoid's PI: its start and end tangents meet here
    double EndStation() const { return startStation + length; }
};

// A named main point with its station: PK1, PŁK, ŚŁK, KŁK, KK2 (UTF-8), or PŁK, ŚŁK, KŁK
// of a plain arc.
struct MainPoint {
    std::string name;
    PlanPoint point;
    double station = 0;
};

// What the axis made of the curve at one vertex.
struct ExactCurve {
    PlanPoint vertex;       // survey coordinates
    Turn turn = Turn::None; // the turn of its legs: None when they run straight on
    double deflection = 0;  // unsigned turn of the legs, rad
    double T1 = 0;          // from the vertex back to the curve's start (PK, or the arc's start)
    double T2 = 0;          // from the vertex on to the curve's end (KK, or the arc's end)
    // The tangent left on the leg to the next vertex: its length − T2 − T1 of the next curve
    // (negative where the curves overlap); on the last leg, to Punkt 2.
    double tangentAfter = 0;
};

// The axis from Punkt 1 to Punkt 2: at every vertex line, clothoid, arc, clothoid; or line,
// arc; or, without a curve, the tangents meeting at the vertex; then the last line. Elements
// shorter than 1 µm (a Punkt standing on the curve's end, an arc of zero length, curves
// meeting without a tangent between them) are left out. Every point is computed relative to
// the vertex of its curve and the vertex added last, so national-grid coordinates keep the
// precision of the geometry (well under 0.1 mm and 1 µrad).
class ExactAlignment {
  public:
    // Punkt 1 or Punkt 2 nearer to W than the curve's end on its tangent moves outward along
    // the tangent to 10 m beyond that end, as the plan lays it out. No alignment exists
    // when an input is not finite, a tangent has no length, tangent 2 folds back onto
    // tangent 1, or the inputs are so large that a result would not be finite.
    static std::optional<ExactAlignment> Build(const ExactDesign& design);
    // The same over a route of 1 to kMaxRouteVertices vertices: the first and the last point
    // move out as above; every leg between two vertices must have a length and no leg may
    // fold back. Curves overlapping on a leg (a tangent left below 0) are the design's to
    // judge: the axis leaves that tangent out and its stations run on without going back,
    // so they grow along the whole route.
    static std::optional<ExactAlignment> Build(const ExactRoute& route);

    // In the order of the stations; never empty.
    const std::vector<AlignmentElement>& Elements() const { return elements_; }
    // The main points of every curve in the order of the stations, named by MainPointName.
    const std::vector<MainPoint>& MainPoints() const { return mainPoints_; }
    const std::vector<ExactCurve>& Curves() const { return curves_; } // one per vertex
    PlanPoint StartPoint() const { return p1_; }                // Punkt 1 where the axis starts
    PlanPoint Vertex() const { return curves_.front().vertex; } // the first vertex
    PlanPoint EndPoint() const { return p2_; }                  // Punkt 2 where the axis ends
    double StartStation() const { return startStation_; }
    double EndStation() const { return startStation_ + length_; }
    double Length() const { return length_; }
    // The turn of the first curve: None when its tangents run straight on.
    Turn CurveTurn() const { return curves_.front().turn; }

    // Station s is clamped to [StartStation, EndStation]. A station on the boundary of two
    // elements belongs to the earlier one. The element is found by bisection.
    std::size_t ElementIndexAt(double s) const;
    const AlignmentElement& ElementAt(double s) const { return elements_[ElementIndexAt(s)]; }
    PlanPoint PointAt(double s) const;
    // Direction angle of travel (towards growing stations), in [0, 2π): the reverse of the
    // plan's DirectionAtStation, which points back towards Punkt 1.
    double DirectionAt(double s) const;

  private:
    ExactAlignment() = default;
    // Every point, direction, length and station of the axis is finite.
    bool AllFinite() const;

    // Evaluation data of one element, relative to the vertex of its curve.
    struct Piece {
        ElementKind kind = ElementKind::Line;
        PlanPoint vertex; // survey coordinates of the vertex the rest is relative to
        double s0 = 0;
        double length = 0;
        PlanPoint start;    // relative to the vertex
        double heading = 0; // at the start, unnormalised
        int bend = 0;       // +1 left, −1 right
        double R = 0;       // the arc
        // A clothoid is evaluated from its tangent end (origin, heading there pointing into
        // the curve), at length l = d from the origin when it leaves the tangent, l = L − d
        // when it runs back to it.
        double A = 0;
        PlanPoint origin;
        double originHeading = 0;
        int originBend = 0;
        bool fromOrigin = true;
    };
    // The two legs at a vertex W: headings of travel into and out of W, the distances from W
    // of the points before and after it (Punkt 1 and Punkt 2 of a single curve), and the turn
    // (+1 left, −1 right).
    struct Tangents {
        double theta1 = 0;
        double theta2 = 0;
        double e1 = 0;
        double e2 = 0;
        int sigma = 1;
    };
    // The curve laid into a turn of α: tangent lengths T1, T2 from W to its ends, the
    // clothoids (A, length L, end angle τ) and the arc's central angle.
    struct CurveFit {
        bool curve = false;
        bool clothoids = false;
        double R = 0;
        double A1 = 0, A2 = 0, L1 = 0, L2 = 0, tau1 = 0;
        double T1 = 0, T2 = 0, arcAngle = 0;
    };
    static CurveFit FitCurve(double alpha, double R, double A1, double A2);
    // The curve at one vertex: the vertex in survey coordinates, its legs and the fit.
    struct Corner {
        PlanPoint w;
        Tangents t;
        CurveFit f;
        double turnAngle = 0; // signed, rad
    };
    // The legs from `before` to the vertex and on to `after`; none when a leg has no length,
    // is not finite, or the second folds back onto the first.
    static std::optional<Corner> CornerAt(const PlanPoint& before, const ExactVertex& v,
                                          const PlanPoint& after);
    // Appends the elements from Punkt 1 to Punkt 2, then the main points.
    void LayOut(const std::vector<Corner>& corners);
    // Where one curve's main points lie: their stations and the first piece that may hold
    // them (the line before the curve, or the curve's first element).
    struct CurveStations {
        double pk = 0, plk = 0, klk = 0, kk = 0;
        std::size_t firstPiece = 0;
    };
    // Appends the line `line` (station s on) and the elements of the curve at `c`.
    CurveStations LayCurve(const Corner& c, const Piece& line, double& s);
    void AddMainPoints(const CurveStations& st, bool clothoids, std::size_t lastPiece,
                       std::size_t vertex, std::size_t count);
    struct Pose {
        PlanPoint p; // relative to the piece's vertex
        double heading = 0;
    };
    Pose Evaluate(const Piece& piece, double d) const;
    // Appends `piece` at station s and moves s to its end; pieces shorter than 1 µm move s
    // only.
    void Add(const Piece& piece, double& s);
    // ElementIndexAt among the pieces first … last.
    std::size_t IndexWithin(double s, std::size_t first, std::size_t last) const;
    PlanPoint PointWithin(double s, std::size_t first, std::size_t last) const;

    std::vector<Piece> pieces_;
    std::vector<double> ends_; // the station where each piece ends, s0 + length
    std::vector<AlignmentElement> elements_;
    std::vector<MainPoint> mainPoints_;
    std::vector<ExactCurve> curves_;
    PlanPoint p1_, p2_;
    double startStation_ = 0;
    double length_ = 0;
};

} // namespace vz
