// The table of the axis's elements: number, type, stations, length, R or A, ends, azimuth.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "geometry/exact_alignment.h"

namespace vz {

inline constexpr std::size_t kElementTableColumns = 11;
using ElementTableRow = std::array<std::string, kElementTableColumns>;

// "Nr", "Element", "Od", "Do", "Długość", "R / A", "X początku", "Y początku", "X końca",
// "Y końca", "Azymut [g]".
const ElementTableRow& ElementTableHeader();

// One row per element of `axis`, numbers with `decimal` as the separator: the number from 1,
// "prosta", "klotoida" or "łuk", the stations from and to ("1+250,00"), the length (m, three
// decimals), "R 300,000" of an arc, "A 150,000" of a clothoid or "-", X and Y of the start and
// of the end (m, three decimals) and the azimuth at the start (grads clockwise from north,
// four decimals).
std::vector<ElementTableRow> ElementTableRows(const ExactAlignment& axis, char decimal);

// `rows` under the header as the setting-out table's Polish dialect writes them: ";" between
// fields, CR LF after each line, no byte-order mark (for the clipboard). Rows made with a
// decimal comma.
std::string ElementTableCsv(const std::vector<ElementTableRow>& rows);

} // namespace vz
