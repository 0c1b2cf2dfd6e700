// A series of north-up sheets over a route's corridor: the grid, the sheets the route passes
// through in the order it reaches them, and the match lines of neighbouring sheets.
#include "exports/sheet_series.h"

#include <algorithm>
#include <cmath>
#include <map>
#include <utility>

namespace vz {

namespace {

// The grid of equal fields stepping by field − overlap, centred on [lo, hi] along one axis:
// the low edge of field 0 and the number of fields that cover the extent.
struct GridAxis {
    double first = 0; // low edge of field 0 (m)
    double step = 0;  // field − overlap (m)
    double field = 0;
    long long count = 1;

    // The fields whose extent, widened by `reach`, holds x.
    std::pair<long long, long long> FieldsHolding(double x, double reach) const {
        // first + k·step ≤ x + reach and first + k·step + field ≥ x − reach.
        const long long hi = static_cast<long long>(std::floor((x + reach - first) / step));
        const long long lo = static_cast<long long>(std::ceil((x - reach - first - field) / step));
        return {std::max(lo, 0LL), std::min(hi, count - 1)};
    }
    double Centre(long long k) const { return first + static_cast<double>(k) * step + field / 2; }
};

GridAxis GridOver(double lo, double hi, double field, double overlap) {
    GridAxis g;
    g.step = field - overlap;
    g.field = field;
    const double extent = hi - lo;
    g.count = extent > field ? static_cast<long long>(std::ceil((extent - field) / g.step)) + 1 : 1;
    const double covered = field + static_cast<double>(g.count - 1) * g.step;
    g.first = (lo + hi) / 2 - covered / 2;
    return g;
}

} // namespace

std::optional<SheetSeries> LayOutSheets(const std::vector<PlanPoint>& axis, const SeriesRequest& r,
                                        std::size_t& count) {
    count = 0;
    const bool usable = !axis.empty() && r.fieldU > 0 && r.fieldV > 0 && r.overlap >= 0 &&
                        r.overlap < r.fieldU / 2 && r.overlap < r.fieldV / 2 && r.corridor >= 0 &&
                        std::isfinite(r.fieldU + r.fieldV + r.overlap + r.corridor);
    if (!usable) return std::nullopt;
    double minU = axis[0].u, maxU = minU, minV = axis[0].v, maxV = minV;
    for (const PlanPoint& p : axis) {
        if (!std::isfinite(p.u) || !std::isfinite(p.v)) return std::nullopt;
        minU = std::min(minU, p.u), maxU = std::max(maxU, p.u);
        minV = std::min(minV, p.v), maxV = std::max(maxV, p.v);
    }
    const GridAxis cols = GridOver(minU - r.corridor, maxU + r.corridor, r.fieldU, r.overlap);
    const GridAxis rows = GridOver(minV - r.corridor, maxV + r.corridor, r.fieldV, r.overlap);

    // Walk the axis in steps of an eighth of the smaller step, so no field the corridor
    // reaches is passed over; a field is numbered when the walk first reaches it.
    const double h = std::min(cols.step, rows.step) / 8;
    std::map<std::pair<long long, long long>, std::size_t> reached; // (column, row) → order
    auto take = [&](const PlanPoint& p) {
        const auto [c0, c1] = cols.FieldsHolding(p.u, r.corridor);
        const auto [r0, r1] = rows.FieldsHolding(p.v, r.corridor);
        for (long long c = c0; c <= c1; ++c)
            for (long long w = r0; w <= r1; ++w)
                reached.try_emplace({c, w}, reached.size());
    };
    take(axis[0]);
    for (std::size_t i = 1; i < axis.size(); ++i) {
        const PlanPoint a = axis[i - 1], b = axis[i];
        const double length = std::hypot(b.u - a.u, b.v - a.v);
        const long long steps = std::max(1LL, static_cast<long long>(std::ceil(length / h)));
        for (long long k = 1; k <= steps; ++k) {
            const double t = static_cast<double>(k) / static_cast<double>(steps);
            take({a.u + (b.u - a.u) * t, a.v + (b.v - a.v) * t});
        }
    }
    count = reached.size();
    if (count > kMaxSeriesSheets) return std::nullopt;

    SheetSeries series;
    series.sheets.resize(count);
    for (const auto& [cell, order] : reached) {
        SheetField& f = series.sheets[order];
        f.centre = {cols.Centre(cell.first), rows.Centre(cell.second)};
        f.halfU = r.fieldU / 2;
        f.halfV = r.fieldV / 2;
        f.column = static_cast<int>(cell.first);
        f.row = static_cast<int>(cell.second);
    }
    // Neighbours share a side: the match line runs down the middle of their common strip.
    for (std::size_t i = 0; i < count; ++i) {
        for (std::size_t j = i + 1; j < count; ++j) {
            const SheetField &s = series.sheets[i], &t = series.sheets[j];
            const int dc = t.column - s.column, dr = t.row - s.row;
            if (std::abs(dc) + std::abs(dr) != 1) continue;
            const PlanPoint mid{(s.centre.u + t.centre.u) / 2, (s.centre.v + t.centre.v) / 2};
            MatchLine m{i, j, mid, mid};
            if (dc != 0) {
                m.a.v -= s.halfV, m.b.v += s.halfV;
            } else {
                m.a.u -= s.halfU, m.b.u += s.halfU;
            }
            series.matchLines.push_back(m);
        }
    }
    return series;
}

} // namespace vz
