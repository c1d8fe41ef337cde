// The rules that finish a level before play: the players' per-level extras,
// the rad canister swaps, the special levels' fix-ups, the run's hidden
// weapons, the police cap and the enemy count.
#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "core/areas.h"
#include "core/game.h"
#include "player/touch_controls.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/gmath.h"
#include "frontend/achievements.h"
#include "player/allies.h"
#include "player/player.h"
#include "player/skills.h"
#include "render/sub_top_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/depths.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/chests.h"
#include "world/decor.h"
#include "world/effects.h"
#include "world/props.h"
#include "world/rad_chest.h"
#include "world/vault.h"
#include "world/jungle_flower.h"

#include <string>

namespace hvx {

namespace {
// The check keeps a controller that already exists from being doubled, so calling this again
// changes nothing.
template <class T> void make_if_missing(World& w) {
    if (!w.exists<T>()) w.create<T>(0, 0);
}

// Replaces an instance by a new one of type T at its position (the old one
// goes without its destroy handler).
template <class T> T* replace_with(Instance& old) {
    // World and position are read before the removal, since the old instance must not be used
    // after it. Callers carry on with the returned pointer.
    World& w = old.world();
    const double x = old.x, y = old.y;
    old.instance_destroy(false);
    return w.create<T>(x, y);
}

// The drop can yield no pickup, so the random angle is drawn and set only when there is one.
void hidden_weapon(World& w, double wep) {
    if (WepPickup* pick = WepPickup::drop(w, kSpawnX, kSpawnY, wep, 0, 0)) pick->image_angle = w.rand.random(360);
}

// Walks a snapshot, because canisters are removed and swapped during the loop. The rules run in a
// fixed order per canister: rogue swap, noradch, horror, low health, desert maggots. A later rule
// sees what an earlier one left, which is why c is reassigned after a swap and tested with
// exists().
void rad_canisters(World& w, GameCont& gc) {
    Game& g = game(w);
    for (Instance* ci : w.snapshot(RadChest::static_type())) {
        // The exact type is compared, so kinds derived from RadChest are left as they are.
        if (!ci->exists() || &ci->object_type() != &RadChest::static_type()) continue;
        // The player is drawn anew for each canister, so with several players the race and health
        // tests can fall on different ones.
        auto* p = static_cast<Player*>(w.random_of(Player::static_type()));
        if (!p) continue;
        Instance* c = ci;
        // The position is kept apart from c, since the health chest and floor lookup below still
        // need it after c may be gone.
        const double cx = c->x, cy = c->y;
        if (p->race == character::rogue) {
            replace_with<RogueChest>(*c);
            continue;
        }
        // At noradch 2 or more the canister goes, and the first one to find horror at 0 also
        // brings the HostileHorror and sets horror to 1. At exactly 1 it turns into the big kind
        // instead.
        if (gc.noradch > 1) {
            if (gc.horror == 0) {
                w.create<HostileHorror>(cx, cy);
                snd_play(w, "sndHorrorArrive");
                gc.horror = 1;
            }
            c->instance_destroy(false);
        } else if (gc.noradch == 1) {
            c = w.change_type(*c, RadChestBig::static_type(), ChangeMode::DestroyAndCreate);
        }
        // A canister already enlarged above fails the exact type test, so it is not changed twice.
        if (gc.horror == 1 && c->exists() && &c->object_type() == &RadChest::static_type())
            c = w.change_type(*c, RadChestBig::static_type(), ChangeMode::DestroyAndCreate);
        // With max_hp 8, hp 3 qualifies and hp 4 does not. The Chests stream is drawn from only
        // when health is low, so reordering the two tests would shift later results of that
        // stream.
        if (p->hp < p->max_hp / 2 && g.rng.rng_random(RngStream::Chests, 2) == 0) {
            w.create<HealthChest>(cx, cy);
            if (c->exists()) c->instance_destroy(false);
        }
        // The existence test stands last in the condition below, so the draw is taken even if the
        // canister is already gone.
        Floor* f = w.nearest<Floor>(cx - 16, cy - 16);
        if (f && f->styleb == 1 && gc.area == area::desert && g.rng.rng_random(RngStream::Chests, 3) == 0 &&
            c->exists())
            w.change_type(*c, RadMaggotChest::static_type(), ChangeMode::DestroyAndCreate);
    }
}

// Lays bodies round the unlit fire, leaving out the run's own race. Fish and crystal need no
// unlock, eyes and melting have fixed places once unlocked, and the races from 5 up are scattered
// at random.
void campfire(World& w, GameCont& gc) {
    w.create<CampfireOff>(kSpawnX, kSpawnY);
    auto body = [&](double race, double x, double y) {
        Corpse* c = w.create<Corpse>(x, y);
        // The cast to an integer keeps decimals out of the name: race 5 gives "sprMutant5Dead".
        c->sprite_index = sprite_named(w, "sprMutant" + std::to_string(static_cast<long long>(race)) + "Dead");
        c->image_index = 5;
        return c;
    };
    if (gc.race != character::fish) body(character::fish, kSpawnX, kSpawnY - 36);
    if (gc.race != character::crystal) body(character::crystal, kSpawnX, kSpawnY + 36);
    // Without the controller nobody else is unlocked.
    const UberCont* uc = uber(w);
    // A race without a progress slot counts as locked.
    auto unlocked = [uc](double race) {
        const double* got = uc ? progress_slot(uc->cgot, race) : nullptr;
        return got && *got != 0;
    };
    if (unlocked(character::eyes) && gc.race != character::eyes) body(character::eyes, kSpawnX + 42, kSpawnY);
    if (unlocked(character::melting) && gc.race != character::melting)
        body(character::melting, kSpawnX - 42, kSpawnY);
    // Zero without the controller, so the loop below does not run at all.
    const double racemax = uc ? uc->racemax : 0;
    for (int r = 5; r <= racemax; ++r) {
        if (!unlocked(r) || r == 6 || r == gc.race) continue;
        Corpse* c = body(r, kSpawnX, kSpawnY);
        const double dir = w.rand.random(360);
        // Starts at the fire and slides 48 to 120 units outward, stopping early at a solid.
        w.move_contact_solid(*c, dir, 48 + w.rand.random(72));
    }
}
} // namespace

// Does nothing without a run record. The order of the steps matters: swaps that add chests come
// before the thinning, the special levels are emptied before their own chests are placed, and the
// crown swaps act on what is left.
void gen_finish(GenCont& gen) {
    World& w = gen.world();
    Game& g = game(w);
    GameCont* gcp = game_cont(w);
    if (!gcp) return;
    GameCont& gc = *gcp;
    const double a = gc.area, s = gc.subarea;
    // The loop count less hardmode: loop 1 gives 1 normally but 0 with hardmode at 1, so rules
    // that ask for a positive value come a loop later there.
    const double first_pass = gc.loops - run_globals(g).hardmode;

    make_if_missing<ButtonSwap>(w);
    make_if_missing<ButtonActive>(w);
    make_if_missing<ButtonAct>(w);
    make_if_missing<JoystickAttack>(w);
    make_if_missing<JoystickMove>(w);
    // The w.rand draws below start from the run's seed, however many draws generation took before
    // this point.
    w.rand.set_seed(static_cast<std::uint32_t>(g.rng.seed()));
    w.with<SubTopCont>([](SubTopCont& i) { i.alarm_[0] = 1; });

    // The four spawns made here still fall under the ROVUSpawn cap further down.
    if (Player* me = find_local_player(w)) {
        w.with<MobileUI>([&](MobileUI& b) { b.player = me->id; });
        if (a == area::palace && s != 3)
            for (int i = 0; i < 4; ++i) w.create<ROVUSpawn>(me->x, me->y);
    }
    w.with<Player>([&](Player& p) {
        const double race = p.race;
        if (race == character::fish && ultra_get(w, 2)) p.infammo = 210;
        // The two allies differ in which alarm is set, 5 or 6, and in its delay. They refer to
        // their owner by id, not by pointer.
        if (race == character::rebel && ultra_get(w, 1)) {
            Ally* a1 = w.create<Ally>(kSpawnX, kSpawnY);
            a1->creator = p.id;
            a1->alarm_[5] = 5;
            Ally* a2 = w.create<Ally>(kSpawnX, kSpawnY);
            a2->creator = p.id;
            a2->alarm_[6] = 20;
        }
        if (skill_get(&gc.skills, mutation::hammer_head))
            p.hammerheads = race == character::viz_ozi ? 100 : 25;
        // Centres the view by taking off half its size: a view 320 wide with the player at x 1000
        // starts at 840. A Cinematic keeps its own view.
        if (!w.exists<Cinematic>()) w.view_x = p.x - w.view_w / 2, w.view_y = p.y - w.view_h / 2;
    });

    // Must precede the thinning below, because a canister can add a HealthChest. That loop removes
    // the chest nearest the spawn until one is left, so the farthest survives.
    rad_canisters(w, gc);

    while (w.count<HealthChest>() > 1) w.nearest<HealthChest>(kSpawnX, kSpawnY)->instance_destroy();
    // The health chest comes after population's chest rules, whose mimic draw
    // would never meet one: it takes that draw here.
    if (HealthChest* hc = w.first<HealthChest>();
        hc && w.exists<Player>() && (a >= 2 || gc.loops >= 1) && g.rng.rng_random(RngStream::Chests, 51) == 0) {
        // The mimic takes the chest's position before the chest is turned into Wind.
        w.create<SuperMimic>(hc->x, hc->y);
        w.change_type(*hc, Wind::static_type(), ChangeMode::DestroyAndCreate);
    }

    if (a == area::cursed_caves) {
        for (Instance* c : w.snapshot(WeaponChest::static_type())) {
            // A chest that is already a CursedBigChest is kept and gets no PortalClear here.
            if (!c->exists() || c->is<CursedBigChest>()) continue;
            Instance* nc = replace_with<CursedBigChest>(*c);
            w.create<PortalClear>(nc->x, nc->y);
        }
    }

    // The prop farthest from the spawn becomes the flower; with no prop at all, a random enemy
    // gives up its place instead.
    if (a == area::frozen_city && s == 1 && skill_get(&gc.skills, mutation::last_wish)) {
        if (prop* pr = w.furthest<prop>(kSpawnX, kSpawnY)) {
            // It becomes the flower: it does not break first.
            w.change_type(*pr, JungleFlower::static_type(), ChangeMode::CreateOnly);
        } else if (Instance* e = w.random_of(enemy::static_type())) {
            replace_with<JungleFlower>(*e);
        }
    }

    // Empties these levels of walls overlapping floor, chests other than the two giant kinds, rad
    // canisters and enemies. The removals come before the palace chests are created, or those
    // would be swept away too.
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
                // Picks 0, 1 or 2 for a third chest, set midway between the two at 9984 and 10048.
                const double pick = w.rand.irandom(2);
                if (pick == 0) w.create<WeaponChest>(10016, 9984);
                else if (pick == 1) w.create<RadChest>(10016, 9984);
                else w.create<AmmoChest>(10016, 9984);
            }
        }
        w.destroy_all(enemy::static_type(), false);
    }

    if (a == area::night && w.exists<Player>() && first_pass == 1) {
        bool fish = false;
        w.with<Player>([&](Player& p) { fish = fish || p.race == character::fish; });
        if (fish) hidden_weapon(w, 115);
    }
    // Clearing blacksword makes this drop happen once for each time it is set.
    if (a == area::desert && first_pass > 0 && gc.blacksword != 0) {
        hidden_weapon(w, 121);
        gc.blacksword = 0;
    }
    // Gathers all weapon pickups at the spawn point, so it has to follow the hidden weapons above.
    w.with<WepPickup>([](WepPickup& p) { p.x = kSpawnX, p.y = kSpawnY; });

    w.destroy_all(ChestOpen::static_type());
    w.destroy_all(SpiralCont::static_type());

    // The cap grows with the loops: 7 on loop 2. Removing the one nearest a random point, up to
    // 480 away on each axis, thins them out unevenly.
    while (w.count<ROVUSpawn>() > 5 + gc.loops) {
        const double px = kSpawnX + w.rand.random_range(-480, 480);
        const double py = kSpawnY + w.rand.random_range(-480, 480);
        w.nearest<ROVUSpawn>(px, py)->instance_destroy();
    }

    // Counted after the special levels are emptied, so enemies removed there are not included.
    gc.enemies = w.count<enemy>();

    if (a == area::headquarters && s != 3) {
        for (Instance* wi : w.snapshot(Wall::static_type()))
            if (wi->exists() && w.place_meeting(*wi, wi->x, wi->y, Floor::static_type())) wi->instance_destroy();
    }

    if (a == area::night && gc.loops > 0) campfire(w, gc);

    // Comes after the thinning to one health chest, so the chests made here all stay.
    if (gc.crown == crown::life)
        for (Instance* c : w.snapshot(RadChest::static_type()))
            if (c->exists() && &c->object_type() == &RadChest::static_type()) replace_with<HealthChest>(*c);

    const UberCont* uc = uber(w);
    if (s == 1 && uc && uc->halloween != 0 && w.exists<Bandit>()) snd_play(w, "sndHalloween");

    for (Instance* c : w.snapshot(BigWeaponChest::static_type()))
        if (c->exists()) w.create<PortalClear>(c->x, c->y);

    if (gc.crown == crown::love) {
        for (Instance* c : w.snapshot(chestprop::static_type()))
            if (c->exists() && !c->is<ProtoChest>() && !c->is<AmmoChest>()) replace_with<AmmoChest>(*c);
        // Unlike the crown of life, this has no exact type test, so derived canister kinds are
        // replaced as well.
        for (Instance* c : w.snapshot(RadChest::static_type()))
            if (c->exists()) replace_with<AmmoChest>(*c);
    }

    // With hardmode at 1 this covers loops 0 and 1, where first_pass is -1 and 0.
    if (run_globals(g).hardmode != 0 && first_pass <= 0 && a == area::desert && s == 1)
        w.with<Player>([&](Player& p) { w.create<BigWeaponChest>(p.x, p.y); });

    if (uc && uc->weekly_run != 0) w.destroy_all(ProtoStatue::static_type());
    if (a == area::palace && s == 3 && uc && uc->daily_run != 0 && uc->weekly_run == 0)
        scrAchievement(w, 40); // "Not Bad"
}

} // namespace hvx
