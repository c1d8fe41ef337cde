#pragma once
// Number helpers with the runtime's conventions: degrees counter-clockwise
// with y pointing down, and rounding half to even.
#include <cmath>
#include <string>

namespace hvx {

constexpr double kPi = 3.14159265358979323846;

// Half to even, as the runtime rounds everywhere.
inline double round_even(double v) { return std::nearbyint(v); }

inline double degtorad(double d) { return d * kPi / 180.0; }
inline double radtodeg(double r) { return r * 180.0 / kPi; }
inline double dcos(double deg) { return std::cos(degtorad(deg)); }
inline double dsin(double deg) { return std::sin(degtorad(deg)); }

// The x and y parts of a vector of length len pointing at dir.
inline double lengthdir_x(double len, double dir) { return len * dcos(dir); }
inline double lengthdir_y(double len, double dir) { return -len * dsin(dir); }

double point_direction(double x1, double y1, double x2, double y2);
inline double point_distance(double x1, double y1, double x2, double y2) {
    return std::hypot(x2 - x1, y2 - y1);
}
// Signed shortest turn from b to a, in (-180, 180].
double angle_difference(double a, double b);

inline double sign(double v) { return v > 0 ? 1.0 : (v < 0 ? -1.0 : 0.0); }
inline double clamp(double v, double lo, double hi) { return v < lo ? lo : (v > hi ? hi : v); }
inline double lerp(double a, double b, double t) { return a + (b - a) * t; }
inline double frac(double v) { return v - std::trunc(v); }
// Floor modulo for angles and wrapping.
inline double wrap(double v, double m) {
    double r = std::fmod(v, m);
    return r < 0 ? r + m : r;
}

// A number as the game writes it into text: whole numbers without a point,
// others with exactly two decimals.
std::string number_text(double v);

} // namespace hvx
