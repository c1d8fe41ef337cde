#pragma once
// What a robot's run came across, for the soak's coverage table: levels
// played per area, enemy and boss kinds met and killed, weapons fired and
// chest kinds opened. Every kind the game has gets a line, so the soak can
// name the ones that never came up.
#include "engine/world.h"

#include <map>
#include <set>
#include <string>
#include <utility>
#include <vector>

namespace hvx {

class Coverage {
  public:
    // After each frame.
    void observe(World& w);
    // One "coverage: ..." line per area, enemy, boss, weapon and chest kind.
    std::vector<std::string> lines() const;

  private:
    struct Seen {
        const TypeInfo* type = nullptr;
        bool chest = false;
    };
    struct Hands {
        double reload = 0, breload = 0;
    };
    std::map<double, long> levels_;                          // by area
    std::map<const TypeInfo*, long> met_, killed_, opened_;  // by kind
    std::map<double, long> fired_;                           // by weapon id
    std::map<InstId, Seen> alive_;                           // enemies and chests seen last frame
    std::map<InstId, Hands> hands_;                          // players' reloads last frame
    std::set<std::pair<InstId, const TypeInfo*>> met_ids_;   // in this level
    double level_key_ = -1;
    InstId run_ = noone;
};

} // namespace hvx
