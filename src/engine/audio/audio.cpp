/*
 * Plays numbered sounds as voices on an interchangeable backend and logs what happens to them. A
 * sound is a placeholder, a decoded buffer or a compressed stream; start() turns it into a voice
 * with its own id, working out fade and gain and making room first. Control calls accept either a
 * voice id or a sound id, told apart by kVoiceBase. update() is meant to run once a frame: it
 * refills streams, retires finished voices and advances the tick stamped on events. Buffers may be
 * removed only after the voices that use them are stopped.
 */
#include "engine/audio/audio.h"

#include "engine/audio/ogg_decode.h"
#include "engine/audio/placeholder.h"
#include "engine/audio/wav.h"
#include "engine/log.h"

#include <algorithm>
#include <climits>
#include <cmath>
#include <filesystem>
#include <functional>
#include <optional>

namespace hvx {

namespace {
// Past this many events record() discards the older half, which bounds the log in a long run.
constexpr std::size_t kMaxEvents = 1u << 18;

// std::clamp passes NaN through, so finiteness is tested first: a bad gain becomes silence and a
// bad pitch becomes normal speed.
double clamp_gain(double g) { return std::isfinite(g) ? std::clamp(g, 0.0, 1.0) : 0.0; }
double clamp_pitch(double p) { return std::isfinite(p) ? std::clamp(p, 1.0 / 64, 64.0) : 1.0; }
} // namespace

const char* audio_event_name(AudioEventKind k) {
    switch (k) {
    case AudioEventKind::Play: return "play";
    case AudioEventKind::Loop: return "loop";
    case AudioEventKind::Stop: return "stop";
    case AudioEventKind::End: return "end";
    case AudioEventKind::Pause: return "pause";
    case AudioEventKind::Resume: return "resume";
    case AudioEventKind::Seek: return "seek";
    case AudioEventKind::Refused: return "refused";
    }
    return "?";
}

// A mix made on demand opens its context with the first sound it is given:
// until then it is silence, and a headless run that never sounds never pays
// for the sound library.
class Audio::LazyBackend final : public AudioBackend {
public:
    LazyBackend(int rate, std::function<std::unique_ptr<AudioBackend>()> open) : rate_(rate), open_(std::move(open)) {}

    // Opens the backend on first need and then replays the master gain and orientation that were
    // set before it existed. It is const because queries such as spatializes() may be the first to
    // need it, hence the mutable real_. open_ must return a backend, since it is used at once.
    AudioBackend& real() const {
        if (!real_) {
            real_ = open_();
            if (gain_) real_->set_master_gain(*gain_);
            if (facing_) real_->set_listener_orientation(facing_->at, facing_->up);
        }
        return *real_;
    }

    bool renders() const override { return true; } // the loopback and the mixer both do
    int rate() const override { return rate_; }
    bool spatializes(int channels) const override { return real().spatializes(channels); }
    int add_buffer(const Pcm& pcm) override { return real().add_buffer(pcm); }
    void remove_buffer(int buffer) override { real().remove_buffer(buffer); }
    int start(int buffer, const VoiceStart& v) override { return real().start(buffer, v); }
    int start_stream(std::unique_ptr<PcmStream> stream, const VoiceStart& v) override {
        return real().start_stream(std::move(stream), v);
    }
    // Pumping leaves an unopened backend closed: with no voice started there is no stream to
    // refill.
    void pump() override {
        if (real_) real_->pump();
    }
    void set_gain(int voice, double gain) override { real().set_gain(voice, gain); }
    void set_pitch(int voice, double pitch) override { real().set_pitch(voice, pitch); }
    void stop(int voice) override { real().stop(voice); }
    void pause(int voice) override { real().pause(voice); }
    void resume(int voice) override { real().resume(voice); }
    bool finished(int voice) const override { return real().finished(voice); }
    double offset(int voice) const override { return real().offset(voice); }
    void seek(int voice, double seconds) override { real().seek(voice, seconds); }
    // Before opening, only the latest gain is kept; real() applies it.
    void set_master_gain(double gain) override {
        if (real_) real_->set_master_gain(gain);
        else gain_ = gain;
    }
    void set_listener_orientation(const double (&at)[3], const double (&up)[3]) override {
        if (real_) return real_->set_listener_orientation(at, up);
        // The values are copied, since the caller's arrays need not outlive this call.
        facing_.emplace();
        std::copy(at, at + 3, facing_->at);
        std::copy(up, up + 3, facing_->up);
    }
    void render(float* out, int frames) override {
        // Silence still has to be written out, two floats per frame, as the caller's buffer may
        // hold anything.
        if (real_) real_->render(out, frames);
        else std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
    }

private:
    struct Facing {
        double at[3], up[3];
    };
    int rate_;
    std::function<std::unique_ptr<AudioBackend>()> open_;
    mutable std::unique_ptr<AudioBackend> real_;
    std::optional<double> gain_;
    std::optional<Facing> facing_;
};

// Falls back step by step: a device that will not open becomes the loopback, and a loopback that
// will not open becomes the built-in mixer. That second step is decided only when the lazy backend
// is first needed. Asking for the mixer skips both.
Audio::Audio(AudioOutput want) : output_(want) {
    if (want == AudioOutput::Device) {
        backend_ = open_openal_device();
        if (!backend_) {
            log_info("audio: no output device, mixing without one");
            output_ = AudioOutput::Loopback;
        }
    }
    if (!backend_ && output_ == AudioOutput::Loopback) {
        // The lambda keeps this and may write output_ much later, so the Audio must stay at the
        // same address for as long as the backend lives.
        auto lazy = std::make_unique<LazyBackend>(kRate, [this] {
            auto b = open_openal_loopback(kRate);
            if (b) return b;
            log_info("audio: OpenAL loopback unavailable, using the built-in mixer");
            output_ = AudioOutput::Mixer;
            return open_soft_mixer(kRate);
        });
        // A borrowed pointer: backend_ owns the object, and lazy_ only lets output() reach real().
        lazy_ = lazy.get();
        backend_ = std::move(lazy);
    }
    if (!backend_) backend_ = open_soft_mixer(kRate);
}

AudioOutput Audio::output() const {
    // The answer can still change from Loopback to Mixer until the backend opens, so asking for it
    // forces the opening.
    if (lazy_) lazy_->real();
    return output_;
}

Audio::~Audio() = default;

// ---- Sounds.

Audio::Sound* Audio::find_sound(int snd) {
    const auto it = sounds_.find(snd);
    return it == sounds_.end() ? nullptr : &it->second;
}

const Audio::Sound* Audio::find_sound(int snd) const {
    const auto it = sounds_.find(snd);
    return it == sounds_.end() ? nullptr : &it->second;
}

// Gives each table entry a sound without making its samples yet; the length is filled in now so
// that length() works before the first play. Numbers that already have a sound keep it, and
// numbers outside 0 to kStreamBase - 1 are skipped because they belong to streams and voices.
void Audio::use_table(SoundTable table) {
    table_ = std::move(table);
    table_.for_each([&](const SoundInfo& info) {
        if (exists(info.number) || info.number < 0 || info.number >= kStreamBase) return;
        Sound& s = sounds_[info.number];
        s.name = info.name;
        s.channels = 1;
        s.seconds = placeholder_seconds(info);
        s.placeholder_due = true;
        s.category = info.category;
    });
}

bool Audio::make_due(int snd, Sound& s) {
    if (!s.placeholder_due) return true;
    // Cleared before the attempt, so a placeholder that cannot be loaded is tried and logged once
    // and not on each play.
    s.placeholder_due = false;
    const int buffer = backend_->add_buffer(make_placeholder(SoundInfo{s.name, snd, s.category}));
    if (buffer < 0) {
        log_error("audio: cannot load sound " + s.name);
        return false;
    }
    s.buffer = buffer;
    return true;
}

bool Audio::set_sound(int snd, const Pcm& pcm, std::string name) {
    if (snd < 0 || snd >= kStreamBase || pcm.samples.empty() || pcm.channels < 1 || pcm.channels > 2 || pcm.rate <= 0)
        return false;
    // The new buffer is made before the old one is touched, so a refusal leaves the present sound
    // as it was.
    const int buffer = backend_->add_buffer(pcm);
    if (buffer < 0) {
        log_error("audio: cannot load sound " + name);
        return false;
    }
    Sound& s = sounds_[snd];
    // Voices still playing the old buffer must end before it is removed below. The sound's own
    // gain and pitch are kept.
    stop(snd);
    if (s.buffer >= 0) backend_->remove_buffer(s.buffer);
    s.name = std::move(name);
    s.buffer = buffer;
    s.placeholder_due = false;
    // start() prefers ogg over buffer, so a leftover stream would hide the new samples.
    s.ogg.reset();
    s.channels = pcm.channels;
    s.seconds = pcm.seconds();
    return true;
}

// Fills into and returns true, or returns false with the reason in why. The header check comes
// first, so a bad file is turned away before the costly decode.
bool Audio::load_ogg(const std::string& path, Sound& into, std::string& why) {
    auto bytes = read_ogg_file(path, why);
    if (!bytes) return false;
    const auto info = check_ogg(*bytes, why);
    if (!info) return false;
    into.channels = info->channels;
    into.seconds = info->seconds;
    // Long files keep their compressed bytes and are decoded while they play; shorter ones are
    // decoded whole into a buffer.
    if (info->seconds > kStreamAboveSeconds) {
        into.ogg = std::move(bytes);
        return true;
    }
    const auto pcm = decode_ogg(*bytes, why);
    if (!pcm) return false;
    into.buffer = backend_->add_buffer(*pcm);
    // The length is taken again from the decoded samples, replacing the figure from the check.
    into.seconds = pcm->seconds();
    if (into.buffer < 0) why = "the mixer refused it";
    return into.buffer >= 0;
}

bool Audio::replace_sound(int snd, const std::string& path) {
    if (!exists(snd) || snd >= kStreamBase) {
        log_error("audio: no sound " + std::to_string(snd) + " to replace with " + path);
        return false;
    }
    // The file is loaded into a separate Sound, so a failure leaves the old one playable and its
    // voices running.
    Sound fresh;
    std::string why;
    if (!load_ogg(path, fresh, why)) {
        log_error("audio: cannot use " + path + ": " + why);
        return false;
    }
    stop(snd);
    Sound& s = sounds_[snd];
    if (s.buffer >= 0) backend_->remove_buffer(s.buffer);
    s.buffer = fresh.buffer;
    // Without this the next play would build the placeholder and put it in place of the loaded
    // file.
    s.placeholder_due = false;
    s.ogg = std::move(fresh.ogg);
    s.channels = fresh.channels;
    s.seconds = fresh.seconds;
    return true;
}

int Audio::find(std::string_view name) const { return table_.find(name); }

std::string Audio::name(int snd) const {
    const Sound* s = find_sound(snd);
    return s ? s->name : std::string();
}

int Audio::create_stream(const std::string& path) {
    Sound fresh;
    // The reason is preset because a full id range skips load_ogg(), which would otherwise write
    // it.
    std::string why = "too many streams";
    if (next_stream_ >= kVoiceBase || !load_ogg(path, fresh, why)) {
        log_error("audio: cannot create a stream from " + path + ": " + why);
        return kNone;
    }
    fresh.name = std::filesystem::path(path).filename().string();
    // Ids only count up, so a destroyed stream's number is not handed out again, and a failed load
    // uses none.
    const int id = next_stream_++;
    sounds_[id] = std::move(fresh);
    return id;
}

bool Audio::destroy_stream(int stream) {
    if (stream < kStreamBase || stream >= kVoiceBase || !exists(stream)) return false;
    // The order matters: voices end while the buffer still exists, and the Sound is erased last
    // because the Stop events read its gain and pitch.
    stop(stream);
    if (sounds_[stream].buffer >= 0) backend_->remove_buffer(sounds_[stream].buffer);
    sounds_.erase(stream);
    return true;
}

// ---- Gains.

void Audio::set_master_gain(double gain) {
    master_gain_ = clamp_gain(gain);
    backend_->set_master_gain(master_gain_);
}

void Audio::set_sound_gain(int snd, double gain) {
    if (Sound* s = find_sound(snd)) {
        s->gain = clamp_gain(gain);
        refresh_gains(snd);
    }
}

double Audio::sound_gain(int snd) const {
    const Sound* s = find_sound(snd);
    return s ? s->gain : 0.0;
}

void Audio::set_sound_pitch(int snd, double pitch) {
    Sound* s = find_sound(snd);
    if (!s) return;
    s->pitch = clamp_pitch(pitch);
    // Voices already sounding change at once; later ones take the pitch from the sound in start().
    for (const Voice& v : voices_)
        if (v.sound == snd) backend_->set_pitch(v.handle, s->pitch);
}

double Audio::sound_pitch(int snd) const {
    const Sound* s = find_sound(snd);
    return s ? s->pitch : 1.0;
}

void Audio::set_emitter_gain(double gain) {
    emitter_gain_ = clamp_gain(gain);
    // kNone stands for every sound here, so all voices are recomputed, though the emitter gain
    // counts only for those on the emitter.
    refresh_gains(kNone);
}

void Audio::set_listener_orientation(const double (&at)[3], const double (&up)[3]) {
    backend_->set_listener_orientation(at, up);
}

// Affects voices started from now on; play_on_emitter() copies these values and running voices
// keep theirs.
void Audio::set_emitter_falloff(double ref, double max, double factor) {
    emitter_ref_ = ref;
    emitter_max_ = max;
    emitter_factor_ = factor;
}

// The gain handed to the backend. distance_gain carries the fade only where start() had to apply
// it itself, so a backend that spatializes does not fade a voice twice.
double Audio::voice_gain(const Voice& v) const {
    const Sound* s = find_sound(v.sound);
    return (s ? s->gain : 0.0) * (v.on_emitter ? emitter_gain_ : 1.0) * v.distance_gain;
}

// The gain written to the log. It uses the fade whoever applies it, so events read alike on all
// backends: a sound gain of 0.5 at a fade of 0.4 logs 0.2.
double Audio::heard_gain(const Voice& v) const {
    const Sound* s = find_sound(v.sound);
    return (s ? s->gain : 0.0) * (v.on_emitter ? emitter_gain_ : 1.0) * v.fade;
}

void Audio::refresh_gains(int snd) {
    for (const Voice& v : voices_)
        if (snd == kNone || v.sound == snd) backend_->set_gain(v.handle, voice_gain(v));
}

// ---- Playing.

int Audio::play(int snd, int priority, bool loop) { return start(snd, priority, loop, false, nullptr); }

int Audio::play_on_emitter(int snd, int priority, bool loop) {
    // The emitter sits on the listener: its own distance gain is always full.
    VoiceStart at;
    at.positioned = true;
    at.ref = emitter_ref_;
    at.max = emitter_max_;
    at.factor = emitter_factor_;
    return start(snd, priority, loop, true, &at);
}

// The position is relative to the listener, since start() takes the distance from the origin.
int Audio::play_at(int snd, double x, double y, double z, double ref, double max, double factor, int priority,
                   bool loop) {
    VoiceStart at;
    at.positioned = true;
    at.x = x;
    at.y = y;
    at.z = z;
    at.ref = ref;
    at.max = max;
    at.factor = factor;
    return start(snd, priority, loop, false, &at);
}

bool Audio::make_room(int priority) {
    // Voices that have ended are retired first, so none is cut off while a dead one still holds a
    // place.
    reap();
    if (static_cast<int>(voices_.size()) < kMaxVoices) return true;
    std::size_t victim = 0;
    for (std::size_t i = 1; i < voices_.size(); ++i)
        if (voices_[i].priority < voices_[victim].priority) victim = i;
    // An equal priority is enough to take the place. With 5, 3, 3 playing, a new 3 replaces the
    // first 3, while a new 2 is refused.
    if (voices_[victim].priority > priority) return false;
    stop_voice(victim, AudioEventKind::Stop);
    return true;
}

int Audio::start(int snd, int priority, bool loop, bool on_emitter, const VoiceStart* where) {
    Sound* s = find_sound(snd);
    if (!s) return kNone; // a sound id that names no sound plays nothing
    if (!make_due(snd, *s)) return kNone;
    Voice v;
    v.sound = snd;
    v.priority = priority;
    v.on_emitter = on_emitter;
    VoiceStart vs = where ? *where : VoiceStart{};
    vs.loop = loop;
    vs.pitch = s->pitch;
    // One sum tests all three coordinates, as an infinity or NaN in any of them makes it
    // non-finite. Such a sound is put at the listener.
    if (vs.positioned && !std::isfinite(vs.x + vs.y + vs.z)) vs.x = vs.y = vs.z = 0;
    const double distance = std::sqrt(vs.x * vs.x + vs.y * vs.y + vs.z * vs.z);
    // A fall-off that yields no finite number is turned into silence by clamp_gain().
    const double fade = vs.positioned ? clamp_gain(linear_clamped_gain(distance, vs.ref, vs.max, vs.factor)) : 1.0;
    v.fade = fade;
    if (vs.positioned && !backend_->spatializes(s->channels)) {
        // Stereo sources (and our own mixer) are faded here instead.
        v.distance_gain = fade;
        // The fade is already in distance_gain, so the backend must not place the voice and fade
        // it again.
        vs.positioned = false;
    }
    const double heard = heard_gain(v);
    // Emitter voices have a position for the backend but are logged as unplaced, since they sit on
    // the listener.
    const bool placed = where != nullptr && !on_emitter;
    if (!make_room(priority)) {
        // A refused voice never gets an id, so its event can be matched by sound only.
        v.id = kNone;
        record(AudioEventKind::Refused, v, heard, placed, vs.x, vs.y);
        return kNone;
    }
    vs.gain = voice_gain(v);
    // Each play of a streamed sound opens its own stream over the kept bytes, so several voices
    // can be at different points in it.
    v.handle = s->ogg ? backend_->start_stream(open_ogg_stream(s->ogg), vs) : backend_->start(s->buffer, vs);
    // A failed start returns without an event, although a voice may already have been stopped to
    // make room.
    if (v.handle < 0) return kNone;
    v.id = next_voice_;
    // Ids wrap round to kVoiceBase and not to 0, so they stay clear of sound and stream numbers,
    // which the control calls rely on.
    next_voice_ = next_voice_ == INT_MAX ? kVoiceBase : next_voice_ + 1;
    voices_.push_back(v);
    record(loop ? AudioEventKind::Loop : AudioEventKind::Play, v, heard, placed, vs.x, vs.y);
    return v.id;
}

void Audio::record(AudioEventKind kind, const Voice& v, double gain, bool positioned, double x, double y) {
    // Dropping half at a time, 131072 events, keeps the costly shift of the vector rare.
    if (events_.size() >= kMaxEvents) events_.erase(events_.begin(), events_.begin() + kMaxEvents / 2);
    AudioEvent e;
    e.kind = kind;
    e.tick = tick_;
    e.sound = v.sound;
    e.voice = v.id;
    e.gain = gain;
    e.pitch = sound_pitch(v.sound);
    e.priority = v.priority;
    e.positioned = positioned;
    e.x = x;
    e.y = y;
    events_.push_back(e);
}

// Events after the start carry no position, even for voices begun with play_at().
void Audio::record(AudioEventKind kind, const Voice& v) { record(kind, v, heard_gain(v), false, 0, 0); }

// ---- Control.

template <class F> void Audio::each_voice(int id, F&& f) {
    for (std::size_t i = voices_.size(); i-- > 0;)
        if (voices_[i].id == id || (id < kVoiceBase && voices_[i].sound == id)) f(i);
}

void Audio::stop_voice(std::size_t index, AudioEventKind kind) {
    // A copy, because the erase below destroys the element that the event is written from.
    const Voice v = voices_[index];
    backend_->stop(v.handle);
    voices_.erase(voices_.begin() + static_cast<std::ptrdiff_t>(index));
    record(kind, v);
}

void Audio::stop(int id) {
    each_voice(id, [&](std::size_t i) { stop_voice(i, AudioEventKind::Stop); });
}

void Audio::stop_all() {
    while (!voices_.empty()) stop_voice(voices_.size() - 1, AudioEventKind::Stop);
}

void Audio::pause(int id) {
    each_voice(id, [&](std::size_t i) {
        Voice& v = voices_[i];
        // A voice that has ended must not be marked paused: reap() passes over paused voices, so
        // it would hold its place until resumed or stopped.
        if (v.paused || backend_->finished(v.handle)) return;
        v.paused = true;
        backend_->pause(v.handle);
        record(AudioEventKind::Pause, v);
    });
}

void Audio::pause_all() {
    for (std::size_t i = 0; i < voices_.size(); ++i) pause(voices_[i].id);
}

void Audio::resume(int id) {
    each_voice(id, [&](std::size_t i) {
        Voice& v = voices_[i];
        if (!v.paused) return;
        v.paused = false;
        backend_->resume(v.handle);
        record(AudioEventKind::Resume, v);
    });
}

void Audio::resume_all() {
    for (std::size_t i = 0; i < voices_.size(); ++i) resume(voices_[i].id);
}

bool Audio::is_playing(int id) const {
    // A paused voice still counts as playing; use is_paused() to tell the two apart.
    for (const Voice& v : voices_)
        if ((v.id == id || (id < kVoiceBase && v.sound == id)) && (v.paused || !backend_->finished(v.handle)))
            return true;
    return false;
}

bool Audio::is_paused(int id) const {
    for (const Voice& v : voices_)
        if ((v.id == id || (id < kVoiceBase && v.sound == id)) && v.paused) return true;
    return false;
}

double Audio::length(int snd) const {
    const Sound* s = find_sound(snd);
    return s ? s->seconds : 0.0;
}

double Audio::position(int id) const {
    // Searched from the back, so for a sound with several voices the most recently started one
    // answers.
    for (std::size_t i = voices_.size(); i-- > 0;) {
        const Voice& v = voices_[i];
        if (v.id == id || (id < kVoiceBase && v.sound == id)) return backend_->offset(v.handle);
    }
    return 0.0;
}

void Audio::set_position(int id, double seconds) {
    if (!std::isfinite(seconds) || seconds < 0) return;
    each_voice(id, [&](std::size_t i) {
        const Voice& v = voices_[i];
        // A time at or past the end is ignored and not clamped, leaving that voice where it is.
        if (seconds >= length(v.sound)) return;
        backend_->seek(v.handle, seconds);
        record(AudioEventKind::Seek, v);
    });
}

int Audio::playing_count() const {
    int n = 0;
    for (const Voice& v : voices_)
        if (v.paused || !backend_->finished(v.handle)) ++n;
    return n;
}

// ---- The frame.

void Audio::reap() {
    // Backwards, since stop_voice() erases as it goes.
    for (std::size_t i = voices_.size(); i-- > 0;)
        if (!voices_[i].paused && backend_->finished(voices_[i].handle)) stop_voice(i, AudioEventKind::End);
}

void Audio::update() {
    // Streams are refilled before reap() asks what has finished. The tick advances last, so End
    // events carry the frame in which they were found.
    backend_->pump();
    reap();
    ++tick_;
}

void Audio::render(float* out, int frames) {
    if (frames <= 0) return;
    // A backend that cannot render into memory gives silence, so the caller's buffer is still
    // filled.
    if (!backend_->renders()) {
        std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
        return;
    }
    // In slices, refilling streams between them, so that a long render
    // never runs a stream's queue dry.
    constexpr int kSlice = 2048;
    // 5000 frames are rendered as 2048, 2048 and 904. Frames are stereo pairs, hence the factor of
    // 2 in the offset.
    for (int done = 0; done < frames; done += kSlice) {
        backend_->pump();
        backend_->render(out + 2 * static_cast<std::ptrdiff_t>(done), std::min(kSlice, frames - done));
    }
}

std::vector<float> Audio::render(int frames) {
    std::vector<float> out(2 * static_cast<std::size_t>(std::max(frames, 0)));
    render(out.data(), frames);
    return out;
}

void Audio::render_frame() {
    // The frame is rendered even when nothing is captured, so that playback moves on just the
    // same.
    const std::vector<float> mix = render(kRate / kFramesPerSecond);
    if (!capture_) return;
    captured_.reserve(captured_.size() + mix.size());
    for (float f : mix) {
        // Clamping comes before the scaling so that loud mixes cannot overflow 16 bits: 1.5
        // becomes 32767, -1 becomes -32767 and 0.5 becomes 16384.
        const float c = std::clamp(f, -1.0f, 1.0f);
        captured_.push_back(static_cast<std::int16_t>(std::lround(c * 32767.0f)));
    }
}

bool Audio::write_capture(const std::string& wav_path) const { return write_wav(wav_path, captured_, 2, kRate); }

} // namespace hvx
