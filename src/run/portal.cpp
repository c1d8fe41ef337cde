/*
 * Runs a level exit through three looks, spawn, open and closing, where the current sprite is
 * itself the state that the code tests. Creation clears shots, walls, props and nearby chests, and
 * the open look then draws in weapons and players. The first touch starts the endgame countdown;
 * when it runs out the closing look begins, and the end of that animation restarts the room
 * through finish_level. The ordinary portal also sets an alarm at the first touch as a second
 * route to the restart. Both portals release a shock wave on creation and again when the spawn
 * animation ends.
 */
#include "run/portal.h"

#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "coop/coop_kinds.h"
#include "core/areas.h"
#include "core/utils.h"
#include "enemies/police.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/player.h"
#include "player/skills.h"
#include "projectiles/projectile.h"
#include "render/snd.h"
#include "run/exit_messages.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_names.h"
#include "world/chests.h"
#include "world/payouts.h"
#include "world/effect_kinds.h"
#include "world/props.h"
#include "world/world_kinds.h"

#include <algorithm>

namespace hvx {

HVX_REGISTER(Portal)
HVX_FIELDS(Portal, t) {
    PortalBase::fields(t);
    // The bounds run from unset (0) to proto (3), so a further portal type above 3 needs the upper
    // one raised.
    t.whole("type", &Portal::type, portal_type::unset, portal_type::proto);
}
HVX_REGISTER(BigPortal)
HVX_FIELDS(BigPortal, t) { PortalBase::fields(t); }
HVX_REGISTER(PortalShock)
HVX_COLLISION(Portal, Player, on_player)
HVX_COLLISION(Portal, Wall, on_wall)
HVX_COLLISION(BigPortal, Player, on_player)
HVX_COLLISION(BigPortal, Wall, on_wall)
HVX_COLLISION(PortalShock, prop, on_prop)

namespace {

constexpr double kAnimSpeed = 0.4;

// Portal pulls, in px per frame, and their reaches.
constexpr double kWeaponReach = 64, kWeaponPull = 5, kBigWeaponPull = 6;
constexpr double kPlayerNear = 24, kPlayerPullNear = 5, kPlayerFar = 48, kPlayerPullFar = 2;
constexpr double kBigPlayerPull = 5;
// What the opening breaks and opens around itself.
constexpr double kPropReach = 32, kChestReach = 48, kBigChestReach = 32, kBigWallReach = 12;

// A name with no sprite gives -1, and an instance without a sprite could hold -1 too. Testing the
// sign first keeps those two from counting as a match.
bool shows(const Instance& i, std::string_view name) {
    const double s = sprite_named(i.world(), name);
    return s >= 0 && i.sprite_index == s;
}

GameCont* run(World& w) { return game_cont(w); }

// Every instance of a type whose collision box lies within `reach` of the
// portal's, gathered first so that what the loop makes is not visited.
template <class T> std::vector<T*> near(World& w, const Instance& at, double reach) {
    std::vector<T*> out;
    w.with<T>([&](T& i) {
        if (w.distance_to_object(at, i) <= reach) out.push_back(&i);
    });
    return out;
}

// A health pickup when a draw below the first player's maximum health lies
// above `hp`, outside CROWN OF DEATH; an ammunition pickup otherwise.
void need_pickup(World& w, double x, double y, double hp) {
    // With 8 maximum health and 2 left, a draw from 0 to 8 lies above 2 about three times in four;
    // at full health it cannot. With no player the result is ammunition.
    const Player* first = w.first<Player>();
    const GameCont* gc = run(w);
    const bool health =
        first && w.rand.random(first->max_hp) > hp && !(gc && gc->crown == crown::death);
    if (health)
        w.create<HPPickup>(x, y);
    else
        w.create<AmmoPickup>(x, y);
}

// A weapon out of a chest, chosen for the chest's tier and curse.
WepPickup* chest_weapon(World& w, Instance& chest, double x, double y, double curse) {
    // An uncursed chest passes 1 here and a curse of 1 passes 3.
    WepPickup* pick = chosen_weapon(w, x, y, chest, 1 + 2 * curse, curse);
    // AMBIDEXTROUS: every weapon comes twice.
    const Player* first = w.first<Player>();
    // The choice can come back empty, so the pickup is tested before it is copied. The twin gets a
    // random heading of its own at speed 2.
    if (pick && first && first->race == character::steroids && first->ultra == 1) {
        Instance* twin = w.copy_instance(*pick);
        twin->motion_set(w.rand.random(360), 2);
    }
    return pick;
}

// Ammunition and health chests open into two pickups each.
void open_supply_chests(World& w, const Instance& at, double reach) {
    for (AmmoChest* c : near<AmmoChest>(w, at, reach)) {
        for (int i = 0; i < 2; ++i) w.create<AmmoPickup>(c->x, c->y);
        c->instance_destroy();
    }
    for (HealthChest* c : near<HealthChest>(w, at, reach)) {
        for (int i = 0; i < 2; ++i) w.create<HPPickup>(c->x, c->y);
        c->instance_destroy();
    }
}

void player_touch_looks(Player& p) {
    // The portals call this again on every frame of the pull, which holds the hurt sprite on frame
    // 1 instead of letting it play.
    p.sprite_index = p.spr_hurt;
    p.image_index = 1;
}

} // namespace

// ---------------------------------------------------------------- shared

bool PortalBase::is_open() const { return shows(*this, looks().open); }
bool PortalBase::is_closing() const { return shows(*this, looks().closing); }

void PortalBase::open_common(bool portal_clear) {
    World& w = world();
    image_speed = kAnimSpeed;
    endgame = kUntouched;
    sprite_index = sprite_named(w, looks().spawn);
    // Shots are judged against the first player's team, so with no player this loop removes none.
    // The walk uses a snapshot because it destroys what it visits, and so each entry is checked
    // for still existing.
    if (const Player* first = w.first<Player>()) {
        for (Instance* s : w.snapshot(projectile::static_type()))
            if (s->exists() && s->is_active() && static_cast<projectile*>(s)->team != first->team)
                s->instance_destroy(false);
    }
    if (portal_clear)
        w.create<PortalClear>(x, y);
    else
        for (Wall* wall : near<Wall>(w, *this, kBigWallReach)) on_wall(*wall);
    w.create<PortalShock>(x, y);
    // Props are set to 0 hp rather than destroyed, which leaves their end to their own code.
    for (prop* p : near<prop>(w, *this, kPropReach)) p->hp = 0;
}

void PortalBase::step_common() {
    World& w = world();
    // A touch sets 30, so the count reads 29 after one step, 0 after thirty and -1 after
    // thirty-one, when closing can begin. An untouched portal stays at 100 and does not count.
    if (endgame < kUntouched) endgame -= 1;
    const bool players = w.exists<Player>();
    if (!players) endgame = -1;
    // A countdown that runs out during the spawn animation waits here for the open look. Once
    // start_closing has changed the sprite, is_open is false and the closing cannot start twice.
    if (endgame < 0 && is_open()) start_closing();
}

void PortalBase::start_closing() {
    // The frame goes back to 0 so that the closing animation plays in full; its end is what
    // finishes the level. The players are hidden from here on, with any roll or spin cleared.
    sprite_index = sprite_named(world(), looks().closing);
    image_index = 0;
    world().with<Player>([](Player& p) {
        p.visible = false;
        p.roll = 0;
        p.angle = 0;
    });
}

void PortalBase::on_wall(Wall& wall) {
    // The position is read before the wall is destroyed, since the broken floor must go in the
    // same place.
    const double wx = wall.x, wy = wall.y;
    wall.instance_destroy();
    world().create<FloorExplo>(wx, wy);
}

void PortalBase::spawn_done() {
    world().create<PortalShock>(x, y);
    sprite_index = sprite_named(world(), looks().open);
    image_index = 0;
}

bool PortalBase::in_sight(const Instance& who) const {
    return !world().collision_line(x, y, who.x, who.y, Wall::static_type());
}

void PortalBase::pull(Instance& who, double dist) const {
    World& w = world();
    // Never past the portal's centre: the body comes to rest there.
    const double d = std::min(dist, point_distance(who.x, who.y, x, y));
    // A body already at the centre has no direction to move in. One that is 3 px away with a pull
    // of 5 moves 3, so it does not swing back and forth across the centre.
    if (d <= 0) return;
    const double dir = point_direction(who.x, who.y, x, y);
    const double dx = lengthdir_x(d, dir), dy = lengthdir_y(d, dir);
    // The axes are tried one after the other, so a body blocked sideways can still slide along the
    // wall. The second test uses the x the first may have changed, which keeps the pair of moves
    // from cutting into a corner.
    if (w.place_free(who, who.x + dx, who.y)) who.x += dx;
    if (w.place_free(who, who.x, who.y + dy)) who.y += dy;
    // The coordinates were written directly, so the world's grid must be told or later searches
    // would look in the old place.
    w.grid_update(who);
}

void PortalBase::finish_level() {
    World& w = world();
    GameCont* gc = run(w);
    if (gc) gc->level_end = 1;
    // With nobody left the run is still marked as ended, but the room does not restart here.
    if (!w.exists<Player>()) return;
    // The level change goes out before the restart, while this room's state still stands.
    if (gc && w.exists<CoopController>()) send_level_change(w, *gc);
    w.activate_all();
    w.room_restart();
}

// ---------------------------------------------------------------- Portal

PortalBase::Looks Portal::looks() const {
    // The three types share one spawn sprite. That matters because open_level_exit sets the type
    // only after the portal is created, when the spawn look has already been chosen.
    if (type == portal_type::police) return {"sprPortalSpawn", "sprPopoPortal", "sprPopoPortalDisappear"};
    if (type == portal_type::proto) return {"sprPortalSpawn", "sprProtoPortal", "sprProtoPortalDisappear"};
    return {"sprPortalSpawn", "sprPortal", "sprPortalDisappear"};
}

void Portal::create() {
    World& w = world();
    const GameCont* gc = run(w);
    // The oasis has its own opening sound and starts no loop. Stopping the loop later is done
    // without checking which case applied.
    if (gc && gc->area == area::oasis) {
        snd_play(w, "sndOasisPortal");
    } else {
        snd_play(w, "sndPortalOpen");
        snd_loop(w, snd_named(w, "sndPortalLoop"));
    }
    open_common(true);
    open_chests();
    const Player* first = w.first<Player>();
    if (first && first->race == character::rogue) {
        // The police follow the rogue.
        for (int i = 0; i < 2; ++i) w.create<ROVUSpawn>(x, y);
        if (GameCont* g = run(w)) g->popolevel -= 1.5;
    }
}

void Portal::open_chests() {
    World& w = world();
    GameCont* gc = run(w);
    if (w.exists<Player>()) {
        for (WeaponChest* c : near<WeaponChest>(w, *this, kChestReach)) {
            // The two big kinds are found among the weapon chests and give three weapons, others
            // one. The offset of up to 1 px on each axis keeps the three from lying on exactly the
            // same spot.
            const bool big = c->is<BigWeaponChest>() || c->is<CursedBigChest>();
            const double curse = c->curse;
            for (int i = 0; i < (big ? 3 : 1); ++i) {
                chest_weapon(w, *c, c->x + w.rand.random_range(-1, 1), c->y + w.rand.random_range(-1, 1), curse);
                if (curse != 0 && c->is<CursedBigChest>())
                    snd_play_pitch(w, "sndCursedChest", 0.5);
                else if (curse != 0)
                    snd_play(w, "sndCursedChest");
                snd_play(w, big ? "sndBigWeaponChest" : "sndWeaponChest");
            }
            c->instance_destroy();
            // Opening a weapon chest through the portal resets the run's nochest count, just
            // inside the branch that needs a player.
            if (gc) gc->nochest = 0;
        }
    }
    // Supply chests open even when no player is left, unlike the weapon chests above.
    open_supply_chests(w, *this, kChestReach);
    // These chests are handed to each rogue as if he had touched them. One rogue may use a chest
    // up, so the next checks that it still exists.
    const auto rogue_chests = near<RogueChest>(w, *this, kChestReach);
    w.with<Player>([&](Player& p) {
        if (p.race != character::rogue) return;
        for (RogueChest* c : rogue_chests)
            if (c->exists()) c->on_player(p);
    });
}

void Portal::step() {
    World& w = world();
    // The portal gives way to these three and leaves at once, without closing and without ending
    // the level.
    if (w.exists<NothingInactive>() || w.exists<BecomeNothing>() || w.exists<NothingDeath>()) {
        instance_destroy();
        return;
    }
    if (Player* first = w.first<Player>()) {
        image_xscale = first->x < x ? -1 : 1;
        if (is_open()) {
            w.with<WepPickup>([&](WepPickup& pick) {
                // Weapons are measured from position to position and need a clear line, so a wall
                // between them and the portal holds them back.
                if (point_distance(pick.x, pick.y, x, y) >= kWeaponReach || !in_sight(pick)) return;
                pull(pick, kWeaponPull);
                pick.image_angle -= 15 * pick.rotspeed;
            });
            w.with<Player>([&](Player& p) {
                // Players are measured by the gap between collision boxes. A gap of 20 px gives a
                // pull of 5 with spin and hurt look, a gap of 40 a pull of 2 with neither.
                const double d = w.distance_to_object(p, *this);
                if (d <= kPlayerNear && in_sight(p)) {
                    pull(p, kPlayerPullNear);
                    p.angle -= 30 * p.right;
                    player_touch_looks(p);
                } else if (d <= kPlayerFar && in_sight(p)) {
                    pull(p, kPlayerPullFar);
                } else if (p.roll == 0) {
                    p.angle = 0;
                }
            });
        }
    }
    step_common();
}

void Portal::on_player(Player& p) {
    World& w = world();
    p.inframes = 30;
    // A lower depth draws in front, so the player appears over the portal.
    p.depth = depth - 1;
    // One touch each: the player passes through until the next level.
    p.mask_index = sprite_named(w, "mskNone");
    // In co-op a later player still gets the protection and the empty mask above, but does not
    // restart the countdown.
    if (endgame != kUntouched) return;
    // Of these 90 frames the countdown uses 31, which leaves about 59 for the closing animation
    // before the alarm would step in.
    alarm_[1] = kFallback;
    if (p.race == character::robot && p.ultra > 0) robot_eats(p);
    snd_play(w, "sndPortalTouch");
    endgame = kCloseAfterTouch;
}

void Portal::robot_eats(Player& robot) {
    World& w = world();
    const GameCont* gc = run(w);
    const double crown = gc ? gc->crown : crown::none;
    const Player* first = w.first<Player>();
    // A snapshot is walked because the loop creates instances. Hidden and inactive weapons are
    // passed over.
    for (Instance* i : w.snapshot(WepPickup::static_type())) {
        if (!i->exists() || !i->is_active() || !i->visible) continue;
        auto& pick = static_cast<WepPickup&>(*i);
        // The name must begin with GOLD; the word further inside does not count. Such a weapon
        // gives four extra pickups at the portal, weighed by the first player's health.
        if (pick.name.rfind("GOLD", 0) == 0)
            for (int k = 0; k < 4; ++k) need_pickup(w, x, y, first ? first->hp : 0);
        w.create<RobotEat>(pick.x, pick.y)->image_xscale = w.rand.choose({1.0, -1.0});
        w.with<Player>([&](Player& p) {
            need_pickup(w, p.x, p.y, p.hp);
            if (skill_get(gc ? &gc->skills : nullptr, mutation::halvorax_butt)) {
                w.create<AmmoPickup>(p.x, p.y);
                snd_play(w, "sndRobotEatButt");
            } else {
                snd_play(w, "sndRobotEat");
            }
        });
        // REGURGITATE: sometimes a chest comes back up.
        if (robot.ultra != 2 || !(w.rand.random(1) < 0.4)) continue;
        const bool love = crown == crown::love;
        // At 2 of 8 health the first draw succeeds three times in four and the second two in
        // three, so health comes up half the time. The rest splits evenly between ammunition and
        // weapons. CROWN OF LOVE turns each outcome into ammunition.
        const bool health = first && w.rand.random(first->max_hp) > first->hp && w.rand.random(3) < 2;
        if (health && !love)
            w.create<HealthChest>(robot.x, robot.y);
        else if (health || love || w.rand.random(1) < 0.5)
            w.create<AmmoChest>(robot.x, robot.y);
        else
            w.create<WeaponChest>(robot.x, robot.y);
    }
}

void Portal::alarm(int n) {
    if (n != 1) return;
    // The closing fallback: no level change message, no reload cut, no
    // sword check.
    World& w = world();
    if (GameCont* gc = run(w)) gc->level_end = 1;
    w.activate_all();
    w.room_restart();
}

void Portal::animationEnd() {
    World& w = world();
    // Unset and plain have the same looks, so settling the type here changes nothing on screen.
    if (type == portal_type::unset) type = portal_type::plain;
    if (shows(*this, looks().spawn)) {
        spawn_done();
        return;
    }
    // The open animation loops and ends many times; those ends stop here.
    if (!is_closing()) return;
    w.with<Player>([](Player& p) {
        // A long reload is cut to 1, while a shorter one is kept, so no player enters the next
        // level with a long wait.
        p.reload = std::min(p.reload, 1.0);
        p.breload = std::min(p.breload, 1.0);
    });
    snd_stop(w, snd_named(w, "sndPortalLoop"));
    GameCont* gc = run(w);
    if (gc && w.exists<Player>() && gc->area == area::desert) {
        bool sword = false;
        // The search has to come before finish_level, which restarts the room. One match is
        // enough, and later pickups cannot clear it.
        w.with<WepPickup>([&](WepPickup& p) { sword = sword || p.wep == weapon::chicken_sword; });
        if (sword) gc->blacksword = 1;
    }
    finish_level();
    instance_destroy();
}

// A restart by the alarm skips the closing branch of animationEnd, so the loop is stopped here as
// well.
void Portal::roomEnd() { snd_stop(world(), snd_named(world(), "sndPortalLoop")); }

// ---------------------------------------------------------------- BigPortal

PortalBase::Looks BigPortal::looks() const {
    return {"sprBigPortalSpawn", "sprBigPortal", "sprBigPortalDisappear"};
}

void BigPortal::create() {
    World& w = world();
    snd_play(w, "sndPortalOpen");
    snd_loop(w, snd_named(w, "sndPortalLoop"));
    // Here the walls within 12 px are broken directly, without a PortalClear.
    open_common(false);
    open_chests();
}

void BigPortal::open_chests() {
    World& w = world();
    if (w.exists<Player>()) {
        for (WeaponChest* c : near<WeaponChest>(w, *this, kBigChestReach)) {
            // Each weapon chest gives one weapon here, whatever its size, and at its exact
            // position.
            chest_weapon(w, *c, c->x, c->y, c->curse);
            snd_play(w, "sndWeaponChest");
            c->instance_destroy();
        }
    }
    open_supply_chests(w, *this, kBigChestReach);
}

void BigPortal::step() {
    World& w = world();
    if (Player* first = w.first<Player>()) {
        image_xscale = first->x < x ? -1 : 1;
        if (is_open()) {
            w.with<WepPickup>([&](WepPickup& pick) {
                // Sight is the only limit: there is no reach, so a weapon across the room is
                // pulled if no wall stands between.
                if (!in_sight(pick)) return;
                pull(pick, kBigWeaponPull);
                pick.image_angle -= 15 * pick.rotspeed;
            });
            w.with<Player>([&](Player& p) {
                if (!in_sight(p)) {
                    if (p.roll == 0) p.angle = 0;
                    return;
                }
                pull(p, kBigPlayerPull);
                // Renewed on every frame in sight, the protection lasts up to 10 frames after the
                // pull stops.
                p.inframes = 10;
                p.depth = -9;
                player_touch_looks(p);
                if (p.maxspeed <= 5) p.angle -= 30 * p.right;
            });
        }
    }
    step_common();
}

void BigPortal::on_player(Player&) {
    // No alarm is set here, so this portal ends the level only through its closing animation.
    if (endgame != kUntouched) return;
    snd_play(world(), "sndPortalTouch");
    endgame = kCloseAfterTouch;
}

void BigPortal::animationEnd() {
    World& w = world();
    if (shows(*this, looks().spawn)) {
        spawn_done();
        return;
    }
    if (!is_closing()) return;
    bool cursed = false;
    w.with<Player>([&](Player& p) {
        p.reload = p.breload = 0;
        // The curses are noted before they are cleared, and over all players, so the sound plays
        // once however many were cursed.
        cursed = cursed || p.curse != 0 || p.bcurse != 0;
        p.curse = p.bcurse = 0;
    });
    if (cursed) snd_play(w, "sndUncurse");
    snd_stop(w, snd_named(w, "sndPortalLoop"));
    finish_level();
    instance_destroy();
}

// ---------------------------------------------------------------- PortalShock

void PortalShock::create() {
    sprite_index = sprite_named(world(), "sprPortalShock");
    image_speed = kAnimSpeed;
}

// This spares no team, unlike the sweep in open_common, and repeats each frame, so shots fired
// while the wave plays vanish too. Their destroy code is not run.
void PortalShock::step() { world().destroy_all(projectile::static_type(), false); }

void PortalShock::on_prop(prop& p) { p.hp = 0; }

void PortalShock::animationEnd() { instance_destroy(); }

// ---------------------------------------------------------------- opening an exit

Instance* open_level_exit(World& w, double x, double y) {
    const GameCont* gc = run(w);
    // Without run state the area counts as the desert, which leads to a plain portal.
    const double a = gc ? gc->area : area::desert;
    if (a == area::night) return w.create<Nothing2Appear>(x, y);
    Portal* p = w.create<Portal>(x, y);
    p->type = a == area::headquarters ? portal_type::police : portal_type::plain;
    return p;
}

} // namespace hvx
