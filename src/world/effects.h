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

// A lying body; `size` and its shown sprite. It slides to rest, plays its
// animation once and holds the last frame; settling with the level clear
// arms the exit timer (alarm 0), which opens the level's exit.
class Corpse : public Instance {
    HVX_OBJECT(Corpse, Instance)
public:
    void create() override;
    void animationEnd() override;
    void alarm(int n) override;
    double size = 0;
    // Frames from the last settling to the exit.
    static constexpr double kExitDelay = 30;

private:
    void open_exit();
};

} // namespace hvx
