#include "core/game.h"

#include "core/files_gate.h"
#include "engine/log.h"

namespace hvx {

Game& game(World& world) {
    if (!world.globals) world.globals = std::make_unique<Game>();
    return static_cast<Game&>(*world.globals);
}

Game& game(const Instance& inst) { return game(inst.world()); }

bool exists_by_name(const World& world, std::string_view type_name) {
    const TypeInfo* t = TypeRegistry::get().find(type_name);
    return t && world.count(*t) > 0;
}

Instance* create_by_name_if_known(World& world, std::string_view type_name, double x, double y) {
    if (!TypeRegistry::get().find(type_name)) return nullptr;
    return world.create_by_name(type_name, x, y);
}

std::string data_file(World& world, const std::string& name) {
    const Game& g = game(world);
    return files::join(g.platform.data_dir, g.platform.gamepath + name);
}

std::string work_file(World& world, const std::string& name) { return files::join(game(world).platform.data_dir, name); }

void show_message(World& world, const std::string& text) {
    Game& g = game(world);
    g.messages.push_back(text);
    log_info("message: " + text);
    if (g.hooks.message) g.hooks.message(text);
}

} // namespace hvx
