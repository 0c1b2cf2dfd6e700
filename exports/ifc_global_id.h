// Stable IFC GlobalIds: the same key always gives the same identifier.
#pragma once

#include <string>
#include <string_view>

namespace vz {

// The GlobalId of `key`: a 128-bit FNV-1a hash of its bytes made a UUID (version 8, variant
// 10: derived, not random) and written in IFC's 22-character base-64 form, whose first
// character holds the top two bits (0–3) and each other one six bits, digits
// "0-9A-Za-z_$" in that order.
std::string IfcGlobalId(std::string_view key);

} // namespace vz
