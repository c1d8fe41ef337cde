#pragma once
// The scene after a run won at the seat: the run moves to the captain's
// office with the players hidden, the captain turns, the TV shows the
// winner taking the seat, a messenger walks out, and the game is over.
#include "player/hitme.h"

namespace hvx {

// The scene's director; its position is the point the camera looks at.
// While it exists the run holds still (no spiral, no level-up screen, no pause).
class Cinematic : public Instance {
    HVX_OBJECT(Cinematic, Instance)
public:
    void create() override;
    void step() override;
    void endStep() override;
    void alarm(int n) override;
    void cleanup() override;

    double done = 0; // 1 once the scene is over

    static constexpr double kStartX = 10016, kStartY = 9771;
    // The messenger's mark, and the frames from it to the end.
    static constexpr double kMark = 10036, kEndDelay = 30;
};

// The figure that walks down out of the office, sighing once on the way.
class Messenger : public hitme {
    HVX_OBJECT(Messenger, hitme)
public:
    void create() override;
    void beginStep() override;
    void alarm(int n) override;
    void animationEnd() override;

    double sighed = 0;
};

// The scene starts from the title card after the credits of a win at the
// seat (7-3); elsewhere nothing and false.
bool start_after_win_scene(World& world);

} // namespace hvx
