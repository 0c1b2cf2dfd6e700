// The road axis in double precision for exports: lines, clothoids and the arc in survey
// coordinates.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "geometry/curve_layout.h"
#include "geometry/plane.h"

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

// The axis from Punkt 1 to Punkt 2: line, clothoid, arc, clothoid, line; or line, arc, line;
// or, without a curve, the two tangents meeting at W. Elements shorter than 1 µm (a Punkt
// standing on the curve's end, an arc of zero length) are left out. Every point is computed
// relative to the vertex and the vertex added last, so national-grid coordinates keep the
// precision of the geometry (well under 0.1 mm and 1 µrad).
class ExactAlignment {
  public:
    // Punkt 1 or Punkt 2 nearer to W than the curve's end on its tangent moves outward along
    // the tangent to 10 m beyond that end, as the plan lays it out. No alignment exists
    // when an input is not finite, a tangent has no length, tangent 2 folds back onto
    // tangent 1, or the inputs are so large that a result would not be finite.
    static std::optional<ExactAlignment> Build(const ExactDesign& design);

    // In the order of the stations; never empty.
    const std::vector<AlignmentElement>& Elements() const { return elements_; }
    const std::vector<MainPoint>& MainPoints() const { return mainPoints_; }
    PlanPoint StartPoint() const { return p1_; } // Punkt 1 where the axis starts
    PlanPoint Vertex() const { return w_; }
    PlanPoint EndPoint() const { return p2_; } // Punkt 2 where the axis ends
    double StartStation() const { return startStation_; }
    double EndStation() const { return startStation_ + length_; }
    double Length() const { return length_; }
    Turn CurveTurn() const { return turn_; } // None when the tangents run straight on

    // Station s is clamped to [StartStation, EndStation]. A station on the boundary of two
    // elements belongs to the earlier one.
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

    // Evaluation data of one element, relative to the vertex W.
    struct Piece {
        ElementKind kind = ElementKind::Line;
        double s0 = 0;
        double length = 0;
        PlanPoint start;    // relative to W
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
    // The two tangents relative to W: headings of travel, distances of Punkt 1 and Punkt 2
    // from W, and the turn (+1 left, −1 right).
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
    // Appends the elements from Punkt 1 to Punkt 2 and the main points.
    void LayOut(const Tangents& t, const CurveFit& f);
    struct Pose {
        PlanPoint p; // relative to W
        double heading = 0;
    };
    Pose Evaluate(const Piece& piece, double d) const;
    void Add(const Piece& piece);

    std::vector<Piece> pieces_;
    std::vector<AlignmentElement> elements_;
    std::vector<MainPoint> mainPoints_;
    PlanPoint p1_, w_, p2_;
    double startStation_ = 0;
    double length_ = 0;
    Turn turn_ = Turn::None;
};

} // namespace vz
