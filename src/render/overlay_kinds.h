#pragma once
// The overlay layers and the small world-space texts and badges they draw.
// Thin: the drawing comes with the HUD work.
#include "engine/instance.h"

#include <string>

namespace hvx {

class World;

// The per-level top overlay, made by the level generator.
HVX_KIND(TopCont, Instance)

// The wall-top layer.
HVX_KIND(SubTopCont, Instance)

// A floating text at a point of the level.
class PopupText : public Instance {
    HVX_OBJECT(PopupText, Instance)
  public:
    std::string mytext;

    // Shows `text` rising from (x, y).
    static PopupText* show(World& world, double x, double y, std::string text);
};

// The level-up badge at the player.
HVX_KIND(LevelUp, Instance)

// The flash of a weapon swap or pickup; `target` is the player it follows.
class WepSwap : public Instance {
    HVX_OBJECT(WepSwap, Instance)
  public:
    InstId target = noone;
};

} // namespace hvx
