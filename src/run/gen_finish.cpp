// The rules that finish a level before play: the players' per-level extras,
// the rad canister swaps, the special levels' fix-ups, the run's hidden
// weapons, the police cap and the enemy count.
#include "core/areas.h"
#include "core/game.h"
#include "enemies/bosses.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/gmath.h"
#include "player/skills.h"
#include "run/depths.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/run_globals.h"
#include "run/run_links.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/decor.h"
#include "world/effects.h"
#include "world/props.h"
#include "world/rad_chest.h"

#include <string>

namespace hvx {

namespace {
constexpr const char* kTouchControls[] = {"ButtonSwap", "ButtonActive", "ButtonAct", "JoystickAttack", "JoystickMove"};

bool ultra_get(World& w, double n) {
    Instance* p = first_player(w);
    return p && player_get(*p, "ultra") == n;
}

// Replaces an instance by a new one of type T at its position (the old one
// goes without its destroy handler).
template <class T> T* replace_with(Instance& old) {
    World& w = old.world();
    const double x = old.x, y = old.y;
    old.instance_destroy(false);
    return w.create<T>(x, y);
}

void hidden_weapon(World& w, double wep) {
    // Weapon pickups come with the weapons subsystem; until then none lies here.
    Instance* pick = create_named(w, "WepPickup", kSpawnX, kSpawnY);
    if (!pick) return;
    player_set(*pick, "wep", wep);
    player_set(*pick, "ammo", 0);
    player_set(*pick, "curse", 0);
    pick->image_angle = w.rand.random(360);
}

void rad_canisters(World& w, GameCont& gc) {
    Game& g = game(w);
    for (Instance* ci : w.snapshot(RadChest::static_type())) {
        if (!ci->exists() || ci->type().name != "RadChest") continue;
        Instance* p = player_exists(w) ? w.random_of(*player_type(w)) : nullptr;
        if (!p) continue;
        Instance* c = ci;
        const double cx = c->x, cy = c->y;
        if (player_get(*p, "race") == 12) {
            replace_with<RogueChest>(*c);
            continue;
        }
        if (gc.noradch > 1) {
            if (gc.horror == 0) {
                w.create<HostileHorror>(cx, cy);
                run_sound(w, "sndRadCanisterBreak");
                gc.horror = 1;
            }
            c->instance_destroy(false);
        } else if (gc.noradch == 1) {
            c = w.change_type(*c, RadChestBig::static_type(), ChangeMode::DestroyAndCreate);
        }
        if (gc.horror == 1 && c->exists() && c->type().name == "RadChest")
            c = w.change_type(*c, RadChestBig::static_type(), ChangeMode::DestroyAndCreate);
        if (player_get(*p, "hp") < player_get(*p, "max_hp") / 2 && g.rng.rng_random(RngStream::Chests, 2) == 0) {
            w.create<HealthChest>(cx, cy);
            if (c->exists()) c->instance_destroy(false);
        }
        Floor* f = w.nearest<Floor>(cx - 16, cy - 16);
        if (f && f->styleb == 1 && gc.area == area::desert && g.rng.rng_random(RngStream::Chests, 3) == 0 &&
            c->exists())
            w.change_type(*c, RadMaggotChest::static_type(), ChangeMode::DestroyAndCreate);
    }
}

void campfire(World& w, GameCont& gc) {
    w.create<CampfireOff>(kSpawnX, kSpawnY);
    auto body = [&](double race, double x, double y) {
        Corpse* c = w.create<Corpse>(x, y);
        c->sprite_index = sprite_named(w, "sprMutant" + std::to_string(static_cast<long long>(race)) + "Dead");
        c->image_index = 5;
        return c;
    };
    if (gc.race != 1) body(1, kSpawnX, kSpawnY - 36);
    if (gc.race != 2) body(2, kSpawnX, kSpawnY + 36);
    if (uber_get(w, "cgot", 3) != 0 && gc.race != 3) body(3, kSpawnX + 42, kSpawnY);
    if (uber_get(w, "cgot", 4) != 0 && gc.race != 4) body(4, kSpawnX - 42, kSpawnY);
    const double racemax = uber_get(w, "racemax");
    for (int r = 5; r <= racemax; ++r) {
        if (uber_get(w, "cgot", r) == 0 || r == 6 || r == gc.race) continue;
        Corpse* c = body(r, kSpawnX, kSpawnY);
        const double dir = w.rand.random(360);
        w.move_contact_solid(*c, dir, 48 + w.rand.random(72));
    }
}
} // namespace

void gen_finish(GenCont& gen) {
    World& w = gen.world();
    Game& g = game(w);
    GameCont* gcp = game_cont(w);
    if (!gcp) return;
    GameCont& gc = *gcp;
    const double a = gc.area, s = gc.subarea;
    const double first_pass = gc.loops - run_globals(g).hardmode;

    for (const char* name : kTouchControls)
        if (!exists_named(w, name)) create_named(w, name, 0, 0);
    w.rand.set_seed(static_cast<std::uint32_t>(g.rng.seed()));
    if (const TypeInfo* t = type_named("SubTopCont")) w.with(*t, [](Instance& i) { i.alarm_[0] = 1; });

    if (Instance* me = local_player(w)) {
        if (const TypeInfo* ui = type_named("MobileUI")) w.with(*ui, [&](Instance& b) { player_set(b, "player", me->id); });
        if (a == area::palace && s != 3)
            for (int i = 0; i < 4; ++i) w.create<ROVUSpawn>(me->x, me->y);
    }
    for (Instance* p : players(w)) {
        const double race = player_get(*p, "race");
        if (race == 1 && ultra_get(w, 2)) player_set(*p, "infammo", 210);
        if (race == 10 && ultra_get(w, 1)) {
            if (Instance* a1 = create_named(w, "Ally", kSpawnX, kSpawnY)) {
                player_set(*a1, "creator", p->id);
                a1->alarm_[5] = 5;
            }
            if (Instance* a2 = create_named(w, "Ally", kSpawnX, kSpawnY)) {
                player_set(*a2, "creator", p->id);
                a2->alarm_[6] = 20;
            }
        }
        if (skill_get(&gc.skills, mutation::hammer_head)) player_set(*p, "hammerheads", race == 13 ? 100 : 25);
        if (!exists_named(w, "Cinematic")) w.view_x = p->x - w.view_w / 2, w.view_y = p->y - w.view_h / 2;
    }

    rad_canisters(w, gc);

    while (w.count<HealthChest>() > 1) w.nearest<HealthChest>(kSpawnX, kSpawnY)->instance_destroy();

    if (a == area::cursed_caves) {
        for (Instance* c : w.snapshot(WeaponChest::static_type())) {
            if (!c->exists() || c->is<CursedBigChest>()) continue;
            Instance* nc = replace_with<CursedBigChest>(*c);
            w.create<PortalClear>(nc->x, nc->y);
        }
    }

    if (a == area::frozen_city && s == 1 && skill_get(&gc.skills, mutation::last_wish)) {
        if (prop* pr = w.furthest<prop>(kSpawnX, kSpawnY)) {
            w.change_type(*pr, JungleFlower::static_type(), ChangeMode::DestroyAndCreate);
        } else if (Instance* e = w.random_of(enemy::static_type())) {
            replace_with<JungleFlower>(*e);
        }
    }

    if ((a == area::palace && s == 3) || a == area::night || a == area::crib) {
        for (Instance* wi : w.snapshot(Wall::static_type()))
            if (wi->exists() && w.place_meeting(*wi, wi->x, wi->y, Floor::static_type())) wi->instance_destroy();
        for (Instance* c : w.snapshot(chestprop::static_type()))
            if (c->exists() && !c->is<GiantWeaponChest>() && !c->is<GiantAmmoChest>()) c->instance_destroy(false);
        w.destroy_all(RadChest::static_type(), false);
        if (a == area::palace && s == 3) {
            w.create<Carpet>(10016, 8592);
            w.create<WeaponChest>(9984, 9984);
            w.create<AmmoChest>(10048, 9984);
            if (skill_get(&gc.skills, mutation::open_mind)) {
                const double pick = w.rand.irandom(2);
                if (pick == 0) w.create<WeaponChest>(10016, 9984);
                else if (pick == 1) w.create<RadChest>(10016, 9984);
                else w.create<AmmoChest>(10016, 9984);
            }
        }
        w.destroy_all(enemy::static_type(), false);
    }

    if (a == area::night && player_exists(w) && first_pass == 1) {
        bool fish = false;
        for (Instance* p : players(w)) fish = fish || player_get(*p, "race") == 1;
        if (fish) hidden_weapon(w, 115);
    }
    if (a == area::desert && first_pass > 0 && gc.blacksword != 0) {
        hidden_weapon(w, 121);
        gc.blacksword = 0;
    }
    if (const TypeInfo* wep = type_named("WepPickup"))
        w.with(*wep, [](Instance& p) { p.x = kSpawnX, p.y = kSpawnY; });

    w.destroy_all(ChestOpen::static_type());
    destroy_named(w, "SpiralCont");

    while (w.count<ROVUSpawn>() > 5 + gc.loops) {
        const double px = kSpawnX + w.rand.random_range(-480, 480);
        const double py = kSpawnY + w.rand.random_range(-480, 480);
        w.nearest<ROVUSpawn>(px, py)->instance_destroy();
    }

    gc.enemies = w.count<enemy>();

    if (a == area::headquarters && s != 3) {
        for (Instance* wi : w.snapshot(Wall::static_type()))
            if (wi->exists() && w.place_meeting(*wi, wi->x, wi->y, Floor::static_type())) wi->instance_destroy();
    }

    if (a == area::night && gc.loops > 0) campfire(w, gc);

    if (gc.crown == 3)
        for (Instance* c : w.snapshot(RadChest::static_type()))
            if (c->exists() && c->type().name == "RadChest") replace_with<HealthChest>(*c);

    if (s == 1 && uber_get(w, "halloween") != 0 && w.exists<Bandit>()) run_sound(w, "sndHalloween");

    for (Instance* c : w.snapshot(BigWeaponChest::static_type()))
        if (c->exists()) w.create<PortalClear>(c->x, c->y);

    if (gc.crown == 9) {
        for (Instance* c : w.snapshot(chestprop::static_type()))
            if (c->exists() && !c->is<ProtoChest>() && !c->is<AmmoChest>()) replace_with<AmmoChest>(*c);
        for (Instance* c : w.snapshot(RadChest::static_type()))
            if (c->exists()) replace_with<AmmoChest>(*c);
    }

    if (run_globals(g).hardmode != 0 && first_pass <= 0 && a == area::desert && s == 1)
        for (Instance* p : players(w)) w.create<BigWeaponChest>(p->x, p->y);

    if (uber_get(w, "weekly_run") != 0) w.destroy_all(ProtoStatue::static_type());
    if (a == area::palace && s == 3 && uber_get(w, "daily_run") != 0 && uber_get(w, "weekly_run") == 0)
        run_achievement(w, 40, "Not Bad");
}

} // namespace hvx
