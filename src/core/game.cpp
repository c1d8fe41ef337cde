/*
 * Gives access to the one Game object a world owns and to the services around it: data-folder
 * paths, player messages, part slots and a host that answers nothing. Messages are both recorded
 * in the Game and passed to its current host.
 */
#include "core/game.h"

#include "core/files_gate.h"
#include "engine/log.h"

namespace hvx {

Game& game(World& world) {
    // Made on first use if setup has not done it. The cast below relies on globals never holding
    // another GameState type.
    if (!world.globals) world.globals = std::make_unique<Game>();
    return static_cast<Game&>(*world.globals);
}

Game& game(const Instance& inst) { return game(inst.world()); }

std::optional<std::string> Game::data_path(const std::string& name) {
    if (!data_dir_.empty()) return files::join(data_dir_, name);
    // Logged once per Game, since callers may ask again and again.
    if (!told_no_data_dir_) log_info("this game has no data folder: it reads and writes no file");
    told_no_data_dir_ = true;
    return std::nullopt;
}

std::optional<std::string> data_file(World& world, const std::string& name) {
    Game& g = game(world);
    return g.data_path(g.platform.gamepath + name);
}

std::optional<std::string> work_file(World& world, const std::string& name) {
    return game(world).data_path(name);
}

void show_message(World& world, const std::string& text) {
    Game& g = game(world);
    g.messages.push_back(text);
    g.host->show_message(text);
}

std::size_t Game::next_part_slot() {
    static std::size_t next = 0; // type slots: the same for every game in the process
    // Each part type keeps the number it draws first, so the first type used gets 0 and the next
    // 1.
    return next++;
}

void OfflineHost::show_message(const std::string& text) { log_info("message: " + text); }
double OfflineHost::show_question(const std::string& text) {
    log_info("question (no answer comes): " + text);
    // -1 tells the caller that no answer will follow.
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
