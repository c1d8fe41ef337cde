// The first pass won at the seat, headless: a run started at 7-3, the seat
// lit and shot awake, the boss killed with a generator standing, the seat
// taken, the records, the fade, the credits and the verdict; and the loop
// that follows when every generator is down.
#include "bosses/boss_game.h"
#include "core/save.h"
#include "core/uber_cont.h"
#include "engine/data/files.h"
#include "frontend/credits.h"
#include "frontend/game_over.h"
#include "frontend/logo.h"
#include "projectiles/bullets.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "run/snapshot.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

TEST(WinScenario, TheSeatIsTakenTheRecordsWrittenAndTheCreditsRoll) {
    SeatHall h;
    ASSERT_NE(h.seat, nullptr);
    EXPECT_EQ(h.w().count<BigGeneratorInactive>(), 4);
    EXPECT_EQ(h.w().count<HalvoraxStatue>(), 10);
    const std::string snapshot = work_file(h.w(), kSnapshotFile).value_or("");
    ASSERT_FALSE(snapshot.empty());
    write_file(snapshot, "snapshot");
    h.wake();
    EXPECT_EQ(h.w().count<BigGenerator>(), 4) << "the generators woke with the boss";
    h.kill_boss();
    ASSERT_GE(h.gw->until([&] { return h.w().exists<SitDown>(); }, 120), 0);
    EXPECT_EQ(save_get_num(h.w(), "cgot", "12", 0), 1);
    EXPECT_EQ(h.w().count<BigGeneratorInactive>(), 4) << "dormant again";

    SitDown& s = *h.w().first<SitDown>();
    h.frames(30);
    EXPECT_EQ(s.sit, 0) << "nobody on the seat yet";
    h.put(s.x, s.y);
    h.frame();
    EXPECT_EQ(s.sit, 1);
    EXPECT_EQ(h.run().win, 1);
    EXPECT_FALSE(h.p->visible);
    const int to_complete = h.gw->until([&] { return s.sprite_index == s.spr_sit && s.alarm_[2] < 0; }, 20);
    EXPECT_EQ(to_complete, 10) << "completed by the 10-frame fallback";

    const UberCont& uc = h.uc();
    const double race = h.p->race;
    EXPECT_EQ(uc.ctot_wins[static_cast<std::size_t>(race)], 1);
    EXPECT_EQ(uc.ctot_strk[static_cast<std::size_t>(race)], 1);
    EXPECT_EQ(uc.cbst_strk[static_cast<std::size_t>(race)], 1);
    EXPECT_EQ(uc.cbst_fast[static_cast<std::size_t>(race)], h.run().tottimer);
    EXPECT_GT(h.run().tottimer, 0);

    // The fade: opaque at nothing until 265 frames before the credits.
    EXPECT_EQ(s.alarm_[0], SitDown::kCreditsAfter);
    const double clock = h.run().tottimer;
    const int to_credits = h.gw->until([&] { return h.w().exists<Credits>(); }, 500);
    EXPECT_EQ(to_credits, 430);
    EXPECT_EQ(h.run().tottimer, clock) << "the clock stands while the seat is taken";
    EXPECT_EQ(uc.cgot[12], 1);
    EXPECT_EQ(uc.unlock_text, "ROGUE UNLOCKED#FOR DEFEATING THE HALVORAX");
    EXPECT_FALSE(h.w().exists<SitDown>());
    EXPECT_FALSE(file_exists(snapshot)) << "a won run cannot be continued";

    // The pages: the first for 60 frames, then 180 each.
    const Credits& c = *h.w().first<Credits>();
    EXPECT_EQ(h.gw->until([&] { return c.show == 1; }, 100), 60);
    EXPECT_EQ(h.gw->until([&] { return c.show == 2; }, 300), 180);
    EXPECT_EQ(std::string(game_over_verdict(&h.run(), false)), "YOU ALMOST REACHED THE HALVORAX");
}

TEST(WinScenario, WithEveryGeneratorDownTheBigPortalOpens) {
    SeatHall h;
    ASSERT_NE(h.seat, nullptr);
    h.wake();
    h.w().destroy_all(BigGenerator::static_type(), false);
    h.kill_boss();
    EXPECT_EQ(h.gw->until([&] { return h.w().exists<BigPortal>(); }, 200), 90 + 60);
    EXPECT_FALSE(h.w().exists<SitDown>());
    const BigPortal* portal = h.w().first<BigPortal>();
    ASSERT_GE(h.gw->until([&] {
        if (h.player() && h.w().exists<BigPortal>()) h.put(portal->x, portal->y);
        return h.run().loops == 1;
    }, 600), 0) << "the big portal leads on";
    EXPECT_EQ(h.run().area, area::night);
}

} // namespace
} // namespace hvx::test
