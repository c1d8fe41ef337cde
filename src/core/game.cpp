#include "core/game.h"

#include "core/files_gate.h"
#include "engine/log.h"

namespace hvx {

Game& game(World& world) {
    if (!world.globals) world.globals = std::make_unique<Game>();
    return static_cast<Game&>(*world.globals);
}

Game& game(const Instance& inst) { return game(inst.world()); }

std::string data_file(World& world, const std::string& name) {
    const Game& g = game(world);
    return files::join(g.platform.data_dir, g.platform.gamepath + name);
}

std::string work_file(World& world, const std::string& name) { return files::join(game(world).platform.data_dir, name); }

void show_message(World& world, const std::string& text) {
    Game& g = game(world);
    g.messages.push_back(text);
    g.host->show_message(text);
}

std::size_t Game::next_part_slot() {
    static std::size_t next = 0; // type slots: the same for every game in the process
    return next++;
}

void OfflineHost::show_message(const std::string& text) { log_info("message: " + text); }
double OfflineHost::show_question(const std::string& text) {
    log_info("question (no answer comes): " + text);
    return -1;
}
double OfflineHost::get_string(const std::string& caption, const std::string&) {
    log_info("text input (no answer comes): " + caption);
    return -1;
}

Host& offline_host() {
    static OfflineHost host;
    return host;
}

} // namespace hvx
