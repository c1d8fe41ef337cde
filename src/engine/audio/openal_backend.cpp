/*
 * Plays sounds through OpenAL, either on an output device or on a loopback device whose mix the
 * caller pulls with render(). Buffers and voices are handed out as slot numbers into plain tables
 * of OpenAL names. A plain voice is one source on one buffer; a streamed voice owns a small queue
 * of buffers that pump() has to keep refilled while it plays. OpenAL acts on one current context,
 * so each public path into the library first makes this object's context current. The open
 * functions at the end create the object and run init() before handing it out.
 */
#include "engine/audio/backend.h"

#include "engine/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>
#include <AL/efx.h>

#include <array>
#include <cstdlib>
#include <deque>
#include <vector>

namespace hvx {

namespace {

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, bool loopback, int rate) : device_(device), loopback_(loopback), rate_(rate) {}
    // The object owns the device from construction on, so a failed init() is cleaned up here as
    // well: without a context, just the device is closed. Sources go before buffers because OpenAL
    // refuses to delete a buffer that a source still uses, and the context goes before its device.
    ~OpenAlBackend() override {
        if (context_) {
            current();
            for (std::size_t i = 0; i < sources_.size(); ++i) free_voice(static_cast<int>(i));
            for (ALuint b : buffers_)
                if (b) alDeleteBuffers(1, &b);
            alcMakeContextCurrent(nullptr);
            // The remembered pointer must not outlive the context. A later context could get the
            // same address, and current() would then skip a switch it needs.
            current_context() = nullptr;
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    // Has to succeed before any other method is used. OpenAL keeps the first error until it is
    // read, so the one alGetError at the end covers all the calls above it. A loopback without its
    // render function counts as a failure, since render() calls it unchecked.
    bool init(const ALCint* attrs) {
        context_ = alcCreateContext(device_, attrs);
        if (!context_) return false;
        current();
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        // The listener stays at the origin from here on; later calls change its orientation and
        // gain. Positions in a VoiceStart therefore count from the listener.
        alListener3f(AL_POSITION, 0, 0, 0);
        alListenerf(AL_GAIN, 1.0f);
        if (loopback_) render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
        return alGetError() == AL_NO_ERROR && (!loopback_ || render_);
    }

    bool renders() const override { return loopback_; }
    int rate() const override { return rate_; }
    // OpenAL places mono buffers in space; stereo ones play as they are, whatever position the
    // source has.
    bool spatializes(int channels) const override { return channels == 1; }

    // Returns a slot number, or -1 if OpenAL refuses the data. alBufferData copies the samples, so
    // pcm need not outlive the call. Its size is in bytes: 1000 stereo frames are 2000 samples and
    // 4000 bytes.
    int add_buffer(const Pcm& pcm) override {
        current();
        alGetError(); // start from a clean error state
        ALuint b = 0;
        alGenBuffers(1, &b);
        if (alGetError() != AL_NO_ERROR) return -1;
        alBufferData(b, pcm.channels == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, pcm.samples.data(),
                     static_cast<ALsizei>(pcm.samples.size() * 2), pcm.rate);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteBuffers(1, &b);
            return -1;
        }
        return put(buffers_, b);
    }

    // take() empties the slot first, so a repeated or out-of-range number gives 0 and nothing
    // happens.
    void remove_buffer(int buffer) override {
        if (ALuint b = take(buffers_, buffer)) {
            current();
            alDeleteBuffers(1, &b);
        }
    }

    // The voice's slot stays taken after the sound has ended, until stop() frees it. Settings go
    // in before alSourcePlay so the first mixed samples already have the right gain, pitch and
    // position.
    int start(int buffer, const VoiceStart& v) override {
        if (buffer < 0 || buffer >= static_cast<int>(buffers_.size()) || !buffers_[buffer]) return -1;
        current();
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return -1;
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[buffer]));
        setup(s, v);
        alSourcePlay(s);
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &s);
            return -1;
        }
        return put(sources_, s);
    }

    void set_gain(int voice, double gain) override {
        if (ALuint s = source(voice)) alSourcef(s, AL_GAIN, static_cast<float>(gain));
    }
    void set_pitch(int voice, double pitch) override {
        if (ALuint s = source(voice)) alSourcef(s, AL_PITCH, static_cast<float>(pitch));
    }
    void stop(int voice) override {
        current();
        free_voice(voice);
    }
    void pause(int voice) override {
        if (ALuint s = source(voice)) {
            // This flag, not the source's state, keeps pump() from starting the voice again.
            if (Streamed* st = streamed(voice)) st->paused = true;
            alSourcePause(s);
        }
    }
    void resume(int voice) override {
        const ALuint s = source(voice);
        if (!s) return;
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        if (Streamed* st = streamed(voice)) {
            // A stream seeked while paused waits stopped, not paused.
            if (st->paused && state != AL_PLAYING) alSourcePlay(s);
            st->paused = false;
        } else if (state == AL_PAUSED) {
            alSourcePlay(s);
        }
    }
    bool finished(int voice) const override {
        const ALuint s = source(voice);
        if (!s) return true;
        ALint state = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &state);
        // A stopped source is not proof that a stream is over, since it also stops when its queue
        // runs dry between pumps. The end needs both: nothing left to read and nothing left to
        // play.
        if (const Streamed* st = streamed(voice)) return st->ended && state == AL_STOPPED;
        return state == AL_STOPPED;
    }
    double offset(int voice) const override {
        const ALuint s = source(voice);
        if (!s) return 0;
        ALfloat sec = 0;
        alGetSourcef(s, AL_SEC_OFFSET, &sec);
        const Streamed* st = streamed(voice);
        if (!st) return sec;
        // The offset counts from the oldest buffer still queued.
        double t = sec;
        // Walks the queue from its oldest buffer. With segments {2.9, 0.1} and {0.0, 0.3} around a
        // loop's join and sec = 0.15, the first takes off 0.1 and the second answers 0.05.
        for (const auto& [start, length] : st->segments) {
            if (t < length) return start + t;
            t -= length;
        }
        return st->read_pos;
    }
    void seek(int voice, double seconds) override {
        const ALuint s = source(voice);
        if (!s) return;
        Streamed* st = streamed(voice);
        if (!st) {
            alSourcef(s, AL_SEC_OFFSET, static_cast<float>(seconds));
            alGetError(); // a position past the end is refused; the voice plays on
            return;
        }
        // Stopping marks the queued buffers as processed, and OpenAL lets only processed buffers
        // be unqueued, so this has to come before unqueue_all().
        alSourceStop(s);
        unqueue_all(s, *st);
        // A refused seek ends the stream: refill() then queues nothing. A good one also revives a
        // stream that had already ended.
        st->ended = !st->stream->seek(seconds);
        st->read_pos = seconds;
        st->wrap = false;
        refill(s, *st);
        if (!st->paused) alSourcePlay(s);
    }

    // Takes ownership of the stream. The queue is filled once before playing, so sound starts
    // without waiting for the first pump().
    int start_stream(std::unique_ptr<PcmStream> stream, const VoiceStart& v) override {
        if (!stream) return -1;
        VoiceStart flat = v;
        flat.loop = false; // a queue loops by reading again from the start
        current();
        alGetError();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return -1;
        auto st = std::make_unique<Streamed>();
        alGenBuffers(kQueue, st->buffers.data());
        if (alGetError() != AL_NO_ERROR) {
            alDeleteSources(1, &s);
            return -1;
        }
        st->free.assign(st->buffers.begin(), st->buffers.end());
        st->stream = std::move(stream);
        st->loop = v.loop;
        setup(s, flat);
        refill(s, *st);
        alSourcePlay(s);
        const int id = put(sources_, s);
        // Both tables share one index. A plain voice has a null entry here or lies past the end of
        // streamed_, which is how streamed() tells the kinds apart.
        if (streamed_.size() < sources_.size()) streamed_.resize(sources_.size());
        streamed_[static_cast<std::size_t>(id)] = std::move(st);
        return id;
    }

    // Has to be called often enough that the queue does not run out. Four buffers of 8192 frames
    // hold 32768 frames, about 0.74 seconds at 44100 Hz and pitch 1. Played buffers are taken back
    // first, then refilled, and the source's state is looked at last.
    void pump() override {
        current();
        for (std::size_t i = 0; i < streamed_.size(); ++i) {
            Streamed* st = streamed_[i].get();
            if (!st || !sources_[i]) continue;
            const ALuint s = sources_[i];
            ALint processed = 0;
            alGetSourcei(s, AL_BUFFERS_PROCESSED, &processed);
            for (ALint k = 0; k < processed; ++k) {
                ALuint b = 0;
                alSourceUnqueueBuffers(s, 1, &b);
                // Buffers leave the queue oldest first, so dropping the front segment keeps
                // segments in step with it for offset().
                if (!st->segments.empty()) st->segments.pop_front();
                st->free.push_back(b);
            }
            refill(s, *st);
            ALint state = 0, queued = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &state);
            alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
            // Ran dry between pumps: carry on from what is queued now.
            if (!st->paused && state != AL_PLAYING && queued > 0) alSourcePlay(s);
        }
    }
    void set_master_gain(double gain) override {
        current();
        alListenerf(AL_GAIN, static_cast<float>(gain));
    }
    void set_listener_orientation(const double (&at)[3], const double (&up)[3]) override {
        current();
        const ALfloat o[6] = {static_cast<ALfloat>(at[0]), static_cast<ALfloat>(at[1]), static_cast<ALfloat>(at[2]),
                              static_cast<ALfloat>(up[0]), static_cast<ALfloat>(up[1]), static_cast<ALfloat>(up[2])};
        alListenerfv(AL_ORIENTATION, o);
    }
    // Writes interleaved stereo floats, the format asked for in open_openal_loopback(), so out
    // needs room for 2 * frames values. On a real device this does nothing.
    void render(float* out, int frames) override {
        if (!loopback_ || frames <= 0) return;
        current();
        render_(device_, out, frames);
    }

private:
    static constexpr int kQueue = 4;
    static constexpr long kChunkFrames = 8192;

    // What a streamed voice needs beyond its source. Each name in buffers is either queued on the
    // source or listed in free.
    struct Streamed {
        std::unique_ptr<PcmStream> stream;
        std::array<ALuint, kQueue> buffers{};
        std::vector<ALuint> free;
        std::deque<std::pair<double, double>> segments; // stream time and length of each queued buffer
        std::vector<std::int16_t> scratch;
        double read_pos = 0; // stream time of the next frame read
        bool loop = false;
        bool wrap = false;  // the end was reached: a loop starts again on the next read
        bool ended = false; // nothing more will be queued
        bool paused = false;
    };

    // Expects the right context to be current already.
    static void setup(ALuint s, const VoiceStart& v) {
        alSourcei(s, AL_LOOPING, v.loop ? AL_TRUE : AL_FALSE);
        alSourcef(s, AL_GAIN, static_cast<float>(v.gain));
        alSourcef(s, AL_PITCH, static_cast<float>(v.pitch));
        if (v.positioned) {
            alSourcei(s, AL_SOURCE_RELATIVE, AL_FALSE);
            alSource3f(s, AL_POSITION, static_cast<float>(v.x), static_cast<float>(v.y), static_cast<float>(v.z));
            alSourcef(s, AL_REFERENCE_DISTANCE, static_cast<float>(v.ref));
            alSourcef(s, AL_MAX_DISTANCE, static_cast<float>(v.max));
            alSourcef(s, AL_ROLLOFF_FACTOR, static_cast<float>(v.factor));
        } else {
            // An unpositioned voice sits on the listener with no rolloff, so neither distance nor
            // the listener's orientation changes it.
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        }
    }

    // Reads one buffer's worth; a buffer never spans the loop's join, so
    // each queued buffer maps to one stretch of stream time.
    bool fill_one(ALuint s, Streamed& st, ALuint b) {
        const int ch = st.stream->channels();
        st.scratch.resize(static_cast<std::size_t>(kChunkFrames * ch));
        // The restart waits for the call after the end was met, so the last short buffer is queued
        // on its own. A stream of 20000 frames gives buffers of 8192, 8192 and 3616 frames, and
        // the next call seeks to 0.
        if (st.wrap) {
            st.wrap = false;
            if (!st.loop || !st.stream->seek(0)) {
                st.ended = true;
                return false;
            }
            st.read_pos = 0;
        }
        long got = 0;
        while (got < kChunkFrames) {
            const long r = st.stream->read(st.scratch.data() + got * ch, kChunkFrames - got);
            // Frames read before the damage are still queued below; ended then stops further
            // reads.
            if (r < 0) {
                log_error("audio: damaged audio data in a stream; it stops here");
                st.ended = true;
                break;
            }
            if (r == 0) {
                st.wrap = true;
                if (!st.loop) st.ended = true;
                break;
            }
            got += r;
        }
        // Happens when the length is a multiple of the chunk. After 16384 frames the third call
        // reads nothing, sets wrap and returns false, and refill() calls again to start over.
        if (got == 0) {
            // An empty read right after the join would loop forever.
            if (st.read_pos == 0) st.ended = true;
            return false;
        }
        alBufferData(b, ch == 2 ? AL_FORMAT_STEREO16 : AL_FORMAT_MONO16, st.scratch.data(),
                     static_cast<ALsizei>(got * ch * 2), st.stream->rate());
        alSourceQueueBuffers(s, 1, &b);
        const double length = static_cast<double>(got) / st.stream->rate();
        st.segments.emplace_back(st.read_pos, length);
        st.read_pos += length;
        return true;
    }

    // Fills free buffers until none is left or the stream ends. A buffer leaves the free list only
    // once it is queued, so a failed fill loses nothing.
    void refill(ALuint s, Streamed& st) {
        while (!st.ended && !st.free.empty()) {
            const ALuint b = st.free.back();
            if (fill_one(s, st, b)) st.free.pop_back();
            else if (!st.wrap) break; // ended; a wrap tries again from the start
        }
    }

    // The source must be stopped first. Clearing segments along with the queue keeps offset() from
    // counting buffers that are gone.
    static void unqueue_all(ALuint s, Streamed& st) {
        ALint queued = 0;
        alGetSourcei(s, AL_BUFFERS_QUEUED, &queued);
        for (ALint k = 0; k < queued; ++k) {
            ALuint b = 0;
            alSourceUnqueueBuffers(s, 1, &b);
            st.free.push_back(b);
        }
        st.segments.clear();
    }

    // The caller makes the context current. The slot can be handed to the next voice right away,
    // so a number kept after stop() may name a different sound.
    void free_voice(int voice) {
        const ALuint s = take(sources_, voice);
        if (!s) return;
        alSourceStop(s);
        if (voice < static_cast<int>(streamed_.size()) && streamed_[voice]) {
            // Detaching empties the source's queue; its buffers could not be deleted while still
            // queued.
            alSourcei(s, AL_BUFFER, 0);
            alDeleteSources(1, &s);
            alDeleteBuffers(kQueue, streamed_[voice]->buffers.data());
            streamed_[voice].reset();
            return;
        }
        alDeleteSources(1, &s);
    }

    Streamed* streamed(int voice) const {
        return voice >= 0 && voice < static_cast<int>(streamed_.size()) ? streamed_[voice].get() : nullptr;
    }

    // Shared by all backends in the process, as OpenAL's current context is. It mirrors that
    // context only as long as switches go through this class.
    static ALCcontext*& current_context() {
        static ALCcontext* c = nullptr;
        return c;
    }
    // Several worlds (and tests) may each hold an Audio: switch contexts as needed.
    void current() const {
        if (current_context() != context_) {
            alcMakeContextCurrent(context_);
            current_context() = context_;
        }
    }
    // Turns a slot number into a source and makes the context current on the way, so callers can
    // use the result directly. 0 means out of range or empty.
    ALuint source(int voice) const {
        if (voice < 0 || voice >= static_cast<int>(sources_.size())) return 0;
        current();
        return sources_[voice];
    }
    // Reuses the lowest empty slot before growing, so live numbers never shift. With {5, 0, 7} the
    // new name lands in slot 1.
    static int put(std::vector<ALuint>& v, ALuint id) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!v[i]) {
                v[i] = id;
                return static_cast<int>(i);
            }
        v.push_back(id);
        return static_cast<int>(v.size()) - 1;
    }
    static ALuint take(std::vector<ALuint>& v, int i) {
        if (i < 0 || i >= static_cast<int>(v.size())) return 0;
        const ALuint id = v[i];
        v[i] = 0;
        return id;
    }

    ALCdevice* device_ = nullptr;
    ALCcontext* context_ = nullptr;
    bool loopback_ = false;
    int rate_ = 44100;
    // Null unless this is a loopback.
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    // Indexed by the numbers given to callers; 0 marks an empty slot.
    std::vector<ALuint> buffers_;
    std::vector<ALuint> sources_;
    std::vector<std::unique_ptr<Streamed>> streamed_; // beside sources_, for streamed voices
};

} // namespace

std::unique_ptr<AudioBackend> open_openal_device() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    // Preset in case the query leaves it untouched; a rate of zero or less also falls back to
    // 44100 below.
    ALCint rate = 44100;
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &rate);
    auto b = std::make_unique<OpenAlBackend>(dev, false, rate > 0 ? rate : 44100);
    // On failure the backend's destructor closes the device, so dev must not be closed here too.
    if (!b->init(nullptr)) {
        log_warn("audio: the output device gave no context");
        return nullptr;
    }
    return b;
}

std::unique_ptr<AudioBackend> open_openal_loopback(int rate) {
    constexpr ALCint kVoices = 64;
    // A loopback needs no output driver, and probing them starts the sound
    // server's client, which leaves its runtime entry under $HOME and
    // $TMPDIR. The library reads its driver list once, at its first call:
    // when that is this one, the list names no driver at all.
    ::setenv("ALSOFT_DRIVERS", "none", 1);
    // Both lookups pass a null device because none is open yet. A null return tells the caller
    // that this library cannot do loopback.
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return nullptr;
    ALCdevice* dev = open(nullptr);
    if (!dev) return nullptr;
    // Sources for the voices the game keeps at once (Audio::kMaxVoices), of
    // either kind, not the library's default of 256, and no effect sends (the
    // game uses no effects): each voice's mixing state is set up with the context.
    std::vector<ALCint> attrs{ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, rate, ALC_MONO_SOURCES, kVoices, ALC_STEREO_SOURCES, kVoices,
                              ALC_MAX_AUXILIARY_SENDS, 0};
    // Same output on every machine: no head-related filtering, no limiter.
    if (alcIsExtensionPresent(dev, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
#ifdef ALC_OUTPUT_LIMITER_SOFT
    if (alcIsExtensionPresent(dev, "ALC_SOFT_output_limiter"))
        attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
#endif
    // The list is pairs ended by a zero key, so this has to follow the optional pairs. The zero
    // after ALC_MAX_AUXILIARY_SENDS is a value and does not end it.
    attrs.push_back(0);
    auto b = std::make_unique<OpenAlBackend>(dev, true, rate);
    if (!b->init(attrs.data())) {
        log_warn("audio: the loopback device gave no context");
        return nullptr;
    }
    return b;
}

// Gain falls in a straight line from 1 at ref as distance nears max. With ref 100, max 500 and
// factor 1, distance 200 gives 1 - 100/400 = 0.75; with factor 2, distance 400 gives -0.5, which
// is held at 0.
double linear_clamped_gain(double distance, double ref, double max, double factor) {
    // Without a range to fade over, the gain is a step at ref; this also keeps the division below
    // from dividing by zero.
    if (max <= ref) return distance <= ref ? 1.0 : 0.0;
    const double d = distance < ref ? ref : (distance > max ? max : distance);
    const double g = 1.0 - factor * (d - ref) / (max - ref);
    return g < 0 ? 0 : (g > 1 ? 1 : g);
}

} // namespace hvx

