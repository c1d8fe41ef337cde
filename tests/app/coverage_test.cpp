// The soak's coverage lines on a real run: a kill, an opened chest and a shot
// are counted, a level's end is neither a kill nor an opening, and every
// kind the game registers gets its line whether it came up or not.
#include "app/coverage.h"
#include "bosses/boss_game.h"
#include "enemies/bandit.h"
#include "enemies/ravens.h"
#include "weapons/weapon_table.h"
#include "world/weapon_chests.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

namespace hvx::test {
namespace {

struct Counted {
    BossGame g{1, 1, 0, 9};
    Coverage cov;
    void frames(int n) {
        for (int i = 0; i < n; ++i) g.frame(), cov.observe(g.w());
    }
    // The numbers of the line that starts so, or -1s.
    std::pair<long, long> of(const std::string& start) {
        for (const std::string& l : cov.lines()) {
            std::smatch m;
            const std::string at = "coverage: " + start + " ";
            const std::string rest = l.rfind(at, 0) == 0 ? l.substr(at.size()) : "";
            if (!rest.empty() && std::regex_search(rest, m, std::regex("^(\\d+)(?: killed (\\d+))?")))
                return {std::stol(m[1]), m[2].matched ? std::stol(m[2]) : -1};
        }
        return {-1, -1};
    }
};

TEST(Coverage, CountsWhatARunCameAcrossAndNothingALevelEndTakesAway) {
    Counted c;
    c.frames(2);
    const long bandits = c.g.w().count<Bandit>();
    ASSERT_GT(bandits, 1);
    EXPECT_EQ(c.of("area 1 levels").first, 1);
    EXPECT_EQ(c.of("enemy Bandit met"), std::make_pair(bandits, 0L));

    c.g.w().first<Bandit>()->hp = 0;
    Player* p = c.g.player();
    ASSERT_NE(p, nullptr);
    p->hp = p->max_hp = 1000;
    WeaponChest* chest = c.g.w().create<WeaponChest>(p->x + 200, p->y);
    c.frames(1);
    chest->x = p->x, chest->y = p->y, chest->speed = 0;
    c.g.gw->frame_with([](InputState& in) { in.mouse_down(mb::left); });
    c.cov.observe(c.g.w());
    c.frames(20);
    EXPECT_EQ(c.of("enemy Bandit met").second, 1);
    EXPECT_EQ(c.of("chest WeaponChest opened").first, 1);
    EXPECT_GE(c.of("weapon 1 fired").first, 1); // the revolver FISH starts with

    // A raven aloft is no enemy for a while, and no kill either until it dies.
    Raven* raven = c.g.w().create<Raven>(p->x + 300, p->y + 300);
    c.frames(1);
    const InstId rid = raven->id;
    ASSERT_NE(change_kind<RavenFly>(*raven), nullptr);
    c.frames(1);
    EXPECT_EQ(c.of("enemy Raven met"), std::make_pair(1L, 0L));
    c.g.w().find(rid)->instance_destroy(false);
    c.frames(1);
    EXPECT_EQ(c.of("enemy Raven met"), std::make_pair(1L, 1L));

    // The level ends with bandits standing: they are not killed by it.
    const long killed = c.of("enemy Bandit met").second;
    c.g.run().level_end = 1;
    c.g.w().room_restart();
    c.frames(1);
    ASSERT_TRUE(c.g.gw->finish_level());
    c.frames(2);
    EXPECT_EQ(c.of("enemy Bandit met").second, killed);
    EXPECT_EQ(c.of("area 1 levels").first, 2);

    // Every kind is listed, met or not.
    const auto lines = c.cov.lines();
    const auto listed = [&](const std::string& start) {
        return std::count_if(lines.begin(), lines.end(),
                             [&](const std::string& l) { return l.rfind("coverage: " + start, 0) == 0; });
    };
    EXPECT_EQ(c.of("boss Nothing met"), std::make_pair(0L, 0L));
    EXPECT_EQ(listed("area "), 16);
    EXPECT_EQ(listed("weapon "), static_cast<long>(weapon_rows().size()) - 1); // not the empty hand
    EXPECT_EQ(listed("chest RadChest "), 1);
    EXPECT_EQ(listed("enemy Turret "), 1);
    EXPECT_EQ(listed("boss Nothing2 "), 1);
}

} // namespace
} // namespace hvx::test
