#pragma once
// Drops and effects other code makes or removes, and the crib's resident.
#include "engine/instance.h"
#include "world/corpse_active.h"
#include "world/effects.h"
#include "world/pickups.h"
#include "world/yung_cuz.h"
