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
#include "engine/gmath.h"
#include "engine/value.h"
#include "render/mus_cont.h"
#include "run/game_cont.h"
#include "support/game_process.h"
#include "world/vault.h"

#include <gtest/gtest.h>

#include <map>
#include <regex>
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
    bool names_killer = true;        // a hit that names one is expected
    std::vector<std::string> silent = {}; // kinds whose hits never name themselves
};

const std::vector<Area>& areas() {
    static const std::vector<Area> list{
        {6, 5, {"Freak", "ExploFreak", "Necromancer"}, {"sprFreak1", "sprExploFreak", "sprRhinoFreak", "sprNecromancer", "sprTurret"}},
        {7, 5, {"Guardian", "DogGuardian", "Exploguardian"}, {"sprGuardian", "sprDogGuardian", "sprExploguardian"}},
        {101, 5, {"Crab", "BoneFish"}, {"sprCrab", "sprBoneFish"}},
        {102, 5, {"Turtle"}, {}, false, {"sprTurtle"}},
        {103, 4, {"Jock", "FireBaller", "Molefish"}, {"sprJock", "sprFireBaller", "sprSuperFireBaller", "sprMolefish", "sprMolesarge"}},
        {105, 2, {"JungleFly", "JungleBandit"}, {"sprJungleFly", "sprMaggot"}, false, {"sprJungleBandit"}},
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

// A floor spot `d` px from (x, y), in plain sight of it, where the player's body fits.
bool place_near(World& w, Player& p, double x, double y, double d) {
    for (double dir = 0; dir < 360; dir += 15) {
        const double tx = x + lengthdir_x(d, dir), ty = y + lengthdir_y(d, dir);
        if (!w.collision_point(tx, ty, Floor::static_type())) continue;
        if (w.collision_line(tx, ty, x, y, Wall::static_type())) continue;
        if (!w.place_free(p, tx, ty)) continue;
        p.x = tx, p.y = ty;
        p.speed = 0;
        return true;
    }
    return false;
}

TEST(LateAreasScenario, EachAreasOwnKindsHurtThePlayerAndFallToTheRobot) {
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
        const std::set<double> ours = sprites_named(a.looks), silent = sprites_named(a.silent);

        // First the player stands beside one of them and takes what comes.
        enemy* near = nullptr;
        for (const std::string& k : a.kinds)
            for (const double d : {70.0, 50.0, 100.0})
                w.with<enemy>([&](enemy& e) {
                    if (!near && e.object_type().name == k && place_near(w, *p, e.x, e.y, d)) near = &e;
                });
        ASSERT_NE(near, nullptr);
        bool hurt = false;
        double hp = p->hp;
        for (int f = 0; f < 1500 && !hurt; ++f) {
            const double last = p->last_hit;
            g.frame();
            if (p->hp < hp) {
                if (p->last_hit != last) EXPECT_FALSE(silent.count(p->last_hit)) << "names no killer";
                // Those that name none leave -1 or what was there.
                hurt = a.silent.empty() ? ours.count(p->last_hit) > 0 : (p->last_hit == -1 || p->last_hit == last);
            }
            hp = p->hp;
        }
        EXPECT_TRUE(hurt) << "its kinds hurt the player";

        // Then the robot plays on: kills and rads rise.
        Bot bot(1);
        const double kills0 = g.run().kills;
        double rads = 0;
        for (int f = 0; f < 4000 && !(g.run().kills > kills0 + 2 && rads > 0); ++f) {
            w.input.begin_frame();
            bot.feed(w);
            w.step_frame();
            p = g.player();
            ASSERT_NE(p, nullptr);
            if (g.run().area != a.area) break; // cleared: the robot went on
            rads = std::max(rads, g.run().rad + (g.run().level - 1) * 60);
            if (f % 100 == 99)
                w.with<enemy>([&](enemy& e) {
                    EXPECT_FALSE(w.place_meeting(e, e.x, e.y, Wall::static_type()))
                        << e.object_type().name << " in a wall";
                });
        }
        EXPECT_GT(g.run().kills, kills0 + 2);
        EXPECT_GT(rads, 0);
    }
}

// The program itself: its world dump early on, and the robot's summary.
TEST(LateAreasScenario, TheProgramPlaysEachArea) {
    for (const Area& a : areas()) {
        SCOPED_TRACE(a.area);
        TempDir dir;
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        const std::string dump = dir.file("world.json");
        auto play = [&](int frames) {
            return run_game_process("--headless --start-run 1 --area " + number_text(a.area) + " --subarea 1 --seed " +
                                    std::to_string(a.seed) + " --bot --frames " + std::to_string(frames) +
                                    " --data-dir " + quote(dir.path().string()) + " --dump-world " + quote(dump));
        };
        const RunResult early = play(120);
        ASSERT_EQ(early.exit_code, 0) << early.output;
        const Value world = value_parse(read_file(dump)).value_or(Value());
        std::map<std::string, int> n;
        double area = -1;
        for (const Value& i : world["instances"]) {
            n[i["type"].get<std::string>()] += 1;
            if (i["type"] == "GameCont") area = i["fields"]["area"].get<double>();
        }
        EXPECT_EQ(area, a.area);
        for (const std::string& k : a.kinds) EXPECT_GT(n[k], 0) << k;

        const RunResult r = play(900);
        ASSERT_EQ(r.exit_code, 0) << r.output;
        std::smatch m;
        ASSERT_TRUE(std::regex_search(r.output, m, std::regex("bot: [^\n]*kills (\\d+)"))) << r.output;
        EXPECT_GT(std::stoi(m[1]), 0) << m[0];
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
    // Beside the crown, in sight of them all.
    if (const CrownPed* ped = w.first<CrownPed>()) p->x = ped->x, p->y = ped->y + 24;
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
