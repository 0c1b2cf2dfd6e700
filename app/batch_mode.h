// The headless batch mode: a design file or a LandXML alignment in, exports and the report out.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "design/computed_design.h"

namespace vz {

// Exit codes of the batch mode.
inline constexpr int kBatchOk = 0;
inline constexpr int kBatchCannotRead = 2;  // the input file cannot be read or mapped
inline constexpr int kBatchInvalid = 3;     // the design is invalid
inline constexpr int kBatchCannotWrite = 4; // an output file cannot be written
inline constexpr int kBatchUsage = 64;      // the command line is wrong

// The element report as --report prints it: the plan's report lines, one a line; the two
// clothoid columns side by side, the second from the 29th character on (at least two blanks
// after the first).
std::string BatchReportText(const ElementReport& report, char sep);

// The table of the axis's elements --report prints after the curves of a route: number, type
// (prosta, klotoida, łuk), stations from and to (km+m), length, R of an arc or A of a
// clothoid, X and Y of its start (m) and the azimuth there (grads, clockwise from north),
// numbers with the separator `sep`.
std::string BatchElementTable(const ExactAlignment& axis, char sep);

// What --report prints: the element report of a single curve as the plan shows it; of a route
// of several vertices each curve's report headed by its vertex name (W1 … Wn), then the
// table of the axis's elements.
std::string BatchDesignReport(const ComputedDesign& design, char sep);

// The text "vuzazoz --help" prints (Polish, UTF-8).
std::string BatchHelpText();

// How the batch mode computes the design of its input, once for every output: whole when an
// output draws the plan (`plan`), else without the ramps and slopes no output then takes.
using BatchComputation = std::function<ComputedDesign(const DesignInputs& in, bool plan)>;
ComputedDesign ComputeBatchDesign(const DesignInputs& in, bool plan);

// When the arguments (without the program name) ask for the batch mode or the help, runs it
// without any window or display and returns the exit code; otherwise nothing, and the
// program starts its window. Messages go to stderr as one line, the report to stdout.
// `compute` makes the design (tests count its runs).
std::optional<int> RunBatchIfAsked(const std::vector<std::string>& args,
                                   const BatchComputation& compute = ComputeBatchDesign);

} // namespace vz
