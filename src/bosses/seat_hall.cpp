/*
 * Runs the seat hall up to the boss fight, along with the props that affect that fight. A player
 * coming near lights the dormant seat, and the next projectile turns that same object into the
 * wake-up form, which goes through a chain of alarms and then creates Nothing in its place.
 * Statues break when Nothing gets close and release guardians. Dormant generators are swapped as a
 * group for active ones, and on loop 0 the loss of the last of these halves Nothing's health.
 * Seat, statues and generators are put back at their start position as they step, so pushes do not
 * shift them for long.
 */
#include "bosses/seat_hall.h"

#include "bosses/boss_intro.h"
#include "bosses/nothing.h"
#include "core/utils.h"
#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "enemies/kinds.h"
#include "player/ids.h"
#include "projectiles/blasts.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "run/game_cont.h"
#include "world/debris.h"
#include "world/drops.h"
#include "world/flames.h"
#include "world/fx.h"
#include "world/pickups.h"
#include "world/puffs.h"
#include "world/world_kinds.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(NothingInactive)
HVX_REGISTER(BecomeNothing)
HVX_REGISTER(NothingPipes)
HVX_REGISTER(HalvoraxStatue)
HVX_REGISTER(BigGeneratorInactive)
HVX_REGISTER(BigGenerator)
HVX_COLLISION(NothingInactive, Player, on_player)
HVX_COLLISION(NothingInactive, projectile, on_projectile)
HVX_COLLISION(BecomeNothing, Player, on_player)
HVX_COLLISION(BecomeNothing, projectile, on_projectile)
HVX_COLLISION(BigGeneratorInactive, projectile, on_projectile)
HVX_COLLISION(BigGeneratorInactive, Player, on_player)
HVX_COLLISION(BigGeneratorInactive, Wall, on_wall_cell)
HVX_COLLISION(BigGenerator, Wall, on_wall_cell)

HVX_FIELDS(NothingInactive, t) {
    t.flag("hitable", &NothingInactive::hitable)
        .asset("flame", &NothingInactive::flame)
        .number("flameanim", &NothingInactive::flameanim);
}
HVX_FIELDS(BecomeNothing, t) {
    t.number("deadanim", &BecomeNothing::deadanim)
        .number("team", &BecomeNothing::team, -1, 3)
        .asset("hit_id", &BecomeNothing::hit_id);
}
HVX_FIELDS(HalvoraxStatue, t) { t.flag("canbreak", &HalvoraxStatue::canbreak); }

namespace {

// The four braziers of the seat, from its position.
constexpr double kBraziers[4][2] = {{-81, -38}, {81, -38}, {-81, 18}, {81, 18}};

// Without a GameCont the hall behaves as on loop 0.
double loops_of(World& w) {
    const GameCont* gc = game_cont(w);
    return gc ? gc->loops : 0;
}

bool stoppable(const projectile& s) {
    return s.typ == projectile_kind::deflected || s.typ == projectile_kind::destroyed;
}

void break_wall(World& w, Wall& wall) {
    // The position is copied first, so the debris does not depend on a wall that has already been
    // destroyed.
    const double wx = wall.x, wy = wall.y;
    wall.instance_destroy();
    w.create<FloorExplo>(wx, wy);
}

} // namespace

// ---------------------------------------------------------------- the seat

void SeatBody::on_player(Player& p) {
    push_away(p, x, y, 8);
    if (p.speed > 12) p.speed = 12;
}

void SeatBody::on_projectile(projectile& s) {
    if (stoppable(s)) s.instance_destroy();
}

void SeatBody::draw_with_skeleton(double frame) {
    Renderer* r = world().renderer;
    if (!r) return;
    draw_self();
    r->draw_sprite(static_cast<int>(sprite_named(world(), "sprNothingSkeleton")), frame, x, y - 22);
}

void NothingInactive::create() {
    sprite_index = sprite_named(world(), "sprNothingOff");
    image_speed = 0;
    hitable = 0;
    flame = -1;
    flameanim = 0;
}

void NothingInactive::step() {
    World& w = world();
    x = xstart, y = ystart;
    // Once lit it stays lit, so the ignition sounds and the flame start a single time.
    if (hitable != 0) return;
    const Player* p = w.nearest<Player>(x, y);
    if (!p || w.distance_to_object(*this, *p) >= 24) return;
    hitable = 1;
    image_index = 0;
    image_speed = 0.4;
    snd_play(w, "sndHalvoraxIgnite");
    snd_loop(w, "sndHalvoraxFlameLoop");
    flame = sprite_named(w, "sprHalvoraxFlameStart");
    // draw() advances flameanim by 0.4, so three frames take 7.5 draws: the steady flame replaces
    // the starting one at about the time the count wraps.
    alarm_[0] = 7.5;
}

void NothingInactive::alarm(int n) {
    if (n == 0) flame = sprite_named(world(), "sprHalvoraxFlame");
}

void hold_last_frame(Instance& i) {
    i.image_speed = 0;
    const SpriteInfo* info = sprite_at(i.world().sprites, i.sprite_index);
    // A sprite of 5 frames stops on index 4; an unknown sprite falls back to 0.
    i.image_index = info ? info->frames - 1 : 0;
}

void NothingInactive::animationEnd() { hold_last_frame(*this); }

void NothingInactive::on_projectile(projectile& s) {
    // Any projectile wakes a lit seat, including kinds that are not stopped. wake() changes this
    // object's type, so what follows it must touch the shot alone.
    if (hitable != 0) wake();
    SeatBody::on_projectile(s);
}

void NothingInactive::wake() {
    World& w = world();
    const double sx = x, sy = y;
    snd_stop(w, "sndHalvoraxIgnite");
    snd_stop(w, "sndHalvoraxFlameLoop");
    snd_play(w, "sndNothingWake");
    w.with<MusCont>([&](MusCont& m) {
        // The song stops here and the boss song waits for alarm 1 of the wake-up; until then the
        // ambience plays on from a random position.
        snd_stop(w, m.song);
        if (w.audio && m.amb >= 0)
            w.audio->set_position(static_cast<int>(m.amb), w.rand.random(w.audio->length(static_cast<int>(m.amb))));
    });
    const double out = sprite_named(w, "sprHalvoraxFlameEnd");
    // One short effect for each brazier, its sprite replaced so that it shows the flame going out.
    for (const auto& b : kBraziers) w.create<BulletHit>(sx + b[0], sy + b[1])->sprite_index = out;
    // Must stay last: from here on the object is a BecomeNothing, and the members of
    // NothingInactive are no longer its own.
    w.change_type(*this, BecomeNothing::static_type(), ChangeMode::CreateOnly);
}

void NothingInactive::draw() {
    World& w = world();
    draw_with_skeleton(0);
    if (flame < 0 || !w.renderer) return;
    for (const auto& b : kBraziers) w.renderer->draw_sprite(static_cast<int>(flame), flameanim, x + b[0], y + b[1]);
    flameanim += 0.4;
    if (flameanim > 3) flameanim = 0;
}

// ---------------------------------------------------------------- the wake-up

void BecomeNothing::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprBecomeNothing");
    image_index = 0;
    image_speed = 0.4;
    // Counted in frames from here: rumble at 170, the activation sprite at 200, the beam at 269,
    // music and debris at 299, and the animation runs on from 389 until its end creates the boss.
    alarm_[0] = 200;
    alarm_[4] = 170;
    w.with<BackCont>([](BackCont& b) { b.shake = 5; });
    team = 1;
    hit_id = sprite_index;
    deadanim = 0;
    w.create<NothingPipes>(x, y);
}

void BecomeNothing::step() {
    World& w = world();
    x = xstart, y = ystart;
    if (sprite_index == sprite_named(w, "sprNothingActivate")) {
        // The shake follows the animation: 5 while it is held on frame 0, then 4 on frame 1.
        const double shake = 5 - image_index;
        w.with<BackCont>([&](BackCont& b) { b.shake = shake; });
    }
}

void BecomeNothing::alarm(int n) {
    World& w = world();
    switch (n) {
    case 4: snd_play(w, "sndNothingRumble"); break;
    case 0:
        sprite_index = sprite_named(w, "sprNothingActivate");
        image_index = 0;
        // The activation is held on its first frame, moved on by one in alarm 1 and set running in
        // alarm 6.
        image_speed = 0;
        alarm_[1] = 99;
        alarm_[3] = 69;
        break;
    case 3: w.create<NothingBeam>(x, y)->creator = id; break;
    case 1: {
        MusCont::cue(w, MusicCue::boss);
        image_index += 1;
        alarm_[6] = 90;
        BackCont::add_shake(w, 7);
        const double cx = x, cy = y + 50;
        for (int i = 0; i < 20; ++i) {
            auto* d = w.create<Debris>(cx + w.rand.random_range(-16, 16), cy + w.rand.random_range(-16, 16));
            d->motion_set(w.rand.random_range(200, 340), w.rand.random_range(5, 9));
            // The smoke starts one step of motion ahead of its piece of debris.
            w.create<Smoke>(d->x + d->hspeed, d->y + d->vspeed);
        }
        break;
    }
    case 6:
        image_speed = 0.4;
        snd_play(w, "sndNothingActivate");
        break;
    default: break;
    }
}

void BecomeNothing::animationEnd() {
    World& w = world();
    // Two animations end here. The end of the activation hands over to the boss; the end of the
    // first one just freezes the seat.
    if (sprite_index == sprite_named(w, "sprNothingActivate")) {
        w.create<Nothing>(x, y);
        scrBossIntro(w, boss_intro::nothing);
        instance_destroy();
        return;
    }
    // Holds frame 4 until alarm 0 changes the sprite.
    image_speed = 0;
    image_index = 4;
}

void BecomeNothing::draw() {
    draw_with_skeleton(deadanim);
    // The skeleton advances by 0.4 a draw and reaches its last value, 5, after 13 draws.
    deadanim = std::min(deadanim + 0.4, 5.0);
}

// ---------------------------------------------------------------- statues

void HalvoraxStatue::create() {
    max_hp = 1000;
    size = 1;
    wear_set(*this, "HalvoraxStatue");
    prop::create();
    team = 1;
    canbreak = 0;
    friction = 1000;
}

void HalvoraxStatue::beginStep() {
    World& w = world();
    // Refilled on each step while canbreak is 0, so damage cannot add up from one step to the
    // next.
    if (canbreak == 0) hp = 1000;
    hurt_flash();
    x = xstart, y = ystart;
    speed = 0;
    bool reached = false;
    // The loop just notes that a boss is within 4 px; the statue breaks after it, so guardians are
    // not created in the middle of the search.
    w.with<Nothing>([&](Nothing& n) { reached = reached || w.distance_to_object(*this, n) < 4; });
    if (reached) instance_destroy();
}

void HalvoraxStatue::destroy() {
    World& w = world();
    speed = 0;
    prop::destroy();
    // One guardian on loop 0, three on loop 2.
    for (double i = 0; i < 1 + loops_of(w); ++i) w.create<Guardian>(x, y);
}

// ---------------------------------------------------------------- generators

void GeneratorBase::hold() {
    x = xstart, y = ystart;
    speed = 0;
    // Anything right of x = 10016 is mirrored; a generator exactly on the line is not.
    image_xscale = x > kSeatHallX ? -1 : 1;
}

void GeneratorBase::on_wall_cell(Wall& wall) { break_wall(world(), wall); }

void BigGeneratorInactive::create() {
    max_hp = 2500;
    size = 1;
    // Idle and hurt share one sprite, so a hit shows no flash.
    spr_idle = spr_hurt = sprite_named(world(), "sprNothingGeneratorInactive");
    prop::create();
    raddrop = 35;
    team = 1;
    friction = 1000;
    hold();
}

void BigGeneratorInactive::beginStep() { hold(); }

void BigGeneratorInactive::animationEnd() {
    // The first generator to finish its activation swaps all the dormant ones, itself included, so
    // the group becomes active together.
    if (sprite_index == sprite_named(world(), "sprNothingGeneratorActivate"))
        swap_generators<BigGeneratorInactive, BigGenerator>(world());
}

void BigGeneratorInactive::on_projectile(projectile& s) {
    if (stoppable(s)) s.instance_destroy();
}

void BigGeneratorInactive::on_player(Player& p) { push_away(p, x, y, 2); }

void BigGenerator::create() {
    World& w = world();
    // Later loops need 50 damage in place of 230.
    max_hp = loops_of(w) > 0 ? 50 : 230;
    size = 1;
    wear_set(*this, "NothingGenerator");
    prop::create();
    raddrop = 35;
    team = 1;
    friction = 1000;
    hold();
}

void BigGenerator::beginStep() {
    // A generator that has just broken must not be put back or counted further.
    if (broken_now()) return;
    hold();
    count_inframes();
}

void BigGenerator::animationEnd() {
    if (sprite_index == spr_hurt) sprite_index = spr_idle;
}

void BigGenerator::destroy() {
    World& w = world();
    speed = 0;
    prop::destroy();
    for (int i = 0; i < 3; ++i) w.create<Explosion>(x, y);
    const GameCont* gc = game_cont(w);
    if (gc && gc->crown == crown::guns) scrDrop(*this, 0, 60);
    scrDrop(*this, 100, 0);
    scrDrop(*this, 100, 0);
    const int flames = 5 + w.rand.irandom(7);
    for (int i = 0; i < flames; ++i) {
        auto* f = w.create<GroundFlame>(x, y);
        w.move_contact_solid(*f, w.rand.random(360), w.rand.random_range(8, 20));
    }
    for (double i = 0; i < raddrop; ++i) {
        auto* rad = w.create<Rad>(x, y);
        rad->hspeed = static_cast<double>(hspeed);
        rad->vspeed = static_cast<double>(vspeed);
        rad->motion_add(w.rand.random(360), w.rand.random(9.5));
        // The count is taken once, before the speed shrinks, so faster rads are slowed more: 9
        // becomes 9 * 0.9^9, about 3.5, while 2 becomes 1.62.
        const double n = std::floor(rad->speed);
        for (double k = 0; k < n; ++k) rad->speed *= 0.9;
    }
    // This generator still counts while its destroy runs, so a count of 1 means it is the last. On
    // loop 0 a boss with 500 health left then drops to 250; on later loops its health is
    // untouched.
    if (loops_of(w) == 0 && w.count<BigGenerator>() == 1) {
        snd_play(w, "sndGeneratorsDown");
        w.with<Nothing>([](Nothing& n) { n.hp = round_even(n.hp / 2); });
    }
    snd_play(w, "sndBlastBig");
}

} // namespace hvx
