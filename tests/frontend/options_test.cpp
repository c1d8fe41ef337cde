// Re-applying the options: what the options screen writes into the save
// reaches the controller's fields with the start-time checks, the sound
// gains follow, and only FULLSCREEN changes the view.
#include "core/options.h"
#include "core/save.h"
#include "core/startup_harness.h"
#include "engine/audio/audio.h"
#include "frontend/options_update.h"
#include "render/mus_cont.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// Boots a game and hangs a loopback audio on its world, with two silent sounds: 1 as the current
// song and 2 as the ambience. The tests write options into the save, call scrOptionsUpdate() and
// read the controller's fields, the gains or the view. Nothing reaches a field from save_set_val()
// alone; the update has to follow it.
struct Booted {
    TempDir dir;
    GameWorld gw;
    Audio audio{AudioOutput::Loopback};
    MusCont* music = nullptr;
    explicit Booted(std::function<void(Game&)> tune = nullptr) : gw(dir.path().string(), std::move(tune)) {
        gw.start();
        gw.frame();
        Pcm quiet;
        quiet.samples.assign(100, 0);
        // One song of the volume list and the car loop that follows the ambience volume.
        SoundTable names;
        names.load_manifest_text("musThemeA 1 music\nsndCarLoop 2 generic\n");
        audio.use_table(std::move(names));
        audio.set_sound(1, quiet, "musThemeA");
        audio.set_sound(2, quiet, "sndCarLoop");
        gw.world.audio = &audio;
        music = gw.world.create<MusCont>(0, 0);
        music->song = 1;
        music->amb = 2;
    }
    // `audio` is declared after `gw` and so goes first; the world has to drop its pointer before
    // that.
    ~Booted() { gw.world.audio = nullptr; }
    UberCont& uc() { return *gw.uc(); }
};

} // namespace

TEST(Options, SaveEditsReachTheFieldsAndTheGains) {
    struct Case {
        const char* name;
        const char* section;
        const char* key;
        Value value;
        // A pointer to a member, so that one loop can check a different field in each row.
        double ProgressFields::*field;
        double want;
    };
    using P = ProgressFields;
    // Values out of range are not treated alike: music at 1.5 is cut to 1, master at 1.5 is kept,
    // and side art at 9 or 2.5 falls back to 1. The sfx key has two rows because it feeds two
    // fields. The crosshair row saves 5 and expects the field to stay at 0.
    const Case cases[] = {
        {"music", "options", "music", 0.25, &P::opt_musvol, 0.25},
        {"music above 1", "options", "music", 1.5, &P::opt_musvol, 1},
        {"ambience sets both", "options", "sfx", 0.5, &P::opt_ambvol, 0.5},
        {"ambience sets both", "options", "sfx", 0.5, &P::opt_sfxvol, 0.5},
        {"master above 1 is kept", "options", "sound", 1.5, &P::opt_sndvol, 1.5},
        {"particles above 1 read as on", "visual", "particles", 2, &P::opt_prtcls, 0},
        {"boss intros", "visual", "bossintro", 0, &P::opt_bossintro, 0},
        {"side art in range", "options", "sideart", 8, &P::opt_sideart, 8},
        {"side art out of range", "options", "sideart", 9, &P::opt_sideart, 1},
        {"side art not whole", "options", "sideart", 2.5, &P::opt_sideart, 1},
        {"a text is no number", "visual", "hud", "off", &P::opt_hud, 1},
        {"crosshair stays the screen's", "visual", "crosshair", 5, &P::opt_crosshair, 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Booted b;
        save_set_val(b.gw.world, c.section, c.key, c.value);
        scrOptionsUpdate(b.uc());
        EXPECT_EQ(b.uc().*c.field, c.want);
    }
    Booted b;
    save_set_val(b.gw.world, "options", "music", 0.25);
    save_set_val(b.gw.world, "options", "sfx", 0.5);
    save_set_val(b.gw.world, "options", "sound", 1.5);
    // One update carries the three volumes through. The master field keeps 1.5, as its row above
    // shows, so the gain of 1 comes from a later limit.
    scrOptionsUpdate(b.uc());
    EXPECT_DOUBLE_EQ(b.audio.sound_gain(1), 0.25);
    EXPECT_DOUBLE_EQ(b.audio.sound_gain(2), 0.5);
    EXPECT_DOUBLE_EQ(b.audio.master_gain(), 1) << "the volume code limits the master gain";
}

TEST(Options, ASaveWithoutOptionsGivesTheDefaults) {
    Booted b;
    // Both fields are first moved off their defaults, so the checks fail if the update leaves them
    // as they are.
    b.uc().opt_bossintro = 0;
    b.uc().opt_musvol = 0.3;
    scrOptionsUpdate(b.uc());
    EXPECT_EQ(b.uc().opt_bossintro, 1);
    EXPECT_EQ(b.uc().opt_musvol, 1);
    EXPECT_EQ(b.uc().opt_controls_scale, 0.5);
    EXPECT_EQ(b.uc().opt_pausebutton, 0) << "the desktop's default";
}

TEST(Options, OnlyFullscreenResizesTheView) {
    // The display size is set through `tune`, ahead of the start, because the view has its wide
    // size by the time the boot is over.
    Booted b([](Game& g) { g.platform.display_w = 1920, g.platform.display_h = 1080; });
    World& w = b.gw.world;
    ASSERT_EQ(w.view_w, 428) << "the wide view of a 16:9 display";
    save_set_val(w, "visual", "hud", 0);
    b.uc().ideal_width = -1; // marks whether the view size was applied again
    scrOptionsUpdate(b.uc());
    EXPECT_EQ(b.uc().ideal_width, -1) << "another option leaves the view alone";
    // The marker of -1 is still in place, so the 320 found in ideal_width below must come from
    // this second update.
    save_set_val(w, "visual", "resolution", 0);
    scrOptionsUpdate(b.uc());
    EXPECT_EQ(w.view_w, 320);
    EXPECT_EQ(b.uc().ideal_width, 320);
}

TEST(Options, APackOnlyLanguageStaysSaved) {
    Booted b;
    save_set_val(b.gw.world, "etc", "language", "xx");
    // The choice lives on in the field and in the save; only the locale in use falls back, so the
    // two may differ.
    scrOptionsUpdate(b.uc());
    EXPECT_EQ(b.uc().opt_language, "xx");
    EXPECT_EQ(save_get_text(b.gw.world, "etc", "language", ""), "xx") << "the choice is not forgotten";
    EXPECT_EQ(b.gw.g().locale_code, "en") << "shown in the fallback meanwhile";
}

TEST(Options, TheStartTimeLoadReadsTheSameTable) {
    // Booted is not used here because it starts the game in its constructor, and this save has to
    // be on disk before the start. Its keys join section and name: options_music is music in
    // section options.
    TempDir dir;
    write_file(dir.file("Halvorax.sav"),
               R"({"options_music":1.5,"visual_particles":2,"visual_crosshair":5,"options_sideart":12})");
    GameWorld gw(dir.path().string());
    gw.start();
    gw.frame();
    EXPECT_EQ(gw.uc()->opt_musvol, 1);
    EXPECT_EQ(gw.uc()->opt_prtcls, 0);
    EXPECT_EQ(gw.uc()->opt_crosshair, 5) << "read at start";
    EXPECT_EQ(gw.uc()->opt_sideart, 1);
    // Guards the shared table: a row added without a field is reported by its key.
    for (const OptionRow& r : kOptionRows)
        EXPECT_NE(r.field, nullptr) << r.key.section << "_" << r.key.name;
}
