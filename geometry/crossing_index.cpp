// Nearest crossing of an infinite line with a chain of segments and arcs, through a box tree.
#include "geometry/crossing_index.h"

#include <algorithm>
#include <cmath>
#include <limits>
#include <numbers>
#include <utility>

namespace vz {

namespace {

constexpr double kTwoPi = 2 * std::numbers::pi;
constexpr double kInf = std::numeric_limits<double>::infinity();

// Pieces per leaf of the index.
constexpr std::size_t kLeafPieces = 8;

// How far off the horizontal through a circle's centre an azimuth is taken as exactly east or
// west (SegmentAzimuth's 0.01 m): a crossing counted in an arc may lie that far beyond it.
constexpr double kAzimuthSnap = 0.01;

} // namespace

// The box of the arc of the circle about c with radius r ≥ 0 over its azimuth range as the
// crossing test reads it (AzimuthRange): its ends and the compass points of the circle within
// the range. Azimuths outside 0 … 4π give the whole circle's box. A long fillet of a wide slope
// is a sliver of a circle whose box would cover the whole plan and let every hatch line search it.
CrossingIndex::Box CrossingIndex::ArcBox(const PlanPoint& c, double r, double from, double to) {
    if (!(0 <= from && from <= 2 * kTwoPi && 0 <= to && to <= 2 * kTwoPi)) {
        return {c.u - r, c.v - r, c.u + r, c.v + r};
    }
    const AzimuthRange range(from, to);
    Box b{kInf, kInf, -kInf, -kInf};
    const auto add = [&](double u, double v) {
        b = {std::min(b.minU, u), std::min(b.minV, v), std::max(b.maxU, u), std::max(b.maxV, v)};
    };
    add(c.u + r * std::sin(range.from), c.v + r * std::cos(range.from));
    add(c.u + r * std::sin(range.to), c.v + r * std::cos(range.to));
    if (range.Contains(0) || range.Contains(kTwoPi)) add(c.u, c.v + r);
    if (range.Contains(kTwoPi / 4)) add(c.u + r, c.v);
    if (range.Contains(kTwoPi / 2)) add(c.u, c.v - r);
    if (range.Contains(3 * kTwoPi / 4)) add(c.u - r, c.v);
    return b;
}

CrossingPiece CrossingPiece::Segment(const PlanPoint& a, const PlanPoint& b) {
    return {false, a, b, {}, 0, 0, 0};
}

CrossingPiece CrossingPiece::Arc(const PlanPoint& centre, double r, double from, double to) {
    return {true, {}, {}, centre, r, from, to};
}

CrossingIndex::CrossingIndex(std::vector<CrossingPiece> pieces) : pieces_(std::move(pieces)) {
    // A piece with a coordinate that is not a number gives no crossing: the crossing or the box
    // that has to hold it is not a number. Only a north-south segment without the v of its
    // second end can still give its first end. Left out, such pieces cannot make every search
    // visit them (a slope width beyond the float range leaves a whole chain of them). An arc of
    // no length holds no crossing (WithinArc).
    std::erase_if(pieces_, [](const Piece& p) {
        if (!p.isArc) return std::isnan(p.p1.u) || std::isnan(p.p1.v) || std::isnan(p.p2.u);
        const double numbers[] = {p.centre.u, p.centre.v, p.r, p.from, p.to};
        return !(p.from != p.to && std::none_of(std::begin(numbers), std::end(numbers),
                                                [](double x) { return std::isnan(x); }));
    });
    if (pieces_.empty()) return;

    boxes_.reserve(pieces_.size());
    arc_.reserve(pieces_.size());
    for (const Piece& p : pieces_) {
        arc_.push_back(p.isArc);
        Box b;
        if (p.isArc) {
            const double r = std::fabs(p.r);
            b = ArcBox(p.centre, r, p.from, p.to);
        } else {
            b = {std::min(p.p1.u, p.p2.u), std::min(p.p1.v, p.p2.v), std::max(p.p1.u, p.p2.u),
                 std::max(p.p1.v, p.p2.v)};
        }
        // A piece that is not all numbers can be anywhere: its box covers the plane.
        if (!(std::isfinite(b.minU) && std::isfinite(b.minV) && std::isfinite(b.maxU) &&
              std::isfinite(b.maxV))) {
            b = {-kInf, -kInf, kInf, kInf};
        }
        boxes_.push_back(b);
    }
    nodes_.reserve(2 * (pieces_.size() / kLeafPieces + 1));
    leafOf_.resize(pieces_.size());
    Build(0, pieces_.size());
}

int CrossingIndex::Build(std::size_t first, std::size_t last) {
    Node node{{kInf, kInf, -kInf, -kInf}, {kInf, kInf, -kInf, -kInf}, 0, 0, 0, first, last};
    // Anything not finite makes the bound infinite, and an infinite bound never rules out.
    const auto raise = [](double& bound, double x) {
        bound = std::isfinite(x) ? std::max(bound, std::fabs(x)) : kInf;
    };
    for (std::size_t i = first; i < last; ++i) {
        const Piece& p = pieces_[i];
        Box& into = p.isArc ? node.arcBox : node.box;
        const Box& b = boxes_[i];
        into = {std::min(into.minU, b.minU), std::min(into.minV, b.minV),
                std::max(into.maxU, b.maxU), std::max(into.maxV, b.maxV)};
        if (p.isArc) {
            const double r = std::fabs(p.r);
            raise(node.arcMagnitude, std::fabs(p.centre.u) + r);
            raise(node.arcMagnitude, std::fabs(p.centre.v) + r);
        } else if (!(std::fabs(p.p1.u - p.p2.u) < 0.001)) {
            // The same n and q as the crossing of a segment computes.
            const double n = (p.p1.v - p.p2.v) / (p.p1.u - p.p2.u);
            raise(node.maxSlope, n);
            raise(node.maxIntercept, p.p1.v - n * p.p1.u);
        }
    }
    const int index = static_cast<int>(nodes_.size());
    nodes_.push_back(node);
    if (last - first > kLeafPieces) {
        const std::size_t middle = first + (last - first) / 2;
        const int left = Build(first, middle);
        const int right = Build(middle, last);
        Node& built = nodes_[static_cast<std::size_t>(index)];
        built.left = left;
        built.right = right;
        nodes_[static_cast<std::size_t>(left)].parent = index;
        nodes_[static_cast<std::size_t>(right)].parent = index;
    } else {
        for (std::size_t i = first; i < last; ++i)
            leafOf_[i] = index;
    }
    return index;
}

Crossing CrossingIndex::Nearest(const PlanPoint& s1, const PlanPoint& s2) const {
    std::size_t hint = kNoHint;
    return Nearest(s1, s2, hint);
}

Crossing CrossingIndex::Nearest(const PlanPoint& s1, const PlanPoint& s2, std::size_t& hint) const {
    Crossing result;
    if (pieces_.empty()) return result;

    // A crossing of a segment lies in the segment's box, by the test that accepts it. A
    // crossing of an arc comes from the roots of a quadratic in u, which lose digits with the
    // magnitude of the coordinates and the steepness of the line: it lies on its circle only
    // within this margin (an error bound with a wide safety factor), plus the 0.01 m within
    // which its azimuth counts as exactly east or west. The margin of a node's arcs grows with
    // their own magnitude: one far-off fillet does not widen the search around every other.
    const bool lineNorthSouth = !(std::fabs(s1.u - s2.u) >= 0.001);
    const double m = lineNorthSouth ? 0.0 : (s1.v - s2.v) / (s1.u - s2.u);
    const double slope = std::fabs(m);
    const double lineScale =
        std::max({std::fabs(s1.u), std::fabs(s1.v), std::fabs(s2.u), std::fabs(s2.v)});
    const auto arcMargin = [&](const Node& n) {
        return 1e-3 + 4e-6 * std::max(n.arcMagnitude, lineScale) * (1 + slope) + kAzimuthSnap;
    };

    float best = kNoCrossingDistance;
    std::size_t bestKey = 0;
    bool found = false;
    // Distances are compared as the scan compares them (rounded to 32 bits, strictly below the
    // best, the earliest piece winning a tie), so the order of the visits does not matter.
    // An arc's crossing counts only within the arc's range, which is tested last, only for a
    // crossing that would win. Nothing farther off in u or in v than `reach` beats or ties the
    // best distance; the factor covers the rounding of a distance to 32 bits.
    double reach = static_cast<double>(best) * (1 + 4e-6);
    const auto consider = [&](const Crossing& x, std::size_t key, const Piece* arc) {
        if (!x.found) return;
        // Clearly beyond the best: it neither beats nor ties it.
        if (SquaredDistance(s1, x.point) > reach * reach) return;
        const float d = PointDistance(s1, x.point);
        if (d < best || (found && d == best && key < bestKey)) {
            if (arc && !WithinArc(arc->centre, x.point, arc->from, arc->to)) return;
            best = d;
            bestKey = key;
            found = true;
            result.point = x.point;
            reach = static_cast<double>(best) * (1 + 4e-6);
        }
    };
    // Whether the box lies farther off than r; a NaN anywhere never counts as far.
    const auto beyond = [&](const Box& b, double r) {
        return s1.u < b.minU - r || s1.u > b.maxU + r || s1.v < b.minV - r || s1.v > b.maxV + r;
    };
    // Whether no crossing computed for a piece of the box can lie on the hatch line. A crossing
    // of a north-south hatch line has exactly the line's u. Otherwise a crossing has its u in
    // the box (an arc's within the margin) and its v within tau of m·u + q, the hatch line as
    // the crossing computes it: tau bounds the rounding of that computation (the quotient
    // (qS − q) / (m − n) and n·u + qS for a segment, m·u + q for a north-south segment or an
    // arc; a few units of the last place of |q| + |qS| + (|m| + |n|)·|u|) with a wide safety
    // factor. A NaN anywhere never rules out.
    const double q = s1.v - m * s1.u;
    const auto missesLine = [&](const Box& b, double margin, double maxSlope, double maxIntercept) {
        if (!(b.minU <= b.maxU)) return true; // no piece of this kind
        const double minU = b.minU - margin, maxU = b.maxU + margin;
        if (lineNorthSouth) return s1.u < minU || s1.u > maxU;
        const double u = std::max(std::fabs(minU), std::fabs(maxU));
        const double tau = margin + 1e-290 +
                           16 * std::numeric_limits<double>::epsilon() *
                               (maxIntercept + 2 * std::fabs(q) + (maxSlope + std::fabs(m)) * u);
        const double minV = b.minV - margin, maxV = b.maxV + margin;
        const double atMin = m * minU + q, atMax = m * maxU + q;
        if (!(std::isfinite(tau) && std::isfinite(atMin) && std::isfinite(atMax))) return false;
        // The line's v across the box's u, against the box's v ...
        if (std::max(atMin, atMax) + tau < minV || std::min(atMin, atMax) - tau > maxV) return true;
        // ... and, tighter for a steep line, its u across the box's v against the box's u.
        if (m == 0) return false;
        const double lo = (minV - q - tau) / m, hi = (maxV - q + tau) / m;
        const double slack =
            8 * std::numeric_limits<double>::epsilon() * (std::fabs(lo) + std::fabs(hi));
        if (!(std::isfinite(lo) && std::isfinite(hi))) return false;
        return std::max(lo, hi) + slack + 1e-290 < minU || std::min(lo, hi) - slack - 1e-290 > maxU;
    };
    // Within a few tens of metres the distance test alone keeps the search short; the line
    // test pays off when the best crossing is still far (a wide slope, no crossing yet).
    constexpr double kLineTestReach = 64;
    const auto nodeBeyond = [&](const Node& n) {
        if (!beyond(n.box, reach) &&
            !(reach > kLineTestReach && missesLine(n.box, 0, n.maxSlope, n.maxIntercept))) {
            return false;
        }
        if (!(n.arcBox.minU <= n.arcBox.maxU)) return true; // no arcs
        const double margin = arcMargin(n);
        return beyond(n.arcBox, reach + margin) ||
               (reach > kLineTestReach && missesLine(n.arcBox, margin, 0, 0));
    };
    // How far outside a node's box s1 lies (negative inside): the nearer child goes first.
    const auto gap = [&](const Node& n) {
        const Box& b = n.box.minU <= n.box.maxU ? n.box : n.arcBox;
        return std::max({b.minU - s1.u, s1.u - b.maxU, b.minV - s1.v, s1.v - b.maxV});
    };
    // A piece already evaluated (the hint's) would only repeat its own candidates.
    std::size_t done = kNoHint;
    const auto evaluate = [&](std::size_t i) {
        const Piece& p = pieces_[i];
        if (p.isArc) {
            const ArcCrossings circle = LineCrossesCircle(s1, s2, p.centre, p.r);
            consider(circle.first, 2 * i, &p);
            consider(circle.second, 2 * i + 1, &p);
        } else {
            consider(LineCrossesSegment(s1, s2, p.p1, p.p2), 2 * i, nullptr);
        }
    };

    // Depth first below `root`, the nearer child first, skipping what cannot beat the best.
    const auto search = [&](int root) {
        int stack[128]; // deeper than any tree of pieces that fits in memory
        std::size_t top = 0;
        stack[top++] = root;
        while (top > 0) {
            const Node& node = nodes_[static_cast<std::size_t>(stack[--top])];
            if (nodeBeyond(node)) continue;
            if (node.left < 0) {
                const double margin = arcMargin(node);
                for (std::size_t i = node.first; i < node.last; ++i) {
                    if (i != done && !beyond(boxes_[i], arc_[i] ? reach + margin : reach)) {
                        evaluate(i);
                    }
                }
                continue;
            }
            const bool leftNearer = gap(nodes_[static_cast<std::size_t>(node.left)]) <=
                                    gap(nodes_[static_cast<std::size_t>(node.right)]);
            stack[top++] = leftNearer ? node.right : node.left;
            stack[top++] = leftNearer ? node.left : node.right;
        }
    };

    if (hint < pieces_.size()) {
        // Neighbouring hatch lines mostly cross the bottom line on the same piece: the earlier
        // answer's piece gives a close best distance at once. Then the leaf of the hint and,
        // climbing to the root, the other child of every node on the way cover the whole
        // tree, each skipped when it cannot beat the best.
        evaluate(hint);
        done = hint;
        int node = leafOf_[hint];
        search(node);
        for (int parent = nodes_[static_cast<std::size_t>(node)].parent; parent >= 0;
             node = parent, parent = nodes_[static_cast<std::size_t>(node)].parent) {
            const Node& p = nodes_[static_cast<std::size_t>(parent)];
            const int sibling = p.left == node ? p.right : p.left;
            if (!nodeBeyond(nodes_[static_cast<std::size_t>(sibling)])) search(sibling);
        }
    } else {
        search(0);
    }
    result.found = found && best < 99999999.0f;
    hint = result.found ? bestKey / 2 : kNoHint;
    return result;
}

} // namespace vz
