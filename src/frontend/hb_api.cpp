#include "frontend/hb_api.h"

#include "core/game.h"
#include "core/web_gate.h"

namespace hvx {

std::string remote_file_url(World& world, const std::string& file) {
    std::string base = game(world).remote.data_base;
    if (base.empty()) return "";
    if (base.back() != '/') base += '/';
    return base + file;
}

double hb_api(World& world, const std::string& kind) {
    return scrHttpGet(world, remote_file_url(world, kind + "data.json"));
}

} // namespace hvx
