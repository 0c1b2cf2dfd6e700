// The road axis in double precision for exports: lines, clothoids and the arc in survey
// coordinates.
#include "geometry/exact_alignment.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>

#include "geometry/fresnel.h"

namespace vz {

namespace {

constexpr double kPi = std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();
// Elements shorter than this are numerical remainders (a Punkt on the curve's end, an arc
// used up by its clothoids) and are left out of the axis.
constexpr double kShortestElement = 1e-6;

double Normalised(double angle) {
    double a = std::fmod(angle, 2 * kPi);
    if (a < 0) a += 2 * kPi;
    return a >= 2 * kPi ? 0.0 : a;
}

PlanPoint Plus(const PlanPoint& a, const PlanPoint& b) {
    return {a.u + b.u, a.v + b.v};
}

PlanPoint Along(const PlanPoint& from, double heading, double d) {
    return {from.u + d * std::cos(heading), from.v + d * std::sin(heading)};
}

bool Finite(const PlanPoint& p) {
    return std::isfinite(p.u) && std::isfinite(p.v);
}

// A clothoid's end frame: its end point relative to its tangent end and the circle centre
// it joins, in the frame x along the tangent, y towards the curve: Xs = X − R·sin τ,
// Ys = Y + R·cos τ.
struct ClothoidFrame {
    double L = 0;   // A²/R
    double tau = 0; // L/(2R)
    double Xs = 0;
    double Ys = 0;
};

ClothoidFrame FrameOf(double A, double R) {
    ClothoidFrame f;
    f.L = A * A / R;
    f.tau = f.L / (2 * R);
    const ClothoidXY end = ExactClothoidPoint(A, f.L);
    f.Xs = end.x - R * std::sin(f.tau);
    f.Ys = end.y + R * std::cos(f.tau);
    return f;
}

} // namespace

ExactDesign ExactDesignFromLayout(const CurveLayout& layout, const PlanPoint& p1,
                                  const PlanPoint& w, const PlanPoint& p2, double startStation) {
    ExactDesign d{p1, w, p2, 0, 0, 0, startStation};
    if (layout.HasArc) d.R = layout.ArcBlock.Radius;
    if (layout.HasArc && layout.HasClothoids) {
        d.A1 = layout.Clothoid1.A;
        d.A2 = layout.Clothoid2.A;
    }
    return d;
}

std::optional<ExactAlignment> ExactAlignment::Build(const ExactDesign& d) {
    if (!Finite(d.p1) || !Finite(d.w) || !Finite(d.p2) || !std::isfinite(d.R) ||
        !std::isfinite(d.A1) || !std::isfinite(d.A2) || !std::isfinite(d.startStation)) {
        return std::nullopt;
    }
    // Everything below is relative to the vertex; survey coordinates come back in Add.
    const PlanPoint back{d.p1.u - d.w.u, d.p1.v - d.w.v};
    const PlanPoint ahead{d.p2.u - d.w.u, d.p2.v - d.w.v};
    double e1 = std::hypot(back.u, back.v);
    double e2 = std::hypot(ahead.u, ahead.v);
    if (!(e1 > 0) || !(e2 > 0) || !std::isfinite(e1) || !std::isfinite(e2)) return std::nullopt;
    const double theta1 = std::atan2(-back.v, -back.u); // heading of tangent 1, towards W
    const double theta2 = std::atan2(ahead.v, ahead.u); // heading of tangent 2, from W
    const double turnAngle = std::remainder(theta2 - theta1, 2 * kPi);
    if (std::fabs(turnAngle) > kPi - 1e-9) return std::nullopt;
    const int sigma = turnAngle > 0 ? 1 : -1;
    const double alpha = std::fabs(turnAngle);
    const bool hasCurve = d.R > 0.1 && alpha > 0;
    const bool hasClothoids = hasCurve && d.A1 > 0.01 && d.A2 > 0.01;
    const double R = d.R;

    // Tangent lengths T1, T2 from W to the curve's ends, the clothoids' frames and the arc.
    double T1 = 0;
    double T2 = 0;
    double arcAngle = 0;
    ClothoidFrame c1;
    ClothoidFrame c2;
    double A1 = d.A1;
    double A2 = d.A2;
    if (hasClothoids) {
        // The criteria keep A ≤ R·√α, so τ1 + τ2 ≤ α; a bound met only to 32 bits is
        // absorbed by shrinking both A alike until the clothoids meet at the arc's crown.
        const double tauSum = (A1 * A1 + A2 * A2) / (2 * R * R);
        if (tauSum > alpha) {
            const double k = std::sqrt(alpha / tauSum);
            A1 *= k;
            A2 *= k;
        }
        c1 = FrameOf(A1, R);
        c2 = FrameOf(A2, R);
        // The centre lies Ys1 inside tangent 1 and Ys2 inside tangent 2; its foot on each
        // tangent is Xs from the clothoid's start: T1 = Xs1 + (Ys2 − Ys1·cos α)/sin α.
        const double sinA = std::sin(alpha);
        const double cosA = std::cos(alpha);
        T1 = c1.Xs + (c2.Ys - c1.Ys * cosA) / sinA;
        T2 = c2.Xs + (c1.Ys - c2.Ys * cosA) / sinA;
        arcAngle = std::max(0.0, alpha - c1.tau - c2.tau);
    } else if (hasCurve) {
        T1 = T2 = R * std::tan(alpha / 2);
        arcAngle = alpha;
    }
    if (T1 > e1) e1 = T1 + 10;
    if (T2 > e2) e2 = T2 + 10;

    ExactAlignment out;
    out.w_ = d.w;
    out.startStation_ = d.startStation;
    out.turn_ = alpha == 0 ? Turn::None : (sigma > 0 ? Turn::Left : Turn::Right);
    const PlanPoint p1{-e1 * std::cos(theta1), -e1 * std::sin(theta1)};
    const PlanPoint p2{e2 * std::cos(theta2), e2 * std::sin(theta2)};
    out.p1_ = Plus(d.w, p1);
    out.p2_ = Plus(d.w, p2);

    double s = d.startStation;
    Piece line1;
    line1.s0 = s;
    line1.length = e1 - T1;
    line1.start = p1;
    line1.heading = theta1;
    out.Add(line1);
    s += line1.length;
    const double stationPK1 = s;
    Piece cl1;
    cl1.kind = ElementKind::Clothoid;
    cl1.s0 = s;
    cl1.length = c1.L;
    cl1.A = A1;
    cl1.origin = Along({0, 0}, theta1, -T1);
    cl1.originHeading = theta1;
    cl1.originBend = sigma;
    cl1.fromOrigin = true;
    if (hasClothoids) {
        out.Add(cl1);
        s += c1.L;
    }
    const double stationPLK = s;
    if (hasCurve) {
        Piece arc;
        arc.kind = ElementKind::Arc;
        arc.s0 = s;
        arc.length = R * arcAngle;
        arc.R = R;
        arc.bend = sigma;
        arc.heading = theta1 + sigma * c1.tau;
        arc.start = hasClothoids ? out.Evaluate(cl1, c1.L).p : cl1.origin;
        out.Add(arc);
        s += arc.length;
    }
    const double stationKLK = s;
    if (hasClothoids) {
        Piece cl2;
        cl2.kind = ElementKind::Clothoid;
        cl2.s0 = s;
        cl2.length = c2.L;
        cl2.A = A2;
        cl2.origin = Along({0, 0}, theta2, T2);
        cl2.originHeading = theta2 + kPi;
        cl2.originBend = -sigma;
        cl2.fromOrigin = false;
        out.Add(cl2);
        s += c2.L;
    }
    const double stationKK2 = s;
    Piece line2;
    line2.s0 = s;
    line2.length = e2 - T2;
    line2.start = Along({0, 0}, theta2, T2);
    line2.heading = theta2;
    out.Add(line2);
    s += line2.length;
    out.length_ = s - d.startStation;
    if (out.pieces_.empty() || !out.AllFinite()) return std::nullopt;

    if (hasCurve) {
        const auto main = [&out](const char* name, double station) {
            out.mainPoints_.push_back({name, out.PointAt(station), station});
        };
        if (hasClothoids) main("PK1", stationPK1);
        main("PŁK", stationPLK);
        main("ŚŁK", (stationPLK + stationKLK) / 2);
        main("KŁK", stationKLK);
        if (hasClothoids) main("KK2", stationKK2);
    }
    return out;
}

bool ExactAlignment::AllFinite() const {
    if (!std::isfinite(length_ + startStation_)) return false;
    for (const AlignmentElement& e : elements_) {
        const double sum = e.startStation + e.length + e.startDirection + e.endDirection + e.A;
        if (!std::isfinite(sum) || !Finite(e.start) || !Finite(e.end) || !Finite(e.centre) ||
            !Finite(e.tangentsMeet) || std::isnan(e.startRadius) || std::isnan(e.endRadius)) {
            return false;
        }
    }
    return true;
}

ExactAlignment::Pose ExactAlignment::Evaluate(const Piece& piece, double d) const {
    switch (piece.kind) {
    case ElementKind::Line:
        return {Along(piece.start, piece.heading, d), piece.heading};
    case ElementKind::Arc: {
        // Chord 2R·sin(Δ/2) at the mean heading: no far-away centre enters the sum.
        const double delta = d / piece.R;
        const double chord = 2 * piece.R * std::sin(delta / 2);
        return {Along(piece.start, piece.heading + piece.bend * delta / 2, chord),
                piece.heading + piece.bend * delta};
    }
    case ElementKind::Clothoid: {
        const double l = piece.fromOrigin ? d : piece.length - d;
        const ClothoidXY xy = ExactClothoidPoint(piece.A, l);
        const double phi = piece.originHeading;
        const double y = piece.originBend * xy.y;
        const PlanPoint p{piece.origin.u + xy.x * std::cos(phi) - y * std::sin(phi),
                          piece.origin.v + xy.x * std::sin(phi) + y * std::cos(phi)};
        const double heading = phi + piece.originBend * l * l / (2 * piece.A * piece.A);
        return {p, piece.fromOrigin ? heading : heading + kPi};
    }
    }
    return {};
}

void ExactAlignment::Add(const Piece& piece) {
    if (!(piece.length >= kShortestElement)) return;
    Piece p = piece;
    if (p.kind == ElementKind::Clothoid) {
        const Pose first = Evaluate(p, 0);
        p.start = first.p;
        p.heading = first.heading;
        p.bend = p.fromOrigin ? p.originBend : -p.originBend;
    }
    const Pose first = Evaluate(p, 0);
    const Pose last = Evaluate(p, p.length);
    AlignmentElement e;
    e.kind = p.kind;
    e.startStation = p.s0;
    e.length = p.length;
    e.start = Plus(w_, first.p);
    e.end = Plus(w_, last.p);
    e.startDirection = Normalised(first.heading);
    e.endDirection = Normalised(last.heading);
    e.startRadius = e.endRadius = kInf;
    e.turn = p.bend > 0 ? Turn::Left : (p.bend < 0 ? Turn::Right : Turn::None);
    if (p.kind == ElementKind::Arc) {
        e.startRadius = e.endRadius = p.R;
        e.centre = Plus(w_, Along(first.p, first.heading + p.bend * kPi / 2, p.R));
    } else if (p.kind == ElementKind::Clothoid) {
        const double R = p.A * p.A / p.length;
        (p.fromOrigin ? e.endRadius : e.startRadius) = R;
        e.A = p.A;
        // Long tangent from the tangent end to the PI: Td = X − Y/tan τ.
        const ClothoidXY xy = ExactClothoidPoint(p.A, p.length);
        const double tau = p.length / (2 * R);
        const double td = xy.x - xy.y / std::tan(tau);
        e.tangentsMeet = Plus(w_, Along(p.origin, p.originHeading, td));
    }
    pieces_.push_back(p);
    elements_.push_back(e);
}

std::size_t ExactAlignment::ElementIndexAt(double s) const {
    for (std::size_t i = 0; i + 1 < pieces_.size(); ++i) {
        if (s <= pieces_[i].s0 + pieces_[i].length) return i;
    }
    return pieces_.size() - 1;
}

PlanPoint ExactAlignment::PointAt(double s) const {
    const Piece& p = pieces_[ElementIndexAt(s)];
    const double d = std::clamp(s - p.s0, 0.0, p.length);
    return Plus(w_, Evaluate(p, d).p);
}

double ExactAlignment::DirectionAt(double s) const {
    const Piece& p = pieces_[ElementIndexAt(s)];
    const double d = std::clamp(s - p.s0, 0.0, p.length);
    return Normalised(Evaluate(p, d).heading);
}

} // namespace vz
