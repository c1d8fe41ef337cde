#pragma once
// Ambient puffs and glints that play their sprite once and vanish: the night
// wind of the camera's weather, and the sparkle of caves and golden things.
#include "engine/instance.h"

namespace hvx {

class WindNight : public Instance {
    HVX_OBJECT(WindNight, Instance)
public:
    void create() override;
    void animationEnd() override;
};

class CaveSparkle : public Instance {
    HVX_OBJECT(CaveSparkle, Instance)
public:
    void create() override;
    void animationEnd() override;
};

} // namespace hvx
