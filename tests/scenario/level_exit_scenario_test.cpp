// A whole run's level end: 1-1's enemies killed, their last body settles,
// the portal opens, the player goes in and 1-2 begins; the program is closed, started
// again in the same data folder, the run continued with YES: the same
// player at the same 1-2, and the weapon that rode the portal lies there.
#include "core/uber_cont.h"
#include "flow/make_game.h"
#include "run/exit_fixture.h"
#include "run/gen_cont.h"
#include "run/snapshot_fixture.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_names.h"
#include "world/chests.h"
#include "world/drops.h"
#include "world/props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <tuple>
#include <vector>

namespace hvx::test {
namespace {

using Layout = std::vector<std::tuple<std::string, double, double>>;

// What makes a level the level it is: the tiles where they were made, and
// the floor cell each enemy, chest and prop was made in (chests drift off a
// push from the runtime's own random source, and bandits wait on them).
Layout layout(World& w) {
    Layout out;
    for (const TypeInfo* t : {&Floor::static_type(), &Wall::static_type()})
        w.with(*t, [&](Instance& i) { out.emplace_back(i.object_name(), i.xstart, i.ystart); });
    const auto cell = [](double v) { return std::floor((v - 16) / 32); };
    for (const TypeInfo* t : {&enemy::static_type(), &chestprop::static_type(), &prop::static_type()})
        w.with(*t, [&](Instance& i) { out.emplace_back(i.object_name(), cell(i.xstart), cell(i.ystart)); });
    return out;
}

TEST(LevelExitScenario, ClearedLevelLeavesByThePortalAndTheRunContinuesAtTheNextStart) {
    constexpr std::uint32_t kSeed = 31337;
    ExitLevel run(kSeed, false);
    World& w = run.w();
    ASSERT_EQ(run.gc->area, 1);
    ASSERT_EQ(run.gc->subarea, 1);
    Player& p = *run.p;
    p.hp = 6;
    p.ammo = {999, 44, 3, 0, 0, 0};
    run.gc->rad = 25;
    drop_globals(w).party_gun_dropped = 1;

    // Every enemy falls, and so does what hatches from their nests (the boss
    // director, not built yet, is taken away); 30 frames after the last
    // body comes to rest the exit opens.
    ASSERT_TRUE(w.exists<enemy>());
    w.destroy_all(WantBoss::static_type(), false);
    long last_settled = -1;
    std::vector<InstId> resting;
    const int opened = run.until([&] {
        w.with<enemy>([](enemy& e) { e.hp = 0; });
        w.with<Corpse>([&](Corpse& c) {
            if (c.image_speed != 0 || std::find(resting.begin(), resting.end(), c.id) != resting.end()) return;
            resting.push_back(c.id);
            last_settled = w.frame();
        });
        return run.portal() != nullptr;
    });
    ASSERT_GT(opened, 0);
    EXPECT_FALSE(w.exists<enemy>());
    EXPECT_GT(run.gc->kills, 0);
    EXPECT_EQ(w.frame() - last_settled, 30);
    Portal* pt = run.portal();
    const double x = pt->x, y = pt->y;
    run.until([&] { return pt->is_open(); });
    // A weapon lies in the portal's way.
    w.destroy_all(WepPickup::static_type(), false);
    WepPickup* rider = WepPickup::drop(w, x, y, weapon::triple_machinegun, 0, 0);
    run.gw.frame();
    ASSERT_TRUE(rider->persistent);

    // The walk in: 3 px a frame toward the portal until the pull takes over.
    const int walked = run.until([&] {
        if (p.mask_index == run.spr("mskNone")) return true;
        const double d = point_distance(p.x, p.y, pt->x, pt->y);
        if (d > 0) {
            p.x += (pt->x - p.x) / d * std::min(3.0, d);
            p.y += (pt->y - p.y) / d * std::min(3.0, d);
        }
        return false;
    });
    ASSERT_GE(walked, 0);
    Value player_then, run_then;
    const int ended = run.until([&] {
        if (run.gc->subarea != 2) return false;
        player_then = Player::fields().write(p);
        run_then = GameCont::fields().write(*run.gc);
        return true;
    });
    EXPECT_EQ(ended, 50) << "31 frames to the closing, 19 more";
    ASSERT_TRUE(run.gw.finish_level());
    const Layout level_1_2 = layout(w);
    ASSERT_FALSE(level_1_2.empty());
    // The weapon came along to the spawn point.
    ASSERT_EQ(w.count<WepPickup>(), 1);
    EXPECT_EQ(w.first<WepPickup>()->wep, weapon::triple_machinegun);
    EXPECT_TRUE(w.first<WepPickup>()->visible);
    const std::string dir = run.dir.path().string();
    ASSERT_TRUE(std::filesystem::exists(run.dir.file("gamestate.dat")));
    const std::string snapshot = read_file(run.dir.file("gamestate.dat"));
    EXPECT_EQ(snapshot_text(snapshot, 6), Value::array({weapon::triple_machinegun}));
    EXPECT_EQ(snapshot_text(snapshot, 1)["hp"], 6);

    // The program is closed here; the next start offers the run.
    GameWorld next(dir, nullptr, kSeed);
    next.world.sprites = &shipped_sprites();
    next.start();
    next.frames(2);
    ASSERT_TRUE(next.world.exists<MakeGame>());
    next.frame_with([](InputState& in) {
        in.pad_connect(true);
        in.pad_down(gp::face1);
    });
    ASSERT_EQ(next.world.count<Player>(), 1);
    ASSERT_EQ(next.world.count<GameCont>(), 1);
    EXPECT_EQ(next.uc()->continued_run, 1);
    EXPECT_EQ(next.g()._KeyCont.players, 1);
    EXPECT_EQ(Player::fields().write(*next.world.first<Player>()), player_then);
    EXPECT_EQ(GameCont::fields().write(*next.world.first<GameCont>()), run_then);
    EXPECT_EQ(next.g().rng.seed(), kSeed);
    EXPECT_EQ(drop_globals(next.world).party_gun_dropped, 1) << "the calendar day's gun stays dropped";
    ASSERT_TRUE(next.finish_level());
    EXPECT_EQ(layout(next.world), level_1_2) << "the floors, walls and enemies of the unbroken run";
    ASSERT_EQ(next.world.count<WepPickup>(), 1);
    const WepPickup& back = *next.world.first<WepPickup>();
    EXPECT_EQ(back.wep, weapon::triple_machinegun);
    EXPECT_TRUE(back.visible);
    EXPECT_FALSE(back.persistent);
    EXPECT_EQ(back.name, "TRIPLE MACHINEGUN");
}

} // namespace
} // namespace hvx::test
