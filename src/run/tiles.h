#pragma once
// The level's ground and walls: floor cells, walls, wall tops, the floor
// left where a wall broke, the wall eraser and the wall-edge decals. Tiles
// sit on whole pixel positions; their creation picks looks by area.
#include "core/areas.h"
#include "engine/instance.h"

namespace hvx {

// Common base of the grid tiles, so floor and wall queries go through the
// world's uniform grid. No rule refers to it.
HVX_KIND(Tile, Instance)

class Floor : public Tile {
    HVX_OBJECT(Floor, Tile)
public:
    void create() override;
    void on_floor(Floor& other);

    double styleb = 0, material = 1, spawnarea = area::night;
};

class FloorExplo : public Floor {
    HVX_OBJECT(FloorExplo, Floor)
public:
    void create() override;
};

class Wall : public Tile {
    HVX_OBJECT(Wall, Tile)
public:
    void create() override;
    void on_wall(Wall& other);
    // Visibility and outline from the neighbours as they stand.
    void dress();
    void dress_outline();

    double topspr = -1, outspr = -1, outindex = 0;
    double l = 0, w = 24, r = 0, h = 24;
};

HVX_KIND(InvisiWall, Wall)

class Top : public Tile {
    HVX_OBJECT(Top, Tile)
public:
    void create() override;
    void on_top(Top& other);
    void on_floor(Floor& other);
    void on_wall(Wall& other);
};

class TopSmall : public Tile {
    HVX_OBJECT(TopSmall, Tile)
public:
    void create() override;
    void on_topsmall(TopSmall& other);
    void on_floor(Floor& other);
    void on_wall(Wall& other);
};

class PortalClear : public Instance {
    HVX_OBJECT(PortalClear, Instance)
public:
    // The clearing's reach at scale 1: its mask times this.
    static constexpr double kBaseScale = 2;
    void create() override;
    void alarm(int n) override;
    void on_wall(Wall& other);
};

class Bones : public Instance {
    HVX_OBJECT(Bones, Instance)
public:
    void create() override;
    void on_floorexplo(FloorExplo& other);
};

class CharredGround : public Instance {
    HVX_OBJECT(CharredGround, Instance)
public:
    void create() override;
    void on_charred(CharredGround& other);
    void on_wall(Wall& other);
};

// Left on a cell that got an inner wall block; removed after population.
class NOWALLSHEREPLEASE : public Instance {
    HVX_OBJECT(NOWALLSHEREPLEASE, Instance)
public:
    void create() override;
};

// The area whose sprites the tiles use (0 in the menu's scenes).
double tile_area(World& w);
// The world's uniform grid holds the tiles; done once per world.
void ensure_tile_grid(World& w);
// Walls under the instance become floors left by broken walls.
void clear_walls(Instance& self);
// Every wall within 64 px of (x, y), InvisiWall excepted, takes its
// visibility and outline again.
void dress_walls_near(World& w, double x, double y);

} // namespace hvx
