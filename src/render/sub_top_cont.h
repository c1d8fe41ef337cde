#pragma once
// The wall-top layer over the actors: bloom, trimmed wall outlines, wall
// tops and their pots, the floor bones sorted by height, flyers, street
// lights, the big TV, bubbles and two player overlays. Nothing while a level
// is being generated.
#include "engine/instance.h"

#include <vector>

namespace hvx {

class SubTopCont : public Instance {
    HVX_OBJECT(SubTopCont, Instance)
public:
    void create() override;
    void alarm(int n) override;
    void draw() override;

    std::vector<InstId> bones; // the Bones decals by ascending y, rebuilt every 30 frames

private:
    void draw_layer();
};

} // namespace hvx
