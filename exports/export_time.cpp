// The date and time an export writes: SOURCE_DATE_EPOCH when set, so that files are reproducible.
#include "exports/export_time.h"

#include <algorithm>
#include <charconv>
#include <chrono>
#include <cstdio>

namespace vz {

namespace {

// 9999-12-31 23:59:59 UTC; staying within it keeps the year at four digits in Date().
constexpr std::int64_t kLastSecondOf9999 = 253402300799;

std::string TwoDigits(int n) {
    char buf[4];
    std::snprintf(buf, sizeof buf, "%02d", n);
    return buf;
}

} // namespace

std::string ExportTime::Date() const {
    char buf[16];
    std::snprintf(buf, sizeof buf, "%04d-", year);
    // The year is padded to four digits: year 5 gives "0005-".
    return buf + TwoDigits(month) + "-" + TwoDigits(day);
}

std::string ExportTime::Time() const {
    return TwoDigits(hour) + ":" + TwoDigits(minute) + ":" + TwoDigits(second) + "Z";
}

ExportTime ExportTimeFromEpoch(std::int64_t secondsSinceEpoch) {
    using namespace std::chrono;
    const sys_seconds t{seconds{secondsSinceEpoch}};
    const sys_days day = floor<days>(t);
    const year_month_day ymd{day};
    // The remainder after the whole days, 0..86399 seconds, is split into hours, minutes and
    // seconds: 3725 gives 01:02:05.
    const hh_mm_ss<seconds> clock{t - day};
    return {static_cast<int>(ymd.year()),
            static_cast<int>(static_cast<unsigned>(ymd.month())),
            static_cast<int>(static_cast<unsigned>(ymd.day())),
            static_cast<int>(clock.hours().count()),
            static_cast<int>(clock.minutes().count()),
            static_cast<int>(clock.seconds().count())};
}

ExportTime ExportTimeFor(std::optional<std::string_view> sourceDateEpoch, std::int64_t now) {
    if (sourceDateEpoch) {
        const std::string_view text = *sourceDateEpoch;
        std::int64_t seconds = -1;
        const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), seconds);
        // The whole text must parse. "12x", an empty text, "-5" and values that overflow int64 all
        // fall back to now.
        if (error == std::errc{} && end == text.data() + text.size() && !text.empty() &&
            seconds >= 0 && seconds <= kLastSecondOf9999) {
            return ExportTimeFromEpoch(seconds);
        }
    }
    // now is clamped rather than rejected: a negative clock gives 1970-01-01 00:00:00, and a later
    // one gives the last second of 9999.
    return ExportTimeFromEpoch(std::clamp<std::int64_t>(now, 0, kLastSecondOf9999));
}

} // namespace vz
