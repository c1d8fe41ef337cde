/*
 * Places a flower on the floor, counts its meals and, once fed, turns the run toward the jungle.
 * create() dresses it and starts feed at zero; step() only reads that count, so other code has to
 * raise it. When the count is reached, step() rewrites the run's area, fells the enemies, opens a
 * portal and removes the flower, all in one frame.
 */
#include "world/jungle_flower.h"

#include "core/areas.h"
#include "core/utils.h"
#include "enemies/enemy.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/ids.h"
#include "player/skills.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"

namespace hvx {

namespace {
constexpr double kSlide = 16;
constexpr double kPush = 2;
} // namespace

HVX_REGISTER(JungleFlower)
HVX_FIELDS(JungleFlower, t) {
    t.number("feed", &JungleFlower::feed).text("name", &JungleFlower::name);
}
HVX_COLLISION(JungleFlower, WepPickup, on_weapon)

void JungleFlower::create() {
    World& w = world();
    // Turned from another prop or an enemy: its looks are the flower's now.
    wear_set(*this, "JungleFlower");
    sprite_index = spr_idle;
    mask_index = -1;
    if (const Floor* f = w.nearest<Floor>(x, y)) {
        x = f->x + 16;
        y = f->y + 16;
    }
    w.move_contact_solid(*this, w.rand.random(360), w.rand.random(kSlide));
    prop::create();
    image_xscale = 1;
    snd_play_hit(*this, snd_hurt);
    feed = 0;
    name = "FEED";
}

void JungleFlower::step() {
    depth = 0;
    // Two feeders can pass four in one frame.
    if (feed < kFlowerFeeds) return;
    World& w = world();
    if (GameCont* gc = game_cont(w)) {
        gc->area = area::jungle;
        gc->subarea = 0;
        // The test makes this an exchange: the skill point is added only when the mutation is
        // there to be switched off.
        if (skill_get(&gc->skills, mutation::last_wish)) {
            skill_set(gc->skills, gc->patienceskill, mutation::last_wish, false, false);
            gc->skillpoints += 1;
        }
    }
    w.with<enemy>([](enemy& e) { e.hp = 0; });
    w.create<Portal>(x, y)->type = 1;
    instance_destroy();
}

void JungleFlower::on_weapon(WepPickup& p) {
    // Only weapons slower than 2 are pushed, so lasting contact cannot build speed up: the result
    // stays below 4.
    if (p.speed < kPush) p.motion_add(point_direction(x, y, p.x, p.y), kPush);
}

} // namespace hvx
