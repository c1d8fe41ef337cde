#pragma once
// The creature the police send on late loops. It fights on the enemies'
// side (team 1), fires double fans of police bullets, may scatter police
// grenades as it dies, and does not stay dead: 800 frames after each death
// the corpse nearest its timer rises as a new one.
#include "enemies/enemy.h"

namespace hvx {

class PopoFreak : public enemy {
    HVX_OBJECT(PopoFreak, enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    double walkdir = 0; // the heading it keeps thrusting along while hurt

private:
    void tick();
    void burst_shot();
};

// The timer a freak's death leaves: 800 frames later it raises the corpse
// nearest to it, then stays, doing nothing, until the level ends.
class WantRevivePopoFreak : public Instance {
    HVX_OBJECT(WantRevivePopoFreak, Instance)
public:
    void create() override;
    void alarm(int n) override;

    static constexpr double kDelay = 800;
};

// The rising itself: 15 frames later the nearest corpse, if it overlaps
// this, is not emptied and stands free, becomes a PopoFreak in place.
class RevivePopoFreak : public Instance {
    HVX_OBJECT(RevivePopoFreak, Instance)
public:
    void create() override;
    void alarm(int n) override;

    static constexpr double kDelay = 15;
};

} // namespace hvx
