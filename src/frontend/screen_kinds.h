#pragma once
// Front-end screens that other code names: the settings screen, the
// statistics buttons, the achievement banner and the credits.
#include "frontend/achievements.h"
#include "frontend/credits.h"
#include "frontend/menu_options.h"
#include "frontend/stats.h"
