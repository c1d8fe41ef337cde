/*
 * Drives an enemy that shoves itself about, fires short bursts and comes back from its corpse.
 * Alarm 1 decides and may arm alarm 2, whose shots keep re-arming it until ammo is 0, while
 * user(0) turns walk into thrust. Its destruction leaves a timer object, which later puts a second
 * object on the nearest corpse, and that one changes the corpse back into the enemy. So create()
 * has to suit an instance with a past as well as a new one.
 */
#include "enemies/popo_freak.h"

#include "core/progress.h"
#include "core/uber_cont.h"
#include "enemies/looks.h"
#include "enemies/police.h"
#include "core/utils.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/grenades.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effects.h"
#include "world/fx.h"

namespace hvx {

HVX_REGISTER(PopoFreak)
HVX_FIELDS(PopoFreak, t) { t.number("walkdir", &PopoFreak::walkdir); }
HVX_REGISTER(WantRevivePopoFreak)
HVX_REGISTER(RevivePopoFreak)

namespace {

namespace snd {
constexpr SoundId hurt = 763, dead = 767, melee = 494;
constexpr SoundId arrive = 768, shot = 448, timer = 766, rise = 764, close = 504;
} // namespace snd

constexpr EnemyRow kPopoFreak{
    .hp = 30,
    .rads = 25,
    .bite = 5,
    .size = 2,
    .sprites = {.idle = "sprPopoFreakIdle",
                .walk = "sprPopoFreakWalk",
                .hurt = "sprPopoFreakHurt",
                .dead = "sprPopoFreakDead"},
    .shadow = "sprShadowBig",
    .shadow_y = 4,
    .sounds = {.hurt = snd::hurt, .dead = snd::dead, .melee = snd::melee},
};

} // namespace

void PopoFreak::create() {
    World& w = world();
    create_with(kPopoFreak);
    // A corpse raised in place still wears its own look until here.
    sprite_index = spr_idle;
    alarm_[1] = 20 + r(10);
    walkdir = r(360);
    walk = 0;
    ammo = 0;
    wkick = 0;
    gunangle = r(360);
    depth = -2;
    snd_play_hit_big(*this, snd::arrive, 0.3);
    // Never inside a wall.
    w.create<PortalClear>(x, y);
}

void PopoFreak::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) burst_shot();
    else enemy::alarm(n);
}

void PopoFreak::tick() {
    scrTarget(*this);
    alarm_[1] = 15 + r(5);
    const Player* t = target_player();
    if (t && in_sight(*t)) {
        walk = 20;
        motion_add(toward(*t) + pm(45), 5);
        const double d = dist(*t);
        if (d < 160 && d > 64 && r(3) < 2) {
            gunangle = toward(*t) + pm(45);
            // The burst has to end before the next decision: its shots fall on frames 15 to 22
            // from here, while alarm 1 now waits 45 to 50.
            alarm_[1] += 30;
            alarm_[2] = 15;
            walk = 6;
            ammo = 8;
        }
    } else {
        if (one_in(4)) walk = 20;
        motion_add(r(360), 3);
    }
    // Kept for user(0), which thrusts along it while the hurt sprite shows and walk is spent.
    walkdir = direction;
}

// Eight frames of two bullets each: one in a wide fan, one in a narrow one.
void PopoFreak::burst_shot() {
    // The eighth shot still arms the alarm; this return ends the chain.
    if (ammo <= 0) return;
    // Aim is taken afresh on the first shot only; the other seven keep it even if the target
    // moves. With no target, the angle from tick() stands.
    if (ammo == 8)
        if (const Player* t = target_player()) gunangle = toward(*t) + pm(45);
    ammo -= 1;
    snd_play_hit_big(*this, snd::shot, 0.2);
    wkick = 5;
    const double wide = gunangle + pm(50);
    shot<ROVUBullet>(wide, 4 + r(3));
    const double narrow = gunangle + pm(20);
    shot<ROVUBullet>(narrow, 4 + r(3));
    alarm_[2] = 1;
}

void PopoFreak::user(int n) {
    if (n != 0) return;
    face_motion();
    if (walk > 0) {
        walk -= 1;
        motion_add(direction, 0.55);
    } else if (sprite_index == spr_hurt) {
        motion_add(walkdir, 1);
    }
    // Also trims the pushes given in tick(), such as the 5 toward a seen target.
    if (speed > 4.5) speed = 4.5;
}

void PopoFreak::destroy() {
    World& w = world();
    scrDrop(*this, 60, 0);
    enemy::destroy();
    w.with<Player>([&](Player& p) {
        if (p.is_me == 0 || p.race != character::rogue) return;
        if (UberCont* uc = uber(w))
            if (double* n = progress_slot(uc->ctot_uniq, character::rogue)) *n += 1;
    });
    if (one_in(4)) {
        for (int i = 0; i < 3; ++i) {
            auto* nade = w.create<PopoNade>(x, y);
            nade->hit_id = hit_id;
            nade->creator = id;
            nade->motion_add(direction, 4);
            nade->motion_add(r(360), 4);
            // A push of 4 along the body's heading and one of 4 at random add up to a speed
            // between 0 and 8, so the sprite is turned only once both are in.
            nade->image_angle = nade->direction;
            nade->team = team;
        }
    }
    arm_van_triggers(w);
    w.create<WantRevivePopoFreak>(x, y);
}

void PopoFreak::draw() {
    World& w = world();
    if (!w.renderer) return;
    draw_gunner(sprite_named(w, "sprPopoFreakGun"), 0);
    if (flooded(w)) draw_bubble(*this);
}

// ---------------------------------------------------------------- the revival

void WantRevivePopoFreak::create() { alarm_[0] = kDelay; }

void WantRevivePopoFreak::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    const Corpse* c = w.nearest<Corpse>(x, y);
    // The nearest corpse need not be the timer's own. With a portal present or no corpse left, the
    // revival is given up for good.
    if (w.exists<Portal>() || !c) {
        instance_destroy();
        return;
    }
    w.create<RevivePopoFreak>(c->x, c->y);
}

void RevivePopoFreak::create() {
    sprite_index = sprite_named(world(), "sprPopoRevive");
    alarm_[0] = kDelay;
    image_speed = 0.4;
    snd_play_hit(*this, snd::timer, 0.1);
}

void RevivePopoFreak::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    // Looked up again, since 15 frames have passed and the corpse found by the timer may be gone.
    if (Corpse* c = w.nearest<Corpse>(x, y)) {
        // Set before the overlap and free-place tests, which depend on the corpse's mask.
        c->mask_index = sprite_named(w, "mskBandit");
        if (w.overlaps(*c, c->x, c->y, *this) && c->sprite_index != sprite_named(w, "mskNone") &&
            w.place_free(*c, c->x, c->y)) {
            snd_play_hit_big(*this, snd::rise, 0.1);
            w.create<ReviveFX>(c->x, c->y)->sprite_index = sprite_named(w, "sprPopoRevive");
            // The corpse keeps its instance and its place; create() then gives it the enemy's row,
            // alarms and sprite.
            Instance* freak = w.change_type(*c, PopoFreak::static_type(), ChangeMode::CreateOnly);
            freak->depth = -2;
            freak->image_xscale = 1;
            // Its next death counts again.
            if (GameCont* gc = game_cont(w)) gc->kills -= 1;
        }
    }
    // Runs whether or not a corpse rose, so each timer gets one attempt.
    snd_play_hit_big(*this, snd::close, 0.2);
    instance_destroy();
}

} // namespace hvx
