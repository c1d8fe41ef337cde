#pragma once
// Every chest kind: the chest family and the canisters.
#include "world/ammo_chests.h"
#include "world/chest_base.h"
#include "world/proto_chest.h"
#include "world/rad_chest.h"
#include "world/weapon_chests.h"
