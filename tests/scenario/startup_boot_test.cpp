// Whole start-up runs: the boot object, the controller, the save files,
// the splash cards and the "CONTINUE?" offer, in a fresh data folder each.
#include "support/build_paths.h"
#include "core/save.h"
#include "core/startup_harness.h"
#include "core/uber_cont.h"
#include "engine/data/ini.h"
#include "flow/init.h"
#include "flow/make_game.h"
#include "flow/tolvanek.h"
#include "frontend/back_button.h"
#include "frontend/daily_list.h"
#include "frontend/erase_progress.h"
#include "frontend/logo.h"
#include "frontend/main_menu.h"
#include "player/lev_cont.h"
#include "render/back_cont.h"
#include "render/mus_cont.h"
#include "render/spiral_cont.h"
#include "run/game_cont.h"
#include "run/gen_cont.h"
#include "run/snapshot_fixture.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>

using namespace hvx;
using hvx::test::GameWorld;
using hvx::test::read_file;
using hvx::test::save_a_run;
using hvx::test::TempDir;
using hvx::test::write_file;

namespace {

// Reads the save as the program writes it, where even a newline at the end counts as a failure.
// Text that does not parse fails the check but gives an empty object, so the calling test runs on
// and reports its other checks.
Value read_save(const TempDir& dir) {
    const std::string text = read_file(dir.file("Halvorax.sav"));
    EXPECT_EQ(text.find('\n'), std::string::npos) << "the save is one line";
    auto v = value_parse(text);
    EXPECT_TRUE(v && v->is_object());
    return v ? *v : Value::object();
}

} // namespace

TEST(StartupBoot, FirstStartWritesConfigsAndSave) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    EXPECT_TRUE(gw.world.exists<MakeGame>());
    // Starting only sets up the boot object; nothing is written before the first frame, whose room
    // end makes the save.
    EXPECT_FALSE(std::filesystem::exists(dir.file("Halvorax.sav")));
    gw.frame(); // the boot step: controller, then the first room change

    ASSERT_NE(gw.uc(), nullptr);
    EXPECT_EQ(gw.world.room(), gw.world.room_index("romGame"));
    const IniFile ini = parsed_ini(read_file(dir.file("configs.ini")));
    // No configs.ini existed, so these are the defaults the boot fills in. The colours are stored
    // as -1, which the controller turns into its built-in ones, checked further down.
    EXPECT_EQ(ini.get_text("Options", "SubpixelMode"), "1");
    EXPECT_EQ(ini.get_text("Options", "Keyboard"), "1");
    EXPECT_EQ(ini.get_text("Options", "OnlineFeatures"), "1");
    EXPECT_EQ(ini.get_text("Options", "Achievements"), "1");
    EXPECT_EQ(ini.get_text("Options", "Console"), "0");
    EXPECT_EQ(ini.get_text("Options", "UpdateChecker"), "1");
    EXPECT_EQ(ini.get_text("Visual", "HealthColor"), "-1");
    EXPECT_EQ(ini.get_text("Visual", "CrosshairColor"), "-1");
    EXPECT_EQ(ini.get_text("Visual", "Outlines"), "1");

    const Value save = read_save(dir);
    ASSERT_TRUE(save.contains("etc_name"));
    // The whole name must match: the word and exactly three digits, as in Seeker042.
    EXPECT_TRUE(std::regex_match(save["etc_name"].get<std::string>(), std::regex("Seeker[0-9]{3}")));
    EXPECT_EQ(save["cgot_1"], 1);
    EXPECT_EQ(save["cgot_2"], 1);
    EXPECT_EQ(save["cgot_3"], 0);
    // The temp file carries the saved etc seed, -1 while none is set.
    // EraseProgressKeepsTheDailySeed finds its 777 there.
    EXPECT_EQ(read_file(dir.file("temp")), "-1\n");
    EXPECT_TRUE(gw.g().messages.empty());
    // Only characters 1 and 2 (and the random pick) are unlocked; crowns 0 and 1 always count.
    UberCont& uc = *gw.uc();
    // The bound is inclusive and 0 is the random pick. Both free crowns must be set for each real
    // character, hence the sum of 2.
    for (int c = 0; c <= kCharacterMax; ++c) {
        EXPECT_EQ(uc.cgot[c], c <= 2 ? 1 : 0) << c;
        if (c > 0) {
            EXPECT_EQ(uc.crowngot[c][0] + uc.crowngot[c][1], 2) << c;
        }
    }
    EXPECT_EQ(uc.opt_healthcol, 252 + 256 * 56);
    EXPECT_EQ(uc.opt_cursorcol, 16777215);
    // The per-character loops stop at the ordinary roster.
    EXPECT_EQ(uc.racemax, 12);
    // The two free crowns of every character must not count as won ones, or a new save would own
    // both crown achievements from the start.
    EXPECT_EQ(uc.chiev_have[22] + uc.chiev_have[38], 0);
}

TEST(StartupBoot, SplashCardsTakeTheirTimeThenTheTitle) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    ASSERT_TRUE(gw.world.exists<Tolvanek>());
    std::vector<double> modes;
    // The condition runs after each frame and also notes each change of mode, so one pass gives
    // both the total time and the order of the cards.
    const int frames = gw.until([&] {
        if (Tolvanek* t = gw.world.first<Tolvanek>())
            if (modes.empty() || modes.back() != t->mode) modes.push_back(t->mode);
        return gw.world.exists<Logo>();
    });
    // One term for each card, modes 0 to 3: 330 frames in all, counted from the end of the boot
    // frame.
    EXPECT_EQ(frames, 120 + 60 + 90 + 60);
    EXPECT_EQ(modes, (std::vector<double>{0, 1, 2, 3}));
    EXPECT_FALSE(gw.world.exists<Tolvanek>());
    EXPECT_EQ(gw.world.count<MusCont>(), 1);
}

TEST(StartupBoot, ClicksAndTheFaceButtonSkipCards) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    // Ten frames are far fewer than the first card's 120, so the change to mode 1 below can only
    // come from the click.
    gw.frames(10);
    gw.click(5, 5);
    ASSERT_TRUE(gw.world.exists<Tolvanek>());
    EXPECT_EQ(gw.world.first<Tolvanek>()->mode, 1);
    // The next card gets its full time after a skip (60 frames, the release's frame not counted).
    gw.frames(58);
    EXPECT_EQ(gw.world.first<Tolvanek>()->mode, 1);
    // Connecting and pressing in the same frame is enough: the press counts at once.
    gw.frame_with([](InputState& in) {
        in.pad_connect(true);
        in.pad_down(gp::face1);
    });
    EXPECT_EQ(gw.world.first<Tolvanek>()->mode, 2);
    // The clicks of this test land on three different spots, since a card is skipped wherever the
    // pointer is.
    gw.click(300, 200);
    gw.click(160, 120); // on card 3: the title at once
    EXPECT_TRUE(gw.world.exists<Logo>());
    EXPECT_FALSE(gw.world.exists<Tolvanek>());
}

TEST(StartupBoot, UnreadableSaveIsKeptAsideAndDefaultsApply) {
    // A deep nesting: every level of it would be one more level of recursion.
    const std::string deep = "{\"x\":" + std::string(100000, '[') + std::string(100000, ']') + "}";
    // In order: empty, cut off in the middle, a bad first line with a good second one, valid JSON
    // that is no object, the deep nesting, and blanks before a valid object. The last would parse,
    // so only its size, over the limit, makes it unusable.
    const std::vector<std::string> bad = {"", "{\"etc_name\":\"Me", "not json at all\n{}", "[1,2,3]", deep,
                                          std::string(kMaxMainSaveBytes + 1, ' ') + "{}"};
    for (const auto& content : bad) {
        // Only the first 40 characters go into the trace; the longest cases run to hundreds of
        // thousands.
        SCOPED_TRACE(content.substr(0, 40));
        TempDir dir;
        write_file(dir.file("Halvorax.sav"), content);
        // With the first name taken, the unreadable save must move to Halvorax.sav.bad.2 and leave
        // the earlier copy as it is.
        write_file(dir.file("Halvorax.sav.bad"), "an earlier one");
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        EXPECT_TRUE(gw.has_message(kCorruptSaveMessage));
        EXPECT_EQ(read_file(dir.file("Halvorax.sav.bad")), "an earlier one");
        // Compared inside EXPECT_TRUE, so a failure does not print the huge contents.
        EXPECT_TRUE(read_file(dir.file("Halvorax.sav.bad.2")) == content) << "the file is kept as it was";
        ASSERT_NE(gw.uc(), nullptr);
        EXPECT_EQ(gw.uc()->opt_musvol, 1);
        EXPECT_EQ(gw.uc()->cgot[3], 0);
        // The first room end wrote a whole new save.
        EXPECT_TRUE(read_save(dir).contains("etc_name"));
        // A negative result would mean the wait ran out: the title must still be reached after a
        // bad save.
        EXPECT_GE(gw.until([&] { return gw.world.exists<Logo>(); }), 0);
    }
}

// Here the first line alone is no complete object, so the reader has to take both lines together.
// The next test holds the other half of the rule: a first line that is complete stands alone.
TEST(StartupBoot, SaveWholeFileIsReadNotOnlyTheFirstLine) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), "{\"cgot_7\":1,\n\"etc_name\":\"Wren\"}\n");
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    EXPECT_TRUE(gw.g().messages.empty());
    EXPECT_EQ(gw.uc()->cgot[7], 1);
    EXPECT_EQ(read_save(dir)["etc_name"], "Wren");
}

TEST(StartupBoot, OnlyTheSavesFirstLineIsRead) {
    // What may follow a good first line: a second object cut short, plain text after a CRLF, blank
    // lines, and another JSON value. None may turn the save into an unreadable one.
    const char* after[] = {"\n{\"cgot_7\":0,\"etc_na", "\r\nnot json at all", "\n\n\n", "\n[1,2]"};
    for (const char* rest : after) {
        SCOPED_TRACE(rest);
        TempDir dir;
        write_file(dir.file("Halvorax.sav"), std::string("{\"cgot_7\":1,\"etc_name\":\"Wren\"}") + rest);
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        EXPECT_TRUE(gw.g().messages.empty());
        EXPECT_FALSE(std::filesystem::exists(dir.file("Halvorax.sav.bad")));
        // The first leftover says 0 for this character, so a 1 shows that the first line won.
        EXPECT_EQ(gw.uc()->cgot[7], 1);
        // The first room end wrote the save back as its one line.
        EXPECT_EQ(read_save(dir)["etc_name"], "Wren");
    }
}

TEST(StartupBoot, OlderDesktopSaveConverts) {
    TempDir dir;
    // The expected values below all come from this fixture, so a change to the file needs the
    // matching change here.
    write_file(dir.file("Halvorax.sav"), read_file(std::string(::hvx::test::fixtures_dir()) + "/startup/legacy_desktop.sav"));
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    EXPECT_TRUE(gw.has_message(kLegacyConvertedMessage));
    UberCont& uc = *gw.uc();
    EXPECT_EQ(uc.cwep[3], 255); // 201 reads as 255
    EXPECT_EQ(uc.cwep[4], 1);   // 0 is limited to 1
    EXPECT_EQ(uc.cwep[5], 1);   // not a weapon: the conversion's default
    EXPECT_EQ(uc.cgot[3], 1);
    EXPECT_EQ(uc.cgot[5], 0);
    EXPECT_EQ(uc.cskin[1], 1);
    EXPECT_EQ(uc.cskin[3], 0); // skin 7 does not exist
    EXPECT_EQ(uc.cskingot[1], 1);
    EXPECT_EQ(uc.crowngot[1][3], 1);
    EXPECT_EQ(uc.crowngot[3][2], 0);
    EXPECT_EQ(uc.crowngot[3][5], 1);
    EXPECT_EQ(uc.ctot_kill[1], 500);
    EXPECT_EQ(uc.ctot_kill[3], 42);
    EXPECT_EQ(uc.cbst_area[1], 5);
    EXPECT_EQ(uc.tot_time, 1234);
    EXPECT_EQ(uc.hardgot, 1);
    EXPECT_EQ(uc.showtutorial, 0);
    EXPECT_EQ(uc.opt_musvol, 1); // settings are not taken over
    const Value save = read_save(dir);
    EXPECT_EQ(save["ccrown_1"], 3);
    EXPECT_EQ(save["ccrown_3"], 1); // crown 40 does not exist
    // The rewritten save no longer carries the mark of the older form, so the next start reads it
    // as an ordinary save.
    EXPECT_FALSE(save.contains(kLegacyMarker));
    EXPECT_NE(save["etc_name"], "OldName");
    // Unlocks that earned achievements grant them again: EYES gives 1, the
    // second FISH skin 10, hard mode 39.
    EXPECT_EQ(uc.chiev_have[1], 1);
    EXPECT_EQ(uc.chiev_have[10], 1);
    EXPECT_EQ(uc.chiev_have[39], 1);
    // Character 2 is unlocked in every save, but the conversion must not hand out an achievement
    // that the old save did not earn.
    EXPECT_EQ(uc.chiev_have[2], 0);
    EXPECT_EQ(save["achievement_1"], 1);
    // FISH's crown 3 is a crown above 1 (22); no character has every crown (38).
    EXPECT_EQ(uc.race_crown[1][3], 1);
    // The loadout's skin table is filled from the converted cskingot, not left for the next start.
    EXPECT_EQ(uc.race_skin[1], 1);
    EXPECT_EQ(uc.chiev_have[22], 1);
    EXPECT_EQ(uc.chiev_have[38], 0);
}

TEST(StartupBoot, WonCrownsFillTheLoadoutAndGrantItsAchievements) {
    // The save is a borrowed pointer. The first case points into the string every, which must
    // therefore stay unchanged until the loop is done.
    struct Case {
        const char* save;
        double got22, got38;
    };
    // Crowns 2 to 13 are written as won for character 4. With 0 and 1, which always count, that
    // makes the full set of 14, which 38 asks for.
    std::string every = "{";
    for (int k = 2; k <= 13; ++k) every += "\"crowngot4_" + std::to_string(k) + "\":1,";
    every += "\"cskingot_4\":1}";
    // Character 13 lies above the ordinary roster: its crowns count for nothing.
    for (const Case& c : {Case{every.c_str(), 1, 1}, Case{R"({"crowngot13_2":1})", 0, 0},
                          Case{R"({"crowngot2_13":1})", 1, 0}}) {
        // A single crown above 1, as in the third case, is enough for 22 but not for 38. The
        // second case has one as well, but on character 13, and earns neither.
        SCOPED_TRACE(c.save);
        TempDir dir;
        write_file(dir.file("Halvorax.sav"), c.save);
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        UberCont& uc = *gw.uc();
        EXPECT_EQ(uc.chiev_have[22], c.got22);
        EXPECT_EQ(uc.chiev_have[38], c.got38);
        EXPECT_EQ(uc.race_crown[4][0] + uc.race_crown[4][1], 2);
    }
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), every);
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    EXPECT_EQ(gw.uc()->race_crown[4][13], 1);
    EXPECT_EQ(gw.uc()->race_skin[4], 1);
    // A menu room reloads the tables from the save.
    gw.uc()->crowngot[4][13] = 0; // what the room end's save writes back
    // The room's end first writes the changed crowngot to the save, then the new room reads it
    // back. Clearing race_crown directly would prove nothing, as it is the table being refilled.
    gw.world.room_restart();
    gw.frame();
    EXPECT_EQ(gw.uc()->race_crown[4][13], 0);
}

TEST(StartupBoot, StoredGoldenWeaponsGrantTheirAchievements) {
    // Every character of 1-12 won a golden start weapon, one of them 122:
    // 24, 25 and 15. Character 6 starts with weapon 39, so 39 does not count for it.
    auto start_with = [](int sixth) {
        // Writes a stored weapon for each of the 12 characters: 122 for the second, the argument
        // for the sixth and 41 for the others. The result lists achievements 24, 25 and 15 in that
        // order.
        std::string save = "{";
        for (int c = 1; c <= 12; ++c) {
            const int w = c == 2 ? 122 : c == 6 ? sixth : 41;
            save += "\"cwep_" + std::to_string(c) + "\":" + std::to_string(w) + (c < 12 ? "," : "}");
        }
        TempDir dir;
        write_file(dir.file("Halvorax.sav"), save);
        GameWorld gw(dir.path().string());
        gw.start();
        gw.frame();
        return std::array<double, 3>{gw.uc()->chiev_have[24], gw.uc()->chiev_have[25], gw.uc()->chiev_have[15]};
    };
    // 40 differs from the sixth character's start weapon, so all twelve count and all three
    // achievements are given. With 39 below, only the last falls away: 24 and 25 do not need every
    // character.
    EXPECT_EQ(start_with(40), (std::array<double, 3>{1, 1, 1}));
    // One character's stored weapon equal to its start weapon withholds 15.
    EXPECT_EQ(start_with(39), (std::array<double, 3>{1, 1, 0}));
}

TEST(StartupBoot, OutOfRangeSaveValuesFallBack) {
    TempDir dir;
    // Each entry breaks one rule: too large, a fraction, text in place of a number, a skin that
    // does not exist, a negative choice, null. Weapons 255 and 125 stand among them as values that
    // must be kept.
    write_file(dir.file("Halvorax.sav"),
               R"({"cwep_3":300,"cwep_6":2.5,"cwep_7":"x","cskin_2":5,"visual_crosshair":99,"options_sideart":-1,)"
               R"("etc_protowep":126,"options_music":1.5,"options_sound":1.5,"visual_particles":2,"visual_hud":null,)"
               R"("cwep_9":255,"cwep_10":125,"etc_name":"unnamed"})");
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    UberCont& uc = *gw.uc();
    EXPECT_EQ(uc.cwep[3], 1);
    EXPECT_EQ(uc.cwep[6], 39); // the character's own start weapon
    EXPECT_EQ(uc.cwep[7], 1);
    // 255 lies far above the other weapon numbers and is still accepted, while 300 is not. A plain
    // upper limit would therefore not do.
    EXPECT_EQ(uc.cwep[9], 255);
    EXPECT_EQ(uc.cwep[10], 125);
    EXPECT_EQ(uc.cskin[2], 0);
    EXPECT_EQ(uc.opt_crosshair, 0);
    EXPECT_EQ(uc.opt_sideart, 1);
    EXPECT_EQ(uc.protowep, 56);
    EXPECT_EQ(uc.opt_musvol, 1);
    // The two volumes follow different limits: 1.5 is kept for sound, while the same number for
    // music comes back as 1.
    EXPECT_EQ(uc.opt_sndvol, 1.5);
    EXPECT_EQ(uc.opt_prtcls, 0);
    EXPECT_EQ(uc.opt_hud, 1);
    // A nickname set to the word "unnamed" is replaced too.
    EXPECT_TRUE(std::regex_match(save_get_text(gw.world, "etc", "name", ""), std::regex("Seeker[0-9]{3}")));
}

TEST(StartupBoot, ConfigsValuesReadTheSameAtEveryStart) {
    // What a line can hold after the 12 characters of the key and its equals sign. A value in
    // quotes has two characters less.
    const std::size_t longest = IniFile::kMaxLine - std::string("HealthColor=").size();
    struct Case {
        std::string file;
        std::string health; // as the first start reads it
    };
    // In the continued cases the indented line takes the place of the value before it: 9 followed
    // by 255 ;,40 reads as 255;,40, without the 9 and the space. The long one has kMaxLine - 2
    // letters, of which kMaxLine - 14 fit between quotes after the key. The last case fills a line
    // in a section the game does not own, which must not harm the health colour.
    const Case cases[] = {
        // The longest value a line holds, bare, stays bare: quoted, it would not fit.
        {"[Visual]\nHealthColor=" + std::string(longest, '7') + "\n", std::string(longest, '7')},
        {"[Visual]\nHealthColor=" + std::string(longest - 4, 'x') + ",0,0\n", std::string(longest - 4, 'x') + ",0,0"},
        {"[Visual]\nHealthColor=\"" + std::string(longest - 2, '7') + "\"\n", std::string(longest - 2, '7')},
        // A value continued on an indented line, with what would end a line as a comment.
        {"[Visual]\nHealthColor=9\n   255 ;,40\n", "255;,40"},
        // Continued past what any line holds: cut to fit in quotes.
        {"[Visual]\nHealthColor=1\n  " + std::string(IniFile::kMaxLine - 2, 'c') + "\n", std::string(longest - 2, 'c')},
        {"[Visual]\nHealthColor=1,2,3\nOutlines=0\n[Mine]\nnote=" + std::string(IniFile::kMaxLine - 5, 'n') + "\n",
         "1,2,3"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.file.substr(0, 60));
        TempDir dir;
        write_file(dir.file("configs.ini"), c.file);
        std::string written;
        double healthcol = 0;
        // The first start may rewrite the file in its own form; the second reads that form and
        // must change nothing more. Each game ends with its pass of the loop, so the two never
        // share the folder at the same time.
        for (int start = 1; start <= 2; ++start) {
            GameWorld gw(dir.path().string());
            gw.start();
            gw.frame();
            ASSERT_NE(gw.uc(), nullptr);
            EXPECT_FALSE(std::filesystem::exists(dir.file("configs.ini.bad"))) << "start " << start;
            const std::string text = read_file(dir.file("configs.ini"));
            const IniFile ini = parsed_ini(text);
            EXPECT_EQ(ini.get_text("Visual", "HealthColor"), c.health) << "start " << start;
            if (start == 1) {
                written = text;
                healthcol = gw.uc()->opt_healthcol;
            } else {
                // The whole text is compared, so a value that gains quotes or loses characters at
                // each start shows up even if it still reads the same.
                EXPECT_EQ(text, written);
                EXPECT_EQ(gw.uc()->opt_healthcol, healthcol);
            }
        }
    }
}

TEST(StartupBoot, ConsoleOptionWritesNoSave) {
    TempDir dir;
    write_file(dir.file("configs.ini"), "[Options]\nConsole=1\n");
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    // A second room end, so that the missing save is not just a matter of the first one.
    gw.world.room_restart();
    gw.frame();
    EXPECT_FALSE(std::filesystem::exists(dir.file("Halvorax.sav")));
    EXPECT_FALSE(std::filesystem::exists(dir.file("temp")));
    // The counter stays at 0 because nothing was written. After a real save,
    // DontSaveSkipsOneRoomEnd sees it at 30.
    EXPECT_EQ(gw.uc()->saving, 0);
    // The file still gets every key, the player's own value kept.
    const IniFile ini = parsed_ini(read_file(dir.file("configs.ini")));
    EXPECT_EQ(ini.get_text("Options", "Console"), "1");
    EXPECT_EQ(ini.get_text("Visual", "Outlines"), "1");
}

TEST(StartupBoot, DontSaveSkipsOneRoomEnd) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    // The boot's own room end has already written a save. It must go first, or the checks below
    // could not tell an old file from a new one.
    std::filesystem::remove(dir.file("Halvorax.sav"));
    gw.uc()->dont_save = 1;
    gw.world.room_restart();
    gw.frame();
    EXPECT_FALSE(std::filesystem::exists(dir.file("Halvorax.sav")));
    // The flag is used up by the room end it blocks, so the following room end saves again.
    EXPECT_EQ(gw.uc()->dont_save, 0);
    gw.world.room_restart();
    gw.frame();
    EXPECT_TRUE(std::filesystem::exists(dir.file("Halvorax.sav")));
    EXPECT_EQ(gw.uc()->saving, 30);
}

TEST(StartupBoot, ContinueOfferNoDeletesSnapshotAndCardsPlay) {
    TempDir dir;
    save_a_run(dir.path().string());
    GameWorld gw(dir.path().string());
    gw.start();
    // Without an answer the offer waits in the start room, yet the controller already exists
    // behind it.
    gw.frames(3);
    MakeGame* mg = gw.world.first<MakeGame>();
    ASSERT_NE(mg, nullptr);
    EXPECT_EQ(gw.world.room(), gw.world.room_index("romInit"));
    ASSERT_NE(gw.uc(), nullptr);
    // A release away from both texts does nothing.
    gw.click(5, 5);
    ASSERT_TRUE(gw.world.exists<MakeGame>());
    // Set by hand so that its reset by the refusal can be seen: a turned down run must not leave
    // its daily mode to the next one.
    gw.uc()->daily_run = 1;
    // Aims 3 px below the top of the NO text. The click destroys the MakeGame, so mg must not be
    // used from here on.
    gw.click(mg->choice_x(false), mg->choice_y() + 3);
    EXPECT_FALSE(gw.world.exists<MakeGame>());
    EXPECT_FALSE(std::filesystem::exists(dir.file("gamestate.dat")));
    EXPECT_EQ(gw.uc()->daily_run, 0);
    EXPECT_EQ(gw.world.room(), gw.world.room_index("romGame"));
    ASSERT_TRUE(gw.world.exists<Tolvanek>());
    EXPECT_EQ(gw.world.first<Tolvanek>()->mode, 0);
}

TEST(StartupBoot, ContinueOfferRevealsTheLastFifteenWaypoints) {
    // The route shows its last 15 steps.
    EXPECT_EQ(MakeGame::first_waypoint(40), 25);
    // The start is the count less 15, never below 0: 40 gives 25, while 15 and fewer show the
    // whole route.
    EXPECT_EQ(MakeGame::first_waypoint(15), 0);
    EXPECT_EQ(MakeGame::first_waypoint(10), 0);
    EXPECT_EQ(MakeGame::first_waypoint(0), 0);

    // A run 40 waypoints long, two mutations taken, in a daily run.
    TempDir dir;
    // The callback changes the run before its snapshot is written, so everything set here has to
    // come back through the file.
    save_a_run(dir.path().string(), [](test::GameWorld& run, GameCont& gc, Player& p) {
        for (int i = 1; i < 40; ++i) gc.add_waypoint(1, 1, 0);
        gc.waypoints = 39; // the room end adds the 40th
        gc.skills.add(3);
        gc.skills.add(17);
        run.uc()->daily_run = 1;
        p.hp = 6;
    });
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame(); // the boot step reads the snapshot
    MakeGame* mg = gw.world.first<MakeGame>();
    ASSERT_NE(mg, nullptr);
    ASSERT_NE(gw.uc(), nullptr);
    EXPECT_EQ(mg->cont["waypoints"], 40);
    // The snapshot holds the skills as text; the boot object also keeps them parsed, for the
    // comparison below.
    EXPECT_EQ(mg->cont["skills"], "[3,17]");
    EXPECT_EQ(mg->skills, Value::array({3, 17}));
    EXPECT_EQ(mg->player["hp"], 6);
    EXPECT_EQ(mg->player["race"], 1);
    EXPECT_EQ(gw.uc()->daily_run, 1);
    EXPECT_EQ(gw.uc()->playerinstances, Value::object());
    EXPECT_EQ(gw.g()._KeyCont.players, 1);
    // The reveal starts at waypoint 25; the boot's own frame drew one.
    EXPECT_EQ(mg->pos, 26);
    EXPECT_EQ(mg->posy, 8);
    const int frames = gw.until([&] { return mg->posy == -8; });
    EXPECT_EQ(mg->pos, 40);
    // From 26 to 40 there are 14 waypoints left, one a frame, and two more frames take posy from 8
    // to -8: 16 in all.
    EXPECT_EQ(frames, 40 - 26 + 2);
    gw.frames(15);
    EXPECT_EQ(mg->posy, -8);
    // The loading counter starts only once the reveal has ended, then rises by one a frame.
    EXPECT_EQ(mg->loading, 15);
}

TEST(StartupBoot, ContinueOfferYesRestoresTheRun) {
    TempDir dir;
    // None of these is left to a new run's own values, so finding them after the boot shows that
    // they were read from the snapshot.
    save_a_run(dir.path().string(), [](test::GameWorld&, GameCont& gc, Player& p) {
        gc.rad = 12;
        p.hp = 5;
        p.ammo[1] = 40;
    });
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frames(2);
    ASSERT_TRUE(gw.world.exists<MakeGame>());
    gw.frame_with([](InputState& in) {
        in.pad_connect(true);
        in.pad_down(gp::face1);
    });
    EXPECT_FALSE(gw.world.exists<MakeGame>());
    EXPECT_FALSE(gw.world.exists<Tolvanek>());
    EXPECT_EQ(gw.uc()->continued_run, 1);
    // Exactly one of each: the restored objects must not stand beside a second set made by the
    // room.
    ASSERT_EQ(gw.world.count<GameCont>(), 1);
    ASSERT_EQ(gw.world.count<Player>(), 1);
    const GameCont& gc = *gw.world.first<GameCont>();
    EXPECT_EQ(gc.area, 1);
    EXPECT_EQ(gc.subarea, 1);
    EXPECT_EQ(gc.rad, 12);
    const Player& p = *gw.world.first<Player>();
    EXPECT_EQ(p.hp, 5);
    EXPECT_EQ(p.ammo[1], 40);
    EXPECT_EQ(p.wep, 1);
    EXPECT_EQ(gw.g()._KeyCont.players, 1);
    // The run goes on into its level; the snapshot stays for the next start.
    EXPECT_TRUE(gw.world.exists<GenCont>());
    EXPECT_TRUE(std::filesystem::exists(dir.file("gamestate.dat")));
    EXPECT_TRUE(gw.g().messages.empty());
}

TEST(StartupBoot, FailedRestoreKeepsSnapshotAsideAndRestartsTheProgram) {
    TempDir dir;
    save_a_run(dir.path().string());
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frames(2);
    ASSERT_TRUE(gw.world.exists<MakeGame>());
    // The file changes under the offer: the dispatcher finds it broken.
    write_file(dir.file("gamestate.dat"), "broken");
    // Copied as a number, because the controller itself is gone after the restart and could no
    // longer be asked.
    const InstId first_controller = gw.uc()->id;
    gw.frame_with([](InputState& in) {
        in.pad_connect(true);
        in.pad_down(gp::face1);
    });
    // The message outlives the program restart that follows it.
    const std::vector<std::string> shown = {
        "Exception handled:\n\nFailed to load gamestate:\nthe file is not one whole zlib stream of at most 4194304 "
        "bytes"};
    EXPECT_EQ(gw.host.shown, shown);
    // The broken file is moved, not deleted, with its bytes unchanged. With its old name free, the
    // next boot finds no snapshot and makes no offer, instead of failing in a circle.
    EXPECT_FALSE(std::filesystem::exists(dir.file("gamestate.dat")));
    EXPECT_EQ(read_file(dir.file("m_gamestate.dat")), "broken");
    // The program starts again from the start room, without the offer.
    gw.frames(3);
    ASSERT_NE(gw.uc(), nullptr);
    EXPECT_NE(gw.uc()->id, first_controller);
    EXPECT_TRUE(gw.world.exists<Tolvanek>());
    EXPECT_FALSE(gw.world.exists<GameCont>());
}

TEST(StartupBoot, UnreadableSnapshotIsQuarantinedAndTheBootRunsAgain) {
    TempDir dir;
    write_file(dir.file("gamestate.dat"), ""); // no snapshot reader takes an empty file
    // Unlike an unreadable save, which gets a numbered name, a new quarantined snapshot replaces
    // the older one: the file is empty at the end.
    write_file(dir.file("m_gamestate.dat"), "older quarantine");
    GameWorld gw(dir.path().string());
    gw.start();
    // Enough frames for the failed boot and the second one after it, which goes through to the
    // splash cards.
    gw.frames(4);
    EXPECT_TRUE(gw.has_message("Exception handled:\n\nFailed to load gamestate:\nthe file is empty"));
    EXPECT_FALSE(std::filesystem::exists(dir.file("gamestate.dat")));
    ASSERT_TRUE(std::filesystem::exists(dir.file("m_gamestate.dat")));
    EXPECT_EQ(read_file(dir.file("m_gamestate.dat")), "");
    EXPECT_EQ(gw.world.count<UberCont>(), 1);
    EXPECT_EQ(gw.world.room(), gw.world.room_index("romGame"));
    EXPECT_TRUE(gw.world.exists<Tolvanek>());
}

TEST(StartupBoot, ReturnToMenuShowsButtonsAtOnce) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    // The room start uses this request up: it skips cards and logo and puts up all five buttons in
    // the same frame.
    gw.uc()->want_menu = 1;
    gw.world.room_restart();
    gw.frame();
    EXPECT_EQ(gw.world.count<MainMenuButton>(), 5);
    EXPECT_FALSE(gw.world.exists<Logo>());
    EXPECT_FALSE(gw.world.exists<Tolvanek>());
    EXPECT_EQ(gw.uc()->want_menu, 0);
    // The restart must neither lose the music controller nor add a second one to it.
    EXPECT_EQ(gw.world.count<MusCont>(), 1);

    // With results asked for: the run history and its back button instead.
    gw.uc()->want_menu = 1;
    gw.uc()->show_results = 1;
    gw.world.room_restart();
    gw.frame();
    EXPECT_TRUE(gw.world.exists<DailyList>());
    EXPECT_TRUE(gw.world.exists<BackButton>());
    EXPECT_EQ(gw.uc()->show_results, 0);
    EXPECT_EQ(gw.world.count<MusCont>(), 1);
}

TEST(StartupBoot, RunningRunGetsALevelOrTheLevelUpScreen) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    // A GameCont in the world is what marks a run as going on, so the room start leads into play
    // and not to the title. It outlives room restarts, which is why gc can still be used further
    // down.
    GameCont* gc = gw.world.create<GameCont>(0, 0);
    gw.world.room_restart();
    gw.frame();
    EXPECT_TRUE(gw.world.exists<GenCont>());
    EXPECT_FALSE(gw.world.exists<LevCont>());
    EXPECT_TRUE(gw.world.exists<BackCont>());
    EXPECT_TRUE(gw.world.exists<SpiralCont>());
    EXPECT_FALSE(gw.world.exists<Tolvanek>());
    // One unspent crown point sends the same room start to the level-up screen, and level
    // generation has to wait.
    gc->crownpoints = 1;
    // A view left over from the last level would shift the level-up screen; its start must bring
    // it back to 0.
    gw.uc()->view_xview_val = 50;
    gw.world.room_restart();
    gw.frame();
    EXPECT_TRUE(gw.world.exists<LevCont>());
    EXPECT_FALSE(gw.world.exists<GenCont>());
    EXPECT_EQ(gw.uc()->view_xview_val, 0);
}

TEST(StartupBoot, ControllerClockCountsSeconds) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    gw.uc()->daily_time = 1;
    const double t0 = gw.uc()->tot_time;
    // At 30 frames a second this is three seconds. The daily time counts down from 1 and has to
    // stop at 0 instead of reaching -2.
    gw.frames(90);
    EXPECT_EQ(gw.uc()->tot_time, t0 + 3);
    EXPECT_EQ(gw.uc()->daily_time, 0);
    gw.world.room_restart();
    gw.frame();
    EXPECT_EQ(read_save(dir)["data_tot_time"], t0 + 3);
}

TEST(StartupBoot, StartRoomAgainMakesNoSecondController) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    // The controller lives on across rooms, so the boot object finds one already there and must
    // only move on to the game room.
    gw.world.room_goto(gw.world.room_index("romInit"));
    gw.frames(3);
    EXPECT_EQ(gw.world.count<UberCont>(), 1);
    EXPECT_EQ(gw.world.room(), gw.world.room_index("romGame"));
}

TEST(StartupBoot, EraseProgressKeepsTheDailySeed) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    // An unlock that the erasing has to take away, in contrast to the seed on the next line.
    gw.uc()->cgot[5] = 1;
    save_set_val(gw.world, "etc", "seed", 777);
    gw.world.room_restart();
    gw.frame();
    EXPECT_EQ(read_file(dir.file("temp")), "777\n");
    scrEraseProgress(*gw.uc());
    // The save is emptied at once and no longer holds the seed; the temp file written at the room
    // end above is what still has it.
    EXPECT_EQ(read_file(dir.file("Halvorax.sav")), "{}");
    // The program starts again in these frames, fills the empty save with defaults and puts the
    // seed back into it.
    gw.frames(3);
    ASSERT_NE(gw.uc(), nullptr);
    EXPECT_EQ(gw.uc()->cgot[5], 0);
    EXPECT_EQ(gw.uc()->cgot[1], 1);
    EXPECT_EQ(save_get_text(gw.world, "etc", "seed", ""), "777");
    // An empty object is a valid save, so the erased file must not be taken for a damaged one.
    EXPECT_FALSE(gw.has_message(kCorruptSaveMessage));
}

TEST(StartupBoot, HeadlessProgramReachesTheTitle) {
    TempDir dir;
    // The single quotes keep a folder name with spaces in one piece for the shell. 400 frames
    // cover the boot frame and the 330 of the splash cards, with no input given.
    const std::string cmd = std::string(::hvx::test::game_binary()) + " --headless --frames 400 --data-dir '" +
                            dir.path().string() + "' 2>/dev/null";
    ASSERT_EQ(std::system(cmd.c_str()), 0);
    const IniFile ini = parsed_ini(read_file(dir.file("configs.ini")));
    EXPECT_EQ(ini.get_text("Options", "OnlineFeatures"), "1");
    EXPECT_TRUE(std::regex_match(read_save(dir)["etc_name"].get<std::string>(), std::regex("Seeker[0-9]{3}")));
}
