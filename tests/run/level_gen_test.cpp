// Whole levels built by a real world stepping frames.
#include "support/build_paths.h"
#include "enemies/enemy.h"
#include "engine/gfx/renderer.h"
#include "level_fixture.h"
#include "run/floor_maker.h"
#include "run/tiles.h"
#include "world/chests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdlib>
#include <cmath>
#include <cstdio>
#include <queue>
#include <set>
#include <string>

namespace hvx::test {
namespace {

struct AreaCase {
    double area, subarea;
};
// Every area with a plan, with the sub-level that has its own rules where there is one.
constexpr AreaCase kAreas[] = {{1, 1},   {1, 2},   {2, 1},   {3, 1},   {3, 3},   {4, 1},   {5, 1},   {5, 3},
                               {6, 1},   {7, 1},   {7, 3},   {0, 1},   {100, 1}, {101, 1}, {102, 1}, {103, 1},
                               {104, 1}, {105, 1}, {106, 1}, {106, 3}, {107, 1}};

std::string digest_hex(World& w) {
    char buf[32];
    std::snprintf(buf, sizeof buf, "%016llx", static_cast<unsigned long long>(level_digest(w)));
    return buf;
}

// Plain floor cells whose every 16-px quarter lies off the walkable area
// reached from the spawn point (walkable: floor-covered and wall-free).
// Named exception: broken-wall floors (FloorExplo). A clearing that lives on
// after generation (the labs' techno-mancers make six at random points)
// keeps breaking the walls that its own broken floors put up, and can leave
// pockets of them walled off or joined only at a corner.
int unreachable_floors(World& w) {
    auto key = [](double x, double y) {
        return (static_cast<long long>(std::floor(x / 16)) << 32) ^ (static_cast<long long>(std::floor(y / 16)) & 0xffffffff);
    };
    std::set<long long> walkable, seen;
    w.with<Floor>([&](Floor& f) {
        const double size = f.is<FloorExplo>() ? 16 : 32;
        for (double dx = 0; dx < size; dx += 16)
            for (double dy = 0; dy < size; dy += 16)
                if (!w.collision_point(f.x + dx + 8, f.y + dy + 8, Wall::static_type()))
                    walkable.insert(key(f.x + dx, f.y + dy));
    });
    std::queue<std::pair<double, double>> todo;
    todo.push({kOriginX, kOriginY});
    seen.insert(key(kOriginX, kOriginY));
    while (!todo.empty()) {
        auto [x, y] = todo.front();
        todo.pop();
        const double step[4][2] = {{16, 0}, {-16, 0}, {0, 16}, {0, -16}};
        for (const auto& s : step) {
            const long long k = key(x + s[0], y + s[1]);
            if (walkable.count(k) && seen.insert(k).second) todo.push({x + s[0], y + s[1]});
        }
    }
    int lost = 0;
    w.with<Floor>([&](Floor& f) {
        if (f.is<FloorExplo>()) return;
        const double size = 32;
        bool reached = false;
        for (double dx = 0; dx < size; dx += 16)
            for (double dy = 0; dy < size; dy += 16) reached = reached || seen.count(key(f.x + dx, f.y + dy));
        if (!reached) ++lost;
    });
    return lost;
}

bool has_enemy_block(double area, double subarea) {
    if (area == 0 || area == 100 || area == 107) return false;
    if ((area == 7 || area == 106) && subarea == 3) return false;
    return true;
}

TEST(LevelGen, SameSeedSameLevelDifferentSeedsDiffer) {
    for (const auto& c : {AreaCase{1, 1}, AreaCase{3, 3}, AreaCase{106, 1}}) {
        Level a = build_level(42, c.area, c.subarea);
        Level b = build_level(42, c.area, c.subarea);
        Level other = build_level(43, c.area, c.subarea);
        ASSERT_TRUE(a.result.finished && b.result.finished && other.result.finished);
        EXPECT_EQ(level_json(*a.world), level_json(*b.world));
        EXPECT_EQ(level_digest(*a.world), level_digest(*b.world));
        EXPECT_NE(level_digest(*a.world), level_digest(*other.world)) << c.area;
    }
}

// Fixed digests: a change to generation must change one of these on purpose.
TEST(LevelGen, GoldenDigests) {
    struct Golden {
        std::uint32_t seed;
        double area, subarea, loops;
        const char* digest;
    };
    static constexpr Golden kGolden[] = {
#include "level_golden.inc"
    };
    for (const auto& g : kGolden) {
        Level l = build_level(g.seed, g.area, g.subarea, g.loops);
        ASSERT_TRUE(l.result.finished);
        EXPECT_EQ(digest_hex(*l.world), g.digest)
            << "seed " << g.seed << " level " << g.area << "-" << g.subarea << " loop " << g.loops;
    }
}

// Prints the current digests in the golden table's format.
TEST(LevelGen, DISABLED_PrintGoldenDigests) {
    for (std::uint32_t seed : {1u, 777u, 123456789u})
        for (const auto& c : kAreas)
            for (double loops : {0.0, 1.0}) {
                Level l = build_level(seed, c.area, c.subarea, loops);
                std::printf("{%uu, %g, %g, %g, \"%s\"},\n", seed, c.area, c.subarea, loops, digest_hex(*l.world).c_str());
            }
}

// Many seeds in every area: each level finishes, passes its floor goal,
// keeps every floor reachable and has enemies where the area has them.
TEST(LevelGen, ManySeedsEveryArea) {
    const auto started = std::chrono::steady_clock::now();
    for (const auto& c : kAreas) {
        // 200 seeds per case (about 4,200 levels, under a minute); HVX_LEVEL_SEEDS=1000 runs the full set.
        const char* env = std::getenv("HVX_LEVEL_SEEDS");
        const int seeds = env ? std::max(1, std::atoi(env)) : 200;
        for (int s = 0; s < seeds; ++s) {
            const std::uint32_t seed = 1000003u * (s + 1) + static_cast<std::uint32_t>(c.area * 7 + c.subarea);
            const double loops = s % 3 == 2 ? 1 : 0;
            Level l = build_level(seed, c.area, c.subarea, loops);
            const std::string where = "seed " + std::to_string(seed) + " level " + std::to_string(int(c.area)) + "-" +
                                      std::to_string(int(c.subarea)) + " loop " + std::to_string(int(loops));
            ASSERT_TRUE(l.result.finished) << where;
            World& w = *l.world;
            EXPECT_FALSE(w.exists<FloorMaker>()) << where;
            // The walk passed its goal: a walk that never does is cut off by
            // the 600-frame timeout, so every level must end well before it.
            EXPECT_LT(l.result.frames, GenCont::kWalkerTimeout) << where;
            int plain_floors = 0;
            w.with<Floor>([&](Floor& f) { plain_floors += f.is<FloorExplo>() ? 0 : 1; });
            // The fixed halls: the seat hall (376 cells, short of its goal of 420 by design) and the office.
            if (c.area == 7 && c.subarea == 3) {
                EXPECT_EQ(plain_floors, 376) << where;
            }
            if (c.area == 106 && c.subarea == 3) {
                EXPECT_EQ(plain_floors, 132) << where;
            }
            EXPECT_EQ(unreachable_floors(w), 0) << where;
            // Area 3-3's block runs 1 time in 10 per cell; 106 a level may be quiet by chance; the rest must have enemies.
            if (has_enemy_block(c.area, c.subarea)) {
                EXPECT_GT(w.count<enemy>(), 0) << where;
            } else if (c.area != 0 || loops == 0) {
                EXPECT_EQ(w.count<enemy>(), 0) << where;
            }
        }
    }
    const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - started).count();
    std::printf("levels in every area: %.2f s\n", seconds);
}

// Floors keep the default draw: a generated level shows them. The same
// frame with the floors hidden and shown differs over a floor tile.
TEST(LevelGen, TheLevelDrawsItsFloors) {
    Level l = build_level(1, 1, 1);
    World& w = *l.world;
    Renderer r(level_sprites(), ::hvx::source_assets_dir());
    r.attach(w);
    const Floor* f = w.first<Floor>();
    ASSERT_NE(f, nullptr);
    w.view_w = w.gui_w = 32;
    w.view_h = w.gui_h = 32;
    auto frame_with_floors = [&](bool shown) {
        w.with<Floor>([&](Floor& i) { i.visible = shown; });
        w.view_x = f->x;
        w.view_y = f->y;
        w.step_frame();
        return r.frame();
    };
    const Image hidden = frame_with_floors(false), shown = frame_with_floors(true);
    ASSERT_EQ(shown.px.size(), hidden.px.size());
    int changed = 0;
    for (std::size_t k = 0; k < shown.px.size(); ++k) changed += shown.px[k] != hidden.px[k];
    EXPECT_GT(changed, 32 * 32 / 2);
    r.detach();
}

} // namespace
} // namespace hvx::test
