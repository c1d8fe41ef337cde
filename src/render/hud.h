#pragma once
// The run HUD in the top-left corner of the screen overlay: health, both
// weapons with their reload and ammunition, the level and rad ring, the
// ammunition gauges, the daily mark, the warnings and the prompts over
// things the player can take or use. It draws from a view of one player and
// one run record, so a live player and a saved one draw alike.
#include "engine/value.h"
#include "engine/world.h"

#include <array>

namespace hvx {

class GameCont;
class Player;
class WeaponTable;

// What the HUD reads of a player.
struct HudPlayer {
    std::array<double, 6> ammo{}; // by AmmoType
    double race = 0, wep = 0, bwep = 0, ultra = 0, hp = 0, max_hp = 0, lsthealth = 0, bleed = 0;
    double rogue_ammo = 0, curse = 0, bcurse = 0, reload = 0, breload = 0, wave = 0;
    // The two warnings' countdowns: the HUD counts them down while it shows them.
    double drawempty = 0, drawlowhp = 0;
    double snd_lowa = -1;
    const WeaponTable* weapons = nullptr; // nullptr: the controller's copy
    // The instance behind the view: the change flash and the prompts need it.
    const Player* live = nullptr;
};

// What it reads of the run.
struct HudRun {
    double area = 1, skillpoints = 0, ultrapoints = 0, rad = 0, level = 1;
};

HudPlayer hud_player(const Player& p);
// A saved player record (the run snapshot's local player): numbers that are
// missing or not finite read 0, and only the first six ammunition entries count.
HudPlayer hud_player(const Value& record);
HudRun hud_run(const GameCont& run);
// A saved run record, read as the saved player is.
HudRun hud_run(const Value& record);

// The HUD of the local player (the Player whose index is `global.index`)
// and the running run; nothing without that player. Writes the player's
// warning countdowns.
void scrDrawHUD(World& world);
// The HUD of any view; the countdowns are counted down on the view.
void scrDrawHUD(World& world, HudPlayer& p, const HudRun& run);

// The local player by `global.index`, or nullptr.
Player* hud_local_player(World& world);

// The HUD's measures, each kept to what it can show: a bar's width (0-84 px,
// empty when there is nothing to measure against), the reload shade of a cut
// (none at rest; all of it for a weapon without reload time that still
// reloads), a gauge's frame (0 full to 7 empty) and the rad ring's (0-16).
double hud_bar_width(double part, double whole);
double hud_reload_shade(double cut, double reload, double load);
int hud_gauge_frame(double ammo, double amax);
int hud_ring_frame(double rad, double level);

} // namespace hvx
