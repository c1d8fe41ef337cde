/*
 * Turns a file name into an address under the configured base and sends a GET for it with the
 * remote data limits.
 */
#include "frontend/hb_api.h"

#include "core/game.h"
#include "core/web_gate.h"

namespace hvx {

std::string remote_file_url(World& world, const std::string& file) {
    std::string base = game(world).remote.data_base;
    if (base.empty()) return "";
    // Adds the slash only if missing, so a base with or without one gives the same address.
    if (base.back() != '/') base += '/';
    return base + file;
}

double remote_data_get(World& world, const std::string& file) {
    HttpRequest req;
    req.url = remote_file_url(world, file);
    req.timeout_ms = game(world).remote.data_timeout_ms;
    req.max_bytes = kRemoteDataMaxBytes;
    return scrHttpSend(world, std::move(req));
}

double hb_api(World& world, const std::string& kind) {
    return remote_data_get(world, kind + "data.json");
}

} // namespace hvx
