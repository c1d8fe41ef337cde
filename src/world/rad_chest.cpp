/*
 * Runs the canisters that release rads or maggots, and the chest that gives portal strikes.
 * Touching a canister just sets its hp to 0; the next Canister::beginStep destroys it, and destroy
 * pays out, so shooting and touching share one path. The rogue chest has no hp and pays directly
 * in its collision handlers. Here hp at 0 or below separates a canister that was opened from one
 * that was merely removed.
 */
#include "world/rad_chest.h"

#include "core/areas.h"
#include "core/utils.h"
#include "enemies/kinds.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "render/popup_text.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "world/ammo_chests.h"
#include "world/chest_base.h"
#include "world/effects.h"
#include "world/fx.h"
#include "world/looks.h"
#include "world/payouts.h"
#include "world/pickups.h"
#include "world/world_rules.h"

#include <string>

namespace hvx {

namespace {
void no_canister_left(World& w) {
    if (GameCont* gc = game_cont(w)) gc->noradch = 0;
}

// A lying body or remains with the thing's size, mask and given sprite.
Corpse* remains(Instance& of, double size, double sprite) {
    Corpse* c = of.world().create<Corpse>(of.x, of.y);
    c->size = size;
    // A mask below 0 means the thing collides by its sprite. Since the remains get a different
    // sprite, the old one is passed on as their mask to keep the same shape.
    c->mask_index = of.mask_index >= 0 ? of.mask_index : of.sprite_index;
    c->sprite_index = sprite;
    return c;
}
} // namespace

// ---------------------------------------------------------------- shared

void Canister::beginStep() {
    // This replaces prop::beginStep, so the limit is 0 rather than 0.5, and canisters aren't
    // stopped each step.
    if (hp <= 0) {
        instance_destroy();
        return;
    }
    const bool hurt = spr_hurt >= 0 && sprite_index == spr_hurt;
    if (!hurt) {
        if (spr_idle >= 0) sprite_index = spr_idle;
        glint_step(*this);
    } else {
        // image_speed is 0 on canisters, so the hurt frames are advanced by hand. From frame 0 the
        // flash ends on the eighth step, at 3.2.
        image_index += 0.4;
        if (image_index >= 3) sprite_index = spr_idle;
    }
    // Canisters can be pushed along, but never faster than 1 px a step.
    if (speed > 1) speed = 1;
    count_inframes();
}

void Canister::on_chestprop(Instance& chest) {
    World& w = world();
    if (generating(w)) return;
    // Pushes away from the chest. The fraction of a pixel added to the chest's position gives two
    // things on the same spot a direction to part in.
    motion_add(point_direction(chest.x + w.rand.random(1), chest.y + w.rand.random(1), x, y), 1);
}

void Canister::burst(bool sound_while_generating) {
    World& w = world();
    for (int i = 0; i < 4; ++i) spawn_moving<Smoke>(w, x, y, w.rand.random(360), w.rand.random(3));
    w.create<ExploderExplo>(x, y);
    // The flag lets the maggot canister sound even while a level is being built; rad canisters
    // stay silent then.
    if (sound_while_generating || !generating(w)) snd_play(w, "sndCanisterBreak");
}

// ---------------------------------------------------------------- rad canisters

HVX_REGISTER(RadChest)
HVX_COLLISION(RadChest, chestprop, on_chestprop)
HVX_COLLISION(RadChest, PortalShock, on_shock)
HVX_COLLISION(RadChest, Player, on_player)

void RadChest::canister_create(double most, double rads, const char* look) {
    World& w = world();
    if (run_area_is(w, area::night)) {
        // No destroy handling runs, so at night the canister goes without smoke, sound or rads.
        instance_destroy(false);
        return;
    }
    friction = 0.4;
    team = 0;
    size = 2;
    max_hp = most;
    // Dressed before prop::create, which keeps sprites that are already set, so both sizes can
    // pass their own look.
    wear_set(*this, look);
    prop::create();
    // This and the lines below must follow prop::create, which sets image_speed to 0.4, the hurt
    // sound to 163 and raddrop to 0.
    image_speed = 0;
    snd_hurt = snd_named(w, "sndCanisterHurt");
    hp = max_hp;
    raddrop = rads;
}

void RadChest::create() { canister_create(4, 25, "RadChest"); }

void RadChest::destroy() {
    World& w = world();
    // A canister removed with hp left still bursts but leaves no remains and pays nothing.
    // prop::destroy isn't called, so the rads aren't thrown a second time.
    if (hp <= 0) {
        remains(*this, size, spr_dead);
        // One Rad for each point, 25 or 45, with no BigRads.
        for (double n = raddrop; n > 0; --n) spawn_moving<Rad>(w, x, y, w.rand.random(360), w.rand.random(5));
        no_canister_left(w);
    }
    burst(false);
}

void RadChest::on_player(Player& p) {
    // The canister stays until its next begin step, where the empty hp destroys it and releases
    // the rads.
    hp = 0;
    hatred_penalty(p, *this);
    snd_play(world(), "sndAmmoPickup");
    no_canister_left(world());
}

HVX_REGISTER(RadChestBig)

void RadChestBig::create() { canister_create(20, 45, "RadChestBig"); }

// ---------------------------------------------------------------- the maggot canister

HVX_REGISTER(RadMaggotChest)
HVX_COLLISION(RadMaggotChest, chestprop, on_chestprop)
HVX_COLLISION(RadMaggotChest, PortalShock, on_shock)
HVX_COLLISION(RadMaggotChest, Player, on_player)

void RadMaggotChest::create() {
    prop::create();
    World& w = world();
    friction = 0.4;
    image_speed = 0;
    team = 0;
    size = 2;
    max_hp = 8;
    // The base has already run here, so the sprites, sound and hp set from this point replace its
    // defaults.
    wear_set(*this, "RadMaggotChest");
    snd_hurt = 220; // the enemies' own hurt sound
    hp = 8;
    const Player* first = w.first<Player>();
    // Looks at the first player alone. Below half of max_hp there is an even chance of a health
    // chest instead; a healthy player costs no random draw.
    if (first && first->hp < first->max_hp / 2 && w.rand.random(2) < 1) {
        // The position is copied before the canister is destroyed. Its hp is still 8, so destroy
        // bursts it without making maggots.
        const double cx = x, cy = y;
        instance_destroy();
        w.create<HealthChest>(cx, cy);
    }
}

void RadMaggotChest::destroy() {
    if (hp <= 0) world().create<RadMaggotExplosion>(x, y);
    burst(true);
    // Leaves the corpse. raddrop is 0 from creation, so the base adds no rads unless something has
    // raised it.
    prop::destroy();
}

void RadMaggotChest::on_player(Player&) {
    hp = 0;
    snd_play(world(), "sndAmmoPickup");
}

HVX_REGISTER(RadMaggotExplosion)

void RadMaggotExplosion::create() {
    World& w = world();
    dress_kind(*this, object_type().name, "");
    image_speed = 0.4;
    // The maggots come 8 steps later. animationEnd removes the explosion, so its animation must
    // outlast the alarm: at 0.4 a step, 8 steps cover 3.2 frames.
    alarm_[0] = 8;
    ring(w, 6, [&](double dir) { spawn_moving<Smoke>(w, x, y, dir, 4 + w.rand.random(1)); });
    ring(w, 3, [&](double dir) {
        if (Instance* a = spawn_moving<AcidStreak>(w, x, y, dir, 8)) a->image_angle = dir;
    });
}

void RadMaggotExplosion::alarm(int n) {
    if (n != 0) return;
    World& w = world();
    for (int i = 0; i < 20; ++i) {
        Instance* m = w.create<RadMaggot>(x + w.rand.random_range(-4, 4), y + w.rand.random_range(-4, 4));
        // A maggot can be gone as soon as it is created, so it is flung only if it still exists.
        if (m->exists()) fling(*m, w.rand.random(5));
    }
}

void RadMaggotExplosion::animationEnd() { instance_destroy(); }

// ---------------------------------------------------------------- the rogue chest

HVX_REGISTER(RogueChest)
HVX_FIELDS(RogueChest, t) {
    t.number("size", &RogueChest::size);
}
HVX_COLLISION(RogueChest, Player, on_player)
HVX_COLLISION(RogueChest, PortalShock, on_shock)

void RogueChest::create() {
    World& w = world();
    if (run_area_is(w, area::night)) {
        instance_destroy(false);
        return;
    }
    dress_kind(*this, object_type().name, kChestMask);
    size = 1;
    friction = 4;
    image_speed = 0;
}

void RogueChest::beginStep() {
    // Frame 0 lasts about 100 steps at 0.01, then the rest runs at 0.4, giving a long rest between
    // short glints.
    image_index += image_index < 1 ? 0.01 : 0.4;
    const int n = sprite_frames(world(), sprite_index);
    // Subtracting the frame count keeps the fraction left over, and the test for 0 covers a sprite
    // with no frames.
    if (n > 0 && image_index >= n) image_index -= n;
}

namespace {
// ROGUE's portal strikes: 1 (2 with SUPER PORTAL STRIKE) while below the
// most it holds, which it may then pass by one.
void strikes(Player& p, const Instance& at) {
    const double amount = p.ultra == 1 ? 2 : 1;
    World& w = p.world();
    // The test comes before the gain and nothing is cut off after it: with a most of 3, holding 2
    // and gaining 2 ends at 4, and the next chest then gives nothing.
    if (p.rogue_ammo < p.rogue_ammo_max) {
        p.rogue_ammo += amount;
        PopupText::show(w, at.x, at.y, "+" + number_text(amount) + " PORTAL STRIKE" + (amount > 1 ? "S" : ""));
    } else {
        PopupText::show(w, at.x, at.y, "MAX PORTAL STRIKES");
    }
}
} // namespace

void RogueChest::on_player(Player& p) {
    // Two players can touch the chest in the same step; whoever comes second finds it gone and
    // gets nothing.
    if (!exists()) return;
    World& w = world();
    remains(*this, size, sprite_named(w, "sprRogueChestOpen"));
    if (p.race != character::rogue) {
        for (int i = 0; i < 25; ++i) spawn_moving<Rad>(w, x, y, w.rand.random(360), w.rand.random(5));
    } else {
        strikes(p, *this);
    }
    hatred_penalty(p, *this, false);
    instance_destroy();
    snd_play(w, "sndAmmoPickup");
}

void RogueChest::on_shock(Instance&) {
    World& w = world();
    // With no player left the chest stays closed instead of being wasted.
    if (!exists() || !w.exists<Player>()) return;
    ChestOpen* c = w.create<ChestOpen>(x, y);
    c->sprite_index = sprite_named(w, "sprRogueChestOpen");
    c->mask_index = mask_index >= 0 ? mask_index : sprite_index;
    // Every rogue is paid, however far away. Other characters get nothing this way, not even the
    // 25 rads that touching the chest gives.
    w.with<Player>([&](Player& p) {
        if (p.race == character::rogue) strikes(p, *this);
    });
    instance_destroy();
    snd_play(w, "sndAmmoPickup");
}

// Plays for both ways of opening, since each ends in instance_destroy. The night removal in create
// skips it.
void RogueChest::destroy() { snd_play(world(), "sndRogueChest"); }

} // namespace hvx
