/*
 * Lays a level's floor with walkers. A walker moves one 32 px cell per step, lays a shape that
 * depends on the area, turns by a weighted draw, and may leave chests, end, or start another
 * walker, until the floor count passes the goal. The walkers share one random stream, so the
 * number and order of draws decide the layout, and adding, dropping or moving a draw changes what
 * follows it. While they walk they keep pushing back the level generator's alarms, so it goes on
 * only after the last one is done. Two boss levels are built from fixed plans instead.
 */
#include "run/floor_maker.h"

#include "bosses/bosses.h"
#include "core/game.h"
#include "engine/fields.h"
#include "engine/gmath.h"
#include "frontend/tutorial.h"
#include "frontend/menu_gen.h"
#include "run/area_rows.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/tiles.h"
#include "world/chests.h"
#include "world/decor.h"
#include "world/props.h"
#include "world/rad_chest.h"
#include "world/big_tv.h"

#include <span>

namespace hvx {

HVX_REGISTER(FloorMaker)
HVX_FIELDS(FloorMaker, t) {
    t.flag("styleb", &FloorMaker::styleb).number("goal", &FloorMaker::goal);
}

namespace {
using Offset = std::pair<int, int>;

// Shapes are offsets in cells from the walker's cell, laid in the order listed.
constexpr Offset kS1[] = {{0, 0}};
constexpr Offset kB2[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}};
constexpr Offset kB3[] = {{0, 0}, {1, 0}, {1, 1}, {0, 1}, {0, -1}, {-1, 0}, {1, -1}, {-1, -1}, {-1, 1}};
// The ring leaves out (0, 0), so its middle stays without floor unless another step lays it.
constexpr Offset kR3[] = {{1, 0}, {1, 1}, {0, 1}, {0, -1}, {-1, 0}, {1, -1}, {-1, -1}, {-1, 1}};
// The same eight cells as kR3, created in another order.
constexpr Offset kR3Cursed[] = {{-1, 0}, {-1, -1}, {-1, 1}, {1, 0}, {1, -1}, {1, 1}, {0, 1}, {0, -1}};
constexpr Offset kR5[] = {{2, -2},  {2, -1},  {2, 0},  {2, 1},   {2, 2},  {-2, -2}, {-2, -1}, {-2, 0},
                          {-2, 1},  {-2, 2},  {0, -2}, {-1, -2}, {1, -2}, {0, 2},   {-1, 2},  {1, 2}};
constexpr Offset kR5Hq[] = {{-2, -2}, {-2, -1}, {-2, 0}, {-2, 1}, {-2, 2},  {2, -2}, {2, -1}, {2, 0},
                            {2, 1},   {2, 2},   {-1, 2}, {0, 2},  {1, 2},   {-1, -2}, {0, -2}, {1, -2}};
constexpr Offset kB4[] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {-1, 0}, {0, 0}, {1, 0}, {2, 0},
                          {-1, 1},  {0, 1},  {1, 1},  {2, 1},  {-1, 2}, {0, 2}, {1, 2}, {2, 2}};
constexpr Offset kPlus[] = {{-1, 0}, {1, 0}, {0, -1}, {0, 1}};
constexpr Offset kBarV[] = {{0, 1}, {0, 2}, {0, 0}, {0, -1}, {0, -2}};
constexpr Offset kBarH[] = {{1, 0}, {2, 0}, {0, 0}, {-1, 0}, {-2, 0}};

// For areas with an empty turn list: 9 of 14 draws go straight on, 4 turn aside and 1 turns back.
constexpr double kTurnDefault[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 90, -90, 90, -90, 180};

constexpr RngStream S0 = RngStream::Layout;

RngStreams& streams(World& w) { return game(w).rng; }
// 1 in k, a in k: stream-0 draws below a bound.
bool chance(World& w, double a, double k) { return streams(w).rng_rnd(S0, 0, k) < a; }
double choose(World& w, std::span<const double> list) { return list[streams(w).rng_choose_index(S0, list.size())]; }

// Without a GameCont the area counts as 0, which gets the plain one-cell steps.
double cur_area(World& w) {
    GameCont* gc = game_cont(w);
    return gc ? gc->area : 0;
}
double cur_subarea(World& w) {
    GameCont* gc = game_cont(w);
    return gc ? gc->subarea : 0;
}


void lay(World& w, double x, double y) { w.create<Floor>(x, y); }
void lay_shape(World& w, double x, double y, std::span<const Offset> shape) {
    for (const auto& [dx, dy] : shape) lay(w, x + 32 * dx, y + 32 * dy);
}

// Keeps chests away from the spawn point: a diagonal neighbour is about 45 px off and too near,
// two cells straight are 64 px and far enough.
bool far(const FloorMaker& m) { return point_distance(m.x, m.y, kSpawnX, kSpawnY) > 48; }

// Called on each walking step, which sets the countdowns back to their start; they can run out
// only once no walker does this any more.
void arm_generator(World& w) {
    w.with<GenCont>([](GenCont& g) {
        g.alarm_[0] = 3;
        g.alarm_[2] = 2;
    });
}

// For the fixed plans, whose maker destroys itself at once and so arms the alarms a single time.
void arm_generator_once(World& w) {
    arm_generator(w);
    w.with<MenuGen>([](MenuGen& i) { i.alarm_[1] = 3; });
}

void ammo_chest(World& w, const FloorMaker& m) { w.create<AmmoChest>(m.x + 16, m.y + 16); }

// The more walkers there are, the likelier one ends. With a = 19 and b = 20 a lone walker draws
// from 0 to 20, which cannot exceed 20, so it stays; with two the draw goes to 21 and ends one
// about 1 time in 21.
void end_roll(FloorMaker& m, double a, double b, WalkerEndOrder order) {
    World& w = m.world();
    const double n = w.count<FloorMaker>();
    if (!(streams(w).rng_rnd(S0, 0, a + n) > b)) return;
    const bool lay_here = far(m);
    switch (order) {
    case WalkerEndOrder::EndChestFloor:
        // The position is still read after this, so the object has to outlive instance_destroy()
        // until the step is over.
        m.instance_destroy();
        if (lay_here) ammo_chest(w, m), lay(w, m.x, m.y);
        break;
    case WalkerEndOrder::ChestFloorEnd:
        if (lay_here) ammo_chest(w, m), lay(w, m.x, m.y);
        m.instance_destroy();
        break;
    case WalkerEndOrder::FloorChestEnd:
        if (lay_here) lay(w, m.x, m.y), ammo_chest(w, m);
        m.instance_destroy();
        break;
    }
}

// The new walker draws its own direction and style in create(), so a branch also moves the shared
// stream on.
void branch_roll(FloorMaker& m, double k) {
    World& w = m.world();
    if (chance(w, 1, k)) w.create<FloorMaker>(m.x, m.y);
}

// Called after the walker has moved. Some areas move it further here, and the turn, chests and
// branches that follow use the new place.
void lay_cells(FloorMaker& m, double area, double subarea) {
    World& w = m.world();
    const double dx = grid_dx(m.direction), dy = grid_dy(m.direction);
    if (area == area::desert) {
        lay_shape(w, m.x, m.y, chance(w, 1, 2) ? std::span<const Offset>(kB2) : kS1);
    } else if (area == area::scrapyard) {
        // Drawn on sub-level 3 too, where the result does not matter, so the stream advances alike
        // on all sub-levels.
        const bool big = chance(w, 1, 8);
        const bool scrap33 = subarea == 3;
        if (big || scrap33) {
            double ox = 0, oy = 0;
            if (scrap33) {
                // Each axis stays at 0 half of the time, so a quarter of the blocks are centred on
                // the walker.
                static constexpr double kJitter[] = {32, 0, 0, -32};
                ox = choose(w, kJitter);
                oy = choose(w, kJitter);
            }
            lay_shape(w, m.x + ox, m.y + oy, kB3);
        } else {
            lay_shape(w, m.x, m.y, kS1);
        }
    } else if (area == area::frozen_city) {
        // Each of the two rings comes up on 1 step in 22.
        if (chance(w, 1, 11)) lay_shape(w, m.x, m.y, chance(w, 1, 2) ? std::span<const Offset>(kR3) : kR5);
        else lay_shape(w, m.x, m.y, kS1);
    } else if (area == area::palace) {
        // The smallest shape here is 2 by 2, so palace corridors are at least two cells wide.
        lay_shape(w, m.x, m.y, chance(w, 1, 16) ? std::span<const Offset>(kB4) : kB2);
    } else if (area == area::vault) {
        if (chance(w, 1, 8)) {
            // The draw picks 0 or 2, both the vertical bar; 1 would be horizontal.
            const double bar = streams(w).rng_choose(S0, 0.0, 2.0);
            lay_shape(w, m.x, m.y, bar == 1 ? std::span<const Offset>(kBarH) : kBarV);
        } else {
            lay_shape(w, m.x, m.y, kS1);
        }
    } else if (area == area::oasis) {
        lay_shape(w, m.x, m.y, kS1);
        if (chance(w, 1, 3)) lay_shape(w, m.x, m.y, kPlus);
    } else if (area == area::zezez || area == area::crib) {
        // Counts the floors of all walkers together. At a multiple of 12 the walker goes one cell
        // further and lays a ring around that cell.
        const int n = w.count<Floor>();
        if (n % 12 == 0 && n != 0) {
            m.x += 32 * dx, m.y += 32 * dy;
            lay_shape(w, m.x, m.y, kR3);
        } else {
            lay_shape(w, m.x, m.y, kS1);
        }
    } else if (area == area::cursed_caves) {
        // Near the start the ring is also laid before the jump, so the first cells join up with
        // what follows.
        if (w.count<Floor>() < 4) lay_shape(w, m.x, m.y, kR3Cursed);
        // The jump is two cells on both axes. A ring around (2, 2) reaches back to (1, 1), the
        // corner of a ring around (0, 0), so the two meet.
        m.x += streams(w).rng_choose(S0, 64.0, -64.0);
        m.y += streams(w).rng_choose(S0, 64.0, -64.0);
        lay_shape(w, m.x, m.y, kR3Cursed);
    } else if (area == area::jungle) {
        lay_shape(w, m.x, m.y, kS1);
        if (chance(w, 1, 4)) lay_shape(w, m.x, m.y, kB2);
        else lay_shape(w, m.x, m.y, kS1);
    } else if (area == area::headquarters) {
        const int n = w.count<Floor>();
        if (n % 8 == 0 && n != 0) {
            // Moves to the ring's centre, then on to its far edge: from cell 0 the ring spans
            // cells 0 to 4, its centre is 2, and the walker ends on 4.
            m.x += 64 * dx, m.y += 64 * dy;
            lay_shape(w, m.x, m.y, kR5Hq);
            m.x += 64 * dx, m.y += 64 * dy;
        } else if (chance(w, 1, 3)) {
            lay_shape(w, m.x, m.y, kR3);
        } else {
            // A straight run of four cells with an ammo chest on each new one; these chests do not
            // depend on the distance to the spawn.
            for (int i = 0; i < 4; ++i) {
                lay(w, m.x, m.y);
                m.x += 32 * dx, m.y += 32 * dy;
                lay(w, m.x, m.y);
                ammo_chest(w, m);
            }
            if (chance(w, 1, 3)) lay_shape(w, m.x, m.y, kR3);
        }
    } else {
        lay_shape(w, m.x, m.y, kS1); // 0, 2, 4, 6, 102 and any other
    }
}

void end_and_branch(FloorMaker& m, const AreaRow& row) {
    World& w = m.world();
    if (row.hq_walker) {
        // The draw comes before the distance test, so the stream moves on even near the spawn.
        if (chance(w, 1, 10) && far(m)) ammo_chest(w, m), lay(w, m.x, m.y);
        // Keeps about 28 floors per walker: the 29th floor brings a second walker, the 57th a
        // third.
        if (w.count<Floor>() > 28 * w.count<FloorMaker>()) w.create<FloorMaker>(m.x, m.y);
    }
    for (const WalkerRoll& r : row.rolls) {
        // Unused entries cost no draw. With a gate of 4, three of four steps skip both the end and
        // the branch.
        if (!r.used() || (r.gate > 0 && !chance(w, 1, r.gate))) continue;
        end_roll(m, r.a, r.b, r.order);
        // Runs even if end_roll() has just destroyed the walker, so one may end and be replaced on
        // the same spot.
        branch_roll(m, r.branch);
    }
}

// A hall running up from the walker: 44 rows of eight cells, then 4 rows of six. Positions are
// mirrored about x + 16, the middle of the walker's own cell, so a piece moved on one side needs
// its partner moved too.
void build_seat_hall(FloorMaker& m) {
    World& w = m.world();
    m.styleb = 0;
    arm_generator_once(w);
    const double x = m.x, y = m.y;
    for (int k = 0; k < 48; ++k) {
        for (int c = -4; c <= 3; ++c) {
            if (k >= 44 && (c == -4 || c == 3)) continue;
            lay(w, x + 32 * c + 16, y - 32 * k);
        }
        // A pair of statues every five rows, placed two rows above the row just laid: for k = 9
        // that is y - 352.
        if (k == 9 || k == 14 || k == 19 || k == 24 || k == 29) {
            const double sy = y - 32 * (k + 1) - 32;
            w.create<HalvoraxStatue>(x - 80, sy);
            w.create<HalvoraxStatue>(x + 112, sy);
        }
    }
    auto generator = [&](double gx, double gy, bool mirrored) {
        if (Instance* g = w.create<BigGeneratorInactive>(gx, gy); mirrored) g->image_xscale = -1;
    };
    generator(x + 176, y - 928, true);
    generator(x - 144, y - 928, false);
    w.create<NothingInactive>(x + 16, y - 1408);
    generator(x + 176, y - 1088, true);
    generator(x - 144, y - 1088, false);
    m.instance_destroy();
}

// A room of 10 by 10 cells with a recess four cells wide and two deep on each side, 132 cells in
// all, again centred on x + 16.
void build_captains_office(FloorMaker& m) {
    World& w = m.world();
    m.styleb = 0;
    arm_generator_once(w);
    const double x = m.x, y = m.y;
    for (int k = 0; k < 10; ++k)
        for (int c = -5; c <= 4; ++c) lay(w, x + 32 * c + 16, y - 32 * k);
    static constexpr double kColumns[] = {-48, 16, -16, 48};
    // The main room's rows run from y - 288 to y, so these continue it directly above, and the
    // next line does so below.
    for (double c : kColumns) lay(w, x + c, y - 352), lay(w, x + c, y - 320);
    for (double c : kColumns) lay(w, x + c, y + 32), lay(w, x + c, y + 64);
    for (double c : {-208.0, -176.0, 176.0, 208.0})
        for (double r : {-192.0, -160.0, -128.0, -96.0}) lay(w, x + c, y + r);
    w.create<FloorMiddle>(x + 16, y - 128);
    w.create<LastIntro>(x + 16, y - 260);
    w.create<BigTV>(x + 16, y - 370);
    const double pillars[4][2] = {{-64, -208}, {-64, -64}, {80, -208}, {80, -64}};
    for (const auto& p : pillars) w.create<Wall>(x + p[0], y + p[1]);
    const double pots[4][2] = {{-56, -240}, {-56, -32}, {88, -240}, {88, -32}};
    for (const auto& p : pots)
        w.create<PlantPot>(x + p[0], y + p[1]);
    m.instance_destroy();
}
} // namespace

// Compares whole degrees instead of using a cosine, so a step is exactly one cell and positions
// stay on the grid. Wrapping makes -90 count as 270; a diagonal gives 0.
double grid_dx(double d) {
    const double a = wrap(round_even(d), 360.0);
    return a == 0 ? 1 : (a == 180 ? -1 : 0);
}
// y grows downwards, so 90 degrees, up, is -1.
double grid_dy(double d) {
    const double a = wrap(round_even(d), 360.0);
    return a == 90 ? -1 : (a == 270 ? 1 : 0);
}

void FloorMaker::create() {
    World& w = world();
    RngStreams& rs = streams(w);
    // Direction and style are drawn even where the lines below replace them, which keeps the
    // stream in step.
    direction = rs.rng_choose(S0, 0.0, 90.0, 180.0, 270.0);
    styleb = rs.rng_random(S0, 6) == 0 ? 1 : 0;
    const double area = cur_area(w), sub = cur_subarea(w);
    if (area == area::vault) styleb = 0;
    goal = 110;
    // The last assignment that applies wins: 110, then the generator's goal, then 90 for the menu,
    // then 1 for the tutorial.
    if (GenCont* g = w.first<GenCont>()) {
        goal = g->goal;
        if (area == area::palace && sub == 3) {
            direction = 90;
            styleb = 0;
        }
    }
    if (w.exists<MenuGen>()) goal = 90;
    if (tutorial_pending(w)) goal = 1;
    lay(w, x, y);
    // Ends this walker inside create(), unlike the palace hall, which waits for the first step.
    if (area == area::headquarters && sub == 3 && w.exists<GenCont>()) build_captains_office(*this);
}

void FloorMaker::step() {
    World& w = world();
    const double area = cur_area(w), sub = cur_subarea(w);
    if (area == area::palace && sub == 3 && w.exists<GenCont>()) {
        build_seat_hall(*this);
        return;
    }
    // Tested before moving, and by each walker on its own step. With a goal of 110 they stop from
    // 111 floors on, and each one that is far enough out leaves a rad chest, except in the menu.
    if (w.count<Floor>() > goal) {
        if (far(*this)) {
            lay(w, x, y);
            if (!w.exists<MenuGen>()) w.create<RadChest>(x + 16, y + 16);
        }
        instance_destroy();
        return;
    }
    scrMakeFloor(*this);
    // Also reached when the walker ended during this step, so the generator still gets its full
    // delay.
    arm_generator(w);
}

void scrMakeFloor(FloorMaker& m) {
    World& w = m.world();
    const double area = cur_area(w), sub = cur_subarea(w);
    m.x += 32 * grid_dx(m.direction);
    m.y += 32 * grid_dy(m.direction);
    lay_cells(m, area, sub);

    // Always drawn, even if the area's own list replaces it just below.
    double turn = choose(w, kTurnDefault);
    if (area == area::frozen_city) {
        // The side is picked first because the list has one slot for it: 12 of 15 draws go
        // straight, 2 back and 1 aside.
        const double t = streams(w).rng_choose(S0, 90.0, -90.0);
        const double list5[] = {0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 180, 180, t};
        turn = choose(w, list5);
    } else if (auto own = area_row(area).turns; !own.empty()) {
        turn = choose(w, own);
    }
    m.direction = wrap(m.direction + turn, 360.0);
    const bool side_turn = turn == 90 || turn == -90;

    // The draws are made only after a side turn in the labs, so elsewhere they leave the stream
    // alone. When servers come, each of the four corners gets one 3 times in 4.
    if (area == area::labs && side_turn && chance(w, 1, 2)) {
        lay_shape(w, m.x, m.y, kR3);
        if (chance(w, 1, 3)) {
            const double spots[4][2] = {{-16, -16}, {48, -16}, {-16, 48}, {48, 48}};
            for (const auto& s : spots)
                if (chance(w, 3, 4)) w.create<Server>(m.x + s[0], m.y + s[1]);
        }
    }
    // Weapon chests mark dead ends and, in the scrapyard and cursed caves, side turns too. The
    // crib gets the floor but no chest.
    if ((turn == 180 || (side_turn && (area == area::scrapyard || area == area::cursed_caves))) && far(m)) {
        lay(w, m.x, m.y);
        if (area != area::crib) w.create<WeaponChest>(m.x + 16, m.y + 16);
    }
    // Comes last because it may destroy the walker, and because a new walker starts from the final
    // position.
    end_and_branch(m, area_row(area));
}

} // namespace hvx
