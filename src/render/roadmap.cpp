/*
 * Turns the list of levels a run has entered into points on a small map and draws them. A live run
 * and a saved record are both brought to a RouteRecord first, so the drawing has one path.
 * route_stops() walks the entries in order, because a point may depend on the one before it.
 * scrDrawRoadmap() then draws in layers: labels, black outline, map, coloured route and, last, the
 * players' icons at the final stop.
 */
#include "render/roadmap.h"

#include "core/areas.h"
#include "core/game.h"
#include "core/text.h"
#include "core/uber_cont.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "frontend/area_labels.h"
#include "player/ids.h"
#include "run/game_cont.h"
#include "run/run_globals.h"

#include <algorithm>
#include <array>
#include <cmath>

namespace hvx {

namespace {

constexpr double kStep = 9;       // px between two levels on the row
constexpr double kOriginLeft = 64; // the route origin, left of the centre

// The levels entered: the last `waypoints` values of the three columns (a
// run record keeps an opening value ahead of its first level).
std::vector<RouteEntry> entries_of(double waypoints, const Value& pnt, const Value& sub, const Value& lps) {
    std::vector<RouteEntry> out;
    // !(waypoints > 0) also turns away NaN.
    if (!pnt.is_array() || !sub.is_array() || !lps.is_array() || !(waypoints > 0)) return out;
    const std::size_t size = std::min({pnt.size(), sub.size(), lps.size()});
    // The cap of 1e9 comes before the cast, since an infinite or huge double has no valid
    // conversion to size_t.
    const std::size_t n = std::min(size, static_cast<std::size_t>(std::min(waypoints, 1e9)));
    // Counts from the end: with 5 values and 4 waypoints it takes indexes 1 to 4 and passes over
    // the opening value.
    for (std::size_t i = size - n; i < size; ++i)
        out.push_back({value_number(pnt[i]), value_number(sub[i]), value_number(lps[i])});
    return out;
}

struct IconSheets {
    int normal = -1, b = -1, headless = -1, rebel_frozen = -1;
};

IconSheets icon_sheets(const World& w) {
    if (!w.sprites) return {};
    return {w.sprites->find("sprMapIcon"), w.sprites->find("sprMapIconB"), w.sprites->find("sprMapIconHeadless"),
            w.sprites->find("sprMapIconRebelFrozen")};
}

int find(const Renderer& r, const char* name) { return r.sprite_find(name); }

} // namespace

RouteRecord route_of(const GameCont& run) {
    return {run.area, run.subarea, run.loops, run.kills,
            entries_of(run.waypoints, run.waypnt, run.waysub, run.waylps)};
}

RouteRecord route_of_record(const Value& run) {
    if (!run.is_object()) return {};
    auto num = [&](const char* k, double d) { return run.contains(k) ? value_number(run[k], d) : d; };
    // A missing column becomes a null Value, which entries_of() answers with an empty route.
    auto col = [&](const char* k) { return run.contains(k) ? run[k] : Value(); };
    return {num("area", 1), num("subarea", 1), num("loops", 0), num("kills", 0),
            entries_of(num("waypoints", 0), col("waypnt"), col("waysub"), col("waylps"))};
}

RoutePoint route_point(const RouteEntry& e, RoutePoint previous) {
    // Takes the x of the level before and a fixed y, so several such areas in a row share one
    // point.
    if (e.area >= area::vault) return {previous.x, kStep};
    // The floor term adds two extra steps at each even area, leaving odd areas room for three
    // levels and even ones for one: area 1 starts at 0, area 2 at 9 + 18 = 27, area 3 at 18 + 18 =
    // 36 and area 4 at 27 + 36 = 63. Area 3, subarea 2 is at 45.
    return {(e.area - 1) * kStep + (e.subarea - 1) * kStep + std::floor(e.area / 2) * 2 * kStep, 0};
}

// The hue moves 39 a loop and wraps at 255: loop 1 gives 39, loop 7 gives 273 - 255 = 18.
int route_colour(double loop) { return make_colour_hsv(std::fmod(loop * 39, 255), 200, 200); }

int route_map_colour(double loops, double hardmode) {
    // The tint starts one loop late: with hardmode 0, loops 1 takes the colour of loop 0. With
    // hardmode 1, loops 1 is still white.
    return loops - hardmode <= 0 ? c_white : route_colour(loops - 1);
}

std::vector<RouteStop> route_stops(const RouteRecord& run, double count) {
    std::vector<RouteStop> out;
    // A count that is negative or not finite draws no stops.
    const double c = std::isfinite(count) ? std::max(round_even(count), 0.0) : 0;
    const std::size_t n = std::min(run.entries.size(), static_cast<std::size_t>(std::min(c, 1e9)));
    // The first entry's line starts at the route origin (0, 0).
    RoutePoint prev{};
    for (std::size_t i = 0; i < n; ++i) {
        const RouteEntry& e = run.entries[i];
        RouteStop s;
        s.at = route_point(e, prev);
        s.previous = prev;
        // A night entry gets no line of its own, yet it still becomes `prev`, so the next line
        // starts from it.
        s.line = e.area != area::night;
        // Later subareas of a main area show as a bare line; areas numbered from the vault up get
        // a dot for each entry.
        s.dot = e.subarea == 1 || e.area >= area::vault;
        s.colour = route_colour(e.loop);
        out.push_back(s);
        prev = s.at;
    }
    return out;
}

std::vector<RouteIcon> route_icons(World& w, RoutePoint at) {
    std::vector<RouteIcon> out;
    const UberCont* uc = uber(w);
    if (!uc || !uc->playerinstances.is_object()) return out;
    const IconSheets sheets = icon_sheets(w);
    const GameCont* gc = game_cont(w);
    const double players = game(w)._KeyCont.players;
    static constexpr std::array<std::array<double, 2>, 4> kSpread{{{-3, -3}, {3, 3}, {3, -3}, {-3, 3}}};
    int taken = 0, drawn = 0;
    // `taken` counts records found, not slots tried: two players in slots 0 and 2 are both
    // reached. `drawn` counts icons, so a record that is skipped leaves no gap in the spread.
    for (int slot = 0; slot < 4 && taken < std::min(4.0, players); ++slot) {
        const std::string key = std::to_string(slot);
        if (!uc->playerinstances.contains(key)) continue;
        ++taken;
        const Value& rec = uc->playerinstances[key];
        if (!rec.is_object()) continue;
        const double race = value_number(rec.value("race", Value(0)));
        const double skin = value_number(rec.value("skin", Value(0)));
        const double hp = value_number(rec.value("hp", Value(1)));
        if (!id_index(race, 0, 15)) continue; // no icon for a character that does not exist
        // The race is also the frame in the icon sheet; the special sheets below have their
        // picture in frame 0.
        RouteIcon icon{skin == 1 ? sheets.b : sheets.normal, race, at.x, at.y};
        // The special icons need the game to be paused. A record without hp reads 1 and so keeps
        // its head.
        if (uc->paused != 0 && race == character::chicken && hp <= 0)
            icon.sprite = sheets.headless, icon.frame = 0;
        else if (uc->paused != 0 && race == character::rebel && skin == 1 && gc && gc->area == area::frozen_city)
            icon.sprite = sheets.rebel_frozen, icon.frame = 0;
        // A lone player's icon sits right on the point. With two, the first moves by (-3, -3) and
        // the second by (3, 3).
        if (players > 1) {
            const auto& d = kSpread[static_cast<std::size_t>(drawn)];
            icon.x += d[0], icon.y += d[1];
        }
        ++drawn;
        out.push_back(icon);
    }
    return out;
}

void draw_line_pixel(World& w, double x1, double y1, double x2, double y2) {
    Renderer* r = w.renderer;
    if (!r) return;
    r->draw_sprite_ext(find(*r, "sprPixel"), 0, x1, y1 + 1, point_distance(x1, y1, x2, y2), 1,
                       point_direction(x1, y1, x2, y2), r->draw_get_colour(), r->draw_get_alpha());
}

void scrDrawRoadmap(World& w, double x, double y, double count, const GameCont& run) {
    scrDrawRoadmap(w, x, y, count, route_of(run));
}

void scrDrawRoadmap(World& w, double x, double y, double count, const RouteRecord& run) {
    Renderer* r = w.renderer;
    if (!r) return;
    // Rounded once here, so that all parts of the map keep the same whole-pixel offsets from each
    // other.
    const double X = round_even(x), Y = round_even(y);
    // A stop at x = 27 lands at X - 64 + 27 = X - 37.
    const double ox = X - kOriginLeft;
    // Kept because the passes below change the colour; it is put back at the end. The alignment is
    // left at left and top.
    const int colour = r->draw_get_colour();
    r->draw_set_halign(HAlign::Left);
    r->draw_set_valign(VAlign::Top);

    const int splat = find(*r, "sprScoreSplat");
    r->draw_sprite(splat, 2, X - 48, Y - 24);
    r->draw_sprite(splat, 2, X + 48, Y - 24);
    r->draw_set_colour(c_white);
    draw_text_shadow(w, X - 70, Y - 25, area_get_name(w, run.area, run.subarea, run.loops));
    draw_text_shadow(w, X + 36, Y - 25, number_text(run.kills));
    r->draw_sprite(find(*r, "sprKillsIcon"), 0, X + 24, Y - 23);

    const std::vector<RouteStop> stops = route_stops(run, count);
    r->draw_set_colour(c_black);
    const int dot_out = find(*r, "sprMapDotOut");
    for (const RouteStop& s : stops) {
        if (s.line)
            draw_line_pixel(w, ox + s.at.x + 1, Y + s.at.y + 1, ox + s.previous.x + 1, Y + s.previous.y + 1);
        if (s.dot) r->draw_sprite(dot_out, 0, ox + s.at.x, Y + s.at.y);
    }

    const int map = find(*r, "sprMap");
    r->draw_sprite(map, 0, X, Y);
    // Frame 1 goes over frame 0 with the loop's tint; the coloured route must come after both or
    // the map would cover it.
    r->draw_sprite_ext(map, 1, X, Y, 1, 1, 0, route_map_colour(run.loops, run_globals(w).hardmode), 1);

    const int dot = find(*r, "sprMapDot");
    for (const RouteStop& s : stops) {
        // draw_line_pixel() takes the current colour, so it is set for each stop; the dot gets its
        // colour as an argument.
        r->draw_set_colour(s.colour);
        if (s.line) draw_line_pixel(w, ox + s.at.x, Y + s.at.y, ox + s.previous.x, Y + s.previous.y);
        if (s.dot) r->draw_sprite_ext(dot, 0, ox + s.at.x, Y + s.at.y, 1, 1, 0, s.colour, 1);
    }

    // With no stops the icons stand at the route origin. As `count` grows they move on with the
    // last stop drawn.
    const RoutePoint last = stops.empty() ? RoutePoint{} : stops.back().at;
    for (const RouteIcon& i : route_icons(w, {ox + last.x, Y + last.y}))
        r->draw_sprite(i.sprite, i.frame, i.x, i.y);
    r->draw_set_colour(colour);
}

} // namespace hvx
