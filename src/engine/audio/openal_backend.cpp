#include "engine/audio/backend.h"

#include "engine/log.h"

#include <AL/al.h>
#include <AL/alc.h>
#include <AL/alext.h>

#include <vector>

namespace hvx {

namespace {

class OpenAlBackend final : public AudioBackend {
public:
    OpenAlBackend(ALCdevice* device, bool loopback, int rate) : device_(device), loopback_(loopback), rate_(rate) {}
    ~OpenAlBackend() override {
        if (context_) {
            current();
            for (ALuint s : sources_)
                if (s) alDeleteSources(1, &s);
            for (ALuint b : buffers_)
                if (b) alDeleteBuffers(1, &b);
            alcMakeContextCurrent(nullptr);
            current_context() = nullptr;
            alcDestroyContext(context_);
        }
        if (device_) alcCloseDevice(device_);
    }

    bool init(const ALCint* attrs) {
        context_ = alcCreateContext(device_, attrs);
        if (!context_) return false;
        current();
        alDistanceModel(AL_LINEAR_DISTANCE_CLAMPED);
        alListener3f(AL_POSITION, 0, 0, 0);
        alListenerf(AL_GAIN, 1.0f);
        if (loopback_) render_ = reinterpret_cast<LPALCRENDERSAMPLESSOFT>(alcGetProcAddress(device_, "alcRenderSamplesSOFT"));
        return alGetError() == AL_NO_ERROR && (!loopback_ || render_);
    }

    bool renders() const override { return loopback_; }
    int rate() const override { return rate_; }
    bool spatializes(int channels) const override { return channels == 1; }

    int add_buffer(const Pcm& pcm) override {
        current();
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

    void remove_buffer(int buffer) override {
        if (ALuint b = take(buffers_, buffer)) {
            current();
            alDeleteBuffers(1, &b);
        }
    }

    int start(int buffer, const VoiceStart& v) override {
        if (buffer < 0 || buffer >= static_cast<int>(buffers_.size()) || !buffers_[buffer]) return -1;
        current();
        ALuint s = 0;
        alGenSources(1, &s);
        if (alGetError() != AL_NO_ERROR) return -1;
        alSourcei(s, AL_BUFFER, static_cast<ALint>(buffers_[buffer]));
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
            alSourcei(s, AL_SOURCE_RELATIVE, AL_TRUE);
            alSource3f(s, AL_POSITION, 0, 0, 0);
            alSourcef(s, AL_ROLLOFF_FACTOR, 0);
        }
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
        if (ALuint s = take(sources_, voice)) {
            current();
            alSourceStop(s);
            alDeleteSources(1, &s);
        }
    }
    void pause(int voice) override {
        if (ALuint s = source(voice)) alSourcePause(s);
    }
    void resume(int voice) override {
        if (ALuint s = source(voice)) {
            ALint st = 0;
            alGetSourcei(s, AL_SOURCE_STATE, &st);
            if (st == AL_PAUSED) alSourcePlay(s);
        }
    }
    bool finished(int voice) const override {
        const ALuint s = source(voice);
        if (!s) return true;
        ALint st = 0;
        alGetSourcei(s, AL_SOURCE_STATE, &st);
        return st == AL_STOPPED;
    }
    double offset(int voice) const override {
        const ALuint s = source(voice);
        if (!s) return 0;
        ALfloat sec = 0;
        alGetSourcef(s, AL_SEC_OFFSET, &sec);
        return sec;
    }
    void seek(int voice, double seconds) override {
        if (ALuint s = source(voice)) {
            alSourcef(s, AL_SEC_OFFSET, static_cast<float>(seconds));
            alGetError(); // a position past the end is refused; the voice plays on
        }
    }
    void set_master_gain(double gain) override {
        current();
        alListenerf(AL_GAIN, static_cast<float>(gain));
    }
    void render(float* out, int frames) override {
        if (!loopback_ || frames <= 0) return;
        current();
        render_(device_, out, frames);
    }

private:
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
    ALuint source(int voice) const {
        if (voice < 0 || voice >= static_cast<int>(sources_.size())) return 0;
        current();
        return sources_[voice];
    }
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
    LPALCRENDERSAMPLESSOFT render_ = nullptr;
    std::vector<ALuint> buffers_;
    std::vector<ALuint> sources_;
};

} // namespace

std::unique_ptr<AudioBackend> open_openal_device() {
    ALCdevice* dev = alcOpenDevice(nullptr);
    if (!dev) return nullptr;
    ALCint rate = 44100;
    alcGetIntegerv(dev, ALC_FREQUENCY, 1, &rate);
    auto b = std::make_unique<OpenAlBackend>(dev, false, rate > 0 ? rate : 44100);
    if (!b->init(nullptr)) {
        log_warn("audio: the output device gave no context");
        return nullptr;
    }
    return b;
}

std::unique_ptr<AudioBackend> open_openal_loopback(int rate) {
    if (!alcIsExtensionPresent(nullptr, "ALC_SOFT_loopback")) return nullptr;
    auto open = reinterpret_cast<LPALCLOOPBACKOPENDEVICESOFT>(alcGetProcAddress(nullptr, "alcLoopbackOpenDeviceSOFT"));
    if (!open) return nullptr;
    ALCdevice* dev = open(nullptr);
    if (!dev) return nullptr;
    std::vector<ALCint> attrs{ALC_FORMAT_CHANNELS_SOFT, ALC_STEREO_SOFT, ALC_FORMAT_TYPE_SOFT, ALC_FLOAT_SOFT,
                              ALC_FREQUENCY, rate};
    // Same output on every machine: no head-related filtering, no limiter.
    if (alcIsExtensionPresent(dev, "ALC_SOFT_HRTF")) attrs.insert(attrs.end(), {ALC_HRTF_SOFT, ALC_FALSE});
#ifdef ALC_OUTPUT_LIMITER_SOFT
    if (alcIsExtensionPresent(dev, "ALC_SOFT_output_limiter"))
        attrs.insert(attrs.end(), {ALC_OUTPUT_LIMITER_SOFT, ALC_FALSE});
#endif
    attrs.push_back(0);
    auto b = std::make_unique<OpenAlBackend>(dev, true, rate);
    if (!b->init(attrs.data())) {
        log_warn("audio: the loopback device gave no context");
        return nullptr;
    }
    return b;
}

double linear_clamped_gain(double distance, double ref, double max, double factor) {
    if (max <= ref) return distance <= ref ? 1.0 : 0.0;
    const double d = distance < ref ? ref : (distance > max ? max : distance);
    const double g = 1.0 - factor * (d - ref) / (max - ref);
    return g < 0 ? 0 : (g > 1 ? 1 : g);
}

} // namespace hvx

