/*
 * Converts and mixes packed 24-bit colours: doubles to colours, opacities to bytes, blends of two
 * colours, and hue, saturation and value in both directions. The functions share no state. The
 * three HSV getters each run the full conversion in to_hsv and pick one result, on the same 0-255
 * scales that make_colour_hsv takes.
 */
#include "engine/gfx/colour.h"

#include "engine/gmath.h"

#include <algorithm>
#include <cmath>

namespace hvx {

int colour_from(double v) {
    // NaN and infinity have no integer value, so they become black before the cast; -1 wraps to
    // 0xFFFFFF.
    if (!std::isfinite(v)) return 0;
    return static_cast<int>(static_cast<long long>(v) & 0xFFFFFF);
}

int alpha_byte(double alpha) {
    // The negated test also catches NaN.
    if (!(alpha > 0)) return 0;
    if (alpha >= 1) return 255;
    return static_cast<int>(round_even(alpha * 255.0));
}

int merge_colour(int a, int b, double amount) {
    const double t = std::isfinite(amount) ? clamp(amount, 0.0, 1.0) : 0.0;
    auto ch = [&](int shift) {
        // Channels 0 and 255 at 0.5 give 127.5, which rounds to 128.
        const int ca = (a >> shift) & 255, cb = (b >> shift) & 255;
        return static_cast<int>(round_even(ca + (cb - ca) * t)) << shift;
    };
    return ch(0) | ch(8) | ch(16);
}

int make_colour_hsv(double h, double s, double v) {
    auto byte = [](double x) { return static_cast<int>(clamp(round_even(x), 0.0, 255.0)); };
    // Six sectors make a turn: hue 85 becomes 2.0, pure green at full saturation.
    h = std::isfinite(h) ? wrap(h, 255.0) / 255.0 * 6.0 : 0.0;
    s = std::isfinite(s) ? clamp(s, 0.0, 255.0) / 255.0 : 0.0;
    v = std::isfinite(v) ? clamp(v, 0.0, 255.0) : 0.0;
    if (s <= 0) return make_colour_rgb(byte(v), byte(v), byte(v));
    const int sector = static_cast<int>(h) % 6;
    const double f = h - std::floor(h);
    const double p = v * (1 - s), q = v * (1 - s * f), t = v * (1 - s * (1 - f));
    double r = v, g = t, b = p;
    switch (sector) {
    case 0: r = v, g = t, b = p; break;
    case 1: r = q, g = v, b = p; break;
    case 2: r = p, g = v, b = t; break;
    case 3: r = p, g = q, b = v; break;
    case 4: r = t, g = p, b = v; break;
    default: r = v, g = p, b = q; break;
    }
    return make_colour_rgb(byte(r), byte(g), byte(b));
}

namespace {
struct Hsv {
    double h, s, v;
};
Hsv to_hsv(int c) {
    const double r = colour_get_red(c), g = colour_get_green(c), b = colour_get_blue(c);
    const double mx = std::max({r, g, b}), mn = std::min({r, g, b}), d = mx - mn;
    double h = 0;
    if (d > 0) {
        // Adding 6 before fmod keeps the hue positive when blue exceeds green: -0.5 becomes 5.5.
        if (mx == r) h = std::fmod((g - b) / d + 6.0, 6.0);
        else if (mx == g) h = (b - r) / d + 2.0;
        else h = (r - g) / d + 4.0;
    }
    return {h / 6.0 * 255.0, mx > 0 ? d / mx * 255.0 : 0.0, mx};
}
} // namespace

double colour_get_hue(int c) { return to_hsv(c).h; }
double colour_get_saturation(int c) { return to_hsv(c).s; }
double colour_get_value(int c) { return to_hsv(c).v; }

} // namespace hvx
