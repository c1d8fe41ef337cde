// Unlocks: the check's rules over run states, the golden weapon, the grants
// other objects make, the banner and the card.
#include "core/save.h"
#include "frontend/unlock_screen.h"
#include "frontend/unlocks.h"
#include "player/player.h"
#include "render/sound_world.h"
#include "run/game_cont.h"
#include "run/run_globals.h"
#include "run/run_kinds.h"
#include "support/rendered_game.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// A booted game (fresh save unless given) with a run at 1-1 and its local player.
struct UnlockRun {
    // The booted game and its recorded audio; it owns the world that gc and p point into, so those
    // two are good only while their instances live.
    SoundWorld sw;
    GameCont* gc = nullptr;
    Player* p = nullptr;
    // A save given as text is written to the game's temporary directory by the setup function; an
    // empty text writes no file, which leaves a fresh save.
    explicit UnlockRun(const std::string& save = "")
        : sw(true, AudioOutput::Mixer, [save](TempDir& d) {
              if (!save.empty()) write_file(d.file("Halvorax.sav"), save);
          }) {
        gc = w().create<GameCont>(0, 0);
        // Area 1 with no loops meets none of the unlock rules below, so whatever a test sees
        // unlocked comes from what it set itself. The run's race and the player's start out equal,
        // because the skin rules look at both.
        gc->area = 1, gc->subarea = 1, gc->race = 1;
        p = w().create<Player>(10016, 10016);
        p->race = 1;
        // Drops the sounds recorded so far, so played() answers for the test's own actions.
        sw.audio.clear_events();
    }
    World& w() { return sw.w(); }
    UberCont& uc() { return sw.uc(); }
    // Lists the cards in the world as pairs of character and skin, where skin 0 stands for the
    // character itself and 1 for its B-skin.
    std::vector<std::pair<double, double>> cards() {
        std::vector<std::pair<double, double>> out;
        w().with<UnlockScreen>([&](UnlockScreen& c) { out.emplace_back(c.race, c.skin); });
        return out;
    }
    bool played(std::string_view name) const { return !sw.of(name, AudioEventKind::Play).empty(); }
};

using Cards = std::vector<std::pair<double, double>>;

// Names the array of the global controller in which a case expects its entry to change: characters
// or their skins.
enum class Arr { cgot, cskingot };

// Each case sets up a run state, calls the check once and compares both arrays whole, so an unlock
// too many fails as surely as a missing one. The timer cases pin the limit: 18000 frames are ten
// minutes at 30 frames a second and still win the skin, 18001 do not.
TEST(Unlocks, TheChecksRulesOverRunStates) {
    struct Case {
        const char* name;
        // Runs before the check and may change the run, the player, the globals or the unlocks
        // already won.
        std::function<void(UnlockRun&)> set;
        Arr arr;
        double race;   // the entry that turns 1 (0: none does)
        const char* banner;
        int achievement;
    } cases[] = {
        {"EYES in the sewers", [](UnlockRun& r) { r.gc->area = 2; }, Arr::cgot, 3,
         "@wEYES UNLOCKED#@sFOR REACHIN THE SEWERS", 1},
        {"MELTING for dying", [](UnlockRun& r) { r.p->hp = 0; }, Arr::cgot, 4, "@wMELTING UNLOCKED#@sFOR DYING", 0},
        {"PLANT in the scrapyard", [](UnlockRun& r) { r.gc->area = 3; }, Arr::cgot, 5,
         "@wPLANT UNLOCKED#@sFOR REACHING THE SCRAPYARD", 2},
        {"ROBOT in the frozen city", [](UnlockRun& r) { r.gc->area = 5; }, Arr::cgot, 8,
         "@wROBOT UNLOCKED#@sFOR REACHING THE FROZEN CITY", 5},
        {"Z.U. at his place", [](UnlockRun& r) { r.gc->area = 103; }, Arr::cgot, 6,
         "@wYUNG ZEZEZ UNLOCKED#@sWELCOME 2 ZEZEZ", 3},
        {"STEROIDS in the labs", [](UnlockRun& r) { r.gc->area = 6; }, Arr::cgot, 7,
         "@wSTEROIDS UNLOCKED#@sFOR REACHING THE LABS", 4},
        {"REBEL after a loop", [](UnlockRun& r) { r.gc->loops = 1; }, Arr::cgot, 10,
         "@wREBEL UNLOCKED#@sFOR LOOPING PAST THE HALVORAX", 7},
        {"no REBEL in the loop's night", [](UnlockRun& r) { r.gc->loops = 1, r.gc->area = 0; }, Arr::cgot, 0, "", -1},
        {"no REBEL for the hard-mode start", [](UnlockRun& r) { r.gc->loops = 1, run_globals(r.w()).hardmode = 1; },
         Arr::cgot, 0, "", -1},
        {"CHICKEN in the jungle", [](UnlockRun& r) { r.gc->area = 105; }, Arr::cgot, 9,
         "@wCHICKEN UNLOCKED#@sFOR REACHING THE JUNGLES", 6},
        {"EYES already unlocked", [](UnlockRun& r) { r.gc->area = 2, r.uc().cgot[3] = 1; }, Arr::cgot, 0, "", -1},
        {"CRYSTAL's skin in the cursed caves",
         [](UnlockRun& r) { r.gc->area = 104, r.gc->race = r.p->race = 2; }, Arr::cskingot, 2,
         "@wCRYSTAL B-SKIN UNLOCKED#@sFOR REACHING CURSED CRYSTAL CAVES", 11},
        {"EYES' skin in the pizza sewers", [](UnlockRun& r) { r.gc->area = 102, r.gc->race = r.p->race = 3; },
         Arr::cskingot, 3, "@wEYES B-SKIN UNLOCKED#@sFOR REACHING PIZZA SEWERS", 13},
        {"MELTING's skin for a loop without the guarding mutations",
         [](UnlockRun& r) { r.gc->loops = 1, r.gc->area = 0, r.gc->race = r.p->race = 4; }, Arr::cskingot, 4,
         "@wMELTING B-SKIN UNLOCKED#@sFOR DEFEATING THE HALVORAX WITHOUT#RHINO SKIN AND STRONG SPIRIT", 12},
        {"no MELTING skin with STRONG SPIRIT",
         [](UnlockRun& r) {
             // The seat in the room counts as the win for the skin rules, so the loop counter can
             // stay at 0. The mutation added below is then the one thing that withholds the skin.
             r.w().create<SitDown>(0, 0);
             r.gc->race = r.p->race = 4;
             r.gc->skills.add(mutation::strong_spirit);
         },
         Arr::cskingot, 0, "", -1},
        {"PLANT's skin for a win in exactly ten minutes",
         [](UnlockRun& r) { r.w().create<SitDown>(0, 0), r.gc->race = r.p->race = 5, r.gc->tottimer = 18000; },
         Arr::cskingot, 5, "@wPLANT B-SKIN UNLOCKED#@sFOR DEFEATING THE HALVORAX#IN UNDER 10 MINUTES", 14},
        {"no PLANT skin one frame later",
         [](UnlockRun& r) { r.w().create<SitDown>(0, 0), r.gc->race = r.p->race = 5, r.gc->tottimer = 18001; },
         Arr::cskingot, 0, "", -1},
        {"the skin rule tests the caller: a CRYSTAL run checked by a FISH",
         [](UnlockRun& r) { r.gc->area = 104, r.gc->race = 2; }, Arr::cskingot, 0, "", -1},
        {"nor while the run's character has its skin",
         [](UnlockRun& r) { r.gc->area = 104, r.p->race = 2, r.gc->race = 3, r.uc().cskingot[3] = 1; },
         Arr::cskingot, 0, "", -1},
        {"Z.U.'s skin once every character's weapon is golden",
         [](UnlockRun& r) {
             // Characters 1 to 12 need a golden weapon. Character 6 gets 39 and the others 40,
             // which shows that 39 counts for it although the check would not store it there.
             for (int c = 1; c <= 12; ++c) r.uc().cwep[c] = c == 6 ? 39 : 40;
         },
         Arr::cskingot, 6, "@wZ.U. B-SKIN UNLOCKED#@sFOR UNLOCKING GOLDEN WEAPON WITH EVERY CHARACTER", 15},
        {"but not at the seat",
         [](UnlockRun& r) {
             // The same full set of golden weapons as in the case before, so the seat alone makes
             // the difference.
             r.w().create<SitDown>(0, 0);
             for (int c = 1; c <= 12; ++c) r.uc().cwep[c] = 40;
         },
         Arr::cskingot, 0, "", -1},
        {"FISH's skin once every character has looped",
         [](UnlockRun& r) {
             // One loop for each of the characters 1 to 12 is enough.
             for (int c = 1; c <= 12; ++c) r.uc().ctot_loop[c] = 1;
         },
         Arr::cskingot, 1, "@wFISH B-SKIN UNLOCKED#@sFOR LOOPING WITH EVERY CHARACTER", 10},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockRun r;
        c.set(r);
        // Copied after the case's setup, so entries it turned on beforehand belong to the expected
        // result and are not taken for new unlocks.
        const CharArray before_got = r.uc().cgot, before_skin = r.uc().cskingot;
        // The check is made on behalf of a player, and the skin rules compare that player's race
        // with the run's. This is why most skin cases set both and the FISH case leaves them
        // different.
        scrUnlock(*r.p);
        CharArray want_got = before_got, want_skin = before_skin;
        // Race 0 turns nothing on, leaving both arrays as they were. Otherwise one entry is set in
        // the array the case names: EYES in the sewers sets entry 3 of cgot.
        if (c.race) (c.arr == Arr::cgot ? want_got : want_skin)[static_cast<std::size_t>(c.race)] = 1;
        EXPECT_EQ(r.uc().cgot, want_got);
        EXPECT_EQ(r.uc().cskingot, want_skin);
        EXPECT_EQ(r.uc().unlock_text, c.banner);
        EXPECT_EQ(r.uc().draw_unlock, c.race ? 1 : 0);
        // A skin unlock asks for a card with skin 1, a character unlock for one with skin 0, and a
        // case without an unlock for no card at all.
        const Cards want = c.race ? Cards{{c.race, c.arr == Arr::cskingot ? 1 : 0}} : Cards{};
        EXPECT_EQ(r.cards(), want);
        // -1 marks a case without an achievement and must not be used as an index.
        if (c.achievement >= 0) EXPECT_EQ(r.uc().chiev_have[static_cast<std::size_t>(c.achievement)], 1);
        // The save's map follows at the next save.
        if (c.race) EXPECT_EQ(save_get_num(r.w(), c.arr == Arr::cgot ? "cgot" : "cskingot", c.race, 0), 0);
    }
}

TEST(Unlocks, TheGoldenWeaponInTheLocalPlayersHands) {
    struct Case {
        const char* name;
        // The player's state as the check sees it; wep is the weapon in hand and bwep the
        // secondary.
        double race, wep, bwep, hp, is_me;
        double stored; // cwep of the character afterwards (0: unchanged)
        bool big;      // the golden nuke or disc gun's own achievement
    } cases[] = {
        {"FISH with the golden revolver", 1, 39, 0, 8, 1, 39, false},
        {"Z.U.'s own revolver stores nothing", 6, 39, 0, 8, 1, 0, false},
        {"the secondary when the primary is plain", 1, 2, 41, 8, 1, 41, false},
        {"the golden nuke launcher", 3, 122, 0, 8, 1, 122, true},
        {"SKELETON never stores", 14, 40, 0, 8, 1, 0, false},
        {"nor FROG", 15, 40, 0, 8, 1, 0, false},
        {"nor a player with no health left", 1, 40, 0, 0, 1, 0, false},
        {"nor another peer's player", 1, 40, 0, 8, 0, 0, false},
        {"a weapon id of no weapon is never stored", 1, 200, 0, 8, 1, 0, false},
        {"nor a fraction", 1, 39.5, 0, 8, 1, 0, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockRun r;
        // Both races are set together, so the run and the player agree on whose weapon slot is
        // meant.
        r.p->race = r.gc->race = c.race;
        r.p->wep = c.wep, r.p->bwep = c.bwep, r.p->hp = c.hp, r.p->is_me = c.is_me;
        // The slot's starting value is read instead of assumed, because a refused weapon must
        // leave it exactly as it was.
        const double before = r.uc().cwep[static_cast<std::size_t>(c.race)];
        scrUnlock(*r.p);
        const double now = r.uc().cwep[static_cast<std::size_t>(c.race)];
        EXPECT_EQ(now, c.stored ? c.stored : before);
        // Sound and first achievement go with the storing itself: a refused weapon may bring
        // neither.
        EXPECT_EQ(r.played("sndGoldStored"), c.stored != 0);
        EXPECT_EQ(r.uc().chiev_have[24], c.stored ? 1 : 0);
        EXPECT_EQ(r.uc().chiev_have[25], c.big ? 1 : 0);
        // The remaining checks concern a stored weapon; a refused one has no banner or save entry
        // to look for.
        if (!c.stored) continue;
        // Unlike the character and skin flags, which wait for the next save, a golden weapon is in
        // the save's map as soon as the check returns. The default of -1 cannot be mistaken for a
        // stored value.
        EXPECT_EQ(save_get_num(r.w(), "cwep", c.race, -1), c.stored) << "stored at once";
        EXPECT_EQ(save_get_num(r.w(), "cswep", c.race, -1), 1);
        // The banner is built from the name in the weapon's table row, so the expected text
        // follows the table.
        EXPECT_EQ(r.uc().unlock_text, std::string(weapon_row(c.stored)->wep_name) + "#@sSTORED");
        EXPECT_TRUE(r.cards().empty());
    }
}

// Two golden weapons: the primary, then at the next check the secondary,
// then the primary again, each time with banner and sound.
TEST(Unlocks, TwoGoldenWeaponsTakeTurns) {
    // Storing depends on a weapon differing from the one already stored. First 40 goes in; at the
    // next check the primary is no longer new, so 41 takes its place; after that 40 differs again
    // and returns.
    UnlockRun r;
    r.p->wep = 40, r.p->bwep = 41;
    for (double want : {40.0, 41.0, 40.0}) {
        r.sw.audio.clear_events();
        // Sounds and banner are emptied before each check, so a leftover from the previous round
        // cannot pass for a new one.
        r.uc().unlock_text.clear();
        scrUnlock(*r.p);
        EXPECT_EQ(r.uc().cwep[1], want);
        EXPECT_TRUE(r.played("sndGoldStored"));
        EXPECT_FALSE(r.uc().unlock_text.empty());
    }
    // Without a secondary, the slot holds the same 40 as the hand. Two checks in a row must then
    // stay silent, which shows that the turns above needed two weapons.
    r.p->bwep = 0;
    r.sw.audio.clear_events();
    scrUnlock(*r.p);
    scrUnlock(*r.p);
    EXPECT_EQ(r.uc().cwep[1], 40);
    EXPECT_FALSE(r.played("sndGoldStored")) << "the stored weapon is not stored again";
}

TEST(Unlocks, BadCharacterIdsUnlockNothing) {
    // The ids lie below the first character, just past FROG's 15, far outside, under zero and
    // between two characters. The last matters because cutting 3.5 down to 3 would unlock
    // something for EYES.
    for (double race : {0.0, 16.0, 42.0, -1.0, 3.5}) {
        SCOPED_TRACE(race);
        UnlockRun r;
        r.p->race = r.gc->race = race;
        // A golden weapon, and the cursed caves below it, give both the storing rule and the skin
        // rule something to grant, so that the bad id is what stops them.
        r.p->wep = 40;
        r.gc->area = 104;
        // Taken after the setup and just before the check, so any difference is the check's doing.
        const CharArray got = r.uc().cgot, skin = r.uc().cskingot, wep = r.uc().cwep;
        scrUnlock(*r.p);
        EXPECT_EQ(r.uc().cgot, got);
        EXPECT_EQ(r.uc().cskingot, skin);
        EXPECT_EQ(r.uc().cwep, wep);
        EXPECT_TRUE(r.cards().empty());
    }
}

// These unlocks are made by calls from elsewhere in the game instead of by the regular check. The
// expected cards have a column of their own because they do not follow from the entry: VIZ OZI is
// unlocked with a banner and no card.
TEST(Unlocks, GrantsOtherObjectsMake) {
    struct Case {
        const char* name;
        std::function<void(UnlockRun&)> grant;
        Arr arr;
        double race;
        Cards cards;
        const char* banner;
        int achievement; // -1: none now
    } cases[] = {
        {"the horror defeated", [](UnlockRun& r) { unlock_horror_defeated(r.w()); }, Arr::cgot, 11, {{11, 0}},
         "@wHORROR UNLOCKED@s#HORROR DEFEATED", 8},
        {"VIZ OZI on the first of April",
         [](UnlockRun& r) {
             // Without this flag the same call changes nothing, as the case after this one shows.
             r.uc().april_fools = 1;
             unlock_viz_ozi(r.w());
         },
         Arr::cgot, 13, {}, "@wVIZ OZI UNLOCKED@s#FOR BEATING VIZ OZI", -1},
        {"no VIZ OZI on other days", [](UnlockRun& r) { unlock_viz_ozi(r.w()); }, Arr::cgot, 0, {}, "", -1},
        {"REBEL's skin for BallMum",
         [](UnlockRun& r) {
             // A boss grants its skin when the first player is the matching character, here REBEL
             // for BallMum. With the default FISH the call does nothing.
             r.p->race = 10;
             unlock_boss_skin(r.w(), SkinBoss::ball_mum);
         },
         Arr::cskingot, 10, {{10, 1}}, "@wREBEL B-SKIN UNLOCKED#@sFOR DEFEATING BALL MUM", 19},
        {"no skin when the first player is another character",
         [](UnlockRun& r) { unlock_boss_skin(r.w(), SkinBoss::hyper_crystal); }, Arr::cskingot, 0, {}, "", -1},
        {"HORROR's skin for the hyper crystal",
         [](UnlockRun& r) {
             r.p->race = 11;
             unlock_boss_skin(r.w(), SkinBoss::hyper_crystal);
         },
         Arr::cskingot, 11, {{11, 1}}, "@wHORROR B-SKIN UNLOCKED#@sFOR DEFEATING HYPER CRYSTAL", 20},
        {"ROGUE's skin for the captain",
         [](UnlockRun& r) {
             r.p->race = 12;
             unlock_boss_skin(r.w(), SkinBoss::captain);
         },
         Arr::cskingot, 12, {{12, 1}}, "@wROGUE B-SKIN UNLOCKED@s#FOR DEFEATING THE CAPTAIN", 21},
        {"STEROIDS' skin for the techno mancer, its achievement at the next start",
         [](UnlockRun& r) {
             r.p->race = 7;
             unlock_boss_skin(r.w(), SkinBoss::techno_mancer);
         },
         Arr::cskingot, 7, {{7, 1}}, "@wSTEROIDS B-SKIN UNLOCKED@s#FOR DEFEATING THE TECHNOMANCER", -1},
        {"ROBOT's skin for eating a hyper weapon",
         [](UnlockRun& r) {
             // The skin needs both ROBOT and the right weapon: 26 counts as a hyper weapon, while
             // 1 in the next case does not.
             r.p->race = 8;
             unlock_robot_skin(*r.p, 26);
         },
         Arr::cskingot, 8, {{8, 1}}, "ROBOT B-SKIN UNLOCKED#FOR EATING HYPER WEAPON", 17},
        {"not for eating a plain weapon",
         [](UnlockRun& r) {
             r.p->race = 8;
             unlock_robot_skin(*r.p, 1);
         },
         Arr::cskingot, 0, {}, "", -1},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        UnlockRun r;
        // The expected arrays are copied before the grant and changed by hand at one entry, so a
        // grant that touches a second one is caught.
        CharArray want_got = r.uc().cgot, want_skin = r.uc().cskingot;
        c.grant(r);
        if (c.race) (c.arr == Arr::cgot ? want_got : want_skin)[static_cast<std::size_t>(c.race)] = 1;
        EXPECT_EQ(r.uc().cgot, want_got);
        EXPECT_EQ(r.uc().cskingot, want_skin);
        EXPECT_EQ(r.cards(), c.cards);
        EXPECT_EQ(r.uc().unlock_text, c.banner);
        // Where -1 is given, the achievement is left unchecked here.
        if (c.achievement >= 0) EXPECT_EQ(r.uc().chiev_have[static_cast<std::size_t>(c.achievement)], 1);
        // The techno mancer's skin is won now, but its achievement must still be missing at this
        // point.
        if (c.race == 7) EXPECT_EQ(r.uc().chiev_have[16], 0);
    }
}

// The win's ROGUE is stored and written at once; its achievement comes with
// the next start's re-grant. The seat boss's death stores the key alone.
TEST(Unlocks, RogueForTheWinReachesTheFileAtOnce) {
    // Declared outside the block so that the copied save outlasts the first game and a second one
    // can be started from it.
    TempDir kept;
    {
        UnlockRun r;
        // Puts the key in the save's map while the running game still treats ROGUE as locked. No
        // card appears.
        store_rogue_key(r.w());
        EXPECT_EQ(save_get_num(r.w(), "cgot", 12, 0), 1);
        EXPECT_EQ(r.uc().cgot[12], 0) << "the key alone";
        EXPECT_TRUE(r.cards().empty());

        // The unlock goes by the controller's own entry, which is still 0, and not by the key
        // stored above; otherwise the win would pass without banner and card.
        unlock_rogue_for_win(r.w());
        EXPECT_EQ(r.uc().cgot[12], 1);
        EXPECT_EQ(r.uc().unlock_text, "ROGUE UNLOCKED#FOR DEFEATING THE HALVORAX");
        EXPECT_EQ(r.cards(), (Cards{{12, 0}}));
        EXPECT_EQ(r.uc().chiev_have[9], 0);
        // Reads the file itself, because the map already held the key before the win and would
        // prove nothing about writing.
        const auto file = value_parse(read_file(r.sw.dir.file("Halvorax.sav")));
        ASSERT_TRUE(file);
        EXPECT_EQ((*file)["cgot_12"], 1) << "the save was written";
        std::filesystem::copy_file(r.sw.dir.file("Halvorax.sav"), kept.file("Halvorax.sav"));

        // With the banner emptied, a second call that did anything would show its text again.
        r.uc().unlock_text.clear();
        unlock_rogue_for_win(r.w());
        EXPECT_TRUE(r.uc().unlock_text.empty()) << "only while locked";
    }
    // Boots a second game on the directory with the copied save. The achievement that was 0 in the
    // first game is given here from the unlock it finds there.
    GameWorld next(kept.path().string());
    next.start();
    next.frame();
    EXPECT_EQ(next.uc()->cgot[12], 1);
    EXPECT_EQ(next.uc()->chiev_have[9], 1) << "granted again at the next start";
}

TEST(Unlocks, TheSitUnlocksTheWornCrownForTheCharacter) {
    UnlockRun r;
    // The crown is won for one pair of character and crown: row 3 is the player's race, column 4
    // the crown worn in the run.
    r.p->race = 3;
    r.gc->crown = 4;
    unlock_sit_crown(r.w());
    EXPECT_EQ(r.uc().crowngot[3][4], 1);
    EXPECT_EQ(r.uc().race_crown[3][4], 1);
    EXPECT_EQ(r.uc().unlock_text, "CROWN OF HASTE#UNLOCKED FOR EYES");
    EXPECT_EQ(r.uc().chiev_have[22], 1);
    // Emptied so that a banner from the second call would be seen.
    r.uc().unlock_text.clear();
    unlock_sit_crown(r.w());
    EXPECT_TRUE(r.uc().unlock_text.empty()) << "once won, not again";
    // Crown 1 means no crown. Its entry counts as won from the beginning, even for a character
    // that has not sat down before, so no banner may come up.
    r.gc->crown = 1;
    r.p->race = 5;
    unlock_sit_crown(r.w());
    EXPECT_EQ(r.uc().crowngot[5][1], 1) << "no crown is always won";
    EXPECT_TRUE(r.uc().unlock_text.empty());
}

TEST(Unlocks, ASecondBannerReplacesTheFirstAndRestartsItsTime) {
    UnlockRun r;
    show_unlock_popup(r.w(), "ONE");
    // The second text arrives at frame 50 and must last until frame 140. Had the first banner's
    // time kept running, it would have ended at frame 90, well inside the 89 frames waited below.
    r.sw.frames(50);
    EXPECT_EQ(r.uc().draw_unlock, 1);
    show_unlock_popup(r.w(), "TWO");
    EXPECT_EQ(r.uc().unlock_text, "TWO");
    r.sw.frames(89);
    EXPECT_EQ(r.uc().draw_unlock, 1) << "90 frames from the second call";
    r.sw.frame();
    EXPECT_EQ(r.uc().draw_unlock, 0);
    // The splash's image goes back to 0 together with the banner, so the next one can start from
    // its beginning.
    EXPECT_EQ(r.uc().splat_index, 0);
}

TEST(UnlockCard, MadeHiddenInARunShownByItsAlarmClosedByARelease) {
    UnlockRun r;
    // In a run the card stays invisible until its alarm goes off.
    unlock_card(r.w(), 4, 0);
    UnlockScreen* card = r.w().first<UnlockScreen>();
    ASSERT_NE(card, nullptr);
    EXPECT_FALSE(card->visible);
    EXPECT_EQ(card->depth, -12);
    // The alarm is set by hand so the count is known: hidden after 44 frames, shown by the 45th.
    card->alarm_[0] = 45;
    r.sw.frames(44);
    EXPECT_FALSE(card->visible);
    r.sw.frame();
    EXPECT_TRUE(card->visible);
    EXPECT_TRUE(r.played("sndUnlockScreen"));
    EXPECT_TRUE(r.played("sndMutant4Cnfm")) << "the character's confirm voice";
    r.sw.frames(5);
    EXPECT_EQ(card->splatimg, 3);
    EXPECT_EQ(card->addy, 2);
    // The click destroys the card, so its id is kept for the lookup and the pointer is not touched
    // again.
    const InstId id = card->id;
    r.sw.gw.click(5, 5);
    EXPECT_EQ(r.w().find(id), nullptr) << "a release anywhere closes it";

    // Outside a run a card goes at once.
    r.w().destroy_all(GameCont::static_type(), false);
    unlock_card(r.w(), 4, 0);
    r.sw.frame();
    EXPECT_FALSE(r.w().exists<UnlockScreen>());
}

TEST(UnlockCard, DrawsOverTheViewAndNothingForACharacterItDoesNotKnow) {
    // Draws one card in a new game and returns the picture, with the number of complaints in the
    // log written to reports. Race 0 makes no card and gives the empty picture to compare with.
    // The image is returned by value, so it outlives the game it came from.
    auto drawn = [](double race, double skin, int* reports) {
        auto g = std::make_unique<RenderedGame>();
        g->w().create<GameCont>(0, 0);
        if (race) {
            unlock_card(g->w(), race, skin);
            // Sets off the card's alarm directly instead of waiting for it, which makes the card
            // visible before the first frame drawn.
            g->w().perform_alarm(g->w().first<UnlockScreen>()->id, 0);
        }
        // Several frames are drawn so that a complaint repeated with each drawing would show up as
        // a count above 1.
        for (int i = 0; i < 4; ++i) g->gw.frame();
        *reports = 0;
        for (const std::string& line : g->gw.g().console_log.lines())
            *reports += line.find("names no card") != std::string::npos;
        return g->frame();
    };
    int reports = 0;
    const Image none = drawn(0, 0, &reports);
    // The comparison is by pixels against the picture without a card, so it proves that something
    // was drawn, not what it looks like.
    EXPECT_NE(drawn(4, 1, &reports).px, none.px) << "MELTING's second skin is shown";
    EXPECT_EQ(reports, 0);
    // An unknown character must leave the picture untouched and the game running.
    EXPECT_EQ(drawn(42, 0, &reports).px, none.px);
    EXPECT_EQ(reports, 1) << "logged once";
    // MELTING is known, but skin 3 is not one of its skins; it is handled like an unknown
    // character, with an unchanged picture and a single line in the log.
    EXPECT_EQ(drawn(4, 3, &reports).px, none.px) << "a skin it does not have";
    EXPECT_EQ(reports, 1);
}

} // namespace
} // namespace hvx::test
