// The run flow works on the real player and reaches the owners of what it
// shows: floating texts, sounds, the screen shake, unlocks and the
// controller's loadout tables.
#include "core/startup_harness.h"
#include "player/touch_controls.h"
#include "enemies/police.h"
#include "engine/audio/audio.h"
#include "frontend/unlock_screen.h"
#include "level_fixture.h"
#include "player/player.h"
#include "render/back_cont.h"
#include "render/level_up.h"
#include "render/popup_text.h"
#include "run/floor_maker.h"
#include "run/tiles.h"
#include "world/effects.h"
#include "support/listening_audio.h"

#include "frontend/achievements.h"

#include <gtest/gtest.h>

#include <algorithm>

namespace hvx::test {
namespace {

// The few sounds these tests listen for.
constexpr std::string_view kSounds = "sndLevelUp 1 interface\nsndLevelUltra 2 interface\nsndZUArrive 3 voice\n"
                                     "sndWallBreak 4 hit\nsndMutant6Wrld 5 voice\nsndLevelStart 6 interface\n";

// A booted game with a run and one player in it.
struct BootedRun {
    TempDir dir;
    GameWorld gw{dir.path().string()};
    GameCont* gc = nullptr;
    Player* player = nullptr;
    std::unique_ptr<Listening> ears;
    BootedRun() {
        gw.start();
        gw.frame();
        ears = std::make_unique<Listening>(gw.world, kSounds);
        gc = gw.world.create<GameCont>(0, 0);
        player = gw.world.create<Player>(10016, 10032);
    }
    ~BootedRun() { gw.world.audio = nullptr; }
    UberCont& uc() { return *gw.uc(); }
};

TEST(RunEffects, RadsLevelUpTheLocalPlayerOnly) {
    for (double is_me : {1.0, 0.0}) {
        SCOPED_TRACE(is_me);
        BootedRun r;
        r.player->is_me = is_me;
        r.gc->rad = 61;
        r.gw.frame();
        EXPECT_EQ(r.gc->level, is_me ? 2 : 1);
        EXPECT_EQ(r.gc->skillpoints, is_me ? 1 : 0);
        EXPECT_EQ(r.ears->played("sndLevelUp"), is_me != 0);
        EXPECT_EQ(r.gw.world.count<LevelUp>(), is_me ? 1 : 0);
        const PopupText* text = r.gw.world.first<PopupText>();
        ASSERT_EQ(text != nullptr, is_me != 0);
        if (!text) continue;
        EXPECT_EQ(text->mytext, "LEVEL 2!");
        // Made 8 px above the player, it rose 2 px in the frame's motion.
        EXPECT_EQ(text->x, r.player->x);
        EXPECT_EQ(text->y, r.player->y - 8 - 2);
    }
}

TEST(RunEffects, UltraLevelUnlocksSkeleton) {
    BootedRun r;
    UberCont& uc = r.uc();
    uc.cgot[14] = 0;
    r.player->race = character::skeleton;
    r.gc->level = 9;
    r.gc->rad = 600;
    r.gw.frame();
    EXPECT_EQ(r.gc->level, 10);
    EXPECT_EQ(r.gc->ultrapoints, 1);
    EXPECT_TRUE(r.ears->played("sndLevelUltra"));
    ASSERT_NE(r.gw.world.first<PopupText>(), nullptr);
    EXPECT_EQ(r.gw.world.first<PopupText>()->mytext, "LEVEL ULTRA!");
    EXPECT_EQ(uc.cgot[14], 1);
    EXPECT_EQ(uc.unlock_text, "@wSKELETON UNLOCKED@s#FOR REACHING LEVEL ULTRA");
    EXPECT_EQ(uc.draw_unlock, 1);
    EXPECT_EQ(uc.alarm_[1], 90);
    ASSERT_EQ(r.gw.world.count<UnlockScreen>(), 1);
    EXPECT_EQ(r.gw.world.first<UnlockScreen>()->race, character::skeleton);
    EXPECT_EQ(r.gw.world.first<UnlockScreen>()->skin, 0);
    EXPECT_EQ(uc.chiev_have[23], 1);
    EXPECT_EQ(uc.chiev_have[26], 1);
    // The unlock banner waits for the two achievement banners, then goes after its 90 frames.
    EXPECT_EQ(r.gw.world.count<AchievementSplash>(), 2);
    ASSERT_GE(r.gw.until([&] { return !r.gw.world.exists<AchievementSplash>(); }, 1000), 0);
    EXPECT_EQ(uc.draw_unlock, 1);
    r.gw.frames(91);
    EXPECT_EQ(uc.draw_unlock, 0);
}

TEST(RunEffects, RoomEndWritesTheLoadoutTables) {
    struct Case {
        double skin_won;   // cskingot of the run's character
        double crown;      // worn when the loop completes
        double crown_won;  // crowngot before
        double want_crown; // race_crown after
    };
    const Case kCases[] = {{1, 4, 0, 1}, {0, 4, 1, 0}, {1, 1, 0, 0}};
    for (const Case& c : kCases) {
        SCOPED_TRACE(testing::Message()
                     << "skin " << c.skin_won << " crown " << c.crown << " won " << c.crown_won);
        BootedRun r;
        UberCont& uc = r.uc();
        const double race = character::eyes;
        r.gc->race = race;
        uc.cskingot[3] = c.skin_won;
        uc.race_skin[3] = 7;
        uc.crowngot[3][static_cast<int>(c.crown)] = c.crown_won;
        uc.race_crown[3][static_cast<int>(c.crown)] = 0;
        r.gc->area = 7, r.gc->subarea = 3, r.gc->crown = c.crown;
        r.gw.world.room_restart();
        r.gw.frame();
        EXPECT_EQ(r.gc->loops, 1);
        EXPECT_EQ(uc.race_skin[3], c.skin_won);
        EXPECT_EQ(uc.race_crown[3][static_cast<int>(c.crown)], c.want_crown);
        EXPECT_EQ(uc.chiev_have[22], c.want_crown);
        EXPECT_EQ(uc.draw_unlock, c.want_crown);
        if (c.want_crown) EXPECT_EQ(uc.unlock_text, "@wCROWN OF HASTE@sUNLOCKED#FOR @wEYES");
        EXPECT_EQ(uc.chiev_have[41], 1); // a loop completed
    }
}

TEST(RunEffects, BrokenWallShakesAndSounds) {
    auto w = level_world(1, 1, 1);
    Listening ears(*w, kSounds);
    BackCont* cam = w->create<BackCont>(0, 0);
    w->create<FloorExplo>(10000, 10000);
    EXPECT_EQ(cam->shake, 2);
    EXPECT_EQ(w->count<Debris>(), 1);
    EXPECT_TRUE(ears.played("sndWallBreak"));
    w->audio = nullptr;
}

// The shake a level start leaves with a player of a character that adds none.
double start_shake(double race) {
    auto w = level_world(5, 1, 1);
    BackCont* cam = w->create<BackCont>(0, 0);
    Player* p = w->create<Player>(kSpawnX, kSpawnY);
    p->race = race;
    generate_level(*w);
    return cam->shake;
}

TEST(RunEffects, LevelStartSpeaksShakesAndFlagsTheLocalPlayer) {
    const double other_shake = start_shake(character::fish); // canisters culled by generation shake it too
    auto w = level_world(5, 1, 1);
    Listening ears(*w, kSounds);
    BackCont* cam = w->create<BackCont>(0, 0);
    Player* zu = w->create<Player>(kSpawnX, kSpawnY);
    zu->race = character::zu;
    zu->assets_by_name();
    ASSERT_EQ(zu->snd_wrld, ears.audio.find("sndMutant6Wrld"));
    ASSERT_TRUE(generate_level(*w).finished);
    EXPECT_EQ(cam->shake - other_shake, 5); // Z.U. arrives
    EXPECT_TRUE(ears.played("sndZUArrive"));
    EXPECT_TRUE(ears.played("sndMutant6Wrld")); // the new-area line on a first level
    EXPECT_TRUE(ears.played("sndLevelStart"));
    EXPECT_EQ(zu->drawempty, 30);
    EXPECT_EQ(zu->drawlowhp, 30);
    EXPECT_EQ(w->count<MobileUI>(), 5);
    w->with<MobileUI>([&](MobileUI& b) { EXPECT_EQ(b.player, zu->id); });
    w->audio = nullptr;
}

// In the palace the local player brings four police portals along.
TEST(RunEffects, PalaceCallsThePoliceToTheLocalPlayer) {
    const double alone = build_level(8, 7, 1).run().popolevel;
    auto w = level_world(8, 7, 1);
    w->create<Player>(kSpawnX, kSpawnY);
    ASSERT_TRUE(generate_level(*w).finished);
    EXPECT_GE(game_cont(*w)->popolevel, alone + 4);
    EXPECT_LE(w->count<ROVUSpawn>(), 5); // the cap
}

} // namespace
} // namespace hvx::test
