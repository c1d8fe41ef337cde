/*
 * Fills a sprite table with the shapes level building measures against: first a fixed list of
 * masks, portals and decals, then a family of floor, wall, outline and detail sprites for each
 * area number. One template per role gives the sizes, and the sprite name is put together around
 * the area number. An entry the table already holds wins, so this belongs after a manifest is
 * loaded, and a second run adds nothing.
 */
#include "run/level_sprites.h"

#include <string>

namespace hvx {

namespace {
struct Entry {
    const char* name;
    int frames, w, h, xo, yo, l, t, r, b;
    const char* category;
};

// Shared masks and decals; sizes match the shipped manifest.
constexpr Entry kShared[] = {
    {"mskBandit", 1, 24, 24, 12, 12, 6, 6, 17, 19, "mask"},
    {"mskWepPickup", 1, 16, 16, 8, 8, 2, 2, 13, 13, "mask"},
    // Keeps inner wall blocks a cell apart: the marked cell and its eight neighbours.
    {"mskNoWallsHere", 1, 96, 96, 32, 32, 0, 0, 95, 95, "mask"},
    {"sprPortal", 8, 32, 32, 16, 16, 8, 8, 23, 23, "effect"},
    {"sprPopoPortal", 8, 32, 32, 16, 16, 8, 8, 23, 23, "effect"},
    {"sprBones", 2, 16, 16, 0, 0, 0, 0, 15, 15, "decal"},
    {"sprScrapDecal", 2, 16, 16, 0, 0, 0, 0, 15, 15, "decal"},
    {"sprIceDecal", 2, 16, 16, 0, 0, 0, 0, 15, 15, "decal"},
    {"sprCaveDecal", 2, 16, 16, 0, 0, 0, 0, 15, 15, "decal"},
    {"sprSewerDecal", 2, 16, 16, 0, 0, 0, 0, 15, 15, "decal"},
};

constexpr int kAreas[] = {0, 1, 2, 3, 4, 5, 6, 7, 100, 101, 102, 103, 104, 105, 106, 107};

void add(SpriteTable& t, const Entry& e, const std::string& name) {
    // A negative find result means the name is missing. A name already present keeps its own
    // frames, size and box.
    if (t.find(name) >= 0) return;
    SpriteInfo s;
    s.name = name;
    s.frames = e.frames;
    s.width = e.w, s.height = e.h;
    s.xorigin = e.xo, s.yorigin = e.yo;
    s.bbox_left = e.l, s.bbox_top = e.t, s.bbox_right = e.r, s.bbox_bottom = e.b;
    s.category = e.category;
    t.add(std::move(s));
}
} // namespace

void add_generation_sprites(SpriteTable& table) {
    for (const auto& e : kShared) add(table, e, e.name);
    // Per area: floors and walls in two sets of four looks, outlines with
    // nine, broken-wall floors with five (looks 1-4 used).
    const Entry floor{"", 8, 32, 32, 0, 0, 0, 0, 31, 31, "floor"};
    const Entry explo{"", 5, 16, 16, 0, 0, 0, 0, 15, 15, "floor"};
    const Entry wall{"", 8, 16, 16, 0, 0, 0, 0, 15, 15, "wall"};
    const Entry out{"", 9, 24, 24, 0, 0, 0, 0, 23, 23, "walltop"};
    const Entry top{"", 8, 16, 16, 0, 0, 0, 0, 15, 15, "walltop"};
    // The origin sits in the middle of the 16 px image, unlike the floor and wall templates, which
    // use the top-left corner.
    const Entry detail{"", 4, 16, 16, 8, 8, 0, 0, 15, 15, "decal"};
    for (int a : kAreas) {
        const std::string n = std::to_string(a);
        // Area 3, for example, yields sprFloor3, sprFloor3B, sprFloor3Explo, sprWall3Bot and so
        // on.
        add(table, floor, "sprFloor" + n);
        if (a != 0) add(table, floor, "sprFloor" + n + "B");
        add(table, explo, "sprFloor" + n + "Explo");
        add(table, wall, "sprWall" + n + "Bot");
        add(table, top, "sprWall" + n + "Top");
        add(table, out, "sprWall" + n + "Out");
        add(table, top, "sprWall" + n + "Trans");
        add(table, detail, "sprDetail" + n);
    }
}

} // namespace hvx
