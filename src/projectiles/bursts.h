#pragma once
// Burst spawners: paid for once by the firing, they fire one tick of shots
// every `time` frames from their creator's position and aim until `ammo`
// runs out. They are no shots and take part in no collision.
#include "engine/fields.h"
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
    // The shot of a tick along `dir`, given the creator unless `creator` is false.
    projectile* shoot(const TypeInfo& kind, const Player& c, double dir, double spd, bool creator = true);
    // The camera kick, the shake and the drawn recoil of a tick.
    void kick(Player& c, double push_dir, double push = 6, double shake = 3, double wkick = 4);
    // The direction from the spawner to the local pointer, turned half round.
    double against_pointer() const;
};

// The fields every spawner carries.
template <class T> FieldTable<T>& burst_fields(FieldTable<T>& t) {
    return t.whole("ammo", &T::ammo, 0, kAnyNumber)
        .number("time", &T::time, 0, kAnyNumber)
        .number("creator", &T::creator)
        .number("team", &T::team, -1, 3);
}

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

// The assault slugger's: a slug and a casing a tick.
class SlugBurst : public BurstSpawner {
    HVX_OBJECT(SlugBurst, Instance)
public:
    void alarm(int n) override;
};

// The wave gun's: two pellet streams weaving about the aim.
class WaveBurst : public BurstSpawner {
    HVX_OBJECT(WaveBurst, Instance)
public:
    void alarm(int n) override;
};

// The jackhammer's: a stab a tick.
class SawBurst : public BurstSpawner {
    HVX_OBJECT(SawBurst, Instance)
public:
    void alarm(int n) override;

    double gunangle = 0;
};

// The flamethrower's and the dragon's streams; their sound holders play
// while one exists.
class FlameBurst : public BurstSpawner {
    HVX_OBJECT(FlameBurst, Instance)
public:
    void alarm(int n) override;
};

class DragonBurst : public BurstSpawner {
    HVX_OBJECT(DragonBurst, Instance)
public:
    void alarm(int n) override;
};

// The ion cannon's strikes from above, where its creator's pointer lies.
class IonBurst : public BurstSpawner {
    HVX_OBJECT(IonBurst, Instance)
public:
    void alarm(int n) override;
    void draw() override;

    double hit_id = -1;
};

class SplinterBurst : public BurstSpawner {
    HVX_OBJECT(SplinterBurst, Instance)
public:
    void alarm(int n) override;
};

} // namespace hvx
