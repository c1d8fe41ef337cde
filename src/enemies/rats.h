#pragma once
// The sewer swarm: rats, the short-lived thrown rats, the rat king and the
// enraged king that charges through walls.
#include "enemies/enemy.h"

namespace hvx {

// What rats and thrown rats share: a run at the target whenever it is seen.
class RatBody : public enemy {
public:
    void alarm(int n) override;
    void user(int n) override;

protected:
    // The walk's aim spread at the target.
    virtual double aim_spread() = 0;
    double cap = 4;
};

class Rat : public RatBody {
    HVX_OBJECT(Rat, enemy)
public:
    void create() override;

protected:
    double aim_spread() override { return seeded_pm(10); }
};

// Thrown by the rat king; lives 30 seconds and counts no kill.
class FastRat : public RatBody {
    HVX_OBJECT(FastRat, enemy)
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;

protected:
    double aim_spread() override { return pm(10); }
};

// What the king and its enraged form carry across the change.
class RatkingBody : public enemy {
public:
    double spawns = 0; // rats thrown so far
    double mydir = 0;  // the charge's heading

protected:
    void drop_and_die();
};

class RatkingRage;

class Ratking : public RatkingBody {
    HVX_OBJECT(Ratking, enemy)
public:
    void create() override;
    void alarm(int n) override;
    void user(int n) override;
    void destroy() override;
    void on_wall(Wall& wall) { reflect(); }

    void tick();
    void volley();
    // Changes into the enraged king; nullptr when it could not.
    RatkingRage* enrage();
};

// Entered only by a rat king changing in place: no creation of its own.
class RatkingRage : public RatkingBody {
    HVX_OBJECT(RatkingRage, enemy)
public:
    void alarm(int n) override;
    void user(int n) override;
    void destroy() override;
    void on_wall(Wall& wall);

    void tick();
};

} // namespace hvx
