#pragma once
// An older way of handling the frame: a freeze of the whole world behind a
// picture of the screen, and hooks around a screen surface of the caller.
#include "engine/instance.h"

namespace hvx {

class BackCont;

// Freezes everything but the co-op controller and UberCont behind a
// picture of the frame with the shadows laid over it; the picture lets the
// world go on its first step.
void scrGameFreeze(World& world);
void screen_init();
void screen_begin();
// Draws into the caller's `screen` surface; with none (-1) the target stays.
void screen_end(BackCont& caller);

} // namespace hvx
