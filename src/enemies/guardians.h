#pragma once
// The palace's guardians and the vault's crown guardian. Each breaks the
// walls where it dies.
#include "enemies/enemy.h"

#include <optional>
#include <utility>

namespace hvx {

// The Guardian and its crown twin: a slow shooter that fades out and back
// in beside its target. The fade lives in `spr_idle` itself; a hit during
// it ends it. No object type of its own.
class GuardianKind : public enemy {
public:
    void step() override;
    void alarm(int n) override;
    void animationEnd() override;
    void destroy() override;
    void on_player(Player& p);
    void on_wall(Wall& wall);

    bool fading() const { return spr_idle == spr_fadeout || spr_idle == spr_fadein; }

    double justfired = 0;
    double spr_normal = -1, spr_fadeout = -1, spr_fadein = -1;

    // The floor centre it reappears on, before its move down; none after
    // kPlaceTries draws, and it fades in where it stands.
    std::optional<std::pair<double, double>> reappear_spot(const Player& t);
    static constexpr int kPlaceTries = 100;

protected:
    void started(std::string_view fadeout, std::string_view fadein);
    virtual void volley(const Player& t) = 0;

private:
    void tick();
    void reappear(const Player& t);
};

class Guardian : public GuardianKind {
    HVX_OBJECT(Guardian, enemy)
public:
    void create() override;

protected:
    void volley(const Player& t) override;
};

// Harmless to touch until its first completed fade-in; the last one's death
// ends the vault's boss music.
class CrownGuardian : public GuardianKind {
    HVX_OBJECT(CrownGuardian, enemy)
public:
    void create() override;
    void destroy() override;

protected:
    void volley(const Player& t) override;
};

// Leaps at its target: the landing comes 16 frames after take-off, however
// long the leap.
class DogGuardian : public enemy {
    HVX_OBJECT(DogGuardian, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;
    void on_wall(Wall& wall);

    double leap = 0, z = 0, zspeed = 0, jumpdir = 0, jumpdist = 0, bounced = 0;
    double spr_normal = -1;

    static constexpr double kFlight = 16, kSpeed = 8;

private:
    void tick();
    void take_off();
    void land();
};

// Rushes in, stands 60 frames charging, then bursts into a ring of 14.
class Exploguardian : public enemy {
    HVX_OBJECT(Exploguardian, enemy)
public:
    void create() override;
    void destroy() override;
    void beginStep() override;
    void alarm(int n) override;
    void user(int n) override;
    void animationEnd() override;

    double charge = 0;

    static constexpr double kReach = 90, kChargeTime = 60, kRing = 14, kRingStep = 24;

private:
    void tick();
    void ring(double spd);
    void looks_normal();
};

} // namespace hvx
