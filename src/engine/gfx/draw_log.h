#pragma once
// A record of what the renderer was asked to draw: one entry per sprite,
// text and rectangle call, in order. Tests and tools read it to check what
// a screen shows without comparing pixels. The renderer keeps none unless
// it is handed a log.
#include "engine/gfx/blend.h"

#include <string>
#include <vector>

namespace hvx {

enum class HAlign { Left, Centre, Right };
enum class VAlign { Top, Middle, Bottom };

// Where a call drew: the world pass (room coordinates), the screen overlay,
// or an off-screen surface.
enum class DrawPass { world, overlay, surface };

struct DrawCall {
    enum class Kind { sprite, text, rectangle };
    Kind kind = Kind::sprite;
    DrawPass pass = DrawPass::world;
    int surface = -1; // the target surface of DrawPass::surface

    // Sprites: the name (empty for one made at run time), the frame drawn
    // (after wrapping), the part of it (the whole frame unless a part was
    // asked for), its scale and angle.
    std::string sprite;
    int frame = 0;
    int part_left = 0, part_top = 0, part_w = 0, part_h = 0;
    double xscale = 1, yscale = 1, angle = 0;

    // Sprites and texts: where (the origin's place); the size on screen.
    // Rectangles: the two corners, (x, y) and (x2, y2), inclusive pixels.
    double x = 0, y = 0, w = 0, h = 0, x2 = 0, y2 = 0;

    int colour = c_white; // tint for sprites, colour for texts and rectangles
    double alpha = 1;
    bool flat = false; // drawn as a silhouette in flat_colour
    int flat_colour = c_black;
    BlendMode blend = BlendMode::Normal;

    std::string text; // as passed
    HAlign halign = HAlign::Left;
    VAlign valign = VAlign::Top;
    int font = -1;
    bool outline = false;
};

using DrawLog = std::vector<DrawCall>;

} // namespace hvx
