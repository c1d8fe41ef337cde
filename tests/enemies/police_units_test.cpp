// The police units: the freeze meter that holds them back, the death signal
// that wakes them, and each family's own rules (the Grunt's roll and shots,
// the Inspectors' pull, the shields).
#include "core/uber_cont.h"
#include "enemies/grunts.h"
#include "enemies/police_control.h"
#include "enemies/police.h"
#include "enemies/shielders.h"
#include "enemy_fixture.h"
#include "engine/gmath.h"
#include "player/ids.h"
#include "projectiles/beams.h"
#include "projectiles/bullets.h"
#include "projectiles/grenades.h"
#include "projectiles/plasma.h"
#include "run/tiles.h"
#include "world/fx.h"

#include <gtest/gtest.h>

#include <functional>

namespace hvx::test {
namespace {

// Puts police units in a large room with one player and reads what the frames do to their freeze
// meters, shots, shields and pull. Beat supplies the room, a way to make units that take no
// decisions, and a hook that sets the player before each frame; Shielded adds a Shielder with a
// raised shield on top. Tests of the decisions themselves create their units directly, since the
// helper would put those off. Meters are compared as differences because the kinds do not start at
// the same value.
void audio_clear(EnemyWorld& ew) { ew.audio.clear_events(); }

// A room and a player standing still with a loaded weapon.
struct Beat : EnemyWorld {
    Player* p = nullptr;
    explicit Beat(std::uint32_t seed = 1) : EnemyWorld(seed) {
        floor(9600, 9600, 10880, 10880);
        p = &player(10240, 10240);
        // Enough hp to outlast the long runs, so that the player's death does not cut a case
        // short.
        p->hp = p->max_hp = 1000;
    }
    // Use this for units that must not act on their own. A test that needs shots, grenades or the
    // first decision has to call w.create instead, as this overwrites the decision alarm.
    template <class T> T& unit(double x, double y) {
        T& u = *w.create<T>(x, y);
        u.alarm_[1] = 10000; // no decisions: the meter and the death signal alone
        u.walk = 0;
        return u;
    }
    // The player as a case sets it, before each frame.
    std::function<void(Player&)> hold = [](Player&) {};
    // The hook runs again before each frame, so a speed or reload that the frame changed is back
    // in place for the next. Calling frame() directly skips it.
    void step(int n) {
        for (int i = 0; i < n; ++i) {
            hold(*p);
            frame();
        }
    }
};

TEST(PoliceUnits, TheFreezeMeterFillsOnlyAsThePlayerActs) {
    struct Case {
        const char* what;
        std::function<void(Player&)> hold;
        bool hurt;
        // Gain for one frame. The first column holds for Grunt, Inspector and Shielder, and the
        // elite Shielder gets twice that. The elite Inspector gains 3 while the player can shoot,
        // where the others gain 3 while it can't; moving or being hurt adds 1, hence 4.
        double per_frame, elite_inspector, elite_shielder;
    };
    const Case kCases[] = {
        {"standing, loaded", [](Player&) {}, false, 0, 3, 0},
        {"moving", [](Player& p) { p.speed = 2; }, false, 1, 4, 2},
        {"reloading",
         [](Player& p) {
             p.can_shoot = 0;
             p.reload = 1000;
         },
         false, 3, 0, 6},
        {"the unit hurt", [](Player&) {}, true, 1, 4, 2},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        Beat b;
        b.hold = c.hold;
        Grunt& g = b.unit<Grunt>(10100, 10100);
        // A new Grunt starts in its roll; the case is about the meter after it.
        g.roll = 0;
        Inspector& in = b.unit<Inspector>(10140, 10100);
        EliteInspector& ei = b.unit<EliteInspector>(10180, 10100);
        EliteShielder& es = b.unit<EliteShielder>(10220, 10100);
        Shielder& sh = b.unit<Shielder>(10260, 10100);
        EXPECT_EQ(sh.freeze, 20) << "shielders start ready sooner";
        EXPECT_EQ(es.freeze, 20);
        for (PoliceUnit* u : std::initializer_list<PoliceUnit*>{&g, &in, &ei, &es, &sh})
            if (c.hurt) u->hp = u->max_hp - 1;
        const double g0 = g.freeze, in0 = in.freeze, ei0 = ei.freeze, es0 = es.freeze, sh0 = sh.freeze;
        b.step(10);
        // For the moving player, ten frames give a Grunt 10, the elite Inspector 40 and the elite
        // Shielder 20.
        EXPECT_EQ(g.freeze - g0, 10 * c.per_frame);
        EXPECT_EQ(in.freeze - in0, 10 * c.per_frame);
        EXPECT_EQ(sh.freeze - sh0, 10 * c.per_frame);
        EXPECT_EQ(ei.freeze - ei0, 10 * c.elite_inspector) << "it fills while the player can shoot";
        EXPECT_EQ(es.freeze - es0, 10 * c.elite_shielder) << "its update runs twice a frame";
    }
}

TEST(PoliceUnits, TheMeterReadsTheFirstPlayerOnly) {
    Beat b;
    Player& second = b.player(10300, 10300);
    Grunt& g = b.unit<Grunt>(10100, 10100);
    g.roll = 0;
    for (int i = 0; i < 10; ++i) {
        // Either of these would fill the meter if the first player did it. They are set anew
        // before each frame, while the first player stands still and loaded.
        second.speed = 3;
        second.can_shoot = 0, second.reload = 1000;
        b.frame();
    }
    EXPECT_EQ(g.freeze, 0);
}

TEST(PoliceUnits, TheDeathSignalWakesTheSquadAndArmsTheVans) {
    struct Case {
        const TypeInfo& dying;
        double plain, inspector, elite; // added to a Grunt/Shielder, an Inspector, an elite
    };
    const Case kCases[] = {
        {Grunt::static_type(), 100, 100, 0},
        {Inspector::static_type(), 100, 100, 0},
        {Shielder::static_type(), 100, 100, 0},
        {EliteShielder::static_type(), 100, 100, 0},
        {EliteGrunt::static_type(), 100, 101, 100},
        {EliteInspector::static_type(), 100, 100, 100},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.dying.name);
        Beat b;
        WantVan& v = *b.w.create<WantVan>(10016, 10016);
        Grunt& g = b.unit<Grunt>(10100, 10100);
        Shielder& s = b.unit<Shielder>(10150, 10100);
        Inspector& in = b.unit<Inspector>(10200, 10100);
        EliteGrunt& eg = b.unit<EliteGrunt>(10250, 10100);
        EliteShielder& es = b.unit<EliteShielder>(10300, 10100);
        auto& dying = static_cast<enemy&>(*b.w.create_instance(c.dying, 10400, 10400));
        // Read after the dying unit is made and with no frame before its death, so the differences
        // hold the signal alone and none of the meter's own filling.
        const double g0 = g.freeze, s0 = s.freeze, in0 = in.freeze, eg0 = eg.freeze, es0 = es.freeze;
        dying.instance_destroy();
        EXPECT_EQ(g.freeze - g0, c.plain);
        EXPECT_EQ(s.freeze - s0, c.plain);
        // Inspectors have their own column for one case: an EliteGrunt's death gives them 101, one
        // more than a Grunt gets.
        EXPECT_EQ(in.freeze - in0, c.inspector);
        EXPECT_EQ(eg.freeze - eg0, c.elite);
        EXPECT_EQ(es.freeze - es0, c.elite);
        EXPECT_EQ(v.canspawn, 1);
    }
}


TEST(PoliceUnits, AGruntRollsInAndDecidesHalfASecondLater) {
    Beat b;
    Grunt& g = *b.w.create<Grunt>(10100, 10240);
    g.motion_add(0, 4);
    EXPECT_GE(g.alarm_[1], 30);
    EXPECT_LT(g.alarm_[1], 45);
    int rolled = 0;
    // The cap of 40 makes a roll that never ends fail the count below instead of hanging the test.
    for (; rolled < 40 && g.roll == 1; ++rolled) b.frame();
    EXPECT_EQ(rolled, 19) << "two full turns and a bit";
    // The roll stops a little past two turns, so the angle has to be reset or the Grunt would stay
    // tilted.
    EXPECT_EQ(g.angle, 0);
}

// A squad facing a player who stands still with a ready weapon never fires;
// woken, it does, as police.
TEST(PoliceUnits, UnitsHoldFireUntilTheirMeterIsFull) {
    Beat b(5);
    Grunt& g = *b.w.create<Grunt>(10140, 10240);
    b.step(300);
    EXPECT_EQ(b.w.count<ROVUBullet>(), 0);
    EXPECT_EQ(b.p->hp, b.p->max_hp);
    // Only the bumps of its approach moved the player.
    EXPECT_LE(g.freeze, kPoliceReady);
    // The same amount that a squadmate's death adds.
    g.freeze = 100;
    const ROVUBullet* shot = nullptr;
    // Stops at the first bullet, so it is inspected before another frame can move or destroy it.
    for (int f = 0; f < 200 && !shot; ++f) {
        b.frame();
        shot = b.w.first<ROVUBullet>();
    }
    ASSERT_NE(shot, nullptr);
    EXPECT_EQ(shot->team, team::police);
    EXPECT_EQ(shot->hit_id, b.sprite("sprGruntIdle"));
    EXPECT_EQ(shot->creator, g.id);
}

TEST(PoliceUnits, AGruntThrowsNoMoreThanItsTwoGrenades) {
    Beat b(9);
    Grunt& g = *b.w.create<Grunt>(10100, 10240);
    // Five walls 16 px apart form a column between the Grunt at x 10100 and the player at x 10240,
    // reaching above and below the line that joins them.
    b.wall(10160, 10200), b.wall(10160, 10216), b.wall(10160, 10232), b.wall(10160, 10248), b.wall(10160, 10264);
    g.freeze = 1000;
    g.roll = 0;
    int thrown = 0;
    InstId last = noone;
    for (int f = 0; f < 3000; ++f) {
        g.x = 10100, g.y = 10240; // behind its wall, out of sight
        b.frame();
        b.w.with<PopoNade>([&](PopoNade& n) {
            // A grenade lives for several frames but is counted once, when its id is above the
            // last one seen. This relies on newer instances having higher ids.
            if (n.id > last) thrown += 1, last = n.id;
        });
    }
    EXPECT_LE(thrown, 2);
    EXPECT_GE(g.grenades, 0);
}

TEST(PoliceUnits, ControlDragsPlayersWithinReach) {
    struct Case {
        bool elite;
        double distance, pulled; // px a frame toward the unit
    };
    // One distance inside and one outside each reach: over the five frames an Inspector at 200 px
    // drags the player 5 px, an elite one at 150 px drags it 10.
    const Case kCases[] = {{false, 200, 1}, {false, 250, 0}, {true, 150, 2}, {true, 200, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(std::to_string(c.elite) + " at " + std::to_string(c.distance));
        Beat b;
        b.p->x = 10240 + c.distance;
        PoliceUnit* u = c.elite ? static_cast<PoliceUnit*>(&b.unit<EliteInspector>(10240, 10240))
                                : static_cast<PoliceUnit*>(&b.unit<Inspector>(10240, 10240));
        if (auto* in = dynamic_cast<Inspector*>(u)) in->control = 1;
        if (auto* ei = dynamic_cast<EliteInspector*>(u)) ei->control = 1;
        const double x0 = b.p->x;
        b.step(5);
        EXPECT_NEAR(x0 - b.p->x, 5 * c.pulled, 1e-6);
        EXPECT_NEAR(b.p->y, 10240, 1e-6);
    }
}

TEST(PoliceUnits, AnEliteInspectorPushesForeignShotsAwayButNotLasersOrItsOwn) {
    Beat b;
    EliteInspector& ei = b.unit<EliteInspector>(10240, 10240);
    ei.control = 1;
    auto still = [&](projectile& s, double team) {
        s.team = team;
        s.speed = 0;
        // With no speed and no alarm running, any change of place can come only from the
        // inspector's push.
        s.alarm_.fill(-1);
        return &s;
    };
    projectile* mine = still(*b.w.create<Bullet1>(10300, 10240), team::players);
    projectile* theirs = still(*b.w.create<ROVUBullet>(10240, 10300), team::police);
    b.frame();
    EXPECT_NEAR(mine->x, 10302, 1e-6) << "2 px away from the inspector";
    EXPECT_EQ(theirs->y, 10300);
}

// The Shielder stands 140 px straight above the player, with a shield linked to it through
// creator. The 15 frames in the constructor are needed: the tests below count on a shield that is
// already raised.
struct Shielded : Beat {
    Shielder* s = nullptr;
    PopoShield* shield = nullptr;
    Shielded() {
        s = &unit<Shielder>(10240, 10100);
        shield = w.create<PopoShield>(s->x, s->y);
        shield->creator = s->id;
        frames(15); // raised
    }
    projectile& incoming(const TypeInfo& kind) {
        auto& shot = static_cast<projectile&>(*w.create_instance(kind, s->x, s->y + 10));
        shot.team = team::players;
        shot.creator = p->id;
        // The shot starts 10 px below the Shielder, on the player's side, and moves slowly up into
        // the shield.
        shot.motion_set(90, 1);
        return shot;
    }
};

TEST(PoliceUnits, ARaisedShieldTurnsBulletsBackDestroysPlasmaAndLetsLasersThrough) {
    Shielded sh;
    ASSERT_TRUE(sh.shield->raised());
    EXPECT_EQ(sh.shield->image_index, 4);
    audio_clear(sh);
    projectile& bullet = sh.incoming(Bullet1::static_type());
    sh.frame();
    ASSERT_TRUE(bullet.exists());
    EXPECT_EQ(bullet.team, team::police) << "it comes back as a police shot";
    // The bullet leaves along the line from the shield's centre through the bullet, so its new
    // heading depends on where it struck, not on how it came in.
    EXPECT_NEAR(bullet.direction, point_direction(sh.shield->x, sh.shield->y, bullet.x, bullet.y), 1e-6);
    EXPECT_EQ(bullet.hit_id, sh.sprite("sprShielderIdle")) << "a kill by it is the Shielder's";
    EXPECT_TRUE(sh.w.exists<Deflect>());
    EXPECT_GE(sh.plays("snd591"), 1);
    // Sent on toward the player, it hurts it in the Shielder's name.
    bullet.speed = 8;
    for (int f = 0; f < 40 && bullet.exists(); ++f) sh.frame();
    ASSERT_FALSE(bullet.exists());
    EXPECT_LT(sh.p->hp, sh.p->max_hp);
    EXPECT_EQ(sh.p->last_hit, sh.sprite("sprShielderIdle"));

    projectile& plasma = sh.incoming(PlasmaBall::static_type());
    sh.frame();
    EXPECT_FALSE(plasma.exists());

    audio_clear(sh);
    projectile& laser = sh.incoming(Laser::static_type());
    sh.frame();
    EXPECT_TRUE(laser.exists());
    EXPECT_EQ(laser.team, team::players);
    EXPECT_GE(sh.plays("snd591"), 1) << "only its sound";
}

TEST(PoliceUnits, AShielderInItsShieldStopsItsBurstAndVanishingShieldsDelayEveryShielder) {
    Shielded sh;
    sh.s->freeze = 100;
    sh.s->gunangle = 0;
    sh.s->ammo = 8;
    // The burst would begin on the next frame; an untouched ammo of 8 shows that not one shot of
    // it was spent.
    sh.s->alarm_[2] = 1;
    sh.frames(30);
    EXPECT_EQ(sh.w.count<ROVUBullet>(), 0);
    EXPECT_EQ(sh.s->ammo, 8) << "stopped for good";
    Shielder& other = sh.unit<Shielder>(10400, 10400);
    // Replaces the 10000 from unit() with the same start for both Shielders. Sixty frames take 60
    // off and the vanishing shield adds 20, leaving 460.
    other.alarm_[1] = 500;
    sh.s->alarm_[1] = 500;
    sh.frames(60); // the 60 frames end, the vanish plays out
    EXPECT_FALSE(sh.w.exists<PopoShield>());
    EXPECT_NEAR(other.alarm_[1], 500 - 60 + 20, 1e-9) << "every Shielder, not only its creator";
    EXPECT_NEAR(sh.s->alarm_[1], 500 - 60 + 20, 1e-9);
}

TEST(PoliceUnits, AnEliteShieldTeleportsItsCreatorAfterSixtyFrames) {
    Beat b(3);
    EliteShielder& es = b.unit<EliteShielder>(10240, 10240);
    EliteShield& shield = *b.w.create<EliteShield>(es.x, es.y);
    shield.creator = es.id;
    b.frames(59);
    EXPECT_NEAR(point_distance(es.x, es.y, 10240, 10240), 0, 1e-6) << "pinned";
    b.frame();
    const double d = point_distance(es.x, es.y, 10240, 10240);
    // The teleport aims 120 to 300 px away; one 32 px cell of slack on each side gives 88 to 332.
    EXPECT_GE(d, 120 - 32);
    EXPECT_LE(d, 300 + 32);
    EXPECT_TRUE(b.w.collision_point(es.x, es.y, Floor::static_type()));
    // The teleport itself sets the next decision, overwriting the 10000 that unit() had put there.
    EXPECT_EQ(es.alarm_[1], 30);
    EXPECT_TRUE(shield.vanishing());
}

TEST(PoliceUnits, AShielderKilledDropsItsShield) {
    Shielded sh;
    sh.s->instance_destroy();
    sh.frame();
    // Both outcomes are accepted, and the shield is asked whether it is vanishing only while it
    // still exists.
    EXPECT_TRUE(!sh.shield->exists() || sh.shield->vanishing());
}

} // namespace
} // namespace hvx::test
