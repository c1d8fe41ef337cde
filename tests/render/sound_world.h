#pragma once
// A booted game that hears: the shipped sound manifest on an audio layer
// that records every play, in a fresh data folder.
#include "core/startup_harness.h"
#include "engine/audio/audio.h"

#include <algorithm>
#include <functional>
#include <string_view>
#include <vector>

namespace hvx::test {

class SoundWorld {
public:
    // `boot` starts the game and steps its first frame.
    explicit SoundWorld(bool boot = true, AudioOutput out = AudioOutput::Mixer,
                        std::function<void(TempDir&)> before = nullptr)
        : audio(out), gw(prepared(dir, before), [](Game& g) { // an ordinary day
              g.platform.fixed_day = 10, g.platform.fixed_month = 6, g.platform.fixed_year = 2021;
          }) {
        SoundTable table;
        table.load_manifest(gw.g().platform.assets_dir + "/sounds.txt");
        audio.use_table(std::move(table));
        gw.world.audio = &audio;
        if (boot) start();
    }
    ~SoundWorld() { gw.world.audio = nullptr; }
    SoundWorld(const SoundWorld&) = delete;
    SoundWorld& operator=(const SoundWorld&) = delete;

    void start() {
        gw.start();
        frame();
    }
    void frame() {
        gw.frame();
        audio.update();
    }
    void frames(int n) {
        for (int i = 0; i < n; ++i) frame();
    }
    // Steps until the condition holds; the frames it took, or -1.
    template <class F> int until(F&& cond, int limit) {
        for (int i = 0; i < limit; ++i) {
            if (cond()) return i;
            frame();
        }
        return cond() ? limit : -1;
    }

    World& w() { return gw.world; }
    UberCont& uc() { return *gw.uc(); }
    int id(std::string_view name) const { return audio.find(name); }

    // What happened to a sound (or stream) since the last clear, in order.
    std::vector<AudioEvent> of(int snd, AudioEventKind kind) const {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : audio.events())
            if (e.sound == snd && e.kind == kind) out.push_back(e);
        return out;
    }
    std::vector<AudioEvent> of(std::string_view name, AudioEventKind kind) const { return of(id(name), kind); }
    // Plays and loops started, of any sound.
    std::vector<AudioEvent> starts() const {
        std::vector<AudioEvent> out;
        for (const AudioEvent& e : audio.events())
            if (e.kind == AudioEventKind::Play || e.kind == AudioEventKind::Loop) out.push_back(e);
        return out;
    }
    bool playing(std::string_view name) const { return audio.is_playing(id(name)); }

    TempDir dir;
    Audio audio; // outlives the world
    GameWorld gw;

private:
    static std::string prepared(TempDir& d, const std::function<void(TempDir&)>& before) {
        if (before) before(d);
        return d.path().string();
    }
};

} // namespace hvx::test
