#pragma once
// Effects that fly, tumble and settle: casings, feathers and leaves,
// confetti, and the bolts' thinning trail.
#include "engine/instance.h"

namespace hvx {

// An ejected casing (the creator gives its motion and may set its sprite).
class Shell : public Instance {
    HVX_OBJECT(Shell, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void on_wall(Instance& wall);
    double time = 10; // fading steps left once it has lain a while
};

// A feather or leaf (the creator sets the sprite): flung, then sways down.
class Feather : public Instance {
    HVX_OBJECT(Feather, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void on_wall(Instance& wall);
    double fall = 0, rot = 0;
};

// A scrap of the confetti shot: spins while it flies, lands and fades.
class Confetti : public Instance {
    HVX_OBJECT(Confetti, Instance)
public:
    void create() override;
    void step() override;
    void draw() override;
    void on_wall(Instance& wall);
    double rotspeed = 0, z = 0, col = 16777215;
};

// Thins out and goes.
class BoltTrail : public Instance {
    HVX_OBJECT(BoltTrail, Instance)
public:
    void create() override;
    void step() override;
};

} // namespace hvx
