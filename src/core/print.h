#pragma once
// The console log and the error report.
#include "engine/instance.h"
#include "engine/world.h"

#include <string>

namespace hvx {

// Appends a line to the console log (last 19 lines) and the debug output.
std::string print(World& world, const std::string& text);
// Shows "Exception handled:" and the text as a message, writes it to the
// debug output and asks for the local pause; once per calling instance
// unless forced.
void print_error(Instance& caller, const std::string& text, bool force = false);

} // namespace hvx
