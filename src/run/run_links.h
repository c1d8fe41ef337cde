#pragma once
// What the run flow needs from parts of the game that live in other
// folders: the persistent controller and the main save, the player, the
// effects and sounds. Each link has a plain default until its owner wires
// it; the defaults are what a run sees without that part.
#include "core/save.h"
#include "engine/instance.h"
#include "engine/value.h"

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace hvx {

class World;
struct TypeInfo;

struct RunLinks {
    // The player type; empty means the type registered as "Player".
    const TypeInfo* player_type = nullptr;
    // Player fields by name (race, is_me, ultra, curse, bcurse, drawempty,
    // ...). Without these hooks hp and max_hp come from the damageable base
    // and everything else reads 0.
    std::function<double(const Instance&, std::string_view)> player_get;
    std::function<void(Instance&, std::string_view, double)> player_set;

    // Effects shown to the player; the defaults do nothing.
    std::function<void(double x, double y, const std::string& text)> popup;
    std::function<void(int id, std::string_view name)> achievement;
    std::function<void(std::string_view sound)> sound;
    std::function<void(const std::string& text)> unlock_popup;
    std::function<void(double amount)> shake;
    // The run snapshot (`scrGameSave`) and lowering its header to the live
    // player (`scrGameSaveInfo`); the defaults write nothing.
    std::function<void()> game_save;
    std::function<void()> game_save_info;
};

// ---- Access through the links (all safe with nothing wired).
// A progress field of the persistent controller by name, with up to two
// indices (`cgot[race]`, `crowngot[race][crown]`); a field the controller
// does not hold yet, or an index out of range, reads 0 and writes nothing.
double uber_get(World& w, std::string_view field, int i = -1, int j = -1);
// The main save's tutorial flag; with no controller (level tools, tests)
// there is no save and so no tutorial.
bool tutorial_pending(World& w);
void uber_set(World& w, std::string_view field, double v, int i = -1, int j = -1);

const TypeInfo* player_type(World& w);
bool player_exists(World& w);
std::vector<Instance*> players(World& w);
Instance* first_player(World& w);
double player_get(const Instance& p, std::string_view field);
void player_set(Instance& p, std::string_view field, double v);
// The local player (`is_me`), or nullptr.
Instance* local_player(World& w);

void run_popup(World& w, double x, double y, const std::string& text);
void run_achievement(World& w, int id, std::string_view name);
void run_sound(World& w, std::string_view sound);
void run_shake(World& w, double amount);

// Types that other folders build, found by name: absent until they exist.
const TypeInfo* type_named(std::string_view name);
bool exists_named(const World& w, std::string_view name);
Instance* create_named(World& w, std::string_view name, double x, double y);
void destroy_named(World& w, std::string_view name, bool run_destroy = true);

// A sprite number by name, -1 when the manifest has none.
double sprite_named(const World& w, std::string_view name);

} // namespace hvx
