#pragma once
// The full-screen card announcing a character or second skin unlocked.
// Made hidden during play; shown once the local player is gone, one card
// at a time, each closed by a release anywhere.
#include "engine/instance.h"

namespace hvx {

class UnlockScreen : public Instance {
    HVX_OBJECT(UnlockScreen, Instance)
  public:
    void create() override;
    // Frame alarm 0 shows the card.
    void alarm(int n) override;
    void draw() override;
    void globalLeftReleased() override;

    double race = 1, skin = 0; // set by the maker after creation
    double splatimg = 0, addy = 0;

    // A character of the table and a skin it has: anything else draws nothing.
    bool names_a_card() const;

  private:
    bool reported_ = false;
};

} // namespace hvx
