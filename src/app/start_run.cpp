/*
 * Moves a saved run out of the way and starts a new one from the launch options. The first step
 * touches only files, while start_run works on the live world and relies on what start_run_ready
 * checks: a controller, the game room and no room change pending. It writes the player record,
 * then the run state and the start point, and calls scrRunStart last so that it finds them all in
 * place.
 */
#include "app/start_run.h"

#include "core/files_gate.h"
#include "core/game.h"
#include "core/rooms.h"
#include "core/uber_cont.h"
#include "player/player_instance.h"
#include "player/races.h"
#include "player/spawn.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "run/snapshot.h"
#include "run/start_point.h"

#include "engine/data/files.h"
#include "engine/data/paths.h"
#include "engine/log.h"

#include <algorithm>

namespace hvx {

bool set_aside_saved_run(const LaunchOptions& opts) {
    const std::string folder = opts.data_dir.empty() ? resolve_data_dir(LaunchOptions{}) : opts.data_dir;
    // Without a data folder there is no saved run to move, which counts as success.
    if (folder.empty()) return true;
    const std::string saved = files::join(folder, kSnapshotFile);
    if (!file_exists(saved)) return true;
    const auto aside = files::move_aside(saved, ".set-aside");
    if (!aside) {
        log_error("--start-run: the saved run " + saved + " cannot be set aside, so the run would wait on CONTINUE?");
        return false;
    }
    log_info("--start-run: the saved run is set aside as " + *aside);
    return true;
}

bool start_run_ready(World& world) {
    return uber(world) != nullptr && in_room(world, RoomId::romGame) && !world.room_change_pending();
}

void start_run(World& world, const LaunchOptions& opts) {
    Game& g = game(world);
    g.is_server = 1;
    const double race = opts.start_run.value_or(1);
    PlayerInstance rec(g.load.index, race, 0);
    // Race 0 and races without a row keep the weapon the record was built with.
    if (const CharacterRow* row = scrRaces().row(race); row && race != 0) rec.cwep = row->race_swep;
    if (UberCont* uc = uber(world)) uc->playerinstances = Value::object();
    playerinstance_set(world, rec);
    g._KeyCont.players = 1;
    // The run state reads the mode as it is made.
    run_globals(g).hardmode = opts.hard_mode ? 1 : 0;
    if (!game_cont(world)) world.create<GameCont>(0, 0);
    StartPoint& at = start_point(world);
    at.set = opts.start_area;
    at.area = opts.area, at.subarea = opts.subarea;
    // Hard mode lifts the loop to at least 1: loop 0 becomes 1, loop 3 stays 3.
    at.loops = opts.hard_mode ? std::max(1.0, opts.loop) : opts.loop;
    place_start_point(world);
    scrRunStart(world);
}

} // namespace hvx
