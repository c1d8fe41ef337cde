// The enemy base on real kinds: creation under the run's rules, the owner
// step, the death bookkeeping, contacts and the co-op death message.
#include "bosses/bosses.h"
#include "coop/coop_globals.h"
#include "coop/coop_kinds.h"
#include "coop/coop_codec.h"
#include "engine/gmath.h"
#include "enemies/kinds.h"
#include "enemy_fixture.h"
#include "player/ability_objects.h"
#include "projectiles/bullets.h"
#include "projectiles/shot_kinds.h"
#include "render/popup_text.h"
#include "run/run_globals.h"
#include "world/props.h"
#include "world/world_kinds.h"

#include <gtest/gtest.h>

#include <cmath>
#include <cstring>
#include <set>

namespace hvx::test {
namespace {

// The cast is unchecked, so the kind must derive from enemy. Creation applies the run's rules at
// once: loops, crown, skills and hard mode have to be set before this call, while fields such as
// hp or raddrop are overridden after it.
enemy& make(EnemyWorld& ew, const TypeInfo& kind, double x = 10016, double y = 10016) {
    return static_cast<enemy&>(*ew.w.create_instance(kind, x, y));
}

TEST(EnemyBase, CreationScalesHealthAndRadsByTheRunsRules) {
    struct Case {
        const TypeInfo& kind;
        double loops;
        bool scarier, hard;
        CrownId crown;
        double max_hp, hp, raddrop;
    };
    // The maxima grow by a twentieth a loop: a bandit's 4 becomes 4 x 1.05 = 4.2. With SCARIER
    // FACE the start is four fifths of that, 3.36, rounded to 3; the gold scorpion's 46 gives
    // 36.8, so 37. Hard mode and the blood crown each take one rad from a maggot, and the count
    // may go below zero.
    const Case kCases[] = {
        {Bandit::static_type(), 0, false, false, crown::none, 4, 4, 2},
        {Bandit::static_type(), 1, false, false, crown::none, 4.2, 4.2, 2},
        // SCARIER FACE takes a fifth of the start, rounded; the maximum stays.
        {Bandit::static_type(), 1, true, false, crown::none, 4.2, 3, 2},
        {Rat::static_type(), 2, true, false, crown::none, 7.7, 6, 4},
        {Maggot::static_type(), 0, false, true, crown::none, 2, 2, 0},
        {Maggot::static_type(), 0, false, true, crown::blood, 2, 2, -1},
        {Scorpion::static_type(), 2, false, false, crown::blood, 17.6, 17.6, 9},
        {GoldScorpion::static_type(), 3, true, true, crown::none, 46, 37, 15},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind.name + " loops " + std::to_string(c.loops));
        EnemyWorld ew;
        ew.gc->loops = c.loops;
        ew.gc->crown = c.crown;
        if (c.scarier) ew.gc->skills.add(mutation::scarier_face);
        run_globals(ew.w).hardmode = c.hard ? 1 : 0;
        const enemy& e = make(ew, c.kind);
        EXPECT_DOUBLE_EQ(e.max_hp, c.max_hp);
        EXPECT_DOUBLE_EQ(e.hp, c.hp);
        EXPECT_EQ(e.raddrop, c.raddrop);
        EXPECT_EQ(e.team, team::enemies);
        EXPECT_EQ(e.hit_id, e.spr_idle);
        EXPECT_EQ(e.friction, 0.4);
        EXPECT_TRUE(e.right == 1 || e.right == -1);
        EXPECT_EQ(e.index, 0) << "no co-op number outside co-op";
    }
}

TEST(EnemyBase, CrownOfLuckSparesTheNineBosses) {
    EnemyWorld ew;
    ew.gc->crown = crown::luck;
    ew.gc->loops = 20; // doubles every maximum, so one hit point stands out
    int lucky = 0;
    // A lucky enemy starts with a single hit point. The two bounds below accept 21 to 69 of 400,
    // loose enough for chance but too tight for a rule that never applies or applies to everyone.
    for (int i = 0; i < 400; ++i) lucky += make(ew, Bandit::static_type()).hp == 1;
    EXPECT_GT(lucky, 20);
    EXPECT_LT(lucky, 70);
    for (const TypeInfo* boss : {&BanditBoss::static_type(), &ScrapBoss::static_type(), &LilHunter::static_type(),
                                 &Nothing::static_type(), &Nothing2::static_type(), &BallMum::static_type(),
                                 &HyperCrystal::static_type(), &TechnoMancer::static_type(), &Last::static_type()})
        for (int i = 0; i < 60; ++i) {
            const enemy& e = make(ew, *boss);
            // Sixty tries a boss, because one would prove little: at a rate of one in ten, a boss
            // that was not spared would slip through all sixty about twice in a thousand runs.
            ASSERT_EQ(e.hp, e.max_hp) << boss->name;
            // Equality alone would still hold if the crown lowered the maximum along with the hit
            // points.
            ASSERT_GT(e.hp, 1) << boss->name;
        }
    int horror = 0;
    for (int i = 0; i < 200; ++i) horror += make(ew, HostileHorror::static_type()).hp == 1;
    EXPECT_GT(horror, 0) << "a boss the rule does not name gets no pardon";
}

TEST(EnemyBase, TheOwnerStepRunsOnlyWhereThisPeerOwnsTheWorld) {
    for (double server : {1.0, 0.0}) {
        EnemyWorld ew;
        // Overrides the fixture, which makes every world the host's.
        game(ew.w).is_server = server;
        enemy& e = make(ew, Bandit::static_type());
        e.hp = 0;
        // A recoil to watch: the owner step would change it, so a value still at 3 shows that the
        // step did not run.
        e.wkick = 3;
        ew.frame();
        // The flag doubles as the expected count: one kill on the host, none on a client.
        EXPECT_EQ(ew.gc->kills, server);
        EXPECT_EQ(ew.w.count<Bandit>(), server ? 0 : 1);
        // On the host the bandit has left the world by now, so its fields are read only in the
        // client's case.
        if (!server) EXPECT_EQ(e.wkick, 3) << "a client leaves even the recoil to the host";
    }
}

TEST(EnemyBase, RadsSplitIntoBigRadsAboveFifteen) {
    struct Case {
        double raddrop;
        int big, small;
    };
    // The cases fit one big rad for each full fifteen, each worth ten, with the rest dropped
    // singly. So 25 gives one and leaves 15, which is not split again, while 30 gives two and
    // leaves 10.
    for (const Case c : {Case{14, 0, 14}, Case{15, 1, 5}, Case{25, 1, 15}, Case{30, 2, 10}, Case{0, 0, 0}}) {
        SCOPED_TRACE(c.raddrop);
        EnemyWorld ew;
        enemy& e = make(ew, Bandit::static_type());
        // Set after creation, which would otherwise write the kind's own value over it.
        e.raddrop = c.raddrop;
        e.hp = 0;
        ew.frame();
        EXPECT_EQ(ew.w.count<BigRad>(), c.big);
        EXPECT_EQ(ew.w.count<Rad>() - ew.w.count<BigRad>(), c.small) << "a big rad is a rad too";
        ew.w.with<Rad>([](Rad& r) { EXPECT_GT(r.speed, 0); });
    }
}

TEST(EnemyBase, OneRadLostToHardModeAndTheCrownComesBackForMelting) {
    EnemyWorld ew;
    ew.gc->crown = crown::blood;
    run_globals(ew.w).hardmode = 1;
    // Melting must be in the world when the enemy dies, since the extra rad is added at death and
    // not at creation.
    ew.player(10200, 10016).race = character::melting;
    enemy& e = make(ew, Maggot::static_type()); // one rad: none in hard mode, -1 with the crown
    EXPECT_EQ(e.raddrop, -1);
    e.hp = 0;
    ew.frame();
    // The rad added back lifts -1 to 0, so nothing drops. Without the debt carried below zero, a
    // maggot worth 0 would drop one here.
    EXPECT_EQ(ew.w.count<Rad>() + ew.w.count<BigRad>(), 0);
}

TEST(EnemyBase, TheCorpseFliesWithTheOverkill) {
    struct Case {
        const TypeInfo& kind;
        double hp;
        bool wrists, player;
        double speed;
    };
    // Each moving at 2: a fifth of the overkill more, 8 more with IMPACT
    // WRISTS while a player exists, at most 16, then divided by size.
    const Case kCases[] = {
        {Bandit::static_type(), -20, false, true, 6},
        {Bandit::static_type(), -20, true, true, 14},
        {Bandit::static_type(), -20, true, false, 6},
        {Bandit::static_type(), -80, true, true, 16},
        {Bandit::static_type(), 3, false, true, 2},
        {Scorpion::static_type(), -20, false, true, 3},
        {Maggot::static_type(), -20, false, true, 6},
    };
    // Traced for a bandit at -20: 2 + 20 / 5 = 6, and 8 more with the wrists is 14. At -80 the sum
    // is 2 + 16 + 8 = 26, held to 16. The scorpion's 6 is halved by its size of 2. With 3 hit
    // points left there is no overkill, so the body keeps the speed of 2.
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.kind.name + " hp " + std::to_string(c.hp));
        EnemyWorld ew;
        if (c.wrists) ew.gc->skills.add(mutation::impact_wrists);
        if (c.player) ew.player(10400, 10400);
        enemy& e = make(ew, c.kind);
        e.motion_set(30, 2);
        e.hp = c.hp;
        // Copied first, because the enemy is not to be read once it is destroyed.
        const double dead = e.spr_dead, size = e.size, right = e.right;
        // Destroyed directly and not by a frame, so the body is seen as it was made, before any
        // step moves or slows it.
        e.instance_destroy();
        const CorpseActive* body = ew.w.first<CorpseActive>();
        ASSERT_NE(body, nullptr);
        EXPECT_NEAR(body->speed, c.speed, 1e-9);
        EXPECT_NEAR(body->direction, 30, 1e-9);
        EXPECT_EQ(body->sprite_index, dead);
        EXPECT_EQ(body->size, size);
        EXPECT_EQ(body->image_xscale, right);
    }
}

TEST(EnemyBase, OnKillEffectsNeedAKilledEnemy) {
    // The line between killed and merely removed runs at half a hit point, not at zero: 0.5 is
    // still a kill, 0.6 is not.
    for (double hp : {0.5, 0.0, -4.0, 0.6, 2.0}) {
        SCOPED_TRACE(hp);
        EnemyWorld ew;
        ew.gc->skills.add(mutation::trigger_fingers);
        Player& p = ew.player(10300, 10016);
        p.reload = 10;
        p.breload = 0;
        enemy& e = make(ew, Bandit::static_type());
        e.hp = hp;
        // A frame would leave an enemy with 2 hit points alive. The direct call lets one go
        // without having been killed, which is the case that must give no reward.
        e.instance_destroy();
        const bool killed = hp <= 0.5;
        // A kill cuts the running reload from 10 to 6. The second weapon's reload is 0 and must
        // not be pushed below it.
        EXPECT_EQ(p.reload, killed ? 6 : 10);
        EXPECT_EQ(p.breload, 0) << "an idle second weapon stays idle";
        EXPECT_EQ(p.fingers, killed ? 6 : 0);
        EXPECT_EQ(ew.gc->kills, 1) << "the kill counts either way";
    }
}

TEST(EnemyBase, LuckyShotAddsHalfAPickupUpToTheMost) {
    EnemyWorld ew;
    ew.gc->skills.add(mutation::lucky_shot);
    Player& p = ew.player(10300, 10016);
    // One bullet short of 255, so any bullet pickup hits the maximum. The other types start empty,
    // so they first show an amount and only later the maximum. Slot 0 belongs to melee and holds a
    // value no pickup should touch.
    p.ammo = {999, 254, 0, 0, 0, 0}; // bullets all but full
    // Many kills are needed because both the drop and its type are random: one in ten gives about
    // 40 texts, some eight for each of the five types.
    for (int i = 0; i < 400; ++i) {
        enemy& e = make(ew, Bandit::static_type());
        e.hp = 0;
        e.instance_destroy();
    }
    // Half a pickup, rounded half to even (7 bolts give 4).
    const std::set<std::string> kTexts = {"MAX BULLETS", "+4 SHELLS", "MAX SHELLS",     "+4 BOLTS", "MAX BOLTS",
                                          "+3 EXPLOSIVES", "MAX EXPLOSIVES", "+5 ENERGY", "MAX ENERGY"};
    std::set<std::string> seen;
    int texts = 0;
    ew.w.with<PopupText>([&](PopupText& t) {
        ++texts;
        seen.insert(t.mytext);
        EXPECT_EQ(kTexts.count(t.mytext), 1u) << t.mytext;
    });
    EXPECT_GT(texts, 15) << "about one kill in ten";
    EXPECT_LT(texts, 70);
    EXPECT_EQ(seen.count("MAX BULLETS"), 1u);
    // Pins the rounding: half of 7 is 3.5, which cutting off the fraction would turn into 3.
    EXPECT_EQ(seen.count("+4 BOLTS"), 1u);
    EXPECT_EQ(p.ammo[1], 255);
    // Each type is held to its own maximum, asked of the player's weapons because it differs from
    // that of the bullets.
    for (AmmoType t = 2; t <= 5; ++t) EXPECT_LE(p.ammo[static_cast<std::size_t>(t)], *p.weapons.typ_amax(t));
    EXPECT_EQ(p.ammo[0], 999) << "melee is never picked";
}

TEST(EnemyBase, StalkerBeamsFollowEveryRad) {
    for (double bskin : {0.0, 1.0}) {
        SCOPED_TRACE(bskin);
        EnemyWorld ew;
        Player& horror = ew.player(10300, 10016);
        horror.race = character::horror;
        horror.ultra = 1;
        horror.bskin = bskin;
        enemy& e = make(ew, Bandit::static_type());
        e.raddrop = 25; // one big rad and fifteen
        e.hp = 0;
        e.instance_destroy();
        // The big rad sends four beams and each small one sends a single beam, 19 in all. The test
        // stops here on a wrong count, since the checks below would pass unnoticed with no beams
        // to visit.
        ASSERT_EQ(ew.w.count<HorrorBullet>(), 4 + 15);
        ew.w.with<HorrorBullet>([&](HorrorBullet& b) {
            EXPECT_NEAR(b.speed, 9, 1e-9);
            EXPECT_EQ(b.image_angle, b.direction);
            EXPECT_EQ(b.team, horror.team);
            // Team and creator come from the player with the ultra, not from the enemy that died,
            // so the beams are the player's own shots.
            EXPECT_EQ(b.creator, horror.id);
            if (bskin) EXPECT_EQ(b.sprite_index, ew.sprite("sprHorrorBullet2"));
        });
    }
}

TEST(EnemyBase, AKillInsideATangleGrowsASaplingForPlantsKiller) {
    struct Case {
        CharacterId race;
        UltraSlot ultra;
        bool in_tangle, killed;
        int saplings;
    };
    // Only the first row grows a sapling. Each later row changes one condition from it: outside
    // the tangle, the other ultra, another race, and an enemy removed while still alive.
    const Case kCases[] = {
        {character::plant, 2, true, true, 1},
        {character::plant, 2, false, true, 0},
        {character::plant, 1, true, true, 0},
        {character::fish, 2, true, true, 0},
        {character::plant, 2, true, false, 0},
    };
    for (const Case& c : kCases) {
        EnemyWorld ew;
        Player& p = ew.player(10300, 10016);
        p.race = c.race;
        p.ultra = c.ultra;
        // Given a bandit's mask at the enemy's own position, so the two overlap for certain
        // whatever shape a new tangle has.
        if (c.in_tangle) ew.w.create<Tangle>(10016, 10016)->mask_index = ew.sprite("mskBandit");
        enemy& e = make(ew, Bandit::static_type());
        e.hp = c.killed ? 0 : 3;
        e.instance_destroy();
        EXPECT_EQ(ew.w.count<Sapling>(), c.saplings) << c.race << " " << c.ultra << " " << c.in_tangle;
    }
}

TEST(EnemyBase, TheLastEnemyCueWhenTheSecondToLastDies) {
    // Killed in one frame, the first of three still sees three; the second
    // sees two, since the first stopped counting when its handler ended.
    struct Case {
        int enemies, killed, cues_per_player;
    };
    // The cue sounds only for a death that sees exactly two enemies. With two of two killed, the
    // first sees two and plays it, the second sees one and stays silent, so the count is still
    // one.
    for (const Case c : {Case{3, 2, 1}, Case{3, 1, 0}, Case{2, 1, 1}, Case{2, 2, 1}}) {
        SCOPED_TRACE(std::to_string(c.enemies) + " " + std::to_string(c.killed));
        EnemyWorld ew;
        // Two players, because the cue plays once for each of them.
        ew.player(10300, 10016);
        ew.player(9700, 10016);
        for (int i = 0; i < c.enemies; ++i) make(ew, Bandit::static_type(), 10016 + 40 * i).hp = i < c.killed ? 0 : 4;
        // Cleared after the enemies are made and before the frame, so that only sounds of the
        // deaths are counted.
        ew.audio.clear_events();
        ew.frame();
        EXPECT_EQ(ew.plays("snd465"), 2 * c.cues_per_player);
        EXPECT_EQ(ew.w.count<enemy>(), c.enemies - c.killed);
        EXPECT_EQ(ew.gc->kills, c.killed);
        // The search starts where the first dead bandit stood, so it would be the nearest if
        // queries still saw it. When all have died there is nothing to look for.
        if (c.enemies > c.killed) EXPECT_GT(ew.w.nearest<enemy>(10016, 10016)->hp, 0) << "no query finds the dead";
    }
}

TEST(EnemyBase, EveryKindHasItsSpritesInTheManifest) {
    const TypeInfo* kKinds[] = {&Bandit::static_type(),      &Maggot::static_type(),   &RadMaggot::static_type(),
                                &FiredMaggot::static_type(), &MaggotSpawn::static_type(), &BigMaggot::static_type(),
                                &Scorpion::static_type(),    &GoldScorpion::static_type(), &Rat::static_type(),
                                &FastRat::static_type(),     &Ratking::static_type(),  &Exploder::static_type(),
                                &SuperFrog::static_type(),   &Mimic::static_type(),    &SuperMimic::static_type()};
    const SpriteTable& t = shipped_sprite_table();
    for (const TypeInfo* kind : kKinds) {
        SCOPED_TRACE(kind->name);
        EnemyWorld ew;
        const enemy& e = make(ew, *kind);
        // A missing sprite gives a negative index. This has to stop the test, because the next
        // line looks up the hurt sprite by that index.
        for (double s : {e.spr_idle, e.spr_walk, e.spr_hurt, e.spr_dead}) ASSERT_GE(s, 0);
        if (kind != &FiredMaggot::static_type()) EXPECT_GE(t.get(static_cast<int>(e.spr_hurt))->frames, 3);
        EXPECT_EQ(e.sprite_index, e.spr_idle);
    }
    // The names are put together from three parts, as in sprWinterBanditIdle, eight in all. A
    // bandit made in this plain world would not show them.
    for (const char* set : {"Winter", "Halloween"})
        for (const char* look : {"Idle", "Walk", "Hurt", "Dead"})
            EXPECT_GE(t.find(std::string("spr") + set + "Bandit" + look), 0) << set << look;
    // Pictures outside the four common fields, so each is asked for by name.
    for (const char* other : {"sprRatkingRageIdle", "sprRatkingRageWalk", "sprMaggotSpawnChrg", "sprScorpionFire",
                              "sprGoldScorpionFire", "sprRatkingFire", "sprMimicBlink", "sprSuperMimicBlink",
                              "sprBanditGun", "sprBigMaggotBurrow", "sprBigMaggotAppear", "sprMaggotExplosion"})
        EXPECT_GE(t.find(other), 0) << other;
}

// ---------------------------------------------------------------- contacts

TEST(EnemyContact, BiteBehindTheLatchAndTheHurtGuard) {
    struct Case {
        const char* what;
        double inframes;
        bool showing_hurt, gamma_guts;
        double enemy_hp;
        double lost;
        bool latch_closed;
    };
    // Two guards that look alike differ in the latch: a player already showing hurt loses nothing
    // but uses up the bite, while invulnerability leaves the latch open. For GAMMA GUTS the line
    // lies between 6 and 7 hit points; at 6 the enemy does not get to bite.
    const Case kCases[] = {
        {"a plain bite", 0, false, false, 7, 2, true},
        {"hurt already: spared, but the latch shuts", 0, true, false, 7, 0, true},
        {"invulnerable: nothing at all", 5, false, false, 7, 0, false},
        {"GAMMA GUTS against a weak enemy", 0, false, true, 6, 0, false},
        {"GAMMA GUTS against a strong one", 0, false, true, 7, 2, true},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.what);
        EnemyWorld ew;
        if (c.gamma_guts) ew.gc->skills.add(mutation::gamma_guts);
        Player& p = ew.player(10016, 10016);
        p.inframes = c.inframes;
        // Being hurt is read from the sprite shown, so setting the sprite is enough to set up the
        // case.
        if (c.showing_hurt) p.sprite_index = p.spr_hurt;
        enemy& rat = make(ew, Rat::static_type(), 10020, 10016);
        rat.hp = c.enemy_hp;
        const double hp = p.hp;
        ew.frame();
        EXPECT_EQ(hp - p.hp, c.lost);
        EXPECT_EQ(rat.canmelee, c.latch_closed ? 0 : 1);
        if (c.lost > 0) {
            EXPECT_EQ(p.last_hit, rat.hit_id);
            EXPECT_EQ(p.sprite_index, p.spr_hurt);
            EXPECT_GT(p.speed, 0) << "knocked away";
        }
        // Invulnerability skips the whole contact, the push between the two bodies included.
        if (c.inframes > 0) EXPECT_EQ(rat.speed, 0) << "not even pushed";
    }
}

TEST(EnemyContact, TheLatchOpensThirtyFramesLater) {
    EnemyWorld ew;
    ew.floor(9984, 9984, 10048, 10048); // the player's ten-frame check kills enemies off the floor
    Player& p = ew.player(10016, 10016);
    enemy& rat = make(ew, Rat::static_type(), 10020, 10016);
    auto touch = [&] {
        // Held together, with the player's own step showing it well again.
        p.x = 10016, p.y = 10016, rat.x = 10020, rat.y = 10016;
        p.speed = rat.speed = 0;
        // Left on the hurt sprite, the player would be spared for that reason and the latch would
        // go untested.
        p.sprite_index = p.spr_idle;
        rat.alarm_[1] = 100; // no decisions of its own meanwhile
        ew.frame();
    };
    // The first bite takes 8 to 6 and shuts the latch. The 29 touches after it must cost nothing,
    // and the next one, thirty frames after the first, takes 6 to 4.
    touch();
    EXPECT_EQ(p.hp, 6);
    for (int i = 0; i < 29; ++i) touch();
    EXPECT_EQ(p.hp, 6) << "shut for 30 frames";
    touch();
    EXPECT_EQ(p.hp, 4);
}

TEST(EnemyContact, TheSmallerOfTwoGivesWay) {
    struct Case {
        const TypeInfo &a, &b;
        bool a_moves, b_moves;
    };
    // Bandits of equal size both give way. The larger scorpion holds its place and the bandit
    // alone moves.
    const Case kCases[] = {
        {Bandit::static_type(), Bandit::static_type(), true, true},
        {Bandit::static_type(), Scorpion::static_type(), true, false},
    };
    for (const Case& c : kCases) {
        SCOPED_TRACE(c.a.name + " and " + c.b.name);
        EnemyWorld ew;
        enemy& a = make(ew, c.a, 10016, 10016);
        // Two pixels to the right: close enough to overlap, yet not on the same spot, so there is
        // a clear direction in which to part. The first must go left.
        enemy& b = make(ew, c.b, 10018, 10016);
        ew.frame();
        EXPECT_EQ(a.speed > 0, c.a_moves);
        EXPECT_EQ(b.speed > 0, c.b_moves);
        if (c.a_moves) EXPECT_LT(a.hspeed, 0) << "away from the other";
    }
}

TEST(EnemyContact, AnEnemyCaughtInAWallStopsWithoutLooping) {
    // Pushed inside a wall, every step is blocked: the motion eases to 0 by
    // friction and never past it (which would swing for ever); with no
    // friction to ease by it stops at once.
    for (double friction : {0.4, 0.0, -0.5}) {
        SCOPED_TRACE(friction);
        EnemyWorld ew;
        Wall& wall = ew.wall(10032, 10000);
        // Placed 6 right and 8 below the wall's corner, so no small step gets it free.
        enemy& e = make(ew, Bandit::static_type(), 10038, 10008);
        // A negative friction would add speed instead of easing it, so a loop waiting for zero
        // would never end. It has to be treated like no friction.
        e.friction = friction;
        e.motion_set(20, 3);
        // Called once and directly: this single call must bring the motion to rest and return.
        e.on_wall(wall);
        EXPECT_EQ(e.hspeed, 0);
        EXPECT_EQ(e.vspeed, 0);
    }
}

TEST(EnemyContact, WallsTurnAnEnemyBack) {
    EnemyWorld ew;
    ew.wall(10032, 10000);
    enemy& e = make(ew, Bandit::static_type(), 10025, 10008);
    for (int i = 0; i < 10; ++i) {
        e.alarm_[1] = 100;
        // Aimed at the wall again each frame, straight and at a slant in turn. Ten frames at speed
        // 3 would carry it 30 pixels, far past the wall's edge 7 pixels away.
        e.motion_set(i % 2 ? 0 : 30, 3);
        ew.frame();
        EXPECT_FALSE(ew.w.place_meeting(e, e.x, e.y, Wall::static_type())) << i;
    }
}

TEST(EnemyContact, EnemiesCrushSmallerPropsOnly) {
    struct Case {
        const TypeInfo& kind;
        double lost;
    };
    // A scorpion (size 2, bite 5) crushes a size-1 prop; a rat (size 1) only
    // leans on it; a bandit has no bite.
    for (const Case c : {Case{Scorpion::static_type(), 5}, Case{Rat::static_type(), 0}, Case{Bandit::static_type(), 0}}) {
        SCOPED_TRACE(c.kind.name);
        EnemyWorld ew;
        auto* cactus = ew.w.create<Cactus>(10016, 10016);
        // Enough for the prop to outlast a bite of 5, so that it can still be read after the
        // frame.
        cactus->hp = cactus->max_hp = 10;
        enemy& e = make(ew, c.kind, 10020, 10016);
        ew.frame();
        EXPECT_EQ(10 - cactus->hp, c.lost);
        EXPECT_GT(e.speed, 0) << "pushed off the prop";
    }
}

// ---------------------------------------------------------------- co-op

TEST(EnemyCoop, TheDeathMessageBytes) {
    EnemyWorld ew;
    enemy& e = make(ew, Bandit::static_type(), 10016.5, 9990.25);
    e.index = 12;
    e.motion_set(90, 2.5);
    // This sum is slightly more than 0.3 in binary; the message must round it to 0.30 and not
    // carry the stray digits.
    e.hp = 0.1 + 0.2;
    ByteBuffer buf;
    // Leftover bytes that the writer has to replace: appended to or only partly overwritten, the
    // buffer would not match below.
    buf.write_string("an older, longer message");
    write_enemy_died(e, buf);
    // One byte for the kind, then index, x, y, direction, speed and hit points, each as text
    // closed by a zero byte.
    std::vector<std::uint8_t> want{coop_kind::enemy_died};
    // Numerals: whole without a point, else two decimals.
    for (const char* field : {"12", "10016.50", "9990.25", "90", "2.50", "0.30"}) {
        want.insert(want.end(), field, field + std::strlen(field));
        want.push_back(0);
    }
    const auto got = buf.written();
    EXPECT_EQ(std::vector<std::uint8_t>(got.begin(), got.end()), want);
}

TEST(EnemyCoop, NumbersGoWholeOrWithTwoDecimals) {
    struct Case {
        double v;
        const char* text;
    };
    // Whole numbers keep their sign and get no point. A tiny value such as 5e-7 is not whole, so
    // it becomes 0.00, neither 0 nor an exponent.
    for (const Case c : {Case{3, "3"}, Case{-1.5, "-1.50"}, Case{0.1, "0.10"}, Case{-1, "-1"},
                         Case{1.0 / 3, "0.33"}, Case{2.0 / 3, "0.67"}, Case{5e-7, "0.00"}})
        EXPECT_EQ(coop_numeral_text(c.v), c.text) << c.v;
}

TEST(EnemyCoop, WithAControllerEnemiesAreNumberedAndListed) {
    EnemyWorld ew;
    // Must come before the enemies, which get their number and their list entry at creation.
    ew.w.create<CoopController>(0, 0);
    enemy& a = make(ew, Bandit::static_type());
    enemy& b = make(ew, Rat::static_type(), 10100, 10016);
    CoopGlobals& cg = coop_globals(ew.w);
    EXPECT_EQ(a.index, 1);
    EXPECT_EQ(b.index, 2);
    // The list is keyed by the number as text and holds the instance's id.
    EXPECT_EQ(cg.coopenemylist.at("1"), a.id);
    EXPECT_EQ(cg.coopenemylist.at("2"), b.id);
    a.hp = -2;
    ew.frame();
    EXPECT_EQ(cg.coopenemylist.count("1"), 0u) << "its entry goes with it";
    EXPECT_EQ(cg.coopenemylist.count("2"), 1u);
    const auto msg = cg.buffer.written();
    ASSERT_FALSE(msg.empty());
    EXPECT_EQ(msg[0], coop_kind::enemy_died);
    // Skips the kind byte and reads up to the first zero, which gives only the first field, the
    // dead enemy's number.
    EXPECT_EQ(std::string(reinterpret_cast<const char*>(msg.data() + 1)), "1");
}

} // namespace
} // namespace hvx::test
