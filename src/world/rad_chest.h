#pragma once
// Rad canisters: damageable, not chests.
#include "player/hitme.h"

namespace hvx {

class RadChest : public hitme {
    HVX_OBJECT(RadChest, hitme)
public:
    void create() override;
};

class RadChestBig : public RadChest {
    HVX_OBJECT(RadChestBig, RadChest)
public:
    void create() override;
};

} // namespace hvx
