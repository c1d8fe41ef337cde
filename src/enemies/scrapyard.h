#pragma once
// The scrapyard's ground enemies: the pipe bandit and its disguise, the
// sniper, the salamander and its older kind. The laser sight is shared with
// the snow tanks.
#include "enemies/enemy.h"
#include "world/props.h"

namespace hvx {

class Renderer;
class MeleeBandit;

// The pipe's swing offset from the aim and its vertical flip.
struct PipeFields {
    double wepangle = 140, wepflip = 1;
};

// Where a sight along `angle` from (x, y) ends: 2-px steps until a wall, or
// past 1000 steps. Its length.
double laser_sight_length(const World& w, double x, double y, double angle);
// The sight drawn from the instance along `angle`; only drawn, it hurts nothing.
void draw_laser_sight(const Instance& from, double angle);

// The pipe bandit in disguise: a still prop until it unmasks, in place,
// into a `MeleeBandit`. Killed disguised it throws rads and counts no kill.
class MeleeFake : public prop, public EnemyFields, public PipeFields {
    HVX_OBJECT(MeleeFake, prop)
public:
    void create() override;
    void step() override;
    void destroy() override;

    // Changes into the pipe bandit; nullptr when it could not.
    MeleeBandit* unmask();
};

class MeleeBandit : public enemy, public PipeFields {
    HVX_OBJECT(MeleeBandit, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;
    void on_hitme(hitme& other);

    void tick();
};

class Sniper : public enemy {
    HVX_OBJECT(Sniper, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;
    void on_wall(Wall&) { reflect(); }

    void tick();
    double gonnafire = 0; // 1 while a shot charges
};

class Salamander : public enemy {
    HVX_OBJECT(Salamander, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void roomEnd() override;
    void on_wall(Wall&) { reflect(); }

    void tick();
    double wave = 0;    // the sweep's phase in radians, never reset
    double myloop = -1; // the stream's loop sound
};

// Made by nothing in the game; a fan of ten flames while backing off.
class SalamanderOLD : public enemy {
    HVX_OBJECT(SalamanderOLD, enemy)
public:
    void create() override;
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall&) { reflect(); }

    void tick();
};

} // namespace hvx
