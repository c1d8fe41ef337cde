/*
 * Runs three melee enemies on one shared behaviour that each kind tunes through its rush()
 * figures. A short tick looks for the player and gives a push towards them, and the per-step
 * handler turns that heading into thrust, a speed cap and, for some kinds, a path around
 * obstacles. Each kind's creation must call create_with first and started() after it. Their
 * destroy handlers add drops, and in one case an explosion, to the base bookkeeping.
 */
#include "enemies/freaks.h"

#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/drops.h"

namespace hvx {

HVX_REGISTER(Freak)
HVX_REGISTER(ExploFreak)
HVX_REGISTER(RhinoFreak)
HVX_COLLISION(ExploFreak, Player, on_player)
HVX_COLLISION(ExploFreak, Wall, on_wall)

namespace {
namespace snd {
constexpr SoundId freak_hurt = 491, freak_dead = 492, freak_melee = 494;
constexpr SoundId explo_hurt = 495, explo_dead = 496, explo_melee = 497;
constexpr SoundId rhino_melee = 498, rhino_dead = 500, rhino_hurt = 501;
} // namespace snd

constexpr EnemyRow kFreak{
    .hp = 7,
    .rads = 1,
    .bite = 3,
    .sprites = {.idle = "sprFreak1Idle", .walk = "sprFreak1Walk", .hurt = "sprFreak1Hurt", .dead = "sprFreak1Dead"},
    .sounds = {.hurt = snd::freak_hurt, .dead = snd::freak_dead, .melee = snd::freak_melee},
};
constexpr EnemyRow kExploFreak{
    .hp = 5,
    .rads = 10,
    .bite = 2,
    .sprites = {.idle = "sprExploFreakIdle",
                .walk = "sprExploFreakWalk",
                .hurt = "sprExploFreakHurt",
                .dead = "sprExploFreakDead"},
    .sounds = {.hurt = snd::explo_hurt, .dead = snd::explo_dead, .melee = snd::explo_melee},
};
// Size 2 halves the speed of the flung corpse and lets the rhino damage props smaller than itself.
// Its 20 rads, if nothing changes them, fall as one big and 10 small.
constexpr EnemyRow kRhinoFreak{
    .hp = 80,
    .rads = 20,
    .bite = 5,
    .size = 2,
    .sprites = {.idle = "sprRhinoFreakIdle",
                .walk = "sprRhinoFreakWalk",
                .hurt = "sprRhinoFreakHurt",
                .dead = "sprRhinoFreakDead"},
    .sounds = {.hurt = snd::rhino_hurt, .dead = snd::rhino_dead, .melee = snd::rhino_melee},
};
} // namespace

// Called after create_with, because the idle sprite it puts on is loaded there. With walk at 0 the
// freak gets no thrust until a tick first sees the player.
void FreakKind::started() {
    // A corpse raised in place still wears its own look until here.
    sprite_index = spr_idle;
    alarm_[1] = 20 + r(10);
    walk = 0;
}

void FreakKind::alarm(int n) {
    if (n == 1) tick();
    else enemy::alarm(n);
}

// Decides again every 6 to 11 steps. Once a player has been seen, walk stays at 20, so a freak
// that loses sight keeps thrusting along its heading while the small random pushes bend it.
void FreakKind::tick() {
    scrTarget(*this);
    alarm_[1] = 6 + r(5);
    const Player* t = target_player();
    if (t && in_sight(*t)) {
        // A latch: nothing counts it down.
        walk = 20;
        motion_add(toward(*t) + pm(rush().spread), 1.5);
    } else {
        motion_add(r(360), 0.5);
    }
}

void FreakKind::user(int n) {
    if (n != 0) return;
    const Rush& k = rush();
    face_motion();
    // Thrust has to beat the base friction of 0.4 to build speed: 0.55 gains about 0.15 a step.
    // None is given during the hurt pose, so a hit slows the freak.
    if (walk > 0 && sprite_index != spr_hurt) motion_add(direction, k.thrust);
    if (speed > k.cap) speed = k.cap;
    // The path step moves the freak one pixel on top of its normal speed. It needs a target but no
    // clear view, so these kinds can work their way around walls.
    if (k.paths)
        if (const Player* t = target_player()) world().mp_potential_step(*this, t->x, t->y, 1);
}

// ---- Freak.

void Freak::create() {
    create_with(kFreak);
    started();
}

const FreakKind::Rush& Freak::rush() const {
    // Static storage keeps the returned reference valid after the call.
    static constexpr Rush k{.spread = 40, .thrust = 0.55, .cap = 4, .paths = false};
    return k;
}

void Freak::destroy() {
    scrDrop(*this, 10, 0);
    enemy::destroy();
}

// ---- ExploFreak.

void ExploFreak::create() {
    create_with(kExploFreak);
    started();
}

const FreakKind::Rush& ExploFreak::rush() const {
    static constexpr Rush k{.spread = 90, .thrust = 0.6, .cap = 3, .paths = true};
    return k;
}

// The touch may deal nothing (an invulnerable player); the blast comes anyway.
void ExploFreak::on_player(Player& p) {
    enemy::on_player(p);
    // Zero hp leaves the death to the next step, and it meets the condition for the on-kill
    // mutation effects.
    hp = 0;
}

// After the usual slide, a wall touched with the first player within reach destroys it at once,
// whatever its hp. The explosion, kill, corpse and rads still follow, but the on-kill effects are
// skipped if more than 0.5 hp is left.
void ExploFreak::on_wall(Wall& wall) {
    enemy::on_wall(wall);
    World& w = world();
    const Player* first = w.first<Player>();
    if (first && dist(*first) <= kWallReach) {
        snd_play(w, snd_mele);
        instance_destroy();
    }
}

void ExploFreak::destroy() {
    scrDrop(*this, 60, 0);
    world().create<Explosion>(x, y);
    enemy::destroy();
}

// ---- RhinoFreak.

void RhinoFreak::create() {
    create_with(kRhinoFreak);
    spr_shadow_x = -2;
    // This adds to the offset that creation leaves behind, so it has to come after create_with.
    spr_shadow_y += 4;
    started();
}

const FreakKind::Rush& RhinoFreak::rush() const {
    static constexpr Rush k{.spread = 90, .thrust = 0.8, .cap = 1, .paths = true};
    return k;
}

void RhinoFreak::destroy() {
    scrDrop(*this, 0, 20);
    scrDrop(*this, 50, 0);
    enemy::destroy();
}

} // namespace hvx
