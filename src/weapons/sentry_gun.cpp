/*
 * Drives a thrown turret from one repeating alarm. `create` arms it; `alarm` re-arms it, picks a
 * target, fires and counts `ammo` down, while `step` watches `hp` and runs down the hurt frames.
 * Either `hp` or `ammo` reaching zero ends the turret through `instance_destroy`, and `destroy`
 * makes the drop.
 */
#include "weapons/sentry_gun.h"

#include "bosses/bosses.h"
#include "enemies/enemy.h"
#include "engine/fields.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "projectiles/bullets.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "weapons/weapon_names.h"
#include "weapons/weapon_table.h"
#include "world/drops.h"

#include <vector>

namespace hvx {

HVX_REGISTER(SentryGun)
HVX_FIELDS(SentryGun, t) {
    t.number("meleedamage", &SentryGun::meleedamage)
        .whole("ammo", &SentryGun::ammo, 0, kAnyNumber)
        .number("gunangle", &SentryGun::gunangle)
        .number("right", &SentryGun::right, -1, 1)
        .number("creator", &SentryGun::creator)
        .number("target", &SentryGun::target);
}
HVX_COLLISION(SentryGun, Wall, on_wall)

namespace {
constexpr int kShoot = 0;
constexpr SoundId kSndHurt = 219, kSndShot = 167, kSndRevolver = 147;
} // namespace

void SentryGun::create() {
    World& w = world();
    hitme::create();
    max_hp = hp = 10;
    meleedamage = 0;
    size = 1;
    ammo = 24;
    inframes = 0;
    snd_hurt = kSndHurt;
    gunangle = w.rand.random(360);
    right = w.rand.choose({-1.0, 1.0});
    // At 0.2 a frame, friction takes 6 off the speed in the 30 frames before the first shot.
    friction = 0.2;
    team = 2;
    const WeaponRow* row = weapon_row(weapon::sentry_gun);
    spr_idle = spr_hurt = sprite_index = row ? row->wep_sprt : -1;
    image_speed = 0;
    target = noone;
    // Friction stops its throw in 30 frames: then the first shot.
    alarm_[kShoot] = 30;
}

void SentryGun::step() {
    if (hp <= 0) instance_destroy();
    if (inframes > 0) inframes -= 1;
}

void SentryGun::alarm(int n) {
    if (n != kShoot) return;
    World& w = world();
    // Re-armed before the search, so a turret with nothing in sight looks again 5 frames later and
    // spends no ammunition.
    alarm_[kShoot] = 5;
    if (w.exists<enemy>()) {
        target = noone;
        // Candidates: every enemy and the awake dormant boss, if in sight.
        const Instance* best = nullptr;
        double best_d = 0;
        auto consider = [&](const Instance& c) {
            if (w.collision_line(c.x, c.y, x, y, Wall::static_type())) return;
            const double d = point_distance(x, y, c.x, c.y);
            // The strict comparison keeps the earlier candidate when two are equally far.
            if (!best || d < best_d) best = &c, best_d = d;
        };
        w.with<enemy>([&](enemy& e) { consider(e); });
        w.with<NothingInactive>([&](NothingInactive& b) {
            if (b.hitable == 1) consider(b);
        });
        if (best) {
            target = best->id;
            gunangle = point_direction(x, y, best->x, best->y);
            ammo -= 1;
            snd_play(w, kSndShot);
            snd_play(w, kSndRevolver);
            // The casing leaves about 100 degrees off the aim, on the side `right` picks: aim 30
            // with `right` 1 gives 105 to 155.
            eject_shell(w, x, y, gunangle + 100 * right + w.rand.random_range(-25, 25), w.rand.random_range(2, 4));
            auto* b = w.create<Bullet1>(x, y);
            b->motion_add(gunangle + w.rand.random_range(-6, 6), 16);
            // Must follow `motion_add`, which sets the direction copied here.
            b->image_angle = b->direction;
            b->team = team;
            view_shake(w, 2);
        }
    }
    // With a target always in sight, the 24th shot comes 30 + 23 * 5 = 145 frames after creation,
    // and the turret goes in that same alarm.
    if (ammo <= 0) instance_destroy();
}

void SentryGun::destroy() { scrDrop(*this, 16, 0); }

void SentryGun::on_wall(Wall&) { world().move_bounce_solid(*this); }

void SentryGun::draw() {
    if (Renderer* r = world().renderer; r && sprite_index >= 0)
        r->draw_sprite_ext(static_cast<int>(sprite_index), 0, x, y, right, 1, gunangle, c_white, 1);
}

} // namespace hvx
