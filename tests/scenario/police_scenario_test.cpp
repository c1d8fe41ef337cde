// The police in whole games, seed 7, on a save that has done the tutorial:
// the real program at the headquarters and in area 0 of loop 1, read back
// from its world dump, and a booted game at 1-1 of loop 1 where thinning
// the level calls the portals and a police death the van, which carries the
// player to the headquarters.
#include "support/build_paths.h"
#include "support/game_process.h"
#include "bosses/boss_game.h"
#include "enemies/kinds.h"
#include "enemies/police.h"
#include "enemies/popo_freak.h"
#include "core/uber_cont.h"
#include "player/ids.h"
#include "engine/value.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "scenario/world_census.h"

#include <gtest/gtest.h>

#include <set>

#include <map>

namespace hvx::test {
namespace {

// The real program, its world at the end of a headless run.
struct Program {
    TempDir dir;
    Program() { write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})"); }
    Value run(const std::string& args, int frames, const std::string& input = "") {
        std::string extra;
        if (!input.empty()) {
            write_file(dir.file("in.txt"), input);
            extra = " --input " + dir.file("in.txt");
        }
        const std::string dump = dir.file("world.json");
        const RunResult r = run_game_process("--headless --seed 7 --frames " + std::to_string(frames) + " --data-dir " +
                                             dir.path().string() + " --dump-world " + dump + " " + args + extra);
        EXPECT_EQ(r.exit_code, 0) << r.output;
        return value_parse(read_file(dump)).value_or(Value());
    }
};

int police(std::map<std::string, int>& n) {
    return n["Grunt"] + n["EliteGrunt"] + n["Inspector"] + n["EliteInspector"] + n["Shielder"] + n["EliteShielder"];
}

// A player who stands still with a loaded weapon is never shot; once it
// walks, the units wake and fire.
TEST(PoliceScenario, TheHeadquartersHoldFireUntilThePlayerMoves) {
    Program prog;
    const std::string at = "--start-run 1 --area 106 --subarea 1";
    const Value still = prog.run(at, 400);
    auto n = census(still);
    EXPECT_GE(police(n), 4);
    const Value* p = first_of(still, "Player");
    ASSERT_NE(p, nullptr);
    EXPECT_EQ((*p)["fields"]["hp"], (*p)["fields"]["max_hp"]) << "300 frames and more of standing still";

    // From frame 400 it walks back and forth.
    std::string walk;
    for (int f = 400; f < 800; f += 40) walk += std::to_string(f) + " key down D\n" + std::to_string(f + 20) +
                                               " key up D\n" + std::to_string(f + 20) + " key down A\n" +
                                               std::to_string(f + 40) + " key up A\n";
    const Value walked = prog.run(at, 800, walk);
    const Value* q = first_of(walked, "Player");
    const bool hurt = !q || (*q)["fields"]["hp"].get<double>() < (*q)["fields"]["max_hp"].get<double>();
    int ready = 0;
    for (const Value& i : walked["instances"])
        if (i.contains("fields") && i["fields"].contains("freeze") && i["fields"]["freeze"].get<double>() > 40) ++ready;
    EXPECT_GT(ready, 0) << "the walk filled their meters";
    EXPECT_TRUE(hurt) << "and they fired";
}

TEST(PoliceScenario, AreaZerosPortalsCloseReleaseTheirSquadsAndGo) {
    Program prog;
    const std::string at = "--start-run 1 --area 0 --subarea 1 --loop 1";
    auto early = census(prog.run(at, 60));
    EXPECT_EQ(early["ROVUSpawn"], 6);
    EXPECT_EQ(police(early), 0);
    auto late = census(prog.run(at, 400));
    EXPECT_EQ(late["ROVUSpawn"], 0) << "every portal closed and went";
    EXPECT_GE(police(late) + late["CorpseActive"] + late["Corpse"], 6) << "each released its squad";
    EXPECT_GE(police(late), 6);
}

TEST(PoliceScenario, ThinningCallsThePortalsAPoliceDeathTheVanAndTheVanGoesToTheHeadquarters) {
    BossGame g(1, 1, 1);
    World& w = g.w();
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    p->hp = p->max_hp = 100000;
    ASSERT_EQ(w.count<WantPopo>(), 1);
    ASSERT_EQ(w.count<WantVan>(), 1);
    // Thinned one by one, one bandit kept so the exit stays shut.
    ASSERT_GE(g.gw->until([&] {
        if (w.exists<ROVUSpawn>()) return true;
        std::vector<enemy*> left;
        w.with<enemy>([&](enemy& e) { left.push_back(&e); });
        if (left.size() > 1) left.back()->hp = 0;
        return false;
    }, 400), 0);
    EXPECT_EQ(w.count<ROVUSpawn>(), 2);
    ASSERT_GE(g.gw->until([&] { return !w.exists<ROVUSpawn>(); }, 200), 0);
    int units = 0;
    w.with<enemy>([&](enemy& e) { units += e.team == team::police; });
    ASSERT_GE(units, 1);
    EXPECT_EQ(w.first<WantVan>()->canspawn, 0);
    w.with<enemy>([&](enemy& e) {
        if (e.team == team::police && units > 0) e.hp = 0, units = -1;
    });
    ASSERT_GE(g.gw->until([&] { return w.exists<VanSpawn>(); }, 10), 0) << "the death armed the van";
    ASSERT_GE(g.gw->until([&] { return w.exists<Van>(); }, 200), 0);
    Van& v = *w.first<Van>();
    const InstId van = v.id;
    // The grunts the van lets out, counted as they come: one may fall at once
    // to whatever else the level holds.
    std::set<InstId> grunts_before, grunts_since;
    w.with<Grunt>([&](Grunt& u) { grunts_before.insert(u.id); });
    auto watch = [&](int n) {
        for (int i = 0; i < n; ++i) {
            g.frames(1);
            w.with<Grunt>([&](Grunt& u) {
                if (!grunts_before.count(u.id)) grunts_since.insert(u.id);
            });
        }
    };
    // Too early: the doors are shut.
    watch(20);
    p->x = v.x, p->y = v.y, p->speed = 0;
    g.gw->frame_with([](InputState& in) { in.key_down('E'); });
    g.gw->frame_with([](InputState& in) { in.key_up('E'); });
    EXPECT_TRUE(w.find(van)) << "not boardable while it drives";
    EXPECT_EQ(g.run().area, area::desert);
    watch(50 - 22);
    EXPECT_EQ(grunts_since.size(), 4u) << "3 + loops grunts, and more beside them";
    p->x = v.x, p->y = v.y, p->speed = 0;
    g.gw->frame_with([](InputState& in) { in.key_down('E'); });
    g.gw->frame_with([](InputState& in) { in.key_up('E'); });
    EXPECT_FALSE(w.find(van)) << "boarded between frames 40 and 85";
    EXPECT_EQ(g.run().area, area::headquarters);
    ASSERT_GE(g.gw->until([&] { return w.exists<GenCont>(); }, 400), 0) << "the exit took it";
    ASSERT_TRUE(g.gw->finish_level());
    EXPECT_EQ(g.run().area, area::headquarters);
    EXPECT_EQ(g.run().subarea, 1);
}

// ROGUE's own statistic counts the elites that wake everyone, and freaks.
TEST(PoliceScenario, RoguesPoliceKillsCountTheElitesAndTheFreaks) {
    BossGame g(106, 1);
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    p->race = character::rogue;
    struct Row {
        const TypeInfo& kind;
        double counted;
    };
    const Row kRows[] = {{EliteGrunt::static_type(), 1},    {EliteInspector::static_type(), 1},
                         {EliteShielder::static_type(), 0}, {Grunt::static_type(), 0},
                         {Shielder::static_type(), 0},      {PopoFreak::static_type(), 1}};
    for (const Row& r : kRows) {
        SCOPED_TRACE(r.kind.name);
        const double before = g.uc().ctot_uniq[12];
        g.w().create_instance(r.kind, p->x + 200, p->y)->instance_destroy();
        EXPECT_EQ(g.uc().ctot_uniq[12], before + r.counted);
    }
}

} // namespace
} // namespace hvx::test
