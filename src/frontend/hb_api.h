#pragma once
// The remote data fetcher: daily and weekly run data, and the other files
// under the remote data base address.
#include "engine/world.h"

#include <cstddef>
#include <string>

namespace hvx {

// A remote data answer above this fails as too large.
inline constexpr std::size_t kRemoteDataMaxBytes = std::size_t(1) << 20;

// A GET of kind + "data.json" under the remote data base address; the
// request id, or -1 (offline, or no address set).
double hb_api(World& world, const std::string& kind);
// A GET of a file under the remote data base address, with the remote
// data's time limit and size cap; the request id, or -1.
double remote_data_get(World& world, const std::string& file);
// An address under the remote base, or "" when no base is set.
std::string remote_file_url(World& world, const std::string& file);

} // namespace hvx
