#pragma once
// The frozen city's robots, which pick up parked cars and throw them, the
// thrown car itself, and the wolves.
#include "enemies/enemy.h"
#include "world/props.h"

namespace hvx {

class Car;

// What the robot and the carrier share: the walk along the aim and the
// sprite they return to.
class SnowBody : public enemy {
public:
    void alarm(int n) override;

protected:
    virtual void tick() = 0;
    // 1 in 5, with or without a target, a stroll; then it faces the target.
    void stroll_tick();
    void walk_along_aim();
    // What alarm 2 brings back as the idle sprite.
    virtual const char* settled_idle() const = 0;
};

class SnowBot : public SnowBody {
    HVX_OBJECT(SnowBot, enemy)
public:
    void create() override;
    void destroy() override;
    void user(int n) override;
    void on_car(Car& car);

protected:
    void tick() override;
    const char* settled_idle() const override { return "sprSnowBotIdle"; }
};

// The same robot holding a car over its head.
class SnowBotCar : public SnowBody {
    HVX_OBJECT(SnowBotCar, enemy)
public:
    void destroy() override;
    void user(int n) override;

protected:
    void tick() override;
    const char* settled_idle() const override { return "sprSnowBotCarIdle"; }
};

// A car in flight: a prop on its thrower's side that explodes on a wall
// or on anything hittable of another side.
class CarThrow : public prop {
    HVX_OBJECT(CarThrow, prop)
public:
    void create() override;
    void beginStep() override;
    void destroy() override;
    void draw() override;
    void on_wall(Instance&) { instance_destroy(); }
    void on_hitme(hitme& other);
};

class Wolf : public enemy {
    HVX_OBJECT(Wolf, enemy)
public:
    void create() override;
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall&) { reflect(); }

    void tick();
};

} // namespace hvx
