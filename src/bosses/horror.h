#pragma once
// The rad-hoarding horror: it takes a canister's place once a run when the
// player keeps leaving them, removes the level's canisters, eats loose rads
// and spends them as a growing beam. Beating it unlocks HORROR.
#include "bosses/bosses.h"

namespace hvx {

class HostileHorror : public boss_enemy {
    HVX_OBJECT(HostileHorror, boss_enemy)
  public:
    void create() override;
    void destroy() override;
    void alarm(int n) override;
    void user(int n) override;

    double gunoffset = 0; // the current beam's aim error, -10 to 10 degrees
    double charge = 0;    // the beam's growth; 0 when not firing, and rads reach it only then
    // Frames of the current beam: its growth in exact tenths.
    double fired = 0;

    static constexpr double kBeamFrames = 30;

  private:
    void decide();
    void fire_frame();
};

} // namespace hvx
