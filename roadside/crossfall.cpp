// Cross-fall symbols: wedges across the carriageway with the cross-fall in percent.
#include "roadside/crossfall.h"

#include <cmath>
#include <optional>

#include "geometry/numtext.h"
#include "geometry/short_pi.h"
#include "render/pixel.h"
#include "render/stroke_font.h"
#include "roadside/single.h"

namespace vz {

namespace {

using Ext = long double;

// The one-way wedge is this thick at its raised edge.
constexpr double kOneWayRaise = 2.5;

// The right-hand unit vector r and the forward unit vector f of the cross direction phi.
struct CrossFrame {
    Ext psi, ru, rv, fu, fv;

    explicit CrossFrame(double phi)
        : psi(phi + kPiShortExt), ru(std::cos(psi)), rv(std::sin(psi)), fu(-rv), fv(ru) {}

    // C moved `across` to the right and `along` forwards.
    PlanPoint At(const PlanPoint& c, Ext across, Ext along) const {
        return {static_cast<double>(c.u + across * ru + along * fu),
                static_cast<double>(c.v + across * rv + along * fv)};
    }
};

// The incline of a text running across `width` while rising by `rise`. A wedge of no width has
// no incline to follow: its text runs straight across the axis.
Ext Incline(Ext rise, Ext width) {
    if (width == 0) return 0;
    const Ext t = std::atan(rise / width);
    return std::isfinite(t) ? t : 0;
}

// The point `fraction` of the way from pixel a to pixel b; pixels without a position lie far
// outside, so a text placed from them is not drawn.
std::pair<float, float> Between(const PixelPoint& a, const PixelPoint& b, Ext fraction) {
    return {RoundToSingle(a.x + fraction * (static_cast<Ext>(b.x) - a.x)),
            RoundToSingle(a.y + fraction * (static_cast<Ext>(b.y) - a.y))};
}

void FillWedge(const DrawContext& ctx, Colour colour, const PlanPoint (&q)[4]) {
    ctx.canvas.SetBrushColour(colour);
    ctx.canvas.SetPenColour(colour);
    const PixelPoint s[4] = {ctx.ToScreen(q[0]), ctx.ToScreen(q[1]), ctx.ToScreen(q[2]),
                             ctx.ToScreen(q[3])};
    ctx.canvas.Polygon4(s);
}

// The symbol's text, k × 25/scale pixels per font factor along it and 70 × 25/scale across.
void WriteValue(const DrawContext& ctx, double value, Ext along, std::pair<float, float> at,
                Ext angle) {
    const Ext perMetre = 25.0L / ctx.map.View().scale;
    DrawVectorText(ctx.canvas, ctx.glyphs, ctx.map.Width(), CrossFallText(value, ctx.sep),
                   RoundToSingle(perMetre * along), RoundToSingle(perMetre * 70), at.first,
                   at.second, RoundToSingle(angle * kDegreesPerRadianShortExt));
}

} // namespace

std::string CrossFallText(double value, char sep) {
    return FormatMask(value, "#0.0", sep) + "%";
}

void DrawOneWayCrossFall(const DrawContext& ctx, Colour colour, const PlanPoint& C,
                         double leftWidth, double rightWidth, double leftRaise, double rightRaise,
                         double phi, double value) {
    const CrossFrame frame(phi);
    const PlanPoint q[4] = {frame.At(C, -leftWidth, 0), frame.At(C, rightWidth, rightRaise),
                            frame.At(C, rightWidth, 0), frame.At(C, -leftWidth, leftRaise)};
    FillWedge(ctx, colour, q);
    const PixelPoint s1 = ctx.ToScreen(q[1]);
    const PixelPoint s3 = ctx.ToScreen(q[3]);
    const Ext angle = frame.psi + Incline(static_cast<Ext>(rightRaise) - leftRaise,
                                          static_cast<Ext>(leftWidth) + rightWidth);
    WriteValue(ctx, value, 35, Between(s3, s1, 0.2L), angle);
}

void DrawRoofHalfLeft(const DrawContext& ctx, Colour colour, const PlanPoint& C, double width,
                      double edgeRaise, double crownRaise, double phi, double value) {
    const CrossFrame frame(phi);
    const PlanPoint q[4] = {C, frame.At(C, -width, 0), frame.At(C, -width, edgeRaise),
                            frame.At(C, 0, crownRaise)};
    FillWedge(ctx, colour, q);
    const Ext angle = frame.psi + Incline(static_cast<Ext>(crownRaise) - edgeRaise, width);
    WriteValue(ctx, value, 25, Between(ctx.ToScreen(q[2]), ctx.ToScreen(q[3]), 0.2L), angle);
}

void DrawRoofHalfRight(const DrawContext& ctx, Colour colour, const PlanPoint& C, double width,
                       double edgeRaise, double crownRaise, double phi, double value) {
    const CrossFrame frame(phi);
    const PlanPoint q[4] = {C, frame.At(C, width, 0), frame.At(C, width, edgeRaise),
                            frame.At(C, 0, crownRaise)};
    FillWedge(ctx, colour, q);
    const Ext angle = frame.psi - Incline(static_cast<Ext>(crownRaise) - edgeRaise, width);
    WriteValue(ctx, value, 25, Between(ctx.ToScreen(q[3]), ctx.ToScreen(q[2]), 0.2L), angle);
}

OneWaySymbol OneWayRaised(bool raisedLeft, double width, double value) {
    return {width, width, raisedLeft ? kOneWayRaise : 0.0, raisedLeft ? 0.0 : kOneWayRaise, value};
}

CrossFallSymbol ChooseCrossFallSymbol(float a, float b, double halfWidth) {
    if (std::fabs(static_cast<Ext>(b) - a) > 0.1L) {
        return RoofSymbol{halfWidth, 0, 1, std::fabs(a), std::fabs(b)};
    }
    // −0 is not below 0: a flat section shows raised on the right.
    return b < 0 ? OneWayRaised(true, halfWidth, std::fabs(b))
                 : OneWayRaised(false, halfWidth, std::fabs(a));
}

void DrawCrossFallSymbol(const DrawContext& ctx, Colour colour, const CrossFallSymbol& symbol,
                         const PlanPoint& C, double phi) {
    if (const auto* one = std::get_if<OneWaySymbol>(&symbol)) {
        DrawOneWayCrossFall(ctx, colour, C, one->leftWidth, one->rightWidth, one->leftRaise,
                            one->rightRaise, phi, one->value);
        return;
    }
    const RoofSymbol& roof = std::get<RoofSymbol>(symbol);
    DrawRoofHalfLeft(ctx, colour, C, roof.width, roof.edgeRaise, roof.crownRaise, phi,
                     roof.leftValue);
    DrawRoofHalfRight(ctx, colour, C, roof.width, roof.edgeRaise, roof.crownRaise, phi,
                      roof.rightValue);
}

CrossSection SectionCrossFalls(bool roof, std::optional<double> roofFall,
                               std::optional<double> oneWayFall) {
    const std::optional<double> read = roof ? roofFall : oneWayFall;
    if (!read) return {2, -2};
    const float v = RoundToSingle(*read);
    if (roof) return {std::fabs(v), -std::fabs(v)};
    return {v, v};
}

void DrawEndCrossFallSymbol(const DrawContext& ctx, const Alignment& alignment, double station,
                            double halfWidth, float a, float b) {
    const float theta = DirectionAtStation(alignment, station);
    const PlanPoint c = PointAtStation(alignment, station);
    DrawCrossFallSymbol(ctx, kCrossFallColour, ChooseCrossFallSymbol(a, b, halfWidth), c,
                        theta - kHalfPiShort);
}

void DrawEndCrossFallSymbols(const DrawContext& ctx, const Alignment& alignment, double halfWidth,
                             float a1, float b1, float a2, float b2) {
    DrawEndCrossFallSymbol(ctx, alignment, alignment.startStation, halfWidth, a1, b1);
    DrawEndCrossFallSymbol(ctx, alignment, alignment.endStation, halfWidth, a2, b2);
}

} // namespace vz
