// The area-1 director and its boss in a small real world: a lit room of
// floor ringed by walls around a player, and maggots on a far patch for the
// director to count.
#include "bosses/bandit_boss.h"
#include "enemies/enemy_fixture.h"
#include "enemies/maggots.h"
#include "engine/gmath.h"
#include "projectiles/enemy_shots.h"
#include "run/can_oasis.h"
#include "run/portal.h"
#include "run/run_kinds.h"
#include "world/decals.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx::test {
namespace {

constexpr double kCx = 10016, kCy = 10016;

struct BossRoom : EnemyWorld {
    Player* p = nullptr;
    std::vector<Maggot*> crowd;

    // A 7 x 7 cell room whose walls stand 112-128 px from its centre.
    explicit BossRoom(double subarea, double loops = 0, int enemies = 20, std::uint32_t seed = 3) : EnemyWorld(seed) {
        gc->subarea = subarea;
        gc->loops = loops;
        floor(kCx - 112, kCy - 112, kCx + 112, kCy + 112);
        for (double x = kCx - 128; x < kCx + 128; x += 16) wall(x, kCy - 128), wall(x, kCy + 112);
        for (double y = kCy - 112; y < kCy + 112; y += 16) wall(kCx - 128, y), wall(kCx + 112, y);
        p = &player(kCx, kCy);
        p->hp = p->max_hp = 1e9; // the boss's shots and charges must not end the test
        floor(20000, 20000, 20320, 20320);
        for (int i = 0; i < enemies; ++i) add_one(20016 + 16 * (i % 16), 20016 + 16 * (i / 16));
    }
    // Sturdy enough that the player's off-floor rule spares them as they crawl.
    void add_one(double x, double y) {
        crowd.push_back(w.create<Maggot>(x, y));
        crowd.back()->max_hp = 50;
    }
    WantBoss& director() { return *w.create<WantBoss>(kCx, kCy); }
    void kill(int n) {
        for (int i = 0; i < n && !crowd.empty(); ++i) {
            crowd.back()->instance_destroy(false);
            crowd.pop_back();
        }
    }
    int bosses() const { return w.count<BanditBoss>(); }
};

// The 1-3 countdown, its restart, the early end and the shortcut, as rows.
TEST(WantBoss, SummonsOnTheLastLevelOnceTheCountFallsAndStaysDown) {
    BossRoom r(3);
    r.director();
    r.frames(200);
    EXPECT_EQ(r.bosses(), 0) << "above 18 of 20 the director waits";
    r.kill(2); // 18: at the threshold
    r.frames(60);
    // Back above the threshold for a while: the countdown starts over.
    r.add_one(20160, 20160);
    r.frames(100);
    r.kill(1);
    for (int f = 0; f < 118; ++f) {
        r.frame();
        ASSERT_EQ(r.bosses(), 0) << "frame " << f;
    }
    r.frames(4);
    EXPECT_EQ(r.bosses(), 1);
    EXPECT_FALSE(r.w.exists<WantBoss>()) << "loop 0: one boss, then the director goes";
    const BanditBoss& b = *r.w.first<BanditBoss>();
    const double d = point_distance(b.x, b.y, r.p->x, r.p->y);
    EXPECT_GT(d, 96);
    EXPECT_LT(d, 128);
    EXPECT_EQ(b.max_hp, 100);
}

TEST(WantBoss, SummonsNothingOnEarlierLevelsOrOnceEveryEnemyIsDead) {
    {
        BossRoom r(1);
        r.director();
        r.kill(10);
        r.frames(300);
        EXPECT_EQ(r.bosses(), 0) << "1-1 without the shortcut";
        EXPECT_EQ(r.w.first<WantBoss>()->losthope, 1);
    }
    {
        BossRoom r(3);
        r.director();
        r.kill(5);
        r.frames(60);
        r.kill(20);
        r.frames(200);
        EXPECT_FALSE(r.w.exists<WantBoss>());
        EXPECT_EQ(r.bosses(), 0) << "nobody left to fight for";
    }
}

TEST(WantBoss, EveryChestOpenedEarlyBringsTheBossAtOnceAndItsQuickDeathOpensTheOasis) {
    BossRoom r(1);
    r.director();
    r.w.create<ChestOpen>(kCx + 40, kCy);
    r.frames(3);
    ASSERT_TRUE(r.w.exists<CanOasis>());
    EXPECT_EQ(r.gc->subarea, 3) << "the level counts as the area's last";
    ASSERT_EQ(r.bosses(), 1);
    BanditBoss& b = *r.w.first<BanditBoss>();
    b.hp = 0;
    r.frame();
    EXPECT_TRUE(r.w.exists<Portal>());
    EXPECT_EQ(r.gc->area, area::oasis);
    EXPECT_EQ(r.gc->subarea, 0);
    for (const Maggot* m : r.crowd) EXPECT_LE(m->hp, 0);
}

TEST(WantBoss, LoopTwoBringsFourBossesOnePerFrame) {
    BossRoom r(3, 2);
    r.director();
    r.frame(); // the countdown is held while the count stands above
    r.kill(3);
    for (int f = 0; f < 200 && r.bosses() == 0; ++f) r.frame();
    ASSERT_GT(r.bosses(), 0);
    std::vector<int> counts;
    for (int f = 0; f < 3; ++f) counts.push_back(r.bosses()), r.frame();
    EXPECT_EQ(counts[0], 1);
    EXPECT_EQ(counts[1], 2) << "one a frame while walls qualify";
    for (int f = 0; f < 150 && r.w.exists<WantBoss>(); ++f) {
        r.p->x = kCx, r.p->y = kCy; // the charges would push the player about
        r.frame();
    }
    EXPECT_EQ(r.bosses(), 4);
    EXPECT_FALSE(r.w.exists<WantBoss>());
    // 100 x (1 + 2/3), rounded up, then the base's (1 + 2/20).
    EXPECT_DOUBLE_EQ(r.w.first<BanditBoss>()->max_hp, 167 * 1.1);
}

TEST(BanditBoss, TwoPlayersDoubleItsHealth) {
    EnemyWorld ew;
    game(ew.w)._KeyCont.players = 2;
    ew.player(kCx, kCy);
    EXPECT_EQ(ew.w.create<BanditBoss>(kCx + 100, kCy)->max_hp, 200);
}

// A new boss breaks out of its wall: 1 frame to decide, 15 to wind up, a
// 5-frame charge that breaks walls, 10 to recover; then it is introduced.
TEST(BanditBoss, BreaksOutChargesAndIsThenIntroduced) {
    BossRoom r(3, 0, 0);
    BanditBoss& b = *r.w.create<BanditBoss>(kCx + 112, kCy);
    int charged_at = -1, recovered_at = -1;
    for (int f = 1; f <= 40 && recovered_at < 0; ++f) {
        r.frame();
        if (b.charge == 1 && charged_at < 0) {
            charged_at = f;
            EXPECT_EQ(b.meleedamage, 10);
        }
        if (charged_at > 0 && b.intro == 1) recovered_at = f;
    }
    EXPECT_EQ(charged_at, 17);
    EXPECT_EQ(recovered_at, 32);
    EXPECT_TRUE(r.w.exists<FloorExplo>()) << "the wall it stood in is broken floor";
    EXPECT_FALSE(r.w.collision_point(kCx + 120, kCy + 8, Wall::static_type()));
    EXPECT_EQ(b.meleedamage, 0);
    EXPECT_EQ(r.plays("sndBanditBossIntroShout"), 1);
}

TEST(BanditBoss, FiresBurstsOfTenAndFifteenOnLoopsReaimingAtTheEighth) {
    for (double loops : {0.0, 1.0}) {
        SCOPED_TRACE(loops);
        BossRoom r(3, loops, 0);
        BanditBoss& b = *r.w.create<BanditBoss>(kCx + 80, kCy);
        b.intro = 1;
        b.alarm_[1] = -1;
        b.alarm_[2] = 1;
        b.ammo = loops > 0 ? 15 : 10;
        for (int f = 0; f < 80; ++f) {
            if (f == 20) b.gunangle = 90; // looking away mid-burst
            r.frame();
            b.x = kCx + 80, b.y = kCy;
        }
        EXPECT_EQ(r.plays("sndEnemyFire"), loops > 0 ? 15 : 10);
        r.w.with<EnemyBullet1>([&](EnemyBullet1& s) {
            EXPECT_NEAR(s.speed, 8, 1e-9);
            EXPECT_EQ(s.team, b.team);
            EXPECT_EQ(s.hit_id, b.spr_idle_normal);
        });
        EXPECT_EQ(r.plays("sndBanditBossBurstEnd"), 1);
        EXPECT_EQ(r.plays("sndBanditBossShotFiredAmmo"), 1);
        if (loops > 0) EXPECT_NEAR(b.gunangle, 180, 10) << "re-aimed at the player";
        else EXPECT_EQ(b.gunangle, 90);
    }
}

TEST(BanditBoss, BeyondTwoHundredFortyItOnlyWalks) {
    EnemyWorld ew(5);
    ew.player(kCx, kCy);
    BanditBoss& b = *ew.w.create<BanditBoss>(kCx + 300, kCy);
    b.intro = 1;
    b.shot = 1;
    for (int i = 0; i < 200; ++i) {
        b.alarm_[2] = b.alarm_[3] = -1;
        b.x = kCx + 300, b.y = kCy;
        b.alarm(1);
        ASSERT_EQ(b.alarm_[2], -1);
        ASSERT_EQ(b.alarm_[3], -1);
        ASSERT_EQ(b.walk, 40);
    }
}

} // namespace
} // namespace hvx::test
