#pragma once
// The calendar: local date and time, the day count the game stores
// timestamps in, and the ISO week.
#include <cstdint>

namespace hvx {

struct DateTime {
    int year = 1970, month = 1, day = 1; // month 1-12
    int hour = 0, minute = 0, second = 0;
    int weekday = 4; // 0 Sunday .. 6 Saturday
};

DateTime datetime_now();
DateTime datetime_from_unix(std::int64_t seconds); // local time

// Days since 30 December 1899 with the time of day as the fraction.
double datetime_day_count(const DateTime& t);
// Days from 1970-01-01 to the date (negative before), proleptic Gregorian.
std::int64_t days_from_civil(int year, int month, int day);
// The ISO 8601 week (1-53): weeks start on Monday; week 1 holds the year's
// first Thursday.
int iso_week(int year, int month, int day);

} // namespace hvx
