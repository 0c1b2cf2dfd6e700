// The table of the axis's elements: number, type, stations, length, R or A, ends, azimuth.
#include "exports/element_table.h"

#include "exports/setting_out.h"
#include "geometry/numtext.h"

namespace vz {

namespace {

std::string ElementName(ElementKind kind) {
    switch (kind) {
    case ElementKind::Line:
        return "prosta";
    case ElementKind::Clothoid:
        return "klotoida";
    case ElementKind::Arc:
        return "łuk";
    }
    // Reached only for a kind value outside the three cases, and then gives an empty name.
    return {};
}

} // namespace

// A function-local static is built once on the first call, so the returned reference stays valid.
const ElementTableRow& ElementTableHeader() {
    static const ElementTableRow header = {"Nr",      "Element", "Od",         "Do",
                                           "Długość", "R / A",   "X początku", "Y początku",
                                           "X końca", "Y końca", "Azymut [g]"};
    return header;
}

std::vector<ElementTableRow> ElementTableRows(const ExactAlignment& axis, char decimal) {
    const auto number = [decimal](double v, int decimals) {
        return FormatFixed(v, decimals, 15, decimal);
    };
    std::vector<ElementTableRow> rows;
    rows.reserve(axis.Elements().size());
    int n = 0;
    for (const AlignmentElement& e : axis.Elements()) {
        // An arc shows its startRadius and a clothoid its A; a line gets a dash.
        const std::string radiusOrA = e.kind == ElementKind::Arc ? "R " + number(e.startRadius, 3)
                                      : e.kind == ElementKind::Clothoid ? "A " + number(e.A, 3)
                                                                        : "-";
        // An azimuth that rounds to 400,0000 is north: 0,0000.
        const double azimuth = AzimuthGrads(e.startDirection);
        // X is the northing v and Y the easting u, so start.v fills "X początku" and start.u fills
        // "Y początku".
        rows.push_back({std::to_string(++n), ElementName(e.kind),
                        PolishStation(e.startStation, decimal),
                        PolishStation(e.EndStation(), decimal), number(e.length, 3), radiusOrA,
                        number(e.start.v, 3), number(e.start.u, 3), number(e.end.v, 3),
                        number(e.end.u, 3), number(azimuth >= 399.99995 ? 0.0 : azimuth, 4)});
    }
    return rows;
}

std::string ElementTableCsv(const std::vector<ElementTableRow>& rows) {
    std::string out;
    const auto line = [&out](const ElementTableRow& row) {
        for (std::size_t k = 0; k < row.size(); ++k) {
            // Fields are joined with ';' and no quoting.
            if (k) out += ';';
            out += row[k];
        }
        out += "\r\n";
    };
    // The header is written first in every case, so an empty row list still gives one line.
    line(ElementTableHeader());
    for (const ElementTableRow& row : rows)
        line(row);
    return out;
}

} // namespace vz
