/*
 * Prepares a world for the game by giving it a factory for the global state, a first state made
 * with it, and the two rooms with the object each one starts with. The state carries the launch
 * options and the host.
 */
#include "flow/game_setup.h"

#include "engine/os/system.h"
#include "core/files_gate.h"
#include "engine/data/files.h"
#include "engine/data/paths.h"
#include "core/game.h"
#include "core/rooms.h"
#include "flow/make_game.h"
#include "flow/tolvanek.h"
#include "core/view_size.h"
#include "engine/os/services.h"

namespace hvx {

namespace {
std::unique_ptr<GameState> make_game_state(const LaunchOptions& opts) {
    auto g =
        std::make_unique<Game>(opts.data_dir.empty() ? resolve_data_dir(LaunchOptions{}) : opts.data_dir);
    g->platform.assets_dir = find_assets_dir(opts);
    g->platform.locale_dir = files::join(g->platform.assets_dir, "localizations");
    g->platform.system_language = system_language();
    // The launch seed is taken over in headless runs alone; otherwise it stays unset and restarts
    // draw their own.
    if (opts.headless) g->platform.launch_seed = opts.seed;
    g->platform.headless = opts.headless;
    g->platform.sound_checker = opts.sound_checker;
    return g;
}
} // namespace

void setup_game(World& world, const LaunchOptions& opts, Host& host) {
    // The options are captured by copy, since the world may call this after setup returns, but the
    // host by reference.
    world.make_globals = [opts, &host]() -> std::unique_ptr<GameState> {
        auto g = make_game_state(opts);
        static_cast<Game&>(*g).host = &host;
        return g;
    };
    world.globals = world.make_globals();
    apply_potential_settings(world);
    world.add_room({std::string(room_name(RoomId::romInit)), [](World& w) { w.create<MakeGame>(0, 0); }});
    world.add_room({std::string(room_name(RoomId::romGame)),
                    [](World& w) { w.create<Tolvanek>(w.view_w / 2, w.view_h / 2); }});
}

bool game_wants_exit(const World& world) {
    // Missing globals, or globals of another type, give null and count as no wish to exit.
    const auto* g = dynamic_cast<const Game*>(world.globals.get());
    return g && g->want_exit;
}

} // namespace hvx
