/*
 * A roaming enemy whose alarm 1 chooses between walking, closing in and firing a beam, while
 * user(0) carries the choice out step by step. The beam uses ammo as its timer and pays for its
 * bullets from raddrop; charge grows for as long as it lasts, so the beam becomes wider and
 * denser.
 */
#include "bosses/horror.h"

#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/unlocks.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/rad_chest.h"

namespace hvx {

HVX_REGISTER(HostileHorror)
HVX_FIELDS(HostileHorror, t) {
    t.number("gunoffset", &HostileHorror::gunoffset, -10, 10)
        .number("charge", &HostileHorror::charge, 0, kAnyNumber)
        .whole("fired", &HostileHorror::fired, 0, kAnyNumber);
}

namespace {

constexpr EnemyRow kHorror{
    .hp = 60,
    .rads = 90,
    .bite = 4,
    .size = 5,
    .sprites = {.idle = "sprHostileHorrorIdle",
                .walk = "sprHostileHorrorWalk",
                .hurt = "sprHostileHorrorHurt",
                .dead = "sprHostileHorrorDead"},
    .shadow = "sprShadowBig",
    .shadow_y = 8,
};

} // namespace

void HostileHorror::create() {
    World& w = world();
    create_with(kHorror);
    snd_hurt = snd_named(w, "sndHostileHorrorHurt");
    snd_dead = snd_named(w, "sndHostileHorrorDead");
    walk = 0;
    gunangle = r(360);
    gunoffset = 0;
    ammo = 0;
    charge = fired = 0;
    alarm_[3] = 10;
    alarm_[1] = 60 + r(10);
    w.create<PortalClear>(x, y);
}

void HostileHorror::alarm(int n) {
    switch (n) {
    case 1:
        decide();
        break;
    case 3:
        // Its health left: the canisters go without their rads.
        world().with<RadChest>([](RadChest& c) { c.instance_destroy(); });
        break;
    default:
        enemy::alarm(n);
    }
}

void HostileHorror::decide() {
    World& w = world();
    alarm_[1] = 10 + r(10);
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (one_in(10)) {
            wander(20 + r(10));
            gunangle = direction;
            face_motion();
        }
        return;
    }
    if (!in_sight(*t) && !one_in(6)) {
        if (one_in(4)) {
            motion_add(r(360), 0.4);
            walk = 20 + r(10);
            face_motion();
        }
        return;
    }
    const double d = dist(*t);
    if (d > 48 || (one_in(8) && raddrop > 0)) {
        // The chance falls with distance: 1 in 3 at 100, 1 in 5 at 300.
        if (w.rand.random(1) < 1 / (2 + d / 100)) {
            if (ammo > 0) w.create<PortalClear>(x, y);
            // Refilling a beam that is still running keeps its charge, since user() clears that
            // only once ammo is spent.
            ammo = kBeamFrames;
            aim(*t);
            // Drawn once per beam: fire_frame adds it to the fresh angle each time, so the beam
            // tracks the target with a steady error.
            gunoffset = pm(10);
        } else if (r(4) < 3) {
            walk_to(toward(*t) + w.rand.choose({1.0, -1.0}) * w.rand.random_range(40, 100), 20 + r(10));
            aim(*t);
        }
    } else {
        walk_to(toward(*t), 20 + r(10));
        aim(*t);
    }
    face(*t);
}

void HostileHorror::user(int n) {
    if (n != 0) return;
    if (walk > 0) {
        motion_add(direction, 0.8);
        walk -= 1;
    }
    if (speed > 4.5) speed = 4.5;
    if (ammo > 0) fire_frame();
    if (ammo <= 0) charge = fired = 0;
}

void HostileHorror::fire_frame() {
    World& w = world();
    if (const Player* t = target_player()) gunangle = toward(*t) + gunoffset;
    // The count climbs with the beam: one bullet at charge 0, two at 1, three at 2.
    const double shots = round_even(charge + 1);
    // A frame that cannot pay for all its bullets fires none, yet still uses up ammo and raises
    // charge.
    if (raddrop >= shots) {
        raddrop -= shots;
        const double spread = 2 + charge;
        for (int i = 0; i < shots; ++i) {
            auto& b = shot<HorrorBullet>(gunangle, 12);
            b.x += w.rand.random_range(-spread, spread);
            b.y += w.rand.random_range(-spread, spread);
        }
    }
    // Counted in whole frames, so the growth never drifts off its tenths.
    fired += 1;
    charge = fired / 10;
    ammo -= 1;
}

void HostileHorror::destroy() {
    World& w = world();
    w.create<PortalClear>(x, y);
    raddrop += 25;
    // Read before the base's destroy runs, which already finds the extra 25 in raddrop. Removal
    // with more than 0.5 health left unlocks nothing.
    const bool killed = hp <= 0.5;
    enemy::destroy();
    if (killed) unlock_horror_defeated(w);
}

} // namespace hvx
