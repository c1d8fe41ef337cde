#pragma once
// The one back button of the screens reached from the main menu, in the
// view's top-left corner; the gamepad's cancel button presses it too.
#include "engine/instance.h"

namespace hvx {

class BackButton : public Instance {
    HVX_OBJECT(BackButton, Instance)
  public:
    void create() override;
    void step() override;
    void draw() override {} // drawn in the overlay
    void drawGui() override;
    void leftPressed() override { press(); }
    // Closes what is open and returns where the screen came from.
    void press();

    static constexpr double kInset = 2;
};

// Leaving the campfire: everything but the music, the controller and the
// console goes, the run flags and player records are cleared, and the main
// menu shows at once over the title song.
void leave_campfire(World& world);

} // namespace hvx
