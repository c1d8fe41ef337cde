// The scene after a win at the seat, headless: the win scenario's run to
// the credits, then a press on the title card builds 106-3 with the desk,
// the TV and the messenger, plays the timeline and ends in the game-over
// screen with the "END" label; the saved run is gone and no police come.
#include "bosses/after_win.h"
#include "bosses/boss_game.h"
#include "bosses/captain.h"
#include "core/uber_cont.h"
#include "core/utils.h"
#include "engine/data/files.h"
#include "enemies/police.h"
#include "frontend/area_labels.h"
#include "frontend/credits.h"
#include "frontend/game_over.h"
#include "frontend/logo.h"
#include "run/gen_cont.h"
#include "run/run_kinds.h"
#include "run/snapshot.h"
#include "world/big_tv.h"
#include "world/props.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// The seat won and the credits rolled to their title card.
Logo* won_to_title(SeatHall& h) {
    h.wake();
    h.kill_boss();
    EXPECT_GE(h.gw->until([&] { return h.w().exists<SitDown>(); }, 120), 0);
    SitDown& s = *h.w().first<SitDown>();
    h.put(s.x, s.y);
    EXPECT_GE(h.gw->until([&] { return h.w().exists<Credits>(); }, 600), 0);
    Credits* c = h.w().first<Credits>();
    if (!c) return nullptr;
    c->show = Credits::kPages - 1;
    h.w().perform_alarm(c->id, 0);
    return h.w().first<Logo>();
}

TEST(AfterWinScenario, APressOnTheTitleAfterTheSeatPlaysTheSceneToTheGameOver) {
    SeatHall h;
    ASSERT_NE(h.seat, nullptr);
    Logo* logo = won_to_title(h);
    ASSERT_NE(logo, nullptr);
    World& w = h.w();
    const auto snapshot = work_file(w, kSnapshotFile);
    ASSERT_TRUE(snapshot);
    write_file(*snapshot, "snapshot"); // the scene removes it again
    logo->press();
    ASSERT_TRUE(w.exists<Cinematic>());
    EXPECT_FALSE(file_exists(*snapshot)) << "the won run cannot be continued";
    EXPECT_FALSE(w.exists<Credits>());
    const Cinematic& scene = *w.first<Cinematic>();
    // In play the press and the restart share a frame; here the restart
    // takes the first one, and the timeline counts from it.
    h.frame();

    int frame = 0;
    auto until = [&](auto done, int most) {
        for (; frame < most; ++frame) {
            if (done()) return frame;
            h.frame();
        }
        return -1;
    };
    ASSERT_GE(until([&] { return !w.exists<GenCont>() && w.exists<LastIntro>(); }, 100), 0);
    EXPECT_EQ(h.run().area, area::headquarters);
    EXPECT_EQ(h.run().subarea, 3);
    ASSERT_TRUE(w.exists<BigTV>());
    ASSERT_TRUE(w.exists<Messenger>());
    const LastIntro& desk = *w.first<LastIntro>();
    const Messenger& m = *w.first<Messenger>();
    EXPECT_EQ(m.x, desk.x - 40);
    EXPECT_EQ(m.y, desk.y + 32);
    EXPECT_EQ(area_get_name(w, 106, 3, h.run().loops), "END1");

    const double turning = sprite_named(w, "sprLastIntroTurn");
    EXPECT_EQ(until([&] { return desk.sprite_index == turning; }, 200), 110) << "the desk turns";
    // The pose 12 frames on, counted from the turn's own frame.
    EXPECT_EQ(until([&] { return desk.sprite_index == sprite_named(w, "sprDeskIdleTurn"); }, 200), 110 + 11);
    EXPECT_EQ(desk.image_index, 5);
    const BigTV& tv = *w.first<BigTV>();
    EXPECT_EQ(until([&] { return tv.sprite_index == sprite_named(w, "sprBigTVTurnOn"); }, 300), 145);
    // Eight frames at 0.4, the first played in the frame it starts.
    EXPECT_EQ(until([&] { return tv.sprite_index == sprite_named(w, "sprBigTVOn"); }, 300), 145 + 19);
    EXPECT_EQ(until([&] { return m.sprite_index == sprite_named(w, "sprMessengerWalk"); }, 400), 335);
    EXPECT_EQ(until([&] { return m.image_speed > 0 && m.sprite_index == sprite_named(w, "sprMessengerSigh"); }, 400),
              352);
    ASSERT_GE(until([&] { return !w.exists<Messenger>(); }, 600), 0);
    const int gone = frame;
    // Set in the messenger's begin step, the end timer counts down that same frame.
    EXPECT_EQ(until([&] { return scene.done == 1; }, 700), gone + Cinematic::kEndDelay - 1);
    EXPECT_GE(until([&] { return w.exists<GameOver>(); }, 800), 0);
    EXPECT_FALSE(w.exists<ROVUSpawn>());
    w.with<Player>([](Player& p) { EXPECT_FALSE(p.visible); });
}

} // namespace
} // namespace hvx::test
