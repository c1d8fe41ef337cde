#pragma once
// The campfire scene of the character select: the fire, the log seat
// beside FISH, the television beside CHICKEN, one figure per unlocked
// character, and the night-desert wall-top decals.
#include "player/ids.h"
#include "world/decor.h"
#include "world/props.h"

#include <array>

namespace hvx {

class Menu;

// The fire: any other prop it touches burns (the television excepted).
class Campfire : public prop {
    HVX_OBJECT(Campfire, prop)
  public:
    void create() override;
    void destroy() override;
    void on_prop(prop& other);
};

// The log seat: destroys the props it touches and, destroyed, lays itself again.
class LogMenu : public prop {
    HVX_OBJECT(LogMenu, prop)
  public:
    void create() override;
    void destroy() override;
    void on_prop(prop& other);
};

class CampChar;
class Debris;

// The campfire television beside CHICKEN: a channel of three screens that
// changes every 30 to 120 frames, paused while CHICKEN is chosen.
class TV : public prop {
    HVX_OBJECT(TV, prop)
  public:
    void create() override;
    void alarm(int n) override;
    void draw() override;
    void on_cactus(Instance& cactus);
    void on_debris(Debris& d);
    void on_wall(Instance& wall);
    void on_figure(CampChar& c);
    void on_campfire(Instance& fire);

    double tv = 1;         // channel 1-4
    double myscreen = -1;  // the screen shown
    double anim = 0;       // its frame
    double stuck = 0;      // times it moved off a figure
};

// One character's figure at the fire. Not a prop: it moves, and FROG walks.
class CampChar : public Instance {
    HVX_OBJECT(CampChar, Instance)
  public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void on_wall(Instance& wall);
    void on_cactus(Instance& cactus);

    // Sets the figure up for a character: its first art and its four animations.
    void dress(CharacterId id);

    double num = 0;
    double race = 1; // 13 VIZ OZI, 15 FROG (which walks)
    double spr_menu = -1, spr_to = -1, spr_slct = -1, spr_from = -1;
};

// Where the fixed figures stand.
inline constexpr double kFireX = 64, kFireY = 64;
// Where the figures with a random place start their walk.
inline constexpr double kCampStartX = 64, kCampStartY = 48;
inline constexpr double kFigureSpacing = 16;

// Places the fire and the figures of the unlocked characters into the
// menu's `char_`, with their wall clearers, and starts the campfire ambience.
void place_campfire_scene(Menu& menu);

} // namespace hvx
