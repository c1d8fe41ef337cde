// The robot's play in a real game: it walks round walls the straight line
// runs into, goes for ammunition when its gun is dry, fetches its own thrown
// weapon, takes its favourite of the offers, leaves a charging crystal's
// line and a car a shot is about to set off.
#include "app/bot.h"
#include "app/bot_choice.h"
#include "bosses/boss_game.h"
#include "enemies/caves.h"
#include "enemies/enemy.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "projectiles/beams.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/chest_base.h"
#include "world/explosive_props.h"
#include "world/pickups.h"
#include "world/props.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>

namespace hvx {
namespace {

using test::BossGame;

// The level swapped for a closed room, 384 by 256, with a deep cup of walls
// open to the left and the player in it: the straight line to the right end
// runs into the cup's end, and the way leads back out of it and round.
struct Room : BossGame {
    Bot bot{1};
    double left = 0, top = 0;

    Room() {
        Player* p = player();
        if (!p) return;
        left = p->x - 48, top = p->y - 128;
        for (const TypeInfo* t : {&enemy::static_type(), &prop::static_type(), &chestprop::static_type(),
                                  &Rad::static_type(), &HPPickup::static_type(), &AmmoPickup::static_type(),
                                  &WepPickup::static_type(), &Portal::static_type(),
                                  &Floor::static_type(), &Wall::static_type()})
            w().destroy_all(*t, false);
        for (int i = 0; i < 12; ++i)
            for (int j = 0; j < 8; ++j) w().create<Floor>(left + 32 * i, top + 32 * j);
        auto wall = [&](double x, double y) { w().create<Wall>(x, y); };
        for (double x = left - 16; x <= left + 384; x += 16) wall(x, top - 16), wall(x, top + 256);
        for (double y = top; y < top + 256; y += 16) wall(left - 16, y), wall(left + 384, y);
        for (double y = top + 48; y < top + 208; y += 16) wall(left + 176, y);
        for (double x = left + 32; x < left + 176; x += 16) wall(x, top + 48), wall(x, top + 192);
        p->x = left + 152, p->y = top + 128;
        p->speed = 0;
        p->hp = p->max_hp = 100;
    }
    // The far end, behind the cup.
    double far_x() const { return left + 336; }
    double far_y() const { return top + 128; }
    // Frames with the robot at the keys (or nobody: `robot` false) until the
    // condition holds; the frames it took, or -1.
    int play_until(const std::function<bool()>& done, int limit, bool robot = true) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            w().input.begin_frame();
            if (robot) bot.feed(w());
            w().step_frame();
        }
        return done() ? limit : -1;
    }
};

TEST(BotPlay, WalksRoundWallsToThePortal) {
    Room r;
    Player* p = r.player();
    ASSERT_NE(p, nullptr);
    ASSERT_NE(r.w().collision_line(p->x, p->y, r.far_x(), r.far_y(), Wall::static_type()), nullptr)
        << "the straight line must meet a wall";
    Portal* portal = r.w().create<Portal>(r.far_x(), r.far_y());
    const InstId id = portal->id;
    const double subarea = r.run().subarea;
    // Touched, it closes and the run moves on to the next level; on the way
    // it went round the cup.
    bool round = false;
    const int took = r.play_until(
        [&] {
            if (const Player* q = r.player()) {
                round = round || (std::abs(q->x - (r.left + 184)) < 24 && (q->y < r.top + 48 || q->y > r.top + 208));
            }
            const Portal* po = r.w().find_as<Portal>(id);
            return !po || po->endgame < PortalBase::kUntouched || r.run().subarea != subarea;
        },
        400);
    EXPECT_TRUE(round);
    p = r.player();
    EXPECT_GE(took, 0) << "the player stayed at " << (p ? p->x - r.left : -1) << "," << (p ? p->y - r.top : -1);
}

TEST(BotPlay, FetchesAmmunitionWhenDryAndItsOwnThrownWeapon) {
    {
        Room r;
        Player* p = r.player();
        ASSERT_NE(p, nullptr);
        p->wep = 1, p->bwep = 0;
        p->ammo[ammo_type::bullets] = 0;
        r.w().create<AmmoPickup>(r.far_x(), r.far_y());
        EXPECT_GE(r.play_until([&] { return p->ammo[ammo_type::bullets] > 0; }, 900), 0)
            << "the dry gun was never fed";
    }
    {
        // A weapon across the room is no detour for a robot with a gun in hand, unless it threw it.
        Room r;
        Player* p = r.player();
        ASSERT_NE(p, nullptr);
        p->race = character::chicken;
        p->wep = 1, p->bwep = 0;
        p->ammo[ammo_type::bullets] = 100;
        WepPickup* thrown = WepPickup::drop(r.w(), r.far_x(), r.far_y(), 2, 0, 0);
        ASSERT_NE(thrown, nullptr);
        thrown->creator = p->id;
        thrown->speed = 0;
        EXPECT_GE(r.play_until([&] { return p->wep == 2 || p->bwep == 2; }, 900), 0) << "the thrown weapon lay";
    }
}

// A crystal in the cup's mouth charging its beam along the cup at the
// player; it never stops charging and cannot be shot down in time. Standing
// still, the player is burnt; the robot steps out of the line before it fires.
TEST(BotPlay, LeavesACrystalsLineBeforeTheBeam) {
    for (const bool robot : {false, true}) {
        Room r;
        Player* p = r.player();
        ASSERT_NE(p, nullptr);
        p->wep = 3, p->bwep = 0; // a wrench: it walks along the line to swing
        auto* c = r.w().create<LaserCrystal>(r.left + 24, p->y);
        c->hp = c->max_hp = 10000;
        double lost = 0, last = p->hp;
        r.play_until(
            [&] {
                if (!c->exists()) return true;
                // Charging again and again, always at where the player stands now.
                if (c->alarm_[2] <= 0 || c->ammo <= 0) {
                    c->ammo = 4, c->alarm_[2] = 30, c->alarm_[1] = 200;
                    c->gunangle = point_direction(c->x, c->y, p->x, p->y);
                }
                // The wrench's fight is close: only what the beam takes counts.
                if (r.w().exists<EnemyLaser>()) lost += std::max(0.0, last - p->hp);
                last = p->hp;
                return false;
            },
            150, robot);
        if (robot)
            EXPECT_EQ(lost, 0) << "burnt by the beam";
        else
            EXPECT_GT(lost, 0) << "the fixture's beam missed a player standing in it";
    }
}

// A car beside the ammunition the dry robot wants, and a bullet on its way
// to the car. Standing at the ammunition, the player is caught by the blast;
// the robot keeps clear until it is over.
TEST(BotPlay, KeepsOutOfACarsBlastWhenAShotIsAboutToHitIt) {
    for (const bool robot : {false, true}) {
        Room r;
        Player* p = r.player();
        ASSERT_NE(p, nullptr);
        p->wep = 1, p->bwep = 0;
        p->ammo = {999, 0, 0, 0, 0, 0};
        // Out of the cup, the ammunition as far off as the shot.
        p->x = r.left + 200;
        const double cx = r.left + 336, cy = r.top + 128;
        Car* car = r.w().create<Car>(cx, cy);
        car->hp = 1; // one bullet sets it off
        r.w().create<AmmoPickup>(cx - 24, cy);
        if (!robot) p->x = cx - 24, p->y = cy;
        auto* shot = r.w().create<EnemyBullet1>(cx, cy - 112);
        shot->motion_add(270, 4);
        shot->team = team::enemies;
        const InstId car_id = car->id;
        double lost = 0, last = p->hp;
        const int took = r.play_until(
            [&] {
                lost += std::max(0.0, last - p->hp);
                last = p->hp;
                return !r.w().find_as<Car>(car_id) && !r.w().exists<Explosion>();
            },
            150, robot);
        ASSERT_GE(took, 0) << "the car never blew up";
        if (robot)
            EXPECT_EQ(lost, 0) << "caught by the blast";
        else
            EXPECT_GT(lost, 0) << "the fixture's blast missed a player beside the car";
    }
}

TEST(BotPlay, TakesItsFavouriteMutation) {
    BossGame g;
    Bot bot(1);
    ASSERT_NE(g.player(), nullptr);
    g.run().skillpoints = 1;
    g.w().create<LevCont>(0, 0);
    std::vector<double> offered;
    for (int i = 0; i < 400 && g.w().exists<LevCont>(); ++i) {
        if (offered.empty())
            g.w().with<SkillIcon>([&](SkillIcon& s) {
                if (s.skill >= 0) offered.push_back(s.skill);
            });
        g.w().input.begin_frame();
        bot.feed(g.w());
        g.w().step_frame();
    }
    ASSERT_GE(offered.size(), 2u);
    EXPECT_FALSE(g.w().exists<LevCont>()) << "no offer taken";
    double favourite = offered[0];
    for (double m : offered)
        if (bot_mutation_rank(m) < bot_mutation_rank(favourite)) favourite = m;
    for (double m : offered) EXPECT_EQ(run_holds(g.w(), m), m == favourite) << "mutation " << m;
}

} // namespace
} // namespace hvx
