#include "support/build_paths.h"
#include "engine/gfx/font_table.h"
#include "engine/gfx/placeholder.h"
#include "engine/gfx_fixture.h"
#include "engine/types.h"
#include "engine/world.h"

#include <cstdio>
#include <cstdlib>

namespace hvx {

// Draws itself, then a marker in the overlay.
class GfxProbe : public Instance {
    HVX_OBJECT(GfxProbe, Instance)
public:
    void drawGui() override {
        Renderer& r = *world().renderer;
        r.draw_set_colour(c_lime);
        r.draw_rectangle(0, 0, 0, 0, false);
        if (grow) {
            world().gui_w *= 2;
            world().gui_h *= 2;
            r.draw_rectangle(2, 0, 2, 0, false);
        }
    }
    bool grow = false;
};
HVX_REGISTER(GfxProbe)

// Overrides no handler at all, as a placed floor tile does.
class GfxPlain : public Instance {
    HVX_OBJECT(GfxPlain, Instance)
};
HVX_REGISTER(GfxPlain)

// Only its creation, which picks its sprite.
class GfxDressed : public Instance {
    HVX_OBJECT(GfxDressed, Instance)
public:
    void create() override { sprite_index = 2; }
};
HVX_REGISTER(GfxDressed)

} // namespace hvx

namespace hvx::test {

class GfxFrame : public GfxTest {
protected:
    void SetUp() override {
        GfxTest::SetUp();
        world = std::make_unique<World>(&table);
        world->add_room({"romTest", nullptr});
        world->view_w = world->gui_w = 8;
        world->view_h = world->gui_h = 6;
        r->attach(*world);
        world->start(0);
    }
    void TearDown() override {
        r->detach();
        GfxTest::TearDown();
    }
    std::unique_ptr<World> world;
};

TEST_F(GfxFrame, InstancesDrawRelativeToTheCamera) {
    set_sprite(2, 2, 2, {kRed, kRed, kRed, kRed}, 1, 1);
    auto* p = world->create<GfxProbe>(105, 203);
    p->sprite_index = 2;
    world->view_x = 100;
    world->view_y = 200;
    world->step_frame();
    const Image& f = r->frame();
    ASSERT_EQ(f.w, 8);
    EXPECT_EQ(f.at(4, 2), kRed);
    EXPECT_EQ(f.at(5, 3), kRed);
    EXPECT_EQ(f.at(6, 3), kBlack);
    EXPECT_EQ(f.at(0, 0), kGreen); // the overlay pass came after
    EXPECT_EQ(r->view_image().at(0, 0), kBlack);
}

TEST_F(GfxFrame, TheDefaultDrawShowsTheSprite) {
    set_sprite(2, 2, 2, {kRed, kRed, kRed, kRed});
    struct Case {
        const char* what;
        const TypeInfo& type;
        double sprite; // -2: the type's own choice
        bool visible, lit;
    };
    const Case cases[] = {
        {"no handler of its own", GfxPlain::static_type(), 2, true, true},
        {"only a creation", GfxDressed::static_type(), -2, true, true},
        {"invisible", GfxPlain::static_type(), 2, false, false},
        {"no sprite", GfxPlain::static_type(), -1, true, false},
    };
    for (const Case& c : cases) {
        Instance* i = world->create_instance(c.type, 3, 2);
        if (c.sprite != -2) i->sprite_index = c.sprite;
        i->visible = c.visible;
        world->step_frame();
        const Image& f = r->frame();
        EXPECT_EQ(f.at(3, 2) == kRed, c.lit) << c.what;
        EXPECT_EQ(f.at(4, 3) == kRed, c.lit) << c.what;
        EXPECT_EQ(f.at(5, 2), kBlack) << c.what;
        i->instance_destroy(false);
    }
}

// The darkness composite: a view-size mask drawn at the camera position
// with the mask mode lands exactly on the view.
TEST_F(GfxFrame, ViewSizeSurfaceAtTheCameraCoversTheView) {
    world->view_x = 10016;
    world->view_y = 9990;
    r->begin_world(world->view_x, world->view_y, 8, 6);
    r->draw_set_colour(c_white);
    r->draw_rectangle(10016, 9990, 10023, 9995, false);
    const int mask = r->surface_create_view();
    ASSERT_EQ(r->surface_get_width(mask), 8);
    ASSERT_TRUE(r->surface_set_target(mask));
    r->draw_clear(c_white);
    r->draw_set_colour(make_colour_rgb(128, 128, 128));
    r->draw_rectangle(0, 0, 3, 5, false);
    r->draw_set_colour(c_black);
    r->draw_rectangle(0, 0, 1, 5, false);
    r->surface_reset_target();
    r->draw_set_blend_mode(BlendMode::InvMultiply);
    r->draw_surface(mask, world->view_x, world->view_y);
    r->draw_set_blend_mode(BlendMode::Normal);
    const Image& v = r->view_image();
    EXPECT_EQ(v.at(0, 3), kWhite);                // black: fully lit
    EXPECT_EQ(v.at(2, 3), rgba(127, 127, 127));   // grey: half
    EXPECT_EQ(v.at(7, 5), kBlack);                // white: dark
}

TEST_F(GfxFrame, OverlayLetterboxesTheView) {
    world->gui_w = 16; // twice as wide as tall compared with the view
    world->gui_h = 6;
    set_sprite(2, 1, 1, {kRed});
    auto* p = world->create<GfxProbe>(0, 0);
    p->sprite_index = 2;
    world->step_frame();
    const Image& f = r->frame();
    ASSERT_EQ(f.w, 16);
    // The 8-wide view sits in the middle; the bands are black and the overlay reaches them.
    EXPECT_EQ(f.at(4, 0), kRed);
    EXPECT_EQ(f.at(0, 0), kGreen);
    EXPECT_EQ(f.at(1, 0), kBlack);
}

// A frame that draws nothing in the world reuses the view's last clear:
// what an earlier frame drew must not show through, and a new background
// colour or a drawing after empty frames must.
TEST(GfxEmptyFrames, NothingDrawnShowsOnlyTheCurrentBackground) {
    SpriteTable none;
    Renderer r(none, ::hvx::source_assets_dir());
    auto frame = [&](bool draw, int background) {
        r.set_background_colour(background);
        r.begin_world(0, 0, 8, 6);
        if (draw) {
            r.draw_set_colour(c_lime);
            r.draw_rectangle(1, 1, 2, 2, false);
        }
        r.begin_overlay(8, 6);
        r.end_frame();
        return std::pair{r.frame().at(1, 1), r.frame().at(5, 5)};
    };
    const Pixel black = make_pixel(c_black, 255), lime = make_pixel(c_lime, 255), red = make_pixel(c_red, 255);
    EXPECT_EQ(frame(true, c_black), std::pair(lime, black));
    EXPECT_EQ(frame(false, c_black), std::pair(black, black));
    EXPECT_EQ(frame(false, c_black), std::pair(black, black));
    EXPECT_EQ(frame(false, c_red), std::pair(red, red));
    EXPECT_EQ(r.view_image().at(1, 1), red);
    EXPECT_EQ(frame(true, c_red), std::pair(lime, red));
    EXPECT_EQ(frame(false, c_red), std::pair(red, red));
}

TEST_F(GfxFrame, OverlayThatGrowsKeepsWhatWasDrawn) {
    auto* p = world->create<GfxProbe>(0, 0);
    p->grow = true;
    world->step_frame();
    const Image& f = r->frame();
    ASSERT_EQ(f.w, 16);
    ASSERT_EQ(f.h, 12);
    // The first marker, drawn at the old size, now covers 2 x 2 pixels; the
    // second, drawn at the new size, one pixel.
    EXPECT_EQ(f.at(0, 0), kGreen);
    EXPECT_EQ(f.at(1, 1), kGreen);
    EXPECT_EQ(f.at(2, 0), kGreen);
    EXPECT_EQ(f.at(3, 0), kBlack);
    // Back at the old size, overlay coordinates map onto the larger frame.
    p->grow = false;
    world->gui_w = 8;
    world->gui_h = 6;
    world->step_frame();
    EXPECT_EQ(r->frame().w, 8);
}

// A fixed scene through every kind of drawing; its digest must not move
// unless the renderer's output is changed on purpose.
std::uint64_t draw_scene(Renderer& r) {
    r.begin_world(3.5, 2, 96, 64);
    r.draw_sprite_ext(0, 0, 20, 20, 3, -2, 30, c_white, 1);
    r.draw_sprite_ext(1, 1.7, 50, 30, 4, 4, 0, make_colour_rgb(255, 128, 0), 0.5);
    r.draw_set_blend_mode(BlendMode::Add);
    r.draw_circle(60, 40, 9, false);
    r.draw_set_blend_mode(BlendMode::Normal);
    r.draw_set_colour(c_aqua);
    r.draw_circle_part(30, 40, 10, 3, 0.6);
    r.draw_line_width(5, 60, 90, 5, 2);
    r.begin_overlay(96, 64);
    r.draw_set_font(font_find("fntL"));
    r.draw_set_halign(HAlign::Centre);
    r.draw_text_transformed(48, 50, "HELLO ПРИВІТ", 1, 1, 10);
    r.end_frame();
    return image_digest(r.frame());
}

TEST_F(GfxFrame, FixedSceneDigestIsStable) {
    SpriteTable t;
    t.load_manifest_text("sprPlayer 0 2 16 16 8 8 3 3 12 12 player\n"
                         "sprFx 1 3 12 12 6 6 0 0 11 11 effect\n");
    Renderer a(t, ::hvx::source_assets_dir()), b(t, ::hvx::source_assets_dir());
    const std::uint64_t da = draw_scene(a);
    EXPECT_EQ(da, draw_scene(b));
    EXPECT_EQ(da, 0x5b1171a5e78dffceULL) << std::hex << da;
}

TEST(GfxPlaceholders, EveryCategoryDrawsDeterministically) {
    const char* cats[] = {"player", "enemy",  "boss",   "shot", "wall", "floor", "walltop", "pickup", "chest",
                          "prop",   "effect", "corpse", "weapon", "interface", "mask", "icon", "font", "decal", "portrait",
                          "ring", "backing", "oddity"};
    for (const char* c : cats) {
        SpriteInfo s;
        s.name = std::string("spr") + c;
        s.frames = 3;
        s.width = 24, s.height = 20;
        s.bbox_left = 4, s.bbox_top = 3, s.bbox_right = 19, s.bbox_bottom = 17;
        s.category = c;
        const auto a = make_placeholder(s), b = make_placeholder(s);
        ASSERT_EQ(a.size(), 3u) << c;
        int ink = 0;
        for (Pixel p : a[0].px) ink += pixel_a(p) > 0;
        EXPECT_GE(ink, 10) << c;
        for (std::size_t i = 0; i < a.size(); ++i) EXPECT_EQ(image_digest(a[i]), image_digest(b[i])) << c;
    }
    // Characters differ from each other.
    SpriteInfo p1, p2;
    p1.name = "sprMutant1Idle", p2.name = "sprMutant2Idle";
    p1.category = p2.category = "player";
    EXPECT_NE(image_digest(make_placeholder(p1)[0]), image_digest(make_placeholder(p2)[0]));
}

// Rings are scaled up far and drawn many times over each other: a thin
// circle that lets what lies behind show through.
TEST(GfxPlaceholders, ARingIsAThinSeeThroughCircle) {
    SpriteInfo s;
    s.name = "sprSpiral";
    s.frames = 2;
    s.width = s.height = 32;
    s.category = "ring";
    const auto frames = make_placeholder(s);
    ASSERT_EQ(frames.size(), 2u);
    const Image& f = frames[0];
    int ink = 0;
    for (Pixel p : f.px) {
        ink += pixel_a(p) > 0;
        EXPECT_LT(pixel_a(p), 128);
    }
    EXPECT_GT(ink, 60);
    EXPECT_LT(ink, 32 * 32 / 6) << "a line, not a disc";
    EXPECT_EQ(pixel_a(f.at(16, 16)), 0);
    EXPECT_GT(pixel_a(f.at(16, 0)), 0) << "at the edge";
    EXPECT_NE(image_digest(frames[0]), image_digest(frames[1]));
}

TEST(GfxHeadless, ScreenshotIsTheSameOnEveryRun) {
    TempDir dir;
    std::uint64_t digests[2];
    for (int i = 0; i < 2; ++i) {
        const std::string shot = dir.file("shot" + std::to_string(i) + ".png");
        const std::string cmd = std::string(::hvx::test::game_binary()) + " --headless --frames 5 --seed 7 --data-dir " +
                                dir.file("data") + " --screenshot " + shot + " 2>/dev/null";
        ASSERT_EQ(std::system(cmd.c_str()), 0);
        auto img = load_png(shot);
        ASSERT_TRUE(img);
        EXPECT_GE(img->w, 320);
        EXPECT_EQ(img->h, 240);
        digests[i] = image_digest(*img);
    }
    EXPECT_EQ(digests[0], digests[1]);
}

} // namespace hvx::test
