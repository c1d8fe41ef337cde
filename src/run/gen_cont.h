#pragma once
// The level generator: seeds the level's randomness, starts the floor
// walkers and waits for them, pushes the plan away from the spawn point on
// loops, then builds the special rooms, walls, players, population, bosses
// and wall tops in three frame alarms, and removes itself; its removal
// applies the finishing rules.
#include "engine/instance.h"
#include "engine/value.h"

#include <array>
#include <string>

namespace hvx {

class GenCont : public Instance {
    HVX_OBJECT(GenCont, Instance)
public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void destroy() override;
    void draw() override;

    double goal = 110;
    std::string tip;
    std::string textgenerating;
    double safespawn = 0, safedir = 0;
    // Frame alarm 0 has built the walls: the push is over.
    bool walls_built = false;
    // Given only by the old crown step; the level reads the run record's.
    double race = 0, crown = 0;

    // The heading and progress shown on the generation screen.
    std::string progress_text() const;

    static constexpr int kWalkerTimeout = 600;

private:
    void special_rooms();
    void build();
    void finish();
    void safe_spawn_push();
};

// The level's background colour by area, and the colour used with no player.
std::array<double, 3> area_background(double area);
// A resource pack's colour for an area: a list of exactly three finite
// numbers, each clamped to 0-255; anything else is refused.
bool pack_area_colour(const Value& entry, std::array<double, 3>& out);

// The finishing rules, run by the generator's destroy handler.
void gen_finish(GenCont& gen);

} // namespace hvx
