// Superelevation ramps: lengths and stations beside the arc, their symbols and labels.
#include "roadside/ramps.h"

#include <algorithm>
#include <cmath>

#include "geometry/numtext.h"
#include "geometry/short_pi.h"
#include "render/report.h"
#include "roadside/single.h"

namespace vz {

namespace {

using Ext = long double;

// Leader length of the ramp labels, metres.
constexpr float kLabelLeader = 12;

// Length of an edge's height change at the smallest gradient: rise in centimetres, gradient as
// a fraction. No gradient (an edge on the axis of rotation) needs no length.
float LengthAtGradient(float rise, float gradient) {
    // The gradient is 0.001·e, so it is zero only for an edge at distance 0, and returning 0
    // avoids dividing by it.
    if (gradient == 0) return 0;
    // Rise in cm times 0.01 gives metres: a 7 cm rise at gradient 0.0035 needs 0.07 / 0.0035 = 20
    // m.
    return RoundToSingle(0.01L * rise / gradient);
}

// Share of the ramp taken by the shorter half ramp; a ramp of no length counts as whole.
Ext ShorterShare(float shorter, float length) {
    // Example: a shorter half of 12 m in a 20 m ramp gives share 0.6.
    return length == 0 ? 1.0L : static_cast<Ext>(shorter) / length;
}

// A station as its label prints it: the curve's local station s counted from `base` (the
// route station of the curve's start) in extended precision.
std::string Station(double base, Ext s, char sep) {
    // base + s is summed in extended precision before formatting, with the separator taken from
    // sep.
    return "Pik=" + FormatMask(base + s, "###0.00", sep);
}
std::string Length(Ext l, char sep) {
    return FormatMask(l, "##0.00", sep);
}

} // namespace

float ArcCrossFall(float value, bool rightTurn) {
    // The sign of the input is ignored: −4 and 4 both give −4 on a right turn and 4 on a left
    // turn.
    return rightTurn ? -std::fabs(value) : std::fabs(value);
}

RampRecord ComputeRamps(const CurveLayout& layout, float eLeft, float eRight, float a1, float b1,
                        float i, float a2, float b2) {
    RampRecord r;
    // An edge 3.5 m from the axis of rotation gets the smallest gradient 0.0035.
    r.rightMinGrad = RoundToSingle(0.001L * eRight);
    r.leftMinGrad = RoundToSingle(0.001L * eLeft);
    // Example: i = −4, b1 = −2.5 and eRight = 3.5 give 1.5 × 0.01 × 3.5 × 100 = 5.25 cm, hence
    // 0.0525 / 0.0035 = 15 m.
    r.entryRightRise = RoundToSingle(std::fabs(static_cast<Ext>(i) - b1) * 0.01L * eRight * 100);
    r.exitRightRise = RoundToSingle(std::fabs(static_cast<Ext>(i) - b2) * 0.01L * eRight * 100);
    r.entryLeftRise = RoundToSingle(std::fabs(static_cast<Ext>(i) - a1) * 0.01L * eLeft * 100);
    r.exitLeftRise = RoundToSingle(std::fabs(static_cast<Ext>(i) - a2) * 0.01L * eLeft * 100);
    r.entryRightLenMinGrad = LengthAtGradient(r.entryRightRise, r.rightMinGrad);
    r.exitRightLenMinGrad = LengthAtGradient(r.exitRightRise, r.rightMinGrad);
    r.entryLeftLenMinGrad = LengthAtGradient(r.entryLeftRise, r.leftMinGrad);
    r.exitLeftLenMinGrad = LengthAtGradient(r.exitLeftRise, r.leftMinGrad);

    // The longer edge sets the ramp length and start; the shorter one sets the one-way station.
    const float entryLonger = std::max(r.entryRightLenMinGrad, r.entryLeftLenMinGrad);
    const float entryShorter = std::min(r.entryRightLenMinGrad, r.entryLeftLenMinGrad);
    const float exitLonger = std::max(r.exitRightLenMinGrad, r.exitLeftLenMinGrad);
    const float exitShorter = std::min(r.exitRightLenMinGrad, r.exitLeftLenMinGrad);
    r.entryLength = entryLonger;
    r.exitLength = exitLonger;
    r.arcStart = layout.ArcStartStation;
    r.arcEnd = layout.ArcEndStation;

    if (layout.HasClothoids) {
        const double l1 = layout.Clothoid1.L;
        const double l2 = layout.Clothoid2.L;
        // When the ramp fits in the clothoid, both stations count back from the arc start:
        // arcStart 120, longer 15 and shorter 9 give 105 and 111.
        if (r.entryLength <= l1) {
            r.entryStartStation = RoundToSingle(static_cast<Ext>(r.arcStart) - entryLonger);
            r.entryOneWayStation = RoundToSingle(static_cast<Ext>(r.arcStart) - entryShorter);
        } else {
            // The ramp never reaches beyond PK1: its halves are squeezed into the clothoid.
            r.entryStartStation = RoundToSingle(r.arcStart - static_cast<Ext>(l1));
            // The one-way station keeps its proportion in the clothoid: longer 30, shorter 18 and
            // l1 20 put it 12 m before the arc start. entryLength stays the unsqueezed 30.
            r.entryOneWayStation =
                RoundToSingle(r.arcStart - static_cast<Ext>(entryShorter) / entryLonger * l1);
        }
        // The exit mirrors the entry, counted forward from the arc end.
        if (r.exitLength <= l2) {
            r.exitEndStation = RoundToSingle(static_cast<Ext>(r.arcEnd) + exitLonger);
            r.exitOneWayStation = RoundToSingle(static_cast<Ext>(r.arcEnd) + exitShorter);
        } else {
            r.exitEndStation = RoundToSingle(r.arcEnd + static_cast<Ext>(l2));
            r.exitOneWayStation =
                RoundToSingle(r.arcEnd + static_cast<Ext>(exitShorter) / exitLonger * l2);
        }
    } else if (layout.HasArc) {
        // Example: a longer change of 15 m becomes a 12 m ramp ending at the arc start.
        r.entryLength = RoundToSingle(0.8L * r.entryLength);
        r.entryStartStation = r.entryOneWayStation =
            RoundToSingle(static_cast<Ext>(r.arcStart) - r.entryLength);
        r.exitLength = RoundToSingle(0.8L * r.exitLength);
        r.exitEndStation = r.exitOneWayStation =
            RoundToSingle(static_cast<Ext>(r.arcEnd) + r.exitLength);
    }
    return r;
}

std::vector<RampMark> PlanRampMarks(const Alignment& alignment, const RampRecord& r, float a1,
                                    float b1, float i, float a2, float b2, double h, double w,
                                    char sep, double stationBase) {
    const CurveLayout& l = alignment.layout;
    const ArcBlock& arc = l.ArcBlock;
    const bool right = arc.RightTurn;
    std::vector<RampMark> marks;
    const auto atStation = [&](double s, CrossFallSymbol symbol, std::string text1,
                               std::string text2) {
        // Each ramp mark takes its point and axis direction from its station on the alignment.
        marks.push_back({PointAtStation(alignment, s), DirectionAtStation(alignment, s),
                         std::move(symbol), std::move(text1), std::move(text2)});
    };

    if (l.HasArc) {
        // On the arc the whole widened carriageway falls towards the inside of the turn.
        const OneWaySymbol onArc = OneWayRaised(right, h + w, std::fabs(i));
        marks.push_back({{arc.ArcStartU, arc.ArcStartV},
                         DirectionAtStation(alignment, l.ArcStartStation),
                         onArc,
                         "K1 RAMPA ",
                         Station(stationBase, r.arcStart, sep)});
        marks.push_back({{arc.ArcEndU, arc.ArcEndV},
                         DirectionAtStation(alignment, l.ArcEndStation),
                         onArc,
                         "S2 RAMPA ",
                         Station(stationBase, r.arcEnd, sep)});
    }
    // With neither arc nor clothoids, the list comes back empty.
    if (!(l.HasClothoids || l.HasArc)) return marks;

    const float entryShorter = std::min(r.entryRightLenMinGrad, r.entryLeftLenMinGrad);
    // The share scales the widening in the one-way width. In the roof case, with h = 3.5, w = 0.5
    // and share 0.6, the width is 3.5 + 0.6 × 1.0 = 4.1; a ramp of no length gives h + 2w.
    const Ext entryShare = ShorterShare(entryShorter, r.entryLength);
    // The same 0.1 threshold as ChooseCrossFallSymbol separates roof-shaped sections from one-way
    // ones.
    if (std::fabs(static_cast<Ext>(b1) - a1) > 0.1L) {
        atStation(r.entryStartStation, RoofSymbol{h, 0, 1, std::fabs(a1), std::fabs(b1)},
                  "S1 RAMPA L=" + Length(static_cast<Ext>(r.arcStart) - r.entryStartStation, sep),
                  Station(stationBase, r.entryStartStation, sep));
        const double width = static_cast<double>(entryShare * (2 * static_cast<Ext>(w)) + h);
        atStation(r.entryOneWayStation,
                  OneWayRaised(right, width, right ? std::fabs(b1) : std::fabs(a1)), "R1 ",
                  Station(stationBase, r.entryOneWayStation, sep));
    } else {
        // Here the widening enters at a tenth: share 1, w = 0.5 and h = 3.5 give 3.55.
        const double width = static_cast<double>(entryShare * (0.1L * w) + h);
        atStation(r.entryStartStation,
                  OneWayRaised(b1 < 0, width, b1 < 0 ? std::fabs(b1) : std::fabs(a1)),
                  "S1 RAMPA L=" + Length(r.entryLength, sep),
                  Station(stationBase, r.entryOneWayStation, sep));
    }

    const float exitShorter = std::min(r.exitRightLenMinGrad, r.exitLeftLenMinGrad);
    const Ext exitShare = ShorterShare(exitShorter, r.exitLength);
    // The exit applies the entry's rules to a2 and b2, with the exit share.
    if (std::fabs(static_cast<Ext>(b2) - a2) > 0.1L) {
        // The label stands at the ramp's end and gives that station.
        atStation(r.exitEndStation, RoofSymbol{h, 0, 1, std::fabs(a2), std::fabs(b2)},
                  "K2 RAMPA L=" + Length(static_cast<Ext>(r.exitEndStation) - r.arcEnd, sep),
                  Station(stationBase, r.exitEndStation, sep));
        const double width = static_cast<double>(exitShare * (2 * static_cast<Ext>(w)) + h);
        atStation(r.exitOneWayStation,
                  OneWayRaised(right, width, right ? std::fabs(b2) : std::fabs(a2)), "R2 ",
                  Station(stationBase, r.exitOneWayStation, sep));
    } else {
        const double width = static_cast<double>(exitShare * (0.1L * w) + h);
        atStation(r.exitEndStation,
                  OneWayRaised(b2 < 0, width, b2 < 0 ? std::fabs(b2) : std::fabs(a2)),
                  "K2 RAMPA L=" + Length(r.exitLength, sep),
                  Station(stationBase, r.exitOneWayStation, sep));
    }
    return marks;
}

void DrawRamps(const DrawContext& ctx, const Alignment& alignment, const RampRecord& ramps,
               float a1, float b1, float i, float a2, float b2, double halfWidth, double widening,
               double stationBase) {
    for (const RampMark& mark : PlanRampMarks(alignment, ramps, a1, b1, i, a2, b2, halfWidth,
                                              widening, ctx.sep, stationBase)) {
        // Subtracting the half-turn constant from the axis direction gives the cross direction
        // DrawCrossFallSymbol expects.
        DrawCrossFallSymbol(ctx, kCrossFallColour, mark.symbol, mark.at, mark.theta - kHalfPiShort);
        // Each label follows its symbol on a 12 m leader to the right of the axis direction.
        DrawLabelRight(ctx, mark.text1, mark.text2, mark.at, kLabelLeader, mark.theta, kBlack);
    }
}

} // namespace vz
