#pragma once
// The crib's resident on its couch: turns toward a player who comes near
// and greets, turns away again when left alone, and cries once its
// television is broken.
#include "engine/instance.h"

namespace hvx {

class YungCuz : public Instance {
    HVX_OBJECT(YungCuz, Instance)
public:
    void create() override;
    void step() override;
    void animationEnd() override;
    void roomEnd() override;
    // The broken television: every look is the crying one, the cry loops.
    void start_crying();

    double spr_idle = -1, spr_to = -1, spr_from = -1, spr_heya = -1;
    double chestsound = 0; // its chest line was played
};

} // namespace hvx
