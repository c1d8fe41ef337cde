#pragma once
// The remote data fetcher: daily and weekly run data.
#include "engine/world.h"

#include <string>

namespace hvx {

// A GET of kind + "data.json" under the remote data base address; the
// request id, or -1 (offline, or no address set).
double hb_api(World& world, const std::string& kind);
// An address under the remote base, or "" when no base is set.
std::string remote_file_url(World& world, const std::string& file);

} // namespace hvx
