#pragma once
// The daily and weekly run history "dailyruns.dat" in the data folder: the
// best run of every seed played, and the kill totals behind the average
// score. The file can be edited by hand, so everything read is checked.
#include "engine/value.h"
#include "engine/world.h"

#include <string>
#include <string_view>
#include <vector>

namespace hvx {

inline constexpr const char* kRunHistoryFile = "dailyruns.dat";

// The history with its defaults ({"daily": {}, "weekly": {}, "kills": [0, 0]}):
// a part of the wrong kind, or a record that is not a record, is logged and
// left out, so what is returned always has that shape.
// `clean` (when given) says whether the file read as it stands.
Value load_run_history(World& world, bool* clean = nullptr);

// "daily" or "weekly" for a kind shown; anything else reads as "daily".
std::string_view history_kind(std::string_view viewtype);
// The kind's kill total divided by its number of records; 0 with none.
double history_average(const Value& history, std::string_view kind);

// Keeps the local player's daily or weekly result in the history: the best
// run per seed and the kill totals. Only a daily or weekly run, with the
// update information in, and not continued from a snapshot, is recorded.
// A history that did not read cleanly is moved aside before the new one is
// written. Then the run is posted to the chat (a weekly run only past
// difficulty 3).
void scrSendDailyData(World& world);

} // namespace hvx
