#pragma once
// An audio layer for tests that knows only the sounds they listen for (one
// "name number category" line each) and counts what was played.
#include "engine/audio/audio.h"
#include "engine/world.h"

#include <algorithm>
#include <string_view>

namespace hvx::test {

struct Listening {
    Audio audio{AudioOutput::Mixer};
    Listening(World& w, std::string_view manifest) {
        SoundTable t;
        t.load_manifest_text(manifest);
        audio.use_table(std::move(t));
        w.audio = &audio;
    }
    int plays(std::string_view name) const {
        const int snd = audio.find(name);
        return static_cast<int>(std::count_if(audio.events().begin(), audio.events().end(), [snd](const AudioEvent& e) {
            return e.kind == AudioEventKind::Play && e.sound == snd;
        }));
    }
    bool played(std::string_view name) const { return plays(name) > 0; }
};

} // namespace hvx::test
