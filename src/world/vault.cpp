/*
 * Runs the way into the crown vault and out again. A statue that has taken in enough rads opens a
 * portal when broken and points the run at the vault area. The crown's creation lays the ground
 * around it, its pedestal and, by the run's crownvisits, its guarding statues. Taking the crown
 * sets the guards' hp to 0, or opens a portal where none stand, and its destruction points the run
 * back at the area it came from. Crown, pedestal and statues find each other through the world,
 * not through stored pointers.
 */
#include "world/vault.h"

#include "core/game.h"
#include "core/utils.h"
#include "enemies/bandit.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "engine/fields.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "player/player.h"
#include "player/crown_companion.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/fx.h"
#include "world/light_beam.h"
#include "world/world_kinds.h"

#include <cmath>

namespace hvx {

HVX_REGISTER(ProtoStatue)
HVX_FIELDS(ProtoStatue, t) {
    t.number("rad", &ProtoStatue::rad)
        .flag("charged", &ProtoStatue::charged)
        .number("anim", &ProtoStatue::anim)
        .number("canim", &ProtoStatue::canim)
        .boolean("called_police", &ProtoStatue::called_police);
}
HVX_REGISTER(VaultStatue)
HVX_REGISTER(CrownPickup)
HVX_REGISTER(CrownPed)
HVX_COLLISION(CrownPickup, Player, on_player)

namespace {

constexpr double kChargedAt = 24;
constexpr double kStatueRing = 128;
constexpr SoundId kStatueHurt = 471, kStatueDead = 472, kStatueCharged = 473;
constexpr SoundId kVaultStatueHurt = 222, kVaultStatueDead = 223, kCurseLifted = 1074;
constexpr double kProtoPortal = 3;

// A floor cell with its top-left corner at (x, y), unless one is there.
void lay_floor(World& w, double x, double y) {
    // Cells are 32 px wide, so +16 tests the cell's middle and a neighbour's edge does not count.
    if (!w.collision_point(x + 16, y + 16, Floor::static_type())) w.create<Floor>(x, y);
}

// The 5 x 5 block around a cell without its centre and diagonal neighbours.
void lay_vault_ring(World& w, double x, double y) {
    for (int dx = -64; dx <= 64; dx += 32)
        for (int dy = -64; dy <= 64; dy += 32) {
            // Twenty of the 25 cells remain; VaultStatue::create() lays the inner diagonal ones by
            // chance.
            const bool inner_diagonal = std::abs(dx) == 32 && std::abs(dy) == 32;
            if ((dx == 0 && dy == 0) || inner_diagonal) continue;
            lay_floor(w, x - 16 + dx, y - 16 + dy);
        }
}

void open_police(World& w, int n) {
    for (int i = 0; i < n; ++i) w.create<ROVUSpawn>(0, 0);
}

// Thrown out along the statue's motion, then damped once per unit of speed.
template <class R> void spill(Instance& from, double remaining) {
    World& w = from.world();
    R* r = w.create<R>(from.x, from.y);
    r->motion_add(from.direction, from.speed);
    // The random push can be stronger the more is left: with 20 remaining it lies between 2 and
    // 12.
    r->motion_add(w.rand.random(360), w.rand.random_range(2, 2 + remaining / 2));
    // The count is fixed before damping starts: speed 5.7 is cut five times, to about 3.4.
    for (int k = static_cast<int>(std::floor(r->speed)); k > 0; --k) r->speed = r->speed * 0.9;
}

} // namespace

// ---- ProtoStatue.

void ProtoStatue::create() {
    World& w = world();
    const GameCont* gc = game_cont(w);
    max_hp = 120 * (1 + (gc ? gc->loops : 0) / 10);
    size = 4;
    wear_set(*this, "ProtoStatue");
    prop::create();
    team = 1;
    snd_hurt = kStatueHurt;
    snd_dead = kStatueDead;
    spr_shadow_y += 9;
    for (int dx = -32; dx <= 32; dx += 32)
        for (int dy = -32; dy <= 32; dy += 32)
            if (dx != 0 || dy != 0) lay_floor(w, x - 16 + dx, y - 16 + dy);
    clear_walls(*this);
    w.create<PortalClear>(x, y);
    for (int i = 0; i < 4; ++i) w.create<Bandit>(x + w.rand.random_range(-6, 6), y + w.rand.random_range(-6, 6));
}

void ProtoStatue::step() {
    World& w = world();
    // Two statues on one spot: the first made gives way.
    if (Instance* other = w.instance_place(*this, x, y, ProtoStatue::static_type()); other && id < other->id) {
        instance_destroy(false);
        return;
    }
    if (w.exists<GenCont>())
        if (Instance* c = w.instance_place(*this, x, y, chestprop::static_type())) c->instance_destroy(false);
    clear_walls(*this);
    // Charging happens once, at more than 24 rads, and halves hp. From 120 of 120 it drops to 60,
    // under the 84 that hungry() compares with, so the same step can also call the other pair of
    // police and change the look.
    if (rad > kChargedAt && charged == 0) {
        hp /= 2;
        charged = 1;
        snd_play(w, kStatueCharged);
        open_police(w, 2);
    }
    if (charged != 0) canim += 0.4;
    if (hungry()) {
        if (!called_police) {
            called_police = true;
            open_police(w, 2);
        }
        look_damaged();
        // The lights climb by 0.4 a step to a frame set by the rads held: 10 rads give 3 * 5 + 3 =
        // 18. They stop at about 40 however many rads there are.
        if (anim < 40 && anim < 3 * round_even(rad / 2) + 3) anim += 0.4;
    }
}

void ProtoStatue::look_damaged() {
    World& w = world();
    const double idle = sprite_named(w, "sprProtoStatueDamagedIdle");
    if (spr_idle == idle) return;
    // Read before spr_hurt changes, or a statue in mid-flash would no longer match and would drop
    // to its idle picture.
    const bool hurt = sprite_index == spr_hurt;
    spr_idle = idle;
    spr_hurt = sprite_named(w, "sprProtoStatueDamagedHurt");
    sprite_index = hurt ? spr_hurt : spr_idle;
}

void ProtoStatue::destroy() {
    prop::destroy();
    World& w = world();
    snd_play_hit_big(*this, snd_dead);
    const double a = w.rand.random(360);
    for (int i = 0; i < 10; ++i) w.create<Dust>(x, y)->motion_add(a + 36 * i, 3);
    // The same threshold as for charging. Above it the rads are spent on the portal; at 24 or
    // fewer they spill out instead.
    if (rad > kChargedAt) {
        w.create<Portal>(x, y)->type = kProtoPortal;
        if (GameCont* gc = game_cont(w)) gc->area = area::vault;
        return;
    }
    double left = rad;
    // Each big one takes 10 off, down to 15 or less, and the rest falls as singles: 24 rads give
    // one big and 14 small.
    while (left > 15) {
        spill<BigRad>(*this, left);
        left -= 10;
    }
    for (; left > 0; left -= 1) spill<Rad>(*this, left);
}

void ProtoStatue::draw() {
    draw_self();
    Renderer* r = world().renderer;
    if (!r) return;
    r->draw_sprite(static_cast<int>(sprite_named(world(), "sprPStatLights")), anim, x, y);
    if (canim > 0 && hp < 0.7 * max_hp)
        r->draw_sprite(static_cast<int>(sprite_named(world(), "sprPStatReady")), canim, x, y);
}

// ---- VaultStatue.

void VaultStatue::create() {
    World& w = world();
    max_hp = 50;
    size = 2;
    wear_set(*this, "VaultStatue");
    prop::create();
    snd_hurt = kVaultStatueHurt;
    snd_dead = kVaultStatueDead;
    image_speed = 0.4;
    lay_floor(w, x - 16, y - 16);
    // The ring below leaves out these four diagonal cells; each is laid about three times in four,
    // so the ground varies.
    for (int dx = -32; dx <= 32; dx += 64)
        for (int dy = -32; dy <= 32; dy += 64)
            if (w.rand.random(4) < 3) lay_floor(w, x - 16 + dx, y - 16 + dy);
    lay_vault_ring(w, x, y);
}

void VaultStatue::destroy() {
    World& w = world();
    w.create<CrownGuardian>(x, y);
    // Brings the other statues down too, so the guard wakes as a whole.
    w.with<VaultStatue>([](VaultStatue& s) { s.hp = 0; });
    // Broken before the crown was taken, the crown is lost.
    w.destroy_all(CrownPickup::static_type());
    prop::destroy();
}

// ---- CrownPickup.

void CrownPickup::create() {
    Dressed<Instance, kCrownMask>::create();
    World& w = world();
    w.create<CrownPed>(x, y);
    lay_vault_ring(w, x, y);
    clear_walls(*this);
    const GameCont* gc = game_cont(w);
    const double visits = gc ? gc->crownvisits : 0;
    auto statue_at = [&](double dir) {
        w.create<VaultStatue>(x + lengthdir_x(kStatueRing, dir), y + lengthdir_y(kStatueRing, dir));
    };
    // Three or more visits put statues on all four sides; two visits, or a companion already
    // there, put them on two. Otherwise the crown stands unguarded.
    if (visits >= 3) {
        for (double d : {0.0, 90.0, 180.0, 270.0}) statue_at(d);
    } else if (visits > 1 || w.exists<Crown>()) {
        RngStreams& rng = game(w).rng;
        const double first = rng.rng_choose(RngStream::Layout, 0.0, 90.0, 180.0, 270.0);
        // Redrawn until it differs, so the two statues never share a spot; the number of Layout
        // draws varies with it.
        double second = first;
        while (second == first) second = rng.rng_choose(RngStream::Layout, 0.0, 90.0, 180.0, 270.0);
        statue_at(first);
        statue_at(second);
    }
}

void CrownPickup::on_player(Instance&) {
    World& w = world();
    GameCont* gc = game_cont(w);
    if (gc) gc->crownpoints += 1;
    if (!w.exists<Crown>()) w.create<Crown>(x, y)->is_new = 1;
    // Lifts the curses of every player, not just of the one who touched the crown.
    w.with<Player>([&](Player& p) {
        if (p.curse == 0 && p.bcurse == 0) return;
        for (int i = 0; i < 10; ++i)
            w.create<Curse>(p.x + w.rand.random_range(-8, 8), p.y + w.rand.random_range(-8, 8));
        snd_play(w, kCurseLifted);
        p.curse = p.bcurse = 0;
    });
    // A portal is made here only when no statue stands; otherwise the statues' destroy() brings
    // the guardians.
    if (w.exists<VaultStatue>()) w.with<VaultStatue>([](VaultStatue& s) { s.hp = 0; });
    else w.create<Portal>(x, y)->type = kProtoPortal;
    if (const Player* first = w.first<Player>()) snd_play(w, first->snd_crwn);
    instance_destroy();
}

void CrownPickup::destroy() {
    World& w = world();
    GameCont* gc = game_cont(w);
    // Without a run or a player the area is left as it is.
    if (!gc || !w.exists<Player>()) return;
    // Back to the area left, whose third level comes next.
    gc->area = gc->lastarea;
    gc->subarea = 2;
}

// ---- CrownPed.

void CrownPed::create() {
    World& w = world();
    depth = 9;
    sprite_index = sprite_named(w, "sprCrownPedIdle");
    image_speed = 0;
    w.create<LightBeam>(x, y)->sprite_index = sprite_named(w, "sprLightBeamVault");
}

void CrownPed::step() {
    World& w = world();
    // Follows the crown before testing for contact, so a crown that moved is not taken for one
    // that is gone.
    if (Instance* c = w.first<CrownPickup>()) {
        x = c->x;
        y = c->y;
    }
    clear_walls(*this);
    // The test for the idle picture lets the closing start just once.
    if (sprite_index == sprite_named(w, "sprCrownPedIdle") && !w.place_meeting(*this, x, y, CrownPickup::static_type())) {
        sprite_index = sprite_named(w, "sprCrownPedClose");
        image_index = 0;
        image_speed = 0.4;
    }
}

void CrownPed::animationEnd() {
    if (sprite_index != sprite_named(world(), "sprCrownPedClose")) return;
    const SpriteInfo* s = world().sprites ? world().sprites->get(static_cast<int>(sprite_index)) : nullptr;
    // Rests on the last frame, index 7 of 8, and the zero speed below keeps the closing from
    // looping.
    image_index = s ? s->frames - 1 : 0;
    image_speed = 0;
}

} // namespace hvx
