/*
 * Chooses the pictures of wall-top decorations and handles their breaking. The decals with a
 * create of their own go through still_frame, which runs the TopPot setup and then freezes a
 * random frame. Touching pots thin themselves out, and a floor explosion passes through a pot to
 * the walls it overlaps.
 */
#include "world/decor.h"

#include "core/areas.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "run/tiles.h"
#include "world/explosive_props.h"
#include "world/world_rules.h"

#include <string_view>

namespace hvx {

HVX_REGISTER(TopPot)
HVX_COLLISION(TopPot, TopPot, on_pot)
HVX_COLLISION(TopPot, FloorExplo, on_floorexplo)
HVX_REGISTER(TopDecalDesert)
HVX_REGISTER(TopDecalSewers)
HVX_REGISTER(TopDecalScrapyard)
HVX_REGISTER(TopDecalPalace)
HVX_REGISTER(TopDecalCave)
HVX_REGISTER(TopDecalCity)
HVX_REGISTER(TopDecalNightDesert)
HVX_REGISTER(CaveMushroom)
HVX_REGISTER(NightStone)
HVX_REGISTER(JungleVines)
HVX_REGISTER(Carpet)
HVX_REGISTER(FloorMiddle)
HVX_REGISTER(CampfireOff)
HVX_REGISTER(ZezezCarpet)

void TopPot::on_pot(TopPot& other) {
    // Both pots of a pair may get this call; comparing ids lets only one of them go.
    if (id > other.id) instance_destroy();
}

void TopPot::on_floorexplo(FloorExplo&) {
    // Several floor explosions can touch one pot, and a pot already gone must not break walls
    // again.
    if (!exists()) return;
    World& w = world();
    for (Instance* wall : w.instance_place_list(*this, x, y, Wall::static_type())) {
        // The list was made before the loop, so a wall may have gone since.
        if (!wall->exists()) continue;
        const double wx = wall->x, wy = wall->y;
        wall->instance_destroy();
        w.create<FloorExplo>(wx, wy);
    }
    instance_destroy();
}

namespace {
// A still frame of the decal's sprite, or of `look` when one is given:
// `whole` picks a whole frame, otherwise any point of the strip.
void still_frame(TopPot& d, bool whole, std::string_view look = {}) {
    World& w = d.world();
    // The qualified call bypasses virtual dispatch. A plain create would enter the decal's own
    // create, which calls this function again without end.
    d.TopPot::create();
    if (!look.empty()) wear_sprite(d, look);
    d.image_speed = 0;
    const double frames = sprite_frames(w, d.sprite_index);
    // With 4 frames, whole gives 0, 1, 2 or 3; otherwise a fraction such as 2.7 is possible.
    if (frames > 0) d.image_index = whole ? w.rand.irandom(frames - 1) : w.rand.random(frames);
}
} // namespace

void TopDecalDesert::create() { still_frame(*this, false); }

// A whole frame is needed because destroy compares the frame with exactly 0.
void TopDecalScrapyard::create() { still_frame(*this, true); }

void TopDecalScrapyard::destroy() {
    if (image_index != 0) return;
    car_blast(*this, 3, 3, 7, true);
}

void TopDecalPalace::create() {
    still_frame(*this, false, run_area_is(world(), area::cursed_caves) ? "sprTopDecalInvCave" : "");
}

void TopDecalSewers::create() {
    still_frame(*this, false, run_area_is(world(), area::pizza_sewers) ? "sprTopDecalPizzaSewers" : "");
}

} // namespace hvx
