// The date and time an export writes: SOURCE_DATE_EPOCH when set, so that files are reproducible.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vz {

// A moment in UTC, to the second.
struct ExportTime {
    int year = 1970;
    int month = 1; // 1..12
    int day = 1;   // 1..31
    int hour = 0;
    int minute = 0;
    int second = 0;

    std::string Date() const; // "2026-12-16" (xs:date)
    std::string Time() const; // "23:07:05Z" (xs:time in UTC)
};

// The UTC calendar moment of a count of seconds since 1970-01-01 00:00:00 UTC.
ExportTime ExportTimeFromEpoch(std::int64_t secondsSinceEpoch);

// The moment an export records: the value of SOURCE_DATE_EPOCH when it is given and is a
// whole non-negative number of seconds (at most 253402300799, the end of year 9999), else
// `now` (seconds since the epoch). The caller passes the environment's value, or nothing
// when the variable is not set.
ExportTime ExportTimeFor(std::optional<std::string_view> sourceDateEpoch, std::int64_t now);

} // namespace vz
