/*
 * Pellets and slugs share one course: make sets their numbers, step turns them to their heading
 * and starts the fade once they are slow, and animationEnd removes them when the fade has played.
 * Walls bounce them, with a speed allowance that shrinks or is used up, and a hit on a foe hurts
 * it, pushes it and ends the shot. Flak neither bounces nor fades: its destroy scatters new shots,
 * whether it hit something, stopped or met a wall or blast. Super flak scatters flak, which in
 * turn scatters Bullet2 pellets.
 */
#include "projectiles/pellets.h"

#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/flames.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/effects.h"
#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(Bullet2)
HVX_FIELDS(Bullet2, t) {
    pellet_fields(t);
}
HVX_COLLISION(Bullet2, hitme, on_hitme)
HVX_COLLISION(Bullet2, Wall, on_wall)
HVX_REGISTER(UltraShell)
HVX_FIELDS(UltraShell, t) {
    pellet_fields(t);
}
HVX_COLLISION(UltraShell, hitme, on_hitme)
HVX_COLLISION(UltraShell, Wall, on_wall)
HVX_REGISTER(FlameShell)
HVX_FIELDS(FlameShell, t) {
    pellet_fields(t);
}
HVX_COLLISION(FlameShell, hitme, on_hitme)
HVX_COLLISION(FlameShell, Wall, on_wall)
HVX_REGISTER(Slug)
HVX_FIELDS(Slug, t) {
    pellet_fields(t);
}
HVX_COLLISION(Slug, hitme, on_hitme)
HVX_COLLISION(Slug, Wall, on_wall)
HVX_REGISTER(HyperSlug)
HVX_FIELDS(HyperSlug, t) {
    pellet_fields(t);
}
HVX_COLLISION(HyperSlug, hitme, on_hitme)
HVX_COLLISION(HyperSlug, Wall, on_wall)
HVX_REGISTER(HeavySlug)
HVX_FIELDS(HeavySlug, t) {
    pellet_fields(t);
}
HVX_COLLISION(HeavySlug, hitme, on_hitme)
HVX_COLLISION(HeavySlug, Wall, on_wall)
HVX_REGISTER(PopoSlug)
HVX_FIELDS(PopoSlug, t) {
    pellet_fields(t);
}
HVX_COLLISION(PopoSlug, hitme, on_hitme)
HVX_COLLISION(PopoSlug, Wall, on_wall)
HVX_REGISTER(FlakBullet)
HVX_COLLISION(FlakBullet, hitme, on_hitme)
HVX_COLLISION(FlakBullet, Wall, on_wall)
HVX_COLLISION(FlakBullet, Explosion, on_blast)
HVX_REGISTER(SuperFlakBullet)
HVX_COLLISION(SuperFlakBullet, hitme, on_hitme)
HVX_COLLISION(SuperFlakBullet, Wall, on_wall)
HVX_COLLISION(SuperFlakBullet, Explosion, on_blast)

namespace {
constexpr int kTrace = 0, kBonus = 2;
constexpr SoundId kSndRicochet = 164, kSndHitWall = 161, kSndFlak = 1069, kSndSuperFlak = 522;
constexpr double kFadeBelow = 6;
} // namespace

// ---- What pellets and slugs share.

void PelletShot::make(const char* sprite, double fric, double bounce, double bounce_ss, double bonus_v,
                      double bonus_frames) {
    World& w = world();
    projectile::create();
    sprite_index = sprite_of(w, sprite);
    friction = fric;
    // Read once at creation, so a skill gained later leaves shots already in flight unchanged.
    wallbounce = w.exists<Player>() && run_has_skill(w, mutation::shotgun_shoulders) ? bounce_ss : bounce;
    typ = projectile_kind::deflected;
    bonus = bonus_v;
    if (bonus_frames > 0) alarm_[kBonus] = bonus_frames;
}

void PelletShot::alarm(int n) {
    if (n == kBonus) bonus = 0;
}

// The window after a bounce is worth 1 whatever bonus the shot began with, and a second bounce
// inside it restarts the two frames instead of adding to them.
void PelletShot::renew_bonus() {
    bonus = 1;
    alarm_[kBonus] = 2;
}

void PelletShot::step() {
    image_angle = direction;
    // may_fade is false once fading is set; without that, image_index would go back to 0 every
    // frame and the fade would never reach its end. Nothing here clears the flag, so a fading shot
    // that bounces still goes.
    if (speed < kFadeBelow && may_fade()) {
        fading = true;
        sprite_index = sprite_of(world(), fade_sprite());
        image_index = 0;
        image_speed = 0.4;
    }
}

void PelletShot::animationEnd() {
    if (fading) instance_destroy();
    else frame_hold();
}

void PelletShot::ricochet_sound(bool positional) {
    // The speed meant is the one on arrival, so wall handlers call this before they bounce; a shot
    // at 6 or less bounces silently.
    if (speed <= 6) return;
    if (positional) snd_play_hit(*this, kSndRicochet, 0.2);
    else if (!snd_is_playing(world(), kSndRicochet)) snd_play(world(), kSndRicochet);
}

void PelletShot::bounce_back(double keep) {
    world().move_bounce_solid(*this);
    speed *= keep;
}

// ---- Bullet2.

void Bullet2::create() { make("sprBullet2", 0.6, 0, 5, 1, 2); }

void PelletShot::small_pellet_hit(hitme& t) {
    if (!may_hurt(t)) return;
    // 3 within the two-frame bonus window, 2 outside it.
    hurt(t, 2 + bonus);
    t.last_hit = hit_id;
    t.inframes = 5;
    push_capped(t, 3);
    hurt_sound(t);
    spark<BulletHit>("sprBullet2Disappear");
    instance_destroy();
}

void Bullet2::on_wall(Wall&) {
    ricochet_sound(true);
    bounce_back(0.8);
    // The allowance is added before it shrinks. With SHOTGUN SHOULDERS a pellet arriving at 10
    // leaves at 8 + 5 = 13, and the next bounce adds 4.75. Without the skill the allowance is 0
    // and stays 0, so a bounce only slows the pellet and never renews the bonus.
    speed = speed + wallbounce > 16 ? 16 : speed + wallbounce;
    if (wallbounce > 0) renew_bonus();
    wallbounce *= 0.95;
    world().create<Dust>(x, y);
}

void Bullet2::on_hitme(hitme& t) { small_pellet_hit(t); }

// ---- UltraShell.

void UltraShell::create() { make("sprUltraShell", 0.3, 1, 6, 0, 0); }

void UltraShell::on_wall(Wall&) {
    ricochet_sound(false);
    bounce_back(0.8);
    speed = speed + wallbounce > 18 ? 18 : speed + wallbounce;
    wallbounce *= 0.9;
    world().create<Dust>(x, y);
}

void UltraShell::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    hurt(t, 9);
    t.last_hit = hit_id;
    push_plain(t, 3);
    hurt_sound(t);
    spark<BulletHit>("sprUltraShellDisappear");
    instance_destroy();
}

// ---- FlameShell.

void FlameShell::create() {
    make("sprFlameShell", 0.6, 0, 2, 1, 2);
    hit_id = -1;
}

// Replaces the shared step, so this shell never fades: below speed 5 it is destroyed outright, and
// destroy leaves the flame.
void FlameShell::step() {
    image_angle = direction;
    if (speed < 5) instance_destroy();
}

void FlameShell::on_wall(Wall&) {
    ricochet_sound(true);
    // The allowance serves only as a ticket for one bounce. Its 2 comes with SHOTGUN SHOULDERS, is
    // never added to the speed, and is zeroed here so that the next wall ends the shell.
    if (wallbounce != 0) {
        renew_bonus();
        bounce_back(0.8);
        wallbounce = 0;
        return;
    }
    spark<BulletHit>("sprBullet2Disappear");
    instance_destroy();
}

void FlameShell::on_hitme(hitme& t) { small_pellet_hit(t); }

void FlameShell::destroy() { make_flame(world(), x, y, direction, speed / 2, team); }

// ---- The slugs.

bool SlugShot::may_fade() const { return !fading && !wears(*this, "sprSlugHit"); }

void SlugShot::on_wall(Wall&) {
    ricochet_sound(false);
    world().move_bounce_solid(*this);
    // Arriving at 15 with an allowance of 4 gives 12 + 4 = 16, and 3.6 is left for the next
    // bounce. Arriving at 18 gives 18.4, cut to 18 below.
    speed = speed * 0.8 + wallbounce;
    wallbounce *= 0.9;
    world().create<Dust>(x, y);
    if (speed > 18) speed = 18;
}

void Slug::create() { make("sprSlug", 0.8, 0, 4, 2, 0); }

void Slug::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    hurt(t, 20 + bonus);
    push_plain(t, 9);
    t.last_hit = hit_id;
    t.inframes = 5;
    hurt_sound(t);
    spark<BulletHit>("sprSlugDisappear")->image_angle = direction;
    instance_destroy();
}

void HyperSlug::create() {
    make("sprHyperSlug", 0.8, 0, 4, 0, 0);
    // The trace waits for an alarm because create returns before the shooter can set direction and
    // team, and the trace reads both.
    alarm_[kTrace] = 1;
    speed = 12;
}

void HyperSlug::alarm(int n) {
    PelletShot::alarm(n);
    if (n != kTrace) return;
    World& w = world();
    image_speed = 0;
    image_index = 1;
    for (int i = 0; i < 3; ++i) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(2));
    // Up to 800 px at once, short of the first wall or foe.
    for (int i = 0; i < 50; ++i) {
        const double px = x, py = y;
        x += lengthdir_x(16, direction);
        y += lengthdir_y(16, direction);
        bool blocked = w.place_meeting(*this, x, y, Wall::static_type());
        if (!blocked)
            for (Instance* h : w.instance_place_list(*this, x, y, hitme::static_type()))
                blocked = blocked || static_cast<hitme*>(h)->team != team;
        // Going back one step leaves the slug clear of what stopped it; its own speed then has to
        // carry it into the ordinary collision.
        if (blocked) {
            x = px;
            y = py;
            break;
        }
        if (w.rand.random(3) < 2) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(2));
    }
    // x and y were written directly, so the collision grid is told where the slug now stands.
    w.grid_update(*this);
}

void HyperSlug::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    World& w = world();
    hurt(t, 28);
    push_plain(t, 9);
    t.last_hit = hit_id;
    t.inframes = 5;
    hurt_sound(t);
    Instance* s = w.create<BulletHit>(t.x, t.y);
    s->sprite_index = sprite_of(w, "sprHeavySlugHit");
    s->image_angle = w.rand.random(360);
    instance_destroy();
}

void HeavySlug::create() { make("sprHeavySlug", 1, 2, 6, 10, 2); }

void HeavySlug::on_wall(Wall&) {
    ricochet_sound(true);
    world().move_bounce_solid(*this);
    // Tells the skill's allowance, which starts at 6, from the plain one, which starts at 2 and
    // only shrinks. The test uses the value before this bounce shrinks it.
    if (wallbounce > 2) renew_bonus();
    speed = speed * 0.8 + wallbounce;
    wallbounce *= 0.95;
    world().create<Dust>(x, y);
    if (speed > 16) speed = 16;
}

void HeavySlug::on_hitme(hitme& t) {
    if (!may_hurt(t)) return;
    // The lines below still read the slug's fields, so they rely on instance_destroy leaving the
    // object usable until the handler returns.
    instance_destroy();
    if (t.is<Player>()) t.last_hit = hit_id;
    hurt(t, 60 + 10 * bonus);
    push_clamped(t, 32);
    hurt_sound(t);
    spark<BulletHit>("sprHeavySlugHit");
}

void PopoSlug::create() {
    make("sprPopoSlug", 0.8, 0, 0, 0, 0);
    hit_id = 782;
}

void PopoSlug::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (player_passes(t) || !may_hurt(t)) return;
    instance_destroy();
    hurt(t, 5);
    push_plain(t, 9);
    hurt_sound(t);
    spark<BulletHit>("sprBullet2Disappear");
}

// ---- Flak.

void FlakShot::make(const char* sprite, double damage) {
    projectile::create();
    sprite_index = sprite_of(world(), sprite);
    friction = 0.4;
    typ = projectile_kind::deflected;
    dmg = damage;
}

void FlakShot::step() {
    World& w = world();
    if (chance_in(w, 3)) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(2));
    if (speed == 0) instance_destroy();
    image_speed = speed / 12;
}

void FlakShot::on_wall(Wall&) {
    snd_play_hit(*this, kSndHitWall, 0.2);
    instance_destroy();
}

void FlakShot::on_hitme(hitme& t) {
    mark_last_hit(t);
    if (!other_side(t)) return;
    // It bursts inside the target.
    instance_destroy();
    hurt_sound(t);
    hurt(t, dmg);
    push_plain(t, 6);
}

void FlakBullet::destroy() {
    World& w = world();
    for (int i = 0; i < 16; ++i) {
        // The pellets take the shell's team but not its hit_id. Each is a fresh Bullet2 with its
        // own two-frame bonus.
        auto* p = w.create<Bullet2>(x, y);
        p->motion_add(w.rand.random(360), w.rand.random_range(8, 16));
        p->image_angle = p->direction;
        p->team = team;
    }
    for (int i = 0; i < 6; ++i) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(3));
    view_shake(w, 8);
    snd_play_hit(*this, kSndFlak, 0.2);
}

void SuperFlakBullet::destroy() {
    World& w = world();
    const double a = w.rand.random(360);
    for (int i = 0; i < 5; ++i) {
        auto* f = w.create<FlakBullet>(x, y);
        // One random start and steps of 72 degrees keep the five evenly spread: from 30 they fly
        // at 30, 102, 174, 246 and 318. Each later bursts into 16 pellets, 80 in all.
        f->motion_add(a + 72 * i, w.rand.random_range(12, 16));
        f->image_angle = f->direction;
        f->team = team;
    }
    spark<BulletHit>("sprSuperFlakDestroy");
    for (int i = 0; i < 6; ++i) puff<Smoke>(w, x, y, w.rand.random(360), w.rand.random(3));
    view_shake(w, 8);
    snd_play_hit_big(*this, kSndSuperFlak, 0.2);
}

} // namespace hvx
