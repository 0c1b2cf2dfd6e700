// A series of sheets covering a route's corridor: which sheets, their order and match lines.
#pragma once

#include <cstddef>
#include <optional>
#include <vector>

#include "geometry/plane.h"

namespace vz {

// One sheet's field on the plan (local frame, metres): a rectangle around `centre`, `halfU`
// across and `halfV` up the sheet. `up` is the plan direction that points up the sheet: north
// (0, 1) for every sheet laid out today; sheets turned to follow the route keep the same
// record with another direction.
struct SheetField {
    PlanPoint centre;
    double halfU = 0;
    double halfV = 0;
    PlanPoint up{0, 1};
    int column = 0; // the sheet's place in the grid of the series
    int row = 0;
};

// The line two neighbouring sheets meet on: the middle of their common strip, the same plan
// line on both. `sheet` and `neighbour` are indices into the series' sheets.
struct MatchLine {
    std::size_t sheet = 0;
    std::size_t neighbour = 0;
    PlanPoint a, b;
};

struct SheetSeries {
    std::vector<SheetField> sheets;    // in the order the route reaches them
    std::vector<MatchLine> matchLines; // each pair of neighbours once (sheet < neighbour)
};

// The most sheets a series may have.
inline constexpr std::size_t kMaxSeriesSheets = 500;

struct SeriesRequest {
    double fieldU = 0;   // a sheet's field across (m)
    double fieldV = 0;   // a sheet's field up (m)
    double overlap = 0;  // the strip neighbouring sheets share (m), less than half a field
    double corridor = 0; // the corridor's half width either side of the axis (m)
};

// The sheets of an axis-aligned grid over the corridor of `axis` (a polyline of the route in
// the local frame, in the order of stationing), the grid centred on the corridor's extent and
// stepping by the field less the overlap. Only sheets that the corridor passes through are
// made, numbered in the order the route reaches them. `count` receives the number of sheets
// (also when they are too many); none when the series would pass kMaxSeriesSheets or the
// request is unusable.
std::optional<SheetSeries> LayOutSheets(const std::vector<PlanPoint>& axis,
                                        const SeriesRequest& request, std::size_t& count);

} // namespace vz
