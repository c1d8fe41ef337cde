/*
 * Tries each place for the assets folder in turn and returns the first that applies.
 */
#include "engine/launch.h"

#include <cstdlib>
#include <filesystem>

namespace hvx {

std::string find_assets_dir(const LaunchOptions& opts) {
    if (!opts.assets_dir.empty()) return opts.assets_dir;
    if (const char* env = std::getenv("HALVORAX_ASSETS"); env && *env) return env;
    std::error_code ec;
    // With the error_code, a file system error counts as no folder instead of throwing.
    if (std::filesystem::is_directory("assets", ec) && std::filesystem::exists("assets/sprites.txt", ec)) return "assets";
    return source_assets_dir();
}

const char* source_assets_dir() { return HVX_SOURCE_ASSETS; }

} // namespace hvx
