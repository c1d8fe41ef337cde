#include "enemies/turrets.h"

#include "core/utils.h"
#include "engine/world.h"
#include "player/player.h"
#include "projectiles/enemy_shots.h"
#include "render/snd.h"
#include "run/tiles.h"
#include "world/drops.h"

namespace hvx {

HVX_REGISTER(Turret)
HVX_FIELDS(Turret, t) {
    t.number("offset", &Turret::offset, -5, 5).number("homex", &Turret::homex).number("homey", &Turret::homey);
}
HVX_REGISTER(BecomeTurret)

namespace {
namespace snd {
constexpr SoundId appear = 759, dead = 760, fire = 761, hurt = 762;
} // namespace snd

// Idle starts as the unfolding; walk is the resting look it ends in.
constexpr EnemyRow kTurret{
    .hp = 40,
    .rads = 1,
    .sprites = {.idle = "sprTurretAppear",
                .walk = "sprTurretIdle",
                .hurt = "sprTurretHurt",
                .dead = "sprTurretDead",
                .fire = "sprTurretFire"},
    .sounds = {.hurt = snd::hurt, .dead = snd::dead},
};
constexpr double kRange = 160, kShots = 10;
} // namespace

void Turret::create() {
    create_with(kTurret);
    snd_play_hit_big(*this, snd::appear, 0.2);
    alarm_[1] = 60 + r(60);
    ammo = 0;
    gunangle = r(360);
    offset = 0;
    alarm_[3] = 1;
    homex = x, homey = y;
}

void Turret::alarm(int n) {
    if (n == 1) tick();
    else if (n == 2) burst_shot();
    else if (n == 3) clear_walls(*this);
    else enemy::alarm(n);
}

void Turret::tick() {
    alarm_[1] = 50 + r(10);
    scrTarget(*this);
    const Player* t = target_player();
    if (t && in_sight(*t) && dist(*t) < kRange && r(4) < 3) {
        ammo = kShots;
        alarm_[2] = 10;
        offset = pm(5);
        // Fixed for the whole burst.
        gunangle = toward(*t) + offset;
    }
}

void Turret::burst_shot() {
    if (ammo <= 0) {
        sprite_index = spr_idle;
        alarm_[1] = 10 + r(5);
        return;
    }
    ammo -= 1;
    alarm_[2] = 3;
    sprite_index = spr_fire;
    snd_play_hit_big(*this, snd::fire, 0.2);
    auto& b = shot<EnemyBullet1>(gunangle + pm(4), 8);
    b.creator = noone;
}

void Turret::user(int n) {
    if (n != 0) return;
    speed = 0;
    x = homex, y = homey;
    if (!world().place_meeting(*this, x, y, Floor::static_type())) instance_destroy();
}

void Turret::animationEnd() {
    if (spr_idle != spr_walk) spr_idle = spr_walk;
}

void Turret::draw() { draw_body(); }

void Turret::destroy() {
    scrDrop(*this, 40, 0);
    speed = 0;
    enemy::destroy();
}

// ---- BecomeTurret.

void BecomeTurret::step() {
    World& w = world();
    if (w.count<enemy>() < kMinEnemies) {
        instance_destroy();
        return;
    }
    const Player* p = w.first<Player>();
    if (!p || point_distance(x, y, p->x, p->y) >= kReach || !(w.rand.random(kOdds) < 1)) return;
    const double px = p->x, py = p->y;
    w.with<BecomeTurret>([&](BecomeTurret& m) {
        if (w.collision_line(m.x, m.y, px, py, Wall::static_type())) return;
        w.create<Turret>(m.x, m.y);
        m.instance_destroy();
    });
}

} // namespace hvx
