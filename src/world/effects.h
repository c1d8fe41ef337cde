#pragma once
// Short-lived effects and decals that generation creates or removes.
#include "engine/instance.h"
#include "world/looks.h"

namespace hvx {

// Effects without a mask of their own.
inline constexpr char kNoMask[] = "";
using EffectLooks = Dressed<Instance, kNoMask>;

class Wind : public EffectLooks {
    HVX_OBJECT(Wind, Instance)
};
class ChestOpen : public EffectLooks {
    HVX_OBJECT(ChestOpen, Instance)
};
class FXChestOpen : public EffectLooks {
    HVX_OBJECT(FXChestOpen, Instance)
};
class Smoke : public EffectLooks {
    HVX_OBJECT(Smoke, Instance)
};

// Debris in the area's own sprite.
class Debris : public Instance {
    HVX_OBJECT(Debris, Instance)
public:
    void create() override;
};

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

// A floor detail decal.
class Detail : public Instance {
    HVX_OBJECT(Detail, Instance)
public:
    void create() override;
};

} // namespace hvx
