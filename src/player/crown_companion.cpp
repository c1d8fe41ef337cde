/*
 * Moves a crown around the first player as a loose companion. dress reads the run's crown number
 * and picks the matching sprites; create, and later alarm 2, call it. Alarm 0 refreshes the target
 * point near the player, alarm 1 turns that target into short bursts of motion, and step caps the
 * speed and pulls the crown back when it strays too far. The alarms share targetx, targety and
 * walk with step, so a new movement rule has to respect all three.
 */
#include "player/crown_companion.h"

#include "core/progress.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "run/game_cont.h"
#include "run/tiles.h"

namespace hvx {

HVX_REGISTER(Crown)
HVX_FIELDS(Crown, t) {
    t.whole("crown", &Crown::crown, 0, kCrownMax)
        .flag("is_new", &Crown::is_new)
        .asset("spr_idle", &Crown::spr_idle)
        .asset("spr_walk", &Crown::spr_walk)
        .number("targetx", &Crown::targetx)
        .number("targety", &Crown::targety)
        .number("walk", &Crown::walk);
}
HVX_COLLISION(Crown, Wall, on_wall)
HVX_COLLISION(Crown, hitme, on_hitme)

namespace {
constexpr double kLeash = 96;
constexpr double kSpawnX = 10016, kSpawnY = 10016;
} // namespace

// With no GameCont the crown keeps the number it already had. That number goes into the sprite
// names, so crown 2 looks up sprCrown2Idle and sprCrown2Walk.
void Crown::dress() {
    World& w = world();
    if (const GameCont* gc = game_cont(w)) crown = gc->crown;
    spr_idle = sprite_named(w, "sprCrown" + number_text(crown) + "Idle");
    spr_walk = sprite_named(w, "sprCrown" + number_text(crown) + "Walk");
    sprite_index = spr_idle;
}

void Crown::create() {
    World& w = world();
    persistent = true;
    is_new = 1;
    const Player* p = w.first<Player>();
    targetx = p ? p->x : kSpawnX;
    targety = p ? p->y : kSpawnY;
    image_speed = 0.4;
    friction = 0.2;
    walk = 0;
    dress();
    alarm_[0] = w.rand.irandom_range(30, 120);
    alarm_[1] = w.rand.irandom_range(10, 20);
}

void Crown::alarm(int n) {
    World& w = world();
    if (n == 0) {
        // With no player left the old target stands, so the crown keeps wandering around the last
        // known spot.
        if (const Player* p = w.first<Player>()) {
            targetx = p->x + w.rand.random_range(-32, 32);
            targety = p->y + w.rand.random_range(-32, 32);
        }
        alarm_[0] = w.rand.irandom_range(10, 50);
    } else if (n == 1) {
        alarm_[1] = w.rand.irandom_range(20, 40);
        const double d = point_distance(x, y, targetx, targety), to = point_direction(x, y, targetx, targety);
        // The far limit is redrawn between 24 and 72 each time, so the pull grows with distance:
        // at 100 it always passes, at 40 only when the draw is under 16, one time in three. A
        // further four in five chance applies, and a failed roll falls through to the later
        // branches.
        if (d > 24 + w.rand.random(48) && w.rand.random(5) < 4) {
            motion_add(to + w.rand.random_range(-45, 45), 2);
            // Halving the wait from 20-40 to 10-20 steps makes a crown that is catching up decide
            // again sooner.
            alarm_[1] /= 2;
            walk = w.rand.irandom_range(10, 30);
        } else if (d < 24 && w.rand.random(5) < 4) {
            motion_add(to + 180 + w.rand.random_range(-45, 45), 2);
            walk = w.rand.irandom_range(5, 25);
        } else if (w.rand.random(2) < 1) {
            motion_add(w.rand.random(360), 2);
            walk = w.rand.irandom_range(5, 15);
        }
        // Only a crown already in motion reacts to others, so one at rest stays put even beside an
        // enemy.
        if (speed > 0) {
            if (Instance* e = w.nearest<enemy>(x, y); e && point_distance(x, y, e->x, e->y) < 48)
                motion_add(point_direction(e->x, e->y, x, y), 2);
            if (Player* p = w.nearest<Player>(x, y)) motion_add(p->direction, 1);
        }
    } else if (n == 2) {
        // Placed by the generator: shown a frame later, as the run wears it now.
        visible = true;
        dress();
    }
}

void Crown::step() {
    World& w = world();
    const Player* p = w.first<Player>();
    // Past the leash the path step heads for the target point, not the player, so it can end up to
    // 32 off on each axis.
    if (p && point_distance(x, y, p->x, p->y) > kLeash) {
        if (speed > 3) speed = 3;
        w.mp_potential_step(*this, targetx, targety, 1);
    } else if (speed > 2) {
        speed = 2;
    }
    if (walk > 0) {
        walk -= 1;
        // Added after the cap above, so a walking crown near the player can leave this step at 3,
        // and the next step trims it to 2 again.
        motion_add(direction, 1);
    }
    sprite_index = speed > 0 ? spr_walk : spr_idle;
}

// The crown persists between rooms, so it is hidden here and stays so until alarm 2 shows it
// again.
void Crown::roomEnd() { visible = false; }

void Crown::on_wall(Wall&) {
    World& w = world();
    w.move_bounce_solid(*this);
    w.mp_potential_step(*this, targetx, targety, 1);
}

void Crown::on_hitme(hitme& o) { push_away(*this, o.x, o.y, 0.5); }

} // namespace hvx
