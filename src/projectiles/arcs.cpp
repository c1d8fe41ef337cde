/*
 * Runs the melee arcs and what they do to grenades, shots, walls and bodies. The handlers in
 * ArcShot serve the whole family and branch on the constant Rules row each class returns, so many
 * differences between arcs are plain data. A hit passes from on_hitme to strike, which takes its
 * amount from damage_now; classes that need more override one of these steps and call the base
 * version within it. SharpTeeth stands apart: it follows a target and wounds it when its animation
 * ends.
 */
#include "projectiles/arcs.h"

#include "engine/gmath.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/grenades.h"
#include "projectiles/lightning.h"
#include "projectiles/recoil.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"

#include <string>

namespace hvx {

HVX_REGISTER(Slash)
HVX_FIELDS(Slash, t) {
    arc_fields(t);
}
HVX_COLLISION(Slash, Grenade, on_grenade)
HVX_COLLISION(Slash, projectile, on_projectile)
HVX_COLLISION(Slash, Wall, on_wall)
HVX_COLLISION(Slash, hitme, on_hitme)
HVX_REGISTER(UltraSlash)
HVX_REGISTER(LightningSlash)
HVX_REGISTER(BloodSlash)
HVX_FIELDS(BloodSlash, t) {
    t.flag("hitted", &BloodSlash::hitted);
}
HVX_REGISTER(EnergySlash)
HVX_REGISTER(EnergyHammerSlash)
HVX_REGISTER(Shank)
HVX_FIELDS(Shank, t) {
    arc_fields(t);
}
HVX_COLLISION(Shank, Grenade, on_grenade)
HVX_COLLISION(Shank, projectile, on_projectile)
HVX_COLLISION(Shank, Wall, on_wall)
HVX_COLLISION(Shank, hitme, on_hitme)
HVX_REGISTER(EnergyShank)
HVX_FIELDS(EnergyShank, t) {
    arc_fields(t);
}
HVX_COLLISION(EnergyShank, Grenade, on_grenade)
HVX_COLLISION(EnergyShank, projectile, on_projectile)
HVX_COLLISION(EnergyShank, Wall, on_wall)
HVX_COLLISION(EnergyShank, hitme, on_hitme)
HVX_REGISTER(EnemySlash)
HVX_FIELDS(EnemySlash, t) {
    arc_fields(t);
}
HVX_COLLISION(EnemySlash, projectile, on_projectile)
HVX_COLLISION(EnemySlash, Wall, on_wall)
HVX_COLLISION(EnemySlash, hitme, on_hitme)
HVX_REGISTER(GuardianDeflect)
HVX_FIELDS(GuardianDeflect, t) {
    arc_fields(t);
}
HVX_COLLISION(GuardianDeflect, projectile, on_projectile)
HVX_COLLISION(GuardianDeflect, Wall, on_wall)
HVX_COLLISION(GuardianDeflect, hitme, on_hitme)
HVX_REGISTER(SharpTeeth)
HVX_FIELDS(SharpTeeth, t) {
    t.number("target", &SharpTeeth::target);
}

namespace {
constexpr SoundId kSndArcWall = 192, kSndBlast = 61;
} // namespace

// ---- What every arc shares.

void ArcShot::make(bool base) {
    // With base false projectile::create is skipped, so whoever makes the arc has to supply what
    // that would have set.
    World& w = world();
    if (base) projectile::create();
    const Rules& r = rules();
    sprite_index = sprite_of(w, r.sprite);
    // A brain speed of 0 means the arc has no such variant. EnergySlash drops from 0.4 to 0.2, so
    // its animation lasts twice as long.
    const bool brain = r.image_speed_brain > 0 && w.exists<Player>() && run_has_skill(w, mutation::laser_brain);
    image_speed = brain ? r.image_speed_brain : r.image_speed;
    // on_projectile ignores shots of this kind, so arcs neither deflect nor destroy one another.
    typ = projectile_kind::untouched;
    walled = 0;
    friction = r.friction;
    guitar = 0;
}

double ArcShot::damage_now() const {
    const Rules& r = rules();
    // A row damage of 0 means the instance's dmg is used. Slash deals 6, BloodSlash 6 x 2 = 12 and
    // LightningSlash 14, while UltraSlash takes 30 from its row and ignores dmg.
    return (r.damage > 0 ? r.damage : dmg) * r.factor;
}

void ArcShot::play_guitar() {
    World& w = world();
    const std::string name = "sndGuitarHit" + std::to_string(static_cast<int>(w.rand.irandom_range(1, 7)));
    // A negative id means there is no sound to play.
    if (const SoundId s = snd_named(w, name); s >= 0) snd_play_hit(*this, s, 0.2);
}

// There is no team test, so an arc also bats or destroys grenades of its own side.
void ArcShot::on_grenade(GrenadeShot& g) {
    World& w = world();
    switch (rules().grenade) {
    case OnGrenade::bat:
        g.direction = direction;
        g.speed = 12;
        g.friction = 0.1;
        g.alarm_[1] = 6;
        view_shake(w, 3);
        w.create<Deflect>(g.x, g.y)->image_angle = g.direction;
        break;
    case OnGrenade::destroy:
        g.instance_destroy();
        view_shake(w, 3);
        break;
    case OnGrenade::none: break;
    }
}

void ArcShot::on_projectile(projectile& shot) {
    if (shot.team == team || shot.typ == projectile_kind::untouched) return;
    // A shot marked as destroyed is always destroyed, whatever the arc's own rule says.
    const OnDeflectable mode =
        shot.typ == projectile_kind::destroyed ? OnDeflectable::destroy : rules().deflectable;
    switch (mode) {
    case OnDeflectable::take_over:
        // Changing sides makes the team test above skip this shot on later frames of contact.
        shot.team = team;
        shot.direction = image_angle;
        shot.image_angle = image_angle;
        world().create<Deflect>(shot.x, shot.y)->image_angle = direction;
        break;
    // The shot keeps its team, so it stays hostile to this arc's side and is turned again while
    // they touch.
    case OnDeflectable::turn:
        shot.direction = image_angle;
        shot.image_angle = image_angle;
        break;
    case OnDeflectable::send_back:
        shot.team = team;
        // Aims at the place the shot was created: one now at (100, 50) that began at (20, 50)
        // flies back left, at half its speed.
        shot.direction = point_direction(shot.x, shot.y, shot.xstart, shot.ystart);
        shot.image_angle = shot.direction;
        shot.speed /= 2;
        break;
    case OnDeflectable::destroy: shot.instance_destroy(); break;
    }
}

// The move is taken back on each contact, but spark and sound come once per arc, because walled
// stays set after the first. Arcs that only step back return before that and stay silent.
void ArcShot::on_wall(Wall& wall) {
    // Arcs never enter walls.
    x -= hspeed;
    y -= vspeed;
    const Rules& r = rules();
    if (r.wall == OnWall::step_back) return;
    // A spark arc that is still fast is set 3 px forward along its facing after the step back.
    if (r.wall == OnWall::spark && speed > 2) {
        x += lengthdir_x(3, image_angle);
        y += lengthdir_y(3, image_angle);
    }
    if (walled != 0) return;
    walled = 1;
    if (r.wall == OnWall::spark) {
        // The spark sits 8 px in from the wall's position, so a wall at (160, 96) puts it at (168,
        // 104), turned away from the arc.
        const double wx = wall.x + 8, wy = wall.y + 8;
        world().create<MeleeHitWall>(wx, wy)->image_angle = point_direction(x, y, wx, wy);
    }
    if (guitar == 1) play_guitar();
    else snd_play_hit(*this, kSndArcWall, 0.2);
}

void ArcShot::on_hitme(hitme& t) {
    const Rules& r = rules();
    // This marking comes before the side and immunity tests, so it happens even when no damage
    // follows.
    if (r.last_hit == LastHit::mark_first) mark_last_hit(t);
    if (!other_side(t)) return;
    // Rows choose one of two guards against repeated hits: the target's own hurt display, or its
    // inframes counter.
    if (r.hurt_sprite_test ? shows_own_hurt(t) : t.inframes > 0) return;
    strike(t);
}

void ArcShot::strike(hitme& t) {
    const Rules& r = rules();
    hurt_sound(t);
    hurt(t, damage_now());
    if (r.knock == Knock::capped) push_capped(t, r.knock_k);
    else push_plain(t, r.knock_k);
    view_shake(world(), r.shake);
    if (r.last_hit == LastHit::written || (r.last_hit == LastHit::players_only && t.is<Player>()))
        t.last_hit = hit_id;
    // An arc overlaps its target for several frames; these 5 keep it from striking again on the
    // next one. Rows that use the hurt display leave the counter alone.
    if (!r.hurt_sprite_test) t.inframes = 5;
}

// ---- The Slash family.

// clang-format off
const ArcShot::Rules& Slash::rules() const {
    static constexpr Rules r{"sprSlash", 0.4, 0, 0.1, 0, 1, Knock::capped, 8, 5, LastHit::written,
                             OnGrenade::bat, OnDeflectable::take_over, OnWall::spark, false, false};
    return r;
}
const ArcShot::Rules& UltraSlash::rules() const {
    static constexpr Rules r{"sprUltraSlash", 0.4, 0, 0.1, 30, 1, Knock::plain, 8, 5, LastHit::none,
                             OnGrenade::bat, OnDeflectable::take_over, OnWall::spark, false, false};
    return r;
}
const ArcShot::Rules& LightningSlash::rules() const {
    static constexpr Rules r{"sprLightningSlash", 0.4, 0, 0.1, 0, 1, Knock::capped, 8, 5, LastHit::none,
                             OnGrenade::bat, OnDeflectable::take_over, OnWall::spark, false, false};
    return r;
}
const ArcShot::Rules& BloodSlash::rules() const {
    static constexpr Rules r{"sprBloodSlash", 0.4, 0, 0.1, 0, 2, Knock::plain, 8, 5, LastHit::none,
                             OnGrenade::bat, OnDeflectable::take_over, OnWall::spark, false, false};
    return r;
}
const ArcShot::Rules& EnergySlash::rules() const {
    static constexpr Rules r{"sprEnergySlash", 0.4, 0.2, 0, 22, 1, Knock::plain, 8, 7, LastHit::none,
                             OnGrenade::bat, OnDeflectable::take_over, OnWall::sound, false, false};
    return r;
}
const ArcShot::Rules& EnergyHammerSlash::rules() const {
    static constexpr Rules r{"sprEnergyHammerSlash", 0.4, 0.2, 0, 44, 1, Knock::plain, 8, 7, LastHit::mark_first,
                             OnGrenade::bat, OnDeflectable::take_over, OnWall::sound, true, false};
    return r;
}
const ArcShot::Rules& Shank::rules() const {
    static constexpr Rules r{"sprShank", 0.4, 0, 0, 6, 1, Knock::plain, 6, 5, LastHit::none,
                             OnGrenade::destroy, OnDeflectable::destroy, OnWall::step_back, false, false};
    return r;
}
const ArcShot::Rules& EnergyShank::rules() const {
    static constexpr Rules r{"sprEnergyShank", 0.7, 0.4, 0, 22, 1, Knock::plain, 6, 6, LastHit::mark_first,
                             OnGrenade::destroy, OnDeflectable::destroy, OnWall::step_back, false, false};
    return r;
}
const ArcShot::Rules& EnemySlash::rules() const {
    static constexpr Rules r{"sprEnemySlash", 0.4, 0, 0, 0, 1, Knock::plain, 8, 8, LastHit::players_only,
                             OnGrenade::none, OnDeflectable::turn, OnWall::step_back, false, false};
    return r;
}
const ArcShot::Rules& GuardianDeflect::rules() const {
    static constexpr Rules r{"sprGuardianDeflect", 0.4, 0, 0, 2, 1, Knock::plain, 8, 8, LastHit::none,
                             OnGrenade::none, OnDeflectable::send_back, OnWall::step_back, false, true};
    return r;
}
// clang-format on

void Slash::create() {
    make(true);
    dmg = 6;
}

void Slash::strike(hitme& t) {
    ArcShot::strike(t);
    // The guitar sound is added to the normal hurt sound, whereas on a wall it replaces the usual
    // one.
    if (guitar == 1) play_guitar();
}

void UltraSlash::create() { Slash::create(); }

void LightningSlash::create() {
    Slash::create();
    dmg = 14;
}

void LightningSlash::on_hitme(hitme& t) {
    // Tested first, so a target that is passed through gets neither lightning nor damage.
    if (player_passes(t)) return;
    if (other_side(t)) {
        // A chain at the foe in every frame of contact, hurt or not.
        World& w = world();
        // The chain takes its team from the creator, so none starts once the creator is gone.
        if (const auto* c = w.find_as<hitme>(creator)) {
            // The chain leaves 3 to 6 degrees below the arc's direction: an arc at 90 sends it
            // between 84 and 87.
            const double a = direction + w.rand.random_range(-6, -3);
            start_lightning(w, t.x, t.y, a, 7, c->team, -1, creator);
            w.create<LightningSpawn>(x, y)->image_angle = a;
        }
    }
    Slash::on_hitme(t);
}

void BloodSlash::create() { Slash::create(); }

void BloodSlash::on_hitme(hitme& t) {
    // Set before the immunity test, so meeting a foe that cannot be hurt yet still counts as a hit
    // and spares the wielder.
    if (other_side(t)) hitted = 1;
    Slash::on_hitme(t);
}

void BloodSlash::strike(hitme& t) {
    World& w = world();
    // The explosion and its sound follow only a strike that landed, not each frame of contact.
    ArcShot::strike(t);
    w.create<MeatExplosion>(t.x, t.y);
    snd_play_hit(*this, kSndBlast, 0.2);
}

void BloodSlash::animationEnd() {
    World& w = world();
    // The rest of this method still reads creator, position and hitted, so it relies on the object
    // staying readable after this call.
    instance_destroy();
    // A swing without a creator is charged to the nearest player.
    if (creator == noone)
        if (const Player* p = w.nearest<Player>(x, y)) creator = p->id;
    if (hitted != 0) return;
    // A swing that met nothing costs the wielder.
    if (auto* c = w.find_as<hitme>(creator)) {
        hurt(*c, 1);
        snd_play_hit(*this, c->snd_hurt, 0.2);
        c->last_hit = sprite_of(w, "sprBloodHammer"); // the hammer's picture names the cause
    }
}

void EnergySlash::create() { make(true); }

void EnergyHammerSlash::create() { make(true); }

void EnergyHammerSlash::on_wall(Wall& wall) {
    // The base runs first because it needs the wall's position for its effects; the wall is broken
    // only if it still exists afterwards.
    ArcShot::on_wall(wall);
    if (wall.exists()) break_wall(wall);
}

void Shank::create() { make(true); }

void EnergyShank::create() { make(true); }

void EnemySlash::create() {
    // Its firer sets the killer sprite and the rest: no base creation.
    make(false);
    damage = 5;
}

// Reads the instance's own damage, 5 unless it is changed after creation, so the row's damage and
// factor play no part.
double EnemySlash::damage_now() const { return damage; }

void GuardianDeflect::create() { make(false); }

// ---- SharpTeeth.

void SharpTeeth::create() {
    World& w = world();
    projectile::create();
    sprite_index = sprite_of(w, "sprSharpTeeth");
    // The small random part keeps several bites from running in step.
    image_speed = 0.5 + w.rand.random(0.1);
    target = noone;
    damage = 3;
    typ = projectile_kind::untouched;
}

void SharpTeeth::endStep() {
    World& w = world();
    // Without a player the teeth stop following, but they still bite when the animation ends.
    if (!w.exists<Player>()) return;
    if (const Instance* t = w.find(target)) {
        x = t->x;
        y = t->y;
    }
}

void SharpTeeth::animationEnd() {
    if (auto* t = world().find_as<hitme>(target)) {
        // Health is taken straight from hp and not through hurt, with no look at inframes. A
        // target that has vanished by now loses nothing.
        t->hp -= damage;
        snd_play_hit(*this, t->snd_hurt, 0.2);
    }
    instance_destroy();
}

} // namespace hvx
