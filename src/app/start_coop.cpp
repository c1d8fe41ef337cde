/*
 * Starts co-op from the launch options by opening the lobby and hosting or joining through it, and
 * sums up the session in one line of text.
 */
#include "app/start_coop.h"

#include "coop/coop_controller.h"
#include "coop/coop_menu.h"
#include "engine/gmath.h"

namespace hvx {

void start_coop(World& world, const LaunchOptions& opts) {
    open_coop_lobby(world);
    CoopMenu* lobby = world.first<CoopMenu>();
    if (!lobby) return;
    if (opts.coop == "host") lobby->host_game();
    else lobby->join_remote(normalise_address(opts.coop_address));
}

std::string coop_summary(World& world) {
    const CoopController* cc = world.first<CoopController>();
    if (!cc) return "coop none";
    // A host with two peers reports 3; a client reports 2 once its index is not negative,
    // otherwise 1.
    const double players = cc->is_host() ? static_cast<double>(cc->peers.size() + 1) : cc->index >= 0 ? 2 : 1;
    return "coop slot " + number_text(cc->index) + " players " + number_text(players) + "/4 errors " +
           number_text(cc->errorcount);
}

} // namespace hvx
