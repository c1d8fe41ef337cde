/*
 * Supplies the building blocks that a shot's own hit, wall and step handlers call: tests on the
 * target, the damage record, knock-back and endings. The tests change nothing, while the hurt and
 * push helpers write straight to the target, so a handler has to run its tests first. The free
 * functions do similar work for callers outside the class, and add damage with a floor, wall
 * breaking, and sprite and mutation lookups.
 */
#include "projectiles/projectile.h"

#include "core/utils.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(projectile)
HVX_FIELDS(projectile, t) {
    t.asset("hit_id", &projectile::hit_id)
        .number("team", &projectile::team, -1, 3)
        .whole("typ", &projectile::typ, 0, 2)
        .number("creator", &projectile::creator)
        .number("dmg", &projectile::dmg)
        .number("damage", &projectile::damage);
}

namespace {
constexpr SoundId kSndHitWall = 161;
}

// Clears the killer sprite and the firer, so whoever creates the shot must set them afterwards.
void projectile::create() {
    hit_id = -1;
    creator = noone;
}

bool projectile::other_side(const hitme& t) const { return t.team != team; }

bool projectile::may_hurt(const hitme& t) const { return other_side(t) && t.hp > 0; }

bool projectile::player_passes(const hitme& t) { return t.is<Player>() && t.inframes > 0; }

bool projectile::shows_hurt(const hitme& t) { return t.is<Player>() && t.sprite_index == t.spr_hurt; }

void projectile::mark_last_hit(hitme& t) const { hvx::mark_last_hit(t, team, hit_id); }

void projectile::hurt(hitme& t, double amount) {
    t.hp -= amount;
    t.sprite_index = t.spr_hurt;
    t.image_index = 0;
}

void projectile::hurt_sound(hitme& t) { snd_play_hit(*this, t.snd_hurt, 0.2); }

void projectile::push_plain(hitme& t, double k) const { t.motion_add(direction, k); }

void projectile::push_capped(hitme& t, double k) const { motion_addm(t, direction, k); }

void projectile::push_clamped(hitme& t, double k, double cap) const {
    // The cap is on the target's whole speed, not on the push: one already moving at 20 is brought
    // down to 16 by the default cap.
    t.motion_add(direction, k);
    if (t.speed > cap) t.speed = cap;
}

void projectile::push_radial(hitme& t, double k) const { push_from(t, x, y, k); }

void projectile::wall_death() {
    // x and y are read after the destroy call, so the object has to outlive it.
    instance_destroy();
    world().create<Dust>(x, y);
    snd_play_hit(*this, kSndHitWall, 0.2);
}

void projectile::frame_hold() {
    image_speed = 0;
    image_index = 1;
}

void projectile::euphoria_slow(bool team_counts) {
    World& w = world();
    // Each call multiplies again, so a second one would leave 0.64 of the speed.
    if (team_counts && w.exists<Player>() && run_has_skill(w, mutation::euphoria)) speed *= 0.8;
}

Instance* projectile::make_spark(const TypeInfo& kind, std::string_view sprite) {
    Instance* s = world().create_instance(kind, x, y);
    if (!sprite.empty()) s->sprite_index = sprite_of(world(), sprite);
    return s;
}

void mark_last_hit(hitme& t, TeamId team, double hit_id) {
    // A hit_id of 0 or less leaves the target's earlier record alone, which covers shots still
    // holding the -1 from create().
    if (t.team != team && t.inframes <= 0 && hit_id > 0) t.last_hit = hit_id;
}

void push_from(hitme& t, double fx, double fy, double k) { t.motion_add(point_direction(fx, fy, t.x, t.y), k); }

bool shows_own_hurt(const hitme& t) { return t.sprite_index == t.spr_hurt; }

bool boiling_immune(const hitme& t) { return t.is<Player>() && run_has_skill(t.world(), mutation::boiling_veins); }

// An immune target keeps at least 4 health: 6 less 5 gives 4, and at 4 or below nothing is taken.
void hurt_floored(hitme& t, double amount, bool immune) {
    if (!immune) t.hp -= amount;
    else if (t.hp > 4) t.hp = std::max(4.0, t.hp - amount);
}

void break_wall(Wall& wall) {
    // Position and world are taken before the wall is destroyed, because the FloorExplo goes on
    // the same spot.
    const double wx = wall.x, wy = wall.y;
    World& w = wall.world();
    wall.instance_destroy();
    w.create<FloorExplo>(wx, wy);
}

Instance* fling_rad(projectile& from, double kick) {
    World& w = from.world();
    Instance* r = w.create<Rad>(from.x, from.y);
    r->motion_add(from.direction, from.speed);
    r->motion_add(w.rand.random(360), kick);
    // The drag grows with the speed: 4.5 gets four cuts of a tenth and ends near 2.95, while a
    // speed below 1 is left as it is.
    for (double n = std::floor(r->speed); n > 0; --n) r->speed *= 0.9;
    return r;
}

bool chance_in(World& w, double n) { return w.rand.random(n) < 1; }

bool run_has_skill(World& w, MutationId id) {
    const GameCont* gc = game_cont(w);
    return gc && skill_get(&gc->skills, id);
}

double sprite_of(const World& w, std::string_view sprite) { return sprite_named(w, sprite); }

bool wears(const Instance& i, std::string_view sprite) {
    const double s = sprite_of(i.world(), sprite);
    // Without the s >= 0 test, an instance whose sprite_index is -1 would seem to wear a sprite
    // that was not found.
    return s >= 0 && i.sprite_index == s;
}

} // namespace hvx
