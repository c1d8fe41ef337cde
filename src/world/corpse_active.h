#pragma once
// A body flung by the killing blow. It hurts what it strikes hard enough
// and settles into a lying `Corpse` once it is at rest.
#include "world/effects.h"

namespace hvx {

class hitme;

class CorpseActive : public Corpse {
    HVX_OBJECT(CorpseActive, Corpse)
public:
    void create() override;
    void step() override;
    void on_wall(Instance& wall);
    void on_hitme(hitme& other);
};

} // namespace hvx
