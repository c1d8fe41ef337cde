/*
 * Makes a chest-like enemy that sits closed and blinks now and then. MimicBody holds all the
 * shared behaviour and reads its numbers, sprites and sounds through the virtual figures(), so a
 * kind supplies only its table and any extras. Alarm 1 starts a blink and books the next one, and
 * alarm 2 ends it. Both swap `spr_idle` itself, with `spr_closed` keeping the look to return to.
 */
#include "enemies/mimics.h"

#include "core/utils.h"
#include "enemies/enemy_sounds.h"
#include "enemies/looks.h"
#include "engine/world.h"
#include "player/player.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/world_kinds.h"

namespace hvx {

HVX_REGISTER(Mimic)
HVX_REGISTER(SuperMimic)
HVX_COLLISION(Mimic, Wall, on_wall)
HVX_COLLISION(SuperMimic, Wall, on_wall)

namespace {
constexpr EnemySounds kMimicSounds{
    .hurt = enemy_snd::mimic_hurt, .dead = enemy_snd::mimic_dead, .melee = enemy_snd::mimic_melee};
// The chest it sits as between blinks, and its blink.
template <class T> void mimic_fields(FieldTable<T>& t) {
    t.asset("spr_closed", &T::spr_closed).asset("spr_blink", &T::spr_blink);
}
} // namespace
HVX_FIELDS(Mimic, t) { mimic_fields(t); }
HVX_FIELDS(SuperMimic, t) { mimic_fields(t); }

void MimicBody::start() {
    World& w = world();
    const Figures& f = figures();
    create_with(f.row);
    // Taken after create_with has set the idle sprite and before the first blink overwrites it;
    // alarm 2 has no other copy to restore.
    spr_closed = spr_idle;
    spr_blink = sprite_named(w, f.blink);
    alarm_[1] = 90 + r(150);
    // It sits a little higher than the chest it took over, where there is room.
    if (w.place_free(*this, x, y - 12)) w.move_contact_solid(*this, 90, 12);
}

void MimicBody::alarm(int n) {
    const Figures& f = figures();
    if (n == 1) {
        // The next blink counts from the start of this one. A mimic waits at least 90 and blinks
        // for 30, a super mimic 150 and 25, so a blink is over before the next begins; new figures
        // must keep that order.
        alarm_[1] = f.blink_base + r(f.blink_range);
        spr_idle = spr_blink;
        sprite_index = spr_idle;
        image_index = 0;
        alarm_[2] = f.blink_length;
        snd_play_hit(*this, f.blink_sound, 0.2);
    } else if (n == 2) {
        spr_idle = spr_closed;
        sprite_index = spr_idle;
        image_index = 0;
    } else {
        enemy::alarm(n);
    }
}

void MimicBody::user(int n) {
    if (n != 0) return;
    scrTarget(*this);
    // Hurt with a player close by, it opens at once.
    if (const Player* t = target_player(); t && dist(*t) < 48 && sprite_index == spr_hurt) sprite_index = spr_walk;
    // It makes no move of its own here; this only limits what pushes it.
    if (speed > 2) speed = 2;
}

void MimicBody::destroy() {
    // Two separate calls, so the two drops are rolled independently.
    scrDrop(*this, 200, 0);
    scrDrop(*this, 200, 0);
    extra_drop();
    enemy::destroy();
}

const MimicBody::Figures& Mimic::figures() const {
    // Static, because callers keep a reference to it after this returns.
    static constexpr Figures f{
        .row = {.hp = 4,
                .rads = 6,
                .bite = 3,
                .size = 0,
                .sprites = {.idle = "sprMimicIdle",
                            .walk = "sprMimicWalk",
                            .hurt = "sprMimicHurt",
                            .dead = "sprMimicDead"},
                .sounds = kMimicSounds},
        .blink = "sprMimicBlink",
        .blink_base = 90,
        .blink_range = 150,
        .blink_length = 30,
        .blink_sound = enemy_snd::mimic_blink,
    };
    return f;
}

void Mimic::draw() {
    draw_body();
    if (world().renderer && flooded(world())) draw_bubble(*this);
}

const MimicBody::Figures& SuperMimic::figures() const {
    static constexpr Figures f{
        .row = {.hp = 15,
                .rads = 15,
                .bite = 4,
                .size = 0,
                .sprites = {.idle = "sprSuperMimicIdle",
                            .walk = "sprSuperMimicWalk",
                            .hurt = "sprSuperMimicHurt",
                            .dead = "sprSuperMimicDead"},
                .sounds = kMimicSounds},
        .blink = "sprSuperMimicBlink",
        .blink_base = 150,
        .blink_range = 180,
        .blink_length = 25,
        .blink_sound = enemy_snd::super_mimic_blink,
    };
    return f;
}

void SuperMimic::extra_drop() { world().create<HPPickup>(x + pm(2), y + pm(2)); }

} // namespace hvx
