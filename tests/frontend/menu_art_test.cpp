// The menu art's captions written into the placeholder pictures, and the
// frozen pause picture let go when the pause ends.
#include "support/build_paths.h"
#include "core/startup_harness.h"
#include "engine/gfx/placeholder.h"
#include "engine/gfx/renderer.h"
#include "frontend/menu_art.h"
#include "frontend/pause_button.h"

#include <gtest/gtest.h>

using namespace hvx;
using namespace hvx::test;

namespace {

// Boots a game with the shipped sprites and a real renderer, so the tests can compare pixels
// before and after captions are written or a picture is deleted. frames() shows what the renderer
// holds now, while placeholder() builds the plain picture anew from the sprite's data. The
// constructor ends with one frame, and the destructor detaches the renderer while the world still
// stands.
struct Drawn {
    TempDir dir;
    GameWorld gw{dir.path().string()};
    std::unique_ptr<Renderer> renderer;
    Drawn() {
        gw.use_shipped_sprites();
        renderer = std::make_unique<Renderer>(gw.sprites, ::hvx::source_assets_dir());
        renderer->attach(gw.world);
        gw.start();
        gw.frame();
    }
    ~Drawn() { renderer->detach(); }
    // Refers to the renderer's own images, so a later change to the sprite shows through; copy the
    // result to keep a state. The name has to be that of a sprite with pixels.
    const std::vector<Image>& frames(const char* name) {
        return renderer->pixels(renderer->sprite_find(name))->frames;
    }
    std::vector<Image> placeholder(const char* name) {
        return make_placeholder(*gw.sprites.get(gw.sprites.find(name)));
    }
};

bool same(const Image& a, const Image& b) {
    return a.w == b.w && a.h == b.h && a.px == b.px;
}

} // namespace

TEST(MenuArt, CaptionsAreWrittenIntoThePlaceholdersOnce) {
    Drawn d;
    const std::vector<Image> before = d.placeholder("sprPauseButtons");
    ASSERT_EQ(before.size(), 7u) << "one frame per button kind";
    bake_menu_captions(d.gw.world);
    // A copy on purpose: through a reference, the comparison after the second bake would hold the
    // pictures against themselves.
    const std::vector<Image> after = d.frames("sprPauseButtons");
    ASSERT_EQ(after.size(), 7u);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_FALSE(same(after[i], before[i])) << "frame " << i;
    EXPECT_FALSE(same(after[0], after[1])) << "each frame its own caption";
    bake_menu_captions(d.gw.world);
    for (std::size_t i = 0; i < after.size(); ++i)
        EXPECT_TRUE(same(d.frames("sprPauseButtons")[i], after[i]));
}

TEST(MenuArt, ArtThatAPackReplacedKeepsItsPixels) {
    Drawn d;
    const int spr = d.renderer->sprite_find("sprMenuButton");
    // Six equal frames, so one image, pack[0], serves to check each of them afterwards.
    std::vector<Image> pack(6, Image(96, 24, make_pixel(c_red, 255)));
    ASSERT_TRUE(d.renderer->sprite_set_frames(spr, pack, 48, 12));
    bake_menu_captions(d.gw.world);
    for (const Image& f : d.frames("sprMenuButton"))
        EXPECT_TRUE(same(f, pack[0]));
}

TEST(MenuArt, CaptionLookup) {
    Drawn d;
    World& w = d.gw.world;
    const double menu = w.sprites->find("sprMenuButton"), names = w.sprites->find("sprBigNames");
    EXPECT_EQ(scrMenuButtonName(w, menu, 0), "PLAY");
    EXPECT_EQ(scrMenuButtonName(w, menu, 5), "ACHIEVS");
    // Frames 0 to 5 have captions, so 6 is the first past the end. That, a sprite without captions
    // and a frame that is not whole all give an empty text.
    EXPECT_EQ(scrMenuButtonName(w, menu, 6), "");
    EXPECT_EQ(scrMenuButtonName(w, names, 16), "CUZ");
    EXPECT_EQ(scrMenuButtonName(w, w.sprites->find("sprPauseButtons"), 3), "CONTINUE");
    EXPECT_EQ(scrMenuButtonName(w, w.sprites->find("sprPortal"), 0), "");
    EXPECT_EQ(scrMenuButtonName(w, menu, 1.5), "");
}

TEST(PausePicture, LeavingThePauseDeletesTheFrozenPicture) {
    Drawn d;
    UberCont& uc = *d.gw.uc();
    const int pic = d.renderer->sprite_create_from_frame();
    ASSERT_GE(pic, 0);
    uc.pausespr = pic;
    uc.paused = 1;
    scrUnpause(d.gw.world);
    EXPECT_EQ(uc.pausespr, -1);
    EXPECT_FALSE(d.renderer->sprite_exists(pic));

    // The run restart lets it go too.
    const int again = d.renderer->sprite_create_from_frame();
    uc.pausespr = again;
    // The flag is acted on during the next frame, not here. `uc` is read again after the restart,
    // so the test also relies on the controller living through it.
    uc.want_restart = 1;
    d.gw.frame();
    EXPECT_EQ(uc.pausespr, -1);
    EXPECT_FALSE(d.renderer->sprite_exists(again));
}
