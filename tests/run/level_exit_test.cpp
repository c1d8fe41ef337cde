// A level's end: the clear test, corpses settling into the exit timer, the
// portal's opening, pull, touch and closing, the big portal, the shock wave,
// the sewer hatch and the oasis marker, in a real generated level.
#include "bosses/scene_kinds.h"
#include "coop/coop_kinds.h"
#include "enemies/police.h"
#include "frontend/char_select.h"
#include "frontend/menu_gen.h"
#include "player/allies.h"
#include "projectiles/blasts.h"
#include "projectiles/enemy_shots.h"
#include "run/can_oasis.h"
#include "run/exit_fixture.h"
#include "run/gen_cont.h"
#include "run/level_clear.h"
#include "run/pizza_entrance.h"
#include "weapons/wep_pickup.h"
#include "weapons/weapon_names.h"
#include "world/chests.h"
#include "world/decor.h"
#include "world/effect_kinds.h"
#include "world/props.h"
#include "world/vault.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Vans and missiles do not hold a level open by themselves, but must not hide a real hostile
// either: the last case, a van beside a bandit, still counts as not clear.
TEST(LevelExit, ClearTestCountsHostilesLessVansAndMissiles) {
    ExitLevel lv;
    World& w = lv.w();
    struct Case {
        const char* what;
        std::function<void()> make;
        bool hostile;
    };
    const double x = 10016, y = 10016;
    const Case cases[] = {
        {"nothing", [] {}, false},
        {"a bandit", [&] { w.create<Bandit>(x, y); }, true},
        {"a raven in flight", [&] { w.create<RavenFly>(x, y); }, true},
        {"a thing becoming an enemy", [&] { w.create<becomenemy>(x, y); }, true},
        {"a burrowed big maggot", [&] { w.create<BigMaggotBurrow>(x, y); }, true},
        {"the boss director", [&] { w.create<WantBoss>(x, y); }, true},
        {"a police van", [&] { w.create<Van>(x, y); }, false},
        {"VIZ OZI's missile", [&] { w.create<BigDogMissile>(x, y); }, false},
        {"a van beside a bandit", [&] { w.create<Van>(x, y), w.create<Bandit>(x, y); }, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        c.make();
        EXPECT_EQ(scr_check_enemies(w), c.hostile);
        // All cases share one level, so each has to be removed before the next is made. Vans and
        // missiles are taken away separately from the hostiles.
        lv.clear_hostiles();
        w.destroy_all(Van::static_type(), false);
        w.destroy_all(BigDogMissile::static_type(), false);
    }
}

// A body settles 15 frames after it is made. The first is 5 frames ahead, so it settles after 10
// more and the second 5 later. Each settling starts a 30 frame timer and cancels the earlier one,
// so the portal comes 50 frames after the first body and stands at the second.
TEST(LevelExit, LastCorpseToSettleOpensThePortal30FramesLater) {
    ExitLevel lv;
    const auto [x, y] = lv.floor_spot();
    Corpse* first = lv.corpse(x, y);
    lv.gw.frames(5);
    Corpse* last = lv.corpse(x + 32, y);
    EXPECT_EQ(lv.until([&] { return first->image_speed == 0; }), 10);
    EXPECT_EQ(first->image_index, 5);
    EXPECT_EQ(first->alarm_[0], 30);
    // The second to settle takes the timer over.
    EXPECT_EQ(lv.until([&] { return last->image_speed == 0; }), 5);
    EXPECT_EQ(first->alarm_[0], -1);
    EXPECT_EQ(lv.until([&] { return lv.portal() != nullptr; }), 30);
    EXPECT_EQ(lv.w().count<Portal>(), 1);
    EXPECT_EQ(lv.portal()->x, last->x);
    EXPECT_EQ(lv.portal()->type, portal_type::plain);
    // The corpse holds its last frame.
    lv.gw.frames(10);
    EXPECT_EQ(last->image_index, 5);
}

// A kind whose dead look is missing (a pack may lack it) leaves a body
// without a picture; as the last kill it must still open the exit.
TEST(LevelExit, ALastBodyWithoutAPictureOpensTheExit) {
    ExitLevel lv;
    const auto [x, y] = lv.floor_spot();
    Raven* r = lv.w().create<Raven>(x, y);
    // A sprite index of -1 means no picture, so there is no animation whose end could settle the
    // body. The result is compared with 0 because until gives -1 on running out of time; the exact
    // frame is left open.
    r->spr_dead = -1;
    r->hp = 0;
    EXPECT_GE(lv.until([&] { return lv.portal() != nullptr; }, 200), 0);
}

// The clear test is made at the moment a body settles and is not repeated for that body. A hostile
// that disappears later without leaving a body therefore opens nothing; a further body has to
// settle.
TEST(LevelExit, CorpseSettlingWhileAHostileRemainsArmsNothing) {
    ExitLevel lv;
    const auto [x, y] = lv.floor_spot();
    Bandit* b = lv.w().create<Bandit>(x - 64, y);
    Corpse* c = lv.corpse(x, y);
    lv.until([&] { return c->image_speed == 0; });
    EXPECT_EQ(c->alarm_[0], -1);
    b->instance_destroy(false);
    // 90 frames are twice the 45 that a new body would need from falling to portal, so -1 here
    // means that no exit is on its way.
    EXPECT_EQ(lv.until([&] { return lv.portal() != nullptr; }, 90), -1);
    // The next corpse to settle opens the exit.
    lv.corpse(x + 32, y);
    EXPECT_EQ(lv.until([&] { return lv.portal() != nullptr; }), 15 + 30);
}

// Each condition is set up before the body falls, in a level of its own, since several of them
// change the run or remove the player. The same body without a block would open the exit after 45
// frames.
TEST(LevelExit, BlockedLevelsOpenNoExit) {
    struct Case {
        const char* what;
        std::function<void(ExitLevel&)> block;
    };
    const Case cases[] = {
        {"the character select", [](ExitLevel& l) { l.w().create<Menu>(0, 0); }},
        {"its scene builder", [](ExitLevel& l) { l.w().create<MenuGen>(0, 0); }},
        {"a rad maggot chest", [](ExitLevel& l) { l.w().create<RadMaggotChest>(0, 0); }},
        {"the dormant scrap boss", [](ExitLevel& l) {
             // On a floor: an enemy outside the level dies.
             const auto [bx, by] = l.floor_spot(128);
             l.w().create<BecomeScrapBoss>(bx, by)->hp = 100;
         }},
        {"a vault statue", [](ExitLevel& l) { l.w().create<VaultStatue>(0, 0)->hp = 100; }},
        {"the vault crown", [](ExitLevel& l) { l.w().create<CrownPickup>(0, 0); }},
        {"the crib", [](ExitLevel& l) { l.gc->area = area::crib; }},
        {"the seat hall", [](ExitLevel& l) { l.gc->area = area::palace, l.gc->subarea = 3; }},
        {"the captain's office", [](ExitLevel& l) { l.gc->area = area::headquarters, l.gc->subarea = 3; }},
        {"no player", [](ExitLevel& l) { l.p->instance_destroy(false); }},
        {"a co-op client", [](ExitLevel& l) { l.w().create<CoopController>(0, 0), game(l.w()).is_server = 0; }},
        {"area 0 while a police portal comes",
         [](ExitLevel& l) { l.gc->area = area::night, l.w().create<ROVUSpawn>(l.p->x, l.p->y); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExitLevel lv;
        // Taken before the block is applied, so the body lies on an ordinary floor in every case.
        const auto [x, y] = lv.floor_spot();
        c.block(lv);
        Corpse* corpse = lv.corpse(x, y);
        // 15 frames to settle, 30 for the timer and 5 to spare.
        lv.gw.frames(15 + 30 + 5);
        // An alarm at -1 is not running, so the missing portal is not merely late.
        EXPECT_EQ(corpse->alarm_[0], -1) << "the timer fired";
        EXPECT_FALSE(lv.w().exists<Portal>());
        EXPECT_FALSE(lv.w().exists<Nothing2Appear>());
    }
}

TEST(LevelExit, WhereTheExitOpens) {
    {
        SCOPED_TRACE("area 0: the second seat boss instead");
        ExitLevel lv;
        lv.gc->area = area::night;
        const auto [x, y] = lv.floor_spot();
        lv.corpse(x, y);
        // 15 frames for the body to settle and 30 for the timer, the same delay as for a portal.
        EXPECT_EQ(lv.until([&] { return lv.w().exists<Nothing2Appear>(); }), 45);
        EXPECT_FALSE(lv.w().exists<Portal>());
    }
    {
        SCOPED_TRACE("the headquarters: the police portal");
        ExitLevel lv;
        lv.gc->area = area::headquarters, lv.gc->subarea = 1;
        const auto [x, y] = lv.floor_spot();
        Portal* pt = lv.open_portal(x, y);
        ASSERT_NE(pt, nullptr);
        EXPECT_EQ(pt->type, portal_type::police);
        EXPECT_EQ(pt->sprite_index, lv.spr("sprPopoPortal"));
    }
    {
        SCOPED_TRACE("a body outside the level: the nearest floor's middle");
        ExitLevel lv;
        // Far from any floor of the level. The body is moved along with the exit, so both end up
        // at the same place.
        Corpse* c = lv.corpse(5000, 5000);
        lv.until([&] { return lv.portal() != nullptr; });
        ASSERT_NE(lv.portal(), nullptr);
        EXPECT_EQ(c->x, lv.portal()->x);
        EXPECT_NE(lv.w().collision_point(lv.portal()->x, lv.portal()->y, Floor::static_type()), nullptr);
        // The place within a 32 px cell of the grid that starts at 10000. The remainder is taken
        // twice because fmod keeps the sign: 9984 gives -16, then 16 after adding 32, the middle
        // of its cell.
        auto cell = [](double v) { return std::fmod(std::fmod(v - 10000, 32) + 32, 32); };
        EXPECT_EQ(cell(lv.portal()->x), 16);
        EXPECT_EQ(cell(lv.portal()->y), 16);
    }
}

// The road through the portal: 20 frames to open (its first frame
// included); from the first touch 31 frames to the closing and 19 more to
// the room's restart: 50 in all.
TEST(LevelExit, ThePlayerGoesInAndTheLevelEnds) {
    ExitLevel lv;
    World& w = lv.w();
    const auto [x, y] = lv.floor_spot(96);
    lv.corpse(x, y);
    lv.until([&] { return lv.portal() != nullptr; });
    Portal* pt = lv.portal();
    // 100 stands for no touch yet; the first touch replaces it with the countdown.
    EXPECT_EQ(pt->endgame, 100);
    EXPECT_EQ(pt->sprite_index, lv.spr("sprPortalSpawn"));
    ASSERT_EQ(w.count<PortalShock>(), 1);
    // The waves are told apart by id, because the count is 1 both before and after the first is
    // replaced by the second.
    const double first_wave = w.first<PortalShock>()->id;
    EXPECT_EQ(lv.until([&] { return pt->is_open(); }), 19);
    ASSERT_EQ(w.count<PortalShock>(), 1) << "the first wave lived 15 frames";
    EXPECT_NE(w.first<PortalShock>()->id, first_wave) << "a second wave as it opens";
    // A second player, remote, waits by the portal.
    Player* other = w.create<Player>(x + 60, y);
    other->is_me = 0, other->index = 1;
    other->mask_index = lv.spr("mskPlayer");
    Player& p = *lv.p;
    p.x = x, p.y = y;
    lv.gw.frame();
    // The touch sets the countdown and gives the player 30 frames without harm. Taking the
    // collision mask away keeps the player from touching the portal again.
    EXPECT_EQ(pt->endgame, 30);
    EXPECT_EQ(pt->alarm_[1], 90);
    EXPECT_EQ(p.inframes, 30);
    EXPECT_EQ(p.mask_index, lv.spr("mskNone"));
    EXPECT_EQ(p.depth, pt->depth - 1);
    // The other player's touch later does not start the countdown again.
    lv.gw.frames(10);
    other->x = x, other->y = y;
    lv.gw.frame();
    EXPECT_EQ(other->mask_index, lv.spr("mskNone"));
    // 11 frames after the first touch: 30 - 11 = 19. A restarted countdown would stand at 30
    // again.
    EXPECT_EQ(pt->endgame, 19);
    const double subarea = lv.gc->subarea;
    // The 31 frames run from the first touch, and 11 of them have passed.
    EXPECT_EQ(lv.until([&] { return pt->is_closing(); }), 31 - 11);
    EXPECT_FALSE(p.visible);
    EXPECT_FALSE(other->visible);
    EXPECT_EQ(lv.until([&] { return lv.gc->subarea != subarea; }), 19);
    EXPECT_EQ(lv.gc->subarea, 2) << "the room end moved the run on";
    EXPECT_EQ(lv.gc->level_end, 0) << "cleared by the room end";
    EXPECT_TRUE(w.exists<GenCont>());
    EXPECT_FALSE(w.exists<Portal>());
}

// The first touch also sets a 90 frame alarm on the portal. Normally the closing ends the level
// after 50 frames, so the alarm shows its effect only when that animation is stopped, as here.
TEST(LevelExit, FallbackEndsTheLevel90FramesAfterTheFirstTouch) {
    ExitLevel lv;
    const auto [x, y] = lv.floor_spot(96);
    Portal* pt = lv.open_portal(x, y);
    ASSERT_NE(pt, nullptr);
    lv.p->x = x, lv.p->y = y;
    lv.gw.frame();
    pt->image_speed = 0; // it never finishes closing
    const double subarea = lv.gc->subarea;
    EXPECT_EQ(lv.until([&] { return lv.gc->subarea != subarea; }), 90);
}

// With nobody left to take along, the countdown is skipped and the portal closes at once.
// level_end is set as usual, but the run stays at 1-1.
TEST(LevelExit, WithNoPlayerThePortalClosesAndGoesWithoutARestart) {
    ExitLevel lv;
    const auto [x, y] = lv.floor_spot(96);
    Portal* pt = lv.open_portal(x, y);
    ASSERT_NE(pt, nullptr);
    lv.p->instance_destroy(false);
    lv.gw.frame();
    EXPECT_EQ(pt->endgame, -1);
    EXPECT_TRUE(pt->is_closing());
    EXPECT_EQ(lv.until([&] { return !lv.w().exists<Portal>(); }), 19);
    EXPECT_EQ(lv.gc->level_end, 1);
    // A few frames more, so that a restart merely requested when the portal went would show up in
    // the sub-level.
    lv.gw.frames(5);
    EXPECT_EQ(lv.gc->subarea, 1) << "no restart";
    EXPECT_EQ(lv.gc->level_end, 1);
}

// The end of the closing is called directly, with the sprite that marks it, which saves the whole
// way through the portal. Reload is capped at 1: 12 is cut down, while 0.5 stays as it is.
TEST(LevelExit, ClosingCutsReloadAndMarksTheSword) {
    ExitLevel lv;
    World& w = lv.w();
    lv.gc->area = area::desert;
    Portal* pt = w.create<Portal>(lv.p->x + 100, lv.p->y);
    lv.p->reload = 12, lv.p->breload = 0.5;
    WepPickup::drop(w, lv.p->x - 100, lv.p->y, weapon::chicken_sword, 0, 0);
    pt->sprite_index = lv.spr("sprPortalDisappear");
    pt->animationEnd();
    EXPECT_EQ(lv.p->reload, 1);
    EXPECT_EQ(lv.p->breload, 0.5);
    EXPECT_EQ(lv.gc->level_end, 1);
    EXPECT_EQ(lv.gc->blacksword, 1);
    EXPECT_FALSE(pt->exists());
    // The restart is pending and not yet carried out, so the fields above are still those of the
    // level being left.
    EXPECT_TRUE(w.room_change_pending());
}

// Everything here happens while the portal is being created; no frame is stepped between that and
// the checks. The chest cases put one chest at a measured distance: 40 px is in reach and 60 px is
// not. With no player a weapon chest stays shut, but a health chest still opens.
TEST(LevelExit, PortalCreationOpensChestsBreaksPropsAndClearsShots) {
    struct Case {
        const char* what;
        std::function<Instance*(World&, double, double)> make;
        double distance;
        int weapons, ammo, health;
        bool player = true;
    };
    // The argument serves just to name a type: the inner function creates a new instance of that
    // type in the case's world, and the value passed in is not used.
    auto make = [](auto tag) {
        return [](World& w, double x, double y) -> Instance* { return w.create<decltype(tag)>(x, y); };
    };
    const Case cases[] = {
        {"a weapon chest near", make(WeaponChest{}), 40, 1, 0, 0},
        {"a weapon chest far", make(WeaponChest{}), 60, 0, 0, 0},
        {"a big weapon chest", make(BigWeaponChest{}), 40, 3, 0, 0},
        {"a cursed big chest", make(CursedBigChest{}), 40, 3, 0, 0},
        {"an ammunition chest", make(AmmoChest{}), 40, 0, 2, 0},
        {"a health chest", make(HealthChest{}), 40, 0, 0, 2},
        {"a weapon chest, nobody there", make(WeaponChest{}), 40, 0, 0, 0, false},
        {"a health chest, nobody there", make(HealthChest{}), 40, 0, 0, 2, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        ExitLevel lv;
        World& w = lv.w();
        // The level has chests, pickups and props of its own, which would spoil the counts.
        for (const TypeInfo* t : {&chestprop::static_type(), &WepPickup::static_type(), &AmmoPickup::static_type(),
                                  &HPPickup::static_type(), &prop::static_type()})
            w.destroy_all(*t, false);
        if (!c.player) lv.p->instance_destroy(false);
        // Any number other than 0 will do: opening a chest that gives weapons resets it, and the
        // other cases must leave it at 4.
        lv.gc->nochest = 4;
        const double x = lv.p->x + 200, y = lv.p->y;
        Instance* chest = c.make(w, x, y);
        if (auto* wc = dynamic_cast<WeaponChest*>(chest); wc && chest->is<CursedBigChest>()) wc->curse = 1;
        w.grid_update(*chest);
        // Moved so that its box lies the distance away from the portal's.
        Box cb;
        w.bbox(*chest, cb);
        // Places the box's left edge at x + 8 + distance. With an edge 8 px left of the chest's
        // position and a distance of 40, the shift is 40 + 8 + 8 = 56 and the edge lands at x +
        // 48.
        chest->x += c.distance - (cb.left - x) + 8; // the portal's box reaches 8 px right of its middle
        // The chest was moved by hand, so its place in the collision grid is renewed before the
        // portal looks for it.
        w.grid_update(*chest);
        w.create<Portal>(x, y);
        const bool opened = !chest->exists();
        EXPECT_EQ(w.count<WepPickup>(), c.weapons);
        EXPECT_EQ(w.count<AmmoPickup>(), c.ammo);
        EXPECT_EQ(w.count<HPPickup>(), c.health);
        EXPECT_EQ(opened, c.weapons + c.ammo + c.health > 0);
        if (opened) EXPECT_TRUE(w.exists<ChestOpen>());
        EXPECT_EQ(lv.gc->nochest, c.weapons > 0 ? 0 : 4);
        w.with<WepPickup>([&](WepPickup& pick) {
            EXPECT_EQ(pick.ammo, 50);
            EXPECT_EQ(pick.curse, chest->is<CursedBigChest>() ? 1 : 0);
            EXPECT_FALSE(pick.name.empty());
            EXPECT_LE(std::fabs(pick.x - chest->x), 1);
        });
    }
    // Props within 32 px break; shots of the enemies' side go at once.
    ExitLevel lv;
    World& w = lv.w();
    const double x = lv.p->x + 200, y = lv.p->y;
    Barrel* near = w.create<Barrel>(x + 30, y);
    Barrel* far = w.create<Barrel>(x + 80, y);
    near->hp = far->hp = 5;
    auto* enemy_shot = w.create<EnemyBullet1>(x + 100, y);
    // Both shots are of one class and at one place, so the team alone decides which of them goes.
    enemy_shot->team = team::enemies;
    auto* own_shot = w.create<EnemyBullet1>(x + 100, y);
    own_shot->team = team::players;
    w.create<Portal>(x, y);
    EXPECT_EQ(near->hp, 0);
    EXPECT_EQ(far->hp, 5);
    EXPECT_FALSE(enemy_shot->exists());
    EXPECT_TRUE(own_shot->exists());
}

// Each of the two police portals adds 1 and 1.5 is taken off, so 3 becomes 3.5.
TEST(LevelExit, RoguesPortalBringsThePolice) {
    ExitLevel lv;
    lv.p->race = character::rogue;
    lv.gc->popolevel = 3;
    lv.w().create<Portal>(lv.p->x + 100, lv.p->y);
    EXPECT_EQ(lv.w().count<ROVUSpawn>(), 2);
    EXPECT_EQ(lv.gc->popolevel, 3 + 2 - 1.5) << "each police portal raises it by 1";
}

// The spot has 100 px free of walls to its right, as the pull needs a clear line. Pickups at 40
// and 70 px lie on either side of the range, and the player is kept 400 px away until its own
// turn.
TEST(LevelExit, OpenPortalPullsWhatIsNearAndInSight) {
    ExitLevel lv;
    World& w = lv.w();
    const auto [x, y] = lv.floor_spot(128, 100);
    Portal* pt = lv.open_portal(x, y);
    ASSERT_NE(pt, nullptr);
    // Keep the player out of reach first.
    lv.p->x = x + 400, lv.p->y = y;
    w.destroy_all(WepPickup::static_type(), false);
    // Revolvers at rest.
    auto revolver = [&](double px) {
        WepPickup* pick = WepPickup::drop(w, px, y, weapon::revolver, 0, 0);
        // A dropped weapon may be moving; at rest, the whole change in x is the portal's pull.
        pick->speed = 0;
        return pick;
    };
    WepPickup* pick = revolver(x + 40);
    pick->rotspeed = 2;
    WepPickup* far = revolver(x + 70);
    const double angle = pick->image_angle;
    lv.gw.frame();
    EXPECT_NEAR(pick->x, x + 35, 1e-9) << "5 px a frame";
    EXPECT_EQ(pick->image_angle, angle - 30);
    EXPECT_EQ(far->x, x + 70);
    // It reaches the portal, touches it and rides along.
    lv.until([&] { return pick->persistent; }, 20);
    EXPECT_TRUE(pick->persistent);
    EXPECT_FALSE(pick->visible);
    EXPECT_EQ(pick->mask_index, lv.spr("mskNone"));

    struct Step {
        double from, moved;
    };
    for (const Step s : {Step{20, 5}, Step{36, 2}, Step{60, 0}}) {
        SCOPED_TRACE(s.from);
        // The player's box reaches 5 px left of its position.
        lv.p->x = x + 8 + 5 + s.from, lv.p->y = y;
        w.grid_update(*lv.p);
        const double before = lv.p->x;
        lv.gw.frame();
        EXPECT_NEAR(before - lv.p->x, s.moved, 1e-9);
    }
}

TEST(LevelExit, WallsThePortalTouchesBecomeBrokenFloor) {
    ExitLevel lv;
    World& w = lv.w();
    Wall* wall = nullptr;
    w.with<Wall>([&](Wall& wl) {
        if (!wall && point_distance(wl.x, wl.y, kSpawnX, kSpawnY) > 128) wall = &wl;
    });
    ASSERT_NE(wall, nullptr);
    const double wx = wall->x, wy = wall->y;
    // The id is kept because the wall is destroyed below; looking it up again is the way to see
    // that it has gone without using the old pointer.
    const InstId wall_id = wall->id;
    // The portal's clearing would take it at once: open it beside, then let it touch.
    Portal* pt = w.create<Portal>(wx + 100, wy + 100);
    w.destroy_all(PortalClear::static_type(), false);
    pt->x = wx + 8, pt->y = wy + 8;
    lv.gw.frame();
    EXPECT_EQ(w.find(wall_id), nullptr);
    Instance* floor = w.collision_point(wx + 1, wy + 1, FloorExplo::static_type());
    ASSERT_NE(floor, nullptr);
    EXPECT_EQ(floor->x, wx);
}

// Three weapons lie about: a golden one, a plain one and a golden one that is invisible. The
// visible golden one gives 4 pickups and the player's two weapon slots give 1 each, 6 in all; the
// plain and the invisible one give nothing.
TEST(LevelExit, RobotEatsTheGoldenWeaponsLyingAbout) {
    ExitLevel lv;
    World& w = lv.w();
    lv.p->race = character::robot;
    lv.p->ultra = 1;
    for (const TypeInfo* t : {&WepPickup::static_type(), &AmmoPickup::static_type(), &HPPickup::static_type()})
        w.destroy_all(*t, false);
    const auto [x, y] = lv.floor_spot(128);
    Portal* pt = lv.open_portal(x, y);
    ASSERT_NE(pt, nullptr);
    // Dropped 200 px from the player, before the player is moved to the portal and sets off the
    // eating.
    for (double wep : {weapon::golden_revolver, weapon::revolver}) WepPickup::drop(w, lv.p->x, lv.p->y - 200, wep, 0, 0);
    WepPickup::drop(w, lv.p->x, lv.p->y - 200, weapon::golden_wrench, 0, 0)->visible = false;
    lv.p->x = x, lv.p->y = y;
    lv.gw.frame();
    // Four for the golden one, one a weapon for the player.
    EXPECT_EQ(w.count<AmmoPickup>() + w.count<HPPickup>(), 4 + 2);
    EXPECT_EQ(w.count<RobotEat>(), 2);
    EXPECT_EQ(w.count<WepPickup>(), 3) << "the eaten weapons stay";
}

TEST(LevelExit, SeatBossRemovesAnyPortal) {
    ExitLevel lv;
    // The id is kept, not the pointer, since the portal is expected to be gone one frame after the
    // boss's death scene appears.
    const InstId pt = lv.w().create<Portal>(lv.p->x + 100, lv.p->y)->id;
    lv.w().create<NothingDeath>(0, 0);
    lv.gw.frame();
    EXPECT_EQ(lv.w().find(pt), nullptr);
}

// Unlike the plain portal, which leaves a weapon at 70 px alone, this one draws a weapon from 150
// px away. The free line of 160 px keeps walls out of the way for it and for the player at 120 px.
TEST(LevelExit, BigPortalPullsEveryWeaponInSightAndLiftsCurses) {
    ExitLevel lv;
    World& w = lv.w();
    const auto [x, y] = lv.floor_spot(128, 160);
    lv.p->x = x + 400, lv.p->y = y;
    BigPortal* bp = w.create<BigPortal>(x, y);
    EXPECT_EQ(w.count<PortalShock>(), 1);
    lv.until([&] { return bp->is_open(); });
    // Removed once the portal is open, so the one weapon made next is the only one being pulled.
    w.destroy_all(WepPickup::static_type(), false);
    WepPickup* pick = w.create<WepPickup>(x + 150, y);
    pick->speed = 0;
    lv.p->x = x + 120;
    lv.gw.frame();
    EXPECT_NEAR(pick->x, x + 144, 1e-9) << "6 px a frame, from any distance";
    EXPECT_NEAR(lv.p->x, x + 115, 1e-9);
    EXPECT_EQ(lv.p->inframes, 10);
    EXPECT_EQ(lv.p->depth, -9);
    lv.p->curse = 1, lv.p->reload = 9;
    // Jumps straight to the end of the closing. Reload goes to 0 here, whereas a plain portal
    // leaves 1.
    bp->sprite_index = lv.spr("sprBigPortalDisappear");
    bp->animationEnd();
    EXPECT_EQ(lv.p->curse, 0);
    EXPECT_EQ(lv.p->reload, 0);
    EXPECT_EQ(lv.gc->level_end, 1);
    EXPECT_FALSE(pick->persistent) << "nothing rides a big portal";
}

// The shot is 500 px off and on the players' side, so neither distance nor team protects it. The
// barrel is broken by touch, 20 px from the wave's middle.
TEST(LevelExit, ShockWaveClearsShotsAndBreaksPropsItTouches) {
    ExitLevel lv;
    World& w = lv.w();
    const double x = lv.p->x, y = lv.p->y;
    const InstId wave = w.create<PortalShock>(x, y)->id;
    auto* mine = w.create<EnemyBullet1>(x + 500, y);
    mine->team = team::players;
    const InstId shot = mine->id;
    Barrel* barrel = w.create<Barrel>(x + 20, y);
    barrel->hp = 5;
    lv.gw.frame();
    EXPECT_EQ(w.find(shot), nullptr) << "every team's shots";
    EXPECT_EQ(barrel->hp, 0);
    // One frame has been stepped already, so the wave lives 15 frames in all.
    EXPECT_EQ(lv.until([&] { return !w.find(wave); }), 14);
}

TEST(LevelExit, SewerHatchOpensToAnExplosionOnceTheBossIsGone) {
    ExitLevel lv;
    World& w = lv.w();
    const double x = lv.p->x + 100, y = lv.p->y;
    ToxicBarrel* barrel = w.create<ToxicBarrel>(x + 20, y + 20);
    const double barrel_id = barrel->id;
    PizzaEntrance* hatch = w.create<PizzaEntrance>(x, y);
    // The barrel is turned into another kind in place and keeps its id, so the same id now finds
    // the puff.
    Instance* puff = w.find(barrel_id);
    ASSERT_NE(puff, nullptr);
    EXPECT_TRUE(puff->is<Wind>()) << "no toxic barrel over the hatch";
    EXPECT_EQ(hatch->image_index, 0);
    BallMum* boss = w.create<BallMum>(x - 500, y);
    Bandit* bandit = w.create<Bandit>(x - 200, y);
    // One explosion at the hatch's middle with a small mask, kept for a single frame. It is
    // removed afterwards so that the second call is a new blast and not the remains of the first.
    auto blast = [&] {
        Explosion* e = w.create<Explosion>(x + 16, y + 16);
        e->mask_index = lv.spr("mskBandit");
        lv.gw.frame();
        e->instance_destroy(false);
    };
    // The same blast is tried with the boss alive and again once it is gone, so the boss is the
    // only difference between failure and success.
    blast();
    EXPECT_EQ(hatch->image_index, 0);
    EXPECT_FALSE(w.exists<Portal>());
    boss->instance_destroy(false);
    blast();
    EXPECT_EQ(hatch->image_index, 1);
    EXPECT_EQ(lv.gc->area, area::pizza_sewers);
    EXPECT_EQ(lv.gc->subarea, 0);
    // The bandit stands 200 px from the hatch, beyond the small blast, so it is the opening that
    // kills it.
    EXPECT_LE(bandit->hp, 0);
    Portal* pt = lv.portal();
    ASSERT_NE(pt, nullptr);
    EXPECT_EQ(pt->x, x + 16);
    EXPECT_EQ(pt->y, y + 16);
}

// The sub-level changes from 1 to 3 as soon as the marker is created, with no frame stepped. The
// limit of 400 leaves room to notice a marker that stays longer than 300.
TEST(LevelExit, OasisMarkerJumpsToTheBossAndLasts300Frames) {
    ExitLevel lv;
    lv.gc->subarea = 1;
    const InstId mark = lv.w().create<CanOasis>(0, 0)->id;
    EXPECT_EQ(lv.gc->subarea, 3);
    EXPECT_EQ(lv.until([&] { return !lv.w().find(mark); }, 400), 300);
}

} // namespace
} // namespace hvx::test
