// A whole run's level end, started as --start-run starts it: 1-1's enemies
// killed, their last body settles, the portal opens, the player walks in on
// scripted keys and 1-2 begins; the program is closed, started again in the
// same data folder, the run continued with YES: the same player at the same
// 1-2, and the weapon that rode the portal lies there.
#include "app/start_run.h"
#include "core/uber_cont.h"
#include "engine/gmath.h"
#include "enemies/bandit.h"
#include "flow/make_game.h"
#include "run/exit_fixture.h"
#include "run/gen_cont.h"
#include "run/snapshot_fixture.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_names.h"
#include "world/chests.h"
#include "world/corpse_active.h"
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

// An open floor spot some way from the player in one of the eight walking
// directions, with room for its body all the way there; the direction too.
struct Spot {
    double x = 0, y = 0, dir = -1;
};
Spot walk_target(World& w, const Player& p) {
    for (double d : {96.0, 80.0, 64.0})
        for (double dir = 0; dir < 360; dir += 45) {
            const double tx = p.x + lengthdir_x(d, dir), ty = p.y + lengthdir_y(d, dir);
            bool clear = w.collision_point(tx, ty, Floor::static_type()) != nullptr;
            for (double side : {-8.0, 0.0, 8.0}) {
                const double ox = lengthdir_x(side, dir + 90), oy = lengthdir_y(side, dir + 90);
                clear = clear && !w.collision_line(p.x + ox, p.y + oy, tx + ox, ty + oy, Wall::static_type());
            }
            if (clear) return {tx, ty, dir};
        }
    return {};
}

// The keys that walk toward a point, held while it is more than a step off.
std::vector<int> keys_toward(const Player& p, double x, double y) {
    std::vector<int> keys;
    if (x > p.x + 2) keys.push_back('D');
    if (x < p.x - 2) keys.push_back('A');
    if (y > p.y + 2) keys.push_back('S');
    if (y < p.y - 2) keys.push_back('W');
    return keys;
}

TEST(LevelExitScenario, ClearedLevelLeavesByThePortalAndTheRunContinuesAtTheNextStart) {
    constexpr std::uint32_t kSeed = 31337;
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    auto first = std::make_unique<GameWorld>(dir.path().string(), nullptr, kSeed);
    GameWorld& gw = *first;
    World& w = gw.world;
    w.sprites = &shipped_sprites();
    gw.start();
    ASSERT_GE(gw.until([&] { return start_run_ready(w); }), 0);
    LaunchOptions opts;
    opts.start_run = character::fish;
    start_run(w, opts);
    gw.frame();
    ASSERT_TRUE(gw.finish_level());
    gw.frames(2);
    GameCont* gc = game_cont(w);
    Player* p = find_local_player(w);
    ASSERT_TRUE(gc && p);
    ASSERT_EQ(gc->area, 1);
    ASSERT_EQ(gc->subarea, 1);
    p->hp = 6;
    gc->rad = 25;
    drop_globals(w).party_gun_dropped = 1;

    // Every enemy falls where it stands, and so does what hatches from their
    // nests; the boss director (not built yet) keeps the level open until one
    // last bandit falls at a spot the player can walk to.
    ASSERT_TRUE(w.exists<enemy>());
    ASSERT_TRUE(w.exists<WantBoss>());
    ASSERT_GE(gw.until([&] {
        w.with<enemy>([](enemy& e) { e.hp = 0; });
        bool settled = true;
        w.with<Corpse>([&](Corpse& c) { settled = settled && c.image_speed == 0; });
        return !w.exists<enemy>() && !w.exists<CorpseActive>() && settled;
    }, 900), 0);
    EXPECT_FALSE(w.exists<Portal>()) << "the director still counts as hostile";
    const Spot spot = walk_target(w, *p);
    ASSERT_GE(spot.dir, 0) << "no open floor in reach of the spawn";
    w.destroy_all(WantBoss::static_type(), false);
    w.create<Bandit>(spot.x, spot.y)->hp = 0;
    long last_settled = -1;
    std::vector<InstId> resting;
    const int opened = gw.until([&] {
        w.with<Corpse>([&](Corpse& c) {
            if (c.image_speed != 0 || std::find(resting.begin(), resting.end(), c.id) != resting.end()) return;
            resting.push_back(c.id);
            last_settled = w.frame();
        });
        return w.exists<Portal>();
    }, 300);
    ASSERT_GT(opened, 0);
    EXPECT_GT(gc->kills, 0);
    EXPECT_EQ(w.frame() - last_settled, 30) << "30 frames after the last body came to rest";
    Portal* pt = w.first<Portal>();
    EXPECT_LT(point_distance(pt->x, pt->y, spot.x, spot.y), 24) << "where the bandit fell";
    ASSERT_GE(gw.until([&] { return pt->is_open(); }, 120), 0);
    // A weapon lies in the portal's way.
    w.destroy_all(WepPickup::static_type(), false);
    WepPickup* rider = WepPickup::drop(w, pt->x, pt->y, weapon::triple_machinegun, 0, 0);
    gw.frame();
    ASSERT_TRUE(rider->persistent);

    // The walk in on the keys, until the touch takes the player's body.
    std::vector<int> held;
    const double no_body = sprite_named(w, "mskNone");
    const int walked = gw.until([&] {
        if (p->mask_index == no_body) return true;
        const std::vector<int> want = keys_toward(*p, pt->x, pt->y);
        w.input.begin_frame();
        for (int k : held)
            if (std::find(want.begin(), want.end(), k) == want.end()) w.input.key_up(k);
        for (int k : want)
            if (std::find(held.begin(), held.end(), k) == held.end()) w.input.key_down(k);
        held = want;
        w.step_frame();
        return false;
    }, 120);
    ASSERT_GE(walked, 0) << "the player never reached the portal";
    EXPECT_GT(walked, 3) << "it walked before the pull took it";
    gw.frame_with([&](InputState& in) {
        for (int k : held) in.key_up(k);
    });
    Value player_then, run_then;
    const int ended = gw.until([&] {
        if (gc->subarea != 2) return false;
        player_then = fields_write(*p);
        run_then = fields_write(*gc);
        return true;
    }, 120);
    ASSERT_GT(ended, 0) << "the portal ended the level";
    EXPECT_LT(ended, 31 + 30) << "the touch closes the portal 31 frames later, then its closing plays";
    ASSERT_TRUE(gw.finish_level());
    const Layout level_1_2 = layout(w);
    ASSERT_FALSE(level_1_2.empty());
    EXPECT_NE(p->mask_index, no_body) << "the next level gives the player its body back";
    EXPECT_TRUE(p->visible);
    // The weapon came along to the spawn point.
    ASSERT_EQ(w.count<WepPickup>(), 1);
    EXPECT_EQ(w.first<WepPickup>()->wep, weapon::triple_machinegun);
    EXPECT_TRUE(w.first<WepPickup>()->visible);
    ASSERT_TRUE(std::filesystem::exists(dir.file("gamestate.dat")));
    const std::string snapshot = read_file(dir.file("gamestate.dat"));
    EXPECT_EQ(snapshot_text(snapshot, 6), Value::array({weapon::triple_machinegun}));
    EXPECT_EQ(snapshot_text(snapshot, 1)["hp"], 6);
    EXPECT_EQ(snapshot_text(snapshot, 5)["race"], character::fish);
    first.reset(); // the program is closed here

    // The next start offers the run; YES continues it.
    GameWorld next(dir.path().string(), nullptr, kSeed);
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
    EXPECT_EQ(fields_write(*next.world.first<Player>()), player_then);
    EXPECT_EQ(fields_write(*next.world.first<GameCont>()), run_then);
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
    const Player& again = *find_local_player(next.world);
    EXPECT_EQ(again.race, character::fish);
    EXPECT_EQ(again.hp, 6);
    EXPECT_EQ(game_cont(next.world)->area, 1);
    EXPECT_EQ(game_cont(next.world)->subarea, 2);
}

} // namespace
} // namespace hvx::test
