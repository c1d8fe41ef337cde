// The bosses' base: every boss is a real one with its own health; and the
// bosses' glowing balls fly as enemy bullets.
#include "bosses/bandit_boss.h"
#include "bosses/nothing.h"
#include "enemies/enemy_fixture.h"
#include "projectiles/enemy_shots.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace hvx::test {
namespace {

// Holds the boss class tree and the balls' contact damage in place. The assertion stops the build
// if the boss base descends from UnbuiltEnemy, and the first test repeats that check on created
// instances, because a class further down could still bring that base in. The second test runs
// each ball kind through a single world frame against a player and reads the outcome from the
// player's health.
static_assert(!std::is_base_of_v<UnbuiltEnemy, boss_enemy>);

TEST(BossBase, EveryBossIsARealBossWithItsOwnHealth) {
    EnemyWorld ew;
    // The casts give the braced list one element type. The whole list is built before the first
    // pass, so the bosses share one world and one spot, and no frame runs in which they could act.
    for (Instance* built : {static_cast<Instance*>(ew.w.create<BanditBoss>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<Nothing>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<Last>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<Nothing2>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<BallMum>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<TechnoMancer>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<HyperCrystal>(10016, 10016))}) {
        SCOPED_TRACE(built->object_name());
        EXPECT_TRUE(built->is<boss_enemy>());
        EXPECT_EQ(dynamic_cast<UnbuiltEnemy*>(built), nullptr);
        EXPECT_GT(static_cast<enemy&>(*built).max_hp, 1);
    }
}

TEST(BossBase, TheBallsAreEnemyBulletsThatHitHarder) {
    struct Case {
        const TypeInfo& kind;
        ProjectileKind typ;
    };
    const Case kCases[] = {{LastBall::static_type(), projectile_kind::deflected},
                           {Halvorax2Ball::static_type(), projectile_kind::destroyed}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind.name);
        EXPECT_EQ(c.kind.parent, &EnemyBullet1::static_type());
        EnemyWorld ew;
        Player& p = ew.player(10016, 10016);
        p.hp = 50;
        // The ball starts on the player's own spot, so one frame is enough for the hit: 50 - 12
        // leaves 38.
        auto& ball = static_cast<EnemyBullet1&>(*ew.w.create_instance(c.kind, 10016, 10016));
        ball.team = team::enemies;
        EXPECT_EQ(ball.typ, c.typ);
        EXPECT_EQ(ball.dmg, 12);
        ew.frame();
        EXPECT_EQ(p.hp, 38);
        EXPECT_EQ(ew.w.count(c.kind), 0) << "removed on the hit";
    }
}

} // namespace
} // namespace hvx::test
