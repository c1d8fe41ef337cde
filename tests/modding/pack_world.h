/*
 * Builds a temporary data folder and boots a game on it so that tests can see what resource packs
 * change. A test first writes its packs with the helpers, then calls boot(), which joins the world
 * to the sprites, the loopback audio and a renderer and runs one frame. The readers for pixels,
 * sounds, packs and log lines go through that world or renderer, so they are valid only after
 * boot(). Strips written here give each frame its own colour, so one pixel tells which frame is
 * shown.
 */
#pragma once
// A booted game (no run) with pixels and sounds, whose data folder holds
// the resource packs a test writes before booting.
#include "core/startup_harness.h"
#include "engine/audio/audio.h"
#include "engine/audio/sound_table.h"
#include "engine/gfx/renderer.h"
#include "modding/resource_packs.h"
#include "render/snd.h"

#include <filesystem>
#include <memory>

namespace hvx::test {

// A PNG strip of `frames` frames of w x h, every pixel of frame i coloured c + i.
inline void write_strip(const std::string& path, int frames, int w, int h, Pixel c) {
    // Frames lie side by side, so frame i starts at x = i * w. The frame number is added to the
    // low byte of the colour: 0xFF000080 gives 0xFF000083 for frame 3. Leave room in that byte, or
    // the sum carries into the next channel.
    Image img(w * frames, h);
    for (int i = 0; i < frames; ++i)
        for (int y = 0; y < h; ++y)
            for (int x = 0; x < w; ++x) img.at(i * w + x, y) = c + static_cast<Pixel>(i);
    // The pack's folders may not exist yet, and saving needs them.
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    save_png(img, path);
}

inline std::string audio_fixture(const std::string& name) {
    return std::string(fixtures_dir()) + "/audio/" + name;
}

struct PackWorld {
    TempDir dir;
    SpriteTable sprites;
    Audio audio{AudioOutput::Loopback};
    std::unique_ptr<Renderer> renderer;
    std::unique_ptr<GameWorld> gw;

    // Prepares the save and the built-in tables but does not boot, which leaves time to add packs.
    PackWorld() {
        write_file(dir.file("Halvorax.sav"), R"({"game_tutorial":0})");
        sprites.load_manifest(std::string(source_assets_dir()) + "/sprites.txt");
        SoundTable table;
        table.load_manifest(std::string(source_assets_dir()) + "/sounds.txt");
        audio.use_table(std::move(table));
    }
    // The pack folder `name`, with its file `rel` holding text.
    std::string pack(const std::string& name) { return dir.file("resourcepacks/" + name); }
    // Also works after boot(): the game meets the new file at its next reload, which is how a test
    // adds a disable.d.
    void put(const std::string& name, const std::string& rel, const std::string& text) {
        write_file(pack(name) + "/" + rel, text);
    }
    // Copies a real recording under the name `file`, which is the name the pack offers it by.
    // Overwriting is allowed, so a second call with the same name swaps the sound instead of
    // throwing.
    void put_sound(const std::string& name, const std::string& file, const std::string& fixture = "tone_mono.ogg") {
        std::filesystem::create_directories(pack(name) + "/usersounds");
        std::filesystem::copy_file(audio_fixture(fixture), pack(name) + "/usersounds/" + file,
                                   std::filesystem::copy_options::overwrite_existing);
    }
    // The order matters: the world needs its sprites and audio before the renderer is attached,
    // and all three before start(). `tune` is handed to the GameWorld, for changes a test wants
    // made to the Game.
    void boot(std::function<void(Game&)> tune = nullptr) {
        gw = std::make_unique<GameWorld>(dir.path().string(), std::move(tune));
        gw->world.sprites = &sprites;
        gw->world.audio = &audio;
        renderer = std::make_unique<Renderer>(sprites, source_assets_dir());
        renderer->attach(gw->world);
        gw->start();
        gw->frame();
    }
    World& w() { return gw->world; }
    UberCont& uc() { return *gw->uc(); }
    Game& g() { return game(gw->world); }
    const std::vector<Resourcepack>& packs() { return pack_globals(w()).Resourcepacks; }
    // A copy, so it stays as it was while later frames add to the log.
    std::vector<std::string> log() {
        return {g().console_log.lines().begin(), g().console_log.lines().end()};
    }
    // Matches whole lines, not parts of them.
    bool logged(const std::string& line) {
        for (const auto& l : g().console_log.lines())
            if (l == line) return true;
        return false;
    }
    // Whether the sound is mapped to a pack stream.
    bool replaced(const std::string& sound) {
        // An unknown name gives a negative id and counts as not replaced. A sound without a pack
        // stream maps to itself, so a different id means a replacement.
        const SoundId s = snd_named(w(), sound);
        return s >= 0 && custom_sound_check(w(), s) != s;
    }
    int sprite(const std::string& name) { return renderer->sprite_find(name); }
    // The sprite and the frame must exist, since the frame is read without a check.
    Pixel px(const std::string& name, int frame, int x = 0, int y = 0) {
        return renderer->sprite_frame(sprite(name), frame)->at(x, y);
    }
    // The world keeps plain pointers to the sprites and the audio, so it goes first, while they
    // are still alive.
    ~PackWorld() { gw.reset(); }
};

} // namespace hvx::test
