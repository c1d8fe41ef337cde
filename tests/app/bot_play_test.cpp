// The robot's play in a real game: it walks round walls the straight line
// runs into, goes for ammunition when its gun is dry, fetches its own thrown
// weapon, and takes its favourite of the offers.
#include "app/bot.h"
#include "app/bot_choice.h"
#include "bosses/boss_game.h"
#include "enemies/enemy.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "run/portal.h"
#include "run/tiles.h"
#include "weapons/wep_pickup.h"
#include "world/chest_base.h"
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
    // Frames with the robot at the keys until the condition holds; the frames it took, or -1.
    int play_until(const std::function<bool()>& done, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (done()) return i;
            w().input.begin_frame();
            bot.feed(w());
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
