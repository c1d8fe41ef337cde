#include "world/effects.h"

#include "bosses/bosses.h"
#include "bosses/scene_kinds.h"
#include "coop/coop_kinds.h"
#include "core/areas.h"
#include "core/game.h"
#include "core/utils.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/fields.h"
#include "engine/world.h"
#include "frontend/char_select.h"
#include "frontend/menu_gen.h"
#include "player/player.h"
#include "run/depths.h"
#include "run/exit_messages.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/level_clear.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/decor.h"
#include "world/looks.h"
#include "world/props.h"
#include "world/vault.h"

#include <string>

namespace hvx {

HVX_REGISTER(Corpse)
HVX_FIELDS(Corpse, t) {
    t.number("size", &Corpse::size);
}

void Corpse::create() {
    size = 0;
    friction = 0.4;
    image_speed = 0.4;
    depth = depth::corpse;
}

namespace {

// A floor's middle: its position plus half its picture.
void to_floor_centre(Instance& who, const Instance& f) {
    const SpriteInfo* s = sprite_at(who.world().sprites, f.sprite_index);
    who.x = f.x + (s ? s->width : 32) / 2.0;
    who.y = f.y + (s ? s->height : 32) / 2.0;
}

Floor* nearest_floor(World& w, const Instance& who) { return w.nearest<Floor>(who.x - 16, who.y - 16); }

// What keeps a settled corpse from opening the exit.
bool exit_blocked(World& w, const GameCont& gc) {
    return w.exists<Portal>() || w.exists<GenCont>() || scr_check_enemies(w) || gc.area == area::crib ||
           w.exists<Menu>() || w.exists<MenuGen>() || w.exists<RadMaggotChest>() || w.exists<BecomeScrapBoss>() ||
           w.exists<SnowTankExplode>() ||
           is_final_room(gc.area, gc.subarea) || !w.exists<Player>();
}

// The crown vault stays open while its guardians, statues or crown remain.
bool vault_busy(const World& w) {
    return w.exists<CrownGuardian>() || w.exists<VaultStatue>() || w.exists<CrownPickup>();
}

// Single play, or the co-op host: the peer that opens exits.
bool owns_world(World& w) { return !w.exists<CoopController>() || game(w).is_server != 0; }

} // namespace

// Settling: the last frame stays. Of the corpses that settle after the last
// hostile is gone, the last one to settle opens the exit.
void Corpse::animationEnd() {
    World& w = world();
    image_speed = 0;
    if (const SpriteInfo* s = sprite_at(w.sprites, sprite_index)) image_index = s->frames - 1;
    if (!scr_check_enemies(w)) {
        w.with<Corpse>([](Corpse& c) { c.alarm_[0] = -1; });
        alarm_[0] = kExitDelay;
    }
    // Nothing at all under it: it lies outside the level.
    if (!w.collision_point(x, y, w.all(), this))
        if (Floor* f = nearest_floor(w, *this)) to_floor_centre(*this, *f);
}

void Corpse::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    const GameCont* gc = game_cont(w);
    if (!gc || exit_blocked(w, *gc) || vault_busy(w) || !owns_world(w)) return;
    open_exit();
}

void Corpse::open_exit() {
    World& w = world();
    const bool coop = w.exists<CoopController>();
    if (game_cont(w)->area == area::night) {
        if (w.exists<ROVUSpawn>() || w.exists<Nothing2Appear>() || w.exists<Nothing2>() || w.exists<NothingSpiral>())
            return;
        open_level_exit(w, x, y);
        if (coop) send_level_exit_spawn(w, x, y);
        return;
    }
    // Never inside a wall area: off the floor, it goes to the nearest one.
    Box b{x, y, x, y};
    w.bbox(*this, b);
    if (!w.collision_rectangle(b.left - 1, b.top - 1, b.right + 1, b.bottom + 1, Floor::static_type()))
        if (Floor* f = nearest_floor(w, *this)) to_floor_centre(*this, *f);
    open_level_exit(w, x, y);
    if (coop) send_level_exit_spawn(w, x, y);
}

} // namespace hvx
