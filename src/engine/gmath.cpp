/*
 * Computes headings and turns in degrees, using wrap to bring angles into range, and formats
 * numbers as text.
 */
#include "engine/gmath.h"

#include <cstdio>

namespace hvx {

double point_direction(double x1, double y1, double x2, double y2) {
    double dx = x2 - x1, dy = y2 - y1;
    if (dx == 0 && dy == 0) return 0;
    return wrap(radtodeg(std::atan2(-dy, dx)), 360.0);
}

double angle_difference(double a, double b) {
    double d = wrap(a - b + 180.0, 360.0) - 180.0;
    // A half turn comes out as -180, as for a = 190 and b = 10, and is returned as 180.
    return d == -180.0 ? 180.0 : d;
}

std::string number_text(double v) {
    char buf[64];
    if (std::isfinite(v) && v == std::trunc(v) && std::fabs(v) < 1e18) {
        std::snprintf(buf, sizeof buf, "%lld", static_cast<long long>(v));
    } else {
        std::snprintf(buf, sizeof buf, "%.2f", v);
    }
    return buf;
}

} // namespace hvx
