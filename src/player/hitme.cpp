/*
 * Publishes the shared fields of damageable things by name, so they can be reached as data, and
 * gives each new instance its default shadow.
 */
#include "player/hitme.h"

#include "core/utils.h"
#include "engine/fields.h"

#include <utility>

namespace hvx {

HVX_REGISTER(hitme)

HVX_FIELDS(hitme, t) {
    t.number("hp", &hitme::hp)
        .number("max_hp", &hitme::max_hp)
        .number("team", &hitme::team, -1, 3)
        .number("size", &hitme::size)
        .number("inframes", &hitme::inframes)
        .number("last_hit", &hitme::last_hit)
        .number("raddrop", &hitme::raddrop)
        .number("corpse", &hitme::corpse, 0, 1)
        .number("index", &hitme::index);
    // Each pair ties a field name to its member, so a new sprite slot needs one more pair here to
    // be registered as an asset.
    for (const auto& [name, member] :
         {std::pair{"spr_idle", &hitme::spr_idle}, std::pair{"spr_walk", &hitme::spr_walk},
          std::pair{"spr_hurt", &hitme::spr_hurt}, std::pair{"spr_dead", &hitme::spr_dead},
          std::pair{"spr_chrg", &hitme::spr_chrg}, std::pair{"spr_fire", &hitme::spr_fire},
          std::pair{"spr_shadow", &hitme::spr_shadow}})
        t.asset(name, member);
    t.number("spr_shadow_x", &hitme::spr_shadow_x)
        .number("spr_shadow_y", &hitme::spr_shadow_y)
        .asset("snd_hurt", &hitme::snd_hurt)
        .asset("snd_dead", &hitme::snd_dead);
}

// A child wanting another shadow or starting inframes must set them after calling this, or they
// are overwritten.
void hitme::create() {
    spr_shadow = sprite_named(world(), "sprShadow");
    spr_shadow_x = spr_shadow_y = 0;
    inframes = 0;
}

} // namespace hvx
