#pragma once
// The sound layer the game's sound functions stand on: sounds by number
// with a gain and a pitch that stay with them, a master gain, one emitter
// with its own gain, positioned plays under the linear clamped distance
// model around a listener at the origin, priorities, pause and resume,
// lengths and play positions, and sounds made from OGG files.
//
// Ids share one number line: sounds below kStreamBase, OGG streams from
// kStreamBase, playing copies from kVoiceBase. Calls that take an id accept
// a sound or stream (meaning every copy of it) or one playing copy.
//
// Without an audio device the same calls run against OpenAL Soft's loopback
// device (or our own mixer), which renders the mix on demand; every play,
// loop and stop is recorded either way, for tests.
#include "engine/audio/backend.h"
#include "engine/audio/pcm.h"
#include "engine/audio/sound_table.h"

#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace hvx {

enum class AudioOutput {
    Device,   // the desktop's output; loopback when there is none
    Loopback, // OpenAL Soft rendering on demand (headless runs, tests)
    Mixer,    // our own mixer rendering on demand
};

enum class AudioEventKind { Play, Loop, Stop, End, Pause, Resume, Seek, Refused };
const char* audio_event_name(AudioEventKind k);

struct AudioEvent {
    AudioEventKind kind = AudioEventKind::Play;
    long tick = 0;      // update() calls made before it
    int sound = -1;     // sound or stream
    int voice = -1;     // the playing copy; -1 for a refused play
    double gain = 1;    // sound gain x emitter gain x distance gain
    double pitch = 1;
    int priority = 0;
    bool positioned = false;
    double x = 0, y = 0;
};

class Audio {
public:
    static constexpr int kNone = -1;
    static constexpr int kRate = 44100;
    static constexpr int kFramesPerSecond = 30; // game frames
    static constexpr int kStreamBase = 1 << 20;
    static constexpr int kVoiceBase = 1 << 24;
    // Voices at once; past this a play takes the place of the oldest copy
    // of the lowest priority, when that priority is not above its own.
    static constexpr int kMaxVoices = 64;
    // OGG files longer than this are streamed while they play instead of
    // being kept decoded (a song decoded whole takes tens of megabytes).
    static constexpr double kStreamAboveSeconds = 20.0;

    explicit Audio(AudioOutput want = AudioOutput::Loopback);
    ~Audio();
    Audio(const Audio&) = delete;
    Audio& operator=(const Audio&) = delete;

    // Where the mix goes; asking opens a mix made on demand, to know.
    AudioOutput output() const;
    bool renders() const { return backend_->renders(); }

    // Takes the manifest and gives a placeholder to every entry not loaded
    // yet (synthesised when it first plays).
    void use_table(SoundTable table);
    const SoundTable& table() const { return table_; }
    // A sound by its manifest name; kNone ("no such sound") when absent.
    int find(std::string_view name) const;
    // Adds or replaces the sound under a number below kStreamBase; playing
    // copies of an old one stop. Keeps gain and pitch. False on bad data.
    bool set_sound(int snd, const Pcm& pcm, std::string name);
    // Replaces a sound's data from an OGG file (resource packs). A file that
    // cannot be used is reported and the sound stays as it was.
    bool replace_sound(int snd, const std::string& path);

    bool exists(int snd) const { return find_sound(snd) != nullptr; }
    std::string name(int snd) const;

    // ---- Gains and pitch. Sound gain and pitch apply to its copies playing
    // now and to every later play.
    void set_master_gain(double gain);
    double master_gain() const { return master_gain_; }
    void set_sound_gain(int snd, double gain);
    double sound_gain(int snd) const;
    void set_sound_pitch(int snd, double pitch);
    double sound_pitch(int snd) const;
    void set_emitter_gain(double gain);
    double emitter_gain() const { return emitter_gain_; }
    // The listener's facing and up directions (the default faces -z with +y
    // up, so +x is heard on the right).
    void set_listener_orientation(const double (&at)[3], const double (&up)[3]);
    // The emitter stays at the origin with the listener, so its falloff
    // never lowers what plays on it; it is kept for completeness.
    void set_emitter_falloff(double ref, double max, double factor);

    // ---- Playing. Each returns the new copy's id, or kNone (no such
    // sound, or refused for priority).
    int play(int snd, int priority, bool loop = false); // no emitter, no position
    int play_on_emitter(int snd, int priority, bool loop = false);
    int play_at(int snd, double x, double y, double z, double ref, double max, double factor, int priority,
                bool loop = false);

    // ---- Control.
    void stop(int id);
    void stop_all();
    void pause(int id);
    void pause_all();
    void resume(int id);
    void resume_all();
    // Paused copies count as playing.
    bool is_playing(int id) const;
    bool is_paused(int id) const;
    double length(int snd) const; // seconds; 0 for no such sound
    // Seconds into the copy, or into the latest copy of a sound; 0 for none.
    double position(int id) const;
    // Moves one copy or every copy of a sound; ignored past the end.
    void set_position(int id, double seconds);
    int playing_count() const;

    // ---- OGG streams (music, resource-pack sounds). kNone when the file
    // cannot be used; the reason goes to the log.
    int create_stream(const std::string& path);
    bool destroy_stream(int stream);

    // ---- The frame.
    void update();
    // Interleaved stereo at kRate; silence when a device does the mixing.
    void render(float* out, int frames);
    std::vector<float> render(int frames);
    // Renders one game frame of sound, kept when capturing.
    void render_frame();
    void set_capture(bool on) { capture_ = on; }
    const std::vector<std::int16_t>& captured() const { return captured_; }
    bool write_capture(const std::string& wav_path) const;

    // ---- What was played.
    const std::vector<AudioEvent>& events() const { return events_; }
    void clear_events() { events_.clear(); }

private:
    struct Sound {
        std::string name;
        int buffer = -1;
        std::shared_ptr<const std::string> ogg; // set for sounds streamed while they play
        int channels = 1;
        double seconds = 0;
        double gain = 1, pitch = 1;
        bool placeholder_due = false; // made on its first play: most are never heard in a run
        SoundCategory category = SoundCategory::Generic;
    };
    struct Voice {
        int id = 0;
        int sound = -1;
        int handle = -1; // the backend's
        int priority = 0;
        bool on_emitter = false;
        bool paused = false;
        double fade = 1;          // the distance gain heard
        double distance_gain = 1; // the part of it applied here, when the backend does not
    };

    // Reads and checks an OGG file into a sound (not yet stored).
    bool load_ogg(const std::string& path, Sound& into, std::string& why);
    Sound* find_sound(int snd);
    const Sound* find_sound(int snd) const;
    int start(int snd, int priority, bool loop, bool on_emitter, const VoiceStart* where);
    // Makes a due placeholder's data; false when the backend refuses it.
    bool make_due(int snd, Sound& s);
    bool make_room(int priority);
    double voice_gain(const Voice& v) const; // what the backend is told
    double heard_gain(const Voice& v) const; // what the listener hears, however the fade is applied
    void refresh_gains(int snd_or_all);
    void record(AudioEventKind kind, const Voice& v, double gain, bool positioned, double x, double y);
    void record(AudioEventKind kind, const Voice& v);
    template <class F> void each_voice(int id, F&& f);
    void reap();
    void stop_voice(std::size_t index, AudioEventKind kind);

    class LazyBackend;
    AudioOutput output_ = AudioOutput::Loopback;
    std::unique_ptr<AudioBackend> backend_;
    LazyBackend* lazy_ = nullptr; // backend_, while it opens on demand
    SoundTable table_;
    std::unordered_map<int, Sound> sounds_;
    std::vector<Voice> voices_; // in play order
    int next_voice_ = kVoiceBase;
    int next_stream_ = kStreamBase;
    double master_gain_ = 1, emitter_gain_ = 1;
    double emitter_ref_ = 100, emitter_max_ = 300, emitter_factor_ = 1;
    long tick_ = 0;
    bool capture_ = false;
    std::vector<std::int16_t> captured_;
    std::vector<AudioEvent> events_;
};

} // namespace hvx
