#pragma once
// What the program was started with, as the game needs to know it.
#include <cstdint>
#include <optional>
#include <string>
#include <utility>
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

    // Testing aids.
    std::string dump_world; // the world as JSON at the end of a headless run
    std::string dump_level; // builds one level, writes it and ends
    // Headless: frame F (the first frame is 1) written as PNG to the file, for each pair.
    std::vector<std::pair<long, std::string>> screenshots_at;
    double area = 1, subarea = 1, loop = 0; // the level --dump-level builds
    std::optional<double> hard;             // its difficulty; default: a plain run's there
    bool help = false;                      // print the options and end
    std::optional<double> start_run;        // a run of this character right after start-up
    bool start_area = false;                // --area, --subarea or --loop was given
    bool hard_mode = false;                 // the --start-run run is a hard-mode run
    bool bot = false;                       // a robot plays the --start-run run
    bool bot_one_run = false;               // the program ends when the robot's first run does
    bool http_loopback = false;             // headless: web requests to 127.0.0.1 and [::1] only
    std::optional<int> coop_port;           // the co-op game port (discovery one above)
    std::string coop;                       // "host" or "join": straight to the co-op lobby's choice
    std::string coop_address;               // with "join": the host's address
    bool realtime = false;                  // headless: 30 frames a second, so two programs meet
    std::string frame_times;                // with --bot: each played frame's wall and CPU ms, a line each
    // The program that checks pack sounds in a child (this executable); empty: none.
    std::string sound_checker;
};

// The assets folder: --assets, else $HALVORAX_ASSETS, else the source tree's.
std::string find_assets_dir(const LaunchOptions& opts);
// The source tree's assets folder.
const char* source_assets_dir();

} // namespace hvx
