#pragma once
// Zezez: the jock with five rockets for life, the fire spirits that never
// stand still, and the mole gunners.
#include "enemies/enemy.h"

namespace hvx {

class Jock : public enemy {
    HVX_OBJECT(Jock, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;

    static constexpr double kRockets = 5, kClose = 96;

private:
    void tick();
};

// What the two fireballers share; no object type of its own.
class FireBallerKind : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;
    void on_wall(Wall&) { reflect(); }

protected:
    void started();
    virtual double cap() const = 0;
    // The fire chance of a tick that sees the target.
    virtual bool fire_roll() = 0;
    virtual void throw_fire(const Player& t) = 0;

private:
    void tick();
};

class FireBaller : public FireBallerKind {
    HVX_OBJECT(FireBaller, enemy)
public:
    void create() override;
    void destroy() override;

protected:
    double cap() const override { return 2; }
    bool fire_roll() override { return one_in(3); }
    void throw_fire(const Player& t) override;
};

class SuperFireBaller : public FireBallerKind {
    HVX_OBJECT(SuperFireBaller, enemy)
public:
    void create() override;
    void destroy() override;

protected:
    double cap() const override { return 1.5; }
    bool fire_roll() override { return r(5) < 4; }
    void throw_fire(const Player& t) override;
};

// What the two moles share; no object type of its own. Each shifts up to
// 16 px at creation so a group does not stand on one point.
class MoleKind : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override { if (n == 0) motion_step(0.8, 3.5); }

protected:
    void started();
    // The tick's move with its target in sight.
    virtual void seen(const Player& t) = 0;
    void sidestep(const Player& t);

private:
    void tick();
};

// A single shot beyond 96 px; it flees nearer.
class Molefish : public MoleKind {
    HVX_OBJECT(Molefish, enemy)
public:
    void create() override;
    void destroy() override;
    void draw() override;

    static constexpr double kClose = 96;

protected:
    void seen(const Player& t) override;
};

// A five-pellet fan under 120 px; it approaches from farther.
class Molesarge : public MoleKind {
    HVX_OBJECT(Molesarge, enemy)
public:
    void create() override;
    void destroy() override;
    void draw() override;

    static constexpr double kReach = 120, kRecoil = 3;

protected:
    void seen(const Player& t) override;
};

} // namespace hvx
