// Targeting and the words every decision tick is written in.
#include "core/game.h"
#include "enemies/enemy.h"
#include "engine/gmath.h"
#include "engine/world.h"
#include "player/player.h"
#include "run/tiles.h"

namespace hvx {

// Picks by distance alone, walls or not, and stores an id; target_player() looks it up anew, so a
// target that has gone gives null.
void scrTarget(enemy& e) {
    const Player* p = e.world().nearest<Player>(e.x, e.y);
    e.target = p ? p->id : noone;
}

Player* enemy::target_player() const { return world().find_as<Player>(target); }

bool enemy::in_sight(const Instance& t) const {
    return world().collision_line(x, y, t.x, t.y, Wall::static_type()) == nullptr;
}

double enemy::toward(const Instance& t) const { return point_direction(x, y, t.x, t.y); }
double enemy::away(const Instance& t) const { return point_direction(t.x, t.y, x, y); }
double enemy::dist(const Instance& t) const { return point_distance(x, y, t.x, t.y); }

void enemy::walk_to(double dir, double frames) {
    direction = dir;
    speed = 0.4;
    walk = frames;
}

// Adds to the present motion where walk_to() replaces it. wander(20) puts the next decision 30 to
// 60 frames off, so a pause follows the walk.
void enemy::wander(double frames) {
    motion_add(r(360), 0.4);
    walk = frames;
    alarm_[1] = walk + 10 + r(30);
}

void enemy::back_off(const Instance& t) {
    const double dir = away(t) + pm(10);
    walk_to(dir, 40 + r(10));
    aim(t);
}

void enemy::wander_aimed(double frames) {
    wander(frames);
    gunangle = direction;
    face_motion();
}

// At equal x the old facing stays.
void enemy::face(const Instance& t) {
    if (t.x < x) right = -1;
    else if (t.x > x) right = 1;
}

void enemy::face_motion() {
    if (hspeed > 0) right = 1;
    else if (hspeed < 0) right = -1;
}

// The cast is unchecked: kind must be a projectile type. The shot keeps the shooter's id, side and
// idle sprite.
projectile& enemy::shoot(const TypeInfo& kind, double angle, double spd) {
    auto& s = static_cast<projectile&>(*world().create_instance(kind, x, y));
    s.motion_add(angle, spd);
    s.image_angle = s.direction;
    s.creator = id;
    s.team = team;
    s.hit_id = spr_idle;
    return s;
}

// Only arms the burst; the kind's own alarm 2 must fire and count ammo down.
void enemy::burst(double n) {
    ammo = n;
    alarm_[2] = 1;
}

// walk counts calls of this method, not time.
void enemy::motion_step(double thrust, double cap) {
    if (walk > 0) {
        walk -= 1;
        motion_add(direction, thrust);
    }
    if (speed > cap) speed = cap;
}

void enemy::reflect() { world().move_bounce_solid(*this); }

double enemy::r(double m) { return world().rand.random(m); }
double enemy::pm(double s) { return world().rand.random_range(-s, s); }
double enemy::seeded_pm(double s) { return game(*this).rng.rng_spread(RngStream::EnemyAim, s); }
// random(n) below 1: one_in(4) holds a quarter of the time.
bool enemy::one_in(double n) { return world().rand.random(n) < 1; }

} // namespace hvx
