#pragma once
// Burst spawners: paid for once by the firing, they fire one tick of shots
// every `time` frames from their creator's position and aim until `ammo`
// runs out. They are no shots and take part in no collision.
#include "projectiles/projectile.h"
#include "render/snd.h"

namespace hvx {

class Player;

// Fields every spawner has. Not an object type of its own.
class BurstSpawner : public Instance {
public:
    double ammo = 0; // ticks left
    double time = 0; // frames between ticks
    InstId creator = noone;
    TeamId team = team::neutral;

protected:
    // Takes one tick off and arms the next; the creator, if it still exists,
    // with the spawner moved to it and turned along its `wepangle`.
    Player* begin_tick();
    // The shot of a tick along the creator's aim.
    projectile* shoot(const TypeInfo& kind, const Player& c, double dir, double spd);
    // The camera kick, the shake and the drawn recoil of a tick.
    void kick(Player& c, double push_dir);
};

// What sets the rifle bursts apart.
struct RifleBurstLook {
    SoundId snd;
    const TypeInfo& (*shot)();
    const char* shot_sprite; // nullptr: the shot's own
    bool push_against_pointer;
};

// Burst, HeavyBurst and ROVUBurst: one bullet and a casing a tick, the
// first at once (the firer runs alarm 0 itself).
class RifleBurst : public BurstSpawner {
public:
    void alarm(int n) override;

protected:
    virtual const RifleBurstLook& look() const = 0;
};

class Burst : public RifleBurst {
    HVX_OBJECT(Burst, Instance)
protected:
    const RifleBurstLook& look() const override;
};

class HeavyBurst : public RifleBurst {
    HVX_OBJECT(HeavyBurst, Instance)
protected:
    const RifleBurstLook& look() const override;
};

class ROVUBurst : public RifleBurst {
    HVX_OBJECT(ROVUBurst, Instance)
protected:
    const RifleBurstLook& look() const override;
};

// The generic spawner: `proj` at `spd` within ±`spread`, sound `snd`, the
// first shot 3 frames after its creation.
class ProjectileBurst : public BurstSpawner {
    HVX_OBJECT(ProjectileBurst, Instance)
public:
    void create() override;
    void alarm(int n) override;

    const TypeInfo* proj = nullptr;
    double spd = 0, spread = 0;
    SoundId snd = -1;
};

} // namespace hvx
