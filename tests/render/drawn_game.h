#pragma once
// A real game with the real sprite manifest and renderer, every drawing call
// logged: booted, a run started and its first level built. Players are made
// through the real spawn: the local one comes with the run, as the run start
// makes it before the level is built (a level with no player opens the
// game-over screen in its first frame).
#include "core/startup_harness.h"
#include "engine/audio/audio.h"
#include "engine/gfx/renderer.h"
#include "engine/gmath.h"
#include "engine/launch.h"
#include "engine/sprites.h"
#include "player/player.h"
#include "player/spawn.h"
#include "render/back_cont.h"
#include "run/game_cont.h"
#include "support/listening_audio.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace hvx::test {

inline std::string assets_dir() {
    return find_assets_dir(LaunchOptions{});
}

// The few sounds these tests listen for.
inline constexpr std::string_view kHudSounds =
    "sndMutant1LowA 1 voice\nsndUiOpen 2 interface\nsndUiClose 3 interface\nmusArea1 4 music\n";

// Calls a boss card from its step, as a boss does (so the frame it is called
// in is captured before the pause holds the level), then goes.
class CardCaller : public Instance {
    HVX_OBJECT(CardCaller, Instance)
  public:
    double boss = 0;
    void step() override;
};

class DrawnGame {
  public:
    // `level`: start a run and build its first level; else stay where the boot leaves the game.
    // `before_run` runs on the data folder before the run starts (seed.txt and the like);
    // `prepare_run` on the run before its level is built (another area).
    explicit DrawnGame(bool level = true, const std::function<void(const TempDir&)>& before_run = nullptr,
                       const std::function<void(GameCont&)>& prepare_run = nullptr)
        : gw(prepared(dir, sprites), nullptr, 7), renderer(sprites, assets_dir()) {
        gw.world.sprites = &sprites;
        renderer.attach(gw.world);
        renderer.set_draw_log(&log);
        ears = std::make_unique<Listening>(gw.world, kHudSounds);
        gw.start();
        gw.frame();
        if (before_run) before_run(dir);
        if (!level) return;
        run = &gw.start_run([&](GameCont& gc) {
            if (prepare_run) prepare_run(gc);
            spawn(gw.g().load.index, 1);
        });
        EXPECT_TRUE(gw.finish_level());
    }
    ~DrawnGame() {
        renderer.set_draw_log(nullptr);
        gw.world.audio = nullptr;
    }

    World& world() { return gw.world; }
    UberCont& uc() { return *gw.uc(); }

    // The player of a slot (the run's own, or one spawned now at the spawn
    // point), with the camera on it, holding a REVOLVER with 100 bullets.
    Player& add_player(double index = 0, double race = 1) {
        Player* p = nullptr;
        gw.world.with<Player>([&](Player& o) {
            if (o.index == index) p = &o;
        });
        if (!p) p = spawn(index, race);
        p->wep = 1;
        p->ammo[1] = 100;
        p->wave = 1; // blinking things show
        look_at(p->x, p->y);
        return *p;
    }

    // Every player gone, without its death handling.
    void remove_players() { gw.world.destroy_all(Player::static_type(), false); }

    // The camera centred on a point, as the camera controller keeps it on the player.
    void look_at(double x, double y) {
        uc().view_xview_val = gw.world.view_x = x - gw.world.view_w / 2;
        uc().view_yview_val = gw.world.view_y = y - gw.world.view_h / 2;
    }

    // The view stays where look_at put it: the camera controller goes.
    void hold_camera() { gw.world.destroy_all(BackCont::static_type(), false); }

    // A boss card called in the next frame's step.
    void call_card(double boss) { gw.world.create<CardCaller>(0, 0)->boss = boss; }

    // One frame; what it drew.
    const DrawLog& frame() {
        log.clear();
        gw.frame();
        return log;
    }
    // What `draw` drew in an overlay pass of its own, outside the frame: one
    // routine on its own.
    template <class F> const DrawLog& overlay(F&& draw) {
        log.clear();
        renderer.begin_world(gw.world.view_x, gw.world.view_y, 320, 240);
        renderer.begin_overlay(static_cast<int>(gw.world.gui_w), static_cast<int>(gw.world.gui_h));
        draw();
        renderer.end_frame();
        return log;
    }

    TempDir dir;
    SpriteTable sprites;
    GameWorld gw;
    Renderer renderer; // after the world, so it detaches first
    DrawLog log;
    std::unique_ptr<Listening> ears;
    GameCont* run = nullptr;

  private:
    Player* spawn(double index, double race) {
        Player* p = scrSpawnPlayer(gw.world, 10016, 10016, index, race, 0);
        p->is_me = index == gw.g().load.index ? 1 : 0;
        // Its record, as the run start keeps one per player.
        const std::string key = number_text(index);
        if (!uc().playerinstances.contains(key))
            uc().playerinstances[key] = Value{{"index", index}, {"race", race}, {"skin", 0}, {"hp", p->hp}};
        gw.g()._KeyCont.players = static_cast<double>(uc().playerinstances.size());
        return p;
    }
    static std::string prepared(const TempDir& dir, SpriteTable& sprites) {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        sprites.load_manifest(assets_dir() + "/sprites.txt");
        return dir.path().string();
    }
};

// ---- Reading a log.

inline std::vector<DrawCall> sprites_named(const DrawLog& log, std::string_view name,
                                           DrawPass pass = DrawPass::overlay) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : log)
        if (c.kind == DrawCall::Kind::sprite && c.sprite == name && c.pass == pass) out.push_back(c);
    return out;
}

// Texts drawn in a colour (shadowed texts also leave three black copies).
inline std::vector<DrawCall> texts_in(const DrawLog& log, int colour, DrawPass pass = DrawPass::overlay) {
    std::vector<DrawCall> out;
    for (const DrawCall& c : log)
        if (c.kind == DrawCall::Kind::text && c.colour == colour && c.pass == pass) out.push_back(c);
    return out;
}

inline const DrawCall* text_of(const DrawLog& log, std::string_view text, DrawPass pass = DrawPass::overlay) {
    for (const DrawCall& c : log)
        if (c.kind == DrawCall::Kind::text && c.text == text && c.pass == pass && c.colour != c_black)
            return &c;
    return nullptr;
}

inline bool drew_text(const DrawLog& log, std::string_view text, DrawPass pass = DrawPass::overlay) {
    return text_of(log, text, pass) != nullptr;
}

} // namespace hvx::test
