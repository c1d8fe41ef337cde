#pragma once
// The program around the game: the command line, then the desktop window or
// the headless driver.
#include "engine/launch.h"

#include <string>
#include <vector>

namespace hvx {

// Parses the command line; on a bad one (an unknown option, a missing or
// malformed value) returns false with a message naming the option.
bool parse_command_line(const std::vector<std::string>& args, LaunchOptions& out, std::string& error);
// Every option, one a line, for --help.
std::string command_line_help();

class Services;
class World;
// Hands what the services hear to the world's instances at the start of
// every frame. The services must outlive the world.
void attach_services(World& world, Services& services);

// Runs the game as the options say; returns the process exit code.
int run_game(const LaunchOptions& opts);

} // namespace hvx
