// Chainage along a slope's top line: chaining its vertices and finding points and directions.
#include "roadside/slope_chainage.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "geometry/short_pi.h"
#include "roadside/single.h"

namespace vz {

namespace {

using Ext = long double;

constexpr double kTwoPi = 2 * std::numbers::pi;

// Point of a fillet arc at the fraction t of its central angle.
PlanPoint FilletPointAt(const ArcBlock& arc, Ext t) {
    Ext alpha = arc.ArcStartAngle + (static_cast<Ext>(arc.ArcEndAngle) - arc.ArcStartAngle) * t;
    if (!arc.RightTurn) alpha = static_cast<Ext>(kTwoPi) - alpha;
    return {static_cast<double>(arc.CentreU + arc.Radius * std::sin(alpha)),
            static_cast<double>(arc.CentreV + arc.Radius * std::cos(alpha))};
}

// Point at chainage s on the straight piece after vertex k: from its fillet end to the next
// vertex's fillet start. A piece of zero length yields its start.
PlanPoint StraightPointAt(const SlopeLine& line, std::size_t k, double s) {
    const PlanPoint e = FilletEnd(line[k]);
    const PlanPoint f = FilletStart(line[k + 1]);
    const double length = static_cast<double>(line[k + 1].chainStart) - line[k].chainEnd;
    const double t = length == 0 ? 0 : (s - line[k].chainEnd) / length;
    return {e.u + (f.u - e.u) * t, e.v + (f.v - e.v) * t};
}

// The chainage clamped to the line: not before 0.02, then not beyond the last vertex − 0.02.
double ClampChainage(const SlopeLine& line, double s) {
    if (s < line.front().chainStart + 0.02) s = 0.02;
    if (s > line.back().chainStart - 0.02) s = line.back().chainStart - 0.02;
    return s;
}

// The direction angle of the chord from p to q, quantised to the short constants.
double ChordDirection(const PlanPoint& p, const PlanPoint& q) {
    const double du = q.u - p.u;
    const double dv = q.v - p.v;
    if (std::fabs(du) <= 0.001) return dv >= 0 ? kHalfPiShort : kThreeHalfPiShort;
    double theta = std::atan(dv / du);
    if (!std::isfinite(theta)) theta = 0;
    if (du < 0) {
        theta += kPiShort;
    } else if (du > 0 && dv < 0) {
        theta += kTwoPiShort;
    }
    return theta;
}

} // namespace

void ChainSlopeLine(SlopeLine& top) {
    if (top.empty()) return;
    top[0].chainStart = top[0].chainEnd = 0;
    float acc = 0;
    PlanPoint cur = top[0].point;
    const std::size_t n = top.size() - 1;
    for (std::size_t k = 1; k < n; ++k) {
        SlopeVertex& v = top[k];
        const float d = PointDistance(cur, v.point);
        if (v.hasFillet) {
            v.chainStart = RoundToSingle(static_cast<Ext>(acc) + d - v.fillet.TangentT);
            v.chainEnd = RoundToSingle(static_cast<Ext>(v.chainStart) + v.fillet.ArcLength);
            cur = FilletEnd(v);
        } else {
            v.chainStart = v.chainEnd = RoundToSingle(static_cast<Ext>(acc) + d);
            cur = v.point;
        }
        acc = v.chainEnd;
    }
    top[n].chainStart = top[n].chainEnd =
        RoundToSingle(static_cast<Ext>(acc) + PointDistance(cur, top[n].point));
}

PlanPoint PointAtChainage(const SlopeLine& line, double s) {
    if (line.empty()) return {};
    s = ClampChainage(line, s);
    PlanPoint result = line.front().point;
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const SlopeVertex& v = line[k];
        if (v.chainStart < s && s < v.chainEnd) {
            result = FilletPointAt(v.fillet, (s - static_cast<Ext>(v.chainStart)) /
                                                 (static_cast<Ext>(v.chainEnd) - v.chainStart));
        }
        if (v.chainEnd <= s && s <= line[k + 1].chainStart) result = StraightPointAt(line, k, s);
    }
    return result;
}

double DirectionAtChainage(const SlopeLine& line, double s) {
    if (line.empty()) return kHalfPiShort;
    s = ClampChainage(line, s);
    return ChordDirection(PointAtChainage(line, s - 0.1), PointAtChainage(line, s + 0.1));
}

ChainageLookup::ChainageLookup(const SlopeLine& line) : line_(line) {
    if (line.empty()) return;
    ordered_ = true;
    ends_.reserve(line.size());
    for (std::size_t k = 0; k + 1 < line.size(); ++k) {
        const SlopeVertex& v = line[k];
        if (!(v.chainStart <= v.chainEnd && v.chainEnd <= line[k + 1].chainStart)) ordered_ = false;
        ends_.push_back(v.chainEnd);
    }
}

PlanPoint ChainageLookup::PointAt(double s) const {
    if (!ordered_) return PointAtChainage(line_, s);
    s = ClampChainage(line_, s);
    const std::size_t n = line_.size() - 1;
    // Pieces 0 … n − 1: the last one whose fillet has ended at s holds s on its straight part,
    // or else s lies on the fillet of the next vertex.
    const auto it =
        std::upper_bound(ends_.begin(), ends_.end(), s, [](double x, float e) { return x < e; });
    const std::size_t after = static_cast<std::size_t>(it - ends_.begin());
    if (after == 0) {
        const SlopeVertex& v = line_[0];
        if (n > 0 && v.chainStart < s && s < v.chainEnd) {
            return FilletPointAt(v.fillet, (s - static_cast<Ext>(v.chainStart)) /
                                               (static_cast<Ext>(v.chainEnd) - v.chainStart));
        }
        return line_.front().point;
    }
    const std::size_t k = after - 1;
    if (s <= line_[k + 1].chainStart) return StraightPointAt(line_, k, s);
    if (k + 1 < n) {
        const SlopeVertex& v = line_[k + 1];
        return FilletPointAt(v.fillet, (s - static_cast<Ext>(v.chainStart)) /
                                           (static_cast<Ext>(v.chainEnd) - v.chainStart));
    }
    return line_.front().point;
}

double ChainageLookup::DirectionAt(double s) const {
    if (!ordered_) return DirectionAtChainage(line_, s);
    s = ClampChainage(line_, s);
    return ChordDirection(PointAt(s - 0.1), PointAt(s + 0.1));
}

void ChainageLookup::PointAndDirection(double s, PlanPoint& point, double& direction) const {
    if (ordered_ && line_.size() >= 2) {
        // When the chainage and both ends of its chord lie on one straight piece, that piece
        // is what each of the three look-ups finds.
        const double s0 = ClampChainage(line_, s);
        const double before = ClampChainage(line_, s0 - 0.1);
        const double after = ClampChainage(line_, s0 + 0.1);
        const auto it = std::upper_bound(ends_.begin(), ends_.end(), s0,
                                         [](double x, float e) { return x < e; });
        const std::size_t k = static_cast<std::size_t>(it - ends_.begin());
        if (k > 0 && ends_[k - 1] <= before && after < line_[k].chainStart) {
            // StraightPointAt on piece k − 1, its ends and length read once.
            const SlopeVertex& from = line_[k - 1];
            const PlanPoint e = FilletEnd(from);
            const PlanPoint f = FilletStart(line_[k]);
            const double length = static_cast<double>(line_[k].chainStart) - from.chainEnd;
            const auto at = [&](double x) {
                const double t = length == 0 ? 0 : (x - from.chainEnd) / length;
                return PlanPoint{e.u + (f.u - e.u) * t, e.v + (f.v - e.v) * t};
            };
            point = at(s0);
            direction = ChordDirection(at(before), at(after));
            return;
        }
    }
    point = PointAt(s);
    direction = DirectionAt(s);
}

} // namespace vz
