#pragma once
// The seat hall at the end of the palace: the dormant seat, its wake-up,
// the statues that release guardians, and the four generators that decide
// between the win and the next loop.
#include "player/player.h"
#include "projectiles/projectile.h"
#include "run/tiles.h"
#include "world/props.h"

namespace hvx {

// Stops the animation on its last frame.
void hold_last_frame(Instance& i);

// The hall's centre line.
inline constexpr double kSeatHallX = 10016;

// Shared by the seat and its wake-up: players are pushed off, shots of the
// kinds that can be stopped are stopped.
class SeatBody : public Instance {
public:
    void on_player(Player& p);
    void on_projectile(projectile& s);
    // Itself, then the seat's skeleton 22 px above it at `frame`.
    void draw_with_skeleton(double frame);
};

class NothingInactive : public SeatBody {
    HVX_OBJECT(NothingInactive, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;
    void draw() override;
    void on_projectile(projectile& s);

    double hitable = 0; // lit: the next shot wakes it
    double flame = -1, flameanim = 0;

private:
    void wake();
};

class BecomeNothing : public SeatBody {
    HVX_OBJECT(BecomeNothing, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;
    void draw() override;

    double deadanim = 0, team = 1, hit_id = -1;
};

HVX_KIND(NothingPipes, Instance)

// Cannot be shot down; the boss's approach breaks it.
class HalvoraxStatue : public prop {
    HVX_OBJECT(HalvoraxStatue, prop)
public:
    void create() override;
    void beginStep() override;
    void destroy() override;

    double canbreak = 0;
};

// What the dormant and active generators share: held in their niches,
// mirrored right of the centre line, clearing the walls they touch.
class GeneratorBase : public prop {
public:
    void on_wall_cell(Wall& wall);

protected:
    void hold();
};

class BigGeneratorInactive : public GeneratorBase {
    HVX_OBJECT(BigGeneratorInactive, prop)
public:
    void create() override;
    void beginStep() override;
    void animationEnd() override;
    void on_projectile(projectile& s);
    void on_player(Player& p);
};

class BigGenerator : public GeneratorBase {
    HVX_OBJECT(BigGenerator, prop)
public:
    void create() override;
    void beginStep() override;
    void animationEnd() override;
    void destroy() override;
};

// Swaps every generator of one kind for the other, keeping its facing; the
// old one goes without its destroy handling.
template <class From, class To> void swap_generators(World& w) {
    w.with<From>([&](From& g) {
        const double xs = g.image_xscale;
        To* now = w.create<To>(g.x, g.y);
        now->image_xscale = xs;
        g.instance_destroy(false);
    });
}

} // namespace hvx
