#pragma once
// Short-lived effects and decals that generation creates or removes.
#include "engine/instance.h"
#include "world/kinds.h"

namespace hvx {

HVX_KIND(Wind, Instance)
HVX_KIND(ChestOpen, Instance)
HVX_KIND(FXChestOpen, Instance)
HVX_KIND(Smoke, Instance)
HVX_KIND(Debris, Instance)

// A lying body; `size` and its shown sprite.
class Corpse : public Instance {
    HVX_OBJECT(Corpse, Instance)
public:
    void create() override;
    double size = 1;
};

// A floor detail decal.
HVX_KIND(Detail, Instance)

} // namespace hvx
