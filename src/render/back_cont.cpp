/*
 * Steers the camera and runs the level's backdrop effects. In normal play step() lets follow()
 * move the view held in UberCont part of the way to its target, then has decay() shrink the kick
 * and shake that other code has added. Two alarms that renew themselves run weather() and
 * crib_car(); both use area, which weather() refreshes while a Player exists. draw() tints the
 * shadow surface held in shad, and cleanup() frees it.
 */
#include "render/back_cont.h"

#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "core/game.h"
#include "core/id_fields.h"
#include "core/print.h"
#include "core/save.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "player/player.h"
#include "render/passes.h"
#include "render/pen.h"
#include "render/spiral_cont.h"
#include "run/area_rows.h"
#include "run/depths.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/run_globals.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "weapons/weapon_table.h"
#include "world/ambient_fx.h"
#include "world/decor.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"
#include "world/venus_cars.h"

#include <algorithm>
#include <array>

namespace hvx {

HVX_REGISTER(BackCont)
HVX_FIELDS(BackCont, t) {
    t.number("viewx2", &BackCont::viewx2)
        .number("viewy2", &BackCont::viewy2)
        .number("shake", &BackCont::shake, 0)
        .number("shadow_color", &BackCont::shadow_color);
    area_field(t, "area", &BackCont::area);
}

namespace {

constexpr double kApproach = 0.4;       // of the way to the target each step
constexpr double kCinematicApproach = 0.1;
constexpr double kPullShare = 1.0 / 6;  // of the distance to the point of interest
constexpr double kPortalPullMax = 96;
constexpr double kKickDecay = 0.6;
constexpr double kShakeFast = 10, kShakeFastDecay = 0.8, kShakeRest = 0.5;
constexpr double kTile = 32;
constexpr double kWeatherFirst = 1, kCarFirst = 120, kCarEvery = 300;
// Steps between weather ticks: at rest while particles are off, else a few
// plus a random share; snow and rain fall more often, drips less.
constexpr double kWeatherIdle = 30, kWeatherEvery = 5, kWeatherSpread = 60, kDripSpread = 120;
constexpr double kFloorInset = 8; // drips and sparkles lie this far into their floor at least
constexpr double kShadowAlpha = 0.4;

struct Point {
    double x = 0, y = 0;
};

// The nearest instance of the first kind that exists, in this order.
const Instance* point_of_interest(World& w, const Player& p) {
    // The order is a priority: a portal wins over the other kinds even when one of them is nearer.
    for (const TypeInfo* t : {&Portal::static_type(), &BecomeNothing::static_type(), &NothingDeath::static_type(),
                              &Nothing2Death::static_type(), &SitDown::static_type()})
        if (w.count(*t) > 0) return w.nearest(p.x, p.y, *t);
    return nullptr;
}

// A larger divisor looks less far ahead: a cursor 240 px away shifts the view 30 px for melee, 80
// for bolts and 60 for the rest, a weapon with no row included.
double look_divisor(const Player& p) {
    const WeaponRow* row = weapon_row(p.wep);
    if (row && row->wep_type == ammo_type::melee) return 8;
    if (row && row->wep_type == ammo_type::bolts) return 3;
    return 4;
}

// The view's box twice its size, centred on it.
Point in_double_view(World& w, double vx, double vy, double vw, double vh) {
    // For a view 320 wide at x = 100, x runs from -60 to 580, so flakes and drops also start
    // outside the visible part.
    return {w.rand.random_range(vx - vw / 2, vx + vw + vw / 2), w.rand.random_range(vy - vh / 2, vy + vh + vh / 2)};
}

// The built-in tint of an area's shadows, as RGB.
std::array<double, 3> area_shadow(double area) {
    const AreaRow& r = area_row(area);
    // A row with a different id is not this area's own, so the shadows turn black instead of
    // taking its tint.
    return r.id == area ? r.shadow : std::array<double, 3>{0, 0, 0};
}

// A resource pack's tint for the area, as RGB: three finite numbers, each
// rounded and clamped to 0-255. Anything else is ignored; an entry of three
// whose members are not all numbers is reported (once per caller).
bool pack_shadow_colour(Instance& caller, double area, std::array<double, 3>& rgb) {
    const Value& packs = run_globals(caller).customshadowcolors;
    const std::string key = number_text(area);
    if (!packs.is_object() || !packs.contains(key)) return false;
    const Value& entry = packs[key];
    // Read into a scratch colour, so rgb still holds the caller's tint whenever this returns
    // false.
    std::array<double, 3> c{};
    if (!pack_area_colour(entry, c)) {
        const bool three = entry.is_array() && entry.size() == 3;
        if (three && !std::all_of(entry.begin(), entry.end(), [](const Value& v) { return v.is_number(); }))
            print_error(caller, "Resource pack shadow colour for area " + key + " is not three numbers: " +
                                    value_dump(entry));
        return false;
    }
    for (double& v : c) v = round_even(v);
    rgb = c;
    return true;
}

} // namespace

void BackCont::add_shake(World& world, double amount) {
    world.with<BackCont>([amount](BackCont& b) { b.shake += amount; });
}

void BackCont::create() {
    World& w = world();
    depth = depth::back_cont;
    const GameCont* gc = game_cont(w);
    area = gc ? gc->area : 0;
    std::array<double, 3> rgb = area_shadow(area);
    // The result can be ignored: without a usable pack entry, rgb keeps the built-in tint.
    pack_shadow_colour(*this, area, rgb);
    shadow_color = make_colour_rgb(static_cast<int>(rgb[0]), static_cast<int>(rgb[1]), static_cast<int>(rgb[2]));
    screen = -1;
    view_layer(w, shad);
    alarm_[0] = kWeatherFirst;
    alarm_[1] = kCarFirst;
}

void BackCont::step() {
    World& w = world();
    UberCont* uc = uber(w);
    if (!uc) return;
    const LoadGlobals& view = game(w).load;
    // While one of these holds, the camera neither follows nor plays a cinematic, though the decay
    // and rounding below still run. A SpiralCont does not count while a NothingSpiral exists.
    const bool hold = w.exists<LevCont>() || w.exists<CrownIcon>() || w.exists<GenCont>() ||
                      (w.exists<SpiralCont>() && !w.exists<NothingSpiral>());
    if (!hold) {
        // A cinematic takes the view over, a tenth of the way each step. It writes the world's
        // view itself and returns before decay(), so kick and shake are not faded meanwhile.
        if (const Cinematic* c = w.first<Cinematic>()) {
            uc->view_xview_val = round_even(lerp(uc->view_xview_val, c->x - view.view_width_val / 2, kCinematicApproach));
            uc->view_yview_val = round_even(lerp(uc->view_yview_val, c->y - view.view_height_val / 2, kCinematicApproach));
            w.view_x = uc->view_xview_val;
            w.view_y = uc->view_yview_val;
            return;
        }
        if (const Player* p = player_of_index(w, view.index)) follow(*uc, *p);
    }
    // Runs after follow(), so a new kick or shake acts at full strength for one step before it
    // shrinks.
    decay(*uc);
    // While the level is laid the camera sits on the player.
    if (!w.exists<Cinematic>() && w.exists<FloorMaker>()) {
        if (const Player* p = w.first<Player>()) {
            uc->view_xview_val = p->x - view.view_width_val / 2;
            uc->view_yview_val = p->y - view.view_height_val / 2;
        }
    }
    uc->view_xview_val = round_even(uc->view_xview_val);
    uc->view_yview_val = round_even(uc->view_yview_val);
}

void BackCont::follow(UberCont& uc, const Player& p) {
    World& w = world();
    Game& g = game(w);
    Point pull, look;
    if (const Instance* poi = point_of_interest(w, p)) {
        // At 600 px the pull would be 100; a portal's is held to 96, while the other kinds have no
        // limit.
        double len = point_distance(p.x, p.y, poi->x, poi->y) * kPullShare;
        if (poi->is<Portal>()) len = std::min(len, kPortalPullMax);
        const double dir = point_direction(p.x, p.y, poi->x, poi->y);
        pull = {lengthdir_x(len, dir), lengthdir_y(len, dir)};
    }
    const double divisor = look_divisor(p);
    if (uc.opt_activecam && !uc.localcoop) {
        double len = 0;
        // The stored fire direction gives the angle, and the modes below work out the length.
        // Touch with no stick, or with the aimbot setting on, leaves the length at 0 and so gives
        // no look-ahead.
        double dir = g._KeyCont.dir_fire[input_slot(p.index)];
        switch (control_mode(uc)) {
        case ControlMode::gamepad:
            len = std::hypot(w.input.pad_axis_value(gp::axisrh), w.input.pad_axis_value(gp::axisrv)) / divisor;
            break;
        case ControlMode::keyboard:
            len = point_distance(p.x, p.y, w.mouse_world_x(), w.mouse_world_y()) / divisor;
            break;
        case ControlMode::touch:
            if (const JoystickAttack* stick = w.first<JoystickAttack>();
                stick && save_get_num(w, "controls", "aimbot", 0) == 0) {
                len = stick->vdis / divisor;
                dir = g._KeyCont.dir_fire[input_slot(g.load.index)];
            }
            break;
        }
        look = {lengthdir_x(len, dir), lengthdir_y(len, dir)};
    }
    // A beheaded chicken's camera stands still.
    if (p.bleed > 0) return;
    // Centred on zero: a shake of 10 with the option at 1 gives -5 to 5 px. The y axis rolls its
    // own number, so the two move independently.
    const double sx = (w.rand.random(shake) - shake / 2) * uc.opt_shake;
    const double tx = p.x - g.load.view_width_val / 2 + viewx2 + sx + pull.x + look.x;
    // Easing softens the offsets too: a kick of 10 px moves the view only 4 px in its first step.
    uc.view_xview_val = lerp(uc.view_xview_val, tx, kApproach);
    const double sy = (w.rand.random(shake) - shake / 2) * uc.opt_shake;
    const double ty = p.y - g.load.view_height_val / 2 + viewy2 + sy + pull.y + look.y;
    uc.view_yview_val = lerp(uc.view_yview_val, ty, kApproach);
}

void BackCont::decay(const UberCont& uc) {
    viewx2 = round_even(viewx2 * kKickDecay);
    viewy2 = round_even(viewy2 * kKickDecay);
    // With the shake option at 0, what is left is cleared at once, the kick included.
    if (uc.opt_shake <= 0) shake = viewx2 = viewy2 = 0;
    // From 20 the shake goes 16, 12.8, 10.24, 8.192, then loses 1 a step down to 0.192, which
    // becomes 0. The cut-off also catches results below zero, such as 0.7 - 1.
    if (shake > kShakeFast) {
        shake *= kShakeFastDecay;
    } else if (shake > 0) {
        shake -= 1;
        if (shake <= kShakeRest) shake = 0;
    }
}

void BackCont::alarm(int n) {
    if (n == 0) weather();
    if (n == 1) crib_car();
}

void BackCont::weather() {
    World& w = world();
    const UberCont* uc = uber(w);
    // A set opt_prtcls means no weather. The alarm is still renewed, so a change of the option is
    // noticed within 30 steps.
    if (uc && uc->opt_prtcls) {
        alarm_[0] = kWeatherIdle;
        return;
    }
    // The default wait is set first because several returns below rely on it; snow, rain and drips
    // replace it.
    alarm_[0] = kWeatherEvery + w.rand.random(kWeatherSpread);
    if (w.exists<Player>())
        if (const GameCont* gc = game_cont(w)) area = gc->area;

    const LoadGlobals& g = game(w).load;
    const double vx = uc ? uc->view_xview_val : 0, vy = uc ? uc->view_yview_val : 0;
    const double vw = g.view_width_val, vh = g.view_height_val;
    const AreaWeather kind = area_row(area).id == area ? area_row(area).weather : AreaWeather::none;
    // xmas replaces the area's own weather with snow, and is tested before none so that areas
    // without weather get it too.
    if (kind == AreaWeather::snow || (uc && uc->xmas)) {
        const Point at = in_double_view(w, vx, vy, vw, vh);
        w.create<SnowFlake>(at.x, at.y);
        alarm_[0] = kWeatherEvery;
        return;
    }
    if (kind == AreaWeather::none) return;
    if (kind == AreaWeather::rain) {
        alarm_[0] = 1;
        for (int i = 0; i < 3; ++i) {
            const Point at = in_double_view(w, vx, vy, vw, vh);
            w.create<RainDrop>(at.x, at.y);
        }
        return;
    }
    if (kind == AreaWeather::drip || kind == AreaWeather::cheese_drip) alarm_[0] = 1 + w.rand.random(kDripSpread);

    // The random point may lie off the floor, so the nearest tile is used; with no Floor the tick
    // makes nothing.
    const double px = vx + w.rand.random(vw), py = vy + w.rand.random(vh);
    const Floor* f = w.nearest<Floor>(px, py);
    if (!f) return;
    const double fx = f->x, fy = f->y;
    switch (kind) {
    case AreaWeather::night_wind:
    case AreaWeather::wind: {
        // Wind needs floor on all four sides. A tile at (64, 96) has its centre at (80, 112), and
        // the points 32 px away from it fall in the middle of the neighbouring tiles. If one is
        // absent, this tick makes nothing.
        const double cx = fx + kTile / 2, cy = fy + kTile / 2;
        const TypeInfo& floor = Floor::static_type();
        const bool inner = w.collision_point(cx + kTile, cy, floor) && w.collision_point(cx - kTile, cy, floor) &&
                           w.collision_point(cx, cy + kTile, floor) && w.collision_point(cx, cy - kTile, floor);
        if (!inner) return;
        const double x = fx + w.rand.random(kTile), y = fy + w.rand.random(kTile);
        if (kind == AreaWeather::wind) w.create<Wind>(x, y);
        else w.create<WindNight>(x, y);
        return;
    }
    default: break;
    }
    const double x = fx + w.rand.random_range(kFloorInset, kTile), y = fy + w.rand.random_range(kFloorInset, kTile);
    if (kind == AreaWeather::sparkle) {
        w.create<CaveSparkle>(x, y);
    } else {
        Drip* d = w.create<Drip>(x, y);
        if (kind == AreaWeather::cheese_drip && w.sprites) d->sprite_index = w.sprites->find("sprCheeseDrip");
    }
}

void BackCont::crib_car() {
    World& w = world();
    // Renewed before the tests, so the check repeats whatever their outcome.
    alarm_[1] = kCarEvery;
    if (area != area::crib || w.exists<CarVenusFixed>()) return;
    // A snapshot is walked because change_type alters the set of Scorchmarks, and exists() skips a
    // mark that is gone by its turn.
    for (Instance* mark : w.snapshot(Scorchmark::static_type()))
        if (mark->exists()) w.change_type<CarVenusFixed>(*mark, ChangeMode::CreateOnly);
}

void BackCont::endStep() { scrShadows(*this); }

void BackCont::draw() {
    World& w = world();
    Renderer* r = w.renderer;
    if (!r || !w.sprites) return;
    const int top = w.sprites->find("sprScorchTop");
    w.with<Scorch>([&](Scorch& s) { r->draw_sprite(top, s.image_index, s.x, s.y); });
    // Every shadow at one darkness, however many overlap.
    const int layer = layer_of(w, shad);
    if (layer < 0) return;
    // The fog paints the layer in one flat tint, so only its alpha shapes the shadows. It must go
    // off again, or later drawing would come out in that colour.
    r->draw_set_fog(true, colour_from(shadow_color));
    r->draw_surface_ext(layer, w.view_x, w.view_y, 1, 1, 0, c_white, kShadowAlpha);
    r->draw_set_fog(false, c_black);
}

void BackCont::cleanup() {
    // Setting shad back to -1 keeps a second call from freeing the same surface again.
    if (Renderer* r = world().renderer; r && shad >= 0) r->surface_free(Pen::spr(shad));
    shad = -1;
}

} // namespace hvx
