#pragma once
// The tutorial: a new player's first run is a 9 x 9 room in which five
// prompts walk the player through moving, picking up a weapon, swapping,
// the ability and a farewell; then the tutorial is marked done and a portal
// opens, and leaving through it ends the run.
#include "engine/instance.h"
#include "engine/world.h"

#include <string>

namespace hvx {

class TutorialCont : public Instance {
    HVX_OBJECT(TutorialCont, Instance)
  public:
    void create() override;
    // Frame alarm 0 moves on to the next step.
    void alarm(int n) override;
    void drawGui() override;
    void roomEnd() override;

    // The step shown, 0-4 (beyond 4 once done), and whether it has been
    // done and the next step is on its way. The player's actions set `doin`
    // and frame alarm 0 to 30.
    double pos = 0, doin = 0;
    double pulse = 0; // phase of the ring around the touch control of the step

    static constexpr int kSteps = 5;
    static constexpr double kStepFrames = 45;
    static constexpr int kRoomHalf = 4; // the room runs 4 cells each way from the spawn cell

    // The step's prompt, not yet localised; empty once done.
    std::string prompt() const;
    // Keyboard or gamepad: the prompts also move on by themselves.
    bool advances_alone() const;
    // The tutorial has opened its portal: the run ends with this level.
    bool done() const { return pos >= kSteps; }

  private:
    void ring_around_control();
};

// Whether runs start with the tutorial: the main save's flag. With no
// controller (level tools, tests) there is no save and so no tutorial.
bool tutorial_pending(World& world);

} // namespace hvx
