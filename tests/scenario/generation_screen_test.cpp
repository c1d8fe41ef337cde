// The generation screen of a whole game, drawn by the real renderer while
// the first level of a run is built.
#include "core/startup_harness.h"
#include "engine/gfx/renderer.h"
#include "engine/launch.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "render/spiral_cont.h"
#include "support/game_process.h"
#include "support/rendered_game.h"
#include "world/chest_base.h"

#include <gtest/gtest.h>

#include <algorithm>

using namespace hvx;
using hvx::test::GameWorld;
using hvx::test::TempDir;
using hvx::test::write_file;

namespace {

struct Shown {
    std::string text; // what the generator says it shows
    Image heading;    // the band of the frame the heading is drawn in
};

// Runs the first level's generation with a renderer; the frames it drew.
std::vector<Shown> generation_frames(const std::string& heading_translation) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    const std::string assets = find_assets_dir(LaunchOptions{});
    SpriteTable sprites;
    EXPECT_TRUE(sprites.load_manifest(assets + "/sprites.txt"));
    GameWorld gw(dir.path().string(), nullptr, 5);
    gw.world.sprites = &sprites;
    Renderer renderer(sprites, assets); // after the world, so it detaches first
    renderer.attach(gw.world);
    gw.start();
    gw.frame();
    if (!heading_translation.empty()) gw.uc()->AllLocales["en"]["GENERATING..."] = heading_translation;
    gw.start_run();
    // The heading alone: the tunnel's rings would pass over it.
    gw.world.destroy_all(SpiralCont::static_type(), false);
    gw.world.destroy_all(Spiral::static_type(), false);
    std::vector<Shown> shown;
    auto band = [&] {
        const Image& f = renderer.frame();
        return f.crop(0, f.h / 2 - 56, f.w, 18);
    };
    // The room entry that made the generator drew nothing; each later frame
    // draws it. The last entry is the first frame without it.
    while (gw.world.exists<GenCont>() && shown.size() < kMaxGenerationFrames) {
        gw.frame();
        const GenCont* gen = gw.world.first<GenCont>();
        shown.push_back({gen ? gen->progress_text() : "", band()});
    }
    return shown;
}

int grey_pixels(const Image& img) {
    const Pixel grey = make_pixel(make_colour_rgb(125, 131, 141), 255);
    return static_cast<int>(std::count(img.px.begin(), img.px.end(), grey));
}

} // namespace

TEST(GenerationScreen, TheHeadingAndItsPercentageAreDrawnAndGrowWithTheLevel) {
    const struct {
        const char* translation;
        const char* heading;
    } cases[] = {{"", "GENERATING... "}, {"ERZEUGE...", "ERZEUGE... "}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.heading);
        const std::vector<Shown> shown = generation_frames(c.translation);
        ASSERT_GE(shown.size(), 3u);
        int changes = 0;
        for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
            EXPECT_TRUE(shown[i].text.starts_with(c.heading)) << shown[i].text;
            EXPECT_GT(grey_pixels(shown[i].heading), 20) << "frame " << i << ": " << shown[i].text;
            if (i > 0 && shown[i].text != shown[i - 1].text) {
                ++changes;
                EXPECT_NE(shown[i].heading.px, shown[i - 1].heading.px) << shown[i].text;
            }
        }
        EXPECT_GE(changes, 2) << "the percentage grows while the floors are laid";
        EXPECT_TRUE(shown[shown.size() - 2].text.ends_with("%"));
        EXPECT_EQ(grey_pixels(shown.back().heading), 0) << "the heading goes with the generator";
    }
}

namespace hvx::test {
namespace {

TEST(GenerationScreen, NothingOfTheLevelShowsThroughIt) {
    RenderedGame g(R"({"game_tutorial":0})");
    g.gw.start_run();
    World& w = g.w();
    // Population has made the chests; the generator is still there.
    ASSERT_GE(g.gw.until([&] { return w.exists<GenCont>() && w.exists<chestprop>(); }, kMaxGenerationFrames), 0);
    const double cx = w.view_x + w.view_w / 2, cy = w.view_y + w.view_h / 2;
    int moved = 0;
    w.with<chestprop>([&](chestprop& c) {
        c.x = cx - 40 + 20 * (moved++ % 5);
        c.y = cy;
    });
    w.with<Player>([&](Player& p) { p.x = cx, p.y = cy + 20; });

    // The spiral draws on the runtime's random source: each drawing starts
    // from the same state.
    const RuntimeRandom rand = w.rand;
    auto draw = [&] {
        w.rand = rand;
        w.draw_frame();
        return g.frame();
    };
    const Image shown = draw();
    w.with<chestprop>([](chestprop& c) { c.visible = false; });
    w.with<Player>([](Player& p) { p.visible = false; });
    EXPECT_TRUE(draw().px == shown.px) << "a chest or player shows through the generation screen";
    // Without the screen they would show: the test sees them.
    w.with<chestprop>([](chestprop& c) { c.visible = true; });
    w.with<GenCont>([](GenCont& gen) { gen.visible = false; });
    EXPECT_FALSE(draw().px == shown.px);
}

// The captain's office is laid whole in the generator's first frame; its
// floors and walls must not cover the screen.
TEST(GenerationScreen, TheCaptainsOfficeShowsItsHeadingWhileItIsBuilt) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    const std::string shot = dir.file("gen.png");
    const auto r = run_game_process("--headless --start-run 1 --area 106 --subarea 3 --seed 3 --frames 4 "
                                    "--screenshot-at 4 " + quote(shot) + " --data-dir " + quote(dir.path().string()));
    ASSERT_EQ(r.exit_code, 0) << r.output;
    const auto img = load_png(shot);
    ASSERT_TRUE(img);
    EXPECT_GT(grey_pixels(img->crop(0, img->h / 2 - 56, img->w, 18)), 20) << "no heading over the office";
}

} // namespace
} // namespace hvx::test
