#pragma once
// The view size and the globals the program sets up before the first room.
// The view is always 240 high; its width follows the display's shape.
#include "engine/gfx/colour.h"
#include "engine/value.h"
#include "engine/world.h"

#include <array>
#include <string>

namespace hvx {

inline constexpr double kViewHeight = 240;
inline constexpr double kViewMinWidth = 320;

struct ViewSize {
    double view_width_max = kViewMinWidth; // width a 240-high view needs to fill the display
    double width = kViewMinWidth;          // view, screen overlay and game room width
    double height = kViewHeight;
    double scale = 1;                                // the scaling option as used
    double port_width = kViewMinWidth, port_height = kViewHeight; // view port and render surface: size × scale
    double room_width = kViewMinWidth, room_height = kViewHeight;
    // When set, the window becomes width × height, and that is its minimum.
    bool resize_window = false;
};

// Display size in pixels; opt_scaling and opt_resolution (the wide view) as
// the options hold them. A display with no size (headless) counts as 4:3.
ViewSize scrSetViewSize(double display_w, double display_h, double opt_scaling, bool opt_resolution,
                        bool resize_window = true);

// Puts the view and overlay size into the world.
void apply_view_size(World& world, const ViewSize& size);
// The obstacle-avoiding step as the game configures it once at load: at
// most 90 degrees off the line, 5-degree steps, 5 steps ahead, no turning
// on the spot.
void apply_potential_settings(World& world);

// The globals created at load, with their initial values (the input record
// and the gamepad bindings live with the input code).
struct LoadGlobals {
    double index = 0; // local player's slot 0-3
    double col_unavailable_val = make_colour_rgb(96, 96, 96);
    double view_width_val = kViewMinWidth;
    double view_height_val = kViewHeight;
    double pc_build = 0;
    double view_width_max = kViewMinWidth;
    Value coopenemylist = Value::object();
    std::array<double, 4> TeamColor_val = {make_colour_rgb(196, 97, 255), make_colour_rgb(17, 213, 113),
                                           make_colour_rgb(255, 41, 41), make_colour_rgb(41, 149, 255)};
    // Weapon ids as decimal text, each with the value 1.
    Value AimAsistBlacklist = aim_assist_record();

    void set_view(const ViewSize& size) {
        view_width_val = size.width;
        view_height_val = size.height;
        view_width_max = size.view_width_max;
    }
    static Value aim_assist_record();
};

// "JAN" to "DEC" for 1 to 12, "??" otherwise.
std::string month_name_short(double month);

} // namespace hvx
