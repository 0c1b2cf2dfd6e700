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
    Tangents t;
    t.e1 = std::hypot(back.u, back.v);
    t.e2 = std::hypot(ahead.u, ahead.v);
    if (!(t.e1 > 0) || !(t.e2 > 0) || !std::isfinite(t.e1) || !std::isfinite(t.e2)) {
        return std::nullopt;
    }
    t.theta1 = std::atan2(-back.v, -back.u); // heading of tangent 1, towards W
    t.theta2 = std::atan2(ahead.v, ahead.u); // heading of tangent 2, from W
    const double turnAngle = std::remainder(t.theta2 - t.theta1, 2 * kPi);
    if (std::fabs(turnAngle) > kPi - 1e-9) return std::nullopt;
    t.sigma = turnAngle > 0 ? 1 : -1;
    const CurveFit fit = FitCurve(std::fabs(turnAngle), d.R, d.A1, d.A2);
    // A Punkt nearer to W than the curve's end moves out to 10 m beyond it.
    if (fit.T1 > t.e1) t.e1 = fit.T1 + 10;
    if (fit.T2 > t.e2) t.e2 = fit.T2 + 10;

    ExactAlignment out;
    out.w_ = d.w;
    out.startStation_ = d.startStation;
    out.turn_ = turnAngle == 0 ? Turn::None : (t.sigma > 0 ? Turn::Left : Turn::Right);
    out.p1_ = Plus(d.w, Along({0, 0}, t.theta1, -t.e1));
    out.p2_ = Plus(d.w, Along({0, 0}, t.theta2, t.e2));
    out.LayOut(t, fit);
    if (out.pieces_.empty() || !out.AllFinite()) return std::nullopt;
    return out;
}

ExactAlignment::CurveFit ExactAlignment::FitCurve(double alpha, double R, double A1, double A2) {
    CurveFit f;
    f.curve = R > 0.1 && alpha > 0;
    f.clothoids = f.curve && A1 > 0.01 && A2 > 0.01;
    f.R = R;
    if (!f.curve) return f;
    if (!f.clothoids) {
        f.T1 = f.T2 = R * std::tan(alpha / 2);
        f.arcAngle = alpha;
        return f;
    }
    // The criteria keep A ≤ R·√α, so τ1 + τ2 ≤ α; a bound met only to 32 bits is absorbed
    // by shrinking both A alike until the clothoids meet at the arc's crown.
    const double tauSum = (A1 * A1 + A2 * A2) / (2 * R * R);
    if (tauSum > alpha) {
        const double k = std::sqrt(alpha / tauSum);
        A1 *= k;
        A2 *= k;
    }
    f.A1 = A1;
    f.A2 = A2;
    const ClothoidFrame c1 = FrameOf(A1, R);
    const ClothoidFrame c2 = FrameOf(A2, R);
    f.L1 = c1.L;
    f.L2 = c2.L;
    f.tau1 = c1.tau;
    // The centre lies Ys1 inside tangent 1 and Ys2 inside tangent 2; its foot on each
    // tangent is Xs from the clothoid's start: T1 = Xs1 + (Ys2 − Ys1·cos α)/sin α.
    const double sinA = std::sin(alpha);
    const double cosA = std::cos(alpha);
    f.T1 = c1.Xs + (c2.Ys - c1.Ys * cosA) / sinA;
    f.T2 = c2.Xs + (c1.Ys - c2.Ys * cosA) / sinA;
    f.arcAngle = std::max(0.0, alpha - c1.tau - c2.tau);
    return f;
}

void ExactAlignment::LayOut(const Tangents& t, const CurveFit& f) {
    double s = startStation_;
    const auto add = [this, &s](Piece piece) {
        piece.s0 = s;
        Add(piece);
        s += piece.length;
    };
    Piece line1;
    line1.length = t.e1 - f.T1;
    line1.start = Along({0, 0}, t.theta1, -t.e1);
    line1.heading = t.theta1;
    add(line1);
    const double stationPK1 = s;
    Piece cl1;
    cl1.kind = ElementKind::Clothoid;
    cl1.length = f.L1;
    cl1.A = f.A1;
    cl1.origin = Along({0, 0}, t.theta1, -f.T1);
    cl1.originHeading = t.theta1;
    cl1.originBend = t.sigma;
    cl1.fromOrigin = true;
    if (f.clothoids) add(cl1);
    const double stationPLK = s;
    if (f.curve) {
        Piece arc;
        arc.kind = ElementKind::Arc;
        arc.length = f.R * f.arcAngle;
        arc.R = f.R;
        arc.bend = t.sigma;
        arc.heading = t.theta1 + t.sigma * f.tau1;
        arc.start = f.clothoids ? Evaluate(cl1, f.L1).p : cl1.origin;
        add(arc);
    }
    const double stationKLK = s;
    if (f.clothoids) {
        Piece cl2;
        cl2.kind = ElementKind::Clothoid;
        cl2.length = f.L2;
        cl2.A = f.A2;
        cl2.origin = Along({0, 0}, t.theta2, f.T2);
        cl2.originHeading = t.theta2 + kPi;
        cl2.originBend = -t.sigma;
        cl2.fromOrigin = false;
        add(cl2);
    }
    const double stationKK2 = s;
    Piece line2;
    line2.length = t.e2 - f.T2;
    line2.start = Along({0, 0}, t.theta2, f.T2);
    line2.heading = t.theta2;
    add(line2);
    length_ = s - startStation_;
    if (pieces_.empty() || !f.curve) return;

    const auto main = [this](const char* name, double station) {
        mainPoints_.push_back({name, PointAt(station), station});
    };
    if (f.clothoids) main("PK1", stationPK1);
    main("PŁK", stationPLK);
    main("ŚŁK", (stationPLK + stationKLK) / 2);
    main("KŁK", stationKLK);
    if (f.clothoids) main("KK2", stationKK2);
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
