/*
 * Sets up still floor pictures. Decal::create takes the look from the type's name, freezes the
 * frame and sets the depth; MeltSplat builds on it. Detail does its own setup because its sprite
 * comes from the area's number, and it removes itself where it has no place.
 */
#include "world/decals.h"

#include "core/areas.h"
#include "core/utils.h"
#include "engine/world.h"
#include "player/ids.h"
#include "run/depths.h"
#include "run/game_cont.h"
#include "run/tiles.h"
#include "world/looks.h"
#include "world/world_rules.h"

#include <string>

namespace hvx {

namespace {
constexpr char kNoMask[] = "";
void random_frame(Instance& i) {
    const int n = sprite_frames(i.world(), i.sprite_index);
    // The upper bound is included, so 4 frames give 0 to 3. With one frame or none no random
    // number is drawn.
    i.image_index = n > 1 ? i.world().rand.irandom(n - 1) : 0;
}
} // namespace

void Decal::create() {
    dress_kind(*this, object_type().name, kNoMask);
    image_speed = 0;
    depth = depth::decal;
}

HVX_REGISTER(ChestOpen)
HVX_REGISTER(Scorch)
HVX_REGISTER(Scorchmark)
HVX_REGISTER(TrapScorchMark)

HVX_REGISTER(MeltSplat)
void MeltSplat::create() {
    Decal::create();
    // The sprite must be settled before the frame is drawn, since the frame count depends on it.
    if (run_skill(world(), mutation::halvorax_butt)) sprite_index = sprite_named(world(), "sprMeltSplatBig");
    random_frame(*this);
}

HVX_REGISTER(Detail)
void Detail::create() {
    World& w = world();
    const double area = run_area(w) < 0 ? 0 : run_area(w);
    image_speed = 0;
    depth = depth::decal;
    sprite_index = sprite_named(w, "sprDetail" + std::to_string(static_cast<long long>(area)));
    const Floor* f = w.nearest<Floor>(x, y);
    if (sprite_index < 0 || (f && f->styleb == 1 && area != area::frozen_city)) {
        instance_destroy(false);
        return;
    }
    image_xscale = w.rand.choose({1.0, -1.0});
    random_frame(*this);
}

} // namespace hvx
