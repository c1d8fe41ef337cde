#pragma once
// A floating message at a point of the level: it rises for 30 frames, then
// blinks and is gone at frame 50. Texts that overlap spread upward. The top
// overlay layer draws it.
#include "engine/instance.h"

#include <string>

namespace hvx {

class World;

class PopupText : public Instance {
    HVX_OBJECT(PopupText, Instance)
  public:
    void create() override;
    void step() override;
    void alarm(int n) override;
    void draw() override {}

    std::string mytext; // may hold colour codes and "#" breaks
    double time = 10;   // blinks left

    // Shows `text` rising from (x, y).
    static PopupText* show(World& world, double x, double y, std::string text);
};

// The width and height `text` takes on screen as the coded-text drawer
// draws it (0 without a renderer).
double popup_text_width(World& world, const std::string& text);
double popup_text_height(World& world, const std::string& text);

} // namespace hvx
