// The plan as a DXF drawing: the plan's layers, the exact axis, lines and circles in survey
// coordinates.
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "exports/dxf_writer.h"
#include "geometry/exact_alignment.h"
#include "geometry/plane.h"

namespace vz::dxf {

// The layers of the plan, each with its own DXF layer.
enum class PlanLayer { Axis, Tangents, MainPoints, Report, Grid, Curbs, Slopes, Ramps, Commands };

struct PlanLayerStyle {
    std::string_view name; // ASCII, a valid R12 layer name
    int colour;            // CAD colour number
};

PlanLayerStyle StyleOf(PlanLayer layer);

// Largest distance between a clothoid and the chords of its polyline, m.
inline constexpr double kClothoidChordError = 0.0005;

// The vertices of a clothoid element's polyline: both ends and equal steps between them so
// short that no chord leaves the curve by more than chordError. A chord of length Δs on a
// curve of curvature at most κ stands off it by the sagitta κ·Δs²/8, so Δs = √(8·e/κ) with
// κ = 1/R at the clothoid's arc end.
std::vector<PlanPoint> ClothoidVertices(const ExactAlignment& axis,
                                        const AlignmentElement& clothoid,
                                        double chordError = kClothoidChordError);

// One plan drawing. Survey points (u the easting, v the northing) become DXF points with
// X = u and Y = v; angles are written in degrees counter-clockwise from east.
class PlanDrawing {
  public:
    // Declares every layer of the plan, so even an empty one is there to switch on.
    PlanDrawing();

    // The tangent polygon Punkt 1 – W – Punkt 2 as lines; the axis: its straights as lines,
    // the circular arc as one arc, the clothoids as polylines; the names of the main points
    // and of Punkt 1, W and Punkt 2 as texts of the given height (m) on short leaders.
    // The default height is 2.5 mm on paper at 1:500.
    void AddAlignment(const ExactAlignment& axis, double textHeight = 1.25);

    void AddLine(PlanLayer layer, PlanPoint a, PlanPoint b);
    void AddCircle(PlanLayer layer, PlanPoint centre, double radius);
    // An open polyline through the points; a closed outline repeats its first point last.
    void AddPolyline(PlanLayer layer, const std::vector<PlanPoint>& points);
    // A text of the given height (m) from its left baseline point, turned by rotationDeg
    // counter-clockwise from east.
    void AddText(PlanLayer layer, PlanPoint at, double height, double rotationDeg,
                 std::string_view utf8);

    // Entities left out for a coordinate that is not finite.
    int skipped() const { return writer_.skipped(); }
    std::string Document() const { return writer_.Document(); }
    // Entities beyond `bytes` are counted, not kept (see Writer::SetSizeLimit).
    void SetSizeLimit(std::size_t bytes) { writer_.SetSizeLimit(bytes); }
    double Size() const { return writer_.Size(); }
    bool Oversized() const { return writer_.Oversized(); }

  private:
    void AddArc(const AlignmentElement& arc);
    void AddLabel(std::string_view text, PlanPoint at, double leaderDirection, double height);

    Writer writer_;
};

} // namespace vz::dxf
