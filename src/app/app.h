#pragma once
// The program around the game: the command line, then the desktop window or
// the headless driver.
#include "engine/launch.h"

#include <string>
#include <vector>

namespace hvx {

// Parses the command line; on a bad one returns false with a message.
bool parse_command_line(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);

// Runs the game as the options say; returns the process exit code.
int run_game(const LaunchOptions& opts);

} // namespace hvx
