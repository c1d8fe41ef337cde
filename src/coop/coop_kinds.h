#pragma once
// The co-op object types; while a CoopController exists the game is networked.
#include "coop/coop_controller.h"
