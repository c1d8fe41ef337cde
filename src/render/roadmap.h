#pragma once
// The route map: the label and kill count of a run over a small map on
// which every level entered is a point, the points joined by 1-px lines
// coloured by loop, and the players' icons at the last point drawn. The
// generation, pause and game-over screens and the continue preview draw it.
#include "engine/value.h"
#include "engine/world.h"

#include <vector>

namespace hvx {

class GameCont;

struct RouteEntry {
    double area = 1, subarea = 1, loop = 0;
};

// What the map reads of a run: where it stands and the levels entered,
// first to last.
struct RouteRecord {
    double area = 1, subarea = 1, loops = 0, kills = 0;
    std::vector<RouteEntry> entries;
};

RouteRecord route_of(const GameCont& run);
// A saved run record (the snapshot's run state); a column that is not a list
// of numbers counts as no route.
RouteRecord route_of_record(const Value& run);

struct RoutePoint {
    double x = 0, y = 0;
    bool operator==(const RoutePoint&) const = default;
};

// An entry's point relative to the route origin, 9 px a level along one
// row; secret and side areas one row down below the level before.
RoutePoint route_point(const RouteEntry& e, RoutePoint previous);
// An entry's colour by the loop it was entered on, and the map frame's tint.
int route_colour(double loop);
int route_map_colour(double loops, double hardmode);

// One drawn entry: its point, the one before, whether a line joins them and
// whether it has a dot.
struct RouteStop {
    RoutePoint at, previous;
    bool line = false, dot = false;
    int colour = 0;
};
// The first `count` entries (rounded, at most all of them).
std::vector<RouteStop> route_stops(const RouteRecord& run, double count);

// A player's icon on the map.
struct RouteIcon {
    int sprite = -1;
    double frame = 0, x = 0, y = 0;
};
// The icons of the run's players around `at` (overlay-free room position).
std::vector<RouteIcon> route_icons(World& world, RoutePoint at);

// Draws the map centred at (x, y), in room space.
void scrDrawRoadmap(World& world, double x, double y, double count, const GameCont& run);
void scrDrawRoadmap(World& world, double x, double y, double count, const RouteRecord& run);

// A 1-px line as the 1-px sprite stretched and turned, both ends 1 px below
// the given points, in the current colour and opacity.
void draw_line_pixel(World& world, double x1, double y1, double x2, double y2);

} // namespace hvx
