/*
 * Looks sprites up by name and puts them on instances, reading a negative index as not found.
 */
#include "world/looks.h"

#include "core/utils.h"
#include "engine/world.h"

#include <string>

namespace hvx {

void dress_kind(Instance& inst, std::string_view kind, std::string_view fallback_mask) {
    const World& w = inst.world();
    const std::string k(kind);
    double s = sprite_named(w, "spr" + k + "Idle");
    if (s < 0) s = sprite_named(w, "spr" + k);
    inst.sprite_index = s;
    // The mask changes only when both names fail; a found sprite leaves it alone.
    if (s < 0) inst.mask_index = sprite_named(w, fallback_mask);
}

void wear_sprite(Instance& inst, std::string_view name) {
    inst.sprite_index = sprite_named(inst.world(), name);
    if (inst.sprite_index >= 0) inst.mask_index = -1;
}

} // namespace hvx
