#pragma once
// A booted game at its main menu, with the shipped sprites (so presses find
// the buttons by their masks), in a fresh data folder.
#include "core/startup_harness.h"
#include "engine/audio/audio.h"
#include "frontend/main_menu.h"
#include "frontend/play_button.h"

#include <string>

namespace hvx::test {

// The save of a player who finished the tutorial and unlocked hard mode.
inline constexpr const char* kVeteranSave = R"({"game_tutorial":0,"etc_hard":1})";

// Sounds by manifest lines ("name number category"), made for each.
inline void use_sounds(Audio& audio, std::string_view manifest) {
    SoundTable t;
    t.load_manifest_text(manifest);
    audio.use_table(std::move(t));
}

// Whether the sound was started (played or looped) since the events were cleared.
inline bool was_played(const Audio& audio, int sound) {
    for (const AudioEvent& e : audio.events())
        if ((e.kind == AudioEventKind::Play || e.kind == AudioEventKind::Loop) && e.sound == sound)
            return true;
    return false;
}

class MenuWorld {
  public:
    // `save` is the main save's text ("" for none); `online`, whether the
    // device reports a connection. The launch seed makes the campfire's
    // level the same at every run.
    explicit MenuWorld(const std::string& save = kVeteranSave, bool online = false,
                       std::function<void(Game&)> tune = nullptr, std::uint32_t seed = 7)
        : gw(dir.path().string(), std::move(tune), seed) {
        if (!save.empty()) write_file(dir.file("Halvorax.sav"), save);
        gw.host.online = online;
        gw.use_shipped_sprites();
        gw.start();
        gw.frame();
        // Straight to the main menu, as a return from a run shows it.
        gw.uc()->want_menu = 1;
        gw.world.room_restart();
        gw.frame();
    }

    World& w() { return gw.world; }
    UberCont& uc() { return *gw.uc(); }

    // A click on an instance: pressed over it, released a frame later.
    void click(const Instance& i) { click_at(i.x, i.y); }
    // A click at a room position.
    void click_at(double x, double y) { gw.click(x - gw.world.view_x, y - gw.world.view_y); }
    // Until every menu button has landed.
    void land() {
        gw.until(
            [&] {
                bool moving = false;
                gw.world.with<MainMenuButton>([&](MainMenuButton& b) { moving = moving || b.hover > 0; });
                gw.world.with<PlayButton>(
                    [&](PlayButton& b) { moving = moving || b.hover > 0 || b.wait > 0; });
                return !moving;
            },
            100);
    }
    MainMenuButton* menu_button(MainMenuChoice c) {
        MainMenuButton* hit = nullptr;
        gw.world.with<MainMenuButton>([&](MainMenuButton& b) {
            if (b.choice() == c) hit = &b;
        });
        return hit;
    }
    PlayButton* play_button(RunMode m) {
        PlayButton* hit = nullptr;
        gw.world.with<PlayButton>([&](PlayButton& b) {
            if (b.mode() == m) hit = &b;
        });
        return hit;
    }
    // PLAY, then (when there is a choice) NORMAL: the campfire stands.
    void to_campfire() {
        land();
        click(*menu_button(MainMenuChoice::play));
        if (PlayButton* normal = play_button(RunMode::normal)) {
            land();
            click(*normal);
        }
    }

    TempDir dir;
    GameWorld gw;
};

} // namespace hvx::test
