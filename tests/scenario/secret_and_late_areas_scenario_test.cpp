// The labs, the palace and the secret areas played by the robot on booted
// games with the tutorial done: their own kinds stand in the level, hurt
// the player, die and give kills and rads, and none ends inside a wall. The
// real program plays the same levels to their world dump. A booted vault
// with four statues releases crown guardians that fight, teleport and die,
// the last death cueing the music.
#include "app/bot.h"
#include "bosses/boss_game.h"
#include "core/utils.h"
#include "enemies/guardians.h"
#include "enemies/kinds.h"
#include "engine/value.h"
#include "render/mus_cont.h"
#include "run/game_cont.h"
#include "support/game_process.h"
#include "world/vault.h"

#include <gtest/gtest.h>

#include <map>
#include <set>
#include <string>
#include <vector>

namespace hvx::test {
namespace {

struct Area {
    double area;
    std::uint32_t seed;
    std::vector<std::string> kinds;  // that the level must hold at its start
    std::vector<std::string> looks;  // sprite name prefixes that name one of them as a killer
    bool names_killer = true;        // false: its hits record none
};

const std::vector<Area>& areas() {
    static const std::vector<Area> list{
        {6, 5, {"Freak", "ExploFreak", "Necromancer"}, {"sprFreak1", "sprExploFreak", "sprRhinoFreak", "sprNecromancer", "sprTurret"}},
        {7, 5, {"Guardian", "DogGuardian", "Exploguardian"}, {"sprGuardian", "sprDogGuardian", "sprExploguardian"}},
        {101, 5, {"Crab", "BoneFish"}, {"sprCrab", "sprBoneFish"}},
        {102, 5, {"Turtle"}, {}, false},
        {103, 4, {"Jock", "FireBaller", "Molefish"}, {"sprJock", "sprFireBaller", "sprSuperFireBaller", "sprMolefish", "sprMolesarge"}},
        {105, 2, {"JungleFly", "JungleBandit"}, {"sprJungleFly", "sprMaggot"}, false},
    };
    return list;
}

std::map<std::string, int> census(World& w) {
    std::map<std::string, int> n;
    w.with<enemy>([&](enemy& e) { n[e.object_type().name] += 1; });
    return n;
}

std::set<double> sprites_named(const std::vector<std::string>& prefixes) {
    std::set<double> out;
    play_sprites().for_each([&](const SpriteInfo& s) {
        for (const std::string& p : prefixes)
            if (s.name.rfind(p, 0) == 0) out.insert(s.number);
    });
    return out;
}

TEST(LateAreasScenario, TheRobotMeetsEachAreasOwnKinds) {
    for (const Area& a : areas()) {
        SCOPED_TRACE(a.area);
        BossGame g(a.area, 1, 0, a.seed);
        World& w = g.w();
        Player* p = g.player();
        ASSERT_NE(p, nullptr);
        ASSERT_EQ(g.run().area, a.area);
        auto start = census(w);
        std::string held;
        for (const auto& [k, n] : start) held += k + " " + std::to_string(n) + ", ";
        for (const std::string& k : a.kinds) EXPECT_GT(start[k], 0) << k << " in " << held;
        p->hp = p->max_hp = 100000; // the robot must not die and restart at 1-1
        const std::set<double> ours = sprites_named(a.looks);
        Bot bot(1);
        bool hurt = false, named = false;
        double hp = p->hp;
        const double kills0 = g.run().kills;
        double rads = 0;
        for (int f = 0; f < 4000 && !(hurt && g.run().kills > kills0 + 2 && rads > 0); ++f) {
            w.input.begin_frame();
            bot.feed(w);
            const double last = p->last_hit;
            w.step_frame();
            p = g.player();
            ASSERT_NE(p, nullptr);
            ASSERT_EQ(g.run().area, a.area) << "still the same level";
            rads = std::max(rads, g.run().rad + (g.run().level - 1) * 60);
            if (p->hp < hp) {
                hurt = true;
                if (ours.count(p->last_hit)) named = true;
                if (!a.names_killer && p->last_hit != last) EXPECT_FALSE(ours.count(p->last_hit));
            }
            hp = p->hp;
        }
        EXPECT_TRUE(hurt) << "its kinds hurt the player";
        if (a.names_killer) EXPECT_TRUE(named) << "and name themselves";
        EXPECT_GT(g.run().kills, kills0 + 2);
        EXPECT_GT(rads, 0);
        w.with<enemy>([&](enemy& e) {
            EXPECT_FALSE(w.place_meeting(e, e.x, e.y, Wall::static_type())) << e.object_type().name << " in a wall";
        });
    }
}

// The program itself, read back from its world dump.
TEST(LateAreasScenario, TheProgramPlaysEachAreaToItsDump) {
    for (const Area& a : areas()) {
        SCOPED_TRACE(a.area);
        TempDir dir;
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        const std::string dump = dir.file("world.json");
        const RunResult r = run_game_process("--headless --start-run 1 --area " + number_text(a.area) +
                                             " --subarea 1 --seed " + std::to_string(a.seed) +
                                             " --bot --frames 450 --data-dir " + quote(dir.path().string()) +
                                             " --dump-world " + quote(dump));
        ASSERT_EQ(r.exit_code, 0) << r.output;
        const Value world = value_parse(read_file(dump)).value_or(Value());
        std::map<std::string, int> n;
        const Value* gc = nullptr;
        for (const Value& i : world["instances"]) {
            n[i["type"].get<std::string>()] += 1;
            if (i["type"] == "GameCont") gc = &i;
        }
        ASSERT_NE(gc, nullptr);
        EXPECT_EQ((*gc)["fields"]["area"].get<double>(), a.area) << r.output;
        int ours = 0;
        for (const std::string& k : a.kinds) ours += n[k];
        EXPECT_GT(ours, 0) << "its kinds are there";
        EXPECT_NE(r.output.find("bot: "), std::string::npos) << r.output;
    }
}

TEST(LateAreasScenario, TheVaultsBrokenStatuesReleaseCrownGuardiansAndTheLastDeathCuesTheMusic) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    BossGame g(1, 1);
    World& w = g.w();
    g.run().crownvisits = 3;
    g.run().area = 100, g.run().subarea = 1;
    g.run().level_end = 0;
    w.room_restart();
    g.frame();
    ASSERT_TRUE(g.gw->finish_level());
    ASSERT_EQ(g.run().area, 100);
    ASSERT_EQ(w.count<VaultStatue>(), 4);
    Player* p = g.player();
    ASSERT_NE(p, nullptr);
    p->hp = p->max_hp = 100000;
    w.first<VaultStatue>()->hp = 0;
    g.frame();
    g.frame();
    EXPECT_EQ(w.count<VaultStatue>(), 0) << "every statue breaks";
    ASSERT_EQ(w.count<CrownGuardian>(), 4);
    MusCont* music = w.first<MusCont>();
    ASSERT_NE(music, nullptr);
    bool faded = false, fired = false, hurt = false;
    const double hp = p->hp;
    for (int f = 0; f < 1500 && !(faded && fired && hurt); ++f) {
        g.frame();
        w.with<CrownGuardian>([&](CrownGuardian& c) {
            faded = faded || c.spr_idle == c.spr_fadein;
            fired = fired || c.sprite_index == c.spr_fire;
        });
        hurt = hurt || p->hp < hp;
    }
    EXPECT_TRUE(faded) << "they teleport";
    EXPECT_TRUE(fired);
    EXPECT_TRUE(hurt) << "and fight";
    while (w.count<CrownGuardian>() > 1) {
        w.first<CrownGuardian>()->hp = 0;
        g.frame();
        EXPECT_NE(music->alarm_[int(MusicCue::boss_cleared)], 1) << "not before the last";
    }
    w.first<CrownGuardian>()->hp = 0;
    g.frame();
    EXPECT_FALSE(w.exists<CrownGuardian>());
    EXPECT_EQ(music->alarm_[int(MusicCue::boss_cleared)], 1);
}

} // namespace
} // namespace hvx::test
