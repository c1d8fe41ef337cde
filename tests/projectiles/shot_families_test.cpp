// Fire, plasma, slugs, arcs, beams, chains, bolts and blasts in real frames
// against real players, bandits, props, walls and shots: what each does,
// frame by frame, by the table of its cases.
#include "projectiles/shot_world.h"

#include "engine/gmath.h"
#include "projectiles/arcs.h"
#include "projectiles/beams.h"
#include "projectiles/blasts.h"
#include "projectiles/bolts.h"
#include "projectiles/bullets.h"
#include "projectiles/enemy_shots.h"
#include "projectiles/flames.h"
#include "projectiles/lightning.h"
#include "projectiles/pellets.h"
#include "projectiles/plasma.h"
#include "projectiles/toxic_gas.h"
#include "world/effect_kinds.h"
#include "world/props.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <string>
#include <vector>

namespace hvx::test {
namespace {

// The tests place their actors by offsets from this point. The farthest offset is 300 px, so
// positions stay well clear of zero and negative coordinates.
constexpr double kX = 10000, kY = 10000;

// Walls on three sides of (x, y) so whatever stands there is not pushed away.
void pen(ShotWorld& sw, double x, double y) {
    // d takes -24, -8 and 8, so each side gets three walls in a row, 16 px apart. The left side
    // stays open because the stream test feeds its flames in from there.
    for (double d = -24; d <= 8; d += 16) {
        sw.w.create<Wall>(x + 16, y + d);
        sw.w.create<Wall>(x + d, y - 32);
        sw.w.create<Wall>(x + d, y + 16);
    }
}

// The rows at 5 hp fix how the limit works: with the mutation a Player still drops from 5 to 3, so
// 4 is compared with the health before the hit and is not a floor under it. The bandit row shows
// that the mutation does not spare the other side.
TEST(Flames, OneFlameHitByTargetHealthAndBoilingVeins) {
    struct Case {
        bool player, veins;
        double hp, after;
    };
    // Above 4 hp a Player takes the whole 2 with or without the mutation.
    for (const Case c : {Case{true, false, 6, 4}, Case{true, false, 5, 3}, Case{true, true, 6, 4},
                         Case{true, true, 5, 3}, Case{true, true, 4, 4}, Case{true, true, 3, 3},
                         Case{true, false, 3, 1}, Case{false, true, 10, 8}}) {
        SCOPED_TRACE(testing::Message() << "player " << c.player << " veins " << c.veins << " hp " << c.hp);
        ShotWorld sw;
        if (c.veins) sw.take(mutation::boiling_veins);
        // The cast gives both branches one type, hitme&, so the same checks can run on either
        // target. The flame below starts on the same point with no speed and belongs to the
        // opposite side, so one frame is enough for a hit.
        hitme& t = c.player ? static_cast<hitme&>(sw.player(kX, kY)) : sw.bandit(kX, kY);
        t.hp = c.hp;
        Flame* f = make_flame(sw.w, kX, kY, 0, 0, c.player ? team::enemies : team::players);
        ASSERT_NE(f, nullptr);
        sw.frame();
        EXPECT_EQ(t.hp, c.after);
        EXPECT_EQ(t.sprite_index, t.spr_hurt) << "spared or not, it shows its hurt";
        // This is checked for the spared rows too: a flame that takes no health still counts as a
        // hit and starts the inframes.
        EXPECT_GT(t.inframes, 0);
    }
}

// A new flame each frame keeps contact unbroken, so the damage rate depends on the target's
// inframes and not on gaps in the stream. The 100 hp lets the bandit outlast the run.
TEST(Flames, AStreamBurnsEveryFiveFramesAndItsFlamesClingToTheTarget) {
    ShotWorld sw;
    game(sw.w).is_server = 1; // the bandit's own step counts its inframes down
    Bandit& b = sw.bandit(kX, kY, 100);
    pen(sw, kX, kY);
    int shown = 0;
    for (int i = 0; i < 20; ++i) {
        // A fresh flame reaches it every frame, as from a flamethrower.
        if (Flame* f = make_flame(sw.w, kX - 10, kY, 0, 1, team::players)) {
            const double before = point_distance(f->x, f->y, b.x, b.y);
            // The flame may be gone after the frame, so its id is kept and looked up again; f is
            // then either the live flame or null, and a null skips the distance check.
            const InstId id = f->id;
            sw.frame();
            // Its own motion brings it 1 px nearer; a hit halves the gap.
            if ((f = sw.w.find_as<Flame>(id)) && point_distance(f->x, f->y, b.x, b.y) < before - 1.5) ++shown;
        }
    }
    // 20 frames at one hit per 5 frames is 4 hits, and 4 x 2 = 8. Without the inframes, 20 hits
    // would take 40.
    EXPECT_EQ(100 - b.hp, 8) << "2 each 5 frames, not 2 each frame";
    // Example: a flame 10 px away would reach 9 px by its own motion, which is not below 10 - 1.5
    // = 8.5. Halving the gap brings it to about 5 px, which is, so the 1.5 px margin tells
    // clinging from plain flight.
    EXPECT_GT(shown, 0) << "a burning flame moves in onto what it burns";
}

TEST(Flames, FlameBallShedsFourFlamesAFrameAndHitsOncePerHurtAnimation) {
    ShotWorld sw;
    auto* ball = sw.w.create<FlameBall>(kX, kY);
    ball->team = team::players;
    ball->motion_add(0, 3);
    sw.frame();
    EXPECT_EQ(sw.w.count<Flame>(), 4);

    // The bandit stands still and keeps its hurt sprite until told.
    ShotWorld hit;
    // The 1000 hp keeps the bandit alive through the loop, so a missing hit means the ball held
    // back and not that its target died.
    Bandit& b = hit.bandit(kX + 12, kY, 1000);
    auto* pressing = hit.w.create<FlameBall>(kX, kY);
    pressing->team = team::players;
    pressing->motion_add(0, 3);
    const InstId id = pressing->id;
    // Runs one frame and reports whether the ball itself hit in it. The caller reads the hurt
    // sprite before the call, because by the time the frame ends a hit has already changed it.
    const auto ball_hit = [&](bool hurt_before) {
        const double hp = b.hp;
        hit.frame();
        // Puts the bandit back where it stood, since a frame may have moved it; otherwise it could
        // drift off the ball and later frames would count no contact.
        b.x = kX + 12, b.y = kY, b.speed = 0;
        // Its own flames add 2 now and then; the ball adds 24.
        const bool hit_now = hp - b.hp >= 24;
        if (hit_now) {
            EXPECT_FALSE(hurt_before) << "not while the hurt sprite shows";
        }
        return hit_now;
    };
    int ball_hits = 0;
    // The loop also ends if the ball disappears, and the check on its id below then tells that
    // apart from a ball that merely stopped hitting.
    for (int i = 0; i < 20 && hit.w.find(id); ++i)
        ball_hits += ball_hit(b.sprite_index == b.spr_hurt);
    EXPECT_EQ(ball_hits, 1) << "its flames keep the hurt sprite showing";
    ASSERT_NE(hit.w.find(id), nullptr) << "it stays pressed against the bandit";
    // The flames renew the hurt sprite, so it would not clear by itself here. Setting the idle
    // sprite by hand stands for the end of the animation and leaves the ball free to hit in the
    // next frame.
    b.sprite_index = b.spr_idle;
    EXPECT_TRUE(ball_hit(false)) << "once the hurt animation is over it hits again";
}

// Each pass sets up one way for the ball to end and then runs up to 5 frames until it is gone. The
// burst must be the same whether its timer, a blast, a wall or a foe ended it.
TEST(Flames, BloodBallBurstsIntoSixMeatBlastsHoweverItEnds) {
    enum class End { fuse, blast, wall, target };
    for (const End e : {End::fuse, End::blast, End::wall, End::target}) {
        SCOPED_TRACE(static_cast<int>(e));
        ShotWorld sw;
        auto* ball = sw.w.create<BloodBall>(kX, kY);
        ball->team = team::players;
        const InstId id = ball->id;
        Bandit* b = nullptr;
        // A count of 1 runs out in the coming frame, so the test need not wait for the normal
        // fuse.
        if (e == End::fuse) ball->alarm_[0] = 1;
        // The blast is on the ball's own side, so this row shows that a friendly explosion sets it
        // off too.
        if (e == End::blast) sw.w.create<Explosion>(kX, kY)->team = team::players;
        if (e == End::wall) sw.w.create<Wall>(kX - 8, kY - 8);
        if (e == End::target) b = &sw.bandit(kX, kY, 100);
        int meat = 0;
        for (int i = 0; i < 5 && sw.w.find(id); ++i) {
            // Read again before each frame, so when the loop stops it holds the count from just
            // before the ball's last frame. Subtracting it leaves out blasts shed earlier in
            // flight.
            meat = sw.w.count<MeatExplosion>();
            sw.frame();
        }
        ASSERT_EQ(sw.w.find(id), nullptr);
        // It may also have shed its one-in-six blast in that frame's step.
        const int burst = sw.w.count<MeatExplosion>() - meat;
        EXPECT_GE(burst, 6);
        EXPECT_LE(burst, 7);
        if (b) {
            EXPECT_LE(b->hp, 100 - 45);
        }
    }
}

// A Player loses 1 and the fire moves on; a bandit or a prop loses nothing and the fire stays put.
// With the mutation the Player is spared at 4 hp but not at 6, as with an ordinary flame.
TEST(Flames, TrapFireBurnsOtherSidesAndPilesUpAgainstPropsAndItsOwn) {
    struct Case {
        const char* what;
        bool veins;
        double hp, after;
        bool held; // kept at its previous position
    };
    for (const Case c : {Case{"player", false, 6, 5, false}, Case{"player", true, 6, 5, false},
                         Case{"player", true, 4, 4, false}, Case{"bandit", false, 10, 10, true},
                         Case{"prop", false, 10, 10, true}}) {
        SCOPED_TRACE(testing::Message() << c.what << " veins " << c.veins << " hp " << c.hp);
        ShotWorld sw;
        if (c.veins) sw.take(mutation::boiling_veins);
        // A std::string makes the == tests below compare text; on the bare const char* they would
        // compare addresses.
        const std::string what = c.what;
        hitme& t = what == "player"   ? static_cast<hitme&>(sw.player(kX, kY))
                   : what == "bandit" ? static_cast<hitme&>(sw.bandit(kX, kY))
                                      : *sw.w.create<Pillar>(kX, kY);
        t.hp = c.hp;
        auto* f = sw.w.create<TrapFire>(kX - 6, kY);
        f->motion_add(0, 2);
        sw.frame();
        EXPECT_EQ(t.hp, c.after);
        if (c.held) {
            // With a speed of 2 the fire would have left this spot within the frame, so an exact
            // match means its move was undone.
            EXPECT_EQ(f->x, kX - 6) << "held where it was";
        } else {
            EXPECT_NE(f->x, kX - 6);
        }
    }
}

// Each row lists the health lost per frame while the ball survives. Comparing whole lists checks
// the damage and the ball's lifetime together: laser brain starts one point higher, 5 instead of
// 4, and lasts one frame longer.
TEST(Plasma, ABallOnATargetItCannotKillDealsLessEachFrameAsItShrinks) {
    struct Case {
        const char* what;
        bool brain;
        std::vector<double> losses; // while the ball lives, one a frame
        int split;                  // PlasmaBalls it ends in
    };
    for (const Case& c : {Case{"ball", false, {4, 3, 2}, 0}, Case{"ball, laser brain", true, {5, 4, 3, 2}, 0},
                          Case{"big", false, {15, 12, 9}, 10}}) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        if (c.brain) {
            // The player stands 300 px off so that it takes no part in the contact being measured.
            sw.player(kX - 300, kY);
            sw.take(mutation::laser_brain);
        }
        Bandit& b = sw.bandit(kX, kY, 100000);
        // A split count above zero also selects the big ball, so a new row for a small ball must
        // leave it at 0.
        PlasmaShot* ball = c.split ? static_cast<PlasmaShot*>(sw.w.create<PlasmaBig>(kX, kY))
                                   : sw.w.create<PlasmaBall>(kX, kY);
        ball->team = team::players;
        const InstId id = ball->id;
        std::vector<double> losses;
        for (int i = 0; i < 10; ++i) {
            const double hp = b.hp;
            sw.frame();
            // Leaves before recording the frame in which the ball ended, so any damage dealt in
            // that last frame is not in the expected lists.
            if (!sw.w.find(id)) break;
            losses.push_back(hp - b.hp);
        }
        EXPECT_EQ(losses, c.losses);
        if (c.split) {
            EXPECT_EQ(sw.w.count<PlasmaBall>(), c.split);
        } else {
            EXPECT_TRUE(sw.w.exists<PlasmaImpact>());
        }
    }
}

// The first two rows differ only in flight time: 160 at once, 60 after 4 frames. The bounce row
// waits as long but deals 70, so a bounce gives back part of the bonus and not the full 160.
TEST(Slugs, AHeavySlugHitsHardestPointBlankAndAfterARenewingBounce) {
    struct Case {
        const char* what;
        int wait;       // frames in flight before it meets the bandit
        bool shoulders; // SHOTGUN SHOULDERS, and a bounce just before
        double damage;
    };
    for (const Case c : {Case{"point blank", 0, false, 160}, Case{"later", 4, false, 60},
                         Case{"after a bounce", 4, true, 70}}) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        if (c.shoulders) {
            sw.player(kX - 300, kY);
            sw.take(mutation::shotgun_shoulders);
        }
        auto* s = sw.w.create<HeavySlug>(kX, kY);
        s->team = team::players;
        s->motion_add(0, 16);
        sw.frame(c.wait);
        if (c.shoulders) {
            // The bounce is made by calling the wall handler directly, with a wall the slug has
            // not reached. The wall is removed straight away so that it cannot stop the slug
            // before the bandit.
            Wall& wall = *sw.w.create<Wall>(s->x + 40, s->y - 8);
            s->on_wall(wall);
            wall.instance_destroy();
        }
        // Where its next move takes it (friction 1).
        Bandit& b = sw.bandit(s->x + s->speed - 1, s->y, 1000);
        sw.frame();
        EXPECT_EQ(1000 - b.hp, c.damage);
    }
}

// The bandit stands 300 px away in both passes. With the wall at 200 px the slug must stop in
// front of it and the bandit must stay unhurt; without it the same leap reaches the bandit and
// takes 28.
TEST(Slugs, AHyperSlugLeapsAheadToJustShortOfTheFirstWallOrFoe) {
    for (const bool wall : {true, false}) {
        SCOPED_TRACE(wall ? "wall" : "bandit");
        ShotWorld sw;
        Bandit& b = sw.bandit(kX + 300, kY, 100);
        if (wall)
            for (double dy : {-24.0, -8.0, 8.0})
                sw.w.create<Wall>(kX + 200, kY + dy);
        auto* s = sw.w.create<HyperSlug>(kX, kY);
        s->team = team::players;
        const InstId id = s->id;
        sw.frame();
        if (wall) {
            // The slug must still exist before its position is read through s. The bandit pass
            // never touches s after the frame, since the hit may have ended the slug.
            ASSERT_NE(sw.w.find(id), nullptr);
            EXPECT_LT(s->x, kX + 200);
            // 200 - 48 = 152, so the slug must end within three 16 px steps of the wall. That
            // rules out both a short leap and ordinary flight.
            EXPECT_GT(s->x, kX + 200 - 48) << "in 16 px steps, in one frame";
            sw.frame(2);
            EXPECT_EQ(b.hp, 100);
        } else {
            EXPECT_EQ(b.hp, 72) << "300 px in the frame of its trace";
        }
    }
}

// At 5 px a frame the disc is 15 px out after 3 frames, inside the 24 px limit, and about 35 px
// out after 7. Its team changes between the two checks, and only then can it cut the player who
// threw it.
TEST(Bolts, ADiscSparesItsFirerOnlyUntilItIsClearOfIt) {
    ShotWorld sw;
    Player& p = sw.player(kX, kY);
    p.hp = 20; // it may cut twice on the way through
    const InstId firer = p.id;
    auto* d = sw.w.create<Disc>(kX, kY);
    d->creator = p.id;
    d->team = p.team;
    d->motion_add(0, 5);
    sw.frame(3);
    EXPECT_EQ(d->team, team::players) << "within 24 px of its firer";
    sw.frame(4);
    EXPECT_EQ(d->team, team::all) << "clear of it, it cuts every side";
    EXPECT_EQ(p.hp, 20) << "it passed its firer on the way out";
    d->direction = 180; // back it comes, as off a wall
    // 12 frames at 5 px cover about 60 px, enough to come back from 35 px out and pass right
    // through the firer.
    sw.frame(12);
    const Player* hit = sw.w.find_as<Player>(firer);
    ASSERT_NE(hit, nullptr);
    // A single cut takes 6. The check allows more because a second cut on the way through is
    // possible, and 20 hp survives both.
    EXPECT_LE(hit->hp, 20 - 6);
    // The cut names the disc itself as its cause, by the manifest's picture.
    const SpriteInfo* cause = sprite_at(sw.w.sprites, hit->last_hit);
    ASSERT_NE(cause, nullptr);
    EXPECT_EQ(cause->name, "sprDisc");
}

// Untouched shots keep team and course. Taken over means the arc's team and the arc's direction;
// turned means the arc's direction but the shot's own team; sent back means the arc's team, the
// reverse course and half speed.
TEST(Arcs, WhatEachArcDoesToAForeignShotByItsKind) {
    enum class Fate { untouched, taken_over, turned, sent_back, destroyed };
    struct Case {
        const char* what;
        const TypeInfo& (*arc)();
        TeamId arc_team;
        ProjectileKind shot_kind;
        Fate fate;
    };
    const Case cases[] = {
        {"slash, kind 0", kind<Slash>, team::players, projectile_kind::untouched, Fate::untouched},
        {"slash, kind 1", kind<Slash>, team::players, projectile_kind::deflected, Fate::taken_over},
        {"slash, kind 2", kind<Slash>, team::players, projectile_kind::destroyed, Fate::destroyed},
        {"energy slash, kind 1", kind<EnergySlash>, team::players, projectile_kind::deflected,
         Fate::taken_over},
        {"shank, kind 1", kind<Shank>, team::players, projectile_kind::deflected, Fate::destroyed},
        {"energy shank, kind 2", kind<EnergyShank>, team::players, projectile_kind::destroyed,
         Fate::destroyed},
        {"enemy slash, kind 1", kind<EnemySlash>, team::enemies, projectile_kind::deflected, Fate::turned},
        {"enemy slash, kind 2", kind<EnemySlash>, team::enemies, projectile_kind::destroyed, Fate::destroyed},
        {"guardian, kind 1", kind<GuardianDeflect>, team::enemies, projectile_kind::deflected,
         Fate::sent_back},
        {"guardian, kind 0", kind<GuardianDeflect>, team::enemies, projectile_kind::untouched,
         Fate::untouched},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        // Each row holds a function that returns a type's info, so the arc is created by type at
        // run time and then cast to the shared base to set its team and angles.
        auto* arc = static_cast<projectile*>(sw.w.create_instance(c.arc(), kX, kY));
        arc->team = c.arc_team;
        arc->image_angle = 90;
        // The arc points at 90 while the shot flies at 0, so a shot that takes the arc's course is
        // easy to tell from one left alone at 0 or sent back at 180.
        arc->direction = 90;
        // A plain shot of the other side, flying in from its start 30 px left.
        const TeamId foe = c.arc_team == team::players ? team::enemies : team::players;
        auto* shot = sw.w.create<projectile>(kX - 30, kY);
        shot->sprite_index = sw.sprite("sprBullet1");
        // The shot is created at kX - 30 and then moved, so it overlaps the arc at once while its
        // recorded start stays 30 px to the left.
        shot->x = kX - 6;
        shot->team = foe;
        shot->typ = c.shot_kind;
        shot->motion_add(0, 8);
        const InstId id = shot->id;
        sw.frame();
        const projectile* s = sw.w.find_as<projectile>(id);
        if (c.fate == Fate::destroyed) {
            EXPECT_EQ(s, nullptr);
            continue;
        }
        ASSERT_NE(s, nullptr);
        const bool taken = c.fate == Fate::taken_over || c.fate == Fate::sent_back;
        EXPECT_EQ(s->team, taken ? c.arc_team : foe);
        const double along = c.fate == Fate::untouched ? 0 : c.fate == Fate::sent_back ? 180 : 90;
        // The difference is taken as an angle, so 359 against 0 counts as 1 degree and not 359.
        EXPECT_NEAR(std::abs(angle_difference(s->direction, along)), 0, 1) << s->direction;
        EXPECT_NEAR(s->speed, c.fate == Fate::sent_back ? 4 : 8, 1e-9);
    }
}

// Three frames keep the arc in contact with the wall, so an effect made on every touch would show
// up as a count of 2 or more. The shank leaves no spark, no sound and no hole.
TEST(Arcs, AtAWallOneSparkAndOneSoundAndOnlyTheHammerDigs) {
    struct Case {
        const char* what;
        const TypeInfo& (*arc)();
        int sparks;
        bool digs;
    };
    for (const Case& c :
         {Case{"slash", kind<Slash>, 1, false}, Case{"energy slash", kind<EnergySlash>, 0, false},
          Case{"energy hammer", kind<EnergyHammerSlash>, 0, true}, Case{"shank", kind<Shank>, 0, false}}) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        const InstId wall = sw.w.create<Wall>(kX + 8, kY - 8)->id;
        auto* arc = static_cast<projectile*>(sw.w.create_instance(c.arc(), kX, kY));
        arc->team = team::players;
        arc->motion_add(0, 3);
        arc->image_angle = 0;
        sw.frame(3);
        EXPECT_EQ(sw.w.count<MeleeHitWall>(), c.sparks);
        // Turning one side into a std::string makes this a text comparison. The == binds before
        // the ?:, so the shank expects 0 plays and the other arcs 1.
        EXPECT_EQ(sw.plays(192), c.what == std::string("shank") ? 0 : 1) << "once, however often it touches";
        EXPECT_EQ(sw.w.find(wall) == nullptr, c.digs);
    }
}

// A prop counts as something touched, just like a bandit, so only the swing through empty space
// costs health. The wielder stands 200 px away and is tied to the arc through creator.
TEST(Arcs, ABloodSwingThatTouchesNothingOfAnotherSideCostsItsWielderOneHealth) {
    struct Case {
        const char* what;
        double cost;
    };
    for (const Case c : {Case{"nothing", 1}, Case{"a prop", 0}, Case{"a bandit", 0}}) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        Player& p = sw.player(kX - 200, kY);
        p.hp = 6;
        const std::string what = c.what;
        if (what == "a prop") sw.w.create<Pillar>(kX, kY)->hp = 10;
        if (what == "a bandit") sw.bandit(kX, kY, 100);
        auto* arc = sw.w.create<BloodSlash>(kX, kY);
        arc->team = team::players;
        arc->creator = p.id;
        // The cost is read only once the arc is gone, because until then the swing could still
        // touch something.
        sw.until_gone(arc->id);
        EXPECT_EQ(6 - p.hp, c.cost);
    }
}

// 20 walls form a column 320 px tall, so a chain that wanders up or down still meets wall. No
// frame is run: the 30 segments exist as soon as the call returns, which means the wall used up
// none of them.
TEST(Lightning, AChainTurnsBackAtAWallAndKeepsItsSegments) {
    ShotWorld sw;
    for (double dy = -160; dy < 160; dy += 16)
        sw.w.create<Wall>(kX + 32, kY + dy);
    fire_chain(sw.w, Lightning::static_type(), kX, kY, 0, 30, team::players, -1, noone);
    EXPECT_EQ(sw.w.count<Lightning>(), 30);
    double furthest = 0;
    sw.w.with<Lightning>([&](Lightning& s) { furthest = std::max(furthest, s.x); });
    EXPECT_LT(furthest, kX + 32) << "no segment ends in or past the wall";
}

// Through a bandit the end moves on 34 px, while against a wall it gains just 2 px. The bandit's
// huge health keeps it under the beam for the retrace.
TEST(Beams, ARetraceReachesThroughTheTargetAndCreepsAlongAWall) {
    struct Case {
        const char* what;
        bool wall;
        double growth; // px the end moves at the retrace two frames later
    };
    for (const Case c : {Case{"a bandit under it", false, 34}, Case{"a wall", true, 2}}) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        if (c.wall)
            for (double dy : {-24.0, -8.0, 8.0})
                sw.w.create<Wall>(kX + 112, kY + dy);
        else
            sw.bandit(kX + 100, kY, 100000);
        auto* l = sw.w.create<Laser>(kX, kY);
        l->image_angle = 0;
        l->team = team::players;
        // Runs the first trace by hand, so that first holds the beam's end before any frame has
        // passed; the growth measured later then comes from the retrace alone.
        l->alarm(0);
        const double first = l->x;
        const InstId id = l->id;
        sw.frame(2);
        ASSERT_NE(sw.w.find(id), nullptr);
        EXPECT_NEAR(l->x - first, c.growth, 1e-6);
    }
}

// The arc is added only after the gas has aged, and for a single frame. At 5 frames the gas
// survives the contact and at 11 it does not, so the change falls between the two.
TEST(Arcs, YoungGasPassesAnArcAndTenFramesOnTheArcDestroysIt) {
    for (const auto& [age, survives] : {std::pair{5, true}, std::pair{11, false}}) {
        SCOPED_TRACE(age);
        ShotWorld sw;
        auto* gas = sw.w.create<ToxicGas>(kX, kY);
        const InstId id = gas->id;
        sw.frame(age);
        ASSERT_NE(sw.w.find(id), nullptr);
        // Placed at the gas's current position, since it may have drifted from where it was
        // created.
        auto* arc = sw.w.create<Slash>(gas->x, gas->y);
        arc->team = team::players;
        sw.frame();
        EXPECT_EQ(sw.w.find(id) != nullptr, survives);
    }
}

// The blasts get no team here, so the sides come from how each kind is created. The own-side row
// uses kind 2, which is cancelled when foreign, so the team alone can be what saves that shot.
TEST(Blasts, MeatAndPoliceBlastsCancelForeignShotsByKind) {
    struct Case {
        const char* what;
        bool police;
        TeamId shot_team;
        ProjectileKind shot_kind;
        bool cancelled;
    };
    for (const Case c : {Case{"meat, kind 0", false, team::enemies, projectile_kind::untouched, false},
                         Case{"meat, kind 1", false, team::enemies, projectile_kind::deflected, true},
                         Case{"meat, kind 2", false, team::enemies, projectile_kind::destroyed, true},
                         Case{"meat, own side", false, team::players, projectile_kind::destroyed, false},
                         Case{"police, kind 0", true, team::players, projectile_kind::untouched, false},
                         Case{"police, kind 2", true, team::players, projectile_kind::destroyed, true}}) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        auto* shot = sw.w.create<projectile>(kX, kY);
        shot->sprite_index = sw.sprite("sprBullet1");
        shot->team = c.shot_team;
        shot->typ = c.shot_kind;
        const InstId id = shot->id;
        if (c.police)
            sw.w.create<PopoExplosion>(kX, kY);
        else
            sw.w.create<MeatExplosion>(kX, kY);
        sw.frame();
        EXPECT_EQ(sw.w.find(id) == nullptr, c.cancelled);
    }
}

// The bandit is level with the bolt's start but off to the side, so straight flight misses it and
// any lost health means a pull. The rows bracket each reach: over 20 but under 30 for a bolt, 30
// but under 34 for the rainbow. The heavy bolt is not pulled even at 20.
TEST(Bolts, BoltMarrowPullsABoltOntoAnEnemyWithinItsReach) {
    struct Case {
        const char* what;
        const TypeInfo& (*bolt)();
        double beside; // px from the bolt, square to its flight
        bool pulled;
    };
    for (const Case& c :
         {Case{"bolt 20", kind<Bolt>, 20, true}, Case{"bolt 30", kind<Bolt>, 30, false},
          Case{"rainbow 30", kind<RainbowBolt>, 30, true}, Case{"rainbow 34", kind<RainbowBolt>, 34, false},
          Case{"heavy 20", kind<HeavyBolt>, 20, false}}) {
        SCOPED_TRACE(c.what);
        ShotWorld sw;
        sw.player(kX - 300, kY);
        sw.take(mutation::bolt_marrow);
        Bandit& b = sw.bandit(kX, kY + c.beside, 100);
        auto* bolt = static_cast<projectile*>(sw.w.create_instance(c.bolt(), kX, kY));
        bolt->team = team::players;
        bolt->motion_add(0, 24);
        bolt->image_angle = 0;
        sw.frame(3);
        EXPECT_EQ(b.hp < 100, c.pulled);
    }
}

// The bandit survives with 30 - 20 = 10 hp, so the bolt is stopped by a living target: it
// disappears and leaves a BoltStick behind.
TEST(Bolts, ARainbowBoltSticksInASturdyTargetAndStopsAtAWallItWouldSkip) {
    ShotWorld sw;
    Bandit& b = sw.bandit(kX + 20, kY, 30);
    auto* bolt = sw.w.create<RainbowBolt>(kX, kY);
    bolt->team = team::players;
    bolt->motion_add(0, 24);
    const InstId id = bolt->id;
    sw.frame(2);
    EXPECT_EQ(b.hp, 10);
    EXPECT_EQ(sw.w.find(id), nullptr);
    EXPECT_TRUE(sw.w.exists<BoltStick>());

    // So fast it leaps a wall between two frames: it looks back and stops.
    ShotWorld walls;
    walls.w.create<Wall>(kX + 16, kY - 8);
    auto* fast = walls.w.create<RainbowBolt>(kX, kY);
    fast->team = team::players;
    // At 40 px a frame the first move carries the bolt from kX past the wall at kX + 16 without
    // ever overlapping it, so a check at its new position alone would miss the wall.
    fast->motion_add(0, 40);
    walls.frame(2);
    EXPECT_EQ(fast->speed, 0);
    EXPECT_LT(fast->x, kX + 16) << "it stays this side of the wall";
}

} // namespace
} // namespace hvx::test
