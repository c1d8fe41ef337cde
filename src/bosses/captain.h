#pragma once
// The police captain's office at 106-3: the captain seated at his desk
// turns once a player has been in view a while; one hit breaks the desk and
// the fight with `Last` begins. His defeat plays out, leaves him kneeling,
// and 120 frames after the kneeling captain dies his chair seats the
// winner.
#include "bosses/bosses.h"
#include "world/props.h"

namespace hvx {

// The captain at his desk; its dead sprite is the broken desk.
class LastIntro : public prop {
    HVX_OBJECT(LastIntro, prop)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void destroy() override;

    double transtime = 0; // frames spent inside the view

    // Frames in view before he turns.
    static constexpr double kNotice = 30, kMargin = 20;

    bool seated() const;
    // He turns in his chair: the turning sprite, its sound and then his pose.
    void turn();
};

class Last : public boss_enemy {
    HVX_OBJECT(Last, boss_enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;
    void on_wall(Wall& wall);

    double drawspr = -1, drawimg = 0; // the action sprite he is drawn from
    double charge = 0;                 // 1 dashing, -1 the dash ending
    double introcharge = 0;            // 1 once he has dashed
    double attacktype = 0;             // 0 the spinning cross, 1 the narrowing fan
    double intro = 0;
    double sndhalfhp = 0, sndtaunt = 0, tauntdelay = 0;

    // The teleport gives up after this many draws and stays.
    static constexpr int kTeleportTries = 100;

private:
    void decide();
    void dash();
    void teleport();
    void end_action();
    void fire();
    void show(const char* sprite);
};

// The chair behind the desk: its alarm 0 seats the winner.
class LastChair : public Instance {
    HVX_OBJECT(LastChair, Instance)
public:
    void create() override;
    void alarm(int n) override;

    static constexpr double kSeatDelay = 120;
};

// The blue flames on the broken desk.
class LastFire : public Instance {
    HVX_OBJECT(LastFire, Instance)
public:
    void create() override;
};

// The captain's death animation; the kneeling captain at its end.
class LastDie : public Instance {
    HVX_OBJECT(LastDie, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void animationEnd() override;

    double team = 1, hit_id = -1;
};

// The kneeling captain: a shot, or 400 frames, and the chair is armed.
class LastExecute : public prop {
    HVX_OBJECT(LastExecute, prop)
public:
    void create() override;
    void alarm(int n) override;
    void destroy() override;

    static constexpr double kWait = 400;
};

} // namespace hvx
