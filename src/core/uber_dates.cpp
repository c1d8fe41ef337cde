/*
 * Copies a date into the controller and sets each holiday flag to 1 or 0; 30 October sets
 * `halloween` alone.
 */
#include "core/uber_dates.h"

#include "core/uber_cont.h"

namespace hvx {

void set_date_flags(UberCont& uc, const DateTime& d) {
    uc.date_day = d.day;
    uc.date_month = d.month;
    uc.date_year = d.year;
    uc.april_fools = d.month == 4 && d.day == 1;
    uc.xmas = d.month == 12 && d.day >= 27 && d.day <= 31;
    uc.halloween = d.month == 10 && (d.day == 30 || d.day == 31);
    uc.birthday = d.month == 8 && d.day == 7;
}

} // namespace hvx
