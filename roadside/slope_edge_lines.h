// Slope edge lines: the top line along the axis, its fillets, the bottom line offset from it
// and the closing of both at the slope's ends.
#pragma once

#include <optional>

#include "geometry/stationing.h"
#include "roadside/offset_segment.h"
#include "roadside/slope_line_types.h"

namespace vz {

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

// Most samples on one piece of the axis: beyond them the step grows, so a huge radius cannot
// stall the recompute. The fuzzing build lowers it (to 64) so that an input runs in
// milliseconds under the sanitizers: the loops are the same, only shorter.
#ifndef VZ_MAX_SLOPE_SAMPLES
#define VZ_MAX_SLOPE_SAMPLES 20000
#endif
inline constexpr long kMaxSlopeSamples = VZ_MAX_SLOPE_SAMPLES;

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

} // namespace vz
