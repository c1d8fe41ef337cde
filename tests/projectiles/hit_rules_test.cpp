// How shots hurt: the side, alive and inframes tests, the player guards,
// the hit record, the knock-back forms and the last-hit mark, kind by kind,
// in real frames against a real Bandit and a real Player.
#include "projectiles/shot_world.h"

#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/grenades.h"
#include "render/back_cont.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace hvx::test {
namespace {

// Shots start relative to this spot and pin() returns a target to it, so the distances in the
// tests below are all measured from here.
constexpr double kTx = 10000, kTy = 10000; // the target
constexpr double kKiller = 77;             // an enemy firer's sprite

enum class Target { bandit, player };

// One row of the table: first the set-up of shot and target, then what must be true after a single
// frame.
struct HitCase {
    const char* name;
    // A function that returns the type, so that one table can list kinds of different C++ types.
    const TypeInfo& (*kind)();
    TeamId shot_team;
    Target target;
    TeamId target_team;
    double hp, inframes;
    bool in_hurt_sprite;
    // After the frame of contact.
    double hp_after, speed_after, inframes_after, last_hit_after;
    bool shot_lives;
};

// The shot starts 4 px left of the target, moving right at 1: it meets the
// target in its first frame and pushes it along 0 degrees either way.
projectile& shoot(ShotWorld& sw, const TypeInfo& kind, TeamId team) {
    // The cast holds only for kinds derived from projectile, so no other type may be passed in.
    auto& s = static_cast<projectile&>(*sw.w.create_instance(kind, kTx - 4, kTy));
    s.motion_add(0, 1);
    s.team = team;
    // This is the value a hit copies into the target's last_hit, which lets the tests tell a mark
    // from no mark.
    s.hit_id = kKiller;
    // A guardian orb is held and harmless while it spawns. Without this call it would not hurt in
    // the first frame, as the other kinds do.
    if (s.is<GuardianBullet>()) static_cast<GuardianBullet&>(s).fly();
    return s;
}

// Builds the target and then overwrites the fields the hit rules look at, so the defaults of
// Bandit and Player don't affect the outcome. The hurt sprite is set on players only; for a bandit
// that column has no effect.
hitme& target(ShotWorld& sw, const HitCase& c) {
    hitme* t = nullptr;
    if (c.target == Target::player) {
        Player& p = sw.player(kTx, kTy);
        if (c.in_hurt_sprite) p.sprite_index = p.spr_hurt;
        t = &p;
    } else {
        t = &sw.bandit(kTx, kTy);
    }
    t->team = c.target_team;
    t->hp = c.hp;
    t->inframes = c.inframes;
    // No mark yet, the same -1 the table calls kNone.
    t->last_hit = -1;
    return *t;
}

// Back on its spot: a bandit without its own step has no friction to stop it.
void pin(hitme& t) {
    t.x = kTx, t.y = kTy;
    t.speed = 0;
}

// The rows differ mainly in what inframes do. Bullet1 takes 3 from a target with 5 inframes,
// LHBouncer flies on past 3 of them, and EnemyFlak dies on them without hurting. The side decides
// too: team -1 hurts a player of team 2, while EnemyBullet1 of team 1 passes a bandit of team 1.
TEST(HitRules, EachKindCombinesTheBlocksItsTableGives) {
    const auto B = Target::bandit, P = Target::player;
    constexpr double kNone = -1;
    // clang-format off
    const HitCase cases[] = {
        // name                                   kind                        team  target tteam hp  infr hurt  | hp   speed infr last    lives
        {"Bullet1: 3, capped 8, inframes 5",      &kind<Bullet1>,              2,   B,     1,   10, 0,   false, 7,   8,    5,   kKiller, false},
        {"Bullet1 hurts through inframes",        &kind<Bullet1>,              2,   B,     1,   10, 5,   false, 7,   8,    5,   kKiller, false},
        {"Bullet1 passes a spent target",         &kind<Bullet1>,              2,   B,     1,   0,  0,   false, 0,   0,    0,   kNone,  true},
        {"Bullet1 of team 2 spares players",      &kind<Bullet1>,              2,   P,     2,   8,  0,   false, 8,   0,    0,   kNone,  true},
        {"team -1 hurts its own firer",           &kind<Bullet1>,             -1,   P,     2,   8,  0,   false, 5,   8,    5,   kKiller, false},
        {"HeavyBullet: 7",                        &kind<HeavyBullet>,          2,   B,     1,   10, 0,   false, 3,   8,    5,   kKiller, false},
        {"UltraBullet: 18",                       &kind<UltraBullet>,          2,   B,     1,   20, 0,   false, 2,   8,    5,   kKiller, false},
        {"BouncerBullet: no inframes on enemies", &kind<BouncerBullet>,        2,   B,     1,   10, 0,   false, 6,   8,    0,   kKiller, false},
        {"BouncerBullet: inframes on players",    &kind<BouncerBullet>,        1,   P,     2,   8,  0,   false, 4,   8,    5,   kKiller, false},
        {"EnemyBullet1: radial 2 on a player",    &kind<EnemyBullet1>,         1,   P,     2,   8,  0,   false, 5,   2,    0,   kKiller, false},
        {"EnemyBullet1 flies past inframes",      &kind<EnemyBullet1>,         1,   P,     2,   8,  3,   false, 8,   0,    2,   kNone,  true},
        {"EnemyBullet1 dies on the hurt sprite",  &kind<EnemyBullet1>,         1,   P,     2,   8,  0,   true,  8,   0,    0,   kKiller, false},
        {"EnemyBullet1: plain 4 on others",       &kind<EnemyBullet1>,         1,   B,     3,   10, 0,   false, 7,   4,    0,   kKiller, false},
        {"EnemyBullet1 spares its own side",      &kind<EnemyBullet1>,         1,   B,     1,   10, 0,   false, 10,  0,    0,   kNone,  true},
        {"EnemyBullet2: 2",                       &kind<EnemyBullet2>,         1,   P,     2,   8,  0,   false, 6,   2,    0,   kKiller, false},
        {"EnemyBullet4: radial 4",                &kind<EnemyBullet4>,         1,   P,     2,   8,  0,   false, 5,   4,    0,   kKiller, false},
        {"Fireball: radial 2",                    &kind<Fireball>,             1,   P,     2,   8,  0,   false, 5,   2,    0,   kKiller, false},
        {"ROVUBullet: radial 4, no inframes",     &kind<ROVUBullet>,           3,   P,     2,   8,  0,   false, 5,   4,    0,   kKiller, false},
        {"ROVUBullet: plain 4 on others",         &kind<ROVUBullet>,           3,   B,     1,   10, 0,   false, 7,   4,    0,   kKiller, false},
        {"AllyBullet: plain 4 on enemies",        &kind<AllyBullet>,           2,   B,     1,   10, 0,   false, 7,   4,    0,   kKiller, false},
        {"AllyBullet of team -1 on a player",     &kind<AllyBullet>,          -1,   P,     2,   8,  0,   false, 5,   4,    0,   kKiller, false},
        {"HorrorBullet: 2, capped 2, inframes",   &kind<HorrorBullet>,         2,   B,     1,   10, 0,   false, 8,   2,    5,   kKiller, false},
        {"HorrorBullet flies past inframes",      &kind<HorrorBullet>,         1,   P,     2,   8,  2,   false, 8,   0,    1,   kNone,  true},
        {"LHBouncer: player gets inframes",       &kind<LHBouncer>,            1,   P,     2,   8,  0,   false, 5,   4,    5,   kKiller, false},
        {"LHBouncer passes inframes",             &kind<LHBouncer>,            1,   B,     3,   10, 3,   false, 10,  0,    3,   kNone,  true},
        {"EnemyBullet3: 1, plain 3",              &kind<EnemyBullet3>,         1,   P,     2,   8,  0,   false, 7,   3,    0,   kKiller, false},
        {"EnemyFlak dies on inframes unhurt",     &kind<EnemyFlak>,            1,   P,     2,   8,  3,   false, 8,   0,    2,   kNone,  false},
        {"ExploguardianBullet: inframes 5",       &kind<ExploguardianBullet>,  1,   P,     2,   8,  0,   false, 6,   2,    5,   kKiller, false},
        {"GuardianBullet: 5, plain 4, inframes",  &kind<GuardianBullet>,       1,   P,     2,   8,  0,   false, 3,   4,    5,   kKiller, false},
        {"MomProjectile: 5, no push, no alive",   &kind<MomProjectile>,        1,   B,     3,   0,  0,   false, -5,  0,    5,   kNone,  false},
    };
    // clang-format on
    for (const HitCase& c : cases) {
        // A fresh world for each row, so no spark, mark or push carries over to the next.
        ShotWorld sw;
        hitme& t = target(sw, c);
        // Only the id is kept, since many of these shots are gone after the frame.
        const InstId shot = shoot(sw, c.kind(), c.shot_team).id;
        sw.frame();
        SCOPED_TRACE(c.name);
        // Health is not held at 0: the MomProjectile row goes from 0 to -5.
        EXPECT_EQ(t.hp, c.hp_after);
        EXPECT_NEAR(t.speed, c.speed_after, 1e-9);
        // A target that was not pushed has no direction worth checking. A pushed one must move
        // along the shot's own 0 degrees.
        if (c.speed_after > 0) {
            EXPECT_NEAR(t.direction, 0, 1e-9);
        }
        // A player counts its inframes down in its own step, before the
        // collisions (3 -> 2 while a shot passes); the bandit has no owner
        // step here. The player also marks `last_hit` itself from any
        // touching shot of another side while its inframes are 0, so a kind
        // that writes no mark still names the killer on a player.
        EXPECT_EQ(t.inframes, c.inframes_after);
        EXPECT_EQ(t.last_hit, c.last_hit_after);
        EXPECT_EQ(sw.w.find(shot) != nullptr, c.shot_lives);
    }
}

TEST(HitRules, LostHealthIsSeenAtOnceInTheSameFrame) {
    // Of two bullets reaching a 3 hp enemy together, the second flies on.
    for (const TypeInfo* k : {&Bullet1::static_type(), &EnemyBullet1::static_type()}) {
        ShotWorld sw;
        Bandit& b = sw.bandit(kTx, kTy, 3);
        // The bandit is put on another side than the shot: team 1 against the player's bullet,
        // team 3 against the enemy's.
        b.team = k == &Bullet1::static_type() ? 1 : 3;
        shoot(sw, *k, k == &Bullet1::static_type() ? 2 : 1);
        shoot(sw, *k, k == &Bullet1::static_type() ? 2 : 1);
        sw.frame();
        // The first bullet takes all 3 hp. The second, touching in the same frame, already sees 0
        // and is the one still counted below.
        EXPECT_EQ(b.hp, 0) << k->name;
        EXPECT_EQ(sw.w.count(*k), 1) << k->name;
    }
}

TEST(HitRules, EveryBulletOfABurstCountsInSpiteOfInframes) {
    ShotWorld sw;
    Bandit& b = sw.bandit(kTx, kTy, 20);
    for (int i = 0; i < 3; ++i) {
        shoot(sw, Bullet1::static_type(), 2);
        sw.frame();
        // The hit leaves the bandit with a push of 8, which would carry it away from where the
        // next shot starts.
        pin(b);
    }
    // 20 - 3 * 3 = 11. The first hit gives 5 inframes, which are still running when the second and
    // third arrive, so a bullet that respected them would leave 17.
    EXPECT_EQ(b.hp, 11);
}

TEST(HitRules, BulletsDieOnWallsWithAPuffAndTheWallSound) {
    for (const TypeInfo* k : {&Bullet1::static_type(), &EnemyBullet1::static_type(), &ROVUBullet::static_type()}) {
        ShotWorld sw;
        // The wall's position is 20 px ahead of where shoot() places the shot.
        sw.w.create<Wall>(kTx + 16, kTy - 8);
        auto& s = shoot(sw, *k, 1);
        // At its starting speed of 1 the shot would not get there in time. At 8 it has 32 px of
        // travel in four frames.
        s.speed = 8;
        sw.frame(4);
        EXPECT_EQ(sw.w.count(*k), 0) << k->name;
        // Exactly one puff and one sound: the death on the wall must not be handled twice, for
        // instance once for the contact and once for the destruction.
        EXPECT_EQ(sw.w.count<Dust>(), 1) << k->name;
        EXPECT_EQ(sw.plays(161), 1) << k->name;
    }
}

// Which sparks a hit and a death leave, and in which sprite.
TEST(HitRules, SparksByKind) {
    struct SparkCase {
        const TypeInfo& (*kind)();
        const char* shot_sprite; // drawn in another look; nullptr its own
        int bullet_hits, ebullet_hits, scorpion_hits;
        const char* last_spark_sprite; // nullptr: left to the effect
    };
    // Bullet1 leaves two sparks of the same type, while EnemyBullet4 leaves one of each. The
    // sprite follows the look of the shot and not its kind: a Bullet1 drawn as sprROVUBullet
    // sparks as sprROVUBulletHit.
    const SparkCase cases[] = {
        {&kind<Bullet1>, nullptr, 2, 0, 0, nullptr},
        {&kind<Bullet1>, "sprROVUBullet", 2, 0, 0, "sprROVUBulletHit"},
        {&kind<HeavyBullet>, nullptr, 2, 0, 0, "sprHeavyBulletHit"},
        {&kind<UltraBullet>, nullptr, 2, 0, 0, "sprUltraBulletHit"},
        {&kind<EnemyBullet1>, nullptr, 0, 1, 0, nullptr},
        {&kind<EnemyBullet2>, nullptr, 0, 0, 1, nullptr},
        {&kind<EnemyBullet4>, nullptr, 1, 1, 0, nullptr},
        {&kind<ROVUBullet>, nullptr, 1, 1, 0, "sprROVUBulletHit"},
        {&kind<HorrorBullet>, nullptr, 1, 0, 0, "sprHorrorBulletHit"},
        {&kind<HorrorBullet>, "sprHorrorBullet2", 1, 0, 0, "sprHorrorBullet2Hit"},
    };
    for (const SparkCase& c : cases) {
        ShotWorld sw;
        // Team 3 against shots of team 2, so that the player and enemy kinds in the table can all
        // hurt the same bandit.
        sw.bandit(kTx, kTy).team = 3;
        projectile& s = shoot(sw, c.kind(), 2);
        // Has to happen before the frame, because the spark takes its sprite from the shot at the
        // moment of the hit.
        if (c.shot_sprite) s.sprite_index = sw.sprite(c.shot_sprite);
        sw.frame();
        SCOPED_TRACE(c.kind().name + (c.shot_sprite ? std::string(" as ") + c.shot_sprite : ""));
        EXPECT_EQ(sw.w.count<BulletHit>(), c.bullet_hits);
        EXPECT_EQ(sw.w.count<EBulletHit>(), c.ebullet_hits);
        EXPECT_EQ(sw.w.count<ScorpionBulletHit>(), c.scorpion_hits);
        if (c.last_spark_sprite) {
            Instance* last = nullptr;
            // Each match replaces the one before, so the last spark visited remains. Scorpion
            // sparks are left out, as no row names a sprite for them.
            sw.w.with(sw.w.all(), [&](Instance& i) {
                if (i.is<BulletHit>() || i.is<EBulletHit>()) last = &i;
            });
            ASSERT_NE(last, nullptr);
            EXPECT_EQ(last->sprite_index, sw.sprite(c.last_spark_sprite));
        }
    }
}

TEST(HitRules, AFlyingShotHoldsFrameOne) {
    ShotWorld sw;
    auto& s = shoot(sw, Bullet1::static_type(), 2);
    sw.frame(3);
    // The animation has stopped on frame 1 instead of looping back to 0.
    EXPECT_EQ(s.image_speed, 0);
    EXPECT_EQ(s.image_index, 1);
}

// EUPHORIA slows a shot once, one frame after it is fired, by its team.
TEST(HitRules, EuphoriaSlowsByTeam) {
    struct Case {
        const TypeInfo& (*kind)();
        TeamId team;
        bool euphoria;
        double speed_after;
    };
    // Slowing means a factor of 0.8, so 4 becomes 3.2. Which team is slowed depends on the kind:
    // EnemyBullet1 is slowed for team 1 and not for 2, EnemyBullet4 is slowed even for 2, and
    // ROVUBullet is slowed for 3.
    const Case cases[] = {
        {&kind<EnemyBullet1>, 1, true, 3.2},   {&kind<EnemyBullet1>, 2, true, 4}, // the FROG PISTOL's
        {&kind<EnemyBullet1>, 1, false, 4},    {&kind<EnemyBullet2>, 1, true, 3.2},
        {&kind<EnemyBullet4>, 2, true, 3.2},   {&kind<Fireball>, 3, true, 4},
        {&kind<ROVUBullet>, 3, true, 3.2},     {&kind<ROVUBullet>, 2, true, 4},
        {&kind<Bullet1>, 2, true, 4},
    };
    for (const Case& c : cases) {
        ShotWorld sw;
        // The player stands 200 px off, and the shot covers about 12 px in the test, so no hit can
        // disturb the speed.
        sw.player(kTx, kTy + 200);
        if (c.euphoria) sw.take(mutation::euphoria);
        auto& s = static_cast<projectile&>(*sw.w.create_instance(c.kind(), kTx, kTy));
        s.team = c.team;
        s.motion_add(90, 4);
        // Three frames leave room for a second slowing, which would show as 4 * 0.8 * 0.8 = 2.56.
        sw.frame(3);
        EXPECT_NEAR(s.speed, c.speed_after, 1e-9) << c.kind().name << " team " << c.team;
    }
}

TEST(HitRules, RecycleGlandsRefundsEveryPlayerUpToItsMaximum) {
    ShotWorld sw;
    Player& low = sw.player(kTx + 300, kTy);
    Player& full = sw.player(kTx + 400, kTy);
    // Already at the maximum, so a refund must leave this player unchanged.
    full.ammo[1] = 255;
    sw.take(mutation::recycle_glands);
    // Enough health to live through all 60 hits: 180 are lost and 820 remain. A dead bandit would
    // let the later bullets pass and spoil the count.
    Bandit& b = sw.bandit(kTx, kTy, 1000);
    sw.floor_under(kTx, kTy);
    constexpr int kHits = 60;
    for (int i = 0; i < kHits; ++i) {
        shoot(sw, Bullet1::static_type(), 2);
        sw.frame();
        pin(b);
    }
    ASSERT_EQ(b.hp, 1000 - 3 * kHits);
    const double refunds = low.ammo[1];
    // The refund is a matter of chance, so only its range is tested: more than 20 and fewer than
    // 60 of the 60 hits.
    EXPECT_GT(refunds, kHits / 3);
    EXPECT_LT(refunds, kHits);
    EXPECT_EQ(full.ammo[1], 255);
    // One shell and one sound for a refund, however many players share in it. Counted per player
    // there would be twice as many.
    EXPECT_EQ(sw.w.count<Shell>(), refunds);
    EXPECT_EQ(sw.plays(636), refunds);
}

TEST(HitRules, BouncerBulletsBounceOnceAndSpin) {
    ShotWorld sw;
    sw.w.create<Wall>(kTx + 16, kTy - 8);
    auto& s = static_cast<BouncerBullet&>(shoot(sw, BouncerBullet::static_type(), 2));
    // Four frames at 6 px make 24 px, enough to cover the 20 px to the wall's position and turn
    // back.
    s.speed = 6;
    const InstId id = s.id;
    sw.frame(4);
    ASSERT_TRUE(sw.w.find(id));
    // The single bounce is used up, so the next wall kills.
    EXPECT_EQ(s.bounce, 0);
    EXPECT_LT(s.hspeed, 0) << "it came back off the wall";
    EXPECT_EQ(sw.w.count<Dust>(), 1);
    // A bounce raises dust but doesn't play the wall sound of a dying bullet.
    EXPECT_EQ(sw.plays(161), 0);
    // Set 24 px behind the shot on its way back, measured from where it is now, so the test
    // doesn't depend on the exact point of the bounce.
    sw.w.create<Wall>(s.x - 24, kTy - 8);
    sw.frame(6);
    EXPECT_FALSE(sw.w.find(id)) << "the second wall is its death";
    EXPECT_EQ(sw.w.count<Dust>(), 2);
}

TEST(HitRules, HorrorBulletsCancelShotsButPassPoliceGrenades) {
    ShotWorld sw;
    auto& h = shoot(sw, HorrorBullet::static_type(), 2);
    // The grenade lies 2 px ahead of the bullet, so the two meet in the first frame.
    auto& nade = static_cast<projectile&>(*sw.w.create<PopoNade>(kTx - 2, kTy));
    // Another side than the bullet's, so it is the kind of the grenade that spares it and not a
    // shared team.
    nade.team = 3;
    nade.sprite_index = sw.sprite("sprBullet1");
    const InstId hid = h.id, nid = nade.id;
    sw.frame();
    EXPECT_TRUE(sw.w.find(hid));
    EXPECT_TRUE(sw.w.find(nid));
    // Placed right on the bullet, which makes the contact certain in the next frame. Here both
    // shots vanish.
    auto& e = static_cast<projectile&>(*sw.w.create<EnemyBullet1>(h.x, h.y));
    e.team = 1;
    const InstId eid = e.id;
    sw.frame();
    EXPECT_FALSE(sw.w.find(hid));
    EXPECT_FALSE(sw.w.find(eid));
}

TEST(HitRules, OnlyAnEnemysHorrorBulletLeavesARadAtAWall) {
    for (const TeamId t : {team::players, team::enemies}) {
        ShotWorld sw;
        sw.w.create<Wall>(kTx + 16, kTy - 8);
        // The speed is raised to 12 so that three frames are enough to reach the wall.
        shoot(sw, HorrorBullet::static_type(), t).speed = 12;
        sw.frame(3);
        EXPECT_EQ(sw.w.count<Rad>(), t == team::players ? 0 : 1);
    }
}

TEST(HitRules, AllyBulletsRollOffAButtRollingPlayer) {
    for (const bool butt : {true, false}) {
        ShotWorld sw;
        Player& p = sw.player(kTx, kTy);
        // The player rolls in both runs. The mutation with its held input is the only difference,
        // so it alone must account for the two outcomes.
        p.roll = 1;
        p.direction = 180; // a roll runs at 6 a frame: into the shot, not away from it
        // A butt roll lasts while the special input is held; the player's step ends it otherwise.
        if (butt) sw.take(mutation::halvorax_butt), game(sw.w)._KeyCont.hold_spec[0] = 1;
        auto& s = shoot(sw, AllyBullet::static_type(), 1);
        const InstId id = s.id;
        sw.frame();
        if (butt) {
            ASSERT_TRUE(sw.w.find(id));
            // The bullet changes from team 1 to the player's side and can no longer hurt the one
            // who turned it.
            EXPECT_EQ(s.team, 2);
            EXPECT_LT(p.x, s.x) << "the roll carried the player past the shot";
            EXPECT_NEAR(s.direction, 0, 1e-9) << "sent on away from the player";
            EXPECT_EQ(p.hp, 8);
        } else {
            EXPECT_FALSE(sw.w.find(id));
            // A plain roll is no protection: the bullet is used up and takes 3 of the 8 hp.
            EXPECT_EQ(p.hp, 5);
        }
    }
}

TEST(HitRules, EnemyPelletsFadeBelowSpeedSixAndBounce) {
    ShotWorld sw;
    auto* s = sw.w.create<EnemyBullet3>(kTx, kTy);
    s->motion_add(0, 12);
    const InstId id = s->id;
    int frames = 0, faded_at = -1;
    // The lookup by id comes first because the pellet is destroyed during the loop and s must not
    // be read after that. The cap of 60 ends the loop if it never fades.
    for (; sw.w.find(id) && frames < 60; ++frames) {
        // Read before the frame is played, so the number is the count of frames already completed.
        if (s->fading && faded_at < 0) faded_at = frames;
        sw.frame();
    }
    // 12 slows by 0.6 a frame: the step sees it below 6 in frame 12, and the
    // four fading frames at 0.4 end in frame 22.
    EXPECT_EQ(faded_at, 12);
    EXPECT_EQ(frames, 22);

    ShotWorld walls;
    walls.w.create<Wall>(kTx + 16, kTy - 8);
    auto* b = walls.w.create<EnemyBullet3>(kTx, kTy);
    b->motion_add(0, 12);
    const InstId bid = b->id;
    walls.frame(3);
    // A wall doesn't kill this pellet. It comes back with a puff and with sound 164, not the 161
    // of the bullets that die there.
    ASSERT_TRUE(walls.w.find(bid));
    EXPECT_LT(b->hspeed, 0);
    EXPECT_EQ(walls.w.count<Dust>(), 1);
    EXPECT_EQ(walls.plays(164), 1);
}

TEST(HitRules, FlakBurstsIntoSixteenPelletsOfItsSide) {
    ShotWorld sw;
    auto& f = static_cast<projectile&>(*sw.w.create<EnemyFlak>(kTx, kTy));
    f.team = 2; // turned back by a player's arc
    f.hit_id = kKiller;
    f.motion_add(0, 6);
    const InstId id = f.id;
    // The flak must end by itself, with no target or wall near it, and the burst comes from that
    // end.
    ASSERT_GT(sw.until_gone(id), 0);
    EXPECT_EQ(sw.w.count<EnemyBullet3>(), 16);
    sw.w.with<EnemyBullet3>([](EnemyBullet3& p) {
        // Side and killer pass from the flak to its pellets, so a flak that was turned back
        // doesn't hurt the players and its kills go to the same source.
        EXPECT_EQ(p.team, 2);
        EXPECT_EQ(p.hit_id, kKiller);
    });
}

TEST(HitRules, BouncerOfTheHunterTurnsAtTheFirstWallAndDiesAtTheSecond) {
    ShotWorld sw;
    sw.w.create<Wall>(kTx + 16, kTy - 8);
    auto* s = sw.w.create<LHBouncer>(kTx, kTy);
    s->motion_add(0, 6);
    const InstId id = s->id;
    sw.frame(4);
    ASSERT_TRUE(sw.w.find(id));
    // The counter stands at 1 after the first wall, where that of a BouncerBullet stands at 0, so
    // the two fields can't be read in the same way.
    EXPECT_EQ(s->bounce, 1);
    EXPECT_EQ(sw.plays(725), 1);
    // Again 24 px behind the shot, in the path of its return.
    sw.w.create<Wall>(s->x - 24, kTy - 8);
    sw.frame(6);
    EXPECT_FALSE(sw.w.find(id));
}

TEST(HitRules, GuardianOrbsAreHeldAndHarmlessWhileTheySpawn) {
    ShotWorld sw;
    Player& p = sw.player(kTx, kTy);
    // Created directly and not through shoot(), which would call fly() and skip the spawn phase
    // under test.
    auto* g = sw.w.create<GuardianBullet>(kTx, kTy);
    g->team = 1;
    g->motion_add(0, 3);
    const InstId id = g->id;
    sw.frame(2);
    ASSERT_TRUE(sw.w.find(id));
    // The orb already has a speed of 3, so without the hold it would have moved by now.
    EXPECT_EQ(g->x, kTx) << "held at its start";
    EXPECT_EQ(g->typ, projectile_kind::untouched);
    EXPECT_EQ(p.hp, 8) << "the player stands on it unhurt";
    // Its spawn animation (two frames at 0.7) ends in frame 3; then it flies and hurts.
    sw.frame(2);
    EXPECT_FALSE(sw.w.find(id));
    // The orb's 5 damage takes the player from 8 to 3 as soon as the hold ends.
    EXPECT_EQ(p.hp, 3);
}

TEST(HitRules, ABigOrbBurstsIntoFourRingsOnTheSameAngles) {
    ShotWorld sw;
    sw.run().loops = 2;
    auto& big = static_cast<projectile&>(*sw.w.create<BigGuardianBullet>(kTx, kTy));
    big.team = 1;
    big.hit_id = kKiller;
    // The burst belongs to the destruction itself, so no frame has to be played and the orbs are
    // seen exactly as they were created.
    big.instance_destroy();
    EXPECT_EQ(sw.w.count<PortalClear>(), 1);
    std::vector<std::pair<double, double>> orbs; // direction, speed
    sw.w.with<GuardianBullet>([&](GuardianBullet& o) {
        // The ring orbs don't carry the untouched mark that a spawning orb has.
        EXPECT_EQ(o.typ, projectile_kind::destroyed);
        EXPECT_EQ(o.team, 1);
        EXPECT_EQ(o.hit_id, kKiller);
        orbs.emplace_back(o.direction, o.speed);
    });
    // Four rings of nine. They are visited ring by ring, so orb i of a ring sits at index ring * 9
    // + i.
    ASSERT_EQ(orbs.size(), 36u);
    for (std::size_t i = 0; i < 9; ++i) {
        for (std::size_t ring = 1; ring < 4; ++ring) {
            const auto& o = orbs[ring * 9 + i];
            // The remainder brings a difference into the range from -180 to 180, so 359.9 and 0.1
            // degrees count as close and not as a full turn apart.
            EXPECT_NEAR(std::remainder(o.first - orbs[i].first, 360.0), 0, 1e-6);
            // Each ring is 0.5 faster than the one inside it: 2.5, 3 and 3.5 for rings 1 to 3. The
            // rings share their angles and so spread apart by speed alone.
            EXPECT_NEAR(o.second, 2 + 0.5 * static_cast<double>(ring), 1e-9);
        }
        // Nine orbs on a full circle stand 360 / 9 = 40 degrees apart. The index wraps, so the
        // last orb is compared with the first: a difference of -320 becomes 40.
        EXPECT_NEAR(std::remainder(orbs[(i + 1) % 9].first - orbs[i].first, 360.0), 40, 1e-6);
    }
}

} // namespace
} // namespace hvx::test
