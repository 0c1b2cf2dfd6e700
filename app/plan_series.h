// A series of sheets along the route: its sheets for a design, the overview, the multi-page
// PDF and printing of the same pages.
#pragma once

#include <QString>
#include <cstddef>
#include <optional>

#include "app/plan_print.h"
#include "exports/sheet_series.h"

class QPagedPaintDevice;

namespace vz {

// The corridor either side of the axis that a series covers (m): the carriageway with its
// widening and 30 m of roadside and labels beyond it.
double SeriesCorridor(const Design& design);

// The sheets of the design's route on the options' paper at its scale with its overlap;
// `count` is how many there are (also when there would be too many). None when the design is
// not computed or the series would pass kMaxSeriesSheets.
std::optional<SheetSeries> SeriesOf(const ComputedDesign& design, const PrintOptions& options,
                                    std::size_t& count);

// Why the options' series cannot be made (an invalid design; too many sheets, with their count
// and the largest listed scale that gives few enough); empty when it can.
QString SeriesError(const ComputedDesign& design, const PrintOptions& options);

// The overview's scale: the largest of the listed scales, and of the round scales beyond them,
// at which the fields of all sheets fit one plot area of `areaMm`.
int OverviewScale(const SheetSeries& series, QSizeF areaMm);

// The series onto a painter active on a paged device: the overview first, then every sheet on
// a page of its own. Empty when drawn, else why not.
QString DrawSeries(QPagedPaintDevice& device, QPainter& painter, const PlanSheet& sheet,
                   const PrintOptions& options);

// Prints the options' series on the printer's pages; an empty text when printed.
QString PrintSeries(QPrinter& printer, const PlanSheet& sheet, const PrintOptions& options);

} // namespace vz
