#include "world/corpse_active.h"

#include "engine/gmath.h"
#include "engine/world.h"
#include "player/hitme.h"
#include "player/ids.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/fx.h"
#include "world/world_rules.h"

namespace hvx {

HVX_REGISTER(CorpseActive)
HVX_COLLISION(CorpseActive, Wall, on_wall)
HVX_COLLISION(CorpseActive, hitme, on_hitme)

void CorpseActive::create() {
    Corpse::create();
    friction = 0.4; // it slows as a lying body does, so it comes to rest
}

void CorpseActive::step() {
    if (speed > 0.5) return;
    World& w = world();
    Instance* lying = w.change_type(*this, Corpse::static_type(), ChangeMode::NoHandlers);
    // A body with no picture has no animation to end: it settles now, or the
    // exit the last one opens would never come.
    if (lying && lying->is<Corpse>() && !sprite_at(w.sprites, lying->sprite_index))
        static_cast<Corpse*>(lying)->animationEnd();
}

void CorpseActive::on_wall(Instance&) {
    World& w = world();
    if (speed > 16) speed = 16;
    const double h = hspeed, v = vspeed;
    if (!w.collision_point(x + h, y + v, w.all(), this)) x -= h, y -= v;
    w.move_bounce_solid(*this);
}

void CorpseActive::on_hitme(hitme& other) {
    if (!(size >= other.size - 1 && speed > 2 && other.inframes <= 0)) return;
    World& w = world();
    const bool wrists = run_skill(w, mutation::impact_wrists);
    other.hp -= round_even((wrists ? 2 : 1) + speed / 5);
    show_hurt(other);
    other.motion_add(direction, speed / 2);
    snd_play_hit(other, other.snd_hurt, 0.2);
    other.inframes = 5;
    if (wrists) {
        w.create<ImpactWrists>(x, y);
        snd_play(w, "sndImpactWrists");
        if (other.hp <= 0.5) snd_play(w, "sndImpactWristsKill");
    }
    speed /= 2;
}

} // namespace hvx
