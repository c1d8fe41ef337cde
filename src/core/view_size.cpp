/*
 * Turns a display size and two options into the view, port and room sizes, then copies the view
 * part into the world. scrSetViewSize only computes a ViewSize, so nothing changes until
 * apply_view_size is called with it.
 */
#include "core/view_size.h"

#include "core/aim_assist_blacklist.h"
#include "engine/gmath.h"

#include <cmath>

namespace hvx {
namespace {
// The options screen offers 1 up to this; a configuration file may hold
// anything, and a huge or zero scale would make an unusable surface.
double usable_scale(double s, double display_w, double display_h) {
    // One whole step above the largest scale that fits. At 1920 by 1080 the ratios are 6 and 4.5,
    // so the limit is 4 + 1 = 5.
    const double top = std::floor(std::fmin(display_w / kViewMinWidth, display_h / kViewHeight)) + 1;
    const double hi = std::isfinite(top) && top > 1 ? top : 1;
    if (!std::isfinite(s) || s < 1) return 1;
    return s > hi ? hi : s;
}
} // namespace

ViewSize scrSetViewSize(double display_w, double display_h, double opt_scaling, bool opt_resolution,
                        bool resize_window) {
    const bool has_display = std::isfinite(display_w) && std::isfinite(display_h) && display_w > 0 && display_h > 0;
    if (!has_display) {
        display_w = 4;
        display_h = 3;
    }
    ViewSize v;
    v.view_width_max = round_even(kViewHeight * display_w / display_h);
    double w = opt_resolution ? v.view_width_max : kViewMinWidth;
    // A narrow display can fall below the minimum: 1280 by 1024 gives view_width_max 300, yet
    // width stays 320.
    if (w < kViewMinWidth) w = kViewMinWidth;
    if (std::fmod(w, 2) != 0) w += 1;
    v.width = w;
    v.height = kViewHeight;
    v.scale = usable_scale(opt_scaling, display_w, display_h);
    v.port_width = w * v.scale;
    v.port_height = kViewHeight * v.scale;
    v.room_width = w;
    v.room_height = kViewHeight;
    v.resize_window = resize_window;
    return v;
}

void apply_view_size(World& world, const ViewSize& size) {
    world.view_w = size.width;
    world.view_h = size.height;
    world.gui_w = size.width;
    world.gui_h = size.height;
}

void apply_potential_settings(World& world) {
    world.mp_maxrot = 90;
    world.mp_rotstep = 5;
    world.mp_ahead = 5;
    world.mp_onspot = false;
}

Value LoadGlobals::aim_assist_record() {
    Value r = Value::object();
    for (int id : kAimAssistBlacklist) r[std::to_string(id)] = 1;
    return r;
}

std::string month_name_short(double month) {
    static constexpr const char* kNames[] = {"JAN", "FEB", "MAR", "APR", "MAY", "JUN",
                                             "JUL", "AUG", "SEP", "OCT", "NOV", "DEC"};
    // The negated range test also turns NaN away before the cast to an index.
    if (!(month >= 1 && month <= 12) || month != std::trunc(month)) return "??";
    return kNames[static_cast<int>(month) - 1];
}

} // namespace hvx
