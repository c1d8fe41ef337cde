/*
 * Builds a level in stages and shows the progress screen meanwhile. create() seeds the layout,
 * sets the floor goal and starts the walkers; step() waits until they are gone and, on looped
 * levels, may push the floor away from the spawn. Alarms then drive the rest in order:
 * special_rooms() on 2, build() on 0 and finish() on 1, while alarm 5 ends walkers that take too
 * long. The stages share the run record and the floor cells laid so far, so each depends on the
 * one before. walls_built marks the point after which step() has no more to do.
 */
#include "run/gen_cont.h"

#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/localisation.h"
#include "core/text.h"
#include "core/text_colours.h"
#include "core/utils.h"
#include "enemies/police.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gfx/text.h"
#include "engine/gmath.h"
#include "engine/log.h"
#include "frontend/tutorial.h"
#include "frontend/menu_gen.h"
#include "frontend/tips.h"
#include "player/player.h"
#include "player/crown_companion.h"
#include "player/skills.h"
#include "render/back_cont.h"
#include "render/roadmap.h"
#include "render/spiral_cont.h"
#include "render/top_cont.h"
#include "render/wep_swap.h"
#include "render/snd.h"
#include "run/area_rows.h"
#include "run/depths.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/populate.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/chests.h"
#include "world/decor.h"
#include "world/effects.h"
#include "world/props.h"
#include "world/rad_chest.h"
#include "world/vault.h"
#include "world/venus_cars.h"
#include "world/crib.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(GenCont)
HVX_FIELDS(GenCont, t) {
    t.number("goal", &GenCont::goal)
        .text("tip", &GenCont::tip)
        .text("textgenerating", &GenCont::textgenerating)
        .flag("safespawn", &GenCont::safespawn)
        .number("safedir", &GenCont::safedir)
        .boolean("walls_built", &GenCont::walls_built)
        .number("race", &GenCont::race)
        .number("crown", &GenCont::crown);
}

namespace {
constexpr std::array<double, 3> kNoPlayerBackground{106, 122, 175};


GameCont& run_of(World& w) {
    // Generation always runs inside a run; without one it builds area 0's
    // plan from a default record rather than failing.
    GameCont* gc = game_cont(w);
    if (!gc) gc = w.create<GameCont>(0, 0);
    return *gc;
}

// The third subarea may have a goal of its own; zero in that column means the area's normal goal
// holds.
double level_goal(double area, double sub) {
    const AreaRow& r = area_row(area);
    return sub == 3 && r.floor_goal_sub3 > 0 ? r.floor_goal_sub3 : r.floor_goal;
}

// Drops the fraction so that 3.0 gives "3", where to_string() on the double would give "3.000000".
// Used for colour keys and sound names.
std::string number(double v) { return std::to_string(static_cast<long long>(v)); }
} // namespace

// area_row() may answer with a row for another area. Comparing the id catches that and gives the
// neutral background instead.
std::array<double, 3> area_background(double area) {
    const AreaRow& r = area_row(area);
    return r.id == area ? r.background : kNoPlayerBackground;
}

// Reads into a local first, so on failure the caller keeps the colour it had. Parts are limited to
// 0 to 255: 300 becomes 255, while an infinite or missing part refuses the whole entry.
bool pack_area_colour(const Value& entry, std::array<double, 3>& out) {
    if (!entry.is_array() || entry.size() != 3) return false;
    std::array<double, 3> c{};
    for (std::size_t i = 0; i < 3; ++i) {
        if (!entry[i].is_number()) return false;
        const double v = entry[i].get<double>();
        if (!std::isfinite(v)) return false;
        c[i] = clamp(v, 0, 255);
    }
    out = c;
    return true;
}

void GenCont::create() {
    World& w = world();
    Game& g = game(w);
    ensure_tile_grid(w);
    GameCont& gc = run_of(w);
    // Drawn before the level's reseed, so no tip ever moves a level.
    tip = scrTips(w);
    // Restarts the world's random source from the layout stream, so what was drawn before this
    // line has no effect on the level's shape.
    w.rand.set_seed(static_cast<std::uint32_t>(g.rng.state(RngStream::Layout)));
    w.create<TopCont>(0, 0);
    // The level being built lies under the screen: chests and players made
    // meanwhile must not show through it.
    depth = depth::gen_cont;

    std::array<double, 3> bg = kNoPlayerBackground;
    if (w.exists<Player>()) {
        // Players stand at the spawn already during generation, and build() and finish() place
        // them there again.
        w.with<Player>([](Player& p) { p.x = kSpawnX, p.y = kSpawnY; });
        bg = area_background(gc.area);
    }
    const std::string key = number(gc.area);
    if (run_globals(g).customareacolors.is_object() && run_globals(g).customareacolors.contains(key)) {
        // A bad entry is logged and bg keeps the area's own colour.
        if (!pack_area_colour(run_globals(g).customareacolors[key], bg))
            log_error("Resource pack colour for area " + key + " is not three numbers; ignored");
    }
    run_globals(g).background = bg;

    goal = level_goal(gc.area, gc.subarea);
    // The night area starts from a block of 5 by 3 cells around the origin. Seven walkers with a
    // goal of 60 join the usual one below, eight in all.
    if (gc.area == area::night) {
        for (int i = -2; i <= 2; ++i)
            for (int j = -1; j <= 1; ++j) w.create<Floor>(kOriginX + 32 * i, kOriginY + 32 * j);
        for (int k = 0; k < 7; ++k) w.create<FloorMaker>(kOriginX, kOriginY)->goal = 60;
    }
    // These override the area's goal and must come before the walker is made, which takes its goal
    // from here. The menu wins if both apply.
    if (tutorial_pending(w)) goal = 5;
    if (w.exists<MenuGen>()) goal = 110;
    // Alarm 5 removes walkers still alive when it fires, so the wait in step() has an end.
    alarm_[5] = kWalkerTimeout;
    w.create<FloorMaker>(kOriginX, kOriginY)->goal = goal;

    textgenerating =
        loc(w, gc.race == character::zu && gc.level >= 10 ? "VERIFYING..." : "GENERATING...") + " ";
    // Areas with a fixed plan or a final room keep their spawn where it is; pushing the floor
    // would upset their layout.
    const bool fixed = gc.area == area::night || gc.area == area::crib || gc.area == area::vault ||
                       is_final_room(gc.area, gc.subarea);
    safespawn = (gc.loops > 0 && !fixed) ? 1 : 0;
    // One of the four grid directions, drawn once, so repeated pushes go the same way and form a
    // straight lane.
    safedir = 90 * w.rand.irandom(3);

    // patient is set together with the point, so the extra skill point is given once per run and
    // not at each level.
    if (skill_get(&gc.skills, mutation::patience) && gc.patient == 0) {
        gc.skillpoints += 1;
        gc.patiencepick = 1;
        gc.patient = 1;
    }
}

void GenCont::step() {
    World& w = world();
    // The floor must be complete before it is moved or walled, so nothing happens while a walker
    // lives.
    if (walls_built || w.exists<FloorMaker>()) return;
    if (safespawn == 1) safe_spawn_push();
    // A walk whose walkers all ended before any walking step armed nothing:
    // build from what was laid rather than wait forever.
    if (alarm_[0] <= 0 && alarm_[2] <= 0 && alarm_[1] <= 0) {
        alarm_[2] = 2;
        alarm_[0] = 3;
    }
}

// Moves the whole floor one cell in safedir and lays a new cell at the origin, so the spawn ends
// up at the end of a lane. step() calls it each frame until at most 4 cells lie within 96 px of
// the spawn.
void GenCont::safe_spawn_push() {
    World& w = world();
    int near = 0;
    w.with<Floor>([&](Floor& f) {
        if (w.distance_to_point(f, kSpawnX, kSpawnY) < 96) ++near;
    });
    if (near <= 4) return;
    // Setting both alarms again at each push holds the building back until the pushing stops.
    // Alarm 2 is the shorter, so the special rooms are laid before the walls.
    alarm_[0] = 3;
    alarm_[2] = 2;
    const double dx = 32 * grid_dx(safedir), dy = 32 * grid_dy(safedir);
    // Positions are changed directly, so the grid has to be told of each move or later lookups
    // would use the old place.
    auto push = [&](Instance& i) {
        i.x += dx, i.y += dy;
        w.grid_update(i);
    };
    w.with<Floor>(push);
    w.with<chestprop>(push);
    // Props and enemies travel with their floor. Players are left out, because they must stay at
    // the spawn.
    w.with<hitme>([&](hitme& h) {
        if (!h.is<Player>()) push(h);
    });
    // Fills the cell that the push may have left empty under the players.
    w.create<Floor>(kOriginX, kOriginY);
}

void GenCont::alarm(int n) {
    World& w = world();
    if (n == 5) {
        w.destroy_all(FloorMaker::static_type(), false);
    } else if (n == 2) {
        special_rooms();
    } else if (n == 0) {
        build();
    } else if (n == 1) {
        finish();
    }
}

// Adds what needs the finished floor but must exist before build() puts walls around it. Floors
// have their position at the top left, so adding 16 gives a cell's centre.
void GenCont::special_rooms() {
    World& w = world();
    GameCont& gc = run_of(w);
    const double a = gc.area, s = gc.subarea;
    if (a == area::vault) {
        if (Floor* f = w.furthest<Floor>(kSpawnX, kSpawnY)) w.create<CrownPickup>(f->x + 16, f->y + 16);
    } else if (!w.exists<ProtoStatue>() && s == 2 &&
               (a == area::scrapyard || a == area::frozen_city ||
                ((a == area::desert || a == area::palace) && gc.loops > 0)) &&
               gc.crownvisits < 3) {
        if (Floor* f = w.furthest<Floor>(kSpawnX, kSpawnY)) {
            // Two thirds of the way from the spawn to the furthest cell: with that cell at x
            // 10352, (20704 + 10016) / 3 is 10240. The point is then shifted by up to 64 px each
            // way and snapped to the nearest floor, so the statue never stands outside the level.
            double px = (2 * f->x + kSpawnX) / 3, py = (2 * f->y + kSpawnY) / 3;
            px += w.rand.random_range(-64, 64);
            py += w.rand.random_range(-64, 64);
            if (Floor* c = w.nearest<Floor>(px, py)) w.create<ProtoStatue>(c->x + 16, c->y + 16);
        }
    }
    if (a == area::crib) {
        Floor* low = nullptr;
        w.with<Floor>([&](Floor& f) {
            // Larger y is further down. The strict comparison keeps the first cell found among
            // equals.
            if (!low || f.y > low->y) low = &f;
        });
        if (low) {
            const double lowx = low->x, lowy = low->y;
            // Lays a room 11 cells wide and 7 high directly below the lowest cell. The furniture
            // and chests are placed relative to that same cell.
            for (int i = -5; i <= 5; ++i)
                for (int j = 0; j <= 6; ++j) w.create<Floor>(lowx + 32 * i, lowy + 32 + 32 * j);
            w.create<ZezezTV>(lowx + 16, lowy + 248);
            w.create<ZezezCouch>(lowx + 16, lowy + 104);
            w.create<MoneyPile>(lowx - 48, lowy + 104);
            w.create<MoneyPile>(lowx + 80, lowy + 104);
            if (w.exists<Player>()) {
                if (gc.crown == crown::love) {
                    w.create<GiantAmmoChest>(lowx - 74, lowy + 64);
                    w.create<GiantAmmoChest>(lowx + 106, lowy + 64);
                } else {
                    w.create<GiantWeaponChest>(lowx - 74, lowy + 64);
                    w.create<GiantWeaponChest>(lowx + 106, lowy + 64);
                    if (skill_get(&gc.skills, mutation::open_mind)) w.create<GiantWeaponChest>(lowx + 16, lowy + 64);
                }
            }
            w.create<ZezezCarpet>(lowx + 16, lowy + 104);
        }
        Floor* high = nullptr;
        w.with<Floor>([&](Floor& f) {
            if (!high || f.y < high->y) high = &f;
        });
        if (high) {
            const double highx = high->x, highy = high->y;
            // Lays 10 by 7 cells upwards, beginning one row below the highest cell, so the room
            // joins the existing floor.
            for (int i = -5; i <= 4; ++i) {
                for (int j = 0; j <= 6; ++j) {
                    const double cx = highx + 32 * i, cy = highy + 32 - 32 * j;
                    w.create<Floor>(cx, cy);
                    if (point_distance(cx + 16, cy + 16, kSpawnX, kSpawnY) > 96) {
                        // Outside the 96 px around the spawn a cell has a chance of one in five.
                        // The roll is drawn before the check for an existing car, so the forced
                        // first car does not change how many draws are made.
                        const bool roll = w.rand.random(5) < 1;
                        if (roll || !w.exists<CarVenusFixed>()) w.create<CarVenusFixed>(cx + 16, cy + 16);
                    }
                }
            }
        }
    }
    w.destroy_all(Smoke::static_type());
}

void GenCont::build() {
    World& w = world();
    Game& g = game(w);
    GameCont& gc = run_of(w);
    // Set at once, because step() would otherwise push the floor or arm the alarms again after the
    // walls stand.
    walls_built = true;
    const bool final_room = is_final_room(gc.area, gc.subarea);
    if (!w.exists<CoopController>() && tutorial_pending(w)) w.create<TutorialCont>(kSpawnX, kSpawnY);

    // The 12 wall cells of 16 px that surround one floor cell of 32 px. For a floor at 10000, the
    // ring runs from 9984 to 10032 on both axes.
    static constexpr int kRing[12][2] = {{-16, -16}, {0, -16},  {16, -16}, {32, -16}, {32, 0},  {32, 16},
                                         {-16, 0},   {-16, 16}, {-16, 32}, {0, 32},   {16, 32}, {32, 32}};
    for (Instance* fi : w.snapshot(Floor::static_type())) {
        if (!fi->exists() || !fi->is_active()) continue;
        const double fx = fi->x, fy = fi->y;
        for (const auto& d : kRing) {
            const double px = fx + d[0], py = fy + d[1];
            // Only points without floor get a wall, so neighbouring cells stay open to each other.
            if (!w.collision_point(px, py, Floor::static_type())) w.create<Wall>(px, py);
        }
    }

    if (w.exists<Player>()) {
        w.with<Player>([&](Player& p) {
            p.depth = depth::player;
            p.visible = true;
            p.x = kSpawnX, p.y = kSpawnY;
            p.image_angle = 0;
            w.create<PortalClear>(p.x, p.y);
            w.with<WepPickup>([&](WepPickup& pick) {
                // Persistent pickups came along from the previous level. Clearing the flag ties
                // them to this one and also stops a second player's pass from taking them again,
                // so the first player visited gets them all.
                if (!pick.persistent) return;
                pick.persistent = false;
                pick.visible = true;
                pick.x = p.x, pick.y = p.y;
                pick.mask_index = sprite_named(w, "mskWepPickup");
                pick.motion_set(w.rand.random(360), w.rand.random_range(1.5, 2.5));
            });
        });
        Player* first = w.first<Player>();
        // Centres the view on the first player; crowns are moved to the same player.
        w.view_x = first->x - w.view_w / 2;
        w.view_y = first->y - w.view_h / 2;
        w.with<Crown>([&](Crown& c) {
            c.x = first->x, c.y = first->y;
            c.alarm_[2] = 1;
        });
    }

    if (!final_room && !w.exists<TutorialCont>()) {
        scrPopulate(*this);
        if (gc.area == area::night && w.exists<Player>()) {
            for (Instance* f : w.snapshot(Floor::static_type())) {
                if (!f->exists() || !f->is_active()) continue;
                const double roll = g.rng.rng_random(RngStream::Enemies, 10 + gc.hard);
                // The first cell gets a spawn if none exists yet. After that the chance is 10 in
                // 10 + hard, about half at hard 10, until 5 + loops exist. The roll is drawn for
                // each cell, even when the limit is reached.
                if ((roll > gc.hard || !w.exists<ROVUSpawn>()) && w.count<ROVUSpawn>() < 5 + gc.loops)
                    w.create<ROVUSpawn>(f->x + 16, f->y + 16);
            }
        }
    } else {
        // Final rooms and the tutorial are not populated, and the chests laid by the walkers are
        // taken away.
        w.destroy_all(WeaponChest::static_type(), false);
        w.destroy_all(RadChest::static_type(), false);
        w.destroy_all(AmmoChest::static_type(), false);
    }

    // Measured from the origin and used for the bosses below. It is null only when there is no
    // floor to find.
    Floor* f0 = w.furthest<Floor>(kOriginX, kOriginY);
    if (gc.area == area::scrapyard && gc.subarea == 3) {
        if (Floor* f = w.furthest<Floor>(kSpawnX, kSpawnY)) {
            // Three quarters of the way out: a furthest cell at x 10416 is 400 from the spawn,
            // which gives 10316. The nearest floor cell then takes the boss.
            const double px = kSpawnX + (f->x - kSpawnX) * 0.75, py = kSpawnY + (f->y - kSpawnY) * 0.75;
            if (Floor* c = w.nearest<Floor>(px, py)) {
                Instance* b = w.create<BecomeScrapBoss>(c->x + 16, c->y + 16);
                b->xprevious = b->x, b->yprevious = b->y;
            }
        }
    }
    if (f0) {
        if (gc.area == area::frozen_city && gc.subarea == 3) w.create<LilHunter>(f0->x + 16, f0->y + 16);
        // In the caves and the sewers the boss appears only after the first loop, unlike the
        // frozen city one above.
        if ((gc.area == area::caves || gc.area == area::cursed_caves) && gc.loops > 0)
            w.create<HyperCrystal>(f0->x + 16, f0->y + 16);
        if (gc.area == area::sewers && gc.loops > 0) w.create<BallMum>(f0->x + 16, f0->y + 16);
    }

    static constexpr int kAround[8][2] = {{-32, 0}, {32, 0}, {-32, 32}, {32, 32}, {-32, -32}, {32, -32}, {0, 32}, {0, -32}};
    for (Instance* fi : w.snapshot(Floor::static_type())) {
        if (!fi->exists() || !fi->is_active()) continue;
        const double fx = fi->x, fy = fi->y;
        for (const auto& d : kAround) {
            const double tx = fx + d[0], ty = fy + d[1];
            // A seed exactly on a plain floor cell would only remove itself at
            // its first collision, leaving nothing behind: it is not laid.
            const Instance* under = w.collision_point(tx + 16, ty + 16, Floor::static_type());
            // Exact position and unit scale are both required, so a floor that merely overlaps the
            // spot still lets the seed be laid.
            if (under && !under->is<FloorExplo>() && under->x == tx && under->y == ty &&
                under->image_xscale == 1 && under->image_yscale == 1)
                continue;
            w.create<Top>(tx, ty);
        }
    }
    alarm_[1] = 2;
}

void GenCont::finish() {
    World& w = world();
    GameCont& gc = run_of(w);
    // Comes first, yet the rest of the method goes on working: from here on it uses only the
    // locals w and gc, not members of this object.
    instance_destroy();
    scrMoveTopPots(w);
    if (w.exists<Player>()) {
        w.with<Crown>([&](Crown& c) {
            // is_new is cleared after the first arrival, so a new crown brings its spawn once. In
            // the last palace level the flag is cleared without one.
            if (c.is_new == 0) return;
            if (!(gc.area == area::palace && gc.subarea == 3)) w.create<ROVUSpawn>(c.x, c.y);
            c.is_new = 0;
        });
        if (Player* me = find_local_player(w)) {
            me->drawempty = 30;
            me->drawlowhp = 30;
        }
        // One random player speaks for the group. The vault has its own line; elsewhere a line is
        // heard only on a first subarea.
        if (auto* speaker = static_cast<Player*>(w.random_of(Player::static_type()))) {
            if (gc.area == area::vault)
                snd_play(w, speaker->snd_valt);
            else if (gc.subarea == 1) {
                snd_play(w, speaker->snd_wrld);
                if (gc.area == area::headquarters) snd_play(w, "sndMutant" + number(speaker->race) + "ROVU");
            }
        }
        w.with<Player>([&](Player& p) {
            if (p.race == character::zu) BackCont::add_shake(w, 5), snd_play(w, "sndZUArrive");
        });
        if (gc.area == area::zezez) {
            for (Instance* c : w.snapshot(WeaponChest::static_type())) {
                if (!c->exists()) continue;
                // The position is copied before the type change and reused, so the gold chest
                // stands exactly where the weapon chest was.
                const double cx = c->x, cy = c->y;
                w.change_type(*c, Wind::static_type(), ChangeMode::NoHandlers);
                w.create<GoldChest>(cx, cy);
            }
        }
        if (!w.exists<Cinematic>()) snd_play(w, "sndLevelStart");
        w.with<Player>([&](Player& p) {
            p.x = kSpawnX, p.y = kSpawnY;
            Instance* pc = w.create<PortalClear>(kSpawnX, kSpawnY);
            if (p.race == character::viz_ozi)
                pc->image_xscale = pc->image_yscale = 3 * PortalClear::kBaseScale;
        });
    }
    if (Instance* crown = w.first<CrownPickup>()) {
        for (Instance* t : w.snapshot(Torch::static_type())) {
            // Only torches within 240 px of the crown pickup are changed.
            if (!t->exists() || point_distance(t->x, t->y, crown->x, crown->y) > 240) continue;
            w.change_type(*t, WepSwap::static_type(), ChangeMode::NoHandlers);
        }
    }
    // Walls were left undressed while the plan was being built: dress them
    // all now, over the finished plan.
    w.with<Wall>([](Wall& wall) {
        // A wall shows its face only with floor 16 px below it. InvisiWall keeps its own
        // visibility but still gets its outline.
        if (!wall.is<InvisiWall>()) wall.visible = wall.world().place_meeting(wall, wall.x, wall.y + 16, Floor::static_type());
        wall.dress_outline();
    });
    if (const TypeInfo* bones = &Bones::static_type())
        for (Instance* b : w.snapshot(*bones)) w.activate(*b);
    if (gc.area == area::cursed_caves) {
        for (Instance* c : w.snapshot(WeaponChest::static_type())) {
            // CursedBigChest is found by the WeaponChest search too, so those already there are
            // skipped instead of being replaced again.
            if (!c->exists() || c->is<CursedBigChest>()) continue;
            const double cx = c->x, cy = c->y;
            c->instance_destroy(false);
            w.create<CursedBigChest>(cx, cy);
        }
    }
}

void GenCont::destroy() { gen_finish(*this); }

std::string GenCont::progress_text() const {
    // With a goal of 110, 55 cells give 50. Nothing limits the result, so it passes 100 once more
    // cells exist than the goal asks for.
    const double pct = round_even(world().count<Floor>() / goal * 100);
    return textgenerating + scrAddZero(pct, 2) + "%";
}

// Over the spiral, the route so far, then the heading, progress and tip (no
// spiral and no progress text while a cinematic plays).
void GenCont::draw() {
    World& w = world();
    if (!w.exists<Cinematic>()) scrDrawSpiral(*this);
    Renderer* r = w.renderer;
    if (!r) return;
    const double cx = w.view_x + w.view_w / 2, cy = w.view_y + w.view_h / 2;
    if (const GameCont* gc = game_cont(w)) scrDrawRoadmap(w, cx, cy, gc->waypoints, *gc);
    // Nothing has been changed on the renderer yet, so leaving here needs no reset.
    if (w.exists<Cinematic>()) return;
    r->draw_set_halign(HAlign::Centre);
    r->draw_set_colour(text_colour(125, 131, 141));
    draw_text_shadow(w, cx, cy - 54, progress_text());
    if (!tip.empty()) {
        const std::string text = "@s" + loc(w, tip);
        // The tip stands on its own backing, so any spiral leaves it legible.
        const int back = r->sprite_find("sprTipBack");
        if (back >= 0) {
            // Measured in capitals and without the "@s" colour code that the drawn text starts
            // with, so the backing fits the visible letters. The extra 3 px on each side are its
            // margin.
            const std::string shown = utf8_upper(loc(w, tip));
            const double tw = r->string_width(shown), th = r->string_height(shown);
            r->draw_sprite_stretched(back, 0, std::floor(cx - tw / 2) - 3, cy + 24 - 2, tw + 6, th + 3);
        }
        draw_text_hvx(w, cx, cy + 24, text);
    }
    // Alignment is renderer state; left centred, it would shift text drawn later by others.
    r->draw_set_halign(HAlign::Left);
}

} // namespace hvx
