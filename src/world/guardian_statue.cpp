/*
 * A statue lays its own floor when made and, when broken, gives way to a guardian.
 */
#include "world/guardian_statue.h"

#include "core/utils.h"
#include "enemies/kinds.h"
#include "engine/world.h"
#include "run/tiles.h"
#include "world/vault.h"

#include <cmath>

namespace hvx {

namespace {
constexpr double kCell = 32;
constexpr double kLift = 8;
} // namespace

HVX_REGISTER(GuardianStatue)

void GuardianStatue::create() {
    World& w = world();
    wear_set(*this, "GuardianStatue");
    spr_hurt = sprite_named(w, "sprTorchHurt");
    spr_dead = sprite_named(w, "sprTorchDead");
    prop::create();
    // A 5 by 5 block about its cell; the inner corners only sometimes.
    const double cx = std::floor(x / kCell) * kCell, cy = std::floor(y / kCell) * kCell;
    for (int i = -2; i <= 2; ++i)
        for (int j = -2; j <= 2; ++j) {
            const bool inner_corner = std::abs(i) == 1 && std::abs(j) == 1;
            // Three times in four the tile is laid, so gaps vary between statues.
            if (inner_corner && !(w.rand.random(4) < 3)) continue;
            w.create<Floor>(cx + i * kCell, cy + j * kCell);
        }
    // Raised only after the floor is laid, so the block's cell comes from the original y.
    y -= kLift;
}

void GuardianStatue::destroy() {
    World& w = world();
    // Only a damaged statue brings down the others; an unhurt one felled here frees its guardian
    // without starting another round.
    if (hp < max_hp)
        for (Instance* other : w.snapshot(GuardianStatue::static_type()))
            if (other != this && other->exists()) other->instance_destroy();
    w.create<CrownGuardian>(x, y);
    w.destroy_all(CrownPickup::static_type(), false);
}

} // namespace hvx
