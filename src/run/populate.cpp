/*
 * Turns a finished floor plan into a populated level. Three passes walk the floors: one places
 * enemies and ground details, one lays bones in corridors, and one tops up enemies and adds walls
 * and props. Then come loop clones, chests, area extras and police, which rework what the passes
 * left. The steps share the GameCont, the named random streams and w.rand, and they test for
 * objects placed earlier, so changing their order or adding a draw changes the levels a seed
 * gives.
 */
#include "run/populate.h"

#include "bosses/bosses.h"
#include "core/game.h"
#include "core/utils.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "run/area_rows.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/pizza_entrance.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/effects.h"
#include "world/props.h"
#include "world/rad_chest.h"
#include "world/world_kinds.h"
#include "world/venus_cars.h"

namespace hvx {

namespace {
// Collects the floors first so a pass can create and destroy objects while it walks them. The list
// holds plain pointers, hence the exists checks in the callers.
std::vector<Floor*> floors(World& w) {
    std::vector<Floor*> out;
    w.with<Floor>([&](Floor& f) { out.push_back(&f); });
    return out;
}

void first_pass(World& w, GameCont& gc) {
    RngStreams& rs = game(w).rng;
    for (Floor* f : floors(w)) {
        if (!f->exists()) continue;
        f->spawnarea = gc.area;
        // The chance is hard out of 10 + hard: at hard 5 it is 5/15, or one cell in three. It is
        // drawn before the other checks, so each floor takes one number from the stream.
        const double u = rs.rng_rnd(RngStream::Enemies, 0, 10 + gc.hard);
        if (u < gc.hard && point_distance(f->x, f->y, kSpawnX, kSpawnY) > 120 &&
            !w.place_meeting(*f, f->x, f->y, RadChest::static_type()) &&
            !w.place_meeting(*f, f->x, f->y, AmmoChest::static_type()) &&
            !w.place_meeting(*f, f->x, f->y, WeaponChest::static_type()))
            scrPopEnemies(*f);
        // If the cell was just filled, w.rand has been reseeded by scrPopEnemies, and this roll
        // follows from that seed.
        if (w.rand.random(6) < 1) {
            const double px = f->x + w.rand.random(32), py = f->y + w.rand.random(32);
            w.create<Detail>(px, py);
        }
    }
}

void bones_at(World& w, double x, double y, bool mirrored) {
    Bones* b = w.create<Bones>(x, y);
    // The flip turns around the sprite's left edge, so bones placed at x + 32 reach back over x +
    // 16 to x + 32, inside the cell.
    if (mirrored) b->image_xscale = -1;
}

void second_pass(World& w) {
    RngStreams& rs = game(w).rng;
    auto one_in_gen = [&](double k) { return w.rand.random(k) < 1; };
    // Takes from the same stream that seeds scrPopProps in the next pass, so adding or dropping a
    // roll here changes the props of the level.
    auto one_in_props = [&](double k) { return rs.rng_rnd(RngStream::Props, 0, k) < 1; };
    for (Floor* f : floors(w)) {
        if (!f->exists()) continue;
        const double x = f->x, y = f->y, area = f->spawnarea;
        // A corridor cell meets a wall when shifted one cell to the left and to the right, but not
        // where it stands.
        const bool corridor = w.place_meeting(*f, x - 32, y, Wall::static_type()) &&
                              w.place_meeting(*f, x + 32, y, Wall::static_type()) &&
                              !w.place_meeting(*f, x, y, Wall::static_type());
        const char* decal = nullptr;
        if (corridor) {
            if (area == area::desert) {
                bones_at(w, x, y, false), bones_at(w, x, y + 16, false);
                bones_at(w, x + 32, y, true), bones_at(w, x + 32, y + 16, true);
            } else if (area == area::scrapyard || area == area::frozen_city) {
                if (one_in_gen(7)) bones_at(w, x, y, false);
                if (one_in_gen(7)) bones_at(w, x, y + 16, false);
                if (one_in_gen(7)) bones_at(w, x + 32, y, true);
                if (one_in_gen(7)) bones_at(w, x + 32, y + 16, true);
            } else if (area == area::caves) {
                if (one_in_props(9)) bones_at(w, x, y, false);
                if (one_in_props(9)) bones_at(w, x, y + 16, false);
                if (one_in_props(9)) bones_at(w, x + 32, y, true);
                if (one_in_gen(9)) bones_at(w, x + 32, y + 16, true);
            } else if (area == area::sewers) {
                // One roll decides both sides, so these bones come in pairs.
                if (one_in_props(10)) bones_at(w, x, y + 16, false), bones_at(w, x + 32, y + 16, true);
            }
        }
        if (area == area::scrapyard)
            decal = "sprScrapDecal";
        else if (area == area::frozen_city)
            decal = "sprIceDecal";
        else if (area == area::caves)
            decal = "sprCaveDecal";
        else if (area == area::sewers)
            decal = "sprSewerDecal";
        if (decal) {
            const double spr = sprite_named(w, decal);
            // Repaints all the Bones in the world, not just this cell's.
            w.with<Bones>([&](Bones& b) { b.sprite_index = spr; });
        }
    }
}

void third_pass(World& w, GameCont& gc) {
    RngStreams& rs = game(w).rng;
    for (Floor* f : floors(w)) {
        if (!f->exists()) continue;
        f->spawnarea = gc.area;
        const bool may_spawn = point_distance(f->x, f->y, kSpawnX, kSpawnY) > 110 &&
                               !w.place_meeting(*f, f->x, f->y, prop::static_type()) &&
                               !w.place_meeting(*f, f->x, f->y, chestprop::static_type());
        if (may_spawn) {
            // Once per cell: the table refuses some cells outright, so
            // repeating it until the minimum is met could never end.
            if (w.count<enemy>() < 3 + gc.hard / 1.5) scrPopEnemies(*f);
            if (gc.crown == crown::blood && rs.rng_random(RngStream::Enemies, 10 + gc.hard) < gc.hard) scrPopEnemies(*f);
        }
        scrPopProps(*f);
    }
}

template <class From, class To> void swap_kind(World& w) {
    for (Instance* e : w.snapshot(From::static_type())) {
        // The exact type is compared, so kinds derived from From are left alone.
        if (!e->exists() || e->object_type().id != From::static_type().id) continue;
        const double x = e->x, y = e->y;
        e->instance_destroy(false);
        w.create<To>(x, y);
    }
}

// Works on a snapshot, so fresh clones are not cloned in turn. At 3 loops each enemy has a 3/60 =
// 1/20 chance of gaining 3 + 3 = 6 copies within 4 px on each axis.
void loop_clones(World& w, GameCont& gc) {
    w.rand.set_seed(static_cast<std::uint32_t>(game(w).rng.state(RngStream::Enemies)));
    for (Instance* e : w.snapshot(enemy::static_type())) {
        if (!e->exists()) continue;
        if (!(w.rand.random(60) < gc.loops)) continue;
        for (int i = 0; i < 3 + gc.loops; ++i) {
            const double px = e->x + w.rand.random_range(-4, 4), py = e->y + w.rand.random_range(-4, 4);
            w.create_instance(e->object_type(), px, py);
        }
        w.create<PortalClear>(e->x, e->y);
    }
}

// Swaps the enemies for Corpses that serve as position markers, puts a group of four Turtles and a
// Rat at the furthest, then clears the markers and loose pickups. With no enemies there is no
// marker, and no group is placed.
void pizza_sewers(World& w) {
    for (Instance* e : w.snapshot(enemy::static_type())) {
        if (!e->exists()) continue;
        const double x = e->x, y = e->y;
        e->instance_destroy(false);
        w.create<Corpse>(x, y);
    }
    if (Corpse* c = w.furthest<Corpse>(kSpawnX, kSpawnY)) {
        const double cx = c->x, cy = c->y;
        for (int i = 0; i < 4; ++i) {
            const double px = cx + w.rand.random_range(-2, 2), py = cy + w.rand.random_range(-2, 2);
            w.create<Turtle>(px, py);
        }
        w.create<Rat>(cx, cy);
    }
    w.destroy_all(Rad::static_type());
    w.destroy_all(AmmoPickup::static_type());
    w.destroy_all(HPPickup::static_type());
    w.destroy_all(Corpse::static_type());
}

void sewer_hatches(World& w) {
    const double floor2 = sprite_named(w, "sprFloor2");
    for (Floor* f : floors(w)) {
        if (!f->exists()) continue;
        // The check for a negative index keeps a missing sprFloor2 from matching floors that have
        // no sprite.
        if ((f->sprite_index == floor2 && floor2 >= 0 && f->image_index == 1) || f->image_index == 5)
            w.create<PizzaEntrance>(f->x, f->y);
    }
    if (!w.exists<PizzaEntrance>()) return;
    RngStreams& rs = game(w).rng;
    do {
        // Subtracting 120 centres the point on the spawn, up to 120 px off on each axis, so
        // hatches near the start tend to go first. Several hatches end as one, and a single hatch
        // ends as none.
        const double r1 = rs.rng_random(RngStream::Layout, 240), r2 = rs.rng_random(RngStream::Layout, 240);
        w.nearest<PizzaEntrance>(kSpawnX + r1 - 120, kSpawnY + r2 - 120)->instance_destroy();
    } while (w.count<PizzaEntrance>() > 1);
}

void police(World& w, GameCont& gc) {
    if (!w.exists<Player>()) return;
    const double a = gc.area, s = gc.subarea;
    if (a == area::vault || a == area::crib || is_final_room(a, s)) return;
    w.with<Player>([&](Player& p) {
        if (p.race == character::rogue) w.create<WantPopo>(kSpawnX, kSpawnY);
    });
    for (int i = 0; i < gc.loops; ++i) w.create<WantPopo>(kSpawnX, kSpawnY);
    if (a == area::night) {
        for (int i = 0; i < gc.loops; ++i) w.create<ROVUSpawn>(kSpawnX, kSpawnY);
    } else if (gc.novans == 0) {
        // With 3 loops and hardmode at 1 this makes two vans; zero or less makes none.
        const double vans = gc.loops - run_globals(w).hardmode;
        for (int i = 0; i < vans; ++i) w.create<WantVan>(kSpawnX, kSpawnY);
    }
}

void techno_mancers(World& w, GameCont& gc) {
    for (Instance* e : w.snapshot(enemy::static_type())) {
        if (!e->exists()) continue;
        bool clear = true;
        w.with<TechnoMancer>([&](TechnoMancer& t) {
            // Looks at the ones made earlier in this same loop too, which keeps candidates more
            // than 120 px apart.
            if (!(w.distance_to_object(*e, t) > 120)) clear = false;
        });
        if (clear && point_distance(e->x, e->y, kSpawnX, kSpawnY) > 160) w.create<TechnoMancer>(e->x, e->y);
    }
    if (!w.exists<TechnoMancer>()) return;
    // The nearest to the spawn point goes first, and at least one goes. At 1 loop up to 2 + 1 = 3
    // stay.
    do {
        w.nearest<TechnoMancer>(kSpawnX, kSpawnY)->instance_destroy();
    } while (w.count<TechnoMancer>() > 2 + gc.loops);
}
} // namespace

void scrPopulate(Instance& caller) {
    World& w = caller.world();
    Game& g = game(w);
    GameCont* gcp = game_cont(w);
    if (!gcp) return;
    GameCont& gc = *gcp;
    const double start = g.rng.level_state(gc.area, gc.subarea, gc.loops);
    // The Layout stream and w.rand restart from the same number, so earlier draws from them do not
    // leak in. The Enemies and Props streams are not reset here and carry on from where they
    // stood.
    g.rng.set_state(RngStream::Layout, start);
    w.rand.set_seed(static_cast<std::uint32_t>(start));

    first_pass(w, gc);
    second_pass(w);
    third_pass(w, gc);
    // Comes before loop_clones, which copies each enemy's current type, so clones in the cursed
    // caves are of the swapped kinds.
    if (gc.area == area::cursed_caves) {
        swap_kind<LaserCrystal, InvLaserCrystal>(w);
        swap_kind<Spider, InvSpider>(w);
    }
    if (gc.loops > 0) loop_clones(w, gc);
    w.destroy_all(NOWALLSHEREPLEASE::static_type());
    const AreaRow& row = area_row(gc.area);
    if (row.chests) scrPopChests(w);
    if (gc.area == area::desert) w.create<WantBoss>(caller.x, caller.y);
    if (gc.area == area::scrapyard && gc.subarea == 1) {
        if (Car* car = w.furthest<Car>(kSpawnX, kSpawnY)) {
            w.create<CarVenus>(car->x, car->y);
            w.change_type(*car, Wind::static_type(), ChangeMode::NoHandlers);
        }
        // With no Car to replace, the middle of the furthest floor cell is used instead.
        if (!w.exists<CarVenus>())
            if (Floor* f = w.furthest<Floor>(kSpawnX, kSpawnY)) w.create<CarVenus>(f->x + 16, f->y + 16);
    }
    const double a = gc.area;
    if (row.bandits_on_chests) {
        // Gathers the positions after scrPopChests, so bandits stand only at chests that were
        // kept, and creates nothing while the chests are still being walked.
        std::vector<std::pair<double, double>> spots;
        for (const TypeInfo* t : {&WeaponChest::static_type(), &RadChest::static_type(), &AmmoChest::static_type()})
            w.with(*t, [&](Instance& c) { spots.emplace_back(c.x, c.y); });
        for (const auto& [x, y] : spots) w.create<Bandit>(x, y);
    }
    // Must come before police, because it would turn enemies placed later into markers as well.
    if (a == area::pizza_sewers) pizza_sewers(w);
    if (a == area::sewers) sewer_hatches(w);
    police(w, gc);
    if (a == area::labs && gc.loops > 0) techno_mancers(w, gc);
    for (Instance* t : w.snapshot(TechnoMancer::static_type())) {
        if (!t->exists()) continue;
        for (int i = 0; i < 6; ++i) {
            const double px = t->x + w.rand.random_range(-60, 60), py = t->y + w.rand.random_range(-60, 60);
            w.create<PortalClear>(px, py);
        }
    }
}

} // namespace hvx
