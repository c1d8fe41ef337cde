// The weapon pickup: thrown weapons hurt, lying ones drift apart and bounce,
// a DETERMINATION throw returns, a portal carries one along, and the outline
// marks the ammunition bonus.
#include "support/build_paths.h"
#include "projectiles/shot_world.h"

#include "engine/gfx/renderer.h"
#include "engine/log.h"
#include "run/portal.h"
#include "weapons/fire.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"
#include "world/effect_kinds.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <set>

namespace hvx::test {
namespace {

constexpr double kX = 10000, kY = 10000;

// A weapon thrown from (x, y) along `dir` at 16, as CHICKEN throws it.
WepPickup& thrown(ShotWorld& sw, double x, double y, double dir = 0, WeaponId wep = weapon::shotgun) {
    // drop gives null for an id without a row and the result is used at once, so wep must be a
    // real weapon.
    WepPickup* p = WepPickup::drop(sw.w, x, y, wep, 0, 0);
    // This shape is what makes the pickup count as in flight. With the resting shape it hurts
    // nobody, however fast it moves.
    p->mask_index = WepPickup::thrown_shape(sw.w);
    // motion_add adds to the motion already there, so any speed left from the drop would bend the
    // throw and change its 16.
    p->speed = 0;
    p->motion_add(dir, 16);
    p->image_angle = dir;
    p->team = team::players;
    return *p;
}

TEST(WepPickup, AThrownWeaponHurtsOnceAndDropsBelowTheThreshold) {
    ShotWorld sw;
    // A thrown weapon does no harm in a world without a player, so one stands out of the way.
    sw.player(kX - 200, kY);
    Bandit& b = sw.bandit(kX + 24, kY, 30);
    sw.floor_under(b.x, b.y);
    WepPickup& p = thrown(sw, kX, kY);
    sw.frame(2);
    // One hit of 19 from 30. The weapon covers 16 a frame, so the bandit 24 away is reached within
    // the two frames.
    EXPECT_EQ(b.hp, 11);
    EXPECT_EQ(b.inframes, 5);
    EXPECT_EQ(sw.w.count<ThrowHit>(), 1);
    // 16 / 5 = 3.2, which is under the 4 below which it stops hurting.
    EXPECT_LT(p.speed, 4) << "a fifth of its speed";
    // Takes the bandit's own protection away, so the low speed is the one thing left that can
    // spare it.
    b.inframes = 0;
    sw.frame(10);
    EXPECT_EQ(b.hp, 11) << "slow, it hurts no more";
}

TEST(WepPickup, WithHalvoraxButtItFliesOnThroughEveryEnemy) {
    ShotWorld sw;
    sw.player(kX - 200, kY);
    sw.take(mutation::halvorax_butt);
    Bandit& a = sw.bandit(kX + 24, kY, 30);
    Bandit& b = sw.bandit(kX + 60, kY, 30);
    thrown(sw, kX, kY);
    // A hit's spark plays once and goes: count each one made.
    std::set<InstId> sparks;
    // Six frames at 16 make 96, enough to pass both bandits at 24 and 60 if the first hit does not
    // slow the weapon.
    for (int f = 0; f < 6; ++f) {
        sw.frame();
        // A spark lives for more than one frame, so its id goes into a set and it is counted once.
        sw.w.with<ThrowHit>([&](ThrowHit& h) { sparks.insert(h.id); });
    }
    EXPECT_EQ(a.hp, 11);
    EXPECT_EQ(b.hp, 11);
    EXPECT_GE(sparks.size(), 2u);
}

TEST(WepPickup, WhatAWeaponInFlightSpares) {
    // Each row changes one condition of the first, which is the hit that works. flash is kept
    // apart from the damage because an enemy within its inframes loses nothing and still makes the
    // spark and slows the weapon.
    struct Case {
        const char* name;
        bool resting_shape; // dropped, not thrown
        TeamId target_team;
        double inframes;
        bool player_exists;
        double hp_after;
        bool flash;
    };
    const Case cases[] = {
        {"an enemy", false, 1, 0, true, 11, true},
        {"the players' side", false, 2, 0, true, 30, false},
        {"a dropped weapon, however fast", true, 1, 0, true, 30, false},
        {"an enemy within its inframes", false, 1, 3, true, 30, true},
        {"no player in the world", false, 1, 0, false, 30, false},
    };
    for (const Case& c : cases) {
        ShotWorld sw;
        if (c.player_exists) sw.player(kX - 200, kY);
        Bandit& b = sw.bandit(kX + 24, kY, 30);
        b.team = c.target_team;
        b.inframes = c.inframes;
        WepPickup& p = thrown(sw, kX, kY);
        // Speed and team stay those of a throw; the shape alone makes the difference.
        if (c.resting_shape) p.mask_index = WepPickup::resting_shape(sw.w);
        sw.frame(2);
        EXPECT_EQ(b.hp, c.hp_after) << c.name;
        EXPECT_EQ(sw.w.count<ThrowHit>() > 0, c.flash) << c.name;
        if (c.flash) {
            EXPECT_LT(p.speed, 4) << c.name << ": it slows even when it does no harm";
        }
    }
}

TEST(WepPickup, AThrownWeaponTakesTheRestingShapeWhenItStops) {
    ShotWorld sw;
    WepPickup& p = thrown(sw, kX, kY);
    EXPECT_TRUE(p.in_flight());
    // Long enough for the speed of 16 to run down to 0; the flight has to end with it, or a weapon
    // at rest would still count as thrown.
    sw.frame(41);
    EXPECT_EQ(p.speed, 0);
    EXPECT_FALSE(p.in_flight());
}

// DETERMINATION: 90 frames after the throw the weapon comes back to an
// empty hand, unless the thrower has taken another weapon meanwhile.
TEST(WepPickup, ADeterminedThrowReturnsToAnEmptySlot) {
    // The thrower's hands before and after the return. Id 0 is an empty hand, and the second slot
    // is filled when the first is taken.
    struct Case {
        const char* name;
        WeaponId wep, bwep; // the thrower's hands after the throw
        WeaponId wep_after, bwep_after;
        bool returns;
    };
    const Case cases[] = {
        {"to the empty second slot", weapon::revolver, 0, weapon::revolver, weapon::shotgun, true},
        {"to the empty hand", 0, 0, weapon::shotgun, 0, true},
        {"not when another was taken", weapon::revolver, weapon::crossbow, weapon::revolver, weapon::crossbow, false},
    };
    for (const Case& c : cases) {
        ShotWorld sw;
        Player& t = sw.player(kX - 100, kY - 100);
        t.wep = c.wep, t.bwep = c.bwep;
        t.reload = t.breload = 9;
        WepPickup& p = thrown(sw, kX, kY);
        p.curse = 1;
        // The thrower is remembered by id, which is how the weapon finds its way back.
        p.creator = t.id;
        p.alarm_[1] = 90;
        const InstId id = p.id;
        // One frame short of the alarm, so the return is pinned to the 90th frame and not merely
        // to some time before it.
        sw.frame(89);
        ASSERT_TRUE(sw.w.find(id)) << c.name;
        sw.frame();
        SCOPED_TRACE(c.name);
        // A weapon that returns is removed from the world; one that finds no empty slot stays
        // where it lies.
        EXPECT_EQ(sw.w.find(id) == nullptr, c.returns);
        EXPECT_EQ(t.wep, c.wep_after);
        EXPECT_EQ(t.bwep, c.bwep_after);
        if (c.returns) {
            EXPECT_EQ(t.curse + t.bcurse, 0) << "the curse stays behind";
            // Picks the hand that was filled: the first if it was empty, otherwise the second.
            EXPECT_EQ(c.wep == 0 ? t.reload : t.breload, 0);
            EXPECT_EQ(sw.w.count<Dust>(), 4);
        }
    }
}

TEST(WepPickup, AStillMovingReturnWaitsThirtyFramesMore) {
    ShotWorld sw;
    Player& t = sw.player(kX - 100, kY - 100);
    WepPickup& p = thrown(sw, kX, kY);
    p.creator = t.id;
    // After 10 frames the throw is still moving. The alarm then sets itself to 30 instead of
    // handing the weapon over, though the player's hand is empty.
    p.alarm_[1] = 10;
    sw.frame(10);
    EXPECT_EQ(p.alarm_[1], 30);
    EXPECT_EQ(t.wep, 0);
}

TEST(WepPickup, APortalTakesItAlongUnlessNoPlayerIsLeft) {
    for (const bool player : {true, false}) {
        ShotWorld sw;
        if (player) sw.player(kX - 200, kY - 200);
        auto* portal = sw.w.create<Portal>(kX + 40, kY);
        portal->sprite_index = sw.sprite("sprPortal");
        WepPickup& p = thrown(sw, kX, kY);
        // The restart may destroy the pickup, so afterwards it is looked up by id and not through
        // the reference.
        const InstId id = p.id;
        sw.frame(4);
        // Being persistent is what carries it over the restart. Until then it is hidden and has a
        // shape that touches nothing, so it cannot be met on the way.
        ASSERT_TRUE(p.persistent);
        EXPECT_FALSE(p.visible);
        EXPECT_EQ(p.mask_index, WepPickup::no_shape(sw.w));
        sw.w.room_restart();
        // The first frame after the restart decides: with no player left the weapon does not stay.
        sw.frame();
        EXPECT_EQ(sw.w.find(id) != nullptr, player);
    }
}

TEST(WepPickup, PickupsOnOneSpotDriftApart) {
    ShotWorld sw;
    WepPickup* a = WepPickup::drop(sw.w, kX, kY, weapon::revolver, 0, 0);
    WepPickup* b = WepPickup::drop(sw.w, kX, kY, weapon::shotgun, 0, 0);
    // Takes away the motion of the drop, so that the push between the two is what parts them.
    a->speed = 0, b->speed = 0;
    sw.frame(20);
    EXPECT_FALSE(sw.w.overlaps(*a, a->x, a->y, *b));
}

TEST(WepPickup, WallsBounceItBackAtLessThanHalfItsSpeed) {
    ShotWorld sw;
    sw.w.create<Wall>(kX + 16, kY - 8);
    WepPickup* p = WepPickup::drop(sw.w, kX, kY, weapon::revolver, 0, 0);
    p->speed = 0;
    p->motion_add(0, 8);
    sw.frame(3);
    EXPECT_LT(p->hspeed, 0);
    // 8 * 0.4 = 3.2. The weapon must also have left the wall, or it could hit it again in the next
    // frame.
    EXPECT_LT(p->speed, 8 * 0.4);
    EXPECT_FALSE(sw.w.place_meeting(*p, p->x, p->y, Wall::static_type()));
}

TEST(WepPickup, AnIdWithoutARowIsRefusedAndLogged) {
    ShotWorld sw;
    std::vector<std::string> lines;
    // The refusal is expected here, so it goes to the sink below and not into the test output.
    set_log_to_stderr(false);
    const int sink = add_log_sink([&](LogLevel, std::string_view t) { lines.emplace_back(t); });
    EXPECT_EQ(WepPickup::drop(sw.w, kX, kY, 130, 0, 0), nullptr);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_NE(lines[0].find("130"), std::string::npos);
    EXPECT_EQ(sw.w.count<WepPickup>(), 0);
    WepPickup* p = WepPickup::drop(sw.w, kX, kY, weapon::bazooka, 50, 1);
    ASSERT_NE(p, nullptr);
    EXPECT_EQ(p->name, "BAZOOKA");
    EXPECT_EQ(p->type, ammo_type::explosives);
    EXPECT_EQ(p->sprite_index, weapon_row(weapon::bazooka)->wep_sprt);
    // A refused change leaves the pickup as it was, still a BAZOOKA, and writes the second log
    // line.
    EXPECT_FALSE(p->set_weapon(200));
    EXPECT_EQ(p->wep, weapon::bazooka);
    EXPECT_EQ(lines.size(), 2u);
    remove_log_sink(sink);
    set_log_to_stderr(true);
}

TEST(WepPickup, ItRestsThenShinesAndSpinsWithItsSpeed) {
    ShotWorld sw;
    WepPickup* p = WepPickup::drop(sw.w, kX, kY, weapon::revolver, 0, 0);
    int shining = 0;
    for (int i = 0; i < 600; ++i) {
        sw.frame();
        // Frame 0 is the plain picture; from index 1 on it is the shine.
        if (p->image_index >= 1) ++shining;
    }
    // About 50 frames plain, then 15 of shine: roughly a fifth of the time.
    EXPECT_GT(shining, 60);
    EXPECT_LT(shining, 240);
    EXPECT_GT(std::abs(p->rotspeed), 1 - 1e-9);
    EXPECT_LT(std::abs(p->rotspeed), 2);
}

// The outline: four copies of frame 1 around it, only while it shines,
// carries its bonus and is no melee weapon.
TEST(WepPickup, TheOutlineMarksABonusDuringTheShine) {
    ShotWorld sw;
    Renderer r(shipped_sprite_table(), ::hvx::source_assets_dir());
    sw.w.renderer = &r;
    // Draws one pickup in the middle of a cleared 64 by 64 surface and counts the pixels that are
    // no longer 0. The caller compares two counts, so no picture has to be stored. The target is
    // reset before the surface is read and freed.
    auto drawn = [&](WeaponId wep, double ammo, double image_index) {
        WepPickup* p = WepPickup::drop(sw.w, 32, 32, wep, ammo, 0);
        p->image_index = image_index;
        p->image_angle = 0;
        const int s = r.surface_create(64, 64);
        r.surface_image(s)->fill(0);
        r.surface_set_target(s);
        p->draw();
        r.surface_reset_target();
        int n = 0;
        for (const Pixel px : r.surface_image(s)->px) n += px != 0;
        r.surface_free(s);
        p->instance_destroy(false);
        return n;
    };
    // The copies stick out around the weapon, so the bonus adds pixels. In the two cases below the
    // counts must be equal.
    EXPECT_GT(drawn(weapon::revolver, 50, 1.5), drawn(weapon::revolver, 0, 1.5));
    EXPECT_EQ(drawn(weapon::revolver, 50, 0.5), drawn(weapon::revolver, 0, 0.5)) << "not at rest";
    EXPECT_EQ(drawn(weapon::wrench, 50, 1.5), drawn(weapon::wrench, 0, 1.5)) << "not on melee weapons";
    // r was declared after sw and is destroyed first, so the world must not keep pointing to it.
    sw.w.renderer = nullptr;
}

} // namespace
} // namespace hvx::test
