// The axis of a route of several vertices on the plan: tangents, curves, labels, the report.
#pragma once

#include <cstddef>
#include <vector>

#include "design/route_layout.h"
#include "render/draw_context.h"
#include "render/element_report.h"
#include "render/report.h"

namespace vz {

// The tangent polygon Punkt 1, W1 … Wn, Punkt 2, every curve of `route` with its centre mark
// and the labels `options` switch on, and the report's lines of the curve at vertex
// `selected` (0-based), whose vertex is ringed. The selected curve's main points keep the
// single curve's names; the others' carry their vertex number (PK2, KK2 …). `reports` holds
// one report per curve.
void DrawRouteAxis(const DrawContext& ctx, const RouteLayout& route,
                   const std::vector<std::shared_ptr<const ElementReport>>& reports,
                   std::size_t selected, ReportOptions options);

} // namespace vz
