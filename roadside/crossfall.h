// Cross-fall symbols: wedges across the carriageway with the cross-fall in percent.
#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <variant>

#include "geometry/plane.h"
#include "geometry/stationing.h"
#include "render/canvas.h"
#include "render/draw_context.h"

namespace vz {

// Cross-falls are percentages, positive when the carriageway rises towards its right-hand edge
// (right in the direction of increasing stations). Every symbol is laid across the axis at C
// along the cross direction φ = θ − 1.570795, θ from DirectionAtStation; with ψ = φ + 3.14159,
// r = (cos ψ, sin ψ) points to the right-hand edge and f = (−sin ψ, cos ψ) along the axis
// towards increasing stations. Raises are laid off along f. Each symbol sets the brush and pen
// to `colour`, fills its wedge and writes value with mask "#0.0" and "%" along it.

// The one-way wedge across the whole carriageway, thick at the raised edge.
void DrawOneWayCrossFall(const DrawContext& ctx, Colour colour, const PlanPoint& C,
                         double leftWidth, double rightWidth, double leftRaise, double rightRaise,
                         double phi, double value);
// The left and the right half of a roof-shaped section: a wedge from the crown on the axis
// (crownRaise thick) to the edge (edgeRaise thick).
void DrawRoofHalfLeft(const DrawContext& ctx, Colour colour, const PlanPoint& C, double width,
                      double edgeRaise, double crownRaise, double phi, double value);
void DrawRoofHalfRight(const DrawContext& ctx, Colour colour, const PlanPoint& C, double width,
                       double edgeRaise, double crownRaise, double phi, double value);

// The text of a symbol: the value with mask "#0.0" and "%".
std::string CrossFallText(double value, char sep);

// A one-way symbol: raise 2.5 at exactly one edge.
struct OneWaySymbol {
    double leftWidth = 0;
    double rightWidth = 0;
    double leftRaise = 0;
    double rightRaise = 0;
    double value = 0;
};
// A roof symbol: the left half with leftValue, then the right half with rightValue.
struct RoofSymbol {
    double width = 0;
    double edgeRaise = 0;
    double crownRaise = 1;
    double leftValue = 0;
    double rightValue = 0;
};
using CrossFallSymbol = std::variant<OneWaySymbol, RoofSymbol>;

// The symbol of a section whose left half falls a and right half b (percent): roof-shaped when
// the two differ by more than 0.1, each half with its magnitude and half width halfWidth; else
// one-way across halfWidth on each side, raised 2.5 at the left edge with |b| when b < 0, else
// at the right edge with |a| (a zero cross-fall shows raised on the right).
CrossFallSymbol ChooseCrossFallSymbol(float a, float b, double halfWidth);

// A one-way symbol across `width` on each side with the 2.5 raise at the left or right edge.
OneWaySymbol OneWayRaised(bool raisedLeft, double width, double value);

// Draws the symbol at C across the cross direction phi.
void DrawCrossFallSymbol(const DrawContext& ctx, Colour colour, const CrossFallSymbol& symbol,
                         const PlanPoint& C, double phi);

// The cross-falls of one road section (per cent): of its left half and of its right half.
struct CrossSection {
    float left = 0;
    float right = 0;
};
// The section's cross-falls from its panel: a roof profile's fall v gives (|v|, −|v|), a
// one-way fall v gives (v, v). A fall that is no number (nothing read) gives (2, −2).
CrossSection SectionCrossFalls(bool roof, std::optional<double> roofFall,
                               std::optional<double> oneWayFall);

// The symbol of the section (a, b) at `station` of `alignment` (an end of the axis).
void DrawEndCrossFallSymbol(const DrawContext& ctx, const Alignment& alignment, double station,
                            double halfWidth, float a, float b);

// The symbols at both ends of the axis: at the start station with the section before the arc
// (a1, b1), at the end station with the section after it (a2, b2), in the cross-fall colour.
void DrawEndCrossFallSymbols(const DrawContext& ctx, const Alignment& alignment, double halfWidth,
                             float a1, float b1, float a2, float b2);

} // namespace vz
