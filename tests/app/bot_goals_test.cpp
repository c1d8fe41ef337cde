// The robot does what the special levels ask, in a real game: it drives off
// in the crib's car, lights and wakes the seat of the palace's last hall and
// wins the fight there, and breaks the captain's desk to start his fight.
#include "app/bot.h"
#include "bosses/boss_game.h"
#include "bosses/captain.h"
#include "bosses/nothing.h"
#include "bosses/seat_hall.h"
#include "core/areas.h"
#include "frontend/game_over.h"
#include "run/game_cont.h"
#include "run/portal.h"
#include "run/sit_down.h"
#include "world/venus_cars.h"

#include <gtest/gtest.h>

#include <functional>

namespace hvx {
namespace {

using test::BossGame;

struct RobotAt : BossGame {
    Bot bot;
    RobotAt(double area, double subarea, double loop, std::uint32_t seed)
        : BossGame(area, subarea, loop, seed), bot(seed) {}
    // Frames with the robot at the keys until the condition holds; the frames it took, or -1.
    int play_until(const std::function<bool()>& done, int limit, const std::function<void()>& each = [] {}) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            w().input.begin_frame();
            bot.feed(w());
            w().step_frame();
            each();
        }
        return done() ? limit : -1;
    }
};

TEST(BotGoals, DrivesOffInTheCribsCar) {
    RobotAt g(area::crib, 2, 0, 5);
    ASSERT_TRUE(g.w().exists<CarVenusFixed>());
    const double cars = g.w().count(CarVenusFixed::static_type());
    // The car it drives off in goes with it, and the run goes back to the road it came from.
    const int took = g.play_until([&] { return g.run().area != area::crib; }, 3000);
    EXPECT_GT(took, 0);
    EXPECT_EQ(g.run().area, area::desert);
    EXPECT_EQ(g.w().count(CarVenusFixed::static_type()), cars - 1);
    EXPECT_TRUE(g.w().exists<Portal>());
}

TEST(BotGoals, WakesTheSeatAndWinsFromBelowIt) {
    RobotAt g(area::palace, 3, 0, 3);
    ASSERT_TRUE(g.w().exists<NothingInactive>());
    // A sturdy player: the test is of where it goes, not of its luck.
    g.player()->hp = g.player()->max_hp = 1000;
    const auto seat = [&] { return g.w().first<NothingInactive>(); };
    ASSERT_GE(g.play_until([&] { return seat() && seat()->hitable != 0; }, 1500), 0) << "it walks up and lights it";
    ASSERT_GE(g.play_until([&] { return !seat(); }, 300), 0) << "then shoots it awake";
    ASSERT_GE(g.play_until([&] { return g.w().exists<Nothing>(); }, 600), 0);
    // While the boss stands, the robot keeps below it and off the line of its beam.
    long fighting = 0, placed = 0;
    const int took = g.play_until([&] { return g.run().win != 0; }, 12000, [&] {
        const Nothing* n = g.w().first<Nothing>();
        const Player* p = g.player();
        if (!n || !p) return;
        ++fighting;
        if (p->y > n->y + 48 && std::abs(p->x - n->x) > 32) ++placed;
    });
    EXPECT_GE(took, 0) << "it kills the boss and takes the seat";
    EXPECT_TRUE(g.w().exists<SitDown>());
    EXPECT_GT(placed, fighting * 3 / 4) << placed << " of " << fighting;
    // The seated player stays on through the credits; at the game-over screen the robot plays on.
    ASSERT_GE(g.play_until([&] { return g.w().exists<GameOver>(); }, 6000), 0) << "the credits end";
    EXPECT_GE(g.play_until([&] { return !g.w().exists<GameOver>(); }, 600), 0) << "it presses RETRY";
}

TEST(BotGoals, BreaksTheCaptainsDeskAndFightsHim) {
    RobotAt g(area::headquarters, 3, 1, 5);
    ASSERT_TRUE(g.w().exists<LastIntro>());
    ASSERT_GE(g.play_until([&] { return g.w().exists<Last>(); }, 600), 0);
    const Last* last = g.w().first<Last>();
    const double full = last->hp;
    const InstId id = last->id;
    g.play_until([&] { return !g.w().find(id) || g.w().find_as<Last>(id)->hp < full; }, 600);
    const Last* now = g.w().find_as<Last>(id);
    EXPECT_TRUE(!now || now->hp < full) << "its shots hurt him";
}

} // namespace
} // namespace hvx
