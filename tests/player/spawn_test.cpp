// Player records and spawning: the character rows, the random pick, the
// records' co-op body and its checks, and the run start.
#include "core/save.h"
#include "core/startup_harness.h"
#include "engine/audio/audio.h"
#include "frontend/char_select.h"
#include "frontend/screen_kinds.h"
#include "play_fixture.h"
#include "player/player_instance.h"
#include "render/snd.h"

#include <gtest/gtest.h>

#include <map>

namespace hvx::test {
namespace {

TEST(PlayerSpawn, CharacterRowsAndSkins) {
    struct Case {
        double race, skin;
        double max_hp, maxspeed, accuracy, bwep, wep;
        const char* idle;
        const char* dead;
    };
    // Skin 1 asks for the B sprites: FISH gets both, CHICKEN a B idle but the headless death, and
    // the row marked below none.
    const Case kCases[] = {
        {character::fish, 0, 8, 4, 1, 0, 0, "sprMutant1Idle", "sprMutant1Dead"},
        {character::fish, 1, 8, 4, 1, 0, 0, "sprMutant1BIdle", "sprMutant1BDead"},
        {character::crystal, 0, 10, 4, 1, 0, 0, "sprMutant2Idle", "sprMutant2Dead"},
        {character::melting, 0, 2, 4, 1, 0, 0, "sprMutant4Idle", "sprMutant4Dead"},
        {character::plant, 0, 8, 4.5, 1, 0, 0, "sprMutant5Idle", "sprMutant5Dead"},
        {character::steroids, 0, 8, 4, 1.8, 1, 0, "sprMutant7Idle", "sprMutant7Dead"},
        {character::chicken, 1, 8, 4, 1, 0, 0, "sprMutant9BIdle", "sprMutant9HeadlessDead"},
        {character::viz_ozi, 1, 300, 2, 1, 0, 0, "sprMutant13Idle", "sprMutant13Dead"}, // no B set
        {character::skeleton, 0, 4, 3, 1.5, 0, 0, "sprMutant14Idle", "sprMutant14Dead"},
        {character::frog, 0, 8, 4, 1, 0, 255, "sprMutant15Idle", "sprMutant15Dead"},
    };
    // One world serves the whole table: nothing is stepped, so the players left over from earlier
    // rows cannot act on later ones.
    PlayWorld pw;
    const SpriteTable& spr = play_sprites();
    for (const Case& c : kCases) {
        const Player& p = *scrSpawnPlayer(pw.w, 10016, 10016, 0, c.race, c.skin);
        EXPECT_EQ(p.max_hp, c.max_hp) << c.race;
        EXPECT_EQ(p.hp, c.max_hp) << c.race;
        EXPECT_EQ(p.lsthealth, c.max_hp) << c.race;
        EXPECT_EQ(p.maxspeed, c.maxspeed) << c.race;
        EXPECT_EQ(p.accuracy, c.accuracy) << c.race;
        EXPECT_EQ(p.bwep, c.bwep) << c.race;
        EXPECT_EQ(p.wep, c.wep) << c.race;
        EXPECT_EQ(p.bcan_shoot, c.race == character::steroids ? 1 : 0) << c.race;
        EXPECT_EQ(p.spr_idle, spr.find(c.idle)) << c.race;
        EXPECT_EQ(p.spr_dead, spr.find(c.dead)) << c.race;
        EXPECT_EQ(p.cantoxic, c.race == character::frog ? 0 : 1) << c.race;
        EXPECT_EQ(p.can_pick, c.race == character::viz_ozi ? 0 : 1) << c.race;
        EXPECT_EQ(p.mask_index, spr.find(c.race == character::viz_ozi ? "mskVizOzi" : "mskPlayer")) << c.race;
    }
}

// A started game with a live GameCont and no players, for the tests of scrSpawnPlayers and
// scrRunStart. Each test sets player records, then makes the run start turn them into Player
// objects.
class RunStart : public ::testing::Test {
protected:
    void SetUp() override {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        gw.start();
        gw.frame();
        // The helpers below and several tests use uc() without a check, so a null one has to stop
        // the test here.
        ASSERT_NE(gw.uc(), nullptr);
        gw.world.create<GameCont>(0, 0);
    }
    void lock_all_but(std::initializer_list<double> open) {
        // cgot is indexed by character id; closing the whole list first makes the result
        // independent of what the save had open.
        for (double& c : gw.uc()->cgot) c = 0;
        for (double r : open) gw.uc()->cgot[static_cast<std::size_t>(r)] = 1;
    }
    // Collects the pointers first, so callers can destroy players while looping over the result. A
    // pointer is good until its player is destroyed.
    std::vector<Player*> players() {
        std::vector<Player*> out;
        gw.world.with<Player>([&](Player& p) { out.push_back(&p); });
        return out;
    }
    TempDir dir;
    // Declared after dir because its initialiser reads the folder's path; members are built in
    // that order and destroyed in reverse, so the game is gone before the folder.
    GameWorld gw{dir.path().string()};
};

TEST_F(RunStart, RandomPicksAreUnlockedAndNeverVizOzi) {
    lock_all_but({character::fish, character::crystal, character::rogue, character::skeleton});
    std::map<double, int> seen;
    for (int i = 0; i < 200; ++i) {
        // The record goes back to random before each round, and the spawned player is destroyed
        // after it, so the 200 draws stay separate.
        playerinstance_set(gw.world, PlayerInstance(0, character::random));
        scrSpawnPlayers(gw.world, 0);
        for (Player* p : players()) {
            ++seen[p->race];
            p->instance_destroy(false);
        }
        EXPECT_EQ(playerinstance_get(gw.world, 0)->randchar, 1);
    }
    for (const auto& [race, n] : seen)
        EXPECT_TRUE(race == character::fish || race == character::crystal || race == character::rogue ||
                    race == character::skeleton)
            << race;
    // operator[] gives 0 for a character that did not come up, so its absence shows as a failed
    // check.
    EXPECT_GT(seen[character::rogue], 0) << "a draw of VIZ OZI turns into ROGUE or SKELETON";
    EXPECT_GT(seen[character::skeleton], 0);
}

TEST_F(RunStart, SkeletonFrogAndTheStartAmmunition) {
    // MELTING is locked here too, yet the first row expects it: the fallback for a locked SKELETON
    // does not ask whether MELTING is open.
    lock_all_but({character::fish, character::crystal});
    struct Case {
        double race, cwep, weekly;
        double want_race;
    };
    const Case kCases[] = {
        {character::skeleton, 56, 0, character::melting}, // locked, single play
        {character::skeleton, 56, 1, character::skeleton}, // a weekly run keeps it
        {character::fish, 255, 0, character::frog},        // the golden frog pistol makes a FROG
    };
    for (const Case& c : kCases) {
        gw.uc()->weekly_run = gw.uc()->daily_run = c.weekly;
        PlayerInstance rec(0, c.race);
        rec.cwep = c.cwep;
        playerinstance_set(gw.world, rec);
        scrSpawnPlayers(gw.world, 0);
        ASSERT_EQ(players().size(), 1u);
        EXPECT_EQ(players()[0]->race, c.want_race) << c.race << " " << c.weekly;
        players()[0]->instance_destroy(false);
    }
    gw.uc()->weekly_run = gw.uc()->daily_run = 0;
    playerinstance_set(gw.world, PlayerInstance(0, character::steroids));
    scrSpawnPlayers(gw.world, 0);
    const Player& s = *players()[0];
    // scrSpawnPlayer alone leaves wep at 0, as the row table above shows; the revolver comes from
    // the record's start weapon, 1 by default.
    EXPECT_EQ(s.wep, 1);
    EXPECT_EQ(s.bwep, 1);
    EXPECT_EQ(s.ammo[1], 2 * 3 * 32) << "three pickups' worth for each of the two revolvers";
    EXPECT_EQ(s.is_me, 1);
}

TEST_F(RunStart, RecordsSpawnInAscendingOrderAndTheLocalOneIsMe) {
    // Set out of order as 2, 0, 1, with races 3, 1 and 2 in that order, so ascending output cannot
    // come from the order of insertion.
    for (double i : {2.0, 0.0, 1.0}) playerinstance_set(gw.world, PlayerInstance(i, character::fish + i));
    gw.g().load.index = 1;
    // Indexed by character: record 1 is the local one and holds race 1 + 1 = 2, so that is the run
    // counter to rise.
    const double runs = gw.uc()->ctot_runs[2];
    scrSpawnPlayers(gw.world, 1);
    const auto ps = players();
    ASSERT_EQ(ps.size(), 3u);
    for (std::size_t i = 0; i < ps.size(); ++i) {
        EXPECT_EQ(ps[i]->index, static_cast<double>(i));
        EXPECT_EQ(ps[i]->is_me, i == 1 ? 1 : 0);
    }
    EXPECT_EQ(gw.uc()->ctot_runs[2], runs + 1);
    EXPECT_EQ(game_cont(gw.world)->race, 2);
}

TEST_F(RunStart, CrownFromTheMenuPlayersConfirmAndTheRoomRestarts) {
    Audio audio(AudioOutput::Loopback);
    SoundTable t;
    t.load_manifest_text("sndMutant3Cnfm 1 voice\n");
    audio.use_table(std::move(t));
    gw.world.audio = &audio;
    gw.world.create<Menu>(0, 0)->loadout_crown = crown::guns;
    playerinstance_set(gw.world, PlayerInstance(0, character::eyes));
    scrRunStart(gw.world);
    EXPECT_TRUE(gw.world.room_change_pending());
    EXPECT_EQ(game_cont(gw.world)->crown, crown::guns);
    EXPECT_EQ(gw.g().crownpick, crown::guns);
    ASSERT_EQ(players().size(), 1u);
    EXPECT_EQ(players()[0]->crown, crown::guns);
    bool confirmed = false;
    for (const AudioEvent& e : audio.events()) confirmed = confirmed || e.sound == audio.find("sndMutant3Cnfm");
    EXPECT_TRUE(confirmed);
    // audio is a local of this test while gw belongs to the fixture and outlives it; the pointer
    // has to go before audio does.
    gw.world.audio = nullptr;
}

TEST_F(RunStart, ARandomCharacterTakesItsSavedCrownWithoutAMenu) {
    // With one character open the random pick is certain, so the crown saved for CRYSTAL is the
    // one to expect.
    lock_all_but({character::crystal});
    save_set_val(gw.world, "ccrown", character::crystal, crown::luck);
    playerinstance_set(gw.world, PlayerInstance(0, character::random));
    scrSpawnPlayers(gw.world, 0);
    EXPECT_EQ(game_cont(gw.world)->crown, crown::luck);
    EXPECT_FALSE(gw.world.exists<Menu>());
    gw.world.with<Player>([](Player& p) { p.instance_destroy(false); });
    Menu* menu = gw.world.create<Menu>(0, 0);
    scrSpawnPlayers(gw.world, 0);
    EXPECT_EQ(menu->loadout_crown, crown::luck) << "the screen shows the crown when it is there";
}

TEST(PlayerRecords, TheChoiceMessageRoundTripsAndRefusesNonsense) {
    PlayerInstance sent(2, character::rogue, 1);
    sent.cwep = 81;
    ByteBuffer buf;
    sent.write(buf);
    // Index, race and skin take one byte each and cwep two: 1 + 1 + 1 + 2 = 5.
    EXPECT_EQ(buf.size(), 5u);
    buf.seek(1); // the reader has taken the index
    PlayerInstance got(2);
    EXPECT_TRUE(got.read(buf));
    EXPECT_EQ(got.race, character::rogue);
    EXPECT_EQ(got.skin, 1);
    EXPECT_EQ(got.cwep, 81);

    struct Bad {
        std::uint8_t race, skin;
        std::uint16_t cwep;
        bool whole; // a full body
    };
    // One fault per row: race past 15, skin past 1, two refused weapon ids, and a body that stops
    // after two of its four bytes. Since 255 passes below while 126 and 200 do not, the weapon
    // check is no plain upper limit.
    const Bad kBad[] = {{16, 0, 1, true}, {1, 2, 1, true}, {1, 0, 200, true}, {1, 0, 126, true}, {1, 0, 1, false}};
    for (const Bad& b : kBad) {
        ByteBuffer in;
        in.write_u8(b.race);
        in.write_u8(b.skin);
        if (b.whole) in.write_u16(b.cwep);
        in.seek(0);
        PlayerInstance rec(0, character::fish, 0);
        EXPECT_FALSE(rec.read(in)) << int(b.race) << " " << int(b.skin) << " " << b.cwep;
        // A refused message must leave the record as it was, so these are the constructor's
        // values, with cwep at its default of 1.
        EXPECT_EQ(rec.race, character::fish);
        EXPECT_EQ(rec.skin, 0);
        EXPECT_EQ(rec.cwep, 1);
    }
    ByteBuffer frog;
    frog.write_u8(1), frog.write_u8(0), frog.write_u16(255);
    frog.seek(0);
    PlayerInstance f;
    EXPECT_TRUE(f.read(frog)) << "the golden frog pistol is a start weapon";
    EXPECT_EQ(f.cwep, 255);
}

} // namespace
} // namespace hvx::test
