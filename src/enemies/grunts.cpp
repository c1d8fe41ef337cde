/*
 * Drives two police gunmen whose state hangs on roll: while it is set they tumble or fly, and
 * otherwise police_motion() moves them. Alarm 1 paces tick(), which picks a target and then a
 * dodge, a shot, an approach or an idle walk; the per-frame code, user(0) for one and step() for
 * the other, carries the roll out and ends it. The elite's tick only orders its burst, which
 * attack() then fires shot by shot on alarm 2. Both start with roll set, so their first frames are
 * spent moving in.
 */
#include "enemies/grunts.h"

#include "core/utils.h"
#include "engine/gfx/colour.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/bullets.h"
#include "projectiles/rockets.h"
#include "run/tiles.h"
#include "world/puffs.h"

#include <algorithm>
#include <cmath>

namespace hvx {

HVX_REGISTER(Grunt)
HVX_FIELDS(Grunt, t) {
    police_fields(t);
    police_last_seen(t);
    t.flag("male", &Grunt::male).whole("grenades", &Grunt::grenades, 0, 2).flag("roll", &Grunt::roll);
}
HVX_REGISTER(EliteGrunt)
HVX_FIELDS(EliteGrunt, t) {
    police_fields(t);
    // The ranges end at what create() sets, 4 and 100, so a larger starting value needs a wider
    // range here.
    t.whole("grenades", &EliteGrunt::grenades, 0, 4).flag("roll", &EliteGrunt::roll).number("fuel", &EliteGrunt::fuel, 0,
                                                                                                100);
}
HVX_COLLISION(EliteGrunt, Wall, on_wall)

namespace {

// The spawn voice, hurt and death sounds.
namespace voice {
constexpr PoliceVoice grunt{.spawn = 447, .hurt = 446, .dead = 445};
constexpr PoliceVoice grunt_f{.spawn = 129, .hurt = 38, .dead = 474};
constexpr PoliceVoice elite_grunt{.spawn = 973, .hurt = 134, .dead = 1065};
} // namespace voice

namespace snd {
constexpr SoundId dodge = 156, shot = 448, jet = 11, rocket = 25;
} // namespace snd

constexpr PoliceRow kGrunt{
    .enemy = {.hp = 8,
              .sprites = {.idle = "sprGruntIdle", .walk = "sprGruntWalk", .hurt = "sprGruntHurt", .dead = "sprGruntDead"}},
    .drop = 20,
    .cap = 3,
    .voice = voice::grunt,
    .female = voice::grunt_f,
    .gun = "sprPopoGun",
    .bubbles = 2,
};

constexpr PoliceRow kEliteGrunt{
    .enemy = {.hp = 40,
              .sprites = {.idle = "sprEliteGruntIdle",
                          .walk = "sprEliteGruntWalk",
                          .hurt = "sprEliteGruntHurt",
                          .dead = "sprEliteGruntDead"}},
    .drop = 80,
    .walk = 30,
    .first_tick = 25,
    .cap = 3,
    .voice = voice::elite_grunt,
    .gun = "sprPopoHeavyGun",
    .wakes = PoliceWake::elite_grunt,
    .rogue_stat = true,
    .voice_first = true,
    .bubbles = 2,
};

// Turned off to one side by 70 to 130 degrees, either way.
double aside(enemy& e, double dir) {
    // Two draws in two statements, which fixes their order; inside one expression C++ would leave
    // it open.
    const double turn = 70 + e.r(60);
    return dir + turn * e.world().rand.choose({-1.0, 1.0});
}

} // namespace

// ---------------------------------------------------------------- Grunt

const PoliceRow& Grunt::row() const { return kGrunt; }

void Grunt::create() {
    start();
    grenades = 2;
    roll = 1;
}

void Grunt::user(int n) {
    if (n != 0) return;
    if (roll == 0) {
        police_motion();
        return;
    }
    World& w = world();
    speed = 5;
    angle += 40 * right;
    // Drawn into locals first, since the order in which call arguments are evaluated is
    // unspecified in C++.
    const double dx = pm(3), dy = r(6);
    w.create<Dust>(x + dx, y + dy);
    // At 40 degrees a frame, a roll from 0 reaches 720 after 18 frames, which is not yet past the
    // limit, and ends on the 19th at 760.
    if (std::abs(angle) > 720) {
        angle = 0;
        roll = 0;
    }
}

void Grunt::tick() {
    alarm_[1] = 15 + r(20);
    scrTarget(*this);
    const Player* t = target_player();
    // A rolling grunt still refreshes its target and keeps its ticks going, but decides nothing
    // until the roll is over.
    if (roll != 0) return;
    if (!t) {
        if (one_in(10)) idle_wander_rearm();
        return;
    }
    // The weaker it is and the less ready the player, the likelier.
    if (r(hp / 2 + 2 + 3 * t->can_shoot) < 1 && ready()) {
        // At full health, 8, against a player who can shoot, the draw is one in 9; at 2 health
        // against one who can't, it is one in 3.
        dodge(*t);
    } else if (in_sight(*t)) {
        sight_update(*t, false);
        if (one_in(2) && ready()) {
            snd_play(world(), snd::shot);
            wkick = 4;
            shot<ROVUBullet>(gunangle + pm(3), 8);
            // Cuts the wait from 15 to 35 frames down to 3 to 5, so shots can follow each other
            // closely while the coin toss and ready() keep allowing it.
            alarm_[1] = 3 + r(2);
        } else {
            approach_walk(*t, 48, 25, 25);
        }
    } else if (one_in(4)) {
        idle_wander();
    } else {
        grenade_at_last_spot(*t);
    }
}

void Grunt::dodge(const Player& t) {
    direction = dist(t) > 150 ? toward(t) + pm(30) : aside(*this, toward(t));
    speed = 4;
    roll = 1;
    snd_play(world(), snd::dodge);
    world().create<Dust>(x, y);
}

// ---------------------------------------------------------------- EliteGrunt

const PoliceRow& EliteGrunt::row() const { return kEliteGrunt; }

void EliteGrunt::create() {
    start();
    grenades = 4;
    ammo = 3;
    fuel = 100;
    roll = 1;
}

void EliteGrunt::step() {
    enemy::step();
    if (roll == 0) {
        // Fuel comes back in full on the first step without the jet, so each flight that follows
        // such a step has 100 frames.
        fuel = 100;
        angle = 0;
        police_motion();
        return;
    }
    jet();
}

void EliteGrunt::jet() {
    fuel -= 1;
    if (fuel <= 0) {
        roll = 0;
        fuel = 0;
    }
    // The push only bends the course, as the speed is set back to 7 below: with the target square
    // to the side, 0.4 against 7 turns it by about 3 degrees a frame.
    if (const Player* t = target_player()) motion_add(toward(*t), 0.4);
    speed = 7;
    angle = direction - 90;
    const double dx = pm(3), dy = pm(3);
    world().create<Dust>(x + dx, y + dy);
}

void EliteGrunt::tick() {
    World& w = world();
    alarm_[1] = 13 + r(5);
    // One tick in three cuts the jet, even without a target. The same tick may light it again
    // below; no step lies between, so the fuel is not refilled.
    if (one_in(3)) roll = 0;
    scrTarget(*this);
    const Player* t = target_player();
    if (!t) {
        if (roll == 0 && one_in(10)) elite_wander_rearm();
        return;
    }
    const double d = dist(*t), dir = toward(*t);
    if (d < 64 && r(4) < 3) {
        gunangle = dir;
        roll = 0;
        motion_add(dir, 10);
        walk = 20 + r(10);
        face_motion_elite();
        // The lunge does not end the tick: the jet is skipped, but the sight test below still
        // runs, and a burst ordered there replaces this shortened wait.
        alarm_[1] /= 3;
    } else if (one_in(2) && ready()) {
        direction = d > 150 ? dir + pm(30) : aside(*this, dir);
        speed = 4;
        roll = 1;
        snd_play_hit_big(*this, snd::jet, 0.2);
        w.create<Dust>(x, y);
    }
    if (in_sight(*t)) {
        gunangle = dir + pm(15);
        face_aim();
        if (r(3) < 2 && ready()) {
            ammo = 3;
            // The shots fall 1, 4 and 7 frames from now, so the burst is over before the next tick
            // at 14 to 16.
            alarm_[2] = 1;
            alarm_[1] = 14 + r(2);
        } else {
            approach_walk(*t, 48, 25, 25);
        }
    } else if (one_in(4)) {
        elite_wander();
    } else if (grenades > 0 && ready() && one_in(5) && d < 180) {
        // Reached only out of sight. It stops to fire, and the next tick waits 43 to 48 frames.
        alarm_[1] += 30;
        roll = 0;
        walk = 0;
        grenades -= 1;
        gunangle = dir + pm(10);
        wkick = 8;
        snd_play_hit_big(*this, snd::rocket, 0.2);
        // The spread adds to that of gunangle, so the rocket can leave up to 20 degrees off the
        // target.
        shot<ROVURocket>(gunangle + pm(10), 10);
    }
}

void EliteGrunt::attack() {
    if (ammo <= 0) return;
    snd_play_hit_big(*this, snd::shot, 0.2);
    wkick = 5;
    shot<ROVUBullet>(gunangle + pm(2), 10);
    ammo -= 1;
    alarm_[2] = 3;
}

void EliteGrunt::on_wall(Wall&) {
    World& w = world();
    if (roll != 0) {
        w.move_bounce_solid(*this);
        angle += (720 - std::abs(angle)) * right * 0.7;
        return;
    }
    w.move_contact_solid(*this, direction, std::max(1.0, std::clamp<double>(speed, 0, 6)));
    auto ease = [&](MotionProp& part, bool horizontal) {
        auto blocked = [&] {
            return horizontal ? !w.place_free(*this, x + hspeed, y) : !w.place_free(*this, x, y + vspeed);
        };
        if (!blocked()) return;
        // Tested again after halving, as blocked() reads the changed speed: 4 into a wall becomes
        // 2, and 0 if 2 is blocked as well.
        part /= 2;
        if (blocked()) part = 0;
    };
    ease(hspeed, true);
    ease(vspeed, false);
}

void EliteGrunt::draw_under(Renderer& rd) {
    if (roll == 0) return;
    const double flame = sprite_named(world(), "sprEliteGruntFlame");
    if (flame >= 0) rd.draw_sprite_ext(static_cast<int>(flame), image_index, x, y, right, 1, angle, c_white, image_alpha);
}

} // namespace hvx
