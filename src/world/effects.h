#pragma once
// The lying body, and every short-lived effect and decal by family.
#include "engine/instance.h"
#include "world/ambient_fx.h"
#include "world/debris.h"
#include "world/decals.h"
#include "world/flames.h"
#include "world/flung_fx.h"
#include "world/fx.h"
#include "world/light_beam.h"
#include "world/puffs.h"
#include "world/spiral_pieces.h"
#include "world/weather.h"

namespace hvx {

// A lying body; `size` and its shown sprite.
class Corpse : public Instance {
    HVX_OBJECT(Corpse, Instance)
public:
    void create() override;
    double size = 1;
};

} // namespace hvx
