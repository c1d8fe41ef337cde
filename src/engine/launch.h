#pragma once
// What the program was started with, as the game needs to know it.
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

namespace hvx {

struct LaunchOptions {
    bool headless = false;
    long frames = -1; // headless: frames to run; -1 runs until the game ends
    std::optional<std::uint32_t> seed;
    std::string input_file;
    std::string data_dir;
    std::string screenshot;
    std::string wav;
    std::string assets_dir;
    std::vector<std::string> args; // everything as given, program name first
};

// The assets folder: --assets, else $HALVORAX_ASSETS, else the source tree's.
std::string find_assets_dir(const LaunchOptions& opts);

} // namespace hvx
