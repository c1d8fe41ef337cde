// The scrap dog in a small real world: its waking, its spins by health, its
// missiles, and the death blast whose parts open the exit.
#include "bosses/boss_arena.h"
#include "bosses/scrap_boss.h"
#include "enemies/bandit.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "run/level_clear.h"
#include "run/portal.h"
#include "world/effects.h"
#include "world/flames.h"

#include <gtest/gtest.h>

#include <functional>

namespace hvx::test {
namespace {

// Steps a small arena world by exact frame counts and reads what is left in it: which objects
// exist, their alarms and health, and the sounds heard. A test builds its own BossArena, places
// its objects around kX, kY and changes their state before the first frame, so the tests share
// nothing but these coordinates. They follow the dog from its dormant form, which is replaced by
// the boss on waking, through its attacks to the blast and the parts that outlast it. Boundaries
// are pinned from both sides, with one check just before the expected frame and one on it.
constexpr double kX = kArenaX, kY = kArenaY;

TEST(ScrapBoss, TheDormantDogWakesOnLongCloseSightOrWhenShot) {
    // The act places the player and steps the frames itself; awake then decides which of the two
    // dog objects must be in the world, since waking swaps one for the other.
    struct Case {
        const char* what;
        std::function<void(BossArena&, Player&, BecomeScrapBoss&)> act;
        bool awake;
    };
    const Case kCases[] = {
        {"150 frames of sight from 200 px: asleep",
         [](BossArena& a, Player& p, BecomeScrapBoss&) {
             p.x = kX + 200;
             a.frames(160);
         },
         false},
        {"then a step within 160 px: awake at once",
         [](BossArena& a, Player& p, BecomeScrapBoss& d) {
             p.x = kX + 200;
             a.frames(160);
             // The timer is already past its threshold here, so distance alone has been holding
             // the dog asleep, and the single frame after the step to 120 px is enough.
             ASSERT_GT(d.timer, BecomeScrapBoss::kWakeTimer);
             p.x = kX + 120;
             a.frame();
         },
         true},
        {"close by, 150 frames are not yet enough",
         [](BossArena& a, Player& p, BecomeScrapBoss&) {
             p.x = kX + 100;
             a.frames(150);
         },
         false},
        {"close by, the 151st frame wakes it",
         [](BossArena& a, Player& p, BecomeScrapBoss&) {
             p.x = kX + 100;
             a.frames(151);
         },
         true},
        {"close but behind a wall: never",
         [](BossArena& a, Player& p, BecomeScrapBoss&) {
             // The wall at 64 px stands between the dog and the player at 100 px. Distance would
             // allow waking, and 300 frames are well past the 151 that wake it in plain sight.
             a.divide(kX + 64);
             p.x = kX + 100;
             a.frames(300);
         },
         false},
        {"an open exit holds it asleep",
         [](BossArena& a, Player& p, BecomeScrapBoss&) {
             // 200 frames at 100 px would wake the dog without the portal, as the 151-frame row
             // shows.
             a.w.create<Portal>(kX - 200, kY + 200);
             p.x = kX + 100;
             a.frames(200);
         },
         false},
        {"30 damage",
         [](BossArena& a, Player& p, BecomeScrapBoss& d) {
             // About 354 px away and behind a wall, the player cannot wake the dog by sight, so
             // the lost health must do it. The 30 damage takes its whole 30 health.
             p.x = kX + 250, p.y = kY + 250;
             a.divide(kX + 200);
             d.hp -= 30;
             a.frame();
         },
         true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        BossArena a;
        // The player starts on top of the dog, and each act moves it before stepping a frame, so
        // no sight time gathers at the starting place.
        Player& p = a.sturdy(kX, kY);
        auto& dog = *a.w.create<BecomeScrapBoss>(kX, kY);
        EXPECT_EQ(dog.max_hp, 30);
        EXPECT_EQ(dog.size, 3);
        EXPECT_TRUE(scr_check_enemies(a.w)) << "counted as a dormant enemy";
        c.act(a, p, dog);
        EXPECT_EQ(a.w.exists<ScrapBoss>(), c.awake);
        EXPECT_EQ(a.w.exists<BecomeScrapBoss>(), !c.awake);
        if (!c.awake) continue;
        const ScrapBoss& boss = *a.w.first<ScrapBoss>();
        EXPECT_EQ(boss.max_hp, 300);
        EXPECT_EQ(boss.raddrop, 90);
        EXPECT_EQ(a.w.count<Corpse>(), 0) << "waking leaves no body";
    }
}

TEST(ScrapBoss, TheDormantDogBreaksTheWallsItTouches) {
    BossArena a;
    a.sturdy(kX - 200, kY);
    a.wall(kX + 16, kY);
    a.w.create<BecomeScrapBoss>(kX, kY);
    a.frames(2);
    // Both probes use one point inside the cell of the wall placed above: the wall must be gone,
    // and broken floor must lie in its place.
    EXPECT_EQ(a.w.collision_point(kX + 20, kY + 4, Wall::static_type()), nullptr);
    EXPECT_NE(a.w.collision_point(kX + 20, kY + 4, FloorExplo::static_type()), nullptr);
}

TEST(ScrapBoss, HealthAndLoopsSetItsFigures) {
    // The argument is the loop count. With one loop the health comes to 550 x 1.05 = 577.5.
    BossArena a(1);
    const ScrapBoss& boss = *a.w.create<ScrapBoss>(kX, kY);
    // ceil(300 x (1 + 1/1.2)) = 550, then the base's x 1.05.
    EXPECT_DOUBLE_EQ(boss.max_hp, 550 * 1.05);
    EXPECT_EQ(boss.right, 1);
    EXPECT_EQ(boss.alarm_[0], 30);
    EXPECT_EQ(boss.alarm_[2], 20) << "the card comes 20 frames after it wakes";
}

// Spins are counted by their volley sound from the wind-up to the next
// decision. No player: no missiles to tell apart.
TEST(ScrapBoss, ASpinFiresMoreVolleysTheMoreItIsHurt) {
    struct Case {
        double share;
        int volleys;
    };
    for (const Case c : {Case{1, 10}, Case{0.25, 18}}) {
        SCOPED_TRACE(c.share);
        BossArena a;
        ScrapBoss& boss = *a.w.create<ScrapBoss>(kX, kY);
        boss.hp = boss.max_hp * c.share;
        // Drops sounds made before the health was set, so the wind-up waited for belongs to a spin
        // at this share of health.
        a.audio.clear_events();
        ASSERT_GE(a.until([&] { return a.plays("sndScrapBossSpinAttackWindUp") > 0; }), 0);
        EXPECT_DOUBLE_EQ(boss.ammo, ScrapBoss::spin_ammo(boss.hp, boss.max_hp));
        // Volleys are counted from here to the end of the spin, so the events must not be cleared
        // again before the count below; the first volley is part of it.
        a.audio.clear_events();
        const int bullets_before = a.w.count<EnemyBullet1>();
        ASSERT_GE(a.until([&] { return a.plays("sndEnemyFire") > 0; }, 30), 0);
        EXPECT_EQ(a.w.count<EnemyBullet1>() - bullets_before, 6) << "six shots a volley";
        // A positive alarm 0 marks the end of the spin and the wait for the next decision. The
        // check after it reads the alarm in the very frame it was set, before it counts down from
        // 20.
        ASSERT_GE(a.until([&] { return boss.alarm_[0] > 0; }, 300), 0);
        EXPECT_EQ(a.plays("sndEnemyFire"), c.volleys);
        EXPECT_EQ(boss.alarm_[0], 20);
    }
}

TEST(ScrapBoss, MissilesFireOnLoopsOnlyAndFasterTheLaterTheLoop) {
    struct Case {
        double loops, interval;
    };
    // The intervals fit 12 less the loops, held at 1 or more: loop 1 gives 11, loop 11 gives 1,
    // and loop 14 stays at 1. Without loops the alarm is off, at -1.
    for (const Case c : {Case{0, -1}, Case{1, 11}, Case{11, 1}, Case{14, 1}}) {
        SCOPED_TRACE(c.loops);
        BossArena a(c.loops);
        auto& m = *a.w.create<ScrapBossMissile>(kX, kY);
        EXPECT_EQ(m.alarm_[0], c.interval);
        EXPECT_EQ(m.givekill, 0);
        EXPECT_EQ(m.meleedamage, 5);
        EXPECT_DOUBLE_EQ(m.max_hp, 22 * (1 + c.loops / 20));
        m.motion_add(90, 2);
        // A firing missile is watched for exactly its interval: with 11, ten frames bring no
        // bullet and the eleventh brings one. With the alarm off, 40 frames must bring none.
        const int frames = c.interval > 0 ? static_cast<int>(c.interval) : 40;
        a.frames(frames - 1);
        EXPECT_EQ(a.w.count<EnemyBullet1>(), 0);
        a.frame();
        EXPECT_EQ(a.w.count<EnemyBullet1>(), c.interval > 0 ? 1 : 0);
    }
}

TEST(ScrapBoss, ABouncedMissileBlowsUpFiftyFramesAfterItsFlash) {
    BossArena a;
    // Starts near the right side of the arena and heads right at 2 px a frame, so that it meets
    // the wall within the 30 frames allowed.
    auto& m = *a.w.create<ScrapBossMissile>(kX + a.half - 24, kY);
    m.motion_add(0, 2);
    // The missile is destroyed during the loop below, so the loop asks for it by id before it
    // reads m again.
    const InstId id = m.id;
    ASSERT_GE(a.until([&] { return m.sprite_index == m.spr_hurt; }, 30), 0) << "the wall hurts it";
    EXPECT_DOUBLE_EQ(m.hp, m.max_hp - 3);
    // Frames counted from the last one that shows the flash.
    int frame = 0, last_flash = 0;
    while (a.w.find(id) && frame < 200) {
        // Taken before the step, so it keeps the newest frame number that still shows the flash.
        // If that were 5, the missile would have to be gone when frame reaches 55.
        if (m.sprite_index == m.spr_hurt) last_flash = frame;
        a.frame();
        ++frame;
    }
    EXPECT_EQ(frame - last_flash, ScrapBossMissile::kFuse);
    EXPECT_TRUE(a.w.exists<Explosion>());
}

// The dog dies; the parts fly; 90 frames after the blast the first part
// that finds the level clear opens the exit.
TEST(ScrapBoss, ItsDeathBlastThrowsSixPartsThatOpenTheExitOnlyOnAClearLevel) {
    for (const bool others : {false, true}) {
        SCOPED_TRACE(others ? "a bandit left" : "nothing left");
        BossArena a;
        a.sturdy(kX - 280, kY - 280);
        Bandit* left = nullptr;
        if (others) {
            left = a.w.create<Bandit>(20160, 20160);
            // The huge health keeps the bandit alive through the blast and the wait, so the level
            // stays uncleared throughout.
            left->hp = left->max_hp = 1e9;
        }
        ScrapBoss& boss = *a.w.create<ScrapBoss>(kX, kY);
        boss.hp = 0;
        a.frame();
        ASSERT_FALSE(a.w.exists<ScrapBoss>());
        ASSERT_TRUE(a.w.exists<BigDogExplo>());
        EXPECT_EQ(a.w.count<Corpse>(), 0) << "the base's body is removed";
        a.frames(static_cast<int>(BigDogExplo::kLife));
        EXPECT_FALSE(a.w.exists<BigDogExplo>());
        ASSERT_EQ(a.w.count<ScrapBossCorpse>(), 6);
        EXPECT_EQ(a.w.count<GroundFlame>(), 20);
        std::vector<double> frames_shown;
        // The comparison is ordered: the parts must be visited with images 0 to 5 in turn, one
        // image to a part.
        a.w.with<ScrapBossCorpse>([&](ScrapBossCorpse& part) { frames_shown.push_back(part.image_index); });
        EXPECT_EQ(frames_shown, (std::vector<double>{0, 1, 2, 3, 4, 5}));
        // Removes the explosions still burning, so that the wait for the exit does not depend on
        // them.
        a.w.destroy_all(Explosion::static_type(), false);
        // Two frames short of the delay there must be no exit yet; the two frames after it
        // complete the delay.
        a.frames(static_cast<int>(ScrapBossCorpse::kExitDelay) - 2);
        EXPECT_FALSE(a.w.exists<Portal>());
        a.frames(2);
        EXPECT_EQ(a.w.count<Portal>(), others ? 0 : 1);
        if (others) continue;
        const Portal& exit = *a.w.first<Portal>();
        EXPECT_EQ(exit.type, portal_type::plain);
        bool at_a_part = false;
        // Which part opened the exit is not known, so a match with one of them, to within a pixel
        // on both axes, is enough.
        a.w.with<ScrapBossCorpse>([&](ScrapBossCorpse& part) {
            at_a_part = at_a_part || (std::abs(part.x - exit.x) < 1 && std::abs(part.y - exit.y) < 1);
        });
        EXPECT_TRUE(at_a_part);
    }
}

TEST(ScrapBoss, AFastPartHurtsWhatItHitsAndSlows) {
    BossArena a;
    auto& target = *a.w.create<Bandit>(kX + 40, kY);
    target.hp = target.max_hp = 100;
    auto& part = *a.w.create<ScrapBossCorpse>(kX, kY);
    // Without friction the part still has its full speed of 15 at the hit, which makes both
    // results exact: 4 damage, and the speed halved to 7.5.
    part.friction = 0;
    part.motion_add(0, 15);
    ASSERT_GE(a.until([&] { return target.hp < 100; }, 10), 0);
    EXPECT_DOUBLE_EQ(target.hp, 100 - 4) << "1 + 15/5, rounded";
    EXPECT_DOUBLE_EQ(part.speed, 7.5);
}

} // namespace
} // namespace hvx::test
