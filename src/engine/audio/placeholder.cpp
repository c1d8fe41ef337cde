#include "engine/audio/placeholder.h"

#include <algorithm>
#include <cmath>
#include <cstdint>

namespace hvx {

namespace {

// Mixes in one byte at a time, with the product wrapping at 64 bits, so the order of letters
// matters. Going through unsigned char gives bytes above 127 the same value on every platform. A
// change here changes the sounds of all names.
std::uint64_t fnv1a(std::string_view s) {
    std::uint64_t h = 1469598103934665603ull;
    for (unsigned char c : s) {
        h ^= c;
        h *= 1099511628211ull;
    }
    return h;
}

// Parameters drawn from the name: each index gives an independent value.
class NameDice {
public:
    explicit NameDice(std::string_view name) : seed_(fnv1a(name)) {}
    // Depends on nothing but the seed and k, so draws can be made in any order and repeated. The
    // top 53 bits are kept, as many as a double holds exactly, which gives a value from 0 up to
    // but not including 1.
    double unit(int k) const {
        std::uint64_t z = seed_ + 0x9e3779b97f4a7c15ull * static_cast<std::uint64_t>(k + 1);
        z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
        z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
        z ^= z >> 31;
        return static_cast<double>(z >> 11) * (1.0 / 9007199254740992.0);
    }
    // Setting the lowest bit keeps the seed from being zero.
    std::uint32_t noise_seed() const { return static_cast<std::uint32_t>(seed_ | 1u); }

private:
    std::uint64_t seed_;
};

class Noise {
public:
    // A zero state would stay zero through the shifts and xors, so it is replaced by 1.
    explicit Noise(std::uint32_t seed) : s_(seed ? seed : 1u) {}
    double next() {
        s_ ^= s_ << 13;
        s_ ^= s_ >> 17;
        s_ ^= s_ << 5;
        // Maps the 32-bit state to between -1 and 1.
        return static_cast<double>(s_) * (2.0 / 4294967296.0) - 1.0;
    }

private:
    std::uint32_t s_;
};

// These take a phase in [0, 1). The triangle starts at 1, passes 0 at 0.25 and reaches -1 at 0.5.
double triangle(double phase) { return 4.0 * std::abs(phase - 0.5) - 1.0; }
double square(double phase) { return phase < 0.5 ? 1.0 : -1.0; }
double saw(double phase) { return 2.0 * phase - 1.0; }

constexpr double kRate = kPlaceholderRate;
constexpr double kLoopRate = kPlaceholderLoopRate;

// A phase in [0, 1) advanced by a frequency at a given sample rate.
struct Osc {
    double phase = 0;
    // Returns the phase after advancing it. Since phase carries over between calls, the frequency
    // can change at any sample without a jump in the wave.
    double step(double freq, double rate = kRate) {
        phase += freq / rate;
        while (phase >= 1.0) phase -= 1.0;
        return phase;
    }
};

// Short fades at both ends so no sound starts or stops with a click.
void fade_ends(std::vector<double>& w, int in, int out) {
    const int n = static_cast<int>(w.size());
    // The first factor is 0, so the wave starts at exact silence; the next loop does the same from
    // the last sample backwards.
    for (int i = 0; i < in && i < n; ++i) w[static_cast<std::size_t>(i)] *= static_cast<double>(i) / in;
    for (int i = 0; i < out && i < n; ++i) w[static_cast<std::size_t>(n - 1 - i)] *= static_cast<double>(i) / out;
}

struct EffectShape {
    double dur, f0, decay;
    int samples() const { return static_cast<int>(dur * kRate); }
};

// The one place where an effect's length is chosen; effect() and placeholder_seconds() both rely
// on it. The starting f0 spans four octaves, 110 to 1760 Hz, and stays for categories that set
// none. decay is per second: at 40, a sound is down to e^-4, about 2 %, after 0.1 seconds.
EffectShape effect_shape(SoundCategory cat, const NameDice& d) {
    EffectShape e{0.2, 110.0 * std::pow(2.0, d.unit(0) * 4.0), 20.0};
    switch (cat) {
    case SoundCategory::Shot: e.dur = 0.10 + 0.12 * d.unit(1); e.f0 = 300 + 900 * d.unit(2); e.decay = 22; break;
    case SoundCategory::Hit: e.dur = 0.06 + 0.08 * d.unit(1); e.f0 = 80 + 220 * d.unit(2); e.decay = 40; break;
    case SoundCategory::Explosion: e.dur = 0.45 + 0.35 * d.unit(1); e.decay = 5; break;
    case SoundCategory::Pickup: e.dur = 0.14 + 0.12 * d.unit(1); e.f0 = 500 + 700 * d.unit(2); e.decay = 6; break;
    case SoundCategory::Voice: e.dur = 0.2 + 0.2 * d.unit(1); e.f0 = 110 + 190 * d.unit(2); e.decay = 3; break;
    case SoundCategory::Interface:
        e.dur = 0.04 + 0.05 * d.unit(1), e.f0 = 600 + 1000 * d.unit(2), e.decay = 30;
        break;
    default: e.dur = 0.15 + 0.15 * d.unit(1); e.decay = 12; break;
    }
    return e;
}

constexpr int kSongSteps = 8;
// Rounded down to a multiple of the steps so each note has the same length: 33075 samples become 8
// * 4134 = 33072.
constexpr int song_samples() {
    return kSongSteps * (static_cast<int>(kPlaceholderLoopSeconds * kLoopRate) / kSongSteps);
}
constexpr int ambience_samples() { return static_cast<int>(kPlaceholderLoopSeconds * kLoopRate); }

std::vector<double> effect(SoundCategory cat, const NameDice& d) {
    Noise noise(d.noise_seed());
    Osc osc;
    const EffectShape shape = effect_shape(cat, d);
    const double dur = shape.dur, f0 = shape.f0, decay = shape.decay;
    const int n = shape.samples();
    std::vector<double> out(static_cast<std::size_t>(n));
    const double fall = std::pow(0.3, 1.0 / n); // pitch falls to 30 % over the sound
    // Multiplying by this once per sample gives the exponential decay without calling exp in the
    // loop.
    const double env_k = std::exp(-decay / kRate);
    const double lfo_rate = 4.0 + 6.0 * d.unit(3);
    const double f_hi = f0 * (1.25 + 0.25 * d.unit(4));
    double env = 1.0, f = f0, lp = 0.0;
    Osc lfo;
    for (int i = 0; i < n; ++i) {
        const double t = i / kRate;
        double v = 0;
        switch (cat) {
        case SoundCategory::Shot: v = 0.55 * noise.next() + 0.45 * square(osc.step(f)); f *= fall; break;
        case SoundCategory::Hit: v = 0.7 * triangle(osc.step(f)) + 0.3 * noise.next(); f *= fall; break;
        case SoundCategory::Explosion: {
            // A low-pass over the noise whose coefficient sinks from 0.27 to 0.02, so the rumble
            // gets duller as it fades.
            const double a = 0.25 * (1.0 - t / dur) + 0.02;
            lp += a * (noise.next() - lp);
            v = lp * 3.0;
            break;
        }
        // One oscillator plays both notes, stepping up by a factor of 1.25 to 1.5 halfway through.
        case SoundCategory::Pickup: v = square(osc.step(i < n / 2 ? f0 : f_hi)); break;
        case SoundCategory::Voice: {
            // Shifts the pitch by up to 15 % either way, 4 to 10 times a second.
            const double wob = 1.0 + 0.15 * triangle(lfo.step(lfo_rate));
            lp += 0.2 * (saw(osc.step(f0 * wob)) - lp);
            v = lp * 2.0;
            break;
        }
        case SoundCategory::Interface: v = triangle(osc.step(f0)); break;
        default: v = triangle(osc.step(f0 * (1.0 + 0.2 * t / dur))); break;
        }
        out[static_cast<std::size_t>(i)] = v * env;
        env *= env_k;
    }
    fade_ends(out, static_cast<int>(0.002 * kRate), static_cast<int>(0.01 * kRate));
    return out;
}

// Eight notes of a pentatonic line; each note fades to silence before the
// next, so the loop joins without a click.
std::vector<double> song(const NameDice& d) {
    constexpr int kSemis[] = {0, 3, 5, 7, 10, 12, 15, 17};
    const int steps = kSongSteps, n = song_samples(), per = n / steps;
    std::vector<double> out(static_cast<std::size_t>(n), 0.0);
    const double root = 55.0 * std::pow(2.0, d.unit(10) * 1.5);
    Osc bass, lead;
    for (int s = 0; s < steps; ++s) {
        // A draw of 0.4 gives index 3, so 7 semitones above the root. The lead plays two octaves
        // above the bass.
        const int semi = kSemis[static_cast<int>(d.unit(20 + s) * 8) % 8];
        const double fb = root * std::pow(2.0, semi / 12.0), fl = fb * 4.0;
        // About one step in five drops the lead; the bass plays on.
        const bool rest = d.unit(40 + s) < 0.2;
        for (int i = 0; i < per; ++i) {
            const double x = static_cast<double>(i) / per;
            // Rises over the first 2 % of the note, about 83 samples, then falls in a line towards
            // zero.
            const double env = std::min(1.0, x * 50.0) * (1.0 - x);
            double v = 0.7 * triangle(bass.step(fb, kLoopRate));
            if (!rest) v += 0.2 * square(lead.step(fl, kLoopRate)) * (1.0 - x);
            out[static_cast<std::size_t>(s * per + i)] = v * env;
        }
    }
    return out;
}

// Filtered noise breathing with a slow swell whose period divides the loop.
std::vector<double> ambience(const NameDice& d) {
    Noise noise(d.noise_seed());
    const int n = ambience_samples();
    std::vector<double> out(static_cast<std::size_t>(n));
    const double cut = 0.04 + 0.16 * d.unit(11);
    const int swells = 1 + static_cast<int>(d.unit(12) * 3);
    double lp = 0.0;
    Osc swell;
    for (int i = 0; i < n; ++i) {
        lp += cut * (noise.next() - lp);
        // Passing n as the rate makes the frequency count cycles per loop, so the swell ends where
        // it began. The gain moves between 0.2 and 1.
        out[static_cast<std::size_t>(i)] = lp * (0.6 + 0.4 * triangle(swell.step(swells, n)));
    }
    return out;
}

} // namespace

double placeholder_seconds(const SoundInfo& info) {
    if (info.category == SoundCategory::Music) {
        // Divides the truncated sample count rather than returning info.seconds, so the answer
        // matches the sound that gets made. The default song is 33072 samples, slightly under 3
        // seconds.
        const std::size_t n = info.seconds > 0 ? static_cast<std::size_t>(info.seconds * kPlaceholderLoopRate)
                                               : song_samples();
        return static_cast<double>(n) / kPlaceholderLoopRate;
    }
    if (info.category == SoundCategory::Ambience)
        return static_cast<double>(ambience_samples()) / kPlaceholderLoopRate;
    return static_cast<double>(effect_shape(info.category, NameDice(info.name)).samples()) / kPlaceholderRate;
}

Pcm make_placeholder(const SoundInfo& info) {
    const NameDice dice(info.name);
    std::vector<double> wave;
    double level = 0.5;
    int rate = kPlaceholderRate;
    if (info.category == SoundCategory::Music) {
        wave = song(dice);
        // A song that must last: the loop played again to its length.
        if (info.seconds > 0) {
            const std::size_t loop = wave.size(), want = static_cast<std::size_t>(info.seconds * kPlaceholderLoopRate);
            // A shorter length just cuts the song, and the copy loop below does not run. For 5
            // seconds, want is 55125: sample 33072 copies sample 0, and longer songs go on copying
            // from what was already copied.
            wave.resize(want);
            for (std::size_t i = loop; i < want; ++i) wave[i] = wave[i - loop];
        }
        level = 0.12;
        rate = kPlaceholderLoopRate;
    } else if (info.category == SoundCategory::Ambience) {
        wave = ambience(dice);
        level = 0.06;
        rate = kPlaceholderLoopRate;
    } else {
        wave = effect(info.category, dice);
    }
    double peak = 0.0;
    for (double v : wave) peak = std::max(peak, std::abs(v));
    // Scaling to the peak makes levels inside the generators matter only relative to each other. A
    // silent or empty wave gets scale 0 instead of a division by zero.
    const double scale = peak > 0 ? level * 32767.0 / peak : 0.0;
    Pcm pcm;
    pcm.channels = 1;
    pcm.rate = rate;
    pcm.samples.resize(wave.size());
    for (std::size_t i = 0; i < wave.size(); ++i) {
        const double v = wave[i] * scale;
        // The cast drops the fraction, so half is added away from zero first to round to nearest.
        pcm.samples[i] = static_cast<std::int16_t>(v < 0 ? v - 0.5 : v + 0.5);
    }
    return pcm;
}

} // namespace hvx
