#pragma once
// What the sound layer asks of a mixer: buffers, voices with gain, pitch,
// looping, an optional position under the linear clamped distance model,
// and (for loopback and the software mixer) rendering on demand.
#include "engine/audio/pcm.h"
#include "engine/audio/pcm_stream.h"

#include <memory>
#include <string>

namespace hvx {

struct VoiceStart {
    double gain = 1.0;
    double pitch = 1.0;
    bool loop = false;
    // Positioned plays place a mono source around the listener at the
    // origin; the backend then applies the distance gain itself.
    bool positioned = false;
    double x = 0, y = 0, z = 0;
    double ref = 100, max = 300, factor = 1;
};

class AudioBackend {
public:
    virtual ~AudioBackend() = default;

    // True when render() produces the mix (loopback, software mixer).
    virtual bool renders() const = 0;
    virtual int rate() const = 0;
    // True when positioned plays of this many channels fade by themselves.
    virtual bool spatializes(int channels) const = 0;

    // Handles are >= 0; -1 means failure.
    virtual int add_buffer(const Pcm& pcm) = 0;
    virtual void remove_buffer(int buffer) = 0;
    virtual int start(int buffer, const VoiceStart& v) = 0;
    // A voice fed from a stream, a piece at a time.
    virtual int start_stream(std::unique_ptr<PcmStream> stream, const VoiceStart& v) = 0;
    // Refills streamed voices; called every frame and between render slices.
    virtual void pump() = 0;
    virtual void set_gain(int voice, double gain) = 0;
    virtual void set_pitch(int voice, double pitch) = 0;
    virtual void stop(int voice) = 0; // frees the voice
    virtual void pause(int voice) = 0;
    virtual void resume(int voice) = 0;
    // A voice that has played to its end (never true for a loop).
    virtual bool finished(int voice) const = 0;
    virtual double offset(int voice) const = 0; // seconds into the sound
    virtual void seek(int voice, double seconds) = 0;
    virtual void set_master_gain(double gain) = 0;
    // Which way the listener faces and which way is up; a backend that does
    // not pan ignores it.
    virtual void set_listener_orientation(const double (&)[3], const double (&)[3]) {}
    // Interleaved stereo floats.
    virtual void render(float* out, int frames) = 0;
};

// Opens the default output device; nullptr when there is none.
std::unique_ptr<AudioBackend> open_openal_device();
// OpenAL Soft's loopback device; nullptr when the extension is missing.
// Opened before any device in the process, it leaves the library without
// output drivers (none probed, no device) for the rest of the process.
std::unique_ptr<AudioBackend> open_openal_loopback(int rate);
// Our own mixer, for systems without loopback.
std::unique_ptr<AudioBackend> open_soft_mixer(int rate);

// The linear clamped model: full gain up to ref, falling to 0 at max.
double linear_clamped_gain(double distance, double ref, double max, double factor);

} // namespace hvx
