// The scrapyard's ground enemies: the disguise and its unmasking, the pipe
// bandit's lunge, the sniper's frozen aim and the salamanders' shared loop.
#include "enemies/bandit.h"
#include "enemies/scrapyard.h"
#include "enemy_fixture.h"
#include "engine/gmath.h"
#include "projectiles/arcs.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "run/level_clear.h"
#include "run/portal.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// A bandit far off that decides nothing: an enemy is left.
Bandit& idle_bandit(EnemyWorld& ew) {
    // A disguised bandit unmasks once no enemy is left, so tests about its other triggers need
    // this one alive, and far enough away to stay out of them.
    Bandit& b = *ew.w.create<Bandit>(11000, 11000);
    b.alarm_[1] = 100000;
    return b;
}

TEST(Disguise, OneKillingHitGivesSixteenRadsAndNoKill) {
    EnemyWorld ew;
    idle_bandit(ew);
    MeleeFake& f = *ew.w.create<MeleeFake>(10016, 10016);
    EXPECT_FALSE(f.is<enemy>()) << "a prop while disguised";
    EXPECT_EQ(f.hp, 8);
    // Takes exactly all 8 hit points, so the prop dies within the same step instead of unmasking
    // as it does after a lighter hit.
    f.hp -= 8;
    ew.frame();
    EXPECT_FALSE(ew.w.exists<MeleeFake>());
    EXPECT_FALSE(ew.w.exists<MeleeBandit>());
    EXPECT_EQ(ew.w.count<Rad>(), 16);
    EXPECT_EQ(ew.gc->kills, 0);
}

TEST(Disguise, ItUnmasksTheStepAfterTheLastEnemyDiesSoTheLevelStaysOpen) {
    EnemyWorld ew;
    Bandit& b = idle_bandit(ew);
    MeleeFake& f = *ew.w.create<MeleeFake>(10016, 10016);
    const InstId id = f.id;
    // While the idle bandit lives the disguise holds, so the change seen later is due to its
    // death.
    ew.frames(5);
    ASSERT_TRUE(ew.w.find_as<MeleeFake>(id));
    b.hp = 0;
    bool open = true;
    // The level is checked after each of the frames between the last enemy's death and the
    // unmasking; one gap would be enough to end it too early.
    for (int i = 0; i < 3; ++i) {
        ew.frame();
        open = open && scr_check_enemies(ew.w);
    }
    EXPECT_TRUE(open);
    MeleeBandit* m = ew.w.find_as<MeleeBandit>(id);
    ASSERT_NE(m, nullptr);
    // The 8 is the disguise's own hit points carried over, as the instance changes kind under the
    // same id.
    EXPECT_EQ(m->max_hp, 8) << "no loop scaling, no fresh creation";
    EXPECT_EQ(m->raddrop, 8);
    EXPECT_EQ(m->spr_idle, ew.sprite("sprMeleeBanditIdle"));
    EXPECT_GT(m->alarm_[1], 80);
    // Once unmasked it is an enemy like the others, so this death counts where that of a disguised
    // one does not.
    m->hp = 0;
    ew.frame();
    EXPECT_EQ(ew.gc->kills, 2) << "the bandit and the unmasked one";
}

TEST(Disguise, APortalStopsProximityButNotDamage) {
    EnemyWorld ew;
    ew.floor(9984, 9984, 10112, 10048);
    idle_bandit(ew);
    ew.player(10056, 10016); // 40 px, in sight
    ew.w.create<Portal>(11500, 11500);
    MeleeFake& f = *ew.w.create<MeleeFake>(10016, 10016);
    const InstId id = f.id;
    ew.frames(5);
    ASSERT_TRUE(ew.w.find_as<MeleeFake>(id)) << "walking up does nothing once the exit is open";
    // One point of eight: the disguise goes, the damage stays, and the bandit starts with 7.
    f.hp -= 1;
    ew.frame();
    MeleeBandit* m = ew.w.find_as<MeleeBandit>(id);
    ASSERT_NE(m, nullptr) << "a hit unmasks it";
    EXPECT_EQ(m->hp, 7);
}

TEST(Disguise, WithoutAPortalAPlayerCloseByUnmasksIt) {
    // The two distances lie on either side of the 64 px limit. The idle bandit is still alive, so
    // closeness is the only thing that can unmask it here.
    for (double d : {40.0, 80.0}) {
        EnemyWorld ew;
        idle_bandit(ew);
        ew.player(10016 + d, 10016);
        const InstId id = ew.w.create<MeleeFake>(10016, 10016)->id;
        ew.frame();
        EXPECT_EQ(ew.w.find_as<MeleeBandit>(id) != nullptr, d < 64) << d;
    }
}

TEST(PipeBandit, TheLungeFollowsThePreviousAimThenAims) {
    EnemyWorld ew;
    ew.floor(9984, 9984, 10048, 10048);
    // Smaller y is higher up, so the new aim is 90 degrees while the old one is still 0; the two
    // cannot be mistaken for each other.
    ew.player(10016, 9966); // 50 px straight up
    MeleeBandit& b = *ew.w.create<MeleeBandit>(10016, 10016);
    b.gunangle = 0;
    // A single direct call shows the order inside it: the push uses the old angle, and only then
    // is the aim turned to the player.
    b.tick();
    EXPECT_GT(b.hspeed, 0) << "pushed along the old aim, to the right";
    EXPECT_NEAR(b.speed, 3, 1e-9) << "cut to the cap";
    EXPECT_NEAR(b.gunangle, 90, 1e-9);
    // The slash follows the lunge by ten frames, which the run below plays out in full.
    EXPECT_EQ(b.alarm_[2], 10);
    ew.frames(10);
    EXPECT_EQ(ew.w.count<EnemySlash>(), 1);
}

TEST(Sniper, TheAimFreezesForTheLastFiveChargingFrames) {
    EnemyWorld ew;
    ew.floor(9984, 9984, 10048, 10048); // the player clears enemies off the floor
    Player& p = ew.player(10216, 10016);
    Sniper& s = *ew.w.create<Sniper>(10016, 10016);
    s.gonnafire = 1;
    s.alarm_[2] = 30;
    s.alarm_[1] = 40;
    // After these 23 frames and the one below, six of the 30 are left: five with the aim held,
    // then the shot.
    ew.frames(23);
    p.y = 10116; // still followed
    ew.frame();
    const double frozen = s.gunangle;
    EXPECT_NEAR(frozen, point_direction(10016, 10016, 10216, 10116), 1e-9);
    // From about 27 degrees below level to 27 above, some 53 in all, so a sniper that still
    // followed would miss the 4 degree tolerance by far.
    p.y = 9916; // moved while the aim holds: missed
    ew.frames(6);
    int shots = 0;
    ew.w.with<EnemyBullet4>([&](EnemyBullet4& b) {
        ++shots;
        EXPECT_LE(std::abs(angle_difference(b.direction, frozen)), 4 + 1e-9);
    });
    EXPECT_EQ(shots, 3);
    EXPECT_EQ(s.gonnafire, 0);
}

TEST(Salamander, TheSharedLoopStopsWhenTheFirstStreamEnds) {
    EnemyWorld ew;
    Salamander& a = *ew.w.create<Salamander>(10016, 10016);
    Salamander& b = *ew.w.create<Salamander>(10116, 10016);
    for (Salamander* s : {&a, &b}) s->alarm_[1] = 1000;
    a.ammo = b.ammo = 45;
    a.alarm_[2] = 1;
    // Ten frames behind the first with the same 45 ammo, so this stream is still running when the
    // other ends.
    b.alarm_[2] = 11;
    const int loop = ew.audio.find("snd846");
    ew.frames(45);
    EXPECT_TRUE(ew.audio.is_playing(loop));
    ew.frame(); // the first stream's end
    EXPECT_EQ(a.ammo, 0);
    EXPECT_GT(b.ammo, 0) << "the second still streams";
    EXPECT_FALSE(ew.audio.is_playing(loop)) << "one voice for every salamander";
}

} // namespace
} // namespace hvx::test
