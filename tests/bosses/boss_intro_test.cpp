// The boss card's request, freeze and end in a real game.
#include "bosses/boss_game.h"
#include "bosses/boss_intro.h"
#include "coop/coop_kinds.h"
#include "core/uber_cont.h"
#include "frontend/pause_button.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Asks for the boss card with scrBossIntro and follows it through UberCont's fields and through
// whether a Player can still be found, since a frozen world has none to find. The tests cover a
// card that runs its course, a request that is refused at once, and a request whose player is gone
// before the next frame.
TEST(BossCard, FreezesTheWorldUntilItsFortiethFrame) {
    BossGame g;
    ASSERT_NE(g.player(), nullptr);
    scrBossIntro(g.w(), boss_intro::bandit);
    EXPECT_EQ(g.uc().bossintro, 1);
    EXPECT_EQ(g.uc().bossx, 320);
    const double clock = g.run().tottimer;
    int frozen = 0;
    for (int f = 1; f <= 40; ++f) {
        g.frame();
        if (!g.w().exists<Player>()) ++frozen;
    }
    EXPECT_EQ(frozen, 39) << "the 40th frame's alarm wakes the world before its step";
    // The one tick belongs to the waking frame: 40 frames less the 39 frozen ones.
    EXPECT_EQ(g.run().tottimer, clock + 1) << "the run clock stands while the card shows";
    EXPECT_EQ(g.uc().bossintro, 0);
    EXPECT_EQ(g.uc().paused, 0);
    EXPECT_FALSE(g.w().exists<PauseButton>()) << "a card has no pause buttons";
    g.frames(5);
    EXPECT_TRUE(g.w().exists<Player>());
}

TEST(BossCard, IsNotAskedForWhereItCouldNotFreeze) {
    enum Case { option_off, coop, no_player };
    for (Case c : {option_off, coop, no_player}) {
        SCOPED_TRACE(c);
        BossGame g;
        if (c == option_off) g.uc().opt_bossintro = 0;
        if (c == coop) g.w().create<CoopController>(0, 0);
        if (c == no_player) g.w().destroy_all(Player::static_type(), false);
        // No frame runs after the call, so these values show that the request itself was turned
        // down, leaving no pause wanted and alarm 2 unset at -1.
        scrBossIntro(g.w(), boss_intro::bandit);
        EXPECT_EQ(g.uc().bossintro, 0);
        EXPECT_EQ(g.uc().want_pause, 0);
        EXPECT_EQ(g.uc().paused, 0);
        EXPECT_EQ(g.uc().alarm_[2], -1);
    }
}

TEST(BossCard, APlayerDyingAsItIsAskedForLeavesNoLaterFreeze) {
    BossGame g;
    scrBossIntro(g.w(), boss_intro::bandit);
    g.w().destroy_all(Player::static_type(), false);
    // 45 frames outlast the card's 40, so a leftover request would have had its whole course to
    // show.
    g.frames(45);
    EXPECT_EQ(g.uc().want_pause, 0);
    EXPECT_EQ(g.uc().paused, 0);
    Player* p = g.w().create<Player>(10016, 10016);
    g.frames(3);
    EXPECT_TRUE(g.w().find(p->id)) << "the new player is not frozen by the old request";
}

} // namespace
} // namespace hvx::test
