#pragma once
// What some levels ask of the robot beyond clearing them: the crib is left
// in one of its cars, the seat of the palace's last hall is lit and then
// shot awake, and the captain's desk is broken to start his fight. The
// seat's boss is fought from a place of its own.
#include "app/bot_dodge.h"
#include "engine/world.h"

#include <optional>

namespace hvx {

class Player;

struct LevelTask {
    double x = 0, y = 0;       // where to go
    Instance* shoot = nullptr; // shot at while no enemy is in sight
    bool use = false;          // pick-up is pressed: it stands at what it uses
    bool hold = false;         // the place beats every other goal, fights too
    bool ranged = false;       // it shoots from there: a gun in hand
};

std::optional<LevelTask> level_task(World& w, const Player& p);

// Boss attacks that are no shots, as threats to dodge: the seat boss's beam
// down the hall, from its charge on.
void add_boss_threats(World& w, const Player& p, std::vector<Threat>& threats);

} // namespace hvx
