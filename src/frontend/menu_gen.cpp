/*
 * Builds the night-desert scene behind the menu within a single create call. Clusters of floor
 * cells are laid first, FloorMakers add more while the count is below the goal, and the three
 * alarm stages then add walls, wall tops and decoration. Each stage reads the Floor instances the
 * earlier ones left, so their order is fixed. Cells sit on a 32-px grid, and the overlap and
 * neighbour tests depend on that.
 */
#include "frontend/menu_gen.h"

#include "core/game.h"
#include "core/uber_cont.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "engine/log.h"
#include "frontend/campfire.h"
#include "frontend/char_select.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/top_cont.h"
#include "render/spiral_cont.h"
#include "run/floor_maker.h"
#include "run/gen_cont.h"
#include "run/populate.h"
#include "run/run_globals.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/effects.h"
#include "world/props.h"
#include "world/rad_chest.h"

#include <set>
#include <utility>

namespace hvx {

HVX_REGISTER(MenuGen)
HVX_FIELDS(MenuGen, t) {
    t.number("dix", &MenuGen::dix).number("diy", &MenuGen::diy);
}

namespace {
constexpr double kCell = 32;

// The built-in colour stands when the packs value is not an object or has no "0" entry. Only an
// entry that is there but cannot be read as a colour is logged.
std::array<double, 3> menu_background(World& w) {
    std::array<double, 3> bg{106, 122, 175};
    const Value& packs = run_globals(w).customareacolors;
    if (packs.is_object() && packs.contains("0") && !pack_area_colour(packs["0"], bg))
        log_error("Resource pack colour for area 0 is not three numbers; ignored");
    return bg;
}

bool floor_at(World& w, double x, double y) {
    return w.collision_point(x, y, Floor::static_type()) != nullptr;
}

// Where a floor cell's ring of 16-px walls goes, from its top-left corner.
constexpr int kWallRing[12][2] = {{-16, -16}, {0, -16},  {16, -16}, {32, -16}, {32, 0},  {32, 16},
                                  {-16, 0},   {-16, 16}, {-16, 32}, {0, 32},   {16, 32}, {32, 32}};
constexpr int kSides[4][2] = {{-32, 0}, {32, 0}, {0, -32}, {0, 32}};
constexpr int kAround[8][2] = {{-32, 0},   {32, 0},   {-32, 32}, {32, 32},
                               {-32, -32}, {32, -32}, {0, 32},   {0, -32}};
} // namespace

// The first cell met at a corner stays and later ones go: with two cells at (32, 64), the second
// insert reports a duplicate and that instance is destroyed.
void remove_duplicate_floors(World& world) {
    // Every cell lies on the 32-px grid, so cells overlap exactly when they share a corner.
    std::set<std::pair<double, double>> taken;
    for (Instance* f : world.snapshot(Floor::static_type())) {
        if (!f->exists()) continue;
        if (!taken.insert({f->x, f->y}).second) f->instance_destroy();
    }
}

void MenuGen::create() {
    World& w = world();
    Game& g = game(w);
    ensure_tile_grid(w);
    // The menu song at once; the music controller's own timer is cancelled.
    w.with<MusCont>([](MusCont& m) {
        m.alarm(0);
        m.alarm_[0] = -1;
    });
    run_globals(g).background = menu_background(w);

    lay_clusters();
    if (UberCont* uc = uber(w)) {
        // Centres the view on (64, 48): a view 320 wide starts at 64 - 160 = -96. UberCont and the
        // world each hold the position, so both are set.
        uc->view_xview_val = 64 - w.view_w / 2;
        uc->view_yview_val = 48 - w.view_h / 2;
        w.view_x = uc->view_xview_val;
        w.view_y = uc->view_yview_val;
    }
    walk();
    w.create<BackCont>(0, 0);
    w.create<TopCont>(0, 0);
    // Called directly, so the scene is complete when create returns. walls() must come first
    // because it widens the floor that the other two read; it also arms the timer for the second
    // tops() pass.
    alarm(1);
    alarm(2);
    alarm(3);
    w.create<Menu>(0, 0);
    w.destroy_all(SpiralCont::static_type());
}

void MenuGen::lay_clusters() {
    World& w = world();
    static constexpr double kRowX[3][4] = {{32, 64, 96, 128}, {0, 32, 64, 96}, {0, 32, 64, 96}};
    for (int row = 0; row < 3; ++row) {
        for (double cx : kRowX[row]) {
            // One shift serves both axes, so a cluster slides along the diagonal: row 0 with cx 32
            // and shift -32 is centred on (0, 0), with cell corners from -32 to 32.
            const double shift = w.rand.choose({32.0, 0.0, -32.0});
            dix = diy = shift;
            const double bx = cx + shift, by = kCell * (row + 1) + shift;
            for (int i = -1; i <= 1; ++i)
                for (int j = -1; j <= 1; ++j)
                    w.create<Floor>(bx + kCell * i, by + kCell * j);
        }
    }
}

void MenuGen::walk() {
    World& w = world();
    static constexpr double kSpots[] = {0, 32, 64, 96, 128};
    for (int i = 0; i < 4; ++i) {
        const double wx = w.rand.choose({kSpots[0], kSpots[1], kSpots[2], kSpots[3], kSpots[4]});
        const double wy = w.rand.choose({kSpots[0], kSpots[1], kSpots[2], kSpots[3], kSpots[4]});
        w.create<FloorMaker>(wx, wy);
    }
    // Overlapping cells count towards the goal until a sweep removes them. Reaching the goal
    // therefore triggers a sweep, and the condition tests the number left: if 92 cells shrink to
    // 85, the passes go on.
    for (int pass = 1; w.count<Floor>() < kFloorGoal && pass <= kMaxPasses; ++pass) {
        w.with<FloorMaker>([](FloorMaker& m) { scrMakeFloor(m); });
        if (pass % 10 == 0 || w.count<Floor>() >= kFloorGoal) remove_duplicate_floors(w);
    }
}

void MenuGen::alarm(int n) {
    if (n == 1)
        walls();
    else if (n == 2)
        tops();
    else if (n == 3)
        decorate();
}

void MenuGen::walls() {
    World& w = world();
    // The floor first grows by one cell on each side whose neighbouring centre has no floor. The
    // loop walks a snapshot, so cells added here are not widened in turn.
    for (Instance* f : w.snapshot(Floor::static_type())) {
        if (!f->exists()) continue;
        for (const auto& d : kSides)
            if (!floor_at(w, f->x + d[0] + 16, f->y + d[1] + 16)) w.create<Floor>(f->x + d[0], f->y + d[1]);
    }
    // A fresh snapshot takes in the cells added above, so the walls surround the widened floor.
    for (Instance* f : w.snapshot(Floor::static_type())) {
        if (!f->exists()) continue;
        for (const auto& d : kWallRing)
            if (!floor_at(w, f->x + d[0], f->y + d[1])) w.create<Wall>(f->x + d[0], f->y + d[1]);
    }
    w.destroy_all(RadChest::static_type());
    w.destroy_all(WeaponChest::static_type());
    w.destroy_all(AmmoChest::static_type());
    w.destroy_all(ChestOpen::static_type());
    alarm_[2] = 30;
}

void MenuGen::tops() {
    World& w = world();
    w.destroy_all(Smoke::static_type());
    w.destroy_all(RadChest::static_type(), false);
    w.destroy_all(WeaponChest::static_type(), false);
    w.destroy_all(AmmoChest::static_type(), false);
    for (Instance* f : w.snapshot(Floor::static_type())) {
        if (!f->exists()) continue;
        for (const auto& d : kAround) {
            const double tx = f->x + d[0], ty = f->y + d[1];
            // A top on a plain floor cell would only remove itself again.
            const Instance* under = w.collision_point(tx + 16, ty + 16, Floor::static_type());
            // Only an exact match with a plain cell is skipped; a spot over a FloorExplo, or off
            // the corner of the cell beneath, still gets its top.
            if (under && !under->is<FloorExplo>() && under->x == tx && under->y == ty) continue;
            w.create<Top>(tx, ty);
        }
    }
}

void MenuGen::decorate() {
    World& w = world();
    for (Instance* f : w.snapshot(Floor::static_type())) {
        // On average one cell in twelve is decorated.
        if (!f->exists() || !(w.rand.random(12) < 1)) continue;
        const double cx = f->x + 16, cy = f->y + 16;
        const Instance* cactus = w.nearest<NightCactus>(cx, cy);
        const bool roomy = !cactus || point_distance(cx, cy, cactus->x, cactus->y) >= 16;
        // A roomy cell gets a cactus 21 times in 22; the others, and cells with a cactus closer
        // than 16 px, get the decal. The random number is drawn before roomy is tested, so each
        // decorated cell uses it up either way.
        if (w.rand.random(22) < 21 && roomy)
            w.create<NightCactus>(cx, cy);
        else
            w.create<TopDecalNightDesert>(cx, cy);
    }
    scrMoveTopPots(w);
}

} // namespace hvx
