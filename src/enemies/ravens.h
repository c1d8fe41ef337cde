#pragma once
// The ravens of the scrapyard. Only their take-off call so far: the scrap
// boss sends every raven up when it wakes.
#include "engine/world.h"

namespace hvx {

// Every `Raven` takes off.
void scrRavenLift(World& world);

} // namespace hvx
