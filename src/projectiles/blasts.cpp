/*
 * Creates the blasts and settles what they do to targets, walls, shots and each other.
 * Explosion::make() gives the plain, green and police blasts their look, smoke, team and killer
 * mark, while the small and the blood blast build their own. Contact drives the rest: targets are
 * hurt and pushed away from the centre, and overlapping blasts of a kind move apart. make() writes
 * team and hit_id, so a member that wants other values must set them after it.
 */
#include "projectiles/blasts.h"

#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/grenades.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

#include <vector>

namespace hvx {

HVX_REGISTER(Explosion)
HVX_FIELDS(Explosion, t) {
    blast_fields(t);
}
HVX_COLLISION(Explosion, hitme, on_hitme)
HVX_COLLISION(Explosion, Wall, on_wall)
HVX_COLLISION(Explosion, Explosion, on_blast)
HVX_REGISTER(SmallExplosion)
HVX_REGISTER(GreenExplosion)
HVX_REGISTER(PopoExplosion)
HVX_COLLISION(PopoExplosion, projectile, on_projectile)
HVX_REGISTER(MeatExplosion)
HVX_FIELDS(MeatExplosion, t) {
    blast_fields(t);
}
HVX_COLLISION(MeatExplosion, hitme, on_hitme)
HVX_COLLISION(MeatExplosion, projectile, on_projectile)
HVX_COLLISION(MeatExplosion, MeatExplosion, on_meat)

namespace {
constexpr SoundId kSndMeat = 165;
constexpr double kCap = 16;

} // namespace

// ---- What every blast shares.

void BlastBody::dust_ring(int n, double spd) {
    // The puffs share one random start and lie 360 / n apart, so a ring of 20 has one every 18
    // degrees.
    World& w = world();
    ang = w.rand.random(360);
    for (int i = 0; i < n; ++i, ang += 360.0 / n) puff<Dust>(w, x, y, ang, spd);
}

void BlastBody::scorch() {
    World& w = world();
    if (w.collision_point(x, y, Floor::static_type())) w.create<Scorch>(x, y);
}

void BlastBody::part_from(double ox, double oy, double by) {
    dir = point_distance(ox, oy, x, y) > 0 ? point_direction(ox, oy, x, y) : world().rand.random(360);
    x += lengthdir_x(by, dir);
    y += lengthdir_y(by, dir);
}

// ---- The family.

void Explosion::make(const char* sprite, bool extras) {
    World& w = world();
    sprite_index = sprite_of(w, sprite);
    image_speed = 0.4;
    hit_id = sprite_index;
    // (-2, 2] on each axis, then whole pixels.
    x = round_even(x + 2 - w.rand.random(4));
    y = round_even(y + 2 - w.rand.random(4));
    puffs<Smoke>(10, 2, 5);
    dust_ring(20, 6);
    team = team::all;
    const GameCont* gc = game_cont(w);
    // SmallExplosion::create() does not go through make(), so these three cannot spawn extras of
    // their own.
    if (extras && w.exists<Player>() && gc && gc->crown == crown::death) {
        for (int i = 0; i < 3; ++i) {
            const double a = w.rand.random(360);
            auto* s = w.create<SmallExplosion>(x + lengthdir_x(12, a), y + lengthdir_y(12, a));
            // Replaces the mark the small blast gave itself, so its kills carry the sprite of the
            // blast that spawned it.
            s->hit_id = hit_id;
            s->team = team;
        }
    }
    view_shake(w, 7);
    scorch();
}

void Explosion::create() {
    dmg = 5;
    make("sprExplosion", true);
}

void Explosion::on_hitme(hitme& t) {
    if (t.team == team || t.inframes > 0) return;
    const bool immune = boiling_immune(t);
    // An immune target that shows its own hurt is left alone entirely. Another immune one is still
    // pushed, and hurt_floored() is told of the immunity.
    if (immune && shows_own_hurt(t)) return;
    snd_play_hit(*this, t.snd_hurt, 0.2);
    hurt_floored(t, dmg, immune);
    if (!immune && t.is<Player>()) t.last_hit = hit_id;
    // Passes 0 because hurt_floored() was already given dmg; passing it again would charge the
    // target twice.
    projectile::hurt(t, 0);
    push_from(t, x, y, 3);
    cap_speed(t);
    view_shake(world(), 1);
}

// Marks the target before the inframes and team tests, whereas Explosion::on_hitme() writes
// last_hit after them and just for a Player who is not immune.
void Explosion::heavy_hit(hitme& t) {
    mark_last_hit(t, team, hit_id);
    if (t.inframes > 0 || t.team == team) return;
    snd_play_hit(*this, t.snd_hurt, 0.2);
    hurt_floored(t, dmg, boiling_immune(t));
    projectile::hurt(t, 0);
    push_from(t, x, y, 6);
    cap_speed(t);
}

void Explosion::on_wall(Wall& w) { break_wall(w); }

void Explosion::on_blast(Explosion& other) {
    // Every wall under a blast that meets another becomes floor.
    World& w = world();
    // The list is gathered before the first wall breaks, so each entry is checked again before
    // use.
    for (Instance* wall : w.instance_place_list(*this, x, y, Wall::static_type()))
        if (wall->exists()) break_wall(static_cast<Wall&>(*wall));
    // The walls are broken by now, but a police blast pushes nothing aside. A small one moves this
    // blast 1 px, another kind 6 px.
    if (other.is<PopoExplosion>()) return;
    part_from(other.x, other.y, other.is<SmallExplosion>() ? 1 : 6);
}

void SmallExplosion::create() {
    World& w = world();
    dmg = 5;
    sprite_index = sprite_of(w, "sprSmallExplosion");
    image_speed = 0.4;
    hit_id = kSprSmallExplosion;
    x += w.rand.random_range(-2, 2);
    y += w.rand.random_range(-2, 2);
    puffs<Smoke>(3, 1, 3);
    dust_ring(5, 6);
    team = team::all;
    view_shake(w, 3);
}

// Takes the place of Explosion::on_blast(), so a small blast breaks no walls on contact and reacts
// to its own kind alone.
void SmallExplosion::on_blast(Explosion& other) {
    if (!other.is<SmallExplosion>()) return;
    World& w = world();
    if (point_distance(other.x, other.y, x, y) == 0) {
        part_from(other.x, other.y, 4);
        return;
    }
    dir = point_direction(other.x, other.y, x, y);
    // x and y draw their jitter of up to 1 degree separately, so two blasts do not keep sliding
    // along exactly the same line.
    x += lengthdir_x(4, dir + w.rand.random_range(-1, 1));
    y += lengthdir_y(4, dir + w.rand.random_range(-1, 1));
}

void GreenExplosion::create() {
    dmg = 12;
    make("sprGreenExplosion", true);
}

void PopoExplosion::create() {
    World& w = world();
    dmg = 8;
    // Passing false leaves out the crown's three extra blasts. The smoke, dust, shake and scorch
    // below come on top of those made here.
    make("sprPopoExplo", false);
    image_speed = 0.4;
    puffs<Smoke>(10, 1, 3);
    dust_ring(20, 6);
    view_shake(w, 7);
    scorch();
    team = team::police;
    hit_id = kSprPopoExplo;
}

void PopoExplosion::on_projectile(projectile& shot) {
    // Grenades of the derived kinds burst by their own blast contact.
    if (shot.team == team || shot.typ == projectile_kind::untouched) return;
    // The exact type is compared, so a plain Grenade gets past this line and is destroyed; types
    // derived from it are spared.
    if (shot.is<Grenade>() && &shot.object_type() != &Grenade::static_type()) return;
    shot.instance_destroy();
}

// ---- The blood blast.

void MeatExplosion::create() {
    World& w = world();
    sprite_index = sprite_of(w, "sprMeatExplosion");
    image_speed = 0.4;
    dmg = 4;
    ang = w.rand.random(360);
    for (int i = 0; i < 6; ++i, ang += 60) puff<Smoke>(w, x, y, ang, w.rand.random_range(4, 5));
    snd_play_hit(*this, kSndMeat, 0.2);
    view_shake(w, 6);
    team = team::players;
}

void MeatExplosion::on_hitme(hitme& t) {
    if (t.team == team || t.inframes > 0) return;
    snd_play_hit(*this, t.snd_hurt, 0.2);
    projectile::hurt(t, dmg);
    // Without this the blast would deal its 4 damage in every frame of overlap.
    t.inframes = 5;
    push_from(t, x, y, 4);
    view_shake(world(), 2);
}

void MeatExplosion::on_projectile(projectile& shot) {
    if (shot.team != team && shot.typ != projectile_kind::untouched) shot.instance_destroy();
}

// Blood blasts dropped close together spread out by 8 px per contact instead of piling up on one
// spot.
void MeatExplosion::on_meat(MeatExplosion& other) { part_from(other.x, other.y, 8); }

} // namespace hvx
