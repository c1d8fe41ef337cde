// Language files, the language choice and the lookups.
#include "core/game.h"
#include "core/localisation.h"
#include "core/save.h"
#include "core/startup_harness.h"
#include "core/uber_cont.h"

#include <gtest/gtest.h>

using namespace hvx;
using test::GameWorld;
using test::TempDir;
using test::write_file;

namespace {
// A game whose shipped language files are those of `dir`/localizations.
std::function<void(Game&)> locales_in(const TempDir& dir, std::string system = "en") {
    return [&dir, system](Game& g) {
        g.platform.locale_dir = dir.file("localizations");
        g.platform.system_language = system;
    };
}
} // namespace

TEST(StartupLocale, ShippedEnglishShowsItsKeys) {
    TempDir dir;
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    EXPECT_EQ(loc(gw.world, "@sCONTINUE?@w"), "@sCONTINUE?@w");
    EXPECT_EQ(loc(gw.world, "@rNOT A KEY@w"), "@rNOT A KEY@w");
    EXPECT_EQ(save_get_text(gw.world, "etc", "language", ""), "en");
}

TEST(StartupLocale, LocFileAddsItsLanguageAndABrokenOneIsSkipped) {
    TempDir dir;
    write_file(dir.file("localizations/de.loc"), "{\"YES\": \"JA\",\n \"NOT ENOUGH %\": \"ZU WENIG %\"}\n");
    write_file(dir.file("localizations/xx.loc"), "{\"YES\": ");
    write_file(dir.file("localizations/yy.loc"), "{\"YES\": " + std::string(100000, '[') + std::string(100000, ']') + "}");
    write_file(dir.file("localizations/notes.txt"), "{}");
    write_file(dir.file("Halvorax.sav"), R"({"etc_language":"de"})");
    GameWorld gw(dir.path().string(), locales_in(dir));
    gw.start();
    gw.frame();
    const Value& all = gw.uc()->AllLocales;
    EXPECT_TRUE(all.contains("de"));
    EXPECT_TRUE(all.contains("en"));
    EXPECT_FALSE(all.contains("xx"));
    EXPECT_FALSE(all.contains("yy"));
    EXPECT_FALSE(all.contains("notes.txt"));
    EXPECT_EQ(loc(gw.world, "YES"), "JA");
    EXPECT_EQ(loc_sfmt(gw.world, "NOT ENOUGH %", {"SHELLS"}), "ZU WENIG SHELLS");
    EXPECT_EQ(gw.uc()->opt_language, "de");
}

TEST(StartupLocale, SavedLanguageWithABrokenFileFallsBackToEnglish) {
    TempDir dir;
    write_file(dir.file("localizations/xx.loc"), "not json");
    write_file(dir.file("Halvorax.sav"), R"({"etc_language":"xx"})");
    GameWorld gw(dir.path().string(), locales_in(dir));
    gw.start();
    gw.frame();
    EXPECT_EQ(loc(gw.world, "YES"), "YES");
    EXPECT_EQ(gw.uc()->opt_language, "en");
    EXPECT_EQ(save_get_text(gw.world, "etc", "language", ""), "en");
}

TEST(StartupLocale, NoChoiceYetTakesTheSystemLanguage) {
    TempDir dir;
    write_file(dir.file("localizations/ru.loc"), R"({"YES":"ДА"})");
    GameWorld gw(dir.path().string(), locales_in(dir, "ru"));
    gw.start();
    gw.frame();
    EXPECT_EQ(loc(gw.world, "YES"), "ДА");
    EXPECT_EQ(save_get_text(gw.world, "etc", "language", ""), "ru");
}

TEST(StartupLocale, LanguageOnlyAPackProvidesIsKeptAndApplied) {
    // Start-up chooses the language again once the packs are in. The pack
    // loader does not read pack folders yet, so its part is played here:
    // the pack's tables, then the second choice, with the saved language.
    TempDir dir;
    write_file(dir.file("pack/localizations/pt.loc"), R"({"YES":"SIM"})");
    write_file(dir.file("pack/localizations/ru.loc"), R"({"NO":"НЕТ"})");
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    UberCont& uc = *gw.uc();
    EXPECT_EQ(load_custom_locales(uc, dir.file("pack/localizations")), 0); // none failed
    scrLanguageSet(uc, Value("pt"), true);
    EXPECT_EQ(loc(gw.world, "YES"), "SIM");
    EXPECT_EQ(game(gw.world).locale_code, "pt");
    // The pack's new language is offered too.
    EXPECT_TRUE(uc.AllLocales.contains("ru"));

    // Without the pack the choice falls back, and that is stored.
    TempDir other;
    write_file(other.file("Halvorax.sav"), R"({"etc_language":"pt"})");
    GameWorld plain(other.path().string());
    plain.start();
    plain.frame();
    EXPECT_EQ(loc(plain.world, "YES"), "YES");
    EXPECT_EQ(save_get_text(plain.world, "etc", "language", ""), "en");
}

TEST(StartupLocale, PackTablesMergeLaterEntriesWinning) {
    TempDir dir;
    write_file(dir.file("localizations/de.loc"), R"({"YES":"JA","NO":"NEIN"})");
    write_file(dir.file("pack/de.loc"), R"({"YES":"JAWOHL"})");
    write_file(dir.file("pack/bad.loc"), "{");
    write_file(dir.file("Halvorax.sav"), R"({"etc_language":"de"})");
    GameWorld gw(dir.path().string(), locales_in(dir));
    gw.start();
    gw.frame();
    EXPECT_EQ(load_custom_locales(*gw.uc(), dir.file("pack")), 1);
    // The current table is the live one: pack entries show at once.
    EXPECT_EQ(loc(gw.world, "YES"), "JAWOHL");
    EXPECT_EQ(loc(gw.world, "NO"), "NEIN");
}

TEST(StartupLocale, FormatFillsPlaceholdersInTurn) {
    World w; // no controller, no table: the key itself
    EXPECT_EQ(loc_sfmt(w, "LEVEL %!", {"4"}), "LEVEL 4!");
    EXPECT_EQ(loc_sfmt(w, "LEVEL %!", {}), "LEVEL %!");
    EXPECT_EQ(loc_sfmt(w, "% OF %", {"1"}), "1 OF %");
    EXPECT_EQ(loc_sfmt(w, "% OF %", {"50%", "X"}), "50X OF %");
    EXPECT_EQ(loc_sfmt(w, "%", {"a", "b", "c"}), "a");
}
