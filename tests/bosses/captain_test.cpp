// The police captain's fight in the office at 106-3, booted as a real game:
// the desk turns and breaks, the captain dashes first and shows his card,
// he falls, kneels, and his chair seats the winner. His ball's burst too.
#include "bosses/boss_game.h"
#include "bosses/boss_intro.h"
#include "bosses/captain.h"
#include "core/uber_cont.h"
#include "enemies/enemy_fixture.h"
#include "player/ids.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "run/sit_down.h"
#include "world/effects.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Plays the captain's fight as a chain of objects that replace one another: the shot LastIntro
// gives way to Last and a LastChair, Last to LastDie and then LastExecute, whose end starts the
// chair's delay before SitDown appears. Tests must assert the desk before using it, because the
// constructor returns early without one, and must call break_desk before captain, which
// dereferences the first Last unchecked. The closing two tests need no office and use a bare
// EnemyWorld.
struct Office : BossGame {
    Player* p = nullptr;
    LastIntro* desk = nullptr;
    Office() : BossGame(106, 3) {
        p = player();
        desk = w().first<LastIntro>();
        if (!p || !desk) return;
        p->hp = p->max_hp = 1000;
    }
    // Moves the previous position along with the current one and stops the player, so neither the
    // jump nor old speed carries into the next frame.
    void put(double x, double y) {
        p->x = p->xprevious = x, p->y = p->yprevious = y;
        p->speed = 0;
    }
    // Walked up on the keys until the desk turns, then shot once.
    void break_desk() {
        // W goes down in one frame and up in another, so the frames between them run with it held.
        gw->frame_with([](InputState& in) { in.key_down('W'); });
        ASSERT_GE(gw->until([&] { return !desk->seated(); }, 300), 0);
        gw->frame_with([](InputState& in) { in.key_up('W'); });
        // The player starts 276 px below the desk, so being under 220 px away means at least 56 px
        // were walked.
        EXPECT_LT(p->y, desk->y + 220) << "it walked";
        auto* b = w().create<Bullet1>(desk->x, desk->y);
        b->team = p->team;
        b->creator = p->id;
        ASSERT_EQ(gw->until([&] { return w().exists<Last>(); }, 5), 2) << "hit, then broken at the next step";
    }
    Last& captain() { return *w().first<Last>(); }
};

TEST(Captain, TheDeskTurnsOnlyAfterThirtyFramesInView) {
    Office o;
    ASSERT_NE(o.desk, nullptr);
    EXPECT_TRUE(o.desk->is<prop>());
    EXPECT_EQ(o.desk->max_hp, 1);
    EXPECT_EQ(o.w().count<enemy>(), 0) << "no other enemies in the office";
    o.frames(60);
    EXPECT_TRUE(o.desk->seated()) << "276 px above the spawn: out of view";
    o.put(o.desk->x, o.desk->y + 100);
    const int turned = o.gw->until([&] { return !o.desk->seated(); }, 200);
    // At least 31 shows that the thirty frames in view are really counted; the cap of 45 leaves 14
    // more for the camera to bring the desk into view.
    EXPECT_GE(turned, 31);
    EXPECT_LE(turned, 45) << "the camera eases in first";
    EXPECT_EQ(o.desk->sprite_index, o.w().sprites->find("sprLastIntroTurn"));
    o.frames(12);
    EXPECT_EQ(o.desk->spr_idle, o.w().sprites->find("sprLastIntroFace"));
}

TEST(Captain, OneHitBreaksTheDeskAndHisFirstMoveIsADashWithTheCardEighteenFramesOn) {
    Office o;
    ASSERT_NE(o.desk, nullptr);
    const double dx = o.desk->x, dy = o.desk->y;
    o.break_desk();
    Last& l = o.captain();
    EXPECT_EQ(l.x, dx);
    EXPECT_EQ(l.y, dy - 24);
    EXPECT_EQ(l.max_hp, 1100) << "loop 0: 1100 before and after the base's factor";
    EXPECT_EQ(l.corpse, 0);
    ASSERT_EQ(o.w().count<LastChair>(), 1);
    EXPECT_EQ(o.w().first<LastChair>()->y, dy - 32);
    EXPECT_EQ(o.w().count<LastFire>(), 1);
    int pieces = 0;
    // Counted by sprite, so a Shell with any other look does not add to the four.
    o.w().with<Shell>([&](Shell& s) { pieces += s.sprite_index == o.w().sprites->find("sprDeskDebris"); });
    EXPECT_EQ(pieces, 4);
    EXPECT_FALSE(o.w().exists<LastIntro>());

    // His first decision came in the frame the desk broke.
    EXPECT_EQ(l.introcharge, 1) << "always a dash first";
    EXPECT_EQ(l.drawspr, o.w().sprites->find("sprLastDash"));
    // Counts the frames run before the card is asked for. The limit of 40 makes a card that never
    // comes fail the comparison instead of looping forever.
    int card = 0;
    for (; card < 40 && o.uc().bossintro == 0; ++card) o.frame();
    EXPECT_EQ(card, 18) << "18 frames after the dash began";
    EXPECT_EQ(o.uc().boss, boss_intro::last);
}

TEST(Captain, HeFightsFallsKneelsAndHisChairSeatsTheWinner) {
    Office o;
    ASSERT_NE(o.desk, nullptr);
    // Set before the kill, because the statistic and the skin checked below are both read at index
    // 12 once he falls.
    o.p->race = character::rogue; // the first player: the statistic and the skin
    const double stat = o.uc().ctot_uniq[12];
    o.break_desk();
    // The card comes 18 frames after the dash begins and stays for 40, so 58 frames are taken and
    // the fight is running again by the 60th.
    o.frames(60); // the dash and the card
    const double hp0 = o.p->hp;
    ASSERT_GE(o.gw->until([&] { return o.p->hp < hp0; }, 600), 0) << "he dashes and shoots";
    // The reference is good only until the frame that kills him; after that the test looks objects
    // up afresh.
    Last& l = o.captain();
    const double kills = o.run().kills;
    l.hp = 0;
    o.frame();
    EXPECT_FALSE(o.w().exists<Last>());
    EXPECT_EQ(o.run().kills, kills + 1);
    ASSERT_TRUE(o.w().exists<LastDie>());
    EXPECT_EQ(o.uc().ctot_uniq[12], stat + 1);
    EXPECT_EQ(o.uc().cskingot[12], 1);
    EXPECT_NE(o.uc().unlock_text.find("ROGUE B-SKIN UNLOCKED"), std::string::npos);
    ASSERT_GE(o.gw->until([&] { return o.w().exists<LastExecute>(); }, 60), 0);
    EXPECT_FALSE(o.w().exists<LastDie>());
    LastExecute& k = *o.w().first<LastExecute>();
    EXPECT_EQ(k.team, team::enemies);
    o.frames(20);
    auto* shot = o.w().create<Bullet1>(k.x, k.y);
    shot->team = o.p->team;
    EXPECT_EQ(o.gw->until([&] { return !o.w().exists<LastExecute>(); }, 5), 2) << "one shot ends the wait";
    // Shot, he dies in a begin step, ahead of the chair's alarm in that frame.
    EXPECT_EQ(o.gw->until([&] { return o.w().exists<SitDown>(); }, 200), 120 - 1);
    SitDown& s = *o.w().first<SitDown>();
    EXPECT_EQ(s.y, o.w().first<LastChair>()->y);
    // Standing on the seat for a single frame is what wins the run.
    o.put(s.x, s.y);
    o.frame();
    EXPECT_EQ(o.run().win, 1);
}

TEST(Captain, TheKneelingCaptainGivesUpAfterFourHundredFrames) {
    EnemyWorld ew;
    auto* chair = ew.w.create<LastChair>(10016, 9984);
    LastExecute& k = *ew.w.create<LastExecute>(10016, 10016);
    ew.frames(399);
    EXPECT_TRUE(k.exists());
    ew.frame();
    EXPECT_FALSE(k.exists());
    // On the frame he gives up, the chair still has its whole delay left, so the seat appears 120
    // frames later. After a shot it takes one fewer, as that death comes before the chair's alarm
    // counts in the same frame.
    EXPECT_EQ(chair->alarm_[0], LastChair::kSeatDelay);
    ew.frames(119);
    EXPECT_FALSE(ew.w.exists<SitDown>());
    ew.frame();
    EXPECT_EQ(ew.w.count<SitDown>(), 1);
}

TEST(Captain, HisBallBurstsOnTheEnemiesSideWhoeverDeflectedIt) {
    for (double team : {team::enemies, team::players}) {
        SCOPED_TRACE(team);
        EnemyWorld ew;
        ew.floor(9900, 9900, 10100, 10100);
        auto& ball = *ew.w.create<LastBall>(10016, 10016);
        ball.team = team;
        // No frame runs afterwards, so the bullets counted below come from the destruction itself.
        ball.instance_destroy();
        int n = 0;
        // Both start beyond the expected range, 100 above and 0 below, so the first bullet
        // replaces them and the extremes are real speeds.
        double slowest = 100, fastest = 0;
        ew.w.with<ROVUBullet>([&](ROVUBullet& b) {
            ++n;
            EXPECT_EQ(b.team, team::enemies);
            EXPECT_EQ(b.hit_id, ew.sprite("sprLastIdle"));
            slowest = std::min<double>(slowest, b.speed), fastest = std::max<double>(fastest, b.speed);
        });
        EXPECT_EQ(n, 80) << "eight rings of ten";
        EXPECT_NEAR(slowest, 4, 1e-9);
        EXPECT_NEAR(fastest, 8.2, 1e-9);
    }
}

} // namespace
} // namespace hvx::test
