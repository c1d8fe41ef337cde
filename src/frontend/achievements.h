#pragma once
// Granting achievements. Thin: the table and the banner come with the
// front end; the earned flags and their save keys are kept already.
#include "engine/world.h"

namespace hvx {

// Grants AchievementId n once; granting one already held does nothing.
void scrAchievement(World& world, int n);

} // namespace hvx
