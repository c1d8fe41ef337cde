#pragma once
// The result post of a daily or weekly run: a message embed sent to the
// chat webhook of its kind, with the emoji of the receiving chat server.
// The reply is not read; with no webhook set nothing is sent, and the
// addresses never reach the log.
#include "engine/value.h"
#include "engine/world.h"

#include <string>
#include <string_view>

namespace hvx {

class GameCont;
class Player;
class UberCont;

// An emoji by name: "<:name:id>" with the id set for it ([Emoji] of
// configs.ini), else ":name:".
std::string discord_emoji(World& world, std::string_view name);
std::string mutation_emoji(World& world, double mutation);
std::string ultra_emoji(World& world, double race, double slot);
std::string character_emoji(World& world, double race, double bskin);
std::string crown_emoji(World& world, double crown);

// The nickname as posted: "?" and "&" become "_", "@", "#" and line breaks go.
std::string post_nickname(std::string_view name);

// The post's body. `entry` and `average` come from the history: both 0
// when the run did not improve its seed's record.
// Seeds the runtime's random source with the run seed for its colour.
Value run_report_post(World& world, const Player& me, const GameCont& gc, const UberCont& uc, double entry,
                      double average);
// Builds the post of the local player's run and sends it to the weekly
// webhook in a weekly run, else to the daily one; the request id, or -1
// when nothing was sent.
double scrPostRunReport(World& world, double entry, double average);

// Nothing calls these. A paste of the text to the paste service (its API
// base is a setting; empty sends nothing): the request id, or -1.
double pastebin_post(World& world, const std::string& name, const std::string& text);
inline double vk_request() {
    return -1;
}
inline double wall_post() {
    return -1;
}
inline double wall_get() {
    return -1;
}

} // namespace hvx
