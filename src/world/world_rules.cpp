/*
 * Shared queries that fall back to a fixed answer when the sprite, options or run they read is
 * absent, and small changes to a single instance.
 */
#include "world/world_rules.h"

#include "core/uber_cont.h"
#include "player/hitme.h"
#include "player/skills.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"

namespace hvx {

int sprite_frames(const World& w, double sprite) {
    const SpriteInfo* s = sprite_at(w.sprites, sprite);
    return s ? s->frames : 0;
}

void glint_step(Instance& self) {
    const int n = sprite_frames(self.world(), self.sprite_index);
    // The first frame gains 0.02 a step on average, so it holds for about 50 steps.
    self.image_index += self.image_index < 1 ? self.world().rand.random(0.04) : 0.4;
    // Subtracting keeps the fraction: with 7 frames, 6.8 + 0.4 wraps to 0.2. Without frames the
    // index is left to grow.
    if (n > 0 && self.image_index >= n) self.image_index -= n;
}

bool particles_off(World& w) {
    const UberCont* uc = uber(w);
    return uc && uc->opt_prtcls == 1;
}

bool generating(World& w) { return w.exists<GenCont>(); }

double run_crown(World& w) {
    const GameCont* gc = game_cont(w);
    return gc ? gc->crown : 0;
}

bool run_skill(World& w, MutationId id) {
    const GameCont* gc = game_cont(w);
    return gc && skill_get(&gc->skills, id);
}

double run_area(World& w) {
    const GameCont* gc = game_cont(w);
    // -1 stands for no run, so run_area_is matches no area from 0 up there.
    return gc ? gc->area : -1;
}

bool run_area_is(World& w, double area) { return run_area(w) == area; }

void show_hurt(hitme& h) {
    if (h.spr_hurt < 0) return;
    h.sprite_index = h.spr_hurt;
    h.image_index = 0;
}

void fling(Instance& self, double speed) { self.motion_add(self.world().rand.random(360), speed); }

} // namespace hvx
