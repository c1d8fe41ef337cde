// Exploders and super frogs: the run, the bursts, and the change in gas.
#include "enemies/exploders.h"
#include "enemy_fixture.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/shot_kinds.h"
#include "run/tiles.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// A cloud of gas where the test wants it, with a body to touch.
ToxicGas& gas_at(EnemyWorld& ew, double x, double y) {
    auto* g = ew.w.create<ToxicGas>(x, y);
    g->mask_index = ew.sprite("mskBandit");
    return *g;
}

// The touch and the burst fall in two separate frames. The first only brings hp to 0, so the
// instance is still there, and the second runs the death that counts the kill and throws the ring.
TEST(Exploders, TouchingAPlayerItBurstsAtTheNextStep) {
    EnemyWorld ew;
    ew.gc->skills.add(mutation::trigger_fingers);
    Player& p = ew.player(10016, 10016);
    Exploder& e = *ew.w.create<Exploder>(10020, 10016);
    // The two stand 4 px apart, so they overlap from the start and one frame is enough for the
    // touch.
    ew.frame();
    EXPECT_EQ(e.hp, 0) << "set off by the touch";
    EXPECT_TRUE(ew.w.exists<Exploder>());
    p.inframes = 5; // the burst's bullets then fly through the player and can be counted
    ew.frame();
    EXPECT_FALSE(ew.w.exists<Exploder>());
    EXPECT_EQ(ew.gc->kills, 1);
    EXPECT_EQ(p.fingers, 6) << "a kill with its on-kill effects";
    EXPECT_EQ(ew.w.count<EnemyBullet2>(), 8);
    EXPECT_EQ(ew.w.count<AcidStreak>(), 8);
    EXPECT_EQ(ew.w.count<ExploderExplo>(), 3);
    ew.w.with<EnemyBullet2>([](EnemyBullet2& b) { EXPECT_NEAR(b.speed, 4, 1e-9); });
}

TEST(Exploders, InGasItBecomesACloudBesideASuperFrog) {
    EnemyWorld ew;
    ew.player(10400, 10400);
    Exploder& e = *ew.w.create<Exploder>(10016, 10016);
    // The id is copied before the frame runs, because the Exploder is gone afterwards and only a
    // lookup by id can show that the cloud took over its place.
    const double id = e.id;
    gas_at(ew, 10016, 10016);
    gas_at(ew, 10018, 10016); // two clouds, still one change
    ew.frame();
    EXPECT_FALSE(ew.w.exists<Exploder>());
    const auto* cloud = ew.w.find_as<ToxicGas>(id);
    ASSERT_NE(cloud, nullptr) << "the same instance, now gas";
    EXPECT_EQ(cloud->team, team::neutral);
    EXPECT_EQ(cloud->typ, projectile_kind::destroyed) << "meleeable from the start";
    EXPECT_EQ(cloud->friction, 0.01);
    EXPECT_EQ(cloud->image_xscale, 0.6);
    EXPECT_EQ(ew.w.count<SuperFrog>(), 1);
    EXPECT_EQ(ew.w.count<ToxicGas>(), 1 + 2 + 10) << "the cloud, the test's two and the frog's ten";
    // The change is not a death, so it must leave no kill, corpse or rad behind.
    EXPECT_EQ(ew.gc->kills, 0);
    EXPECT_FALSE(ew.w.exists<CorpseActive>());
    EXPECT_FALSE(ew.w.exists<Rad>());
}

TEST(Exploders, TheWarningSoundsOnceAndOnlyForTheFirstPlayer) {
    struct Case {
        bool first_near;
        int warnings;
    };
    for (const Case c : {Case{true, 1}, Case{false, 0}}) {
        SCOPED_TRACE(c.first_near);
        EnemyWorld ew;
        ew.floor(9984, 9984, 10048, 10048);
        // The order of creation decides which player is the first. Both start at the same spot and
        // are moved into place before each frame.
        Player& first = ew.player(0, 0);
        Player& second = ew.player(0, 0);
        Exploder& e = *ew.w.create<Exploder>(10016, 10016);
        // Sounds from the setup are dropped, so the count at the end covers just the 60 frames.
        ew.audio.clear_events();
        for (int i = 0; i < 60; ++i) {
            // The exploder is put back each frame, which holds the near player at 40 px. Its speed
            // is left alone and can still be checked: 3 less 0.4 is 2.6.
            e.x = 10016, e.y = 10016;
            Player& near = c.first_near ? first : second;
            Player& far = c.first_near ? second : first;
            near.x = 10056, near.y = 10016;
            far.x = 12000, far.y = 12000;
            ew.frame();
            EXPECT_NEAR(e.speed, 3 - 0.4, 1e-9) << "its step sets 3, the frame takes its friction";
        }
        EXPECT_EQ(ew.plays("snd281"), c.warnings);
    }
}

TEST(Exploders, ASuperFrogHealsInGasAndTrailsBullets) {
    EnemyWorld ew;
    SuperFrog& f = *ew.w.create<SuperFrog>(10016, 10016);
    // Ten frames run in this test, so a count of 200 keeps this alarm from going off.
    f.alarm_[1] = 200;
    ew.frames(4);
    EXPECT_EQ(ew.w.count<EnemyBullet2>(), 0);
    ew.frame();
    EXPECT_EQ(ew.w.count<EnemyBullet2>(), 1) << "from its fifth frame";
    ew.frames(3);
    EXPECT_EQ(ew.w.count<EnemyBullet2>(), 2) << "then one every 3 frames";
    f.hp = 10;
    // The frog is moved well away from its starting place, so the two clouds made here account for
    // the whole gain from 10 to 12.
    f.x = 10300, f.y = 10300;
    gas_at(ew, 10300, 10300);
    gas_at(ew, 10300, 10300);
    ew.frame();
    EXPECT_EQ(f.hp, 12) << "one for each touching cloud";
    // Both clouds still touch it, so an uncapped heal would end 2 above the maximum.
    f.hp = f.max_hp;
    ew.frame();
    EXPECT_EQ(f.hp, f.max_hp) << "never past its maximum";
}

TEST(Exploders, ASuperFrogBurstsIntoGasAndClearsWalls) {
    EnemyWorld ew;
    SuperFrog& f = *ew.w.create<SuperFrog>(10016, 10016);
    // Creating the frog may already bring gas, so the burst is measured as a difference from these
    // counts.
    const int gas = ew.w.count<ToxicGas>(), bullets = ew.w.count<EnemyBullet2>();
    const double idle = f.spr_idle;
    f.hp = 0;
    ew.frame();
    EXPECT_EQ(ew.w.count<ToxicGas>(), gas + 40);
    EXPECT_EQ(ew.w.count<EnemyBullet2>(), bullets + 20);
    EXPECT_EQ(ew.w.count<ExploderExplo>(), 5);
    EXPECT_TRUE(ew.w.exists<PortalClear>());
    int named = 0;
    // The burst's clouds carry the frog's idle sprite as their hit_id. That value was saved
    // earlier because the frog is gone by now, and the exact 40 shows that no older cloud carries
    // it.
    ew.w.with<ToxicGas>([&](ToxicGas& g) { named += g.hit_id == idle; });
    EXPECT_EQ(named, 40);
}

} // namespace
} // namespace hvx::test
