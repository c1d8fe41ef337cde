#pragma once
// The frozen city's tanks: they circle, show a laser sight and fire a
// weaving twin stream; the gold one opens it with a rocket. A killed tank
// leaves a burning wreck that blows up and only then leaves its corpse.
#include "enemies/enemy.h"

namespace hvx {

// What both tanks share.
class SnowTankBody : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    double rest = 0; // 1 from a stream's end to the next decision: it does not drive
    double wave = 0; // the weave's phase in radians, never reset

    void tick();

protected:
    struct Figures {
        double rearm_base, rearm_range, odds, far, charge, amplitude;
        SoundId charge_snd, shot_snd, end_snd;
        bool gold;
    };
    virtual const Figures& figures() const = 0;
    void start(const EnemyRow& row, double first_tick);
    void stream();
    // Plays a sound as this kind does.
    void sound(SoundId s);
};

class SnowTank : public SnowTankBody {
    HVX_OBJECT(SnowTank, enemy)
public:
    void create() override;
    void destroy() override;

protected:
    const Figures& figures() const override;
};

class GoldSnowTank : public SnowTankBody {
    HVX_OBJECT(GoldSnowTank, enemy)
public:
    void create() override;
    void destroy() override;
    void user(int n) override;

protected:
    const Figures& figures() const override;
};

// The burning wreck: no body to hit; 15 frames on it blows up and leaves
// the tank's corpse.
class SnowTankExplode : public Instance {
    HVX_OBJECT(SnowTankExplode, Instance)
public:
    void create() override;
    void alarm(int n) override;

    double size = 2, hit_id = -1;
};

} // namespace hvx
