/*
 * Carries a boss fight from arrival to aftermath. The appearance object plays its animation once,
 * creates the boss and clears the arena's wall tops and bones. The boss then runs on two repeating
 * alarms, one choosing where to walk and one stepping through its attacks, while its user event
 * does the moving and upkeep. A companion object draws the floor and spiral and removes far-off
 * shots. When the boss is destroyed it leaves a death object, which counts down through random
 * blasts to a finale that throws out rads and body pieces and opens the portal.
 */
#include "bosses/nothing2.h"

#include "bosses/boss_intro.h"
#include "core/game.h"
#include "core/utils.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "frontend/achievements.h"
#include "frontend/unlocks.h"
#include "player/player.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/snd.h"
#include "render/spiral_cont.h"
#include "run/depths.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "world/decor.h"
#include "world/drops.h"
#include "world/effects.h"
#include "world/pickups.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(Nothing2Appear)
HVX_REGISTER(Nothing2)
HVX_FIELDS(Nothing2, t) {
    // The range matches attack_tick(): 1 is the aimed shots, 2 the rings, and 3 falls to its last
    // branch, the balls.
    t.whole("attack", &Nothing2::attack, 1, 3)
        .number("shots", &Nothing2::shots)
        .number("side", &Nothing2::side, -1, 1)
        .number("aimdir", &Nothing2::aimdir)
        .number("walkdir", &Nothing2::walkdir)
        .number("flip", &Nothing2::flip, -1, 1)
        .flag("sndhalfhp", &Nothing2::sndhalfhp)
        .flag("sndtaunt", &Nothing2::sndtaunt)
        .number("tauntdelay", &Nothing2::tauntdelay);
}
HVX_REGISTER(NothingSpiral)
HVX_REGISTER(Nothing2Death)
HVX_FIELDS(Nothing2Death, t) { t.asset("hit_id", &Nothing2Death::hit_id); }
HVX_COLLISION(Nothing2Death, Player, on_player)
HVX_REGISTER(Nothing2Corpse)
HVX_FIELDS(Nothing2Corpse, t) { t.number("size", &Nothing2Corpse::size); }
HVX_FIELDS(Halvorax2Ball, t) {
    t.number("timeout", &Halvorax2Ball::timeout, 0, kAnyNumber).number("angle", &Halvorax2Ball::angle);
}

namespace {

constexpr int kAchievementSecondSeat = 34;

// The hp here is replaced in create() by health(), which carries its own base of 600, so changing
// this figure alone does not change the fight.
constexpr EnemyRow kNothing2{
    .hp = 600,
    .rads = 70,
    .bite = 10,
    .size = 6,
    .sprites = {.idle = "sprNothing2Idle", .walk = "sprNothing2Idle", .hurt = "sprNothing2Hurt", .dead = ""},
};

// Sets a floor under the shake instead of adding to it, so it can be called over and over without
// the shake building up, and a stronger shake already running is kept.
void shake_at_least(World& w, double amount) {
    w.with<BackCont>([&](BackCont& b) { b.shake = std::max(b.shake, amount); });
}

void remove_tops(World& w) {
    w.destroy_all(Top::static_type(), false);
    w.destroy_all(TopSmall::static_type(), false);
}

// Every shot not on the players' side goes.
void remove_enemy_shots(World& w) {
    w.with<projectile>([](projectile& s) {
        if (s.team != team::players) s.instance_destroy(false);
    });
}

bool wall_at(World& w, double x, double y) { return w.collision_point(x, y, Wall::static_type()) != nullptr; }

} // namespace

// Works on a snapshot because changing an instance's type alters the set being walked. A snapshot
// of Wall can also hold InvisiWalls; skipping them makes repeated calls harmless. run_create
// decides whether InvisiWall's create handler runs on the converted wall.
void walls_to_invisible(World& w, bool run_create) {
    for (Instance* i : w.snapshot(Wall::static_type())) {
        if (!i->exists() || i->is<InvisiWall>()) continue;
        Instance* now = w.change_type(*i, InvisiWall::static_type(),
                                      run_create ? ChangeMode::CreateOnly : ChangeMode::NoHandlers);
        now->visible = false;
    }
}

// ---------------------------------------------------------------- the appearance

void Nothing2Appear::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprNothing2Appear");
    image_speed = 0.4;
    snd_play(w, "sndNothing2Appear");
}

void Nothing2Appear::animationEnd() {
    World& w = world();
    w.create<Nothing2>(x, y);
    // Tops that were deactivated have to be active again before remove_tops() can reach them.
    w.activate_type(Top::static_type());
    w.activate_type(TopSmall::static_type());
    remove_tops(w);
    w.destroy_all(Bones::static_type(), false);
    walls_to_invisible(w, false);
    instance_destroy();
}

// ---------------------------------------------------------------- the boss

double Nothing2::health(double players, double loops) { return 600 * (players / 2 + 0.5) * (1 + loops / 3); }

void Nothing2::create() {
    World& w = world();
    BackCont::add_shake(w, 10);
    MusCont::cue(w, MusicCue::final_phase);
    alarm_[2] = 2;
    // Lone walls, with no wall beside them, break.
    for (Instance* i : w.snapshot(Wall::static_type())) {
        // Breaking an earlier wall in the snapshot may already have taken this one with it.
        if (!i->exists()) continue;
        // Walls are placed by their corner on a 16 px grid, so the probes start from the centre. A
        // wall at (160, 80) has its centre at (168, 88) and looks at (152, 88), (184, 88), (168,
        // 72) and (168, 104).
        const double cx = i->x + 8, cy = i->y + 8;
        if (wall_at(w, cx - 16, cy) || wall_at(w, cx + 16, cy) || wall_at(w, cx, cy - 16) || wall_at(w, cx, cy + 16))
            continue;
        // The position is copied first so that nothing is read from the wall once it is destroyed.
        const double wx = i->x, wy = i->y;
        i->instance_destroy();
        w.create<FloorExplo>(wx, wy);
    }
    w.destroy_all(Bones::static_type(), false);
    EnemyRow row = kNothing2;
    // One player on loop 0 gives 600 * 1 * 1 = 600; two players on loop 1 give 600 * 1.5 * 4/3 =
    // 1200.
    row.hp = health(game(w)._KeyCont.players, boss_loops(w));
    create_with(row);
    hit_id = spr_idle;
    walk = 0;
    right = 1;
    scrTarget(*this);
    side = w.rand.choose({1.0, -1.0});
    flip = w.rand.choose({1.0, -1.0});
    shots = 0;
    walkdir = r(360);
    aimdir = r(360);
    direction = r(360);
    alarm_[0] = 1;
    alarm_[1] = 90;
    MusCont::cue(w, MusicCue::boss);
    snd_hurt = snd_named(w, "sndNothingHurt");
    snd_dead = snd_named(w, "sndNothingDeath");
    w.create<SpiralCont>(x, y);
    w.create<NothingSpiral>(x, y);
    snd_play(w, "sndNothingAppear");
    attack = 1;
}

void Nothing2::alarm(int n) {
    World& w = world();
    switch (n) {
    case 0: decide(); break;
    case 1: attack_tick(); break;
    case 2:
        if (boss_loops(w) == 1) scrBossIntro(w, boss_intro::nothing2);
        break;
    default: enemy::alarm(n);
    }
}

// Re-arms itself every 30 steps but grants 60 steps of walking, so the walk does not run out
// between decisions. Heading 50 to 70 degrees off the target makes the boss circle while slowly
// closing in; flip is the side it circles on, and turns over about one decision in ten.
void Nothing2::decide() {
    alarm_[0] = 30;
    scrTarget(*this);
    if (const Player* t = target_player()) {
        walkdir = toward(*t) + world().rand.random_range(50, 70) * flip;
        walk = 60;
        if (one_in(10)) flip = -flip;
    } else {
        walkdir = r(360);
        walk = 60;
    }
}

// Callers return straight after this, so the gap set here is not shortened by the health scaling
// at the end of attack_tick().
void Nothing2::end_series(double gap, double next_attack) {
    shots = 0;
    alarm_[1] = gap;
    attack = next_attack;
}

void Nothing2::attack_tick() {
    World& w = world();
    // The default wait until the next tick; the branches below may replace it. With no target
    // nothing is fired and the alarm simply tries again.
    alarm_[1] = kInSeries;
    scrTarget(*this);
    const double loops = boss_loops(w);
    if (const Player* t = target_player()) {
        if (attack == 1) {
            shots += 1;
            snd_play(w, "sndNothing2Big");
            // The shot goes 30 to 40 degrees to one side of the target and the next to the other,
            // so the pair brackets it. The last aimdir stays behind as the starting angle of a
            // ring series that follows.
            aimdir = toward(*t) + w.rand.random_range(30, 40) * side;
            auto& b = shot<BigGuardianBullet>(aimdir, w.rand.random_range(5, 6));
            b.hit_id = hit_id;
            side = -side;
            if (shots >= 2 + loops) return end_series(kAfterAimed, w.rand.choose({1.0, 2.0, 3.0}));
        } else if (attack == 2) {
            x += lengthdir_x(1.5, toward(*t));
            y += lengthdir_y(1.5, toward(*t));
            // On loop 0 a ring is 10 bullets 36 degrees apart; on loop 2 it is 12 bullets 30
            // degrees apart. aimdir does not change during the series, so successive rings follow
            // the same spokes.
            const double n = 10 + loops;
            for (int i = 0; i < n; ++i) {
                auto& b = shot<GuardianBullet>(aimdir + i * 360 / n, 8);
                // The sprite is kept upright and mirrored by its horizontal direction, not rotated
                // along its flight.
                b.image_angle = 0;
                b.image_xscale = b.hspeed < 0 ? -1 : 1;
                b.team = team;
                b.hit_id = hit_id;
            }
            // Cancels the walk so the boss nearly stands still while ringing; decide() may grant a
            // new walk before the next ring cancels it again.
            walk = 0;
            if (shots == 0) snd_play(w, "sndNothing2Rings");
            shots += 1;
            alarm_[1] = kRingGap;
            // 15 rings on loop 0, 20 on loop 1. Attack 2 is left out of the choice, so one ring
            // series cannot follow another directly.
            if (shots >= 15 + 5 * loops) {
                aimdir = r(360);
                return end_series(kAfterRings, w.rand.choose({1.0, 3.0}));
            }
        } else {
            snd_play(w, "sndNothing2Balls");
            const double n = 4 + loops, from = r(360);
            for (int i = 0; i < n; ++i) {
                auto& b = shot<Halvorax2Ball>(from + i * 360 / n, w.rand.random_range(4, 10));
                b.hit_id = hit_id;
            }
            // One volley is the whole series. Turning side over here makes the next aimed series
            // open from the other side.
            side = -side;
            return end_series(kAfterBalls, w.rand.choose({1.0, 2.0, 3.0}));
        }
    }
    // Shortens the waits within a series as health falls: the divisor is 1 at full health, 1.5 at
    // half, and nears 2 close to death.
    alarm_[1] /= 2 - hp / max_hp;
}

void Nothing2::user(int n) {
    if (n != 0) return;
    World& w = world();
    if (walk > 0) {
        // Resetting the speed before adding the push keeps it from building up: only 1.5 of the
        // old motion is carried into the new heading on each call.
        speed = 1.5;
        motion_add(walkdir, 4);
        walk -= 1;
    } else {
        speed = 0.5;
    }
    // Repeated here so that walls and tops that turn up during the fight are dealt with too.
    walls_to_invisible(w, false);
    remove_tops(w);
    boss_voice_below(*this, sndhalfhp, 0.5, "sndNothing2HalfHP");
    boss_taunt(*this, sndtaunt, tauntdelay, "sndNothing2Taunt");
    shake_at_least(w, 2);
}

void Nothing2::draw() {
    if (Renderer* r = world().renderer; r && sprite_index >= 0)
        r->draw_sprite(static_cast<int>(sprite_index), image_index, x, y);
}

// Its rads stay with it: the base's death does not run.
void Nothing2::destroy() {
    World& w = world();
    // As the base's destroy is skipped, the drops and the co-op notice have to be made here by
    // hand.
    w.create<Nothing2Death>(x, y);
    MusCont::cue(w, MusicCue::boss_cleared);
    remove_enemy_shots(w);
    snd_play(w, snd_dead);
    scrDrop(*this, 100, 0);
    scrDrop(*this, 100, 0);
    scrAchievement(w, kAchievementSecondSeat);
    coop_enemy_died(*this);
}

// ---------------------------------------------------------------- the ball

void Halvorax2Ball::create() {
    EnemyBullet1::create();
    // Launched at 4 to 10, a ball takes about 16 to 40 steps to come to rest, so the balls of one
    // volley start their countdowns at different times.
    friction = 0.25;
    image_speed = 0.4;
    timeout = 0;
    angle = 0;
}

// The ball has three phases. In flight timeout stays at 0 and nothing is fired; at rest it counts
// up and re-aims each step until kAim; after that it fires one bullet per step along the last
// angle, which no longer follows the player. Past burst_after() it destroys itself, though the
// rest of that step still runs.
void Halvorax2Ball::step() {
    World& w = world();
    const bool resting = speed == 0;
    if (resting) {
        timeout += 1;
        if (timeout > burst_after(boss_loops(w))) instance_destroy();
    }
    if (timeout <= kAim && resting) {
        if (const Player* p = w.nearest<Player>(x, y)) {
            angle = point_direction(x, y, p->x, p->y) + w.rand.random_range(-30, 30);
            const double a = w.rand.random(360), d = w.rand.random_range(16, 48);
            auto* c = w.create<ROVUPortalCharge>(x, y);
            c->sprite_index = sprite_named(w, "sprBeamParticles");
            // The particle is pushed out from the ball, stopping at anything solid, and then sent
            // back at a twentieth of the distance per step: from 40 px away it moves at 2.
            w.move_contact_solid(*c, a, d);
            c->motion_set(point_direction(c->x, c->y, x, y), point_distance(c->x, c->y, x, y) / 20);
            c->alarm_[0] = 10;
        }
    }
    if (timeout > kAim) {
        // timeout rises by one per step, so this matches once and the sound is not restarted with
        // each bullet.
        if (timeout == kAim + 1) snd_play(w, "sndNothing2BallSpray");
        auto* b = w.create<EnemyBullet2>(x, y);
        b->motion_add(angle, 10);
        b->image_angle = angle;
        b->sprite_index = sprite_named(w, "sprHorrorBullet");
        b->team = team;
        b->creator = creator;
        b->hit_id = hit_id;
    }
}

void Halvorax2Ball::destroy() {
    EnemyBulletShot::destroy();
    World& w = world();
    // Nothing is dropped when the ball bursts off the floor.
    if (w.collision_point(x, y, Floor::static_type())) scrDrop(*this, 100, 0);
    w.create<PortalClear>(x, y);
    BackCont::add_shake(w, 5);
}

// ---------------------------------------------------------------- the arena

void NothingSpiral::create() {
    depth = depth::spiral_cont;
    world().destroy_all(TopPot::static_type(), false);
}

void NothingSpiral::step() {
    World& w = world();
    const double cx = w.view_x + w.view_w / 2, cy = w.view_y + w.view_h / 2;
    // Measured as a circle around the view's centre, not the room's, and applied to both sides'
    // shots.
    w.with<projectile>([&](projectile& s) {
        if (point_distance(s.x, s.y, cx, cy) > kShotReach) s.instance_destroy(false);
    });
    // Unlike the boss's own calls, this one runs InvisiWall's create handler; whichever call
    // reaches a wall first decides, since converted walls are skipped.
    walls_to_invisible(w, true);
}

void NothingSpiral::draw() {
    World& w = world();
    scrDrawSpiral(*this);
    Renderer* r = w.renderer;
    if (!r) return;
    const int edge = static_cast<int>(sprite_named(w, "sprBackFloor2"));
    const int back = static_cast<int>(sprite_named(w, "sprBackFloor"));
    const int small = static_cast<int>(sprite_named(w, "sprBackFloorSmall"));
    auto floor_at = [&](double px, double py) { return w.collision_point(px, py, Floor::static_type()) != nullptr; };
    // Edges are drawn in a pass of their own so that the tiles of the second pass cover them where
    // they overlap. A tile gets an edge when floor is missing below, left or right of it; a gap
    // above does not count. A floor at (320, 160) probes (336, 208), (304, 176) and (368, 176).
    w.with<Floor>([&](Floor& f) {
        if (f.is<FloorExplo>()) return;
        const double cx = f.x + 16, cy = f.y + 16;
        if (!floor_at(cx, cy + 32) || !floor_at(cx - 32, cy) || !floor_at(cx + 32, cy))
            r->draw_sprite(edge, f.image_index, f.x, f.y);
    });
    w.with<Floor>([&](Floor& f) { r->draw_sprite(f.is<FloorExplo>() ? small : back, f.image_index, f.x, f.y); });
}

// ---------------------------------------------------------------- the death

void Nothing2Death::create() {
    World& w = world();
    sprite_index = sprite_named(w, "sprNothingDeath");
    image_speed = 0.4;
    alarm_[0] = kFrames;
    motion_add(w.rand.random(360), 1);
    hit_id = sprite_index;
    // A second sweep two steps later, for enemy shots that appeared after the boss's own sweep in
    // destroy().
    alarm_[1] = 2;
}

void Nothing2Death::step() {
    World& w = world();
    // Blasts come on about one step in three and stop for the last five steps before the finale.
    if (!(alarm_[0] > 5) || w.rand.random(3) >= 1) return;
    const double bx = x + w.rand.random_range(-100, 100), by = y + w.rand.random_range(-100, 100);
    Explosion* b = nullptr;
    switch (static_cast<int>(w.rand.irandom(2))) {
    case 0: b = w.create<Explosion>(bx, by); break;
    case 1: b = w.create<SmallExplosion>(bx, by); break;
    default: b = w.create<GreenExplosion>(bx, by); break;
    }
    b->hit_id = hit_id;
    snd_play(w, "sndBlastSmall");
}

void Nothing2Death::alarm(int n) {
    if (n == 0) finale();
    else if (n == 1) remove_enemy_shots(world());
}

void Nothing2Death::animationEnd() {
    // A stopped animation must not add its shake again.
    if (image_speed == 0) return;
    BackCont::add_shake(world(), 10);
    hold_last_frame(*this);
}

void Nothing2Death::finale() {
    World& w = world();
    snd_play(w, "sndNothingDeathEnd");
    for (int i = 0; i < 30; ++i)
        w.create<GreenExplosion>(x + w.rand.random_range(-64, 64), y + w.rand.random_range(-50, 50));
    snd_play(w, "sndBlastProjectile");
    w.destroy_all(InvisiWall::static_type(), false);
    for (int i = 0; i < 10; ++i)
        w.create<BigRad>(x, y)->motion_add(w.rand.random_range(200, 340), w.rand.random_range(5, 10));
    const double part = sprite_named(w, "sprNothing2Part");
    for (int i = 0; i < 5; ++i) {
        auto* c = w.create<Nothing2Corpse>(x, y);
        c->sprite_index = part;
        // Each piece shows a different frame of the same sprite, and keeps it because the corpse's
        // create() sets image_speed to 0.
        c->image_index = i;
        c->motion_add(w.rand.random(360), std::min(16.0, w.rand.random_range(10, 16)));
        c->image_xscale = w.rand.choose({1.0, -1.0});
    }
    // Floors are placed by their corner, so the search starts 16 px up and left and the result is
    // moved back to the tile's centre. From (400, 300) it searches around (384, 284); a floor at
    // (384, 288) puts the portal at (400, 304).
    if (const Floor* f = w.nearest<Floor>(x - 16, y - 16)) w.create<BigPortal>(f->x + 16, f->y + 16);
    instance_destroy();
    snd_play(w, "sndNothingDeath");
}

void Nothing2Death::on_player(Player&) { unlock_rogue_for_win(world()); }

void Nothing2Corpse::create() {
    sprite_index = sprite_named(world(), "sprNothing2Part");
    image_speed = 0;
    friction = 0.4;
    size = 1;
    depth = depth::corpse;
}

} // namespace hvx
