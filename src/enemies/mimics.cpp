#include "enemies/mimics.h"

#include "core/utils.h"
#include "enemies/enemy_sounds.h"
#include "enemies/looks.h"
#include "engine/world.h"
#include "player/player.h"
#include "run/tiles.h"
#include "world/drops.h"
#include "world/world_kinds.h"

#include <string>

namespace hvx {

HVX_REGISTER(Mimic)
HVX_REGISTER(SuperMimic)
HVX_COLLISION(Mimic, Wall, on_wall)
HVX_COLLISION(SuperMimic, Wall, on_wall)

void MimicBody::start() {
    World& w = world();
    const Figures& f = figures();
    const std::string n(f.name);
    stats(f.raddrop, f.max_hp, f.meleedamage, 0);
    looks("spr" + n + "Idle", "spr" + n + "Walk", "spr" + n + "Hurt", "spr" + n + "Dead");
    spr_closed = spr_idle;
    spr_blink = sprite_named(w, "spr" + n + "Blink");
    enemy::create();
    sounds(enemy_snd::mimic_hurt, enemy_snd::mimic_dead, enemy_snd::mimic_melee);
    alarm_[1] = 90 + r(150);
    // It sits a little higher than the chest it took over, where there is room.
    if (w.place_free(*this, x, y - 12)) w.move_contact_solid(*this, 90, 12);
}

void MimicBody::alarm(int n) {
    const Figures& f = figures();
    if (n == 1) {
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
    if (speed > 2) speed = 2;
}

void MimicBody::destroy() {
    scrDrop(*this, 200, 0);
    scrDrop(*this, 200, 0);
    extra_drop();
    enemy::destroy();
}

const MimicBody::Figures& Mimic::figures() const {
    static constexpr Figures f{6, 4, 3, "Mimic", 90, 150, 30, enemy_snd::mimic_blink};
    return f;
}

void Mimic::draw() {
    draw_body();
    if (world().renderer && flooded(world())) draw_bubble(*this);
}

const MimicBody::Figures& SuperMimic::figures() const {
    static constexpr Figures f{15, 15, 4, "SuperMimic", 150, 180, 25, enemy_snd::super_mimic_blink};
    return f;
}

void SuperMimic::extra_drop() { world().create<HPPickup>(x + pm(2), y + pm(2)); }

} // namespace hvx
