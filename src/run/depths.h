#pragma once
// Drawing depths of the level's ground and walls, in one place: larger
// depths are drawn first.
namespace hvx::depth {

inline constexpr double floor = 10;       // plain floor cells
inline constexpr double floor_b = 9;      // style-B floor cells, over plain ones
inline constexpr double floor_explo = 8;  // floors left where a wall broke
inline constexpr double bones = 7;        // wall-edge decals
inline constexpr double back_cont = 6;    // the camera controller's scorch tops and shadows, under corpses and actors
inline constexpr double corpse = 1;       // lying bodies
inline constexpr double wall = 0;         // wall bodies; their tops are drawn by the wall-top layer
inline constexpr double player = -2;      // players once generation put them at the spawn point
inline constexpr double sub_top_cont = -6; // the wall-top layer, over the actors
inline constexpr double gen_cont = -6.5;   // the generation screen, over the level it is building, under the top layer
inline constexpr double top_cont = -7;     // the top overlay layer, over the wall tops
inline constexpr double uber_cont = -100;  // the pause screen and boss card, in front of every level layer
inline constexpr double pause_button = -101; // the pause screen's buttons, in front of it
inline constexpr double camp_figure = -2; // the character figures at the campfire
inline constexpr double menu_screen = -10; // the character select's bars, portrait, texts and buttons
inline constexpr double daily_list = -11; // the run history, over the character select it dims
inline constexpr double game_over = -12;  // the game-over screen, in front of the credits
inline constexpr double unlock_card = -12; // the card of a character or skin unlocked, shown when the run ends
inline constexpr double back_button = -1000; // the menus' back button, above everything
inline constexpr double decal = 6;        // opened chests, scorch marks, floor details
inline constexpr double rad = 1;          // rad pickups, over the bodies they fall from
inline constexpr double particle = -2;    // particles that follow their maker, drawn over most things
inline constexpr double light_beam = -7;  // light shafts, over nearly everything
inline constexpr double spiral_cont = 1000; // the transition spiral's backdrop, behind everything

} // namespace hvx::depth
