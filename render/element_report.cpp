// The element report of one laid-out curve as lines of label, value and mask.
#include "render/element_report.h"

#include "geometry/numtext.h"
#include "geometry/short_pi.h"

namespace vz {

namespace {

// The arc's lengths print without required digits: 0,5 as ",5" and 0 as nothing.
constexpr std::string_view kArcLengthMask = "#####.##";
constexpr std::string_view kElementMask = "####0.00";

// A label standing alone: a title, or the unit that ends a line.
ReportField Label(std::string_view text) {
    return {text, 0, {}};
}

ReportLine Line(std::initializer_list<ReportField> fields) {
    ReportLine line;
    for (const ReportField& f : fields)
        line.fields[static_cast<std::size_t>(line.count++)] = f;
    return line;
}

// Tangent length, external distance, arc length and deflection angle of the plain arc, the
// angle in degrees by 180 / 3.14159 and in radians.
std::vector<ReportLine> ArcColumn(const ArcBlock& arc) {
    const long double alpha = arc.DeflectionAngle;
    return {Line({Label("ŁUK KOŁOWY:")}), Line({{"Styczna T=", arc.TangentT, kArcLengthMask}}),
            Line({{"Strzałka B=", arc.ExternalB, kArcLengthMask}}),
            Line({{"Dł. Łuku Ł=", arc.ArcLength, kArcLengthMask}}),
            Line({{"Kąt zwrotu &=", alpha * kDegreesPerRadianShortDecimal, kElementMask},
                  {"[st.];  ", alpha, "####0.000"},
                  Label("[rd]")})};
}

// The elements of one clothoid under its title.
std::vector<ReportLine> ClothoidColumn(std::string_view title, std::string_view parameterLabel,
                                       const ClothoidElements& e) {
    struct Row {
        std::string_view label;
        double ClothoidElements::*field;
    };
    static constexpr Row kRows[] = {
        {" R  = ", &ClothoidElements::R},   {" L  = ", &ClothoidElements::L},
        {" t  = ", &ClothoidElements::t},   {" H  = ", &ClothoidElements::H},
        {" Xs  = ", &ClothoidElements::Xs}, {" Ys  = ", &ClothoidElements::Ys},
        {" T  = ", &ClothoidElements::T},   {" Td  = ", &ClothoidElements::Td},
        {" Tk  = ", &ClothoidElements::Tk}, {" N  = ", &ClothoidElements::N},
        {" U  = ", &ClothoidElements::U},   {" V  = ", &ClothoidElements::V},
        {" X  = ", &ClothoidElements::X},   {" Y  = ", &ClothoidElements::Y},
    };
    std::vector<ReportLine> column{Line({Label(title)}),
                                   Line({{parameterLabel, e.A, kElementMask}})};
    for (const Row& row : kRows)
        column.push_back(Line({{row.label, e.*row.field, kElementMask}}));
    return column;
}

} // namespace

std::string ReportLineText(const ReportLine& line, char sep) {
    std::string text;
    for (int k = 0; k < line.count; ++k) {
        const ReportField& f = line.fields[static_cast<std::size_t>(k)];
        text += f.label;
        if (!f.mask.empty()) text += FormatMask(f.value, f.mask, sep);
    }
    return text;
}

ElementReport BuildElementReport(const CurveLayout& layout) {
    ElementReport report;
    report.transitionCurves = layout.HasClothoids;
    if (layout.HasClothoids) {
        report.columns = {ClothoidColumn("KLOTOIDA 1", " A1 = ", layout.Clothoid1),
                          ClothoidColumn("KLOTOIDA 2", " A2 = ", layout.Clothoid2)};
    } else {
        report.columns = {ArcColumn(layout.ArcBlock)};
    }
    return report;
}

std::string CentreNote(long double northing, long double easting, char sep) {
    return "0(" + FormatFixed(northing, 2, 10, sep) + ";" + FormatFixed(easting, 2, 10, sep) + ")";
}

} // namespace vz
