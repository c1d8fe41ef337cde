/*
 * Keeps a necromancer at a distance from its target while it turns corpses into Freaks. Alarm 1
 * drives tick, which retreats, wanders or calls cast; cast places a ReviveCircle on the nearest
 * corpse. The circle then works alone: after its delay it raises the corpses within reach, not
 * just the one aimed at, and removes itself.
 */
#include "enemies/necromancer.h"

#include "core/utils.h"
#include "engine/world.h"
#include "enemies/freaks.h"
#include "player/player.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/effects.h"
#include "world/fx.h"

namespace hvx {

HVX_REGISTER(Necromancer)
HVX_REGISTER(ReviveCircle)

namespace {
namespace snd {
constexpr SoundId dead = 502, hurt = 503, cast = 504;
} // namespace snd

constexpr EnemyRow kNecromancer{
    .hp = 6,
    .rads = 8,
    .sprites = {.idle = "sprNecromancerIdle",
                .walk = "sprNecromancerWalk",
                .hurt = "sprNecromancerHurt",
                .dead = "sprNecromancerDead"},
    .sounds = {.hurt = snd::hurt, .dead = snd::dead},
};
} // namespace

void Necromancer::create() {
    create_with(kNecromancer);
    walk = 0;
    gunangle = r(360);
    alarm_[1] = 30 + r(90);
    wkick = 0;
}

void Necromancer::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

void Necromancer::tick() {
    alarm_[1] = 20 + r(5);
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (one_in(10)) wander_aimed(20 + r(10));
        return;
    }
    if (in_sight(*t) && r(5) < 3) {
        if (r(3) < 2) {
            motion_add(away(*t) + pm(40), 0.4);
            walk = 40 + r(10);
            // The next decision waits for the end of the retreat, 40 steps or a little more.
            alarm_[1] = walk;
            gunangle = direction;
            face_motion();
        } else {
            cast(40);
        }
    } else if (r(4) < 3) {
        cast(15);
    } else if (one_in(2)) {
        wander_aimed(20 + r(10));
    }
}

void Necromancer::cast(double rearm_base) {
    World& w = world();
    const Corpse* c = w.nearest<Corpse>(x, y);
    // With no corpse, or a wall between, nothing is cast and the 20 + r(5) already set by tick
    // stands.
    if (!c || w.collision_line(x, y, c->x, c->y, Wall::static_type())) return;
    wkick = 5;
    gunangle = point_direction(x, y, c->x, c->y);
    w.create<ReviveCircle>(c->x, c->y);
    snd_play(w, snd::cast);
    // Replaces tick's delay: a base of 40 after a cast in sight of the target, 15 otherwise.
    alarm_[1] = rearm_base + r(5);
}

void Necromancer::user(int n) {
    if (n == 0) motion_step(0.8, 3);
}

void Necromancer::draw() {
    World& w = world();
    if (w.renderer) draw_gunner(sprite_named(w, "sprNecrogun"), 0);
}

void Necromancer::destroy() {
    scrDrop(*this, 16, 0);
    enemy::destroy();
}

// ---- ReviveCircle.

void ReviveCircle::create() {
    sprite_index = sprite_named(world(), "sprNecroRevive");
    image_speed = 0.4;
    alarm_[0] = kDelay;
}

void ReviveCircle::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    // Works on a snapshot, since the loop destroys and changes corpses as it goes; the exists
    // check skips those gone in the meantime.
    for (Instance* c : w.snapshot(Corpse::static_type())) {
        if (!c->exists() || w.distance_to_object(*this, *c) > kReach) continue;
        // A corpse lying in a wall is removed, so that no Freak comes up stuck there.
        if (w.place_meeting(*c, c->x, c->y, Wall::static_type())) {
            c->instance_destroy(false);
            continue;
        }
        w.create<ReviveFX>(c->x, c->y);
        // Its creation in full: fresh figures, loop scaling, a co-op number.
        Instance* raised = w.change_type(*c, Freak::static_type(), ChangeMode::CreateOnly);
        // The change can fail or give another type, so the cast is made only after the check.
        auto* freak = raised && raised->is<Freak>() ? static_cast<Freak*>(raised) : nullptr;
        if (!freak) continue;
        freak->mask_index = -1; // its own body, not the corpse's
        freak->image_xscale = 1;
        freak->depth = -2;
        snd_play_hit(*freak, snd::cast, 0.2);
        // The enemy it was already counted its kill.
        freak->givekill = 0;
    }
    instance_destroy();
}

} // namespace hvx
