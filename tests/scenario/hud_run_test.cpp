// A run started as --start-run starts it, with the real player, drawn by the
// real renderer with its draw log: the HUD shows the spawned player's health
// and ammunition, a dropped weapon's name, and the level-up text and badge
// once the rads fill. Also the real program's --screenshot-at of such a run.
#include "support/build_paths.h"
#include "app/start_run.h"
#include "render/drawn_game.h"
#include "render/level_up.h"
#include "render/popup_text.h"
#include "run/gen_cont.h"
#include "weapons/weapon_names.h"
#include "weapons/wep_pickup.h"

#include <SDL.h>
#include <SDL_image.h>

#include <cstdio>
#include <sys/wait.h>

namespace hvx::test {
namespace {

class HudRun : public ::testing::Test {
  protected:
    void SetUp() override {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        sprites.load_manifest(assets_dir() + "/sprites.txt");
        gw = std::make_unique<GameWorld>(dir.path().string(), nullptr, 7);
        gw->world.sprites = &sprites;
        renderer = std::make_unique<Renderer>(sprites, assets_dir());
        renderer->attach(gw->world);
        renderer->set_draw_log(&log);
        ears = std::make_unique<Listening>(gw->world, kHudSounds);
        gw->start();
        ASSERT_GE(gw->until([&] { return start_run_ready(gw->world); }), 0);
        LaunchOptions opts;
        opts.start_run = character::fish;
        start_run(gw->world, opts);
        gw->frame();
        ASSERT_TRUE(gw->world.exists<GenCont>());
        ASSERT_TRUE(gw->finish_level());
        gw->frames(2);
        p = find_local_player(gw->world);
        ASSERT_NE(p, nullptr);
    }
    void TearDown() override {
        if (renderer) renderer->set_draw_log(nullptr), renderer->detach();
        if (gw) gw->world.audio = nullptr;
    }
    const DrawLog& frame() {
        log.clear();
        gw->frame();
        return log;
    }
    // Frames until `seen` holds for what one drew; false after `most`.
    template <class F> bool until_drawn(F&& seen, int most = 60) {
        for (int i = 0; i < most; ++i)
            if (seen(frame())) return true;
        return false;
    }

    TempDir dir;
    SpriteTable sprites;
    std::unique_ptr<GameWorld> gw;
    std::unique_ptr<Renderer> renderer; // detached before the world goes
    std::unique_ptr<Listening> ears;
    DrawLog log;
    Player* p = nullptr;
};

TEST_F(HudRun, TheSpawnedPlayerItsPickupsAndItsLevelUpShow) {
    World& w = gw->world;
    GameCont* gc = game_cont(w);
    ASSERT_NE(gc, nullptr);
    const std::string health = number_text(p->hp) + "/" + number_text(p->max_hp);
    const std::string bullets = number_text(p->ammo[ammo_type::bullets]);
    const DrawLog& rest = frame();
    // The figure blinks only while the bar flashes; at rest it stays.
    EXPECT_TRUE(drew_text(rest, health)) << health;
    const DrawCall* amount = text_of(rest, bullets);
    ASSERT_NE(amount, nullptr) << bullets;
    EXPECT_DOUBLE_EQ(amount->x, 42);
    EXPECT_TRUE(drew_text(rest, "1")) << "level 1";
    EXPECT_EQ(sprites_named(rest, "sprHealthBar").size(), 1u);

    WepPickup* dropped = WepPickup::drop(w, p->x, p->y, weapon::shotgun, 0, 0);
    ASSERT_NE(dropped, nullptr);
    EXPECT_TRUE(until_drawn([](const DrawLog& l) { return drew_text(l, "SHOTGUN"); }, 10))
        << "its name over it while the player stands on it";

    gc->rad = gc->level_threshold() + 1;
    EXPECT_TRUE(until_drawn([](const DrawLog& l) {
        return drew_text(l, "LEVEL 2!", DrawPass::world) &&
               !sprites_named(l, "sprLevelUp", DrawPass::world).empty();
    })) << "the floating text and the badge over the player";
    EXPECT_EQ(gc->level, 2);
    EXPECT_TRUE(w.exists<LevelUp>());
    EXPECT_TRUE(drew_text(log, "2")) << "the HUD's level";
}

// Pixels of the health bar's inside (84 x 7 from (22, 7)) that are red, as
// the health colour tints the fill.
// Held fire empties a machinegun down past one pickup's worth: the warning
// shows while the shots keep coming, the voice once.
TEST_F(HudRun, HeldFireBringsTheLowAmmoWarningAndOneVoice) {
    p->wep = weapon::machinegun;
    const double pickup = *p->weapons.typ_ammo(ammo_type::bullets);
    p->ammo[ammo_type::bullets] = pickup + 4;
    gw->frame_with([](InputState& in) { in.mouse_down(mb::left); });
    int warned = 0;
    for (int f = 0; f < 90 && p->ammo[ammo_type::bullets] > pickup - 8; ++f)
        warned += drew_text(frame(), "LOW BULLETS");
    gw->frame_with([](InputState& in) { in.mouse_up(mb::left); });
    EXPECT_LE(p->ammo[ammo_type::bullets], pickup - 8) << "the shots were fired";
    EXPECT_GT(warned, 0);
    EXPECT_EQ(ears->plays("sndMutant1LowA"), 1);
}

int red_in_bar(const std::string& png) {
    SDL_Surface* raw = IMG_Load(png.c_str());
    if (!raw) return -1;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(raw, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(raw);
    if (!s) return -1;
    int n = 0;
    for (int y = 7; y < 14 && y < s->h; ++y) {
        const auto* row = static_cast<const Uint8*>(s->pixels) + y * s->pitch;
        for (int x = 22; x < 106 && x < s->w; ++x)
            n += row[x * 4] > 120 && row[x * 4] > 2 * row[x * 4 + 1] && row[x * 4] > 2 * row[x * 4 + 2];
    }
    SDL_FreeSurface(s);
    return n;
}

// The real program: frames of a started run written by --screenshot-at show
// the HUD's health bar in the health colour.
TEST(HudRunProgram, ScreenshotsOfAStartedRunShowTheHud) {
    TempDir dir;
    write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
    const std::string first = dir.file("first.png"), early = dir.file("early.png"),
                      late = dir.file("late.png");
    const std::string cmd = std::string(::hvx::test::game_binary()) + " --headless --seed 7 --frames 120 --start-run 1" +
                            " --data-dir " + dir.path().string() + " --screenshot-at 1 " + first +
                            " --screenshot-at 100 " + early + " --screenshot-at 120 " + late + " 2>&1";
    FILE* f = popen(cmd.c_str(), "r");
    char buf[4096];
    while (f && fread(buf, 1, sizeof buf, f) > 0) {
    }
    const int status = f ? pclose(f) : -1;
    ASSERT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0);
    EXPECT_EQ(red_in_bar(first), 0) << "no HUD before the level";
    // The full bar in the health colour, under the figure and the fill's own shading.
    for (const std::string& shot : {early, late})
        EXPECT_GT(red_in_bar(shot), 84 * 7 / 3) << shot;
}

} // namespace
} // namespace hvx::test
