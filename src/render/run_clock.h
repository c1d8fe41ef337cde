#pragma once
// The run clock in the bottom-right corner of the screen overlay and, in the
// top-right corner, the row of the ultra mutation and every mutation taken,
// newest leftmost. Drawn from a view of the run record, live or saved.
#include "engine/value.h"
#include "engine/world.h"

#include <vector>

namespace hvx {

class GameCont;

struct RunClockView {
    double minutes = 0, seconds = 0, timer = 0; // timer: frames 0-29 of the current second
    double coopultra = 0, ultra = 0, race = 0;
    std::vector<double> skills; // MutationIds in the order taken
    double patienceskill = 0;   // the mutation chosen through PATIENCE, 0 while none
};

RunClockView run_clock_view(const GameCont& run);
// A saved run record and its mutation list (the continue preview keeps the
// list apart): numbers missing or not finite read 0, and list entries that
// are no mutation are left out.
RunClockView run_clock_view(const Value& record, const Value& skills);

// "mm:ss.hh", hundredths rounded from the frames of the current second.
std::string run_clock_text(const RunClockView& run);

// The clock and the row of the running run; nothing without one.
void scrGameContDrawGUI(World& world);
void scrGameContDrawGUI(World& world, const RunClockView& run);

} // namespace hvx
