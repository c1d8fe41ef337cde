// A headless run into 1-1 with scripted input, drawn by the real renderer:
// the HUD at rest, after a hit, with floating texts, paused, and with a boss
// card. The frames are written as PNG into $HVX_SCREENSHOT_DIR when it is set
// (to look at them), else into the test's own folder.
#include "render/drawn_game.h"

#include "engine/gfx/image.h"
#include "player/lev_cont.h"
#include "render/popup_text.h"

#include <cstdlib>
#include <filesystem>

namespace hvx::test {
namespace {

double brightness(const Image& img, int x0, int y0, int w, int h) {
    double sum = 0;
    for (int y = y0; y < y0 + h; ++y)
        for (int x = x0; x < x0 + w; ++x) {
            const Pixel p = img.at(x, y);
            sum += pixel_r(p) + pixel_g(p) + pixel_b(p);
        }
    return sum / (w * h * 3.0);
}

TEST(HudScreens, RestHitFloatingTextsPauseAndBossCard) {
    DrawnGame g;
    const char* env = std::getenv("HVX_SCREENSHOT_DIR");
    const std::filesystem::path out = env && *env ? std::filesystem::path(env) : g.dir.path() / "screens";
    std::filesystem::create_directories(out);
    UberCont& uc = g.uc();
    uc.opt_keyboard = 1;
    Player& p = g.add_player();
    p.bwep = 5; // a SHOTGUN in the second slot
    p.ammo[2] = 20;
    World& w = g.world();
    auto shot = [&](const char* name) {
        const Image frame = g.renderer.frame();
        EXPECT_TRUE(save_png(frame, (out / name).string())) << name;
        return frame;
    };

    for (int i = 0; i < 10; ++i) g.frame();
    const Image rest = shot("hud_rest.png");

    // A hit as the shots will deal it: health down, the hurt look from its first frame.
    p.hp -= 5;
    p.sprite_index = p.spr_hurt;
    p.image_index = 0;
    p.drawlowhp = 30;
    g.frame();
    const Image hit = shot("hud_hit.png");
    EXPECT_NE(rest.crop(0, 0, 120, 40).px, hit.crop(0, 0, 120, 40).px) << "the bar and the warning changed";

    p.sprite_index = p.spr_idle;
    PopupText::show(w, p.x, p.y - 10, "+32 BULLETS");
    PopupText::show(w, p.x, p.y - 10, "+5 HP");
    PopupText::show(w, p.x + 40, p.y + 20, "@yLEVEL 2!");
    for (int i = 0; i < 12; ++i) g.frame();
    shot("hud_floating_texts.png");

    g.gw.frame_with([](InputState& in) { in.key_down(vk::escape); });
    g.gw.frame_with([](InputState& in) { in.key_up(vk::escape); });
    for (int i = 0; i < 5; ++i) g.frame();
    ASSERT_EQ(uc.paused, 1);
    const Image paused = shot("hud_paused.png");
    EXPECT_LT(brightness(paused, 130, 0, paused.w - 130, 36), 1) << "the black bar along the top, right of the HUD";
    EXPECT_LT(brightness(paused, 0, 60, paused.w, 100), brightness(rest, 0, 60, rest.w, 100)) << "the shade";
    EXPECT_GT(brightness(paused, 20, 4, 88, 12), 10) << "the HUD over the bar while paused";

    g.gw.frame_with([](InputState& in) { in.key_down(vk::escape); });
    g.gw.frame_with([](InputState& in) { in.key_up(vk::escape); });
    for (int i = 0; i < 3; ++i) g.frame();
    ASSERT_EQ(uc.paused, 0);

    g.call_card(1);
    for (int i = 0; i < 12; ++i) g.frame();
    const Image card = shot("hud_boss_card.png");
    EXPECT_LT(brightness(card, 0, card.h - 36, card.w - 80, 36), 1) << "the black bar along the bottom, left of the clock";
    EXPECT_GT(brightness(card, 0, 40, 60, 150), 1) << "the level, frozen and shaded, behind the card";
    for (int i = 0; i < 40; ++i) g.frame();
    EXPECT_EQ(uc.bossintro, 0);
    EXPECT_EQ(uc.paused, 0);
}

// The level-up screen's art carries its words: the banner's and the cards'.
TEST(HudScreens, LevelUpScreenNamesItsBannerAndCards) {
    DrawnGame g;
    const char* env = std::getenv("HVX_SCREENSHOT_DIR");
    const std::filesystem::path out = env && *env ? std::filesystem::path(env) : g.dir.path() / "screens";
    std::filesystem::create_directories(out);
    g.add_player();
    ASSERT_NE(g.run, nullptr);
    g.run->skillpoints = 1;
    g.world().create<LevCont>(0, 0);
    for (int i = 0; i < 10; ++i) g.frame();
    const Image f = g.renderer.frame();
    EXPECT_TRUE(save_png(f, (out / "level_up.png").string()));
    auto white = [&](int y0, int y1) {
        int n = 0;
        for (int y = y0; y < y1; ++y)
            for (int x = 0; x < f.w; ++x) n += (f.at(x, y) & 0xFFFFFF) == static_cast<Pixel>(c_white);
        return n;
    };
    EXPECT_GT(white(34, 62), 20) << "LEVEL UP on the banner";
    EXPECT_GT(white(150, 240), 40) << "the cards' names";
}

} // namespace
} // namespace hvx::test
