// Resource packs read at start-up from a real data folder: records, log
// lines, the replacement tables and the report of a broken local pack.
#include "core/localisation.h"
#include "modding/console.h"
#include "modding/pack_world.h"
#include "run/run_globals.h"

#include <gtest/gtest.h>

namespace hvx::test {
namespace {

// Returns a pointer into the list that packs() gives, so use it before the packs are loaded again.
// An unknown id gives null; the callers here read through the result unchecked, so they must ask
// for folders they have put.
const Resourcepack* find_pack(PackWorld& p, const std::string& id) {
    for (const auto& r : p.packs())
        if (r.id == id) return &r;
    return nullptr;
}

TEST(PackLoading, EmptyDirectoryListsNothing) {
    PackWorld p;
    p.boot();
    EXPECT_TRUE(p.packs().empty());
    // The packs' folder itself exists after boot even though this test put nothing in it.
    EXPECT_TRUE(std::filesystem::is_directory(p.pack("")));
    EXPECT_EQ(p.g().console_active, 0);
}

TEST(PackLoading, MetadataFillsTheRecord) {
    PackWorld p;
    // The .keep file is there only to create the folder, leaving a pack with no meta.json.
    p.put("a_missing", "usersprites/.keep", "");
    p.put("b_malformed", "meta.json", "{\"name\": ");
    p.put("c_good", "meta.json", "{\n  \"name\": \"Good\",\n  \"descriptionShort\": \"short\"\n}");
    // The presence of disable.d is enough, as its content is empty. The pack still gets a record,
    // making five in all, but it is inactive and its sound is not used.
    p.put("d_off", "disable.d", "");
    p.put_sound("d_off", "sndUiClick.ogg");
    p.put("e_downloaded", "githubdata.json", "{oops");
    p.boot();
    ASSERT_EQ(p.packs().size(), 5u);
    // Ascending byte order of the folder names.
    EXPECT_EQ(p.packs()[0].id, "a_missing");
    EXPECT_EQ(p.packs()[4].id, "e_downloaded");

    const Resourcepack* missing = find_pack(p, "a_missing");
    EXPECT_EQ(missing->name, "a_missing");
    EXPECT_EQ(missing->descriptionShort, "[!] meta.json is missing");
    EXPECT_EQ(find_pack(p, "b_malformed")->descriptionShort, "[!!!] meta.json is malformed");
    const Resourcepack* good = find_pack(p, "c_good");
    EXPECT_EQ(good->name, "Good");
    EXPECT_EQ(good->descriptionShort, "short");
    EXPECT_EQ(good->description, "");
    EXPECT_EQ(good->path, p.pack("c_good") + "/");
    EXPECT_TRUE(good->local);
    EXPECT_EQ(find_pack(p, "d_off")->active, 0);
    EXPECT_FALSE(p.replaced("sndUiClick"));
    const Resourcepack* dl = find_pack(p, "e_downloaded");
    // Having a githubdata.json makes the pack a downloaded one even when it cannot be parsed; info
    // is then simply empty.
    EXPECT_FALSE(dl->local);
    EXPECT_TRUE(dl->info.empty());
    // The last pack's lines; no loader failed, so nothing is reported.
    EXPECT_EQ(p.log().front(), "Loading pack \"e_downloaded\"");
    // A yellow line is a warning. Neither missing nor malformed metadata opens the console, as the
    // last check shows.
    EXPECT_EQ(p.g().console_log.colours()[1], log_colour::yellow);
    EXPECT_EQ(p.g().console_active, 0);
}

TEST(PackLoading, AssetsOfActivePacksLaterPacksWin) {
    PackWorld p;
    // Colours are merged by key: p2 comes later and takes "1" over, while "3", which it does not
    // mention, stays as p1 gave it.
    p.put("p1", "areacolors.json", R"({"1": [10, 20, 30], "3": [1, 2, 3]})");
    p.put("p2", "areacolors.json", R"({"1": [200, 100, 50]})");
    // The numbers are written as strings on purpose: they must come through as they are, not
    // turned into numbers.
    p.put("p2", "shadowcolors.json", R"({"1": ["4", "5", "6"]})");
    p.put_sound("p1", "mus1B.ogg");
    // Upper-case extensions are accepted for sounds and languages alike, and mus1B.ogg is found as
    // mus1b.
    p.put_sound("p1", "musThemeB.OGG");
    p.put("p1", "localizations/xx.loc", R"({"PLAY": "JOUE"})");
    p.put("p2", "localizations/en.LOC", "{\"PLAY\":\n \"GO\"}");
    p.boot();
    const Value& area = run_globals(p.w()).customareacolors;
    EXPECT_EQ(area["1"], Value::parse("[200, 100, 50]"));
    EXPECT_EQ(area["3"], Value::parse("[1, 2, 3]"));
    EXPECT_EQ(run_globals(p.w()).customshadowcolors["1"], Value::parse(R"(["4", "5", "6"])"));
    EXPECT_TRUE(p.replaced("mus1b"));
    EXPECT_TRUE(p.replaced("musThemeB"));
    // An unknown language file adds a language, while one for an existing language replaces single
    // texts in it.
    EXPECT_TRUE(p.uc().AllLocales.contains("xx"));
    EXPECT_EQ(loc(p.w(), "PLAY"), "GO");
    EXPECT_EQ(p.g().console_active, 0);
}

// One way to spoil a pack: write puts the damage into the folder "bad", and line is the text the
// log must end with. An empty line means the text is not fixed, and only the red colour of the
// last entry is checked.
struct Broken {
    const char* what;
    std::function<void(PackWorld&)> write;
    const char* line;
};

TEST(PackLoading, FailuresLogTheirLineAndLocalPacksAreReported) {
    const Broken cases[] = {
        {"unknown sound", [](PackWorld& p) { p.put_sound("bad", "sndNoSuchSound.ogg"); },
         "!!! Unable to find sound in game:  sndNoSuchSound.ogg"},
        {"broken sound", [](PackWorld& p) { p.put("bad", "usersounds/sndUiClick.ogg", "not an ogg"); },
         "!!! Unable to create audio stream for sndUiClick.ogg"},
        {"broken colours", [](PackWorld& p) { p.put("bad", "areacolors.json", "[1, 2"); }, ""},
        {"broken language", [](PackWorld& p) { p.put("bad", "localizations/en.loc", "{"); }, ""},
    };
    for (const Broken& c : cases) {
        SCOPED_TRACE(c.what);
        // The same damage is tried in a local and a downloaded pack; only the local one may open
        // the console.
        for (const bool downloaded : {false, true}) {
            PackWorld p;
            c.write(p);
            if (downloaded) p.put("bad", "githubdata.json", R"({"repo": "o/bad"})");
            // "good" sorts after "bad", so it is loaded last. Without a report its lines are the
            // ones left in the log, which is what the downloaded case expects.
            p.put("good", "meta.json", R"({"name": "fine"})");
            p.boot();
            ASSERT_EQ(p.packs().size(), 2u);
            const auto log = p.log();
            if (downloaded) {
                EXPECT_EQ(p.g().console_active, 0);
                EXPECT_EQ(log.front(), "Loading pack \"good\"");
            } else {
                // The broken pack's own lines, though a good pack came after it.
                EXPECT_EQ(p.g().console_active, 1);
                EXPECT_TRUE(p.w().exists<Console>());
                EXPECT_EQ(log.front(), "Loading pack \"bad\"");
                if (*c.line) EXPECT_EQ(log.back(), c.line);
                else EXPECT_EQ(p.g().console_log.colours().back(), log_colour::red);
            }
        }
    }
}

TEST(PackLoading, ReadOnlyReportClosesOnAClick) {
    PackWorld p;
    p.put_sound("bad", "sndNoSuchSound.ogg");
    p.boot();
    // Must hold before the click, or the closed console afterwards would prove nothing.
    ASSERT_EQ(p.g().console_active, 1);
    p.gw->click(10, 10);
    EXPECT_EQ(p.g().console_active, 0);
}

TEST(PackLoading, PhonesShowTheReportAsAMessage) {
    PackWorld p;
    p.put_sound("bad", "sndNoSuchSound.ogg");
    p.boot();
    p.g().load.pc_build = 0;
    // Boot has already loaded the packs once, so they are loaded again after pc_build is cleared
    // to have the failure reported the phone's way.
    load_resourcepacks(p.uc());
    // Stops the test here if no message was shown, since back() on an empty list is undefined.
    ASSERT_FALSE(p.gw->host.shown.empty());
    // Searching backwards from position 0 can match only at the start, so this checks the
    // message's beginning and leaves the lines after it open.
    EXPECT_EQ(p.gw->host.shown.back().rfind("Something went wrong:\n\nLoading pack \"bad\"\n", 0), 0u);
}

} // namespace
} // namespace hvx::test
