#include "run/tiles.h"
#include "run/area_rows.h"
#include "run/run_globals.h"

#include "core/game.h"
#include "core/id_fields.h"
#include "core/utils.h"
#include "engine/gmath.h"
#include "frontend/char_select.h"
#include "frontend/menu_gen.h"
#include "render/back_cont.h"
#include "render/snd.h"
#include "run/depths.h"
#include "run/floor_maker.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "world/effects.h"

#include <string>

namespace hvx {

HVX_REGISTER(Tile)
HVX_REGISTER(Floor)
HVX_FIELDS(Floor, t) {
    t.flag("styleb", &Floor::styleb).number("material", &Floor::material);
    area_field(t, "spawnarea", &Floor::spawnarea);
}
HVX_REGISTER(FloorExplo)
HVX_REGISTER(Wall)
HVX_FIELDS(Wall, t) {
    t.asset("topspr", &Wall::topspr)
        .asset("outspr", &Wall::outspr)
        .number("outindex", &Wall::outindex)
        .number("l", &Wall::l)
        .number("w", &Wall::w)
        .number("r", &Wall::r)
        .number("h", &Wall::h);
}
HVX_REGISTER(InvisiWall)
HVX_REGISTER(Top)
HVX_REGISTER(TopSmall)
HVX_REGISTER(PortalClear)
HVX_REGISTER(Bones)
HVX_REGISTER(CharredGround)
HVX_REGISTER(NOWALLSHEREPLEASE)

HVX_COLLISION(Floor, Floor, on_floor)
HVX_COLLISION(Wall, Wall, on_wall)
// A wall top over a floor goes whichever of its rules runs first, so the
// floor test, the cheapest, comes first.
HVX_COLLISION(Top, Floor, on_floor)
HVX_COLLISION(Top, Top, on_top)
HVX_COLLISION(Top, Wall, on_wall)
HVX_COLLISION(TopSmall, Floor, on_floor)
HVX_COLLISION(TopSmall, Wall, on_wall)
HVX_COLLISION(TopSmall, TopSmall, on_topsmall)
HVX_COLLISION(PortalClear, Wall, on_wall)
HVX_COLLISION(Bones, FloorExplo, on_floorexplo)
HVX_COLLISION(CharredGround, CharredGround, on_charred)
HVX_COLLISION(CharredGround, Wall, on_wall)

namespace {
std::string area_text(World& w) { return std::to_string(static_cast<long long>(tile_area(w))); }

double spr(World& w, const std::string& name) { return sprite_named(w, name); }

using TileSprites = RunGlobals::TileSpriteCache;

// The tile sprites of the current area, looked up once per area.
const TileSprites& tile_sprites(World& w) {
    auto& cache = run_globals(w).tile_sprites;
    const double area = tile_area(w);
    if (cache.area != area || cache.table != w.sprites) {
        const std::string a = std::to_string(static_cast<long long>(area));
        cache.area = area;
        cache.table = w.sprites;
        cache.floor = spr(w, "sprFloor" + a);
        cache.floor_b = spr(w, "sprFloor" + a + "B");
        cache.explo = spr(w, "sprFloor" + a + "Explo");
        cache.bot = spr(w, "sprWall" + a + "Bot");
        cache.top = spr(w, "sprWall" + a + "Top");
        cache.out = spr(w, "sprWall" + a + "Out");
        cache.trans = spr(w, "sprWall" + a + "Trans");
    }
    return cache;
}

// 1 in k on the runtime's random source.
bool one_in(World& w, double k) { return w.rand.random(k) < 1; }

// Floors and walls: two sets of four looks, the first mostly plain.
double tile_frame(World& w, double rare_odds) {
    static constexpr double kLooks[] = {0, 0, 0, 0, 0, 0, 0, 1, 2};
    double f = kLooks[w.rand.pick_index(9)];
    if (one_in(w, rare_odds)) f = 3;
    if (one_in(w, 2)) f += 4;
    return f;
}

double floor_material(double area, double styleb) {
    const AreaRow& r = area_row(area);
    return styleb == 1 ? r.material_b : r.material;
}

bool generating(World& w) { return w.exists<GenCont>(); }
} // namespace

double tile_area(World& w) {
    if (w.exists<MenuGen>() || w.exists<Menu>()) return 0;
    GameCont* gc = game_cont(w);
    return gc ? gc->area : 0;
}

void ensure_tile_grid(World& w) {
    auto& g = run_globals(w);
    if (g.tile_grid) return;
    g.tile_grid = true;
    w.set_grid_type(Tile::static_type());
}

// ---------------------------------------------------------------- Floor

void Floor::create() {
    World& w = world();
    ensure_tile_grid(w);
    image_speed = 0;
    image_index = tile_frame(w, 500);
    FloorMaker* maker = w.nearest<FloorMaker>(x, y);
    styleb = maker ? maker->styleb : 0;
    const double area = tile_area(w);
    depth = depth::floor;
    if (styleb == 1 && area != area::night) {
        depth = depth::floor_b;
        sprite_index = tile_sprites(w).floor_b;
    } else {
        sprite_index = tile_sprites(w).floor;
    }
    // Queries made while this is being created see it already.
    w.grid_update(*this);
    GameCont* gc = game_cont(w);
    material = floor_material(gc ? gc->area : 0, styleb);
}

void Floor::on_floor(Floor& other) {
    if (other.id < id) return; // only a newer floor takes the place
    if (is<FloorExplo>() || !other.is<FloorExplo>()) instance_destroy();
}

void FloorExplo::create() {
    World& w = world();
    ensure_tile_grid(w);
    image_speed = 0;
    sprite_index = tile_sprites(w).explo;
    static constexpr double kLooks[] = {1, 2, 3, 4};
    image_index = kLooks[w.rand.pick_index(4)];
    depth = depth::floor_explo;
    w.grid_update(*this);
    // Close the hole: left, right, below, above, then the corners.
    static constexpr int kRing[8][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, -1}};
    for (const auto& d : kRing) {
        const double px = x + 16 * d[0], py = y + 16 * d[1];
        if (!w.collision_point(px, py, Floor::static_type()) && !w.collision_point(px, py, Wall::static_type())) {
            Instance* nw = w.create<Wall>(px, py);
            if (nw && nw->exists()) run_globals(w).lisUpdateWalls.push_back(nw->id);
        }
    }
    BackCont::add_shake(w, 2);
    if (!generating(w) && !w.exists<MenuGen>()) {
        w.create<Debris>(x + 8 + w.rand.random_range(-4, 4), y + 8 + w.rand.random_range(-4, 4));
        snd_play(w, "sndWallBreak");
    }
    styleb = 0;
    material = 2;
    // The walls around lose the one that stood here and gain wall tops.
    std::vector<Wall*> near;
    for (Instance* i : w.collision_rectangle_list(x - 64, y - 64, x + 64, y + 64, Wall::static_type()))
        if (!i->is<InvisiWall>() && point_distance(x, y, i->x, i->y) <= 64) near.push_back(static_cast<Wall*>(i));
    for (Wall* wall : near) {
        if (!wall->exists()) continue;
        if (w.place_meeting(*wall, wall->x, wall->y, FloorExplo::static_type())) {
            wall->instance_destroy();
            continue;
        }
        static constexpr int kAround[8][2] = {{-1, 0}, {1, 0}, {0, 1}, {0, -1}, {-1, 1}, {1, -1}, {1, 1}, {-1, -1}};
        for (const auto& d : kAround) {
            const double px = wall->x + 16 * d[0], py = wall->y + 16 * d[1];
            if (!w.collision_point(px, py, w.all())) w.create<TopSmall>(px, py);
        }
        wall->dress();
    }
}

// ---------------------------------------------------------------- Wall

void Wall::create() {
    World& w = world();
    ensure_tile_grid(w);
    solid = true;
    image_speed = 0;
    depth = depth::wall;
    const TileSprites& ts = tile_sprites(w);
    sprite_index = ts.bot;
    topspr = ts.top;
    outspr = ts.out;
    w.grid_update(*this);
    image_index = tile_frame(w, 150);
    static constexpr double kOut[] = {0, 0, 0, 0, 1, 2, 3, 4};
    outindex = kOut[w.rand.pick_index(8)];
    if (one_in(w, 2)) outindex += 4;
    visible = w.place_meeting(*this, x, y + 16, Floor::static_type());
    // While a level is being generated the walls are dressed once, at its
    // end, over the finished plan: the same result as re-dressing the
    // neighbours of every new wall, since no floor goes away meanwhile.
    if (!generating(w)) dress_walls_near(w, x, y);
}

void Wall::dress() {
    visible = world().place_meeting(*this, x, y + 16, Floor::static_type());
    dress_outline();
}

void Wall::dress_outline() {
    World& w = world();
    l = w.place_free(*this, x - 16, y) ? 0 : 4;
    this->w = w.place_free(*this, x + 16, y) ? 24 - l : 20 - l;
    r = w.place_free(*this, x, y - 16) ? 0 : 4;
    h = w.place_free(*this, x, y + 16) ? 24 - r : 20 - r;
}

void Wall::on_wall(Wall& other) {
    if (other.id < id) instance_destroy();
}

void dress_walls_near(World& w, double x, double y) {
    for (Instance* i : w.collision_rectangle_list(x - 64, y - 64, x + 64, y + 64, Wall::static_type()))
        if (!i->is<InvisiWall>() && point_distance(x, y, i->x, i->y) <= 64) static_cast<Wall*>(i)->dress();
}

// ---------------------------------------------------------------- wall tops

void Top::create() {
    World& w = world();
    ensure_tile_grid(w);
    // A 32-px block; the floor sprite gives the block's box.
    mask_index = tile_sprites(w).floor;
    image_speed = 0;
    visible = false;
    w.grid_update(*this);
}

void Top::on_top(Top& other) {
    if (other.id < id) instance_destroy();
}

void Top::on_floor(Floor&) { instance_destroy(); }

void Top::on_wall(Wall&) {
    World& w = world();
    static constexpr int kQuarters[4][2] = {{0, 0}, {16, 0}, {0, 16}, {16, 16}};
    for (const auto& q : kQuarters) {
        const double px = x + q[0], py = y + q[1];
        // A piece over a wall would remove itself in its creation before
        // drawing anything: not making it leaves the level as it was.
        if (w.collision_point(px, py, Floor::static_type()) || w.collision_point(px, py, Wall::static_type())) continue;
        // Where a piece lies already (the tops of neighbouring floors share
        // their quarters), a new one would only remove itself at its first
        // collision: its look is drawn all the same, so the stream runs on as it was.
        const Instance* same = w.collision_point(px + 8, py + 8, TopSmall::static_type());
        if (same && same->x == px && same->y == py && same->image_xscale == 1 && same->image_yscale == 1) {
            w.rand.irandom(7);
            continue;
        }
        w.create<TopSmall>(px, py);
    }
    instance_destroy();
}

void TopSmall::create() {
    World& w = world();
    ensure_tile_grid(w);
    if (w.collision_point(x, y, Wall::static_type())) {
        instance_destroy();
        return;
    }
    sprite_index = tile_sprites(w).trans;
    w.grid_update(*this);
    image_speed = 0;
    image_index = w.rand.irandom(7);
}

void TopSmall::on_topsmall(TopSmall& other) {
    if (other.id < id) instance_destroy();
}
void TopSmall::on_floor(Floor&) { instance_destroy(); }
void TopSmall::on_wall(Wall&) { instance_destroy(); }

// ---------------------------------------------------------------- eraser and decals

void PortalClear::create() {
    mask_index = spr(world(), "sprPortal");
    image_xscale = image_yscale = kBaseScale;
    visible = false;
    alarm_[0] = 5;
}

void PortalClear::alarm(int n) {
    if (n == 0) instance_destroy();
}

void PortalClear::on_wall(Wall& wall) {
    const double wx = wall.x, wy = wall.y;
    wall.instance_destroy();
    world().create<FloorExplo>(wx, wy);
}

void Bones::create() {
    World& w = world();
    sprite_index = spr(w, "sprBones");
    image_speed = 0;
    image_index = one_in(w, 10) ? 1 : 0;
    depth = depth::bones;
}

void Bones::on_floorexplo(FloorExplo&) { instance_destroy(); }

void CharredGround::create() { sprite_index = spr(world(), "sprCharredGround"); }
void CharredGround::on_charred(CharredGround& other) {
    if (other.id > id) instance_destroy();
}
void CharredGround::on_wall(Wall&) { instance_destroy(); }

void NOWALLSHEREPLEASE::create() {
    World& w = world();
    mask_index = spr(w, "mskNoWallsHere");
    if (mask_index < 0) mask_index = spr(w, "sprFloor" + area_text(w));
    visible = false;
}

void clear_walls(Instance& self) {
    World& w = self.world();
    for (Instance* wall : w.instance_place_list(self, self.x, self.y, Wall::static_type())) {
        const double wx = wall->x, wy = wall->y;
        wall->instance_destroy();
        w.create<FloorExplo>(wx, wy);
    }
}

} // namespace hvx
