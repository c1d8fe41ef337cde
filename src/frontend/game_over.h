#pragma once
// The screen that ends every run: the verdict, what killed the player and
// the buttons back to the title, into a new run, or to the run history.
#include "engine/instance.h"

#include <string>

namespace hvx {

class GameCont;

class GameOver : public Instance {
    HVX_OBJECT(GameOver, Instance)
  public:
    void create() override;
    void roomEnd() override;
    void draw() override;

    std::string text;
    double death_pos = 0, offsety = 128;
    double killed_frame = 0; // the killed-by sprite animates at 0.4
    // Its two buttons and where they come to rest.
    InstId first_button = noone, second_button = noone;
    double first_y = 0, second_y = 0;

    static constexpr double kSlide = 32;
};

// The verdict key for where the run ended (before localisation).
const char* game_over_verdict(const GameCont* gc, bool cinematic);

} // namespace hvx
