#pragma once
// The ravens of the scrapyard: a gunner on the ground that takes off, flies
// over walls to a floor near the player and lands again. Flight is the same
// instance changed into `RavenFly` and back.
#include "enemies/enemy.h"
#include "engine/fields.h"

namespace hvx {

// What a raven keeps across its flights.
struct RavenFields {
    double z = 0;       // drawn height offset: 0 on the ground, negative aloft
    double nofly = 0;   // take-off cool-down, lowered on the ground only
    double targetx = 0, targety = 0; // the landing spot, a floor cell's centre
    double lifespan = 0; // the flying kind's watchdog
};

template <class T> void raven_fields(FieldTable<T>& t) {
    t.number("z", &T::z)
        .number("nofly", &T::nofly)
        .number("targetx", &T::targetx)
        .number("targety", &T::targety)
        .number("lifespan", &T::lifespan);
}

class Raven : public enemy, public RavenFields {
    HVX_OBJECT(Raven, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    void tick();
};

// The raven in flight. No enemy and out of every shot's reach (no mask),
// but it keeps the raven's fields and running alarms and holds the level open.
class RavenFly : public hitme, public EnemyFields, public RavenFields {
    HVX_OBJECT(RavenFly, hitme)
public:
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;
    void draw() override;

    double ground_mask = -1; // the raven's own mask, back at the landing

private:
    void land();
};

// The take-off: acts only on a ground `Raven` out of its cool-down. The
// landing spots are searched at most this many times.
inline constexpr int kRavenSpotTries = 64;
void scrRavenLift(Instance& caller);
// Every raven on the ground is asked to take off.
void scrRavenLift(World& world);

} // namespace hvx
