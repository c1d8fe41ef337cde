// The bosses' base: the built bosses are real bosses, the waiting ones say
// they stand in; and the bosses' glowing balls fly as enemy bullets.
#include "bosses/bandit_boss.h"
#include "bosses/nothing.h"
#include "enemies/enemy_fixture.h"
#include "projectiles/enemy_shots.h"

#include <gtest/gtest.h>

#include <type_traits>

namespace hvx::test {
namespace {

static_assert(!std::is_base_of_v<UnbuiltEnemy, boss_enemy> && !std::is_base_of_v<UnbuiltBoss, BanditBoss> &&
              !std::is_base_of_v<UnbuiltBoss, Nothing>);

TEST(BossBase, ABuiltBossIsNoStandInAndAWaitingOneStandsInAsAnUnbuiltEnemy) {
    EnemyWorld ew;
    for (Instance* built : {static_cast<Instance*>(ew.w.create<BanditBoss>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<Nothing>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<Last>(10016, 10016)),
                            static_cast<Instance*>(ew.w.create<Nothing2>(10016, 10016))}) {
        SCOPED_TRACE(built->object_name());
        EXPECT_TRUE(built->is<boss_enemy>());
        EXPECT_EQ(dynamic_cast<UnbuiltEnemy*>(built), nullptr);
        EXPECT_EQ(dynamic_cast<UnbuiltBoss*>(built), nullptr);
        EXPECT_GT(static_cast<enemy&>(*built).max_hp, 1);
    }
    const enemy& stand_in = *ew.w.create<JungleFly>(10016, 10016);
    for (const TypeInfo* waiting :
         {&HyperCrystal::static_type(), &BallMum::static_type(),
          &TechnoMancer::static_type()}) {
        SCOPED_TRACE(waiting->name);
        Instance& i = *ew.w.create_instance(*waiting, 10016, 10016);
        EXPECT_TRUE(i.is<boss_enemy>());
        ASSERT_NE(dynamic_cast<UnbuiltBoss*>(&i), nullptr);
        const enemy& e = static_cast<const enemy&>(i);
        EXPECT_EQ(e.max_hp, stand_in.max_hp);
        EXPECT_EQ(e.hp, stand_in.hp);
        EXPECT_EQ(e.spr_idle, kind_sprite(ew.w, *waiting));
        EXPECT_EQ(e.sprite_index, e.spr_idle);
        EXPECT_EQ(e.team, team::enemies);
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
