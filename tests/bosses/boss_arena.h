#pragma once
// A small real world for the area bosses: a square room of floor ringed by
// walls four cells thick (a spiralling body that breaks a few still meets
// the rest), the view over its middle, and a far patch for enemies that
// must stay alive out of everyone's way.
#include "enemies/enemy_fixture.h"
#include "run/tiles.h"

namespace hvx::test {

inline constexpr double kArenaX = 10016, kArenaY = 10016;

struct BossArena : EnemyWorld {
    double half;

    explicit BossArena(double loops = 0, double half_size = 320, std::uint32_t seed = 5)
        : EnemyWorld(seed), half(half_size) {
        gc->loops = loops;
        floor(kArenaX - half, kArenaY - half, kArenaX + half, kArenaY + half);
        const double in = half, out = half + 64;
        for (double x = kArenaX - out; x < kArenaX + out; x += 16)
            for (double y = kArenaY - out; y < kArenaY + out; y += 16)
                if (x < kArenaX - in || x >= kArenaX + in || y < kArenaY - in || y >= kArenaY + in)
                    wall(x, y);
        floor(20000, 20000, 20320, 20320);
        w.view_x = kArenaX - 160;
        w.view_y = kArenaY - 120;
    }
    // A player too sturdy to fall, standing at (x, y).
    Player& sturdy(double x, double y) {
        Player& p = player(x, y);
        p.hp = p.max_hp = 1e9;
        return p;
    }
    // A wall across the room at x, from top to bottom.
    void divide(double x) {
        for (double y = kArenaY - half; y < kArenaY + half; y += 16)
            wall(x, y);
    }
    // Frames until the condition holds; -1 when it did not within `limit`.
    template <class F> int until(F&& cond, int limit = 2000) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return i;
            frame();
        }
        return cond() ? limit : -1;
    }
};

} // namespace hvx::test
