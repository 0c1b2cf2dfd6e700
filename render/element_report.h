// The element report of one laid-out curve as lines of label, value and mask, built once.
#pragma once

#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "geometry/curve_layout.h"

namespace vz {

// One piece of a report line: its label, then, when it has a mask, its value written with the
// mask ("#" an optional digit, "0" a required one, "." the decimal separator).
struct ReportField {
    std::string_view label;
    long double value = 0;
    std::string_view mask; // empty: the label alone
};

// One line of the report: one field, or a few written one after another (the deflection
// angle in degrees, then in radians).
struct ReportLine {
    std::array<ReportField, 3> fields{};
    int count = 0;
};

// The line's text: every field's label followed by its value in its mask, with the decimal
// separator `sep`.
std::string ReportLineText(const ReportLine& line, char sep);

// The report of one curve: the plain arc's elements (tangent length T, external distance B,
// arc length Ł, deflection angle) in one column, or the elements of both clothoids in two
// columns side by side, each headed by its title. The labels and masks are the plan's.
struct ElementReport {
    bool transitionCurves = false;
    std::vector<std::vector<ReportLine>> columns;
};

ElementReport BuildElementReport(const CurveLayout& layout);

// The note beside the arc centre, "0(X;Y)": the survey northing and easting in fixed notation
// with two decimals, rounded to ten significant digits first.
std::string CentreNote(long double northing, long double easting, char sep);

} // namespace vz
