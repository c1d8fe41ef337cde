#pragma once
// The music and ambience controller. Thin: the songs come with the audio work.
#include "engine/instance.h"
#include "engine/world.h"

namespace hvx {

class MusCont : public Instance {
    HVX_OBJECT(MusCont, Instance)
public:
    void create() override;
    double song = -1, amb = -1;
};

// Applies the volume options through every music controller; nothing
// while none exists.
void scrVolume(World& world);

} // namespace hvx
