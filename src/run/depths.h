#pragma once
// Drawing depths of the level's ground and walls, in one place: larger
// depths are drawn first.
namespace hvx::depth {

inline constexpr double floor = 10;       // plain floor cells
inline constexpr double floor_b = 9;      // style-B floor cells, over plain ones
inline constexpr double floor_explo = 8;  // floors left where a wall broke
inline constexpr double bones = 7;        // wall-edge decals
inline constexpr double back_cont = 6;    // the camera controller's scorch tops and shadows, under corpses and actors
inline constexpr double corpse = 5;       // lying bodies
inline constexpr double wall = 0;         // wall bodies; their tops are drawn by the wall-top layer
inline constexpr double player = -2;      // players once generation put them at the spawn point
inline constexpr double sub_top_cont = -6; // the wall-top layer, over the actors
inline constexpr double top_cont = -7;     // the top overlay layer, over the wall tops
inline constexpr double game_over = -10;   // the game-over screen
inline constexpr double menu = -10;        // the campfire's character select
inline constexpr double uber_cont = -100;  // the pause screen and boss card, in front of every level layer
inline constexpr double pause_button = -101; // the pause screen's buttons, in front of it

} // namespace hvx::depth
