#pragma once
// The shots other subsystems create, by family (kept for the code that names them here).
#include "projectiles/arcs.h"
#include "projectiles/bullets.h"
#include "projectiles/bursts.h"
#include "projectiles/flames.h"
#include "projectiles/grenades.h"
#include "projectiles/toxic_gas.h"
