/*
 * Runs what bullets do on creation, on contact and at their end. The collision lines hand each
 * contact to on_hitme, on_wall or on_projectile. Four player-side kinds share one hit in
 * PlayerBullet and differ through the constants rules() returns, while HorrorBullet, ROVUBullet
 * and AllyBullet each carry their own hit. Handlers first ask whether the target may be hurt, and
 * a bullet that is turned away flies on. The handlers and destroy() both leave sparks, so a spark
 * changed in one place does not change the other.
 */
#include "projectiles/bullets.h"

#include "engine/fields.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/recoil.h"
#include "projectiles/grenades.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/props.h"
#include "world/vault.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(Bullet1)
HVX_COLLISION(Bullet1, hitme, on_hitme)
HVX_COLLISION(Bullet1, Wall, on_wall)
HVX_REGISTER(UltraBullet)
HVX_COLLISION(UltraBullet, hitme, on_hitme)
HVX_COLLISION(UltraBullet, Wall, on_wall)
HVX_REGISTER(HeavyBullet)
HVX_COLLISION(HeavyBullet, hitme, on_hitme)
HVX_COLLISION(HeavyBullet, Wall, on_wall)
HVX_REGISTER(BouncerBullet)
HVX_FIELDS(BouncerBullet, t) {
    t.flag("bounce", &BouncerBullet::bounce);
}
// on_wall here is BouncerBullet's own, which hides the non-virtual one in PlayerBullet. A call
// through a PlayerBullet reference would skip the bounce.
HVX_COLLISION(BouncerBullet, hitme, on_hitme)
HVX_COLLISION(BouncerBullet, Wall, on_wall)
HVX_REGISTER(HorrorBullet)
HVX_COLLISION(HorrorBullet, hitme, on_hitme)
HVX_COLLISION(HorrorBullet, projectile, on_projectile)
HVX_COLLISION(HorrorBullet, Wall, on_wall)
HVX_REGISTER(ROVUBullet)
HVX_COLLISION(ROVUBullet, hitme, on_hitme)
HVX_COLLISION(ROVUBullet, Wall, on_wall)
HVX_REGISTER(AllyBullet)
HVX_COLLISION(AllyBullet, hitme, on_hitme)
HVX_COLLISION(AllyBullet, Wall, on_wall)

namespace {
constexpr SoundId kSndRecycle = 636;
// HorrorBullet counts down its life in slot 1, ROVUBullet its slowdown in slot 2.
constexpr int kEuphoriaAlarm = 2, kLifeAlarm = 1;
} // namespace

// ---- Bullet1 and its kin.

const BulletRules& Bullet1::rules() const {
    // In order: damage, refund, death spark, inframes on players only. A null spark leaves the
    // choice to destroy().
    static constexpr BulletRules r{3, 1, nullptr, false};
    return r;
}
const BulletRules& UltraBullet::rules() const {
    static constexpr BulletRules r{18, 2, "sprUltraBulletHit", false};
    return r;
}
const BulletRules& HeavyBullet::rules() const {
    static constexpr BulletRules r{7, 2, "sprHeavyBulletHit", false};
    return r;
}
const BulletRules& BouncerBullet::rules() const {
    static constexpr BulletRules r{4, 1, nullptr, true};
    return r;
}

void PlayerBullet::make(const char* sprite) {
    // The base creation runs first so that the values below stand over its own.
    projectile::create();
    hit_id = -1;
    typ = projectile_kind::deflected;
    sprite_index = sprite_of(world(), sprite);
}

// A refused target costs nothing: the bullet goes on with no sound, spark or refund. An accepted
// one ends it, so a HeavyBullet takes 7 once and may refund 2.
void PlayerBullet::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    const BulletRules& r = rules();
    hurt(t, r.damage);
    push_capped(t, 8);
    // BouncerBullet alone has the flag set: it gives a Player 5 inframes and leaves those of other
    // targets as they were.
    if (!r.inframes_on_players_only || t.is<Player>()) t.inframes = 5;
    t.last_hit = hit_id;
    hurt_sound(t);
    spark<BulletHit>();
    recycle_refund(*this, r.refund);
    instance_destroy();
}

void PlayerBullet::destroy() {
    // The police rifle's bullets are Bullet1 in the police look.
    const char* s = rules().death_spark;
    // The look counts only where the rules name no spark, so a HeavyBullet in the police sprite
    // would still leave its own.
    if (!s && wears(*this, "sprROVUBullet")) s = "sprROVUBulletHit";
    spark<BulletHit>(s ? s : "");
}

// Spins by its speed, 16 degrees a step at speed 16, so image_angle does not tell where it is
// heading.
void BouncerBullet::step() { image_angle += speed; }

void BouncerBullet::on_wall(Wall&) {
    // The first wall uses up the bounce and turns it; the next one kills it.
    if (bounce != 1) {
        wall_death();
        return;
    }
    bounce = 0;
    world().move_bounce_solid(*this);
    world().create<Dust>(x, y);
}

void recycle_refund(projectile& shot, double amount) {
    World& w = shot.world();
    // The tests run in order, so a random number is drawn only when a Player exists and the skill
    // is held.
    if (!w.exists<Player>() || !run_has_skill(w, mutation::recycle_glands) || !(w.rand.random(3) < 2)) return;
    w.with<Player>([&](Player& p) {
        const double most = p.weapons.typ_amax(ammo_type::bullets).value_or(0);
        double& a = p.ammo[static_cast<std::size_t>(ammo_type::bullets)];
        // Capped at the player's maximum: 99 of 100 plus a refund of 2 gives 100.
        a = std::min(a + amount, most);
    });
    const double dir = w.rand.random(360);
    eject_shell(w, shot.x, shot.y, dir, w.rand.random_range(1, 2));
    snd_play(w, kSndRecycle);
}

// ---- HorrorBullet.

void HorrorBullet::create() {
    projectile::create();
    typ = projectile_kind::destroyed;
    sprite_index = sprite_of(world(), "sprHorrorBullet");
    // Its life is 300 frames if nothing ends it sooner.
    alarm_[kLifeAlarm] = 300;
}

void HorrorBullet::alarm(int n) {
    if (n == kLifeAlarm) instance_destroy();
}

void HorrorBullet::on_hitme(hitme& t) {
    // Comes before the side and damage checks: the statue gets a Rad whoever fired, and is not
    // hurt.
    if (t.is<ProtoStatue>()) {
        world().create<Rad>(x, y);
        instance_destroy();
        return;
    }
    if (player_passes(t) || !may_hurt(t)) return;
    hurt(t, 2);
    // Adds up with each hit that counts: four of them from the players' side raise raddrop by 4.
    if (team == team::players) t.raddrop += 1;
    t.inframes = 5;
    t.last_hit = hit_id;
    push_capped(t, 2);
    hurt_sound(t);
    instance_destroy();
}

void HorrorBullet::on_projectile(projectile& other) {
    // Shots of different teams cancel one for one. A PopoNade or a shot of its own team leaves
    // both flying.
    if (other.team == team || other.is<PopoNade>()) return;
    other.instance_destroy();
    instance_destroy();
}

void HorrorBullet::on_wall(Wall&) {
    wall_death();
    if (team == team::players) return;
    fling_rad(*this, 8);
}

void HorrorBullet::destroy() {
    spark<BulletHit>(wears(*this, "sprHorrorBullet2") ? "sprHorrorBullet2Hit" : "sprHorrorBulletHit");
}

// ---- ROVUBullet.

void ROVUBullet::create() {
    projectile::create();
    typ = projectile_kind::deflected;
    dmg = 3;
    sprite_index = sprite_of(world(), "sprROVUBullet");
    // Left to the alarm because a firer sets team after creation, and alarm() chooses the slowdown
    // by team.
    alarm_[kEuphoriaAlarm] = 1;
}

void ROVUBullet::alarm(int n) {
    if (n == kEuphoriaAlarm) euphoria_slow(team != team::players);
}

void ROVUBullet::on_hitme(hitme& t) {
    // Done before the checks, so it happens even for a target the bullet then passes.
    mark_last_hit(t);
    if (player_passes(t) || !may_hurt(t)) return;
    if (t.is<Player>()) {
        // A player already showing hurt takes no damage or push, yet the bullet is still spent
        // below.
        if (!shows_hurt(t)) {
            hurt(t, dmg);
            hurt_sound(t);
            push_radial(t, 4);
        }
    } else {
        hurt_sound(t);
        hurt(t, dmg);
        push_plain(t, 4);
    }
    instance_destroy();
    spark<BulletHit>("sprROVUBulletHit");
}

void ROVUBullet::on_wall(Wall&) {
    wall_death();
    spark<BulletHit>("sprROVUBulletHit");
}

void ROVUBullet::destroy() { spark<EBulletHit>("sprROVUBulletHit"); }

// ---- AllyBullet.

void AllyBullet::create() {
    projectile::create();
    typ = projectile_kind::deflected;
    dmg = 3;
    sprite_index = sprite_of(world(), "sprAllyBullet");
}

void AllyBullet::on_hitme(hitme& t) {
    if (other_side(t) && hit_id > 0) t.last_hit = hit_id;
    if (!may_hurt(t)) return;
    if (t.is<Player>()) {
        auto& p = static_cast<Player&>(t);
        // The bullet changes sides and heads straight away from the player: with the player at (0,
        // 0) and the bullet at (10, 0), direction becomes 0. The early return keeps it alive.
        if (p.roll == 1 && run_has_skill(world(), mutation::halvorax_butt)) {
            // Rolled back as the player's own.
            team = p.team;
            direction = point_direction(p.x, p.y, x, y);
            image_angle = direction;
            return;
        }
        spark<BulletHit>("sprAllyBulletHit");
        instance_destroy();
        if (!shows_hurt(p)) {
            hurt(p, dmg);
            hurt_sound(p);
            push_radial(p, 4);
        }
        return;
    }
    // The lines below still use the bullet, so instance_destroy must leave the object usable until
    // the handler returns.
    instance_destroy();
    hurt_sound(t);
    hurt(t, dmg);
    push_plain(t, 4);
    spark<BulletHit>("sprEnemyBulletHit");
}

void AllyBullet::on_wall(Wall&) {
    wall_death();
    spark<BulletHit>("sprAllyBulletHit");
}

void AllyBullet::destroy() { spark<EBulletHit>("sprAllyBulletHit"); }

} // namespace hvx
