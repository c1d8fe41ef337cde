// The level-up screen on a small real world: offers by run state, the
// layout of each kind, the three apply operations and selection by press.
#include "coop/coop_kinds.h"
#include "core/game.h"
#include "core/uber_cont.h"
#include "play_fixture.h"
#include "player/lev_cont.h"
#include "player/level_icons.h"
#include "player/crown_companion.h"
#include "run/gen_cont.h"

#include <gtest/gtest.h>

#include <vector>

namespace hvx::test {
namespace {

// Opens level-up screens on a small world and checks which icons are offered, where they stand and
// what a pick does to the players and the run. Creating the LevCont builds its icons at once from
// the run's points, crown and counters, so a test spawns its players and sets those fields before
// open(). Applying an icon spends its point, after which either the next screen opens or a GenCont
// carries the run on. A fixed seed makes the offers repeatable, and close() clears a screen
// without a pick so that one world can open several.
struct LevelUpWorld : PlayWorld {
    explicit LevelUpWorld(double seed = 1234) {
        RngSeedSources src;
        src.launch_seed = static_cast<std::uint32_t>(seed);
        // The base constructor has already made the Game by now, which game(w) depends on.
        game(w).rng.rng_init(src, w.rand);
    }
    LevCont& open() { return *w.create<LevCont>(0, 0); }
    std::vector<double> skills() {
        std::vector<double> out;
        // The list follows the order in which the world visits the icons, and tests compare it
        // place by place.
        w.with<SkillIcon>([&](SkillIcon& s) { out.push_back(s.skill); });
        return out;
    }
    std::vector<double> xs(const TypeInfo& t) {
        std::vector<double> out;
        w.with(t, [&](Instance& i) { out.push_back(i.x); });
        return out;
    }
    void close() {
        // One call on the shared icon type clears mutation, crown and ultra icons alike; any left
        // over would be counted with the next screen's.
        w.destroy_all(LevelIcon::static_type(), false);
        w.destroy_all(LevCont::static_type(), false);
    }
};

TEST(LevelUpOffers, OneRunStateGivesOneOfferAndTheCountersMoveIt) {
    struct State {
        const char* what;
        double level, points, wasskeleton, crown;
    } states[] = {
        {"plain", 3, 1, 0, crown::none},      {"two pending", 3, 2, 0, crown::none},
        {"skeleton", 3, 1, 1, crown::none},   {"destiny", 3, 1, 0, crown::destiny},
        {"more pending than levels", 1, 4, 0, crown::none},
    };
    std::vector<std::vector<double>> seen;
    for (const State& s : states) {
        // Each state is opened twice, on separate worlds with the same default seed, so equal
        // lists show that the offer depends on the seed and the run's state alone.
        std::vector<double> twice[2];
        for (auto& offer : twice) {
            LevelUpWorld lw;
            lw.spawn();
            lw.gc->level = s.level, lw.gc->skillpoints = s.points;
            lw.gc->wasskeleton = s.wasskeleton, lw.gc->crown = s.crown;
            lw.open();
            offer = lw.skills();
        }
        EXPECT_EQ(twice[0], twice[1]) << s.what;
        EXPECT_EQ(twice[0].size(), s.crown == crown::destiny ? 1u : 4u) << s.what;
        for (double m : twice[0]) EXPECT_TRUE(m >= 1 && m <= 28) << s.what;
        // The order of seen is that of the states table: 0 is plain, 1 is two pending, 2 is the
        // skeleton.
        seen.push_back(twice[0]);
    }
    EXPECT_NE(seen[0], seen[1]) << "the pending count picks another seed";
    EXPECT_NE(seen[0], seen[2]) << "the skeleton's second pass shifts the seed";
}

TEST(LevelUpOffers, MutationRowsByHorrorDestinyAndHeavyHeart) {
    LevelUpWorld lw;
    lw.spawn(character::horror);
    lw.gc->skillpoints = 1;
    lw.open();
    const double cx = lw.w.view_w / 2;
    std::vector<double> want;
    // The five places are 32 px apart: n = 1 gives cx - 64, n = 3 gives cx and n = 5 gives cx +
    // 64.
    for (int n = 1; n <= 5; ++n) want.push_back(cx - 16 * 5 + 32 * n - 16);
    EXPECT_EQ(lw.xs(SkillIcon::static_type()), want) << "HORROR adds a fifth place, the row centred";
    lw.close();

    // The screen was closed without a pick, so the skill point is still there for the next one.
    lw.gc->crown = crown::destiny;
    lw.open();
    EXPECT_EQ(lw.skills().size(), 2u) << "DESTINY leaves one, HORROR adds one";
    lw.close();

    lw.gc->crown = crown::none;
    // With the count at 3 the first place is taken by heavy_heart and wantheavy becomes 1. The
    // count stays at 3 for the second opening, so it cannot be what keeps the offer away there.
    lw.gc->heavyheart = 3;
    lw.open();
    EXPECT_EQ(lw.skills().front(), mutation::heavy_heart);
    EXPECT_EQ(lw.gc->wantheavy, 1);
    lw.close();
    lw.open();
    EXPECT_NE(lw.skills().front(), mutation::heavy_heart) << "offered once per run";
}

TEST(LevelUpOffers, LastWishNeverUnderDestinyWithoutHorror) {
    // The offer is drawn at random and has a single place here, so one seed would prove little;
    // forty are tried.
    for (double seed = 1; seed <= 40; ++seed) {
        LevelUpWorld lw(seed);
        lw.spawn(character::fish);
        lw.gc->skillpoints = 1, lw.gc->crown = crown::destiny;
        lw.open();
        for (double m : lw.skills()) EXPECT_NE(m, mutation::last_wish) << "seed " << seed;
    }
}

TEST(LevelUpOffers, WithEveryMutationHeldAPickStillSpendsTheChoice) {
    LevelUpWorld lw;
    lw.spawn();
    // With all 28 ids held, each draw meets a mutation the run already has.
    for (int m = 1; m <= 28; ++m) lw.gc->skills.add(m);
    lw.gc->skillpoints = 1;
    lw.open();
    ASSERT_TRUE(lw.w.exists<SkillIcon>()) << "held mutations stay on offer after 100 draws";
    lw.gc->patient = 1; // PATIENCE's delayed choice was had
    lw.w.first<SkillIcon>()->apply();
    // Adding a held mutation leaves the set at 28, but the point must still go, or the same screen
    // would come back without end.
    EXPECT_EQ(lw.gc->skills.size(), 28u);
    EXPECT_EQ(lw.gc->skillpoints, 0);
}

TEST(LevelUpOffers, AScreenWithEveryPlaceRemovedSpendsTheChoice) {
    LevelUpWorld lw;
    lw.spawn();
    lw.gc->maxskill = 0; // every draw is "no mutation"
    lw.gc->skillpoints = 1;
    lw.open();
    // With no icon to pick, nothing could close this screen later, so opening it must spend the
    // point and move the run on. The controller is already gone when open() returns, so its
    // reference must not be used here.
    EXPECT_FALSE(lw.w.exists<LevCont>());
    EXPECT_EQ(lw.gc->skillpoints, 0);
    EXPECT_TRUE(lw.w.exists<GenCont>()) << "the run goes on";
}

TEST(LevelUpOffers, PatienceAndTheJungleSeedTheirOwnScreens) {
    std::vector<double> patience[2];
    for (int i = 0; i < 2; ++i) {
        LevelUpWorld lw;
        lw.spawn();
        // The two passes use levels 2 and 7 and must still draw the same offer.
        lw.gc->level = 2 + 5 * i, lw.gc->skillpoints = 1, lw.gc->patiencepick = 1;
        LevCont& lc = lw.open();
        EXPECT_EQ(lc.placeonpatience, 1);
        // Opening the screen uses up patiencepick and leaves the mark on the controller instead,
        // so a later screen is not taken for a PATIENCE one.
        EXPECT_EQ(lw.gc->patiencepick, 0);
        patience[i] = lw.skills();
    }
    EXPECT_EQ(patience[0], patience[1]) << "whatever the level";

    LevelUpWorld lw;
    lw.spawn();
    lw.gc->area = area::jungle, lw.gc->skillpoints = 1;
    lw.open();
    Game& g = game(lw.w);
    // After the screen opens, streams 0 to 12 must each hold the run's seed plus 15000; a seed of
    // 1000 would leave 16000 in them.
    for (int s = 0; s < 13; ++s)
        EXPECT_EQ(g.rng.state(static_cast<RngStream>(s)), g.rng.seed() + 15000) << "stream " << s;
}

TEST(LevelUpLayout, CrownsAndUltrasStandWhereTheirRulesSay) {
    LevelUpWorld lw;
    lw.spawn(character::horror);
    lw.gc->crownpoints = 1;
    lw.open();
    std::vector<double> crowns;
    lw.w.with<CrownIcon>([&](CrownIcon& c) { crowns.push_back(c.crown); });
    // The order counts as well as the ids: 5 comes before 4. This set and the one for loops = 1
    // below share only crown 1, and together they cover 1 to 13.
    EXPECT_EQ(crowns, (std::vector<double>{1, 3, 5, 4, 8, 11, 12}));
    lw.close();
    lw.gc->crownpoints = 0, lw.gc->loops = 1, lw.gc->crownpoints = 1;
    lw.open();
    crowns.clear();
    lw.w.with<CrownIcon>([&](CrownIcon& c) { crowns.push_back(c.crown); });
    EXPECT_EQ(crowns, (std::vector<double>{1, 2, 6, 7, 9, 10, 13}));
    lw.close();

    lw.gc->crownpoints = 0, lw.gc->ultrapoints = 1;
    lw.open();
    const double cx = lw.w.view_w / 2;
    // Ultras stand 40 px apart around the centre, so three fall on cx - 40, cx and cx + 40, while
    // two fall on cx - 20 and cx + 20.
    EXPECT_EQ(lw.xs(UltraIcon::static_type()), (std::vector<double>{cx - 40, cx, cx + 40})) << "HORROR's third";
    lw.close();
    lw.gc->crown = crown::destiny;
    lw.open();
    EXPECT_EQ(lw.xs(UltraIcon::static_type()), (std::vector<double>{cx - 20, cx + 20}));
    lw.close();
    lw.w.create<CoopController>(0, 0);
    // DESTINY is taken off again so that the drop from three to two can only come from the co-op
    // controller.
    lw.gc->crown = crown::none;
    lw.open();
    EXPECT_EQ(lw.xs(UltraIcon::static_type()), (std::vector<double>{cx - 20, cx + 20})) << "no third in co-op";
    // In co-op the offered ultras carry race 0 and not the picking player's race.
    lw.w.with<UltraIcon>([](UltraIcon& u) { EXPECT_EQ(u.race, 0); });
}

// One offer of a kind applied on a fresh world.
template <class Icon> Icon& offer(LevelUpWorld& lw, std::function<void(Icon&)> set) {
    Icon* i = lw.w.create<Icon>(0, 0);
    set(*i);
    return *i;
}

TEST(LevelUpPicks, MutationsApplyToEveryPlayerAndSpendTheChoice) {
    struct Case {
        MutationId m;
        std::function<void(const Player&)> check;
    } cases[] = {
        {mutation::rhino_skin, [](const Player& p) { EXPECT_EQ(p.max_hp, 12); EXPECT_EQ(p.hp, 8); }},
        {mutation::extra_feet, [](const Player& p) { EXPECT_EQ(p.maxspeed, 4.5); EXPECT_EQ(p.footextra, 1); }},
        {mutation::eagle_eyes, [](const Player& p) { EXPECT_NEAR(p.accuracy, 0.4, 1e-12); }},
        {mutation::strong_spirit, [](const Player& p) { EXPECT_EQ(p.spirit, 1); }},
        {mutation::back_muscle, [](const Player& p) { EXPECT_EQ(p.weapons.typ_amax(1).value(), 555); }},
        {mutation::last_wish,
         [](const Player& p) {
             EXPECT_EQ(p.hp, p.max_hp);
             EXPECT_EQ(p.max_hp, 10) << "the heads lost come back";
             EXPECT_EQ(p.ammo[1], 255) << "capped at the maximum";
             EXPECT_EQ(p.ammo[2], 20);
             EXPECT_EQ(p.curse, 0);
         }},
    };
    for (const Case& c : cases) {
        LevelUpWorld lw;
        for (int i = 0; i < 2; ++i) {
            Player& p = lw.spawn(character::fish, 10016 + 32 * i);
            // The cases count from these values: rhino_skin adds 4 to both, giving 12 and 8, while
            // last_wish returns the two lost heads, 8 + 2 = 10, and fills hp to that. Its bullets
            // stop at 255, and the 555 of back_muscle is the raised maximum.
            p.hp = 4, p.max_hp = 8, p.headloses = 2, p.ammo[1] = 96, p.curse = 1;
        }
        lw.gc->skillpoints = 1;
        lw.open();
        SkillIcon& s = *lw.w.first<SkillIcon>();
        // The drawn mutation is overwritten, so the case does not depend on what the seed offered.
        s.skill = c.m;
        // Applying removes every icon of the screen, this one included, so s must not be read
        // afterwards.
        s.apply();
        EXPECT_TRUE(skill_get(&lw.gc->skills, c.m));
        EXPECT_EQ(lw.gc->skillpoints, 0);
        EXPECT_FALSE(lw.w.exists<SkillIcon>());
        EXPECT_TRUE(lw.w.exists<GenCont>()) << "no choice left: the next level";
        EXPECT_TRUE(lw.w.exists<SkillText>());
        lw.w.with<Player>([&](Player& p) { c.check(p); });
    }
}

TEST(LevelUpPicks, HeavyPicksCountAndAPendingChoiceOpensTheNextScreen) {
    LevelUpWorld lw;
    lw.spawn();
    lw.gc->skillpoints = 2;
    lw.open();
    SkillIcon& s = *lw.w.first<SkillIcon>();
    s.skill = mutation::laser_brain;
    s.apply();
    EXPECT_EQ(lw.gc->heavyheart, 1);
    EXPECT_TRUE(lw.w.exists<LevCont>());
    EXPECT_FALSE(lw.w.exists<GenCont>());
    // Exactly four icons means the old row was removed before the new one was laid out.
    EXPECT_EQ(lw.w.count<SkillIcon>(), 4);
}

TEST(LevelUpPicks, CrownsDeathDestinyAndTheCompanion) {
    LevelUpWorld lw;
    Player& p = lw.spawn();
    p.max_hp = p.hp = 8;
    auto pick = [&](CrownId c) {
        lw.gc->crownpoints = 1;
        // What the previous pick left behind is removed first, so a LevCont or GenCont found
        // afterwards belongs to this pick.
        lw.w.destroy_all(GenCont::static_type(), false);
        lw.w.destroy_all(LevCont::static_type(), false);
        // The icon is made by hand without a screen, so crowns can be applied in an order that no
        // real offer would give.
        CrownIcon& i = *lw.w.create<CrownIcon>(0, 0);
        i.crown = c;
        i.apply();
    };
    pick(crown::death);
    EXPECT_EQ(p.max_hp, 7);
    pick(crown::death);
    EXPECT_EQ(p.max_hp, 7) << "DEATH over DEATH";
    pick(crown::life);
    EXPECT_EQ(p.max_hp, 8) << "the point comes back";
    pick(crown::destiny);
    EXPECT_EQ(lw.gc->skillpoints, 1);
    EXPECT_TRUE(lw.w.exists<LevCont>()) << "its extra choice comes next";
    // The granted point is taken away by hand; a second grant from DESTINY would then show as 1.
    lw.gc->skillpoints = 0;
    pick(crown::destiny);
    EXPECT_EQ(lw.gc->skillpoints, 0) << "once per run";
    // The companion is placed by hand. A new crown marks it with is_new, and crown::none removes
    // it.
    Crown* k = lw.w.create<Crown>(0, 0);
    pick(crown::guns);
    EXPECT_EQ(k->is_new, 1);
    pick(crown::none);
    EXPECT_FALSE(lw.w.exists<Crown>());
    pick(crown::random);
    // The run must end up holding a crown from 2 to 13, so crown 1 would fail here.
    EXPECT_GE(lw.gc->crown, 2);
    EXPECT_LE(lw.gc->crown, 13);
}

TEST(LevelUpPicks, UltrasFortressDetachmentRedemptionAndTheCrib) {
    {
        LevelUpWorld lw;
        Player& p = lw.spawn(character::melting);
        p.max_hp = 5, p.hp = 2;
        lw.gc->ultrapoints = 1;
        lw.open();
        UltraIcon& u = *lw.w.nth<UltraIcon>(1);
        // nth() counts from 0 and num from 1, so the second icon is ultra 2. The check is fatal
        // because another ultra would make the numbers below meaningless.
        ASSERT_EQ(u.num, 2);
        u.apply();
        // Max HP drops from 5 to 3 while HP rises from 2 to 3, so the player ends at full health
        // under the lower maximum.
        EXPECT_EQ(p.max_hp, 3);
        EXPECT_EQ(p.hp, 3);
        EXPECT_EQ(lw.gc->skillpoints, 3) << "DETACHMENT: three choices for one MELTING";
        EXPECT_EQ(p.ultra, 2);
        EXPECT_EQ(lw.gc->ultra, 2);
    }
    {
        LevelUpWorld lw;
        Player& p = lw.spawn(character::skeleton);
        p.hp = 5;
        // One mutation is held beforehand so that the empty set at the end proves it was taken
        // away.
        lw.gc->skills.add(mutation::rhino_skin);
        lw.gc->ultrapoints = 1, lw.gc->level = 10, lw.gc->rad = 50;
        lw.open();
        lw.w.first<UltraIcon>()->apply();
        // The same Player changes race in place, so p stays valid; its own ultra stays 0 because
        // that choice is still to come.
        EXPECT_EQ(p.race, character::melting);
        EXPECT_EQ(p.ultra, 0);
        EXPECT_EQ(p.max_hp, 2);
        EXPECT_EQ(p.hp, 2);
        EXPECT_EQ(lw.gc->skillpoints, 8);
        EXPECT_EQ(lw.gc->ultrapoints, 1) << "a MELTING ultra after the eight";
        EXPECT_EQ(lw.gc->wasskeleton, 1);
        EXPECT_EQ(lw.gc->rad, 0);
        EXPECT_TRUE(lw.gc->skills.empty());
    }
    {
        LevelUpWorld lw;
        Player& p = lw.spawn(character::crystal);
        p.max_hp = p.hp = 10;
        lw.gc->ultrapoints = 1;
        lw.open();
        lw.w.first<UltraIcon>()->apply();
        // Both values rise by 6, from 10 to 16.
        EXPECT_EQ(p.max_hp, 16);
        EXPECT_EQ(p.hp, 16);
    }
    {
        LevelUpWorld lw;
        lw.spawn(character::zu);
        lw.gc->ultrapoints = 1;
        lw.open();
        lw.w.first<UltraIcon>()->apply();
        EXPECT_EQ(lw.gc->gocrib, 1);
        // No frame is stepped after the pick, so the room change is only requested at this point.
        EXPECT_TRUE(lw.w.room_change_pending());
    }
}

TEST(LevelUpSelect, AFirstPressSelectsAndASecondApplies) {
    LevelUpWorld lw;
    lw.spawn();
    lw.gc->skillpoints = 1;
    LevCont& lc = lw.open();
    SkillIcon& a = *lw.w.nth<SkillIcon>(0);
    SkillIcon& b = *lw.w.nth<SkillIcon>(1);
    // Copied now, because the press that applies b also destroys it.
    const double taken = b.skill;
    a.press();
    EXPECT_EQ(a.selected, 1);
    EXPECT_EQ(lc.splat, 1);
    b.press();
    EXPECT_EQ(a.selected, 0) << "one selected at a time";
    EXPECT_EQ(b.selected, 1);
    b.press();
    EXPECT_TRUE(skill_get(&lw.gc->skills, taken));
}

TEST(LevelUpSelect, ASlidingCrownIgnoresPresses) {
    LevelUpWorld lw;
    lw.spawn();
    lw.gc->crownpoints = 1;
    lw.open();
    CrownIcon& c = *lw.w.nth<CrownIcon>(3);
    c.press();
    EXPECT_EQ(c.selected, 0) << "not drawn yet";
    lw.step(); // drawn once: sliding
    c.press();
    EXPECT_EQ(c.selected, 0);
    // Twenty more frames are enough for the slide to end, after which the same press selects.
    lw.step(20);
    c.press();
    EXPECT_EQ(c.selected, 1);
}

TEST(LevelUpCoop, MessagesSelectAndApplyOnlyOffersOnScreen) {
    LevelUpWorld lw;
    lw.spawn();
    lw.gc->crownpoints = 1;
    lw.open();
    // The message carries the crown as a single byte. haste is among the crowns of a run that has
    // not looped, and protection is not.
    EXPECT_TRUE(levelup_receive(lw.w, levelup_msg::crown_highlight, static_cast<std::uint8_t>(crown::haste)));
    int selected = 0;
    lw.w.with<CrownIcon>([&](CrownIcon& c) { selected += c.selected > 0 && c.crown == crown::haste; });
    EXPECT_EQ(selected, 1);
    levelup_receive(lw.w, levelup_msg::crown_chosen, static_cast<std::uint8_t>(crown::protection));
    // A crown that is not offered must leave the point unspent, so the valid message that follows
    // still has one to spend.
    EXPECT_EQ(lw.gc->crownpoints, 1) << "not on this screen: nothing applied";
    levelup_receive(lw.w, levelup_msg::crown_chosen, static_cast<std::uint8_t>(crown::haste));
    EXPECT_EQ(lw.gc->crown, crown::haste);
    EXPECT_EQ(lw.gc->crownpoints, 0);
    EXPECT_FALSE(levelup_receive(lw.w, 19, 0)) << "not a level-up message";
}

} // namespace
} // namespace hvx::test
