// The win records the seat writes, win after win, and the crown unlock.
#include "bosses/boss_game.h"
#include "core/uber_cont.h"
#include "player/ids.h"
#include "run/sit_down.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Takes wins on a seat one after another in a single boss game and checks the per-character
// records they leave, read at the index of the player's race. Each win() sets the run's time and
// crown, puts a seat under the player and runs 12 frames for the sit to finish. It then removes
// the seat and makes the player visible and able to walk, so another win can follow. Records build
// up across calls on one Seat, so the order of wins matters within a test.
struct Seat : BossGame {
    // One win taken on a seat under the player at the given run time; the
    // seat goes before the credits.
    void win(double tottimer, double crown = crown::none) {
        Player* p = player();
        ASSERT_NE(p, nullptr);
        run().tottimer = tottimer;
        run().crown = crown;
        // Emptied first, so text found after the call was written by this win.
        uc().unlock_text.clear();
        SitDown* s = w().create<SitDown>(p->x, p->y);
        frames(12);
        ASSERT_EQ(s->sprite_index, s->spr_sit);
        s->instance_destroy(false);
        p->visible = true;
        p->canwalk = 1;
    }
    double at(const CharArray& a) { return a[static_cast<std::size_t>(player()->race)]; }
};

TEST(SitDownRecords, WinsStreaksAndTheFastestTime) {
    Seat s;
    struct Row {
        double tottimer, fastest, streak;
    };
    // The middle row is slower: 12000 leaves the fastest time at 9000 while the streak grows to 2.
    // Then 7000 beats 9000 and replaces it.
    const Row rows[] = {{9000, 9000, 1}, {12000, 9000, 2}, {7000, 7000, 3}};
    for (const Row& r : rows) {
        SCOPED_TRACE(r.tottimer);
        s.win(r.tottimer);
        EXPECT_EQ(s.at(s.uc().cbst_fast), r.fastest);
        EXPECT_EQ(s.at(s.uc().ctot_strk), r.streak);
        EXPECT_EQ(s.at(s.uc().cbst_strk), r.streak);
        EXPECT_EQ(s.at(s.uc().ctot_wins), r.streak);
        EXPECT_EQ(s.run().win, 1);
    }
}

TEST(SitDownRecords, ACrownIsUnlockedOnceAndNoCrownUnlocksNothing) {
    Seat s;
    s.win(100, crown::none);
    EXPECT_EQ(s.uc().unlock_text, "");
    s.win(100, crown::death);
    EXPECT_NE(s.uc().unlock_text.find("#UNLOCKED FOR "), std::string::npos) << s.uc().unlock_text;
    const double race = s.player()->race;
    EXPECT_EQ(*progress_slot(s.uc().crowngot, race, crown::death), 1);
    // The slot already holds 1, so the text cleared by win() stays empty.
    s.win(100, crown::death);
    EXPECT_EQ(s.uc().unlock_text, "") << "won before with this character";
}

TEST(SitDownRecords, AnEmptySeatWritesNothing) {
    Seat s;
    Player* p = s.player();
    // Placed 200 to the side, so the player is not on it.
    SitDown* seat = s.w().create<SitDown>(p->x + 200, p->y);
    seat->sprite_index = s.w().sprites->find("sprMutant1GoSit");
    seat->image_speed = 1; // its animation ends and ends again
    s.frames(30);
    EXPECT_EQ(seat->sit, 0);
    EXPECT_EQ(s.at(s.uc().ctot_wins), 0) << "no win before anyone sits";
    EXPECT_EQ(seat->alarm_[0], -1);
}

} // namespace
} // namespace hvx::test
