/*
 * Drives four guardians from alarms and per-frame steps. Two share a body that drifts, fires
 * volleys and teleports; its fade stage is held in spr_idle, which animationEnd() moves from
 * fade-out to fade-in and back to normal. The leaping one goes through crouch, flight and landing
 * on alarms 1, 2 and 3, while user(0) moves it along the arc. The last walks up to its target,
 * charges and lets off a ring of bullets, with charge and the swapped sprites marking that state.
 * Whatever ends a state early must put its sprites back as well, because later decisions read
 * them.
 */
#include "enemies/guardians.h"

#include "bosses/nothing.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/sprites.h"
#include "core/utils.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/puffs.h"

namespace hvx {

namespace {
// The fade stage is told by comparing spr_idle with these sprites, so a guardian's state can't be
// read without them.
template <class T> void guardian_fields(FieldTable<T>& t) {
    t.flag("justfired", &T::justfired)
        .asset("spr_normal", &T::spr_normal)
        .asset("spr_fadeout", &T::spr_fadeout)
        .asset("spr_fadein", &T::spr_fadein);
}
} // namespace

HVX_REGISTER(Guardian)
HVX_FIELDS(Guardian, t) { guardian_fields(t); }
HVX_COLLISION(Guardian, Player, on_player)
HVX_COLLISION(Guardian, Wall, on_wall)
HVX_REGISTER(CrownGuardian)
HVX_FIELDS(CrownGuardian, t) { guardian_fields(t); }
HVX_COLLISION(CrownGuardian, Player, on_player)
HVX_COLLISION(CrownGuardian, Wall, on_wall)
HVX_REGISTER(DogGuardian)
HVX_FIELDS(DogGuardian, t) {
    t.number("leap", &DogGuardian::leap)
        .number("z", &DogGuardian::z)
        .number("zspeed", &DogGuardian::zspeed)
        .number("jumpdir", &DogGuardian::jumpdir)
        .number("jumpdist", &DogGuardian::jumpdist)
        .flag("bounced", &DogGuardian::bounced)
        .asset("spr_normal", &DogGuardian::spr_normal);
}
HVX_COLLISION(DogGuardian, Wall, on_wall)
HVX_REGISTER(Exploguardian)
HVX_FIELDS(Exploguardian, t) { t.flag("charge", &Exploguardian::charge); }

namespace {
namespace snd {
constexpr SoundId guardian_hurt = 732, guardian_dead = 728, fade_out = 730, volley = 731, fade_in = 727;
constexpr SoundId crown_volley = 543;
constexpr SoundId dog_hurt = 128, dog_dead = 31, dog_melee = 116, take_off = 458, landing = 55, thud = 107;
constexpr SoundId explo_hurt = 702, explo_dead = 704, charging = 703, ring = 688, death_ring = 687;
} // namespace snd

constexpr EnemyRow kGuardian{
    .hp = 35,
    .rads = 11,
    .bite = 2,
    .size = 3,
    .sprites = {.idle = "sprGuardianIdle",
                .walk = "sprGuardianIdle",
                .hurt = "sprGuardianHurt",
                .dead = "sprGuardianDead",
                .fire = "sprGuardianFire"},
    .sounds = {.hurt = snd::guardian_hurt, .dead = snd::guardian_dead},
};
constexpr EnemyRow kCrownGuardian{
    .hp = 50,
    .rads = 11,
    .bite = 0, // until its first completed fade-in
    .size = 3,
    .sprites = {.idle = "sprCrownGuardianIdle",
                .walk = "sprCrownGuardianIdle",
                .hurt = "sprCrownGuardianHurt",
                .dead = "sprCrownGuardianDead",
                .fire = "sprCrownGuardianFire"},
    .sounds = {.hurt = snd::guardian_hurt, .dead = snd::guardian_dead},
};
constexpr EnemyRow kDogGuardian{
    .hp = 160,
    .rads = 20,
    .bite = 6,
    .size = 5,
    .sprites = {.idle = "sprDogGuardianIdle",
                .walk = "sprDogGuardianIdle",
                .hurt = "sprDogGuardianHurt",
                .dead = "sprDogGuardianDead"},
    .shadow = "sprShadowBig",
    .shadow_y = 2,
    .sounds = {.hurt = snd::dog_hurt, .dead = snd::dog_dead, .melee = snd::dog_melee},
};
constexpr EnemySprites kExplo{.idle = "sprExploguardianIdle",
                              .walk = "sprExploguardianIdle",
                              .hurt = "sprExploguardianHurt",
                              .dead = "sprExploguardianDead",
                              .fire = "sprExploguardianFire",
                              .chrg = "sprExploguardianCharge"};
constexpr EnemyRow kExploguardian{
    .hp = 50,
    .rads = 15,
    .bite = 2,
    .size = 2,
    .sprites = kExplo,
    .sounds = {.hurt = snd::explo_hurt, .dead = snd::explo_dead},
};

constexpr double kGuardianBite = 2;

// The last frame of the sprite shown has been reached.
bool at_last_frame(const Instance& i) {
    // A sprite of 4 frames counts as finished from image_index 3 on. Without a valid sprite the
    // answer is no, so a pose is not ended by it.
    const SpriteInfo* s = sprite_at(i.world().sprites, i.sprite_index);
    return s && i.image_index >= s->frames - 1;
}
} // namespace

// ---------------------------------------------------------------- Guardian and CrownGuardian

void GuardianKind::started(std::string_view fadeout, std::string_view fadein) {
    const World& w = world();
    // Kept aside because spr_idle itself is overwritten by the fades; this is the look they return
    // to.
    spr_normal = spr_idle;
    spr_fadeout = sprite_named(w, fadeout);
    spr_fadein = sprite_named(w, fadein);
    justfired = 0;
    alarm_[1] = 40 + r(10);
}

void GuardianKind::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void GuardianKind::tick() {
    justfired = 0;
    scrTarget(*this);
    alarm_[1] = 10 + r(40);
    // The firing pose doubles as the memory of a volley: this tick ends it and sets justfired,
    // which rules out a second volley until the tick after.
    if (sprite_index == spr_fire) {
        sprite_index = spr_idle;
        justfired = 1;
        alarm_[1] += 10;
    }
    const Player* t = target_player();
    if (!t || fading()) {
        motion_add(r(360), 0.5);
        return;
    }
    if (!in_sight(*t)) return;
    direction = toward(*t) + pm(90);
    // Beyond 96 px the second draw still counts when the first fails: 2/3 plus 1/3 of 1/3, so 7 in
    // 9. Nearer than that it is 1 in 3.
    if (justfired == 0 && ((dist(*t) > 96 && r(3) < 2) || r(3) < 1)) {
        sprite_index = spr_fire;
        // Replaces the wait set above, so the firing pose is taken off 12 frames later.
        alarm_[1] = 12;
        volley(*t);
    } else if (one_in(2)) {
        snd_play_hit_big(*this, snd::fade_out, 0.2);
        spr_idle = spr_fadeout;
        sprite_index = spr_idle;
        image_index = 0;
        // Leaves 70 to 110 frames before the next tick, room for both fades to play.
        alarm_[1] += 60;
    }
}

// Around the base's step, and on every peer.
void GuardianKind::step() {
    if (fading()) speed = 0;
    enemy::step();
    const bool hurt = sprite_index == spr_hurt;
    // Pushing by 0.6 and then capping at 0.6 gives a steady drift along direction, whatever the
    // speed was before.
    if (!hurt) motion_add(direction, 0.6);
    // A hit ends a fade at once: no teleport, or no bite until the next one.
    else spr_idle = spr_normal;
    face_motion();
    if (speed > 0.6) speed = 0.6;
}

void GuardianKind::animationEnd() {
    World& w = world();
    // Each stage starts the next from its own last frame. With spr_idle normal neither branch
    // applies, so the ordinary loops of the animation change nothing.
    if (spr_idle == spr_fadeout) {
        meleedamage = 0;
        snd_play(w, snd::fade_in);
        spr_idle = spr_fadein;
        sprite_index = spr_idle;
        image_index = 0;
        // Without a target, or without a fitting spot, it fades in again where it stood.
        if (const Player* t = target_player()) reappear(*t);
    } else if (spr_idle == spr_fadein) {
        // The crowned one starts with a bite of 0 and gets its first real bite here. A fade-in
        // broken off by a hit never comes this far.
        meleedamage = kGuardianBite;
        spr_idle = spr_normal;
    }
}

std::optional<std::pair<double, double>> GuardianKind::reappear_spot(const Player& t) {
    World& w = world();
    const double d = 64 + r(120); // drawn once; the angle until a point qualifies
    for (int i = 0; i < kPlaceTries; ++i) {
        const double a = r(360);
        const double myx = t.x + lengthdir_x(d, a), myy = t.y + lengthdir_y(d, a);
        const Floor* f = w.nearest<Floor>(myx, myy);
        // No floor near one point means none anywhere, so further angles would not help.
        if (!f) return std::nullopt;
        const double fx = f->x + 16, fy = f->y + 16;
        // The floor's centre must keep its distance from the player: with d at 100, more than 70
        // px. The other two tests use the drawn point and not the floor, so the spot returned may
        // lie closer than 32 px to the old place.
        if (point_distance(fx, fy, t.x, t.y) > 0.7 * d && point_distance(myx, myy, x, y) > 32 &&
            !w.place_meeting(*this, myx, myy, Nothing::static_type()))
            return std::pair{fx, fy};
    }
    return std::nullopt;
}

void GuardianKind::reappear(const Player& t) {
    const auto spot = reappear_spot(t);
    if (!spot) return;
    x = spot->first, y = spot->second;
    // Down the screen, to just before a wall.
    world().move_contact_solid(*this, 200 + r(140), 100 + r(60));
}

void GuardianKind::on_player(Player& p) {
    // The bite is only set to 0 when the fade-out ends, so this test is what keeps a guardian from
    // hurting while it fades out.
    if (spr_idle == spr_normal) enemy::on_player(p);
}

void GuardianKind::on_wall(Wall&) { reflect(); }

void GuardianKind::destroy() {
    enemy::destroy();
    world().create<PortalClear>(x, y);
    scrDrop(*this, 50, 0);
}

void Guardian::create() {
    create_with(kGuardian);
    started("sprGuardianFadeOut", "sprGuardianFadeIn");
}

void Guardian::volley(const Player& t) {
    World& w = world();
    snd_play_hit_big(*this, snd::volley, 0.2);
    const double fx = x + 16 * right, fy = y;
    // Aimed from the muzzle, 16 px to the side it faces, and not from its centre, so the middle
    // bullet's line passes through the target.
    const double at = point_direction(fx, fy, t.x, t.y);
    struct Aim {
        double turn, spd;
    };
    // The middle bullet is the slow one, at half the speed of the two that leave 40 degrees to
    // either side.
    for (const Aim a : {Aim{0, 1}, Aim{-40, 2}, Aim{40, 2}}) {
        auto* b = w.create<GuardianBullet>(fx, fy);
        b->motion_add(at + a.turn, a.spd);
        b->image_xscale = right;
        b->team = team;
        b->hit_id = spr_idle;
    }
}

void CrownGuardian::create() {
    create_with(kCrownGuardian);
    started("sprCrownGuardianFadeOut", "sprCrownGuardianFadeIn");
}

void CrownGuardian::volley(const Player& t) {
    snd_play(world(), snd::crown_volley);
    gunangle = toward(t);
    shot<BigGuardianBullet>(gunangle + pm(4), 8);
}

void CrownGuardian::destroy() {
    World& w = world();
    GuardianKind::destroy();
    // It still counts itself here.
    if (w.count<CrownGuardian>() == 1) MusCont::cue(w, MusicCue::boss_cleared);
}

// ---------------------------------------------------------------- DogGuardian

void DogGuardian::create() {
    create_with(kDogGuardian);
    spr_normal = spr_idle;
    leap = z = zspeed = jumpdir = jumpdist = bounced = 0;
    direction = r(360);
    gunangle = r(360);
    alarm_[1] = 120 + r(10);
}

void DogGuardian::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) take_off();
    else if (n == 3) land();
    else enemy::alarm(n);
}

void DogGuardian::tick() {
    scrTarget(*this);
    alarm_[1] = 30 + r(20);
    spr_idle = spr_normal;
    const Player* t = target_player();
    motion_add(r(360), 0.5);
    if (!t || !in_sight(*t)) return;
    const double d = dist(*t);
    // Under 100 px the distance always passes, from 160 on never, and at 130 about half the time;
    // then two times in three it leaps.
    if (d < 100 + r(60) && r(3) < 2) {
        bounced = 0;
        spr_idle = sprite_named(world(), "sprDogGuardianCrouch");
        sprite_index = spr_idle;
        image_index = 0;
        speed = 0;
        // Aims a tenth beyond the target: at 100 px it plans a leap of 110.
        jumpdist = 1.1 * d;
        jumpdir = toward(*t) + pm(20);
        alarm_[2] = 10;
        alarm_[1] = 300; // the landing shortens it
    } else {
        motion_add(toward(*t), 1.4);
    }
}

void DogGuardian::take_off() {
    spr_idle = sprite_named(world(), "sprDogGuardianAir");
    leap = jumpdist / kSpeed;
    // With zspeed falling by 0.5 a frame, a quarter of the frame count brings it back near the
    // ground in time. For a leap of 20 it starts at 5, peaks at 27.5 after 10 frames and is at 5
    // after 20; the next step sets z to 0.
    zspeed = leap / 4;
    alarm_[3] = kFlight;
    snd_play_hit_big(*this, snd::take_off, 0.2);
}

void DogGuardian::land() {
    World& w = world();
    // Ends the flight even if frames of the leap are left; the next owner step then puts z back to
    // 0.
    leap = 0;
    spr_idle = sprite_named(w, "sprDogGuardianLanding");
    sprite_index = spr_idle;
    image_index = 0;
    speed = 0;
    // The landing pose stands for 8 frames, until the tick puts the normal look back. Walking is
    // held off that long.
    alarm_[1] = 8;
    BackCont::add_shake(w, 2);
    snd_play_hit_big(*this, snd::landing, 0.2);
    w.create<PortalClear>(x, y);
    double a = r(360);
    for (int i = 0; i < 12; ++i, a += 30) {
        auto* d = w.create<Dust>(x, y + 10);
        d->motion_add(a, 3);
        // Flattens the ring of dust into an ellipse, as if it lay on the ground.
        d->vspeed *= 0.8;
    }
}

void DogGuardian::user(int n) {
    if (n != 0) return;
    // Half a frame as the limit rounds the count: a leap of 20.4 flies 20 frames, one of 20.6
    // flies 21.
    if (leap > 0.5) {
        // The course is forced back to jumpdir each frame until a wall is hit; after that the
        // reflected direction must stand.
        if (bounced == 0) direction = jumpdir;
        speed = kSpeed;
        leap -= 1;
        z += zspeed;
        zspeed -= 0.5;
        inframes = 0;
        const World& w = world();
        sprite_index = sprite_named(w, zspeed >= 0 ? "sprDogGuardianLand" : "sprDogGuardianJumpUp");
        image_index = 0;
        return;
    }
    z = 0;
    zspeed = 0;
    // No push unless the look is normal, so it does not walk while crouching or just after
    // landing.
    if (sprite_index != spr_hurt && spr_idle == spr_normal) motion_add(direction, 0.4);
    face_motion();
    if (speed > 2) speed = 2;
}

void DogGuardian::on_wall(Wall&) {
    reflect();
    bounced = 1;
    if (leap > 0.5) snd_play_hit_big(*this, snd::thud, 0.2);
}

void DogGuardian::draw() {
    Renderer* rd = world().renderer;
    if (!rd || sprite_index < 0) return;
    const bool flash = inframes > 4;
    if (flash) rd->draw_set_fog(true, c_white);
    // Only the picture is raised by z; x and y stay at the spot on the ground below it.
    rd->draw_sprite_ext(static_cast<int>(sprite_index), image_index, x, y - z, right, 1, 0, colour_from(image_blend),
                        image_alpha);
    // Fog is renderer state: left on, it would also whiten what is drawn next.
    if (flash) rd->draw_set_fog(false, c_black);
}

void DogGuardian::destroy() {
    speed = 0;
    enemy::destroy();
    scrDrop(*this, 60, 0);
    scrDrop(*this, 60, 0);
    world().create<PortalClear>(x, y);
}

// ---------------------------------------------------------------- Exploguardian

void Exploguardian::create() {
    create_with(kExploguardian);
    charge = 0;
    walk = 0;
    alarm_[1] = 20 + r(10);
}

void Exploguardian::beginStep() {
    if (charge == 1) speed = 0;
}

void Exploguardian::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) {
        // The pose outlasts the charge: looks_normal() resets only the idle and hurt sprites, and
        // user(0) drops the firing sprite at its last frame.
        sprite_index = spr_fire;
        ring(10);
        world().create<PortalClear>(x, y);
        charge = 0;
        alarm_[1] = 20;
        snd_play_hit(*this, snd::ring, 0.2);
        if (const Player* t = target_player()) motion_add(toward(*t) + pm(20), 1.5);
        walk = 20;
        looks_normal();
    } else enemy::alarm(n);
}

void Exploguardian::tick() {
    scrTarget(*this);
    alarm_[1] = 6 + r(5);
    walk = alarm_[1] - 1;
    // Ticks go on during a charge but only rearm, so alarm 2 alone lets the ring go.
    if (charge != 0) return;
    const Player* t = target_player();
    if (t && in_sight(*t)) motion_add(toward(*t) + pm(20), 1.5);
    else motion_add(r(360), 0.5);
    // No sight needed.
    if (t && world().distance_to_object(*this, *t) <= kReach) {
        alarm_[2] = kChargeTime;
        const World& w = world();
        spr_idle = spr_chrg;
        // The hurt sprite is swapped too, so a hit during the charge keeps the charging look. Both
        // have to be undone together, which is why every way out goes through looks_normal().
        spr_hurt = sprite_named(w, "sprExploguardianChargeHurt");
        charge = 1;
        walk = 0;
        snd_play_hit(*this, snd::charging, 0.2);
    }
    if (sprite_index == spr_fire) sprite_index = spr_idle;
}

void Exploguardian::ring(double spd) {
    double a = r(360);
    // 14, not 15: one gap of twice the step.
    for (int i = 0; i < kRing; ++i, a += kRingStep) shot<ExploguardianBullet>(a, spd).creator = noone;
}

void Exploguardian::looks_normal() {
    const World& w = world();
    spr_idle = sprite_named(w, kExplo.idle);
    spr_hurt = sprite_named(w, kExplo.hurt);
}

void Exploguardian::user(int n) {
    if (n != 0) return;
    const bool posing = sprite_index == spr_hurt || sprite_index == spr_chrg || sprite_index == spr_fire;
    // The hurt, charging and firing poses play to their last frame; any other sprite gives way to
    // the idle one at once.
    if (!posing) sprite_index = spr_idle;
    else if (at_last_frame(*this)) {
        if (sprite_index == spr_fire) {
            looks_normal();
            charge = 0;
        }
        sprite_index = spr_idle;
    }
    // Destroying twice is no destroy at all: one death.
    if (hp <= 0) instance_destroy();
    // Its invulnerability falls twice a frame.
    if (inframes != 0) inframes -= 1;
    face_motion();
    if (walk != 0 && charge == 0 && sprite_index != spr_hurt) motion_add(direction, 0.5);
    // A charging guardian stays put: this also wipes out the push its own tick gave it in the
    // frame the charge began.
    if (charge != 0) speed = 0;
    if (speed > 2.5) speed = 2.5;
}

void Exploguardian::animationEnd() {
    if (sprite_index == spr_fire) {
        looks_normal();
        charge = 0;
    }
}

void Exploguardian::destroy() {
    speed = 0;
    scrDrop(*this, 0, 10);
    world().create<PortalClear>(x, y);
    enemy::destroy();
    // Killed in mid-charge, it still lets the ring go, at speed 4 instead of 10. Nothing before
    // this line may clear charge, or the death ring is lost.
    if (charge != 0) {
        ring(4);
        snd_play_hit(*this, snd::death_ring, 0.2);
    }
}

} // namespace hvx
