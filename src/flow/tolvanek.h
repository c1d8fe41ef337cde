#pragma once
// The room-entry dispatcher of the game room: at every entry and restart it
// decides what the room becomes (a restored run, the menu, a level or the
// level-up screen), and on the first entry it shows the splash cards.
#include "engine/instance.h"

namespace hvx {

// Frames each splash card shows: 330 in all.
inline constexpr double kSplashCardFrames[4] = {120, 60, 90, 60};

class Tolvanek : public Instance {
    HVX_OBJECT(Tolvanek, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void step() override;
    void globalLeftReleased() override;
    void draw() override;

    double mode = 0; // the splash card shown, 0-3
    double da = 0;   // frame of the saving-icon animation on card 0

private:
    double glow_[10][2]{};
    bool restore_run();
    void open_menu();
    void next_card();
};

} // namespace hvx
