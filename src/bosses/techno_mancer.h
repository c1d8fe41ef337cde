#pragma once
// The labs' boss group on the later loops: several stand still; the one
// nearest the player acts, raising corpses as necromancers or summoning
// turrets, and hands the role on when another stands nearer.
#include "bosses/bosses.h"

namespace hvx {

class TechnoMancer : public boss_enemy {
    HVX_OBJECT(TechnoMancer, boss_enemy)
public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;
    void draw() override;

    double main = 1;  // 1 while it holds the acting role
    double intro = 0; // 1 once the card and the boss song started (on all)
    double drawspr = -1, drawimg = 0;

    static constexpr double kDecision = 90;
    static double health(double players, double loops);

private:
    void decide();
    void elect();
    void end_action();
    void revive();
    void summon_turrets();
    void show(const char* sprite);
    bool shows(const char* sprite) const;
};

// A revive spot on a corpse: 15 frames on, the corpse nearest it rises as
// a necromancer if it lies there and has room.
class NecroReviveArea : public Instance {
    HVX_OBJECT(NecroReviveArea, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void on_area(NecroReviveArea& other);

    static constexpr double kDelay = 15;
};

} // namespace hvx
