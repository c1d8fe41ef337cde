/*
 * Moves chunks of broken wall from their throw to their end. Create picks the picture, flings the
 * chunk and sets two alarms, one for its life and one for its dust; walls and struck bodies then
 * halve its speed, while explosions add to it.
 */
#include "world/debris.h"

#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/char_select.h"
#include "frontend/menu_gen.h"
#include "player/hitme.h"
#include "projectiles/blasts.h"
#include "run/tiles.h"
#include "world/puffs.h"
#include "world/world_rules.h"

#include <string>

namespace hvx {

HVX_REGISTER(Debris)
HVX_FIELDS(Debris, t) {
    t.number("size", &Debris::size);
}
HVX_COLLISION(Debris, Explosion, on_explosion)
HVX_COLLISION(Debris, Wall, on_wall)
HVX_COLLISION(Debris, hitme, on_hitme)

void Debris::create() {
    World& w = world();
    const bool menu = w.exists<MenuGen>() || w.exists<Menu>();
    // The menus, and a run area below 0, use the debris of area 0.
    const double area = menu || run_area(w) < 0 ? 0 : run_area(w);
    sprite_index = sprite_named(w, "sprDebris" + std::to_string(static_cast<long long>(area)));
    size = 1;
    if (particles_off(w)) {
        visible = false;
        return;
    }
    RuntimeRandom& r = w.rand;
    friction = 0.2;
    image_speed = 0;
    image_index = r.irandom(3);
    image_angle = r.random(360);
    fling(*this, 6 + r.random(2));
    alarm_[0] = 200 + r.random(90);
    // Divides by the speed, so it must follow the fling. At speed 7 the first puff comes within 1
    // + 10/7, about 2.4 steps.
    alarm_[1] = r.random(10) / speed + 1;
}

void Debris::destroy() { world().create<Dust>(x, y); }

void Debris::alarm(int n) {
    World& w = world();
    if (n == 0) {
        instance_destroy();
    } else if (n == 1 && speed > 0) {
        w.create<Dust>(x, y);
        // Slower chunks puff less often. One that has stopped does not set the alarm again, and
        // the test above keeps the division off zero.
        alarm_[1] = w.rand.random(20) / speed + 1;
    }
}

void Debris::on_explosion(Instance& blast) {
    motion_add(point_direction(blast.x, blast.y, x, y), 3);
    if (speed > 9) speed = 9;
}

void Debris::on_wall(Instance&) {
    world().move_bounce_solid(*this);
    speed *= 0.5;
    if (speed < 0.01) instance_destroy();
}

void Debris::on_hitme(hitme& other) {
    // A body still showing its hurt sprite is spared, so one contact does not hurt it every step.
    const bool hurt_showing = other.spr_hurt >= 0 && other.sprite_index == other.spr_hurt;
    if (!(size >= other.size - 1 && speed > 2 && !hurt_showing)) return;
    // Speed 4 gives 1.4, rounded to 1 damage; speed 8 gives 1.8, rounded to 2.
    other.hp -= round_even(1 + speed / 10);
    show_hurt(other);
    other.motion_add(direction, speed / 2);
    speed /= 2;
}

} // namespace hvx
