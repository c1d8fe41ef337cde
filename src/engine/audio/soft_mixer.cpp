// Our own mixer, used where OpenAL Soft's loopback device is missing: the
// same voices, gains, pitch and distance model, mixed on demand without
// panning. Positioned plays arrive with their distance gain already applied.
#include "engine/audio/backend.h"

#include "engine/log.h"

#include <algorithm>
#include <cmath>
#include <vector>

namespace hvx {

namespace {

// Keeps voices in reusable slots and advances them only inside render(). Each voice reads from a
// shared buffer or from its own stream, at a fractional position counted in source frames.
class SoftMixer final : public AudioBackend {
public:
    explicit SoftMixer(int rate) : rate_(rate) {}

    bool renders() const override { return true; }
    int rate() const override { return rate_; }
    bool spatializes(int) const override { return false; }

    int add_buffer(const Pcm& pcm) override {
        // Empty data is refused because mix() takes the position modulo the length.
        if (pcm.samples.empty()) return -1;
        return put(buffers_, std::make_shared<const Pcm>(pcm));
    }
    void remove_buffer(int buffer) override {
        // Drops just the table's reference. A voice already playing holds its own, so it plays on
        // to its end.
        if (buffer >= 0 && buffer < static_cast<int>(buffers_.size())) buffers_[buffer].reset();
    }
    int start(int buffer, const VoiceStart& v) override {
        if (buffer < 0 || buffer >= static_cast<int>(buffers_.size()) || !buffers_[buffer]) return -1;
        Voice voice;
        voice.pcm = buffers_[buffer];
        return add_voice(std::move(voice), v);
    }
    int start_stream(std::unique_ptr<PcmStream> stream, const VoiceStart& v) override {
        if (!stream) return -1;
        Voice voice;
        voice.stream = std::move(stream);
        voice.stream_rate = voice.stream->rate();
        return add_voice(std::move(voice), v);
    }
    void pump() override {} // streams are read while mixing

    void set_gain(int v, double gain) override {
        if (Voice* p = at(v)) p->gain = gain;
    }
    void set_pitch(int v, double pitch) override {
        if (Voice* p = at(v)) p->pitch = pitch;
    }
    void stop(int v) override {
        // A fresh Voice has live off, which frees the slot, and the assignment releases the buffer
        // or stream.
        if (Voice* p = at(v)) *p = Voice{};
    }
    void pause(int v) override {
        if (Voice* p = at(v)) p->paused = true;
    }
    void resume(int v) override {
        if (Voice* p = at(v)) p->paused = false;
    }
    bool finished(int v) const override {
        const Voice* p = at(v);
        // A voice that has ended keeps its slot until stop(), so finished() can still be asked
        // about it.
        return !p || p->done;
    }
    double offset(int v) const override {
        const Voice* p = at(v);
        return p ? p->pos / p->rate() : 0.0;
    }
    void seek(int v, double seconds) override {
        Voice* p = at(v);
        if (!p || seconds < 0) return;
        if (p->stream) {
            p->done = !p->stream->seek(seconds);
            p->pos = seconds * p->stream_rate;
            // The old window belongs to the previous position. The new one starts empty at the
            // target frame, and the next render() fills it.
            p->win = Window{};
            p->win.start = static_cast<long>(p->pos);
            return;
        }
        const double f = seconds * p->pcm->rate;
        // A target at or past the end is ignored and the voice keeps its place.
        if (f < static_cast<double>(p->pcm->frames())) p->pos = f;
    }
    void set_master_gain(double gain) override { master_ = gain; }

    void render(float* out, int frames) override {
        // Voices add into the output, so it has to start from silence. Master gain is applied once
        // to the sum.
        std::fill(out, out + 2 * static_cast<std::ptrdiff_t>(frames), 0.0f);
        for (Voice& v : voices_)
            if (v.live && !v.paused && !v.done) {
                if (v.stream) mix_stream(v, out, frames);
                else mix(v, out, frames);
            }
        for (int i = 0; i < 2 * frames; ++i) out[i] = static_cast<float>(out[i] * master_);
    }

private:
    static constexpr long kChunkFrames = 8192;

    // The decoded stretch of a stream around the play position; it keeps
    // the previous stretch's last frame for interpolation.
    struct Window {
        std::vector<std::int16_t> data;
        long start = 0, frames = 0;
        bool ended = false;
    };

    struct Voice {
        std::shared_ptr<const Pcm> pcm;
        std::unique_ptr<PcmStream> stream;
        int stream_rate = 0;
        Window win;
        double pos = 0; // in source frames
        double gain = 1, pitch = 1;
        bool loop = false, paused = false, done = false, live = false;
        // Needs a buffer or a stream, which each live voice has.
        double rate() const { return stream ? stream_rate : pcm->rate; }
    };

    // Reuses the first free slot and grows only when there is none, so the numbers of live voices
    // do not change.
    int add_voice(Voice voice, const VoiceStart& v) {
        voice.gain = v.gain;
        voice.pitch = v.pitch;
        voice.loop = v.loop;
        voice.live = true;
        for (std::size_t i = 0; i < voices_.size(); ++i)
            if (!voices_[i].live) {
                voices_[i] = std::move(voice);
                return static_cast<int>(i);
            }
        voices_.push_back(std::move(voice));
        return static_cast<int>(voices_.size()) - 1;
    }

    // Replaces the window with the next chunk, led by the old last frame. If frames 0 to 8191 were
    // held, the new window starts at 8191 with 8193 frames and ends before 16384. At the end of
    // the stream the old window stays as it is, so its last frame can still be read.
    static bool refill(Voice& v) {
        Window& w = v.win;
        const int ch = v.stream->channels();
        const long keep = w.frames > 0 ? 1 : 0;
        std::vector<std::int16_t> next(static_cast<std::size_t>((keep + kChunkFrames) * ch));
        if (keep)
            std::copy(w.data.end() - ch, w.data.end(), next.begin());
        long got = 0;
        while (got < kChunkFrames) {
            const long r = v.stream->read(next.data() + (keep + got) * ch, kChunkFrames - got);
            if (r < 0) log_error("audio: damaged audio data in a stream; it stops here");
            if (r <= 0) break;
            got += r;
        }
        if (got == 0) {
            w.ended = true;
            return false;
        }
        next.resize(static_cast<std::size_t>((keep + got) * ch));
        w.start += w.frames - keep;
        w.frames = keep + got;
        w.data = std::move(next);
        return true;
    }

    // Makes frame f of the stream available; false past its end.
    static bool ensure(Voice& v, long f) {
        // Refills only when f lies past the window, so frame f - 1 is at the earliest the last one
        // held, which refill() keeps. That is why mix_stream() can ask for b first and still read
        // a.
        while (f >= v.win.start + v.win.frames)
            if (v.win.ended || !refill(v)) return false;
        return true;
    }

    static double window_sample(const Voice& v, long frame, int ch) {
        const int chs = v.stream->channels();
        // A mono stream gives the same sample to both sides.
        return v.win.data[static_cast<std::size_t>((frame - v.win.start) * chs + (chs == 2 ? ch : 0))] / 32768.0;
    }

    void mix_stream(Voice& v, float* out, int frames) const {
        // Source frames per output frame: a 22050 Hz stream mixed at 44100 Hz with pitch 1 moves
        // by 0.5.
        const double step = v.pitch * v.stream_rate / rate_;
        for (int i = 0; i < frames; ++i) {
            const long a = static_cast<long>(v.pos);
            long b = a + 1;
            if (!ensure(v, b)) {
                if (!ensure(v, a)) {
                    // With no more data, the window's end is the stream's length in frames. A
                    // length of 0 ends the voice, so an empty stream cannot loop forever.
                    const long total = v.win.start + v.win.frames;
                    if (!v.loop || total <= 0 || !v.stream->seek(0)) {
                        v.done = true;
                        return;
                    }
                    // Keeps the part that ran past the end, so the loop stays in time: at a length
                    // of 20000, position 20000.5 becomes 0.5.
                    v.pos = std::max(0.0, v.pos - static_cast<double>(total));
                    v.win = Window{};
                    --i; // this output frame again, from the start
                    continue;
                }
                b = a; // the last frame holds
            }
            const double t = v.pos - a;
            for (int ch = 0; ch < 2; ++ch) {
                // Straight-line blend of two neighbouring frames; t is how far the position lies
                // from a towards b.
                const double s = window_sample(v, a, ch) * (1 - t) + window_sample(v, b, ch) * t;
                out[2 * i + ch] += static_cast<float>(s * v.gain);
            }
            v.pos += step;
        }
    }

    static double sample(const Pcm& p, long frame, int ch) {
        return p.samples[static_cast<std::size_t>(frame * p.channels + (p.channels == 2 ? ch : 0))] / 32768.0;
    }

    void mix(Voice& v, float* out, int frames) const {
        const Pcm& p = *v.pcm;
        const long n = p.frames();
        const double step = v.pitch * p.rate / rate_;
        for (int i = 0; i < frames; ++i) {
            if (v.pos >= n) {
                if (!v.loop) {
                    v.done = true;
                    return;
                }
                // A high pitch can step past the end by more than a whole length, which fmod
                // handles in one go.
                v.pos = std::fmod(v.pos, static_cast<double>(n));
            }
            const long a = static_cast<long>(v.pos);
            // At the last frame a loop blends towards frame 0 so the join is smooth; otherwise the
            // last frame is held.
            const long b = a + 1 < n ? a + 1 : (v.loop ? 0 : a);
            const double t = v.pos - a;
            for (int ch = 0; ch < 2; ++ch) {
                const double s = sample(p, a, ch) * (1 - t) + sample(p, b, ch) * t;
                out[2 * i + ch] += static_cast<float>(s * v.gain);
            }
            v.pos += step;
        }
    }

    // Null for numbers out of range and for freed slots, which turns calls on a stopped voice into
    // no-ops. The pointer is good only until voices_ grows, so it must not be kept.
    Voice* at(int v) { return v >= 0 && v < static_cast<int>(voices_.size()) && voices_[v].live ? &voices_[v] : nullptr; }
    const Voice* at(int v) const {
        return v >= 0 && v < static_cast<int>(voices_.size()) && voices_[v].live ? &voices_[v] : nullptr;
    }
    static int put(std::vector<std::shared_ptr<const Pcm>>& v, std::shared_ptr<const Pcm> p) {
        for (std::size_t i = 0; i < v.size(); ++i)
            if (!v[i]) {
                v[i] = std::move(p);
                return static_cast<int>(i);
            }
        v.push_back(std::move(p));
        return static_cast<int>(v.size()) - 1;
    }

    // Output frames per second; each voice's step is divided by it, so it must not be zero.
    int rate_;
    double master_ = 1.0;
    // Indexed by buffer number; a null entry is a free slot.
    std::vector<std::shared_ptr<const Pcm>> buffers_;
    std::vector<Voice> voices_;
};

} // namespace

std::unique_ptr<AudioBackend> open_soft_mixer(int rate) { return std::make_unique<SoftMixer>(rate); }

} // namespace hvx
