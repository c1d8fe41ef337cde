/*
 * Turns Unix seconds into local calendar fields and dates into day numbers. The day count and the
 * ISO week both rest on days_from_civil, so weekdays and week limits come from plain arithmetic,
 * not the system's time zone.
 */
#include "engine/os/datetime.h"

#include <ctime>

namespace hvx {

DateTime datetime_from_unix(std::int64_t seconds) {
    const std::time_t t = static_cast<std::time_t>(seconds);
    std::tm tm{};
    localtime_r(&t, &tm);
    DateTime d;
    d.year = tm.tm_year + 1900;
    d.month = tm.tm_mon + 1;
    d.day = tm.tm_mday;
    d.hour = tm.tm_hour;
    d.minute = tm.tm_min;
    // A leap second may arrive as 60; it is held at 59.
    d.second = tm.tm_sec > 59 ? 59 : tm.tm_sec;
    d.weekday = tm.tm_wday;
    return d;
}

DateTime datetime_now() { return datetime_from_unix(static_cast<std::int64_t>(std::time(nullptr))); }

std::int64_t days_from_civil(int y, int m, int d) {
    // Howard Hinnant's algorithm.
    y -= m <= 2;
    // Division truncates toward zero, so negative years are shifted to round down: year -1 falls
    // in era -1.
    const std::int64_t era = (y >= 0 ? y : y - 399) / 400;
    const std::int64_t yoe = y - era * 400;
    // The year is counted from March, which puts the leap day last: 1 March gives 0.
    const std::int64_t doy = (153 * (m + (m > 2 ? -3 : 9)) + 2) / 5 + d - 1;
    const std::int64_t doe = yoe * 365 + yoe / 4 - yoe / 100 + doy;
    return era * 146097 + doe - 719468;
}

double datetime_day_count(const DateTime& t) {
    const std::int64_t days = days_from_civil(t.year, t.month, t.day) - days_from_civil(1899, 12, 30);
    const double secs = t.hour * 3600.0 + t.minute * 60.0 + t.second;
    return static_cast<double>(days) + secs / 86400.0;
}

namespace {
// Monday 1 .. Sunday 7.
int iso_weekday(std::int64_t days) {
    const std::int64_t w = (days + 3) % 7; // 1970-01-01 was a Thursday
    return static_cast<int>(w < 0 ? w + 7 : w) + 1;
}
int weeks_in_year(int y) {
    const std::int64_t jan1 = days_from_civil(y, 1, 1);
    const int wd = iso_weekday(jan1);
    const bool leap = (y % 4 == 0 && y % 100 != 0) || y % 400 == 0;
    return wd == 4 || (leap && wd == 3) ? 53 : 52;
}
} // namespace

int iso_week(int y, int m, int d) {
    const std::int64_t days = days_from_civil(y, m, d);
    const int ordinal = static_cast<int>(days - days_from_civil(y, 1, 1)) + 1;
    // 1 January 2021, a Friday, gives (1 - 5 + 10) / 7 = 0, so it belongs to week 53 of 2020.
    const int week = (ordinal - iso_weekday(days) + 10) / 7;
    if (week < 1) return weeks_in_year(y - 1);
    if (week > weeks_in_year(y)) return 1;
    return week;
}

} // namespace hvx
