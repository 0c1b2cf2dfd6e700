// The road axis in double precision for exports: lines, clothoids and arcs of a whole route in
// survey coordinates.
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

ExactRoute RouteOf(const ExactDesign& d) {
    return {d.p1, {{d.w, d.R, d.A1, d.A2}}, d.p2, d.startStation};
}

std::optional<ExactAlignment> ExactAlignment::Build(const ExactDesign& d) {
    return Build(RouteOf(d));
}

std::optional<ExactAlignment::Corner>
ExactAlignment::CornerAt(const PlanPoint& before, const ExactVertex& v, const PlanPoint& after) {
    // Everything below is relative to the vertex; survey coordinates come back in Add.
    const PlanPoint back{before.u - v.point.u, before.v - v.point.v};
    const PlanPoint ahead{after.u - v.point.u, after.v - v.point.v};
    Corner c;
    c.w = v.point;
    Tangents& t = c.t;
    t.e1 = std::hypot(back.u, back.v);
    t.e2 = std::hypot(ahead.u, ahead.v);
    if (!(t.e1 > 0) || !(t.e2 > 0) || !std::isfinite(t.e1) || !std::isfinite(t.e2)) {
        return std::nullopt;
    }
    t.theta1 = std::atan2(-back.v, -back.u); // heading of tangent 1, towards W
    t.theta2 = std::atan2(ahead.v, ahead.u); // heading of tangent 2, from W
    c.turnAngle = std::remainder(t.theta2 - t.theta1, 2 * kPi);
    if (std::fabs(c.turnAngle) > kPi - 1e-9) return std::nullopt;
    t.sigma = c.turnAngle > 0 ? 1 : -1;
    c.f = FitCurve(std::fabs(c.turnAngle), v.R, v.A1, v.A2);
    return c;
}

std::optional<ExactAlignment> ExactAlignment::Build(const ExactRoute& r) {
    const std::size_t n = r.vertices.size();
    if (n == 0 || n > kMaxRouteVertices) return std::nullopt;
    if (!Finite(r.start) || !Finite(r.end) || !std::isfinite(r.startStation)) return std::nullopt;
    for (const ExactVertex& v : r.vertices) {
        if (!Finite(v.point) || !std::isfinite(v.R) || !std::isfinite(v.A1) ||
            !std::isfinite(v.A2)) {
            return std::nullopt;
        }
    }
    std::vector<Corner> corners;
    corners.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const PlanPoint& before = i == 0 ? r.start : r.vertices[i - 1].point;
        const PlanPoint& after = i + 1 == n ? r.end : r.vertices[i + 1].point;
        const std::optional<Corner> c = CornerAt(before, r.vertices[i], after);
        if (!c) return std::nullopt;
        corners.push_back(*c);
    }
    // A Punkt nearer to its vertex than the curve's end moves out to 10 m beyond it.
    Corner& first = corners.front();
    Corner& last = corners.back();
    if (first.f.T1 > first.t.e1) first.t.e1 = first.f.T1 + 10;
    if (last.f.T2 > last.t.e2) last.t.e2 = last.f.T2 + 10;

    ExactAlignment out;
    out.startStation_ = r.startStation;
    out.p1_ = Plus(first.w, Along({0, 0}, first.t.theta1, -first.t.e1));
    out.p2_ = Plus(last.w, Along({0, 0}, last.t.theta2, last.t.e2));
    out.LayOut(corners);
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

void ExactAlignment::LayOut(const std::vector<Corner>& corners) {
    const std::size_t n = corners.size();
    double s = startStation_;
    std::vector<CurveStations> stations;
    stations.reserve(n);
    for (std::size_t i = 0; i < n; ++i) {
        const Corner& c = corners[i];
        curves_.push_back(
            {c.w, c.turnAngle == 0 ? Turn::None : (c.t.sigma > 0 ? Turn::Left : Turn::Right),
             std::fabs(c.turnAngle), c.f.T1, c.f.T2, 0});
        // The line before the curve: from Punkt 1, or on the common leg from the end of the
        // curve before (relative to its vertex); a negative remainder is an overlap.
        Piece line;
        if (i == 0) {
            line.vertex = c.w;
            line.length = c.t.e1 - c.f.T1;
            line.start = Along({0, 0}, c.t.theta1, -c.t.e1);
            line.heading = c.t.theta1;
        } else {
            const Corner& b = corners[i - 1];
            const double left = b.t.e2 - b.f.T2 - c.f.T1;
            curves_[i - 1].tangentAfter = left;
            line.vertex = b.w;
            line.length = std::max(0.0, left);
            line.start = Along({0, 0}, b.t.theta2, b.f.T2);
            line.heading = b.t.theta2;
        }
        stations.push_back(LayCurve(c, line, s));
    }
    const Corner& last = corners.back();
    Piece line2;
    line2.vertex = last.w;
    line2.length = last.t.e2 - last.f.T2;
    line2.start = Along({0, 0}, last.t.theta2, last.f.T2);
    line2.heading = last.t.theta2;
    curves_.back().tangentAfter = line2.length;
    Add(line2, s);
    length_ = s - startStation_;
    if (pieces_.empty()) return;

    // Each curve's main points lie on its own pieces, from the line before it to the line
    // after it: where curves meet without a tangent, KK of the one and PK of the next share a
    // station but keep their own points.
    for (std::size_t i = 0; i < n; ++i) {
        if (!corners[i].f.curve) continue;
        const std::size_t next = i + 1 < n ? stations[i + 1].firstPiece : pieces_.size();
        AddMainPoints(stations[i], corners[i].f.clothoids, std::min(next, pieces_.size() - 1), i,
                      n);
    }
}

ExactAlignment::CurveStations ExactAlignment::LayCurve(const Corner& c, const Piece& line,
                                                       double& s) {
    const Tangents& t = c.t;
    const CurveFit& f = c.f;
    CurveStations st;
    st.firstPiece = pieces_.size();
    Add(line, s);
    st.pk = s;
    Piece cl1;
    cl1.kind = ElementKind::Clothoid;
    cl1.vertex = c.w;
    cl1.length = f.L1;
    cl1.A = f.A1;
    cl1.origin = Along({0, 0}, t.theta1, -f.T1);
    cl1.originHeading = t.theta1;
    cl1.originBend = t.sigma;
    cl1.fromOrigin = true;
    if (f.clothoids) Add(cl1, s);
    st.plk = s;
    if (f.curve) {
        Piece arc;
        arc.kind = ElementKind::Arc;
        arc.vertex = c.w;
        arc.length = f.R * f.arcAngle;
        arc.R = f.R;
        arc.bend = t.sigma;
        arc.heading = t.theta1 + t.sigma * f.tau1;
        arc.start = f.clothoids ? Evaluate(cl1, f.L1).p : cl1.origin;
        Add(arc, s);
    }
    st.klk = s;
    if (f.clothoids) {
        Piece cl2;
        cl2.kind = ElementKind::Clothoid;
        cl2.vertex = c.w;
        cl2.length = f.L2;
        cl2.A = f.A2;
        cl2.origin = Along({0, 0}, t.theta2, f.T2);
        cl2.originHeading = t.theta2 + kPi;
        cl2.originBend = -t.sigma;
        cl2.fromOrigin = false;
        Add(cl2, s);
    }
    st.kk = s;
    return st;
}

void ExactAlignment::AddMainPoints(const CurveStations& st, bool clothoids, std::size_t lastPiece,
                                   std::size_t vertex, std::size_t count) {
    const std::size_t first = std::min(st.firstPiece, pieces_.size() - 1);
    const auto main = [&](MainPointKind kind, double station) {
        mainPoints_.push_back(
            {MainPointName(kind, vertex, count), PointWithin(station, first, lastPiece), station});
    };
    if (clothoids) main(MainPointKind::PK, st.pk);
    main(MainPointKind::PLK, st.plk);
    main(MainPointKind::SLK, (st.plk + st.klk) / 2);
    main(MainPointKind::KLK, st.klk);
    if (clothoids) main(MainPointKind::KK, st.kk);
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

void ExactAlignment::Add(const Piece& piece, double& s) {
    const double s0 = s;
    s += piece.length;
    if (!(piece.length >= kShortestElement)) return;
    Piece p = piece;
    p.s0 = s0;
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
    e.start = Plus(p.vertex, first.p);
    e.end = Plus(p.vertex, last.p);
    e.startDirection = Normalised(first.heading);
    e.endDirection = Normalised(last.heading);
    e.startRadius = e.endRadius = kInf;
    e.turn = p.bend > 0 ? Turn::Left : (p.bend < 0 ? Turn::Right : Turn::None);
    if (p.kind == ElementKind::Arc) {
        e.startRadius = e.endRadius = p.R;
        e.centre = Plus(p.vertex, Along(first.p, first.heading + p.bend * kPi / 2, p.R));
    } else if (p.kind == ElementKind::Clothoid) {
        const double R = p.A * p.A / p.length;
        (p.fromOrigin ? e.endRadius : e.startRadius) = R;
        e.A = p.A;
        // Long tangent from the tangent end to the PI: Td = X − Y/tan τ.
        const ClothoidXY xy = ExactClothoidPoint(p.A, p.length);
        const double tau = p.length / (2 * R);
        const double td = xy.x - xy.y / std::tan(tau);
        e.tangentsMeet = Plus(p.vertex, Along(p.origin, p.originHeading, td));
    }
    pieces_.push_back(p);
    ends_.push_back(p.s0 + p.length);
    elements_.push_back(e);
}

std::size_t ExactAlignment::IndexWithin(double s, std::size_t first, std::size_t last) const {
    // The first piece that ends at or after s; the ends grow along the route.
    if (std::isnan(s)) return last;
    const auto begin = ends_.begin();
    return static_cast<std::size_t>(std::lower_bound(begin + static_cast<std::ptrdiff_t>(first),
                                                     begin + static_cast<std::ptrdiff_t>(last), s) -
                                    begin);
}

PlanPoint ExactAlignment::PointWithin(double s, std::size_t first, std::size_t last) const {
    const Piece& p = pieces_[IndexWithin(s, first, last)];
    const double d = std::clamp(s - p.s0, 0.0, p.length);
    return Plus(p.vertex, Evaluate(p, d).p);
}

std::size_t ExactAlignment::ElementIndexAt(double s) const {
    return IndexWithin(s, 0, pieces_.size() - 1);
}

PlanPoint ExactAlignment::PointAt(double s) const {
    return PointWithin(s, 0, pieces_.size() - 1);
}

double ExactAlignment::DirectionAt(double s) const {
    const Piece& p = pieces_[ElementIndexAt(s)];
    const double d = std::clamp(s - p.s0, 0.0, p.length);
    return Normalised(Evaluate(p, d).heading);
}

} // namespace vz
