/*
 * Answers questions about the run's current area from its area row, and draws the underwater
 * bubble or spawns its bursting particle. With no GameCont there is no row, and both questions
 * answer false.
 */
#include "enemies/looks.h"

#include "core/utils.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/world.h"
#include "run/area_rows.h"
#include "run/game_cont.h"
#include "world/effect_kinds.h"

namespace hvx {

namespace {
const AreaRow* run_area(World& w) {
    const GameCont* gc = game_cont(w);
    return gc ? &area_row(gc->area) : nullptr;
}
} // namespace

bool flooded(World& w) {
    const AreaRow* a = run_area(w);
    return a && a->flooded;
}

bool winter_bandits(World& w) {
    const AreaRow* a = run_area(w);
    return a && a->winter_bandits;
}

void draw_bubble(const Instance& e) {
    World& w = e.world();
    Renderer* r = w.renderer;
    const double s = sprite_named(w, "sprPlayerBubble");
    // Draws nothing when there is no renderer or the sprite lookup gives a negative index.
    if (r && s >= 0) r->draw_sprite(static_cast<int>(s), e.image_index, e.x, e.y);
}

void bubble_pop(const Instance& e) {
    World& w = e.world();
    auto* p = w.create<AnimParticle>(e.x, e.y);
    p->sprite_index = sprite_named(w, "sprPlayerBubblePop");
}

} // namespace hvx
