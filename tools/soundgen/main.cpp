// ox3k_soundgen: synthesises the demo sounds of the engine sample and writes them with libsndfile.
//   ox3k_soundgen <folder>
// Writes, at 44100 Hz:
//   click.wav        a short click (0.1 s, mono, 16-bit PCM)
//   chime.ogg        a struck bell (1 s, mono, Ogg Vorbis)
//   wind.ogg         soft wind noise (2 s, stereo, Ogg Vorbis) that loops without a seam
//   music/theme.ogg  a small tune (8 s, stereo, Ogg Vorbis) that loops without a seam
//   ox3k_soundgen --set cindrel <GameData folder>
// writes the game's demo sounds and music into that tree instead (see --help).
// Everything is computed from formulas and a fixed-seed generator, and each Ogg stream gets a
// fixed serial number in place of the random one the encoder picks, so the same build always
// writes the same bytes.
#include "command_line.h"

#include <sndfile.h>

#include <algorithm>
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <numbers>
#include <string>
#include <string_view>
#include <vector>

namespace {

constexpr int kRate = 44100;
constexpr double kTwoPi = 2.0 * std::numbers::pi;

struct Sound {
    int channels = 1;
    std::vector<float> samples;  // interleaved
    std::size_t frames() const { return samples.size() / static_cast<std::size_t>(channels); }
};

// The Windows-runtime generator's constants; any fixed generator would do.
class Noise {
public:
    explicit Noise(std::uint32_t seed) : m_state(seed) {}
    // Uniform in [-1, 1].
    double next()
    {
        m_state = m_state * 214013u + 2531011u;
        return static_cast<double>((m_state >> 8) & 0xFFFFFF) / 8388607.5 - 1.0;
    }

private:
    std::uint32_t m_state;
};

void normalise(Sound& s, double peak)
{
    float top = 0;
    for (const float v : s.samples)
        top = std::max(top, std::fabs(v));
    if (top <= 0) return;
    const float k = static_cast<float>(peak) / top;
    for (float& v : s.samples)
        v *= k;
}

// A looped sound made from raw samples that run a blend's length past the loop's frames: that
// tail is blended into the start, so that the loop has no seam; normalised to the peak.
Sound seamlessLoop(const std::vector<double>& raw, std::size_t frames, std::size_t blend, double peak)
{
    Sound s;
    s.samples.resize(frames);
    for (std::size_t i = 0; i < frames; ++i) {
        const double w = i < blend ? static_cast<double>(i) / blend : 1.0;
        s.samples[i] = static_cast<float>(w * raw[i] + (1 - w) * (i < blend ? raw[frames + i] : 0.0));
    }
    normalise(s, peak);
    return s;
}

// Short bright clicks of noise (wax ticking, paper catching) into the first frames of raw: count
// of them, the k-th at first + step k seconds (plus up to jitter at random), each length seconds
// long, falling off with the decay time given.
void addCrackles(std::vector<double>& raw, std::size_t frames, Noise& noise, int count, double first, double step,
    double jitter, double length, double level, double decay)
{
    for (int k = 0; k < count; ++k) {
        const auto at = static_cast<std::size_t>((first + step * k + jitter * noise.next()) * kRate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && at + i < frames; ++i)
            raw[at + i] += level * std::exp(-static_cast<double>(i) / (kRate * decay)) * noise.next();
    }
}

// A click: a bright, fast-decaying tick over a short low thump, with a little noise for bite.
Sound synthClick()
{
    Sound s;
    const int frames = kRate / 10;
    s.samples.resize(static_cast<std::size_t>(frames));
    Noise noise(0x636C6963);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double tick = std::exp(-t / 0.006) * (0.6 * std::sin(kTwoPi * 2400.0 * t) + 0.4 * noise.next());
        const double thump = 0.5 * std::exp(-t / 0.02) * std::sin(kTwoPi * 180.0 * t);
        const double fadeOut = std::min(1.0, (frames - 1 - i) / (0.005 * kRate));
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>((tick + thump) * fadeOut);
    }
    normalise(s, 0.8);
    return s;
}

// A bell: inharmonic partials, the high ones dying first.
Sound synthChime()
{
    struct Partial {
        double ratio, level, decay;
    };
    constexpr Partial kPartials[] = {
        {0.50, 0.35, 0.60}, {1.00, 1.00, 0.45}, {1.19, 0.45, 0.30}, {1.56, 0.35, 0.25},
        {2.00, 0.30, 0.20}, {2.51, 0.20, 0.15}, {3.01, 0.12, 0.10}, {4.07, 0.08, 0.07},
    };
    constexpr double kFundamental = 880.0;
    Sound s;
    const int frames = kRate;
    s.samples.resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const Partial& p : kPartials)
            v += p.level * std::exp(-t / p.decay) * std::sin(kTwoPi * kFundamental * p.ratio * t);
        const double attack = std::min(1.0, t / 0.002);
        const double fadeOut = std::min(1.0, (frames - 1 - i) / (0.05 * kRate));
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>(v * attack * fadeOut);
    }
    normalise(s, 0.7);
    return s;
}

// A two-pole low-pass run around the buffer twice: the second lap starts from the state the
// first lap ended in, so the last frame flows into the first and the loop has no seam.
void circularLowPass(std::vector<double>& x, double cutoff, double resonance)
{
    const double f = 2.0 * std::sin(std::numbers::pi * cutoff / kRate);
    const double q = 1.0 / resonance;
    double low = 0, band = 0;
    std::vector<double> out(x.size());
    for (int lap = 0; lap < 2; ++lap) {
        for (std::size_t i = 0; i < x.size(); ++i) {
            low += f * band;
            const double high = x[i] - low - q * band;
            band += f * high;
            out[i] = low;
        }
    }
    x = std::move(out);
}

// A silent stereo sound of the frames.
Sound stereoSilence(std::size_t frames)
{
    Sound s;
    s.channels = 2;
    s.samples.assign(2 * frames, 0.0f);
    return s;
}

// The noise's next values, one a frame, low-passed round the loop: a bed of noise without a seam.
std::vector<double> loopedNoise(Noise& noise, int frames, double cutoff, double resonance)
{
    std::vector<double> x(static_cast<std::size_t>(frames));
    for (double& v : x)
        v = noise.next();
    circularLowPass(x, cutoff, resonance);
    return x;
}

// Wind: low-passed noise on each side, swelling in gusts whose period divides the length.
Sound synthWind()
{
    constexpr int kFrames = 2 * kRate;
    Sound s = stereoSilence(static_cast<std::size_t>(kFrames));
    for (int channel = 0; channel < 2; ++channel) {
        Noise noise(0x77696E64u + static_cast<std::uint32_t>(channel));
        std::vector<double> x = loopedNoise(noise, kFrames, 500.0, 1.2);
        for (int i = 0; i < kFrames; ++i) {
            const double phase = kTwoPi * i / kFrames;
            const double gust = 0.55 + 0.3 * std::sin(phase + channel) + 0.15 * std::sin(2 * phase + 1.0);
            s.samples[2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(channel)] = static_cast<float>(x[static_cast<std::size_t>(i)] * gust);
        }
    }
    normalise(s, 0.35);
    return s;
}

double midiToHz(int note) { return 440.0 * std::pow(2.0, (note - 69) / 12.0); }

// Adds a plucked note to a stereo loop, wrapping its tail around to the start.
void addNote(Sound& s, double start, double length, int note, double level, double left, double right)
{
    const double hz = midiToHz(note);
    const std::size_t loopFrames = s.frames();
    const int frames = static_cast<int>(length * kRate);
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t / (0.35 * length)) * std::min(1.0, (frames - i) / (0.02 * kRate));
        const double tone = std::sin(kTwoPi * hz * t) + 0.4 * std::sin(2 * kTwoPi * hz * t) + 0.15 * std::sin(3 * kTwoPi * hz * t);
        const double v = level * envelope * tone;
        const std::size_t at = (first + static_cast<std::size_t>(i)) % loopFrames;
        s.samples[2 * at] += static_cast<float>(v * left);
        s.samples[2 * at + 1] += static_cast<float>(v * right);
    }
}

// The theme: 120 beats a minute, four bars over Am, F, C and G; an arpeggiated tune in eighth
// notes leaning right with a soft echo on the left, and a bass in quarter notes in the middle.
Sound synthTheme()
{
    constexpr double kSeconds = 8.0;
    constexpr double kEighth = 0.25;
    constexpr int kMelody[32] = {
        69, 72, 76, 81, 79, 76, 72, 76,  // Am
        65, 69, 72, 77, 76, 72, 69, 72,  // F
        64, 67, 72, 76, 74, 72, 67, 72,  // C
        62, 71, 67, 71, 74, 79, 77, 76,  // G
    };
    constexpr int kBass[4] = {45, 41, 48, 43};
    Sound s = stereoSilence(static_cast<std::size_t>(kSeconds * kRate));
    for (int i = 0; i < 32; ++i) {
        const double at = i * kEighth;
        addNote(s, at, 0.6, kMelody[i], 0.30, 0.55, 0.85);
        addNote(s, at + 0.375, 0.6, kMelody[i], 0.10, 0.60, 0.15);  // echo
    }
    for (int bar = 0; bar < 4; ++bar)
        for (int beat = 0; beat < 4; ++beat)
            addNote(s, bar * 2.0 + beat * 0.5, 0.55, kBass[bar] - (beat == 2 ? 12 : 0), 0.35, 0.75, 0.75);
    normalise(s, 0.8);
    return s;
}

// The game's sounds and music (the cindrel set).

// A pick: a quick upward sweep with a breath of noise, as an item lifts off the scene.
Sound synthPick()
{
    Sound s;
    const int frames = kRate / 4;
    s.samples.resize(static_cast<std::size_t>(frames));
    Noise noise(0x7069636Bu);
    double phase = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 500.0 + 1400.0 * t / 0.25;
        phase += kTwoPi * hz / kRate;
        const double envelope = std::min(1.0, t / 0.01) * std::exp(-t / 0.08);
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>(envelope * (std::sin(phase) + 0.15 * noise.next()));
    }
    normalise(s, 0.7);
    return s;
}

// A bell struck at the pitch given, added into a mono buffer from the start time on.
void addBell(Sound& s, double start, double hz, double level, double decay)
{
    constexpr double kRatios[4] = {1.0, 2.0, 2.76, 5.4};
    constexpr double kLevels[4] = {1.0, 0.5, 0.3, 0.12};
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        double v = 0;
        for (int k = 0; k < 4; ++k)
            v += kLevels[k] * std::exp(-t * (1 + k) / decay) * std::sin(kTwoPi * hz * kRatios[k] * t);
        s.samples[i] += static_cast<float>(level * std::min(1.0, t / 0.002) * v);
    }
}

// A hint: three small bells rising, a fifth and an octave above the first.
Sound synthHint()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 12 / 10), 0.0f);
    addBell(s, 0.00, midiToHz(76), 0.6, 0.5);
    addBell(s, 0.12, midiToHz(83), 0.5, 0.5);
    addBell(s, 0.24, midiToHz(88), 0.5, 0.7);
    const std::size_t frames = s.samples.size();
    for (std::size_t i = 0; i < frames; ++i)
        s.samples[i] *= static_cast<float>(std::min(1.0, static_cast<double>(frames - 1 - i) / (0.05 * kRate)));
    normalise(s, 0.7);
    return s;
}

// A hint balloon showing: one short, soft, high blip, an eighth of a second.
Sound synthShowHint()
{
    Sound s;
    const int frames = kRate / 8;
    s.samples.resize(static_cast<std::size_t>(frames));
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.004) * std::exp(-t / 0.03);
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>(envelope * std::sin(kTwoPi * midiToHz(91) * t));
    }
    normalise(s, 0.4);
    return s;
}

// A tutorial tip coming up: two soft bell notes a fifth apart, rising, a quarter of a second.
Sound synthShowTip()
{
    Sound s;
    const int frames = kRate / 4;
    s.samples.resize(static_cast<std::size_t>(frames));
    const double starts[2] = {0.0, 0.07};
    const int notes[2] = {79, 86};
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (int n = 0; n < 2; ++n) {
            const double u = t - starts[n];
            if (u < 0)
                continue;
            const double envelope = std::min(1.0, u / 0.005) * std::exp(-u / 0.05);
            const double hz = midiToHz(notes[n]);
            v += envelope * (std::sin(kTwoPi * hz * u) + 0.25 * std::sin(kTwoPi * 2 * hz * u));
        }
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>(v);
    }
    normalise(s, 0.4);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The main menu and its options dialog: the test sound of the volume sliders, and the quay's
// ambience under the title (the river lapping at the stones, a bell across the water).

// The volume sliders' test sound: a small glass "ting", a fifth over a bright fundamental,
// half a second.
Sound synthTestVolume()
{
    Sound s;
    const int frames = kRate / 2;
    s.samples.resize(static_cast<std::size_t>(frames));
    const double hz = midiToHz(84);
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.003) * std::exp(-t / 0.12);
        const double v = std::sin(kTwoPi * hz * t) + 0.35 * std::sin(kTwoPi * 1.5 * hz * t) * std::exp(-t / 0.05)
            + 0.2 * std::sin(kTwoPi * 2.76 * hz * t) * std::exp(-t / 0.03);
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>(envelope * v);
    }
    normalise(s, 0.5);
    return s;
}

// The river at the quay: low rumbling water on each side, swelling with slow waves whose
// periods divide the length (so the loop has no seam), and small slaps of water on the stones.
Sound synthSurf()
{
    constexpr int kFrames = 4 * kRate;
    Sound s = stereoSilence(static_cast<std::size_t>(kFrames));
    for (int channel = 0; channel < 2; ++channel) {
        Noise noise(0x73757266u + static_cast<std::uint32_t>(channel));
        std::vector<double> x = loopedNoise(noise, kFrames, 380.0, 0.9);
        std::vector<double> slap(kFrames, 0.0);
        for (int hit = 0; hit < 7; ++hit) {
            const std::size_t at = static_cast<std::size_t>((noise.next() + 1) / 2 * (kFrames - 1));
            const double level = 0.5 + 0.3 * noise.next();
            for (int i = 0; i < kRate / 5; ++i) {
                const double t = static_cast<double>(i) / kRate;
                slap[(at + static_cast<std::size_t>(i)) % slap.size()] += level * std::min(1.0, t / 0.02) * std::exp(-t / 0.06) * noise.next();
            }
        }
        circularLowPass(slap, 1200.0, 0.8);
        for (int i = 0; i < kFrames; ++i) {
            const double phase = kTwoPi * i / kFrames;
            const double swell = 0.6 + 0.3 * std::sin(2 * phase + channel * 1.3) + 0.1 * std::sin(phase + 0.4);
            const std::size_t at = static_cast<std::size_t>(i);
            s.samples[2 * at + static_cast<std::size_t>(channel)] = static_cast<float>(x[at] * swell + 0.6 * slap[at]);
        }
    }
    normalise(s, 0.4);
    return s;
}

// A church bell across the river: one stroke with the inharmonic partials of a bell (hum,
// prime, tierce, quint, nominal), the high ones dying first, three seconds.
Sound synthHarbourBell()
{
    Sound s;
    const int frames = 3 * kRate;
    s.samples.resize(static_cast<std::size_t>(frames));
    const double hz = midiToHz(57);
    constexpr double kPartials[][3] = {{0.5, 0.6, 2.6}, {1.0, 1.0, 1.8}, {1.2, 0.5, 1.2}, {1.5, 0.35, 0.9}, {2.0, 0.45, 0.7}, {2.74, 0.2, 0.35}};
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        double v = 0;
        for (const auto& partial : kPartials)
            v += partial[1] * std::exp(-t / partial[2]) * std::sin(kTwoPi * hz * partial[0] * t);
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>(std::min(1.0, t / 0.004) * v);
    }
    normalise(s, 0.5);
    return s;
}

// A horn-like tone (odd and even harmonics falling off, a slow swell), added to a stereo buffer.
void addHorn(Sound& s, double start, double length, int note, double level, double pan)
{
    const double hz = midiToHz(note);
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    const std::size_t frames = static_cast<std::size_t>(length * kRate);
    for (std::size_t i = 0; i < frames && first + i < s.frames(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double envelope = std::min(1.0, t / 0.06) * std::min(1.0, (length - t) / 0.25);
        const double vibrato = 1 + 0.003 * std::sin(kTwoPi * 5.5 * t) * std::min(1.0, t / 0.5);
        double v = 0;
        for (int k = 1; k <= 6; ++k)
            v += std::sin(kTwoPi * hz * k * vibrato * t) / (k * k * 0.6 + 0.4);
        s.samples[2 * (first + i)] += static_cast<float>(level * envelope * v * (1 - pan) * 0.5);
        s.samples[2 * (first + i) + 1] += static_cast<float>(level * envelope * v * (1 + pan) * 0.5);
    }
}

// A case solved: a short fanfare, up through the chords of C, F and G to a held C major with a
// bell on top.
Sound synthFanfare()
{
    Sound s = stereoSilence(static_cast<std::size_t>(kRate * 7 / 2));
    const int chords[4][3] = {{60, 64, 67}, {60, 65, 69}, {62, 67, 71}, {60, 64, 72}};
    const double starts[4] = {0.0, 0.45, 0.9, 1.35};
    const double lengths[4] = {0.45, 0.45, 0.45, 2.1};
    for (int c = 0; c < 4; ++c)
        for (int n = 0; n < 3; ++n)
            addHorn(s, starts[c], lengths[c], chords[c][n], 0.3, -0.4 + 0.4 * n);
    addHorn(s, 1.35, 2.1, 48, 0.35, 0);
    Sound bell;
    bell.samples.assign(static_cast<std::size_t>(kRate * 2), 0.0f);
    addBell(bell, 0, midiToHz(84), 0.4, 0.9);
    for (std::size_t i = 0; i < bell.samples.size(); ++i) {
        const std::size_t at = static_cast<std::size_t>(1.35 * kRate) + i;
        s.samples[2 * at] += bell.samples[i];
        s.samples[2 * at + 1] += bell.samples[i];
    }
    normalise(s, 0.8);
    return s;
}

// Rain on a window: bright noise on each side, with drops (short tuned ticks) scattered by the
// generator; a drop near the end wraps round to the start, so the loop has no seam.
Sound synthRain()
{
    constexpr int kFrames = 3 * kRate;
    Sound s = stereoSilence(static_cast<std::size_t>(kFrames));
    for (int channel = 0; channel < 2; ++channel) {
        Noise noise(0x7261696Eu + static_cast<std::uint32_t>(channel));
        std::vector<double> x = loopedNoise(noise, kFrames, 2600.0, 0.9);
        for (int drop = 0; drop < 90; ++drop) {
            const std::size_t at = static_cast<std::size_t>((noise.next() + 1) / 2 * (kFrames - 1));
            const double hz = 1800 + 1500 * (noise.next() + 1) / 2;
            const double level = 0.8 + 0.6 * noise.next();
            for (int i = 0; i < kRate / 50; ++i) {
                const double t = static_cast<double>(i) / kRate;
                x[(at + static_cast<std::size_t>(i)) % x.size()] += level * std::exp(-t / 0.003) * std::sin(kTwoPi * hz * t);
            }
        }
        for (int i = 0; i < kFrames; ++i)
            s.samples[2 * static_cast<std::size_t>(i) + static_cast<std::size_t>(channel)] = static_cast<float>(x[static_cast<std::size_t>(i)]);
    }
    normalise(s, 0.4);
    return s;
}

// A wall clock: a tick and a lower tock a second apart, wooden knocks with a ring of metal.
Sound synthClock()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(2 * kRate), 0.0f);
    Noise noise(0x636C6F63u);
    for (int beat = 0; beat < 2; ++beat) {
        const double hz = beat == 0 ? 2100.0 : 1500.0;
        const std::size_t first = static_cast<std::size_t>(beat) * kRate;
        for (int i = 0; i < kRate / 8; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double knock = std::exp(-t / 0.004) * noise.next() * 0.5;
            const double ring = std::exp(-t / 0.03) * std::sin(kTwoPi * hz * t);
            s.samples[first + static_cast<std::size_t>(i)] = static_cast<float>(knock + 0.6 * ring);
        }
    }
    normalise(s, 0.6);
    return s;
}

// The menu's theme: a slow waltz in D minor, twelve bars of 3/4 at 90 beats a minute (24 s):
// a plucked tune in the middle-right, a bass on the first beat and soft chords on the others
// (minor over D, major over the other roots).
Sound synthMenuTheme()
{
    constexpr double kBeat = 2.0 / 3.0;
    constexpr int kBars = 12;
    constexpr int kTune[kBars][3] = {
        {74, 77, 81}, {79, 77, 76}, {77, 74, 69}, {70, 74, 77},
        {76, 73, 69}, {76, 79, 77}, {76, 74, 73}, {74, 0, 0},
        {81, 79, 77}, {79, 77, 76}, {77, 76, 74}, {73, 76, 74},
    };
    constexpr int kRoots[kBars] = {50, 48, 46, 46, 45, 45, 45, 50, 53, 48, 46, 45};
    Sound s = stereoSilence(static_cast<std::size_t>(kBars * 3 * kBeat * kRate));
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 3 * kBeat;
        for (int beat = 0; beat < 3; ++beat)
            if (kTune[bar][beat] != 0)
                addNote(s, at + beat * kBeat, beat == 0 && kTune[bar][1] == 0 ? 1.8 : 0.9, kTune[bar][beat], 0.30, 0.45, 0.80);
        addNote(s, at, 1.2, kRoots[bar], 0.35, 0.75, 0.75);
        for (int beat = 1; beat < 3; ++beat) {
            addNote(s, at + beat * kBeat, 0.5, kRoots[bar] + 12 + (kRoots[bar] == 50 ? 3 : 4), 0.10, 0.8, 0.5);
            addNote(s, at + beat * kBeat, 0.5, kRoots[bar] + 12 + 7, 0.10, 0.8, 0.5);
        }
    }
    normalise(s, 0.8);
    return s;
}

// The theme of a case under way: eight seconds of a walking bass in A minor under a questioning
// figure that answers itself an octave up.
Sound synthCaseTheme()
{
    constexpr double kEighth = 0.25;
    constexpr int kBass[16] = {45, 48, 52, 48, 45, 47, 48, 50, 52, 50, 48, 47, 45, 44, 45, 40};
    constexpr int kFigure[8] = {69, 72, 71, 68, 69, 76, 75, 72};
    Sound s = stereoSilence(static_cast<std::size_t>(8.0 * kRate));
    for (int i = 0; i < 16; ++i)
        addNote(s, i * 2 * kEighth, 0.45, kBass[i], 0.35, 0.8, 0.7);
    for (int i = 0; i < 8; ++i) {
        addNote(s, (i < 4 ? 0.5 : 4.5) + (i % 4) * kEighth * 2 * (i % 2 ? 0.75 : 1.0), 0.8, kFigure[i], 0.22, 0.5, 0.9);
        addNote(s, (i < 4 ? 2.5 : 6.5) + (i % 4) * kEighth, 0.6, kFigure[i] + 12, 0.12, 0.9, 0.4);
    }
    normalise(s, 0.8);
    return s;
}

// The theme of the case at Wren Lane: nine seconds of a slow waltz in D minor, the bass on the
// first beat of each bar and a falling line above it that ends where it began, so it loops.
Sound synthAshesTheme()
{
    constexpr double kBeat = 0.5;
    constexpr int kBars = 6;
    constexpr int kLine[kBars][3] = {
        {74, 72, 70}, {69, 0, 65}, {67, 69, 70}, {69, 67, 65}, {64, 65, 67}, {69, 0, 0},
    };
    constexpr int kRoots[kBars] = {38, 41, 43, 38, 45, 38};
    Sound s = stereoSilence(static_cast<std::size_t>(kBars * 3 * kBeat * kRate));
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 3 * kBeat;
        for (int beat = 0; beat < 3; ++beat)
            if (kLine[bar][beat] != 0)
                addNote(s, at + beat * kBeat, beat < 2 && kLine[bar][beat + 1] == 0 ? 1.2 : 0.7, kLine[bar][beat], 0.26, 0.8, 0.5);
        addNote(s, at, 1.4, kRoots[bar], 0.34, 0.6, 0.8);
        addNote(s, at + kBeat, 0.5, kRoots[bar] + 15, 0.08, 0.5, 0.7);
        addNote(s, at + 2 * kBeat, 0.5, kRoots[bar] + 19, 0.08, 0.7, 0.5);
    }
    normalise(s, 0.8);
    return s;
}

// The clockmaker's workshop (the room "ClockShop"): its own sounds, short and mono.

// A short knock of wood: a thump with a burst of noise, added from the start time on.
void addKnock(Sound& s, Noise& noise, double start, double hz, double level)
{
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < s.samples.size() && i < first + kRate / 10; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double v = std::exp(-t / 0.012) * std::sin(kTwoPi * hz * t) + 0.5 * std::exp(-t / 0.003) * noise.next();
        s.samples[i] += static_cast<float>(level * v);
    }
}

// A metal tick: a bright ring that dies at once over a breath of noise.
void addTick(Sound& s, Noise& noise, double start, double hz, double level)
{
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < s.samples.size() && i < first + kRate / 20; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        const double v = std::exp(-t / 0.008) * std::sin(kTwoPi * hz * t) + 0.3 * std::exp(-t / 0.002) * noise.next();
        s.samples[i] += static_cast<float>(level * v);
    }
}

// Ends a sound with a short fade, so that its last frame is silent.
void fadeTail(Sound& s, double seconds)
{
    const std::size_t frames = s.samples.size();
    for (std::size_t i = 0; i < frames; ++i)
        s.samples[i] *= static_cast<float>(std::min(1.0, static_cast<double>(frames - 1 - i) / (seconds * kRate)));
}

// The drawer slides open: wood rubbing on wood, swelling and easing, then a knock as it stops.
Sound synthDrawerOpen()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 6 / 10), 0.0f);
    Noise noise(0x64726F70u);
    std::vector<double> rub(static_cast<std::size_t>(kRate * 45 / 100));
    for (double& v : rub)
        v = noise.next();
    circularLowPass(rub, 700.0, 1.5);
    for (std::size_t i = 0; i < rub.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(rub.size());
        s.samples[i] = static_cast<float>(rub[i] * std::sin(std::numbers::pi * t) * (1 + 0.3 * std::sin(kTwoPi * 23 * t)));
    }
    addKnock(s, noise, 0.45, 160.0, 1.2);
    fadeTail(s, 0.03);
    normalise(s, 0.7);
    return s;
}

// The locked drawer rattles: three quick knocks, the last the softest.
Sound synthDrawerRattle()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 10), 0.0f);
    Noise noise(0x72617474u);
    addKnock(s, noise, 0.00, 220.0, 1.0);
    addKnock(s, noise, 0.08, 250.0, 0.8);
    addKnock(s, noise, 0.17, 230.0, 0.5);
    fadeTail(s, 0.02);
    normalise(s, 0.7);
    return s;
}

// A key turns in the lock: the lever lifts, then the bolt snaps back, a little lower.
Sound synthKeyTurn()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 10), 0.0f);
    Noise noise(0x6B657974u);
    addTick(s, noise, 0.00, 2600.0, 0.6);
    addTick(s, noise, 0.16, 1700.0, 1.0);
    addKnock(s, noise, 0.16, 300.0, 0.4);
    fadeTail(s, 0.02);
    normalise(s, 0.7);
    return s;
}

// The clock is wound: a ratchet of ten clicks, each a little higher as the spring tightens.
Sound synthWindUp()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 8 / 10), 0.0f);
    Noise noise(0x77696E64u);
    for (int click = 0; click < 10; ++click)
        addTick(s, noise, click * 0.07, 2200.0 + click * 80.0, 0.8);
    fadeTail(s, 0.03);
    normalise(s, 0.6);
    return s;
}

// The wall clock strikes again: four bells falling and rising (E, C, D, G below), the last
// left to ring.
Sound synthClockChime()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3), 0.0f);
    const int notes[4] = {76, 72, 74, 67};
    for (int i = 0; i < 4; ++i)
        addBell(s, i * 0.45, midiToHz(notes[i]), 0.5, i == 3 ? 1.2 : 0.6);
    fadeTail(s, 0.1);
    normalise(s, 0.7);
    return s;
}

// A key picked up: small high bells jingling at scattered moments.
Sound synthKeyJingle()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 2), 0.0f);
    Noise noise(0x6A696E67u);
    for (int i = 0; i < 6; ++i) {
        const double at = 0.25 * (noise.next() + 1) / 2;
        addBell(s, at, 2000.0 + 1200.0 * (noise.next() + 1) / 2, 0.3, 0.12);
    }
    fadeTail(s, 0.05);
    normalise(s, 0.6);
    return s;
}

// The cuckoo calls: two soft, hollow notes, the second a major third below the first.
Sound synthCuckooCall()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 7 / 10), 0.0f);
    const struct {
        double start, length;
    } calls[2] = {{0.0, 0.22}, {0.27, 0.38}};
    const int notes[2] = {76, 72};
    for (int c = 0; c < 2; ++c) {
        const double hz = midiToHz(notes[c]);
        const std::size_t first = static_cast<std::size_t>(calls[c].start * kRate);
        const std::size_t frames = static_cast<std::size_t>(calls[c].length * kRate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double envelope = std::min(1.0, t / 0.03) * std::min(1.0, (calls[c].length - t) / 0.08);
            const double v = std::sin(kTwoPi * hz * t) + 0.2 * std::sin(2 * kTwoPi * hz * t);
            s.samples[first + i] += static_cast<float>(envelope * v);
        }
    }
    normalise(s, 0.6);
    return s;
}

// The standard sounds every room plays (looked up by name in the global group): short and mono.

// A rising sweep from one pitch to another with a fast attack and the given decay, added from the
// start time on; the phase is summed, so the pitch glides without clicks.
void addSweep(Sound& s, double start, double length, double fromHz, double toHz, double level, double decay)
{
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    const std::size_t frames = static_cast<std::size_t>(length * kRate);
    double phase = 0;
    for (std::size_t i = 0; i < frames && first + i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        phase += kTwoPi * (fromHz + (toHz - fromHz) * t / length) / kRate;
        const double envelope = std::min(1.0, t / 0.005) * std::exp(-t / decay) * std::min(1.0, (length - t) / 0.01);
        s.samples[first + i] += static_cast<float>(level * envelope * (std::sin(phase) + 0.25 * std::sin(2 * phase)));
    }
}

// A good click on a hidden item: a bright bell and its fifth above, struck a breath apart.
Sound synthClickGood()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 4 / 10), 0.0f);
    addBell(s, 0.00, midiToHz(84), 0.5, 0.15);
    addBell(s, 0.05, midiToHz(91), 0.4, 0.18);
    fadeTail(s, 0.03);
    normalise(s, 0.6);
    return s;
}

// A click that finds nothing: a dull wooden knock and a low tone that sags as it dies.
Sound synthClickBad()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 10), 0.0f);
    Noise noise(0x62616443u);
    addKnock(s, noise, 0.0, 120.0, 0.8);
    addSweep(s, 0.0, 0.28, 220.0, 150.0, 0.5, 0.08);
    fadeTail(s, 0.02);
    normalise(s, 0.6);
    return s;
}

// A quest item taken: a quick upward sweep landing on a small bell.
Sound synthPickQuestItem()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 2), 0.0f);
    addSweep(s, 0.0, 0.16, 600.0, 1600.0, 0.4, 0.1);
    addBell(s, 0.14, midiToHz(88), 0.5, 0.2);
    fadeTail(s, 0.04);
    normalise(s, 0.6);
    return s;
}

// An item lifted onto the cursor: a short soft pop that rises, then a tick as it settles.
Sound synthPickToCursor()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 4), 0.0f);
    Noise noise(0x63757273u);
    addSweep(s, 0.0, 0.09, 300.0, 900.0, 0.6, 0.04);
    addTick(s, noise, 0.11, 2400.0, 0.35);
    fadeTail(s, 0.02);
    normalise(s, 0.6);
    return s;
}

// A clue found: three bells climbing a minor chord (A, C, E) with the octave ringing on.
Sound synthFoundClue()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 8 / 10), 0.0f);
    const int notes[4] = {69, 72, 76, 81};
    for (int i = 0; i < 4; ++i)
        addBell(s, i * 0.09, midiToHz(notes[i]), i == 3 ? 0.5 : 0.35, i == 3 ? 0.35 : 0.2);
    fadeTail(s, 0.06);
    normalise(s, 0.65);
    return s;
}

// A clue card found: the card flicks out (a burst of bright, filtered noise), then two bells.
Sound synthFoundClueCard()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 7 / 10), 0.0f);
    Noise noise(0x63617264u);
    std::vector<double> flick(static_cast<std::size_t>(kRate * 12 / 100));
    for (double& v : flick)
        v = noise.next();
    circularLowPass(flick, 4000.0, 0.8);
    for (std::size_t i = 0; i < flick.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(flick.size());
        s.samples[i] += static_cast<float>(0.8 * flick[i] * std::sin(std::numbers::pi * t));
    }
    addBell(s, 0.10, midiToHz(79), 0.4, 0.2);
    addBell(s, 0.20, midiToHz(86), 0.45, 0.3);
    fadeTail(s, 0.05);
    normalise(s, 0.65);
    return s;
}

// A message appears: a gentle rising breath under one soft, low bell.
Sound synthMessageAppear()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 2), 0.0f);
    addSweep(s, 0.0, 0.2, 400.0, 700.0, 0.25, 0.2);
    addBell(s, 0.05, midiToHz(74), 0.4, 0.25);
    fadeTail(s, 0.05);
    normalise(s, 0.5);
    return s;
}

// The location map (the room "Global/GlobalMap"): the hover sound of its places and the sounds
// of its passing life, short and mono.

// The cursor comes onto a place of the map: a soft, short wooden tick with a high bell over it.
Sound synthHoverIcon()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 10), 0.0f);
    Noise noise(0x686F7672u);
    addKnock(s, noise, 0.0, 900.0, 0.4);
    addBell(s, 0.01, midiToHz(93), 0.35, 0.12);
    fadeTail(s, 0.05);
    normalise(s, 0.5);
    return s;
}

// Gulls taking off: a dozen wing beats, bursts of soft low noise, quick at first, then slower.
Sound synthBirdsWings()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 14 / 10), 0.0f);
    Noise noise(0x77696E67u);
    double at = 0.0;
    for (int beat = 0; beat < 12; ++beat) {
        const std::size_t first = static_cast<std::size_t>(at * kRate);
        double low = 0;
        for (std::size_t i = first; i < s.samples.size() && i < first + kRate / 12; ++i) {
            const double t = static_cast<double>(i - first) / kRate;
            low += 0.25 * (noise.next() - low);
            s.samples[i] += static_cast<float>(std::sin(kTwoPi * 6.0 * t) * std::exp(-t / 0.05) * low * (1.0 - beat / 16.0));
        }
        at += 0.07 + 0.008 * beat;
    }
    fadeTail(s, 0.05);
    normalise(s, 0.6);
    return s;
}

// A gull's cry: two falling, nasal glides, the second shorter.
Sound synthGullCry()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 9 / 10), 0.0f);
    const auto glide = [&](double start, double length, double fromHz, double toHz, double level) {
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        double phase = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && first + i < s.samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += kTwoPi * (fromHz + (toHz - fromHz) * t / length) / kRate;
            const double envelope = std::min(1.0, t / 0.03) * std::min(1.0, (length - t) / 0.08);
            const double tone = std::sin(phase) + 0.5 * std::sin(2 * phase) + 0.35 * std::sin(3 * phase) + 0.2 * std::sin(5 * phase);
            s.samples[first + i] += static_cast<float>(level * envelope * tone);
        }
    };
    glide(0.0, 0.42, 1500.0, 900.0, 0.6);
    glide(0.5, 0.3, 1300.0, 850.0, 0.45);
    normalise(s, 0.55);
    return s;
}

// A car setting off and driving past: a low engine hum whose pitch climbs with the gears and
// swells, then fades away.
Sound synthCarEngine()
{
    Sound s;
    const int frames = kRate * 3;
    s.samples.resize(static_cast<std::size_t>(frames));
    Noise noise(0x63617231u);
    double phase = 0, rough = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double gear = std::fmod(t, 1.0);
        const double hz = 45.0 + 30.0 * gear + 6.0 * t;
        phase += kTwoPi * hz / kRate;
        rough += 0.05 * (noise.next() - rough);
        const double swell = std::min(1.0, t / 0.3) * std::exp(-std::pow((t - 1.2) / 1.3, 2));
        const double v = (std::sin(phase) + 0.6 * std::sin(2 * phase) + 0.4 * std::sin(3 * phase)) * (0.8 + 3.0 * rough);
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>(swell * v);
    }
    fadeTail(s, 0.2);
    normalise(s, 0.5);
    return s;
}

// A van's horn: two short blasts of a reedy two-note chord.
Sound synthCarHorn()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 7 / 10), 0.0f);
    for (const double start : {0.0, 0.32}) {
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        const double length = start == 0.0 ? 0.22 : 0.3;
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && first + i < s.samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double envelope = std::min(1.0, t / 0.01) * std::min(1.0, (length - t) / 0.02);
            double v = 0;
            for (const double hz : {370.0, 466.0})
                for (int k = 1; k <= 5; ++k)
                    v += std::sin(kTwoPi * hz * k * t) / k;
            s.samples[first + i] += static_cast<float>(envelope * v);
        }
    }
    normalise(s, 0.5);
    return s;
}

// The sea breaking on the rocks: a burst of noise that darkens as it falls back, with a hiss of
// foam after it.
Sound synthSplash()
{
    Sound s;
    const int frames = kRate * 3 / 2;
    s.samples.resize(static_cast<std::size_t>(frames));
    Noise noise(0x73706C61u);
    double low = 0;
    for (int i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double x = noise.next();
        const double k = 0.6 * std::exp(-t / 0.25) + 0.05;
        low += k * (x - low);
        const double crash = std::min(1.0, t / 0.02) * std::exp(-t / 0.35) * low;
        const double foam = 0.12 * x * std::exp(-std::pow((t - 0.7) / 0.35, 2));
        s.samples[static_cast<std::size_t>(i)] = static_cast<float>(crash + foam);
    }
    fadeTail(s, 0.1);
    normalise(s, 0.6);
    return s;
}

// Light glinting on the spray: a soft run of four high bells, quickly up and away.
Sound synthShimmer()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 8 / 10), 0.0f);
    constexpr int kNotes[4] = {88, 91, 95, 100};
    for (int k = 0; k < 4; ++k)
        addBell(s, 0.05 * k, midiToHz(kNotes[k]), 0.3, 0.25);
    fadeTail(s, 0.1);
    normalise(s, 0.35);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The investigation's close-ups opening and closing (global), and the workshop's yard: the shed's
// door and the pigeons of the loft.

// A breath of air drawn in or let out: noise through a low-pass whose cutoff glides from one
// frequency to another, under a faint tone gliding the same way, swelling and fading in the
// given length.
Sound synthWhoosh(double length, double fromHz, double toHz, std::uint32_t seed)
{
    Sound s;
    const auto frames = static_cast<std::size_t>(length * kRate);
    s.samples.resize(frames);
    Noise noise(seed);
    double low = 0, band = 0, phase = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        const double cutoff = fromHz * std::pow(toHz / fromHz, t);
        const double f = 2.0 * std::sin(std::numbers::pi * cutoff / kRate);
        low += f * band;
        band += f * (noise.next() - low - 0.7 * band);
        phase += kTwoPi * cutoff / 4.0 / kRate;
        const double envelope = std::sin(std::numbers::pi * t) * std::min(1.0, t * 8.0);
        s.samples[i] = static_cast<float>(envelope * (low + 0.15 * std::sin(phase)));
    }
    fadeTail(s, 0.01);
    normalise(s, 0.5);
    return s;
}

// Leaning in to look closer: the air drawn in, rising, a third of a second.
Sound synthZoomIn() { return synthWhoosh(0.35, 300.0, 3200.0, 0x7A6F6F6Du); }

// Leaning back out: the air let out, falling, a little longer.
Sound synthZoomOut() { return synthWhoosh(0.4, 3200.0, 300.0, 0x7A6F7574u); }

// A dialog opening over the play: a short soft swish, rising.
Sound synthDialogShow() { return synthWhoosh(0.18, 600.0, 1800.0, 0x646C6773u); }

// A thing of the inventory strip: a light wooden tick taken from its cell, a duller knock put
// back into one.
Sound synthStripTick(double hz, std::uint32_t seed)
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 15 / 100), 0.0f);
    Noise noise(seed);
    addKnock(s, noise, 0.0, hz, 1.0);
    fadeTail(s, 0.03);
    normalise(s, 0.5);
    return s;
}

// The shed's door: a dry hinge creaking in jerks as the door swings, then the door knocking
// against the wall.
Sound synthShedDoor()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 8 / 10), 0.0f);
    Noise noise(0x73686564u);
    double phase = 0;
    const std::size_t creak = static_cast<std::size_t>(kRate * 6 / 10);
    for (std::size_t i = 0; i < creak; ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Stick and slip: the pitch wavers and the sound comes in little bursts.
        const double hz = 380.0 + 160.0 * t / 0.6 + 40.0 * std::sin(kTwoPi * 7.0 * t);
        phase += kTwoPi * hz / kRate;
        const double saw = 2.0 * (phase / kTwoPi - std::floor(phase / kTwoPi + 0.5));
        const double bursts = 0.5 + 0.5 * std::sin(kTwoPi * 23.0 * t);
        const double envelope = std::min(1.0, t / 0.05) * std::min(1.0, (0.6 - t) / 0.08);
        s.samples[i] = static_cast<float>(envelope * bursts * bursts * (0.6 * saw + 0.1 * noise.next()));
    }
    addKnock(s, noise, 0.62, 140.0, 1.4);
    fadeTail(s, 0.03);
    normalise(s, 0.6);
    return s;
}

// A startled pigeon: a low "coo-roo-coo", three soft syllables with a throaty wobble.
Sound synthPigeonCoo()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 95 / 100), 0.0f);
    const double syllables[3][3] = {{0.0, 0.22, 330.0}, {0.26, 0.34, 300.0}, {0.66, 0.26, 340.0}};
    for (const auto& [start, length, hz] : syllables) {
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        double phase = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && first + i < s.samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            phase += kTwoPi * hz * (1.0 - 0.08 * t / length + 0.02 * std::sin(kTwoPi * 28.0 * t)) / kRate;
            const double envelope = std::sin(std::numbers::pi * t / length);
            s.samples[first + i] += static_cast<float>(envelope * envelope * (std::sin(phase) + 0.3 * std::sin(2 * phase)));
        }
    }
    fadeTail(s, 0.02);
    normalise(s, 0.5);
    return s;
}

// A little owl's call as it wakes: a soft rising "hoo-oo", a low note gliding up a little, its
// breath in a touch of noise.
Sound synthOwlHoot()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 7 / 10), 0.0f);
    Noise noise(0x6F776C31u);
    const double length = 0.62;
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 380.0 + 90.0 * std::sin(std::numbers::pi * 0.5 * std::min(1.0, t / 0.4));
        phase += kTwoPi * hz / kRate;
        const double envelope = std::sin(std::numbers::pi * t / length) * (0.75 + 0.25 * std::sin(kTwoPi * 6.0 * t));
        s.samples[i] = static_cast<float>(envelope * (std::sin(phase) + 0.08 * noise.next()));
    }
    fadeTail(s, 0.03);
    normalise(s, 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The story of the demo investigation: the telephone that rings for a call, the bonus of hints
// and time, the clock's warning tick, the penalty for clicking about, the clock run out, and the
// music under the comic "midnight".

// A struck gong of the telephone's bell: a few inharmonic partials dying within a fifth of a
// second, added into a mono buffer from the start time on.
void addGong(Sound& s, double start, double hz, double level)
{
    constexpr double kRatios[3] = {1.0, 2.32, 4.25};
    constexpr double kLevels[3] = {1.0, 0.45, 0.2};
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    for (std::size_t i = first; i < s.samples.size() && i < first + kRate / 5; ++i) {
        const double t = static_cast<double>(i - first) / kRate;
        double v = 0;
        for (int k = 0; k < 3; ++k)
            v += kLevels[k] * std::exp(-t * (1 + k) / 0.06) * std::sin(kTwoPi * hz * kRatios[k] * t);
        s.samples[i] += static_cast<float>(level * std::min(1.0, t / 0.001) * v);
    }
}

// The telephone rings: the hammer beats between two gongs twenty-five times a second, in two
// rings of four tenths of a second with a short gap between, then a long pause; twice.
Sound synthPhoneRing()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(4 * kRate), 0.0f);
    for (const double cycle : {0.0, 2.0}) {
        for (const double ring : {0.0, 0.6}) {
            for (int strike = 0; strike < 10; ++strike) {
                const double at = cycle + ring + strike / 25.0;
                addGong(s, at, strike % 2 ? 1340.0 : 1110.0, 0.7);
            }
        }
    }
    fadeTail(s, 0.05);
    normalise(s, 0.7);
    return s;
}

// A bonus: four small bells running up a major chord, quickly, over a breath of shimmer.
Sound synthBonus()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 9 / 10), 0.0f);
    const int notes[4] = {84, 88, 91, 96};
    for (int n = 0; n < 4; ++n)
        addBell(s, 0.06 * n, midiToHz(notes[n]), 0.45, 0.25 + 0.1 * n);
    Noise noise(0x626F6E73u);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s.samples[i] += static_cast<float>(0.04 * std::exp(-t / 0.2) * noise.next());
    }
    fadeTail(s, 0.08);
    normalise(s, 0.6);
    return s;
}

// Time running short: two quick, bright ticks of a clock over a low, short hum, a third of a
// second.
Sound synthTimeWarning()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 3), 0.0f);
    Noise noise(0x7761726Eu);
    addTick(s, noise, 0.0, 1900.0, 1.0);
    addTick(s, noise, 0.12, 1500.0, 0.8);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s.samples[i] += static_cast<float>(0.25 * std::min(1.0, t / 0.01) * std::exp(-t / 0.12) * std::sin(kTwoPi * 110.0 * t));
    }
    fadeTail(s, 0.03);
    normalise(s, 0.6);
    return s;
}

// Clicking about at random, penalised: two dull knocks, the second lower, over a short falling
// buzz, four tenths of a second.
Sound synthMultiClick()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 4 / 10), 0.0f);
    Noise noise(0x6D636C6Bu);
    addKnock(s, noise, 0.0, 150.0, 0.8);
    addKnock(s, noise, 0.14, 110.0, 0.8);
    addSweep(s, 0.02, 0.34, 180.0, 90.0, 0.35, 0.12);
    fadeTail(s, 0.03);
    normalise(s, 0.6);
    return s;
}

// Time is up: three bells falling a minor third each, slowly, the last left to ring out.
Sound synthTimeOut()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 16 / 10), 0.0f);
    const int notes[3] = {79, 76, 72};
    for (int n = 0; n < 3; ++n)
        addBell(s, 0.3 * n, midiToHz(notes[n]), 0.5, n == 2 ? 0.6 : 0.25);
    fadeTail(s, 0.1);
    normalise(s, 0.6);
    return s;
}

// The comic "midnight": a music box's waltz in C major, six bars of 3/4 at a beat of 0.45 s
// (8.1 s), the tune plucked high on the right, a bass on each first beat in the middle, and a
// low bell stroke for the tower at the top of the loop; the notes' tails wrap round, so it loops.
Sound synthMidnightTheme()
{
    constexpr double kBeat = 0.45;
    constexpr int kBars = 6;
    constexpr int kTune[kBars][3] = {
        {84, 79, 76}, {77, 79, 81}, {79, 76, 72}, {74, 76, 77}, {76, 72, 67}, {72, 0, 0},
    };
    constexpr int kBass[kBars] = {48, 53, 48, 43, 48, 48};
    Sound s = stereoSilence(static_cast<std::size_t>(kBars * 3 * kBeat * kRate));
    for (int bar = 0; bar < kBars; ++bar) {
        const double at = bar * 3 * kBeat;
        for (int beat = 0; beat < 3; ++beat)
            if (kTune[bar][beat] != 0)
                addNote(s, at + beat * kBeat, kTune[bar][beat + (beat < 2 ? 1 : 0)] == 0 ? 1.3 : 0.5, kTune[bar][beat], 0.24, 0.45, 0.85);
        addNote(s, at, 1.2, kBass[bar], 0.3, 0.7, 0.7);
        addNote(s, at + kBeat, 0.4, kBass[bar] + 16, 0.07, 0.6, 0.6);
        addNote(s, at + 2 * kBeat, 0.4, kBass[bar] + 19, 0.07, 0.6, 0.6);
    }
    addNote(s, 0.0, 2.4, 36, 0.3, 0.8, 0.8);
    normalise(s, 0.8);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The rose garden behind the parlour of Wren Lane (the puzzle room "RoseGarden"): the plant
// spray, a leaf coming loose, a bush growing a section and a bush coming into bloom.

// The plant spray: a puff of the pump, then a fine, bright hiss of mist that dies away, under
// half a second.
Sound synthHiss()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 45 / 100), 0.0f);
    Noise noise(0x68697373u);
    double previous = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double white = noise.next();
        // The first difference of the noise leaves its highs: the hiss.
        const double hiss = white - previous;
        previous = white;
        const double envelope = std::min(1.0, t / 0.015) * std::exp(-std::max(0.0, t - 0.16) / 0.07);
        const double puff = std::exp(-t / 0.02) * std::sin(kTwoPi * 160.0 * t);
        s.samples[i] = static_cast<float>(envelope * (0.8 * hiss + 0.2 * white) + 0.4 * puff);
    }
    fadeTail(s, 0.03);
    normalise(s, 0.5);
    return s;
}

// A leaf coming loose: a dry rustle of a dozen tiny crackles, each a burst of noise through a
// ringing band that the generator tunes, two fifths of a second.
Sound synthLeafUnfurl()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 4 / 10), 0.0f);
    Noise noise(0x6C656166u);
    for (int k = 0; k < 12; ++k) {
        const double start = 0.01 + k * 0.028 + 0.01 * (noise.next() + 1);
        const double length = 0.015 + 0.008 * (noise.next() + 1);
        const double level = 0.5 + 0.25 * (noise.next() + 1) - k * 0.025;
        const double hz = 2600.0 + 800.0 * noise.next();
        // A two-pole resonator rings at hz, fed with the burst's noise.
        const double r = 0.97, c = 2 * r * std::cos(kTwoPi * hz / kRate);
        double y1 = 0, y2 = 0;
        const std::size_t first = static_cast<std::size_t>(start * kRate);
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && first + i < s.samples.size(); ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double y = noise.next() * std::sin(std::numbers::pi * t / length) + c * y1 - r * r * y2;
            y2 = y1;
            y1 = y;
            s.samples[first + i] += static_cast<float>(level * 0.1 * y);
        }
    }
    fadeTail(s, 0.03);
    normalise(s, 0.45);
    return s;
}

// A bush growing: six harp notes running up a pentatonic scale over a soft rising glide, a
// little under a second.
Sound synthRoseGrow()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 95 / 100), 0.0f);
    const int notes[6] = {72, 74, 76, 79, 81, 84};
    for (int n = 0; n < 6; ++n)
        addBell(s, 0.07 * n, midiToHz(notes[n]), 0.35, 0.18 + 0.03 * n);
    addSweep(s, 0.0, 0.7, midiToHz(60), midiToHz(72), 0.2, 0.35);
    fadeTail(s, 0.08);
    normalise(s, 0.55);
    return s;
}

// A bush in bloom: the bells of a C major chord rolled upwards and left to ring, with a breath
// of shimmer over them, a second and a half.
Sound synthRoseGrowed()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 15 / 10), 0.0f);
    const int notes[4] = {84, 88, 91, 96};
    for (int n = 0; n < 4; ++n)
        addBell(s, 0.05 * n, midiToHz(notes[n]), 0.4, 0.5 + 0.1 * n);
    Noise noise(0x626C6F6Du);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s.samples[i] += static_cast<float>(0.03 * std::min(1.0, t / 0.1) * std::exp(-t / 0.5) * noise.next());
    }
    fadeTail(s, 0.15);
    normalise(s, 0.6);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The newspaper's word game off the parlour of Wren Lane (the puzzle room "Newspaper"): a letter
// tile picked up, a word written into its place, the word's letters swept back.

// A letter tile picked up: a dry wooden tap, bright on top, under a tenth of a second.
Sound synthLetterSelect()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 9 / 100), 0.0f);
    Noise noise(0x74696C65u);
    addKnock(s, noise, 0.0, 1900.0, 0.8);
    addKnock(s, noise, 0.004, 720.0, 0.4);
    fadeTail(s, 0.02);
    normalise(s, 0.5);
    return s;
}

// A word written into its place: the scratch of a pencil across the paper, then two soft bells
// a fifth apart, three quarters of a second.
Sound synthWordSubmit()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 75 / 100), 0.0f);
    Noise noise(0x77726974u);
    double previous = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * 0.22); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double white = noise.next();
        const double scratch = white - previous;
        previous = white;
        // Three strokes of the pencil, each a swell of the scratch.
        const double strokes = std::pow(std::sin(std::numbers::pi * std::fmod(t, 0.0733) / 0.0733), 2);
        s.samples[i] += static_cast<float>(0.35 * strokes * scratch);
    }
    addBell(s, 0.2, midiToHz(79), 0.35, 0.3);
    addBell(s, 0.3, midiToHz(86), 0.3, 0.35);
    fadeTail(s, 0.1);
    normalise(s, 0.5);
    return s;
}

// The letters swept back off the page: a soft swish of paper falling in pitch.
Sound synthWordClear() { return synthWhoosh(0.3, 2400.0, 500.0, 0x636C6561u); }

// ---------------------------------------------------------------------------------------------
// The puzzle box on the parlour's mantelpiece (the puzzle room "PuzzleBox"): a tile of the lid
// sliding into the free cell, a knock on the box, and the box's catch springing open.

// A tile slides: a short rub of wood on wood, then the soft knock as it meets the frame, a
// quarter of a second.
Sound synthTileSlide()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 25 / 100), 0.0f);
    Noise noise(0x736C6964u);
    std::vector<double> rub(static_cast<std::size_t>(kRate * 14 / 100));
    for (double& v : rub)
        v = noise.next();
    circularLowPass(rub, 1400.0, 1.5);
    for (std::size_t i = 0; i < rub.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(rub.size());
        s.samples[i] = static_cast<float>(0.6 * rub[i] * std::sin(std::numbers::pi * t));
    }
    addKnock(s, noise, 0.13, 340.0, 0.9);
    fadeTail(s, 0.03);
    normalise(s, 0.6);
    return s;
}

// A knock on the box: a tile that will not move, or the walnut itself, a dull tap, a tenth of a
// second.
Sound synthTileKnock()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 10), 0.0f);
    Noise noise(0x6B6E6F63u);
    addKnock(s, noise, 0.0, 260.0, 1.0);
    fadeTail(s, 0.02);
    normalise(s, 0.45);
    return s;
}

// The catch springs open: the metal tick of the catch, the spring's brief ring, then the lid
// lifting with a small chime of the box's little bell, a second and a quarter.
Sound synthCatchOpen()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 125 / 100), 0.0f);
    Noise noise(0x63617463u);
    addTick(s, noise, 0.00, 2400.0, 1.0);
    addTick(s, noise, 0.05, 1800.0, 0.6);
    // The spring: a wobbling ring that dies quickly.
    for (std::size_t i = static_cast<std::size_t>(0.05 * kRate); i < static_cast<std::size_t>(0.35 * kRate); ++i) {
        const double t = static_cast<double>(i) / kRate - 0.05;
        s.samples[i] += static_cast<float>(0.25 * std::exp(-t / 0.06) * std::sin(kTwoPi * (900.0 + 60.0 * std::sin(kTwoPi * 30 * t)) * t));
    }
    addKnock(s, noise, 0.12, 180.0, 0.5);
    addBell(s, 0.25, midiToHz(88), 0.35, 0.45);
    addBell(s, 0.33, midiToHz(95), 0.25, 0.5);
    fadeTail(s, 0.1);
    normalise(s, 0.6);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The torn invitation from the parlour's floor (the puzzle room "Invitation"): a piece of card
// picked up, laid down loose, turned, clicking into its place, and the card whole again.

// Paper handled: a short dry rustle, noise through a band that the generator tunes, swelling
// and falling over length seconds.
Sound synthPaperRustle(double length, double hz, std::uint32_t seed)
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * length), 0.0f);
    Noise noise(seed);
    const double r = 0.9, c = 2 * r * std::cos(kTwoPi * hz / kRate);
    double y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // Crackles: the noise comes through in uneven bursts.
        const double grain = std::max(0.0, std::sin(kTwoPi * 31.0 * t + 3 * noise.next() * 0.1));
        const double y = noise.next() * (0.3 + 0.7 * grain) + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        s.samples[i] = static_cast<float>(std::sin(std::numbers::pi * t / length) * y);
    }
    fadeTail(s, 0.02);
    normalise(s, 0.4);
    return s;
}

// A piece laid loose on the table: a soft low tap under a brief rustle, a fifth of a second.
Sound synthCardTap()
{
    Sound s = synthPaperRustle(0.2, 1800.0, 0x74617030u);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s.samples[i] = static_cast<float>(0.5 * s.samples[i] + 0.5 * std::exp(-t / 0.02) * std::sin(kTwoPi * 180.0 * t));
    }
    fadeTail(s, 0.02);
    normalise(s, 0.45);
    return s;
}

// A piece clicking into its place: a dry tick and one clear bell over it, under half a second.
Sound synthCardLock()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 45 / 100), 0.0f);
    Noise noise(0x6C6F636Bu);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s.samples[i] = static_cast<float>(0.6 * std::exp(-t / 0.004) * noise.next());
    }
    addBell(s, 0.01, midiToHz(86), 0.3, 0.35);
    fadeTail(s, 0.05);
    normalise(s, 0.55);
    return s;
}

// The card whole: a rolled chord of bells in F major, rising, left to ring, under two seconds.
Sound synthCardMended()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 18 / 10), 0.0f);
    const int notes[5] = {77, 81, 84, 89, 93};
    for (int n = 0; n < 5; ++n)
        addBell(s, 0.07 * n, midiToHz(notes[n]), 0.35, 0.6 + 0.1 * n);
    addSweep(s, 0.0, 0.5, midiToHz(65), midiToHz(77), 0.12, 0.3);
    fadeTail(s, 0.2);
    normalise(s, 0.6);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The hedge maze behind the rose garden (the puzzle room "HedgeMaze"): footsteps on its gravel
// walks.

// Two steps on gravel, left and right, looped while the figure walks: each a heel's dull knock
// and the crunch of stones under the sole (short bursts of noise through a low band), the second
// a little softer, 0.8 seconds, so that the loop steps at the figure's pace.
Sound synthFootstep()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 8 / 10), 0.0f);
    Noise noise(0x6D617A01u);
    for (int step = 0; step < 2; ++step) {
        const double start = 0.04 + 0.4 * step, level = step == 0 ? 1.0 : 0.8;
        addKnock(s, noise, start, 95.0, 0.35 * level);
        // The crunch: a dozen grains, each a few milliseconds of noise, smoothed to a low rasp.
        double low = 0;
        for (int grain = 0; grain < 14; ++grain) {
            const double at = start + 0.01 + grain * 0.012 + 0.006 * (noise.next() + 1);
            const double length = 0.006 + 0.004 * (noise.next() + 1);
            const std::size_t first = static_cast<std::size_t>(at * kRate);
            for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate) && first + i < s.samples.size(); ++i) {
                const double t = static_cast<double>(i) / kRate;
                low += 0.35 * (noise.next() - low);
                s.samples[first + i] += static_cast<float>(level * (0.5 - grain * 0.025) * std::sin(std::numbers::pi * t / length) * low);
            }
        }
    }
    fadeTail(s, 0.02);
    normalise(s, 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The old rose bed behind the rose garden (the puzzle room "RoseBed"): a chafer taking off and
// the big insect spray.

// A chafer taking off: the click of its wing cases parting, then the drone of its wings, a buzz
// whose pitch climbs as it lifts and whose loudness falls as it flies off, 0.7 seconds.
Sound synthBugAway()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 7 / 10), 0.0f);
    Noise noise(0x62756731u);
    addTick(s, noise, 0.0, 3200.0, 0.35);
    double phase = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 150.0 + 90.0 * std::min(1.0, t / 0.25) + 6.0 * std::sin(kTwoPi * 23.0 * t);
        phase += hz / kRate;
        // A buzz: a rough sawtooth, its edge softened by a little noise.
        const double saw = 2.0 * (phase - std::floor(phase)) - 1.0;
        const double envelope = std::min(1.0, (t - 0.03) / 0.05) * std::exp(-std::max(0.0, t - 0.2) / 0.2);
        if (t >= 0.03)
            s.samples[i] += static_cast<float>(envelope * (0.7 * saw + 0.15 * noise.next()) * 0.5);
    }
    fadeTail(s, 0.05);
    normalise(s, 0.5);
    return s;
}

// The big spray: the pump's stroke, a dull knock, then a long hiss of powder and air that
// darkens as the pressure falls, two thirds of a second.
Sound synthPumpHiss()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 2 / 3), 0.0f);
    Noise noise(0x70736873u);
    addKnock(s, noise, 0.0, 120.0, 0.3);
    double previous = 0, low = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double white = noise.next();
        const double hiss = white - previous;
        previous = white;
        low += 0.2 * (white - low);
        // Bright at first, then more of the low rush as the stroke ends.
        const double bright = std::exp(-t / 0.3);
        const double envelope = std::min(1.0, std::max(0.0, t - 0.02) / 0.02) * std::exp(-std::max(0.0, t - 0.3) / 0.12);
        s.samples[i] += static_cast<float>(envelope * (bright * 0.8 * hiss + (1 - bright) * 0.9 * low + 0.15 * white));
    }
    fadeTail(s, 0.04);
    normalise(s, 0.5);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The little wall shrine of the parlour (the puzzle room "Shrine"): a match struck, a candle
// catching, candles burning, and the shrine's doors swinging open.

// A match struck: the head dragged over the striking paper (a rasp of bright noise in quick
// grains), then the flare catching with a soft rushing breath, half a second.
Sound synthMatchFiring()
{
    Sound s = synthWhoosh(0.5, 500.0, 1400.0, 0x6D617463u);
    Noise noise(0x73637261u);
    double low = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * 0.09); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double n = noise.next();
        low += 0.5 * (n - low);
        const double grains = 0.6 + 0.4 * std::sin(kTwoPi * 140.0 * t);
        s.samples[i] += static_cast<float>(0.8 * grains * (n - low) * std::min(1.0, t / 0.005) * std::min(1.0, (0.09 - t) / 0.02));
    }
    fadeTail(s, 0.03);
    normalise(s, 0.5);
    return s;
}

// A candle catching from the match: a low soft breath of flame, a third of a second.
Sound synthCandleFiring()
{
    Sound s = synthWhoosh(0.32, 180.0, 700.0, 0x63616E64u);
    normalise(s, 0.4);
    return s;
}

// Candles burning, looped while one burns: a low hush with now and then the tick of the wax,
// two seconds; the tenth of a second after its end is blended into its start, so that it loops
// without a seam.
Sound synthCandleFire()
{
    const std::size_t frames = kRate * 2, blend = kRate / 10;
    std::vector<double> raw(frames + blend);
    Noise noise(0x66697265u);
    double low = 0, lower = 0;
    for (double& v : raw) {
        low += 0.04 * (noise.next() - low);
        lower += 0.1 * (low - lower);
        v = 3.0 * lower;
    }
    // The wax ticks: a few short bright clicks, all inside the two seconds.
    addCrackles(raw, frames, noise, 7, 0.1, 0.26, 0.05, 0.01, 0.25, 0.0015);
    return seamlessLoop(raw, frames, blend, 0.25);
}

// The shrine's little doors opening: a small dry hinge creaking upward, the other one after it,
// and a soft chord of bells as the saint comes into the light, two seconds.
Sound synthDoorsOpen()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 2), 0.0f);
    Noise noise(0x646F6F72u);
    for (int door = 0; door < 2; ++door) {
        const double start = 0.05 + 0.35 * door, length = 0.45;
        double phase = 0;
        for (std::size_t i = 0; i < static_cast<std::size_t>(length * kRate); ++i) {
            const double t = static_cast<double>(i) / kRate;
            // Stick and slip: the pitch wavers and the sound comes in little bursts.
            const double hz = 620.0 + 260.0 * t / length + 50.0 * std::sin(kTwoPi * 9.0 * t) + 60.0 * door;
            phase += kTwoPi * hz / kRate;
            const double saw = 2.0 * (phase / kTwoPi - std::floor(phase / kTwoPi + 0.5));
            const double bursts = 0.5 + 0.5 * std::sin(kTwoPi * 29.0 * t);
            const double envelope = std::min(1.0, t / 0.04) * std::min(1.0, (length - t) / 0.06);
            s.samples[static_cast<std::size_t>(start * kRate) + i]
                += static_cast<float>(0.4 * envelope * bursts * bursts * (0.6 * saw + 0.1 * noise.next()));
        }
    }
    const int notes[4] = {72, 76, 79, 84};
    for (int n = 0; n < 4; ++n)
        addBell(s, 0.9 + 0.08 * n, midiToHz(notes[n]), 0.25, 0.7);
    fadeTail(s, 0.2);
    normalise(s, 0.55);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The village police station (the puzzle room "PoliceStation"): a flag pin pushed into the cork
// of the constable's map.

// A pin pushed home: the needle's short bright tick through the paper, then the soft low thud of
// the cork taking it, a sixth of a second.
Sound synthStickSet()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 6), 0.0f);
    Noise noise(0x70696E01u);
    addTick(s, noise, 0.005, 3600.0, 0.35);
    addKnock(s, noise, 0.02, 150.0, 0.6);
    fadeTail(s, 0.03);
    normalise(s, 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The vicar's garage (the puzzle room "VicarsGarage"): linen shaken out and pegged on the line.

// A piece of linen flapped out over the line, a soft low rush of cloth, and the wooden peg
// snapping shut on it, under half a second.
Sound synthLinenPut()
{
    Sound s = synthWhoosh(0.4, 220.0, 900.0, 0x6C696E01u);
    Noise noise(0x6C696E02u);
    addTick(s, noise, 0.3, 1500.0, 0.5);
    addKnock(s, noise, 0.3, 420.0, 0.25);
    fadeTail(s, 0.03);
    normalise(s, 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The garden shed's door (the puzzle room "ShedDoor"): a key put into a lock, turned a quarter,
// pulled out, a key tapping the door, a knock on it, the door swinging open and the hose running.

// A key slid into a lock: the scrape of its blade over the pins (a quick run of metal ticks)
// ending in a firm seated click, under a third of a second.
Sound synthKeyInsert()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 10), 0.0f);
    Noise noise(0x6B657901u);
    for (int pin = 0; pin < 5; ++pin)
        addTick(s, noise, 0.01 + pin * 0.028, 3200.0 + 180 * pin, 0.18);
    addTick(s, noise, 0.17, 1900.0, 0.6);
    addKnock(s, noise, 0.17, 260.0, 0.3);
    fadeTail(s, 0.02);
    normalise(s, 0.5);
    return s;
}

// A key turned a quarter: a short ratchet of three ticks and the bolt's low click, a fifth of a
// second.
Sound synthKeyRotate()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 5), 0.0f);
    Noise noise(0x6B657902u);
    for (int tooth = 0; tooth < 3; ++tooth)
        addTick(s, noise, 0.01 + tooth * 0.03, 2600.0 - 200 * tooth, 0.25);
    addKnock(s, noise, 0.11, 180.0, 0.45);
    fadeTail(s, 0.02);
    normalise(s, 0.5);
    return s;
}

// A key pulled out: the pins' ticks falling in pitch as the blade slides back, quicker than the
// way in, a quarter of a second.
Sound synthKeyOut()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 4), 0.0f);
    Noise noise(0x6B657903u);
    for (int pin = 0; pin < 5; ++pin)
        addTick(s, noise, 0.01 + pin * 0.022, 3900.0 - 220 * pin, 0.2);
    fadeTail(s, 0.02);
    normalise(s, 0.45);
    return s;
}

// A key tapped against the door where no lock is: one dull knock with a small ring, a tenth of a
// second and a half.
Sound synthKeyClink()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 15 / 100), 0.0f);
    Noise noise(0x6B657904u);
    addKnock(s, noise, 0.0, 220.0, 0.5);
    addTick(s, noise, 0.004, 4100.0, 0.2);
    fadeTail(s, 0.02);
    normalise(s, 0.4);
    return s;
}

// A knock on the shed door's planks: two dull knuckle raps, a third of a second.
Sound synthWoodKnock()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 10), 0.0f);
    Noise noise(0x6B6E6F63u);
    addKnock(s, noise, 0.0, 150.0, 0.6);
    addKnock(s, noise, 0.14, 140.0, 0.5);
    fadeTail(s, 0.02);
    normalise(s, 0.5);
    return s;
}

// The shed's door swinging open: a creak of the hinges (a slow rough sweep, its pitch wandering
// up) and the door's knock against the wall at the end, a second and a half.
Sound synthDoorOpen()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 15 / 10), 0.0f);
    Noise noise(0x646F6F72u);
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * 12 / 10); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 300.0 + 260.0 * t + 40.0 * std::sin(kTwoPi * 3.1 * t);
        phase += kTwoPi * hz / kRate;
        // The creak's roughness: the tone comes in stick-slip pulses about 40 times a second.
        const double slip = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 41.0 * t), 3);
        const double envelope = std::min(1.0, t / 0.1) * std::min(1.0, (1.2 - t) / 0.2);
        s.samples[i] += static_cast<float>(0.4 * envelope * slip * (std::sin(phase) + 0.4 * std::sin(2.03 * phase) + 0.1 * noise.next()));
    }
    addKnock(s, noise, 1.25, 110.0, 0.7);
    fadeTail(s, 0.05);
    normalise(s, 0.6);
    return s;
}

// The hose running: the tap's squeak, then water gushing (noise through a low band, rising and
// settling to a steady rush), two seconds.
Sound synthHoseGush()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 2), 0.0f);
    Noise noise(0x686F7365u);
    addSweep(s, 0.0, 0.15, 1400.0, 1700.0, 0.15, 0.1);
    double low = 0, band = 0;
    for (std::size_t i = static_cast<std::size_t>(kRate * 0.12); i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate - 0.12;
        low += 0.2 * (noise.next() - low);
        band += 0.5 * (low - band);
        const double envelope = std::min(1.0, t / 0.25) * (0.8 + 0.2 * std::sin(kTwoPi * 5.3 * t)) * std::min(1.0, (1.88 - t) / 0.4);
        s.samples[i] += static_cast<float>(envelope * (low - 0.6 * band));
    }
    fadeTail(s, 0.05);
    normalise(s, 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The village post office's sorting room (the puzzle room "PostOffice"): the bell on its door,
// its letters taken up and put down, and a letter going into its bin.

// Paper: bright noise through a quick band, shaped by the envelope given over its length.
void addPaper(Sound& s, Noise& noise, double start, double length, double bright, double level)
{
    const std::size_t first = static_cast<std::size_t>(start * kRate);
    const auto frames = static_cast<std::size_t>(length * kRate);
    double low = 0;
    for (std::size_t i = 0; i < frames && first + i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / static_cast<double>(frames);
        const double n = noise.next();
        low += bright * (n - low);
        // The rustle comes in little grains, as paper does.
        const double grains = 0.55 + 0.45 * std::sin(kTwoPi * 37.0 * t * length);
        s.samples[first + i] += static_cast<float>(level * std::sin(std::numbers::pi * t) * grains * (n - low));
    }
}

// The bell on the post office's door, on stepping in: a small bell on its spring, struck three
// times as it swings and fading, a second and a half.
Sound synthShopBell()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 2), 0.0f);
    addBell(s, 0.0, 1568.0, 0.5, 0.5);
    addBell(s, 0.16, 1568.0, 0.35, 0.45);
    addBell(s, 0.34, 1568.0, 0.2, 0.4);
    fadeTail(s, 0.3);
    normalise(s, 0.4);
    return s;
}

// A letter taken up from the counter: a short dry slide of paper on wood, a fifth of a second.
Sound synthLetterTake()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 5), 0.0f);
    Noise noise(0x706F7401u);
    addPaper(s, noise, 0.0, 0.18, 0.35, 0.8);
    fadeTail(s, 0.02);
    normalise(s, 0.4);
    return s;
}

// A letter put down: the paper's soft flap, duller and shorter.
Sound synthLetterDrop()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 12 / 100), 0.0f);
    Noise noise(0x706F7402u);
    addPaper(s, noise, 0.0, 0.1, 0.15, 0.8);
    fadeTail(s, 0.02);
    normalise(s, 0.35);
    return s;
}

// A letter into its bin: it slides over the bin's rim and drops onto the letters in the canvas
// sack with a soft dull thump, half a second.
Sound synthBinLetterPut()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 2), 0.0f);
    Noise noise(0x706F7403u);
    addPaper(s, noise, 0.0, 0.22, 0.3, 0.7);
    addKnock(s, noise, 0.24, 85.0, 0.9);
    addPaper(s, noise, 0.25, 0.12, 0.12, 0.4);
    fadeTail(s, 0.06);
    normalise(s, 0.55);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The attic of Wren Lane (the puzzle room "Attic"): a box lifted off the floorboards, a box set
// down on the rack and the hatch pushed up on coming in.

// A box lifted: its corner dragged a hand's breadth over the boards (a low rough scrape that
// swells and breaks off), a quarter of a second.
Sound synthBoxLift()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 4), 0.0f);
    Noise noise(0x6C696674u);
    double low = 0, lower = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.12 * (noise.next() - low);
        lower += 0.3 * (low - lower);
        // The grain of the boards under the corner: the scrape catches about 60 times a second.
        const double catches = 0.55 + 0.45 * std::sin(kTwoPi * 60.0 * t + 2 * std::sin(kTwoPi * 7.0 * t));
        const double envelope = std::min(1.0, t / 0.05) * std::min(1.0, (0.25 - t) / 0.06);
        s.samples[i] += static_cast<float>(envelope * catches * (low - 0.5 * lower));
    }
    fadeTail(s, 0.02);
    normalise(s, 0.45);
    return s;
}

// A box set down on the rack: the dull thump of its weight on the plank, the plank's short
// rattle against its brackets after it, under half a second.
Sound synthBlockSet()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 45 / 100), 0.0f);
    Noise noise(0x626C6B73u);
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s.samples[i] += static_cast<float>(0.9 * std::exp(-t / 0.05) * std::sin(kTwoPi * (70.0 + 30.0 * std::exp(-t / 0.02)) * t));
    }
    addKnock(s, noise, 0.0, 180.0, 0.6);
    addKnock(s, noise, 0.07, 240.0, 0.25);
    addKnock(s, noise, 0.12, 230.0, 0.12);
    fadeTail(s, 0.05);
    normalise(s, 0.55);
    return s;
}

// The hatch pushed up into the attic: a short dry creak of its hinges, its pitch rising, and the
// hatch's lid laid back on the boards with a soft knock, under a second.
Sound synthHatchOpen()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 9 / 10), 0.0f);
    Noise noise(0x68617463u);
    double phase = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * 6 / 10); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 380.0 + 300.0 * t + 30.0 * std::sin(kTwoPi * 4.3 * t);
        phase += kTwoPi * hz / kRate;
        const double saw = 2.0 * (phase / kTwoPi - std::floor(phase / kTwoPi + 0.5));
        // Stick and slip: the creak comes in pulses about 35 times a second.
        const double slip = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 35.0 * t), 3);
        const double envelope = std::min(1.0, t / 0.05) * std::min(1.0, (0.6 - t) / 0.1);
        s.samples[i] += static_cast<float>(0.35 * envelope * slip * (0.7 * saw + 0.1 * noise.next()));
    }
    addKnock(s, noise, 0.66, 120.0, 0.6);
    fadeTail(s, 0.05);
    normalise(s, 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The village's notice board (the puzzle room "NoticeBoard"): a notice pinned to the cork, and a
// knuckle's dull tap on the cork for a click that pins nothing.

// A drawing pin pushed home: a brief rustle of the paper, then the pin's dull push into the cork
// and a faint tick of its head, under a third of a second.
Sound synthPinPush()
{
    Sound s = synthPaperRustle(0.14, 2600.0, 0x70696E31u);
    s.samples.resize(static_cast<std::size_t>(kRate * 3 / 10), 0.0f);
    Noise noise(0x70696E32u);
    addKnock(s, noise, 0.1, 210.0, 0.55);
    addTick(s, noise, 0.105, 3600.0, 0.15);
    fadeTail(s, 0.03);
    normalise(s, 0.5);
    return s;
}

// A tap on the cork: one soft, low knock, a tenth of a second.
Sound synthCorkTap()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 10), 0.0f);
    Noise noise(0x636F726Bu);
    addKnock(s, noise, 0.0, 170.0, 0.4);
    fadeTail(s, 0.02);
    normalise(s, 0.3);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The wall of cuckoo clocks in the parlour (the puzzle room "Cuckoos"): a clock's little door
// springing open and clapping shut, each clock's call, and a bird fluttering in the hand.

// A clock's little door springing open: the catch's metal tick, the spring's short twang and the
// door's light knock against the case, a fifth of a second.
Sound synthCuckooDoorOpen()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 5), 0.0f);
    Noise noise(0x63646F70u);
    addTick(s, noise, 0.0, 2600.0, 0.4);
    addSweep(s, 0.01, 0.1, 900.0, 700.0, 0.2, 0.03);
    addKnock(s, noise, 0.07, 420.0, 0.5);
    fadeTail(s, 0.02);
    normalise(s, 0.5);
    return s;
}

// The door clapping shut behind the bird: two quick knocks of small wood, a sixth of a second.
Sound synthCuckooDoorClose()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 6), 0.0f);
    Noise noise(0x6364636Cu);
    addKnock(s, noise, 0.0, 380.0, 0.6);
    addKnock(s, noise, 0.035, 340.0, 0.3);
    fadeTail(s, 0.02);
    normalise(s, 0.5);
    return s;
}

// A clock's call: the cuckoo's two falling notes, high then a third below, on a little pipe (a
// sine with a breath of its octave and of noise), seven tenths of a second.
Sound synthCuckooCallOf(int high, int low, std::uint32_t seed)
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 7 / 10), 0.0f);
    Noise noise(seed);
    const struct {
        double start, length;
        int note;
    } calls[2] = {{0.0, 0.22, high}, {0.28, 0.36, low}};
    for (const auto& call : calls) {
        const double hz = midiToHz(call.note);
        const std::size_t first = static_cast<std::size_t>(call.start * kRate);
        const std::size_t frames = static_cast<std::size_t>(call.length * kRate);
        for (std::size_t i = 0; i < frames; ++i) {
            const double t = static_cast<double>(i) / kRate;
            const double envelope = std::min(1.0, t / 0.025) * std::min(1.0, (call.length - t) / 0.09);
            const double v = std::sin(kTwoPi * hz * t) + 0.15 * std::sin(2 * kTwoPi * hz * t) + 0.05 * noise.next();
            s.samples[first + i] += static_cast<float>(envelope * v);
        }
    }
    fadeTail(s, 0.02);
    normalise(s, 0.55);
    return s;
}

// A bird fluttering in the hand: soft bursts of low noise, a wing beat every 45 thousandths of a
// second, dying away over four tenths of a second.
Sound synthCuckooFlutter()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 4 / 10), 0.0f);
    Noise noise(0x666C7574u);
    double low = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.15 * (noise.next() - low);
        const double beat = std::pow(0.5 + 0.5 * std::sin(kTwoPi * t / 0.045), 4);
        s.samples[i] = static_cast<float>(beat * std::exp(-t / 0.18) * low);
    }
    fadeTail(s, 0.03);
    normalise(s, 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The garden at night (the puzzle room "Fireflies") and the sewing basket (the puzzle room
// "SewingBasket"), both off the parlour: crickets, a firefly's wings, a pin pushed home into
// the cushion and a pin dropped back into the basket.

// Crickets in the grass, looped while the garden is open: trills of a high chirp, two insects
// answering each other, two seconds; each chirp ends inside the loop, so that it has no seam.
Sound synthCrickets()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 2), 0.0f);
    Noise noise(0x63726B74u);
    const double voices[2][2] = {{4300.0, 0.0}, {4700.0, 0.55}};
    for (const auto& [hz, offset] : voices) {
        for (int trill = 0; trill < 2; ++trill) {
            const double start = offset + trill * 1.0;
            // A trill: four pulses 30 ms apart.
            for (int pulse = 0; pulse < 4; ++pulse) {
                const double at = start + 0.03 * pulse;
                for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * 0.02); ++i) {
                    const double t = static_cast<double>(i) / kRate;
                    const std::size_t k = static_cast<std::size_t>(at * kRate) + i;
                    if (k >= s.samples.size())
                        break;
                    const double envelope = std::sin(std::numbers::pi * t / 0.02);
                    s.samples[k] += static_cast<float>(0.3 * envelope * (std::sin(kTwoPi * hz * t) + 0.05 * noise.next()));
                }
            }
        }
    }
    normalise(s, 0.2);
    return s;
}

// A firefly's wings: a soft quick flutter, a quarter of a second.
Sound synthFlit()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 0.25), 0.0f);
    Noise noise(0x666C6974u);
    double low = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.15 * (noise.next() - low);
        const double beats = 0.5 + 0.5 * std::sin(kTwoPi * 60.0 * t);
        const double envelope = std::min(1.0, t / 0.02) * std::min(1.0, (0.25 - t) / 0.12);
        s.samples[i] = static_cast<float>(envelope * beats * low);
    }
    normalise(s, 0.35);
    return s;
}

// A pin pushed home into the cushion: a soft thump of the stuffing and a small bright tick of
// its head, a fifth of a second.
Sound synthPinIn()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 0.2), 0.0f);
    Noise noise(0x70696E69u);
    addKnock(s, noise, 0.0, 180.0, 0.6);
    addTick(s, noise, 0.01, 3200.0, 0.3);
    fadeTail(s, 0.05);
    normalise(s, 0.45);
    return s;
}

// A pin dropped back into the basket: a thin metal tinkle, bouncing twice, a third of a second.
Sound synthPinDrop()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 0.35), 0.0f);
    for (int bounce = 0; bounce < 3; ++bounce)
        addBell(s, 0.09 * bounce * (1.2 - 0.2 * bounce), 5200.0 + 300.0 * bounce, 0.5 / (1 + bounce), 0.03);
    fadeTail(s, 0.05);
    normalise(s, 0.3);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The village hall's row of busts (the puzzle room "VillageHall"): a plaster piece set on its
// bust, the heavy plaster head put down on the boards, a knock on a plinth, and the smoulder
// inside the hollow bust.

// A plaster piece seated on its bust: a dull short knock with a dry grate of plaster on plaster,
// a quarter of a second.
Sound synthBustSet()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 4), 0.0f);
    Noise noise(0x62757374u);
    addKnock(s, noise, 0.0, 320.0, 0.5);
    double low = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * 0.08); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.3 * (noise.next() - low);
        s.samples[i] += static_cast<float>(0.35 * std::exp(-t / 0.03) * (noise.next() - low));
    }
    fadeTail(s, 0.03);
    normalise(s, 0.5);
    return s;
}

// The plaster head put back down on the floorboards: a heavy low thud and a smaller bump as it
// settles, under half a second.
Sound synthHeadThud()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 45 / 100), 0.0f);
    Noise noise(0x74687564u);
    addKnock(s, noise, 0.0, 90.0, 0.8);
    addKnock(s, noise, 0.004, 180.0, 0.3);
    addKnock(s, noise, 0.16, 110.0, 0.25);
    fadeTail(s, 0.05);
    normalise(s, 0.6);
    return s;
}

// A knuckle on a plinth's oak, for a click that finds nothing: one dry knock and a fainter one
// after it, a fifth of a second.
Sound synthPlinthKnock()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 5), 0.0f);
    Noise noise(0x706C696Eu);
    addKnock(s, noise, 0.0, 210.0, 0.6);
    addKnock(s, noise, 0.09, 190.0, 0.3);
    fadeTail(s, 0.02);
    normalise(s, 0.45);
    return s;
}

// Paper smouldering inside the hollow bust, looped while its embers glow: a low breathy hush
// with small crackles, two seconds; the tenth of a second after its end is blended into its
// start, so that it loops without a seam.
Sound synthSmoulder()
{
    const std::size_t frames = kRate * 2, blend = kRate / 10;
    std::vector<double> raw(frames + blend);
    Noise noise(0x736D6F6Cu);
    double low = 0, lower = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.08 * (noise.next() - low);
        lower += 0.05 * (low - lower);
        raw[i] = 2.0 * (low - lower) * (0.8 + 0.2 * std::sin(kTwoPi * 0.5 * t));
    }
    // The crackles: short bright snaps of paper catching, all inside the two seconds.
    addCrackles(raw, frames, noise, 11, 0.06, 0.17, 0.05, 1.0 / 80, 0.3, 0.001);
    return seamlessLoop(raw, frames, blend, 0.25);
}

// ---------------------------------------------------------------------------------------------
// The neighbours' parlour at number 9 (the puzzle room "NumberNine"): a brick pushed back into the
// chimney breast, the brick put back down on the hearth, the draught through the hole and the
// canary.

// The loose brick pushed home: a gritty scrape of brick on mortar, then its seat, a third of a
// second.
Sound synthBrickSet()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 3), 0.0f);
    Noise noise(0x62726B01u);
    double low = 0;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * 0.2); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.25 * (noise.next() - low);
        const double grit = 0.6 + 0.4 * std::sin(kTwoPi * 37.0 * t);
        s.samples[i] += static_cast<float>(0.5 * grit * (noise.next() - low) * std::min(1.0, t / 0.01) * std::min(1.0, (0.2 - t) / 0.04));
    }
    addKnock(s, noise, 0.2, 240.0, 0.6);
    fadeTail(s, 0.03);
    normalise(s, 0.5);
    return s;
}

// The brick put back down on the stone hearth: a hard knock with a little clatter, a quarter of a
// second.
Sound synthBrickDrop()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 4), 0.0f);
    Noise noise(0x62726B02u);
    addKnock(s, noise, 0.0, 300.0, 0.7);
    addTick(s, noise, 0.005, 1800.0, 0.2);
    addKnock(s, noise, 0.07, 340.0, 0.2);
    fadeTail(s, 0.03);
    normalise(s, 0.55);
    return s;
}

// The draught through the hole in the chimney breast, looped while the hole is open: a low hollow
// moan of air with a faint whistle wavering over it, two seconds; the tenth of a second after its
// end is blended into its start, so that it loops without a seam.
Sound synthDraught()
{
    const std::size_t frames = kRate * 2, blend = kRate / 10;
    std::vector<double> raw(frames + blend);
    Noise noise(0x64726175u);
    double low = 0, band = 0, phase = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.03 * (noise.next() - low);
        band += 0.2 * (low - band);
        phase += kTwoPi * (620.0 + 40.0 * std::sin(kTwoPi * 0.5 * t)) / kRate;
        raw[i] = 3.0 * (low - 0.5 * band) + 0.04 * std::sin(phase) * (0.6 + 0.4 * std::sin(kTwoPi * 1.5 * t));
    }
    return seamlessLoop(raw, frames, blend, 0.25);
}

// The canary's chirp: three quick rising whistles and a trill, under a second.
Sound synthCanary()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 8 / 10), 0.0f);
    for (int k = 0; k < 3; ++k)
        addSweep(s, 0.02 + 0.11 * k, 0.07, 2600.0 + 200 * k, 3800.0 + 200 * k, 0.5, 0.05);
    for (int k = 0; k < 8; ++k)
        addSweep(s, 0.4 + 0.045 * k, 0.035, 3400.0, 4200.0, 0.35, 0.02);
    fadeTail(s, 0.05);
    normalise(s, 0.4);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The ceramic cat of number 9's windowsill (the puzzle room "CeramicCat"): a piece of glazed china
// pressed home against the rest, a short gritty scrape and a thin high ring, under half a second.
Sound synthCeramicPut()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 4 / 10), 0.0f);
    Noise noise(0x63617401u);
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * 0.03); ++i) {
        const double t = static_cast<double>(i) / kRate;
        s.samples[i] = static_cast<float>(0.5 * std::exp(-t / 0.008) * noise.next());
    }
    addBell(s, 0.004, midiToHz(96), 0.35, 0.12);
    addBell(s, 0.006, midiToHz(101), 0.2, 0.08);
    fadeTail(s, 0.05);
    normalise(s, 0.5);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The post office's fax machine upstairs (the puzzle room "FaxMachine"): a part snapped into the
// machine, and the machine receiving.

// A part of the fax machine snapped into place: a plastic click, two ticks close together over a
// hollow knock, a fifth of a second.
Sound synthFaxInstallPart()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 5), 0.0f);
    Noise noise(0x66617801u);
    addKnock(s, noise, 0.0, 420.0, 0.4);
    addTick(s, noise, 0.004, 3200.0, 0.5);
    addTick(s, noise, 0.03, 2700.0, 0.35);
    fadeTail(s, 0.03);
    normalise(s, 0.5);
    return s;
}

// The fax machine receiving, looped while the sheet comes out: the line's two tones warbling in
// turn over its hiss, under the print head's buzz stepping a line at a time, two seconds; every
// period divides the length and the tenth of a second after its end is blended into its start,
// so that it loops without a seam.
Sound synthFaxReceive()
{
    const std::size_t frames = kRate * 2, blend = kRate / 10;
    std::vector<double> raw(frames + blend);
    Noise noise(0x66617802u);
    double low = 0, tone = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.3 * (noise.next() - low);
        // Two tones, four changes a second.
        const double hz = std::fmod(t * 4, 2.0) < 1.0 ? 1650.0 : 1850.0;
        tone += kTwoPi * hz / kRate;
        // The head's buzz: 100 Hz, five steps a second, each a burst of a tenth of a second.
        const double step = std::fmod(t * 5, 1.0) < 0.5 ? 1.0 : 0.2;
        raw[i] = 0.25 * std::sin(tone) + 0.2 * step * (std::sin(kTwoPi * 100.0 * t) > 0 ? 1 : -1) * 0.5 + 0.15 * low;
    }
    return seamlessLoop(raw, frames, blend, 0.3);
}

// ---------------------------------------------------------------------------------------------
// Dr. Crow's case notes (the puzzle room "CrowsNotes"): a note struck out with the pen, and a
// patient and a note that do not belong together (its page turned open is a paper rustle).

// A nib drawn hard across paper: a scratchy band of noise whose pitch climbs with the stroke's
// speed and falls as it slows, with the tap of the nib landing, a third of a second.
Sound synthPenStrike()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 3), 0.0f);
    Noise noise(0x70656E73u);
    double y1 = 0, y2 = 0;
    const double length = 0.3;
    for (std::size_t i = 0; i < static_cast<std::size_t>(kRate * length); ++i) {
        const double t = static_cast<double>(i) / kRate, u = t / length;
        const double hz = 2600.0 + 2400.0 * std::sin(std::numbers::pi * u);
        const double r = 0.93, c = 2 * r * std::cos(kTwoPi * hz / kRate);
        // The nib catches on the paper's grain now and then.
        const double grain = 0.6 + 0.4 * std::max(0.0, std::sin(kTwoPi * 47.0 * t));
        const double y = noise.next() * grain + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        s.samples[i] = static_cast<float>(0.5 * std::sin(std::numbers::pi * std::min(1.0, u * 1.2)) * y);
    }
    addTick(s, noise, 0.0, 1900.0, 0.4);
    fadeTail(s, 0.03);
    normalise(s, 0.45);
    return s;
}

// A wrong pair: the pen tapped twice on the desk, low and dull, the second lower, under a third
// of a second.
Sound synthPairError()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 10), 0.0f);
    Noise noise(0x65727270u);
    addKnock(s, noise, 0.0, 260.0, 0.6);
    addKnock(s, noise, 0.13, 200.0, 0.6);
    fadeTail(s, 0.03);
    normalise(s, 0.5);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The village hall's bookings book (the puzzle room "AppointmentBook"): coal rubbed over a page,
// looped while it rubs (the coal touching the page first is a short, soft paper rustle).

// Coal rubbed to and fro over paper: a dry, grainy hiss through a low band that swells with each
// stroke of the hand, three strokes a second, in a loop of one second without a seam.
Sound synthCoalRub()
{
    const std::size_t frames = kRate, blend = kRate / 10;
    std::vector<double> raw(frames + blend);
    Noise noise(0x636F6101u);
    double y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        // The band rises a little as the hand speeds up in the middle of a stroke.
        const double stroke = std::abs(std::sin(std::numbers::pi * 3 * t));
        const double hz = 1300.0 + 700.0 * stroke;
        const double r = 0.86, c = 2 * r * std::cos(kTwoPi * hz / kRate);
        // The paper's tooth catches the coal in tiny bursts.
        const double tooth = 0.5 + 0.5 * std::max(0.0, std::sin(kTwoPi * 63.0 * t + 2 * noise.next() * 0.1));
        const double y = noise.next() * tooth + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        raw[i] = (0.25 + 0.75 * stroke) * y;
    }
    return seamlessLoop(raw, frames, blend, 0.3);
}

// A growing file in memory, for libsndfile's virtual I/O.
struct MemoryFile {
    std::vector<unsigned char> bytes;
    sf_count_t position = 0;
};

sf_count_t memLength(void* user) { return static_cast<sf_count_t>(static_cast<MemoryFile*>(user)->bytes.size()); }
sf_count_t memSeek(sf_count_t offset, int whence, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t base = whence == SEEK_CUR ? f->position : whence == SEEK_END ? static_cast<sf_count_t>(f->bytes.size()) : 0;
    f->position = std::max<sf_count_t>(0, base + offset);
    return f->position;
}
sf_count_t memRead(void* out, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const sf_count_t n = std::clamp<sf_count_t>(static_cast<sf_count_t>(f->bytes.size()) - f->position, 0, count);
    if (n > 0) std::memcpy(out, f->bytes.data() + f->position, static_cast<std::size_t>(n));
    f->position += n;
    return n;
}
sf_count_t memWrite(const void* in, sf_count_t count, void* user)
{
    auto* f = static_cast<MemoryFile*>(user);
    const std::size_t end = static_cast<std::size_t>(f->position + count);
    if (f->bytes.size() < end) f->bytes.resize(end);
    std::memcpy(f->bytes.data() + f->position, in, static_cast<std::size_t>(count));
    f->position += count;
    return count;
}
sf_count_t memTell(void* user) { return static_cast<MemoryFile*>(user)->position; }

std::uint32_t oggCrc(const unsigned char* data, std::size_t size)
{
    std::uint32_t crc = 0;
    for (std::size_t i = 0; i < size; ++i) {
        crc ^= static_cast<std::uint32_t>(data[i]) << 24;
        for (int bit = 0; bit < 8; ++bit)
            crc = (crc & 0x80000000u) ? (crc << 1) ^ 0x04C11DB7u : crc << 1;
    }
    return crc;
}

// Puts a fixed serial number into every page of an Ogg file and re-checksums the pages.
bool fixOggSerial(std::vector<unsigned char>& file, std::uint32_t serial)
{
    std::size_t at = 0;
    while (at < file.size()) {
        if (file.size() - at < 27 || std::memcmp(&file[at], "OggS", 4) != 0) return false;
        const std::size_t segments = file[at + 26];
        if (file.size() - at < 27 + segments) return false;
        std::size_t body = 0;
        for (std::size_t i = 0; i < segments; ++i)
            body += file[at + 27 + i];
        const std::size_t pageSize = 27 + segments + body;
        if (file.size() - at < pageSize) return false;
        for (int i = 0; i < 4; ++i) {
            file[at + 14 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(serial >> (8 * i));
            file[at + 22 + static_cast<std::size_t>(i)] = 0;
        }
        const std::uint32_t crc = oggCrc(&file[at], pageSize);
        for (int i = 0; i < 4; ++i)
            file[at + 22 + static_cast<std::size_t>(i)] = static_cast<unsigned char>(crc >> (8 * i));
        at += pageSize;
    }
    return true;
}

bool writeSound(const std::filesystem::path& path, const Sound& sound, int format, std::uint32_t oggSerial)
{
    MemoryFile memory;
    SF_VIRTUAL_IO io{memLength, memSeek, memRead, memWrite, memTell};
    SF_INFO info{};
    info.samplerate = kRate;
    info.channels = sound.channels;
    info.format = format;
    SNDFILE* file = sf_open_virtual(&io, SFM_WRITE, &info, &memory);
    if (!file) {
        ox3k_tools::cli::complain("cannot encode " + path.string() + ": " + sf_strerror(nullptr));
        return false;
    }
    if ((format & SF_FORMAT_SUBMASK) == SF_FORMAT_VORBIS) {
        double quality = 0.4;
        sf_command(file, SFC_SET_VBR_ENCODING_QUALITY, &quality, sizeof quality);
    }
    const sf_count_t frames = static_cast<sf_count_t>(sound.frames());
    const sf_count_t written = sf_writef_float(file, sound.samples.data(), frames);
    sf_close(file);
    if (written != frames) {
        ox3k_tools::cli::complain("cannot encode " + path.string());
        return false;
    }
    if ((format & SF_FORMAT_TYPEMASK) == SF_FORMAT_OGG && !fixOggSerial(memory.bytes, oggSerial)) {
        ox3k_tools::cli::complain("unexpected Ogg layout in " + path.string());
        return false;
    }
    return ox3k_tools::cli::writeFile(
        path, std::string_view(reinterpret_cast<const char*>(memory.bytes.data()), memory.bytes.size()));
}

// ---------------------------------------------------------------------------------------------
// The village tea room (the puzzle room "TeaRoom").

// China set down in its place: the soft knock of its foot on the cloth, then a short bright clink
// of glaze, a third of a second.
Sound synthChinaSet()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 35 / 100), 0.0f);
    Noise noise(0x63686E61u);
    addKnock(s, noise, 0.0, 220.0, 0.5);
    addBell(s, 0.012, 2300.0, 0.22, 0.08);
    addBell(s, 0.02, 3150.0, 0.12, 0.06);
    fadeTail(s, 0.04);
    normalise(s, 0.5);
    return s;
}

// The bell on its spring over the tea room's door: a small brass bell struck three times as the
// door swings, each stroke softer, a second and a half.
Sound synthTeaRoomBell()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 15 / 10), 0.0f);
    addBell(s, 0.0, midiToHz(93), 0.5, 0.45);
    addBell(s, 0.11, midiToHz(93), 0.35, 0.4);
    addBell(s, 0.25, midiToHz(93), 0.2, 0.35);
    fadeTail(s, 0.2);
    normalise(s, 0.45);
    return s;
}


// ---------------------------------------------------------------------------------------------
// The drinking fountain on the village green (the puzzle room "Fountain"): dirt scooped away, the
// tap's wheel fitted and turning, and its water in three stages, each looped while it runs.

// A handful of wet mud scooped away: a soft squelch and a scrape of grit, under half a second.
Sound synthFountainDirtClean()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 45 / 100), 0.0f);
    Noise noise(0x66746E01u);
    double low = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += 0.06 * (noise.next() - low);
        const double squelch = std::min(1.0, t / 0.02) * std::exp(-t / 0.12) * (3.0 * low + 0.4 * std::sin(kTwoPi * (140.0 - 120.0 * t) * t));
        const double grit = t > 0.15 ? 0.25 * std::exp(-(t - 0.15) / 0.08) * noise.next() * (0.6 + 0.4 * std::sin(kTwoPi * 45.0 * t)) : 0.0;
        s.samples[i] = static_cast<float>(squelch + grit);
    }
    fadeTail(s, 0.05);
    normalise(s, 0.5);
    return s;
}

// The tap's wheel turning on its stiff spindle, looped while it is held: a dry squeak of brass
// in stick-slip pulses over a low grind, one second with the tenth after its end blended into its
// start.
Sound synthFountainRotateCrane()
{
    const std::size_t frames = kRate, blend = kRate / 10;
    std::vector<double> raw(frames + blend);
    Noise noise(0x66746E02u);
    double phase = 0, low = 0;
    for (std::size_t i = 0; i < raw.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = 880.0 + 120.0 * std::sin(kTwoPi * 3.0 * t) + 40.0 * std::sin(kTwoPi * 7.0 * t);
        phase += kTwoPi * hz / kRate;
        const double slip = std::pow(0.5 + 0.5 * std::sin(kTwoPi * 33.0 * t), 4);
        low += 0.1 * (noise.next() - low);
        raw[i] = 0.5 * slip * (std::sin(phase) + 0.35 * std::sin(2.01 * phase)) + 0.8 * low;
    }
    return seamlessLoop(raw, frames, blend, 0.4);
}

// The wheel pushed onto its spindle: a knock of metal on metal and a short ring, a third of a
// second.
Sound synthFountainSetCrane()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate / 3), 0.0f);
    Noise noise(0x66746E03u);
    addKnock(s, noise, 0.0, 260.0, 0.6);
    addTick(s, noise, 0.002, 2300.0, 0.35);
    addBell(s, 0.004, 1720.0, 0.12, 0.06);
    fadeTail(s, 0.04);
    normalise(s, 0.55);
    return s;
}

// One drop falling into water: a quick rising plink, its pitch and level given.
void addDrop(Sound& s, double start, double hz, double level)
{
    addSweep(s, start, 0.09, hz, hz * 2.1, level, 0.03);
}

// Water running through a narrow bore, loosely: noise through a band that opens with flow (0 to
// 1), the tenth of a second after two seconds blended into the start.
std::vector<double> waterRush(Noise& noise, double flow, std::size_t frames)
{
    std::vector<double> raw(frames);
    double low = 0, band = 0;
    for (std::size_t i = 0; i < frames; ++i) {
        const double t = static_cast<double>(i) / kRate;
        low += (0.15 + 0.3 * flow) * (noise.next() - low);
        band += 0.4 * (low - band);
        raw[i] = (low - 0.7 * band) * (0.85 + 0.15 * std::sin(kTwoPi * 2.5 * t) * std::sin(kTwoPi * 0.5 * t));
    }
    return raw;
}

// The stages' water, looped while each runs, two seconds each: the first a few slow drips into
// the dry basin; the second a thin trickle with quick drips; the third the stream pouring into
// the full basin, bubbling. The drips lie inside the loop, so its seam falls on quiet water.
Sound synthFountainWaterDrop(int stage)
{
    const std::size_t frames = kRate * 2, blend = kRate / 10;
    Noise noise(0x66746E10u + static_cast<std::uint32_t>(stage));
    const double flow = stage == 1 ? 0.0 : stage == 2 ? 0.4 : 1.0;
    std::vector<double> raw = waterRush(noise, flow, frames + blend);
    for (double& v : raw)
        v *= stage == 1 ? 0.0 : stage == 2 ? 0.5 : 1.6;
    Sound s = stage == 1 ? Sound{} : seamlessLoop(raw, frames, blend, stage == 2 ? 0.12 : 0.35);
    s.samples.resize(frames, 0.0f);
    const int drops = stage == 1 ? 3 : stage == 2 ? 9 : 22;
    for (int k = 0; k < drops; ++k) {
        const double at = (1.9 / drops) * (k + 0.5 * (1 + noise.next()) * 0.8);
        addDrop(s, at, 520.0 + 260.0 * (1 + noise.next()), (stage == 3 ? 0.12 : 0.3) * (0.7 + 0.3 * noise.next()));
    }
    normalise(s, stage == 1 ? 0.35 : stage == 2 ? 0.4 : 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The constable's coffee machine upstairs at the police station (the puzzle room "JailCell"):
// water running into the pot or the tank, and the coffee brewed. The pot lifted and set down, the
// cup and the holder put in, the filter and the coffee are sounds of other rooms under the
// machine's names.

// Water poured: a splash of low noise that swells and ebbs, its band gliding from one pitch to
// another as the vessel fills (up) or empties (down), with small bubbles ticking through it,
// over length seconds.
Sound synthWaterPour(double length, double fromHz, double toHz, std::uint32_t seed)
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * length), 0.0f);
    Noise noise(seed);
    double y1 = 0, y2 = 0;
    for (std::size_t i = 0; i < s.samples.size(); ++i) {
        const double t = static_cast<double>(i) / kRate;
        const double hz = fromHz + (toHz - fromHz) * t / length;
        const double r = 0.97, c = 2 * r * std::cos(kTwoPi * hz / kRate);
        const double y = noise.next() + c * y1 - r * r * y2;
        y2 = y1;
        y1 = y;
        const double envelope = std::min(1.0, t / 0.08) * std::min(1.0, (length - t) / 0.25);
        s.samples[i] = static_cast<float>(envelope * (0.8 + 0.2 * std::sin(kTwoPi * 7.0 * t)) * y);
    }
    for (int b = 0; b < 8; ++b)
        addBell(s, 0.1 + (length - 0.3) * b / 8.0 + 0.03 * noise.next(), fromHz * 2.5 + 180.0 * b, 0.08, 0.02);
    fadeTail(s, 0.05);
    normalise(s, 0.4);
    return s;
}

// The coffee made: the machine gurgling as the last water goes through, then one soft ding of
// the lamp's relay, a second and a half.
Sound synthCoffeeDone()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 3 / 2), 0.0f);
    Noise noise(0x636F6601u);
    for (int g = 0; g < 9; ++g)
        addSweep(s, 0.04 + 0.09 * g, 0.08, 180.0 + 20 * (g % 3), 420.0 + 30 * (g % 4), 0.3, 0.05);
    addKnock(s, noise, 0.02, 140.0, 0.2);
    addBell(s, 0.95, midiToHz(88), 0.35, 0.4);
    fadeTail(s, 0.1);
    normalise(s, 0.45);
    return s;
}

// ---------------------------------------------------------------------------------------------
// The little chapel's stained-glass window on the village green (the puzzle room "ChapelWindow").

// A panel of glass set into the window: the lead's dull knock against the stone, and the glass
// ringing high and brief over it, under half a second.
Sound synthStainedGlassPut()
{
    Sound s;
    s.samples.assign(static_cast<std::size_t>(kRate * 45 / 100), 0.0f);
    Noise noise(0x63686101u);
    addKnock(s, noise, 0.0, 190.0, 0.5);
    addBell(s, 0.008, midiToHz(98), 0.3, 0.1);
    addBell(s, 0.014, midiToHz(103), 0.22, 0.07);
    addBell(s, 0.02, midiToHz(107), 0.12, 0.05);
    fadeTail(s, 0.06);
    normalise(s, 0.5);
    return s;
}

} // namespace

int main(int argc, char** argv)
{
    const ox3k_tools::cli::Syntax syntax{"ox3k_soundgen", {{"--set", "NAME"}}, {"folder"}, {},
        "Synthesises the demo sounds into the folder (made when missing), at 44100 Hz: click.wav,\n"
        "chime.ogg, wind.ogg and music/theme.ogg. The same build always writes the same bytes.\n"
        "With --set cindrel it makes the game's demo sounds instead, the folder being the game's\n"
        "GameData folder: Sounds/click.wav, pick.ogg, hint.ogg and investigation_completed.ogg,\n"
        "the rooms' standard sounds Sounds/object_click_good, object_click_bad, pick_quest_item,\n"
        "pick_item_on_cursor, found_clue, found_clue_card and message_appear (.ogg),\n"
        "Sounds/Ambient/rain.ogg and clock.ogg, Music/menu_theme.ogg and case_theme.ogg, and the\n"
        "clockmaker's room sounds in _Locations/Rooms/ClockShop/Sounds/ (drawer_open, drawer_rattle,\n"
        "key_turn, wind_up, clock_chime, key_jingle and cuckoo_call, .ogg); the play screen's\n"
        "Sounds/show_hint.ogg and the tutorial tips' Sounds/show_tip.ogg; the location map's\n"
        "_Locations/Global/GlobalMap/Sounds/ (cursor_hover_icon, birds_wings, gull_cry, car_engine,\n"
        "car_horn, splash and shimmer, .ogg); the options dialog's Sounds/test_volume.ogg and the\n"
        "main menu's Sounds/Ambient/surf.ogg and harbour_bell.ogg; the second investigation's\n"
        "Music/ashes_theme.ogg; the close-ups' Sounds/closeup_zoomin.ogg and closeup_zoomout.ogg;\n"
        "the yard's shed door _Locations/Rooms/YardShed/Sounds/shed_door.ogg and the pigeon loft's\n"
        "_Locations/CloseUps/PigeonLoft/Sounds/pigeon_coo.ogg; the dialogs' Sounds/dialog_show.ogg and\n"
        "the inventory strip's Sounds/inventory_item_take.ogg and inventory_item_put.ogg; the story's\n"
        "Sounds/phone_ring.ogg, bonus.ogg and time_warning.ogg, and the comic's Music/midnight_theme.ogg;\n"
        "the penalty's Sounds/multiclick.ogg and the clock's end Sounds/time_out.ogg; the rose garden's\n"
        "_Locations/Puzzles/RoseGarden/Sounds/ (hiss, leaf_unfurl, rose_grow and rose_growed, .ogg).\n"
        "The newspaper's word game: _Locations/Puzzles/Newspaper/Sounds/ (letter_select, word_submit\n"
        "and word_clear, .ogg).\n"
        "The puzzle box's _Locations/Puzzles/PuzzleBox/Sounds/ (tile_slide, catch_open and\n"
        "tile_knock, .ogg).\n"
        "The torn invitation's _Locations/Puzzles/Invitation/Sounds/ (card_grab, card_tap, card_turn,\n"
        "card_lock and card_mended, .ogg).\n"
        "The hedge maze's footsteps: _Locations/Puzzles/HedgeMaze/Sounds/footstep.ogg.\n"
        "The old rose bed's _Locations/Puzzles/RoseBed/Sounds/ (bug_away and hiss, .ogg).\n"
        "The wall shrine's _Locations/Puzzles/Shrine/Sounds/ (match_firing, candle_firing, candle_fire\n"
        "and doors_open, .ogg).\n"
        "The garden shed's door: _Locations/Puzzles/ShedDoor/Sounds/ (key_insert, key_rotate, key_out,\n"
        "key_clink, door_open, hose_gush and wood_knock, .ogg).\n"
        "The post office's _Locations/Puzzles/PostOffice/Sounds/ (shop_bell, letter_take, letter_drop\n"
        "and bin_letter_put, .ogg).\n"
        "The tea room's _Locations/Puzzles/TeaRoom/Sounds/ (letter_set and shop_bell, .ogg).\n"
        "The attic's _Locations/Puzzles/Attic/Sounds/ (box_lift, block_set and\n"
        "hatch_open, .ogg).\n"
        "The village notice board's _Locations/Puzzles/NoticeBoard/Sounds/ (letter_put and cork_tap,\n"
        ".ogg).\n"
        "The police station's _Locations/Puzzles/PoliceStation/Sounds/stick_set.ogg.\n"
        "The vicar's garage's _Locations/Puzzles/VicarsGarage/Sounds/linen_put.ogg.\n"
        "The cuckoo clocks' _Locations/Puzzles/Cuckoos/Sounds/ (cuckoo_door_open, cuckoo_door_close,\n"
        "cuckoo_1 to cuckoo_3 and cuckoo_flutter, .ogg).\n"
        "The garden at night's _Locations/Puzzles/Fireflies/Sounds/ (crickets and flit, .ogg).\n"
        "The sewing basket's _Locations/Puzzles/SewingBasket/Sounds/ (pin_in and pin_drop, .ogg).\n"
        "The village hall's busts: _Locations/Puzzles/VillageHall/Sounds/ (bust_set, head_thud,\n"
        "plinth_knock and smoulder, .ogg).\n"
        "The neighbours' parlour: _Locations/Puzzles/NumberNine/Sounds/ (brick_set, brick_drop,\n"
        "draught and canary, .ogg).\n"
        "The ceramic cat of number 9's windowsill: _Locations/Puzzles/CeramicCat/Sounds/\n"
        "ceramic_piece_put.ogg.\n"
        "The post office's fax machine: _Locations/Puzzles/FaxMachine/Sounds/ (fax_install_part and\n"
        "fax_receive, .ogg).\n"
        "Dr. Crow's case notes: _Locations/Puzzles/CrowsNotes/Sounds/ (pen_strike, pair_error and\n"
        "page_turn, .ogg).\n"
        "The pillar box's _Locations/Puzzles/PillarBox/Sounds/ (key_insert, key_rotate_in_door,\n"
        "key_door_open, letters_slide and iron_knock, .ogg).\n"
        "The overgrown wicket in the garden wall: _Locations/Puzzles/HedgeDoor/Sounds/\n"
        "(branch_remove, key_rotate_in_door and key_door_open, .ogg).\n"
        "The village hall's bookings book: _Locations/Puzzles/AppointmentBook/Sounds/ (book_pen_use\n"
        "and coal_touch, .ogg).\n"
        "The village green's drinking fountain: _Locations/Puzzles/Fountain/Sounds/ (fountain_dirt_clean,\n"
        "fountain_rotate_crane, fountain_set_crane and fountain_water_drop1 to 3, .ogg).\n"
        "The constable's coffee machine: _Locations/Puzzles/JailCell/Sounds/ (coffee_pot_up,\n"
        "coffee_pot_down, coffee_pot_fill_water, coffee_install_water, coffee_install_cup,\n"
        "coffee_install_holder, coffee_put_filter_in_holder, coffee_put_coffee_in_holder and\n"
        "coffee_done, .ogg).\n"
        "The old oak on the village green: _Locations/Puzzles/Bluebird/Sounds/ (bluebird_fly_in,\n"
        "bluebird_fly_out, bluebird_catch and leaf_rustle, .ogg).\n"
        "The bird table's _Locations/Puzzles/BirdTable/Sounds/feed_full.ogg.\n"
        "The cricket scoreboard's _Locations/Puzzles/ScoreBoard/Sounds/plate_hang.ogg.\n"
        "The chapel window's _Locations/Puzzles/ChapelWindow/Sounds/stained_glass_piece_put.ogg.\n"
        "The manor's overgrown hedge: _Locations/Puzzles/ManorHedge/Sounds/branch_cut.ogg.\n"
        "The manor's portrait hall: _Locations/Puzzles/HiddenPortrait/Sounds/canvas_peel.ogg.\n"
        "The glasshouse on the green: _Locations/Puzzles/HotHouse/Sounds/ (water_pour, seed_sow,\n"
        "soil_dig and put_down, .ogg).\n"
        "The stone circle's _Locations/Puzzles/StoneCircle/Sounds/owl_hoot.ogg.\n"
        "The manor's portrait hall: _Locations/Puzzles/PortraitHall/Sounds/flower_set.ogg.\n"
        "--set sample is the default.\n"};
    return ox3k_tools::cli::run(syntax, argc, argv, [](const ox3k_tools::cli::Arguments& args) {
        const std::filesystem::path folder = args[0];
        const std::string set = args.option("--set").value_or("sample");
        if (set != "sample" && set != "cindrel")
            throw ox3k_tools::cli::BadArgument("unknown set '" + set + "': the sets are sample and cindrel");
        if (!ox3k_tools::cli::makeFolder(folder))
            return 1;
        constexpr int kOgg = SF_FORMAT_OGG | SF_FORMAT_VORBIS;
        if (set == "cindrel") {
            const std::filesystem::path sounds = folder / "Sounds";
            bool ok = writeSound(sounds / "click.wav", synthClick(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0);
            ok = writeSound(sounds / "pick.ogg", synthPick(), kOgg, 0x63696E01u) && ok;
            ok = writeSound(sounds / "hint.ogg", synthHint(), kOgg, 0x63696E02u) && ok;
            ok = writeSound(sounds / "investigation_completed.ogg", synthFanfare(), kOgg, 0x63696E03u) && ok;
            ok = writeSound(sounds / "Ambient" / "rain.ogg", synthRain(), kOgg, 0x63696E04u) && ok;
            ok = writeSound(sounds / "Ambient" / "clock.ogg", synthClock(), kOgg, 0x63696E05u) && ok;
            ok = writeSound(folder / "Music" / "menu_theme.ogg", synthMenuTheme(), kOgg, 0x63696E06u) && ok;
            ok = writeSound(folder / "Music" / "case_theme.ogg", synthCaseTheme(), kOgg, 0x63696E07u) && ok;
            const std::filesystem::path shop = folder / "_Locations" / "Rooms" / "ClockShop" / "Sounds";
            ok = writeSound(shop / "drawer_open.ogg", synthDrawerOpen(), kOgg, 0x63696E08u) && ok;
            ok = writeSound(shop / "drawer_rattle.ogg", synthDrawerRattle(), kOgg, 0x63696E09u) && ok;
            ok = writeSound(shop / "key_turn.ogg", synthKeyTurn(), kOgg, 0x63696E0Au) && ok;
            ok = writeSound(shop / "wind_up.ogg", synthWindUp(), kOgg, 0x63696E0Bu) && ok;
            ok = writeSound(shop / "clock_chime.ogg", synthClockChime(), kOgg, 0x63696E0Cu) && ok;
            ok = writeSound(shop / "key_jingle.ogg", synthKeyJingle(), kOgg, 0x63696E0Du) && ok;
            ok = writeSound(shop / "cuckoo_call.ogg", synthCuckooCall(), kOgg, 0x63696E0Eu) && ok;
            ok = writeSound(sounds / "object_click_good.ogg", synthClickGood(), kOgg, 0x63696E0Fu) && ok;
            ok = writeSound(sounds / "pick_quest_item.ogg", synthPickQuestItem(), kOgg, 0x63696E10u) && ok;
            ok = writeSound(sounds / "pick_item_on_cursor.ogg", synthPickToCursor(), kOgg, 0x63696E11u) && ok;
            ok = writeSound(sounds / "found_clue.ogg", synthFoundClue(), kOgg, 0x63696E12u) && ok;
            ok = writeSound(sounds / "found_clue_card.ogg", synthFoundClueCard(), kOgg, 0x63696E13u) && ok;
            ok = writeSound(sounds / "object_click_bad.ogg", synthClickBad(), kOgg, 0x63696E14u) && ok;
            ok = writeSound(sounds / "message_appear.ogg", synthMessageAppear(), kOgg, 0x63696E15u) && ok;
            ok = writeSound(sounds / "show_hint.ogg", synthShowHint(), kOgg, 0x63696E16u) && ok;
            ok = writeSound(sounds / "show_tip.ogg", synthShowTip(), kOgg, 0x63696E17u) && ok;
            const std::filesystem::path map = folder / "_Locations" / "Global" / "GlobalMap" / "Sounds";
            ok = writeSound(map / "cursor_hover_icon.ogg", synthHoverIcon(), kOgg, 0x63696E19u) && ok;
            ok = writeSound(map / "birds_wings.ogg", synthBirdsWings(), kOgg, 0x63696E1Au) && ok;
            ok = writeSound(map / "gull_cry.ogg", synthGullCry(), kOgg, 0x63696E1Bu) && ok;
            ok = writeSound(map / "car_engine.ogg", synthCarEngine(), kOgg, 0x63696E1Cu) && ok;
            ok = writeSound(map / "car_horn.ogg", synthCarHorn(), kOgg, 0x63696E1Du) && ok;
            ok = writeSound(map / "splash.ogg", synthSplash(), kOgg, 0x63696E1Eu) && ok;
            ok = writeSound(map / "shimmer.ogg", synthShimmer(), kOgg, 0x63696E1Fu) && ok;
            // The main menu and its options dialog.
            ok = writeSound(sounds / "test_volume.ogg", synthTestVolume(), kOgg, 0x63696E20u) && ok;
            ok = writeSound(sounds / "Ambient" / "surf.ogg", synthSurf(), kOgg, 0x63696E21u) && ok;
            ok = writeSound(sounds / "Ambient" / "harbour_bell.ogg", synthHarbourBell(), kOgg, 0x63696E22u) && ok;
            // The second investigation's theme.
            ok = writeSound(folder / "Music" / "ashes_theme.ogg", synthAshesTheme(), kOgg, 0x63696E23u) && ok;
            // The close-ups opening and closing, and the sounds of the workshop's yard.
            ok = writeSound(sounds / "closeup_zoomin.ogg", synthZoomIn(), kOgg, 0x63696E24u) && ok;
            ok = writeSound(sounds / "closeup_zoomout.ogg", synthZoomOut(), kOgg, 0x63696E25u) && ok;
            const std::filesystem::path locations = folder / "_Locations";
            ok = writeSound(locations / "Rooms" / "YardShed" / "Sounds" / "shed_door.ogg", synthShedDoor(), kOgg, 0x63696E26u) && ok;
            ok = writeSound(locations / "CloseUps" / "PigeonLoft" / "Sounds" / "pigeon_coo.ogg", synthPigeonCoo(), kOgg, 0x63696E27u)
                && ok;
            // The investigation's dialogs opening, and the inventory strip's things taken and put.
            ok = writeSound(sounds / "dialog_show.ogg", synthDialogShow(), kOgg, 0x63696E28u) && ok;
            ok = writeSound(sounds / "inventory_item_take.ogg", synthStripTick(900.0, 0x74616B65u), kOgg, 0x63696E29u) && ok;
            ok = writeSound(sounds / "inventory_item_put.ogg", synthStripTick(320.0, 0x70757420u), kOgg, 0x63696E2Au) && ok;
            // The story's telephone, bonus and clock warning, and the comic's music.
            ok = writeSound(sounds / "phone_ring.ogg", synthPhoneRing(), kOgg, 0x63696E2Bu) && ok;
            ok = writeSound(sounds / "bonus.ogg", synthBonus(), kOgg, 0x63696E2Cu) && ok;
            ok = writeSound(sounds / "time_warning.ogg", synthTimeWarning(), kOgg, 0x63696E2Du) && ok;
            ok = writeSound(folder / "Music" / "midnight_theme.ogg", synthMidnightTheme(), kOgg, 0x63696E2Eu) && ok;
            // The penalty for clicking about, and the clock run out.
            ok = writeSound(sounds / "multiclick.ogg", synthMultiClick(), kOgg, 0x63696E2Fu) && ok;
            ok = writeSound(sounds / "time_out.ogg", synthTimeOut(), kOgg, 0x63696E30u) && ok;
            // The rose garden's spray, leaves and roses.
            const std::filesystem::path garden = locations / "Puzzles" / "RoseGarden" / "Sounds";
            ok = writeSound(garden / "hiss.ogg", synthHiss(), kOgg, 0x63696E31u) && ok;
            ok = writeSound(garden / "leaf_unfurl.ogg", synthLeafUnfurl(), kOgg, 0x63696E32u) && ok;
            ok = writeSound(garden / "rose_grow.ogg", synthRoseGrow(), kOgg, 0x63696E33u) && ok;
            ok = writeSound(garden / "rose_growed.ogg", synthRoseGrowed(), kOgg, 0x63696E34u) && ok;
            // The newspaper's word game: a letter picked, a word written, a word swept back.
            const std::filesystem::path paper = locations / "Puzzles" / "Newspaper" / "Sounds";
            ok = writeSound(paper / "letter_select.ogg", synthLetterSelect(), kOgg, 0x6E777301u) && ok;
            ok = writeSound(paper / "word_submit.ogg", synthWordSubmit(), kOgg, 0x6E777302u) && ok;
            ok = writeSound(paper / "word_clear.ogg", synthWordClear(), kOgg, 0x6E777303u) && ok;
            // The puzzle box's tiles and catch.
            const std::filesystem::path box = locations / "Puzzles" / "PuzzleBox" / "Sounds";
            ok = writeSound(box / "tile_slide.ogg", synthTileSlide(), kOgg, 0x74696C31u) && ok;
            ok = writeSound(box / "catch_open.ogg", synthCatchOpen(), kOgg, 0x74696C32u) && ok;
            ok = writeSound(box / "tile_knock.ogg", synthTileKnock(), kOgg, 0x74696C33u) && ok;
            // The torn invitation's pieces picked up, laid down, turned and locked, and the card whole.
            const std::filesystem::path invitation = locations / "Puzzles" / "Invitation" / "Sounds";
            ok = writeSound(invitation / "card_grab.ogg", synthPaperRustle(0.25, 3200.0, 0x67726162u), kOgg, 0x63696E41u) && ok;
            ok = writeSound(invitation / "card_tap.ogg", synthCardTap(), kOgg, 0x63696E42u) && ok;
            ok = writeSound(invitation / "card_turn.ogg", synthPaperRustle(0.12, 4400.0, 0x7475726Eu), kOgg, 0x63696E43u) && ok;
            ok = writeSound(invitation / "card_lock.ogg", synthCardLock(), kOgg, 0x63696E44u) && ok;
            ok = writeSound(invitation / "card_mended.ogg", synthCardMended(), kOgg, 0x63696E45u) && ok;
            // The hedge maze's footsteps on its gravel walks.
            ok = writeSound(locations / "Puzzles" / "HedgeMaze" / "Sounds" / "footstep.ogg", synthFootstep(), kOgg, 0x6D617A02u) && ok;
            // The old rose bed's chafer taking off and its big spray.
            const std::filesystem::path roseBed = locations / "Puzzles" / "RoseBed" / "Sounds";
            ok = writeSound(roseBed / "bug_away.ogg", synthBugAway(), kOgg, 0x62656501u) && ok;
            ok = writeSound(roseBed / "hiss.ogg", synthPumpHiss(), kOgg, 0x62656502u) && ok;
            // The wall shrine's match struck, candles catching and burning, and its doors opening.
            const std::filesystem::path shrine = locations / "Puzzles" / "Shrine" / "Sounds";
            ok = writeSound(shrine / "match_firing.ogg", synthMatchFiring(), kOgg, 0x73687201u) && ok;
            ok = writeSound(shrine / "candle_firing.ogg", synthCandleFiring(), kOgg, 0x73687202u) && ok;
            ok = writeSound(shrine / "candle_fire.ogg", synthCandleFire(), kOgg, 0x73687203u) && ok;
            ok = writeSound(shrine / "doors_open.ogg", synthDoorsOpen(), kOgg, 0x73687204u) && ok;
            // The garden shed's keys put in, turned, pulled out and tapped on the door, a knock on
            // the door, the door opening and the hose running.
            const std::filesystem::path shed = locations / "Puzzles" / "ShedDoor" / "Sounds";
            ok = writeSound(shed / "key_insert.ogg", synthKeyInsert(), kOgg, 0x73686401u) && ok;
            ok = writeSound(shed / "key_rotate.ogg", synthKeyRotate(), kOgg, 0x73686402u) && ok;
            ok = writeSound(shed / "key_out.ogg", synthKeyOut(), kOgg, 0x73686403u) && ok;
            ok = writeSound(shed / "key_clink.ogg", synthKeyClink(), kOgg, 0x73686404u) && ok;
            ok = writeSound(shed / "door_open.ogg", synthDoorOpen(), kOgg, 0x73686405u) && ok;
            ok = writeSound(shed / "hose_gush.ogg", synthHoseGush(), kOgg, 0x73686406u) && ok;
            ok = writeSound(shed / "wood_knock.ogg", synthWoodKnock(), kOgg, 0x73686407u) && ok;
            // The post office's door bell, its letters taken up and put down, and a letter into
            // its bin.
            const std::filesystem::path post = locations / "Puzzles" / "PostOffice" / "Sounds";
            ok = writeSound(post / "shop_bell.ogg", synthShopBell(), kOgg, 0x706F7300u) && ok;
            ok = writeSound(post / "letter_take.ogg", synthLetterTake(), kOgg, 0x706F7301u) && ok;
            ok = writeSound(post / "letter_drop.ogg", synthLetterDrop(), kOgg, 0x706F7302u) && ok;
            ok = writeSound(post / "bin_letter_put.ogg", synthBinLetterPut(), kOgg, 0x706F7303u) && ok;
            // The tea room's china set down in its place and the bell over its door.
            const std::filesystem::path teaRoom = locations / "Puzzles" / "TeaRoom" / "Sounds";
            ok = writeSound(teaRoom / "letter_set.ogg", synthChinaSet(), kOgg, 0x74656101u) && ok;
            ok = writeSound(teaRoom / "shop_bell.ogg", synthTeaRoomBell(), kOgg, 0x74656102u) && ok;
            // The attic's boxes lifted off the floor and set down on the rack, and its hatch.
            const std::filesystem::path attic = locations / "Puzzles" / "Attic" / "Sounds";
            ok = writeSound(attic / "box_lift.ogg", synthBoxLift(), kOgg, 0x61747401u) && ok;
            ok = writeSound(attic / "block_set.ogg", synthBlockSet(), kOgg, 0x61747402u) && ok;
            ok = writeSound(attic / "hatch_open.ogg", synthHatchOpen(), kOgg, 0x61747403u) && ok;
            // The notice board's pin pushed home and a tap on its cork.
            const std::filesystem::path board = locations / "Puzzles" / "NoticeBoard" / "Sounds";
            ok = writeSound(board / "letter_put.ogg", synthPinPush(), kOgg, 0x6E627201u) && ok;
            ok = writeSound(board / "cork_tap.ogg", synthCorkTap(), kOgg, 0x6E627202u) && ok;
            // The police station's flag pins pushed into the constable's map.
            const std::filesystem::path police = locations / "Puzzles" / "PoliceStation" / "Sounds";
            ok = writeSound(police / "stick_set.ogg", synthStickSet(), kOgg, 0x706F6C01u) && ok;
            // The vicar's garage's linen pegged on the line.
            const std::filesystem::path garage = locations / "Puzzles" / "VicarsGarage" / "Sounds";
            ok = writeSound(garage / "linen_put.ogg", synthLinenPut(), kOgg, 0x67617201u) && ok;
            // The cuckoo clocks' doors opening and shutting, their three calls and a bird caught.
            const std::filesystem::path cuckoos = locations / "Puzzles" / "Cuckoos" / "Sounds";
            ok = writeSound(cuckoos / "cuckoo_door_open.ogg", synthCuckooDoorOpen(), kOgg, 0x63756301u) && ok;
            ok = writeSound(cuckoos / "cuckoo_door_close.ogg", synthCuckooDoorClose(), kOgg, 0x63756302u) && ok;
            ok = writeSound(cuckoos / "cuckoo_1.ogg", synthCuckooCallOf(79, 75, 0x63630001u), kOgg, 0x63756303u) && ok;
            ok = writeSound(cuckoos / "cuckoo_2.ogg", synthCuckooCallOf(76, 72, 0x63630002u), kOgg, 0x63756304u) && ok;
            ok = writeSound(cuckoos / "cuckoo_3.ogg", synthCuckooCallOf(72, 69, 0x63630003u), kOgg, 0x63756305u) && ok;
            ok = writeSound(cuckoos / "cuckoo_flutter.ogg", synthCuckooFlutter(), kOgg, 0x63756306u) && ok;
            // The garden at night's crickets and a firefly's wings.
            const std::filesystem::path fireflies = locations / "Puzzles" / "Fireflies" / "Sounds";
            ok = writeSound(fireflies / "crickets.ogg", synthCrickets(), kOgg, 0x66697201u) && ok;
            ok = writeSound(fireflies / "flit.ogg", synthFlit(), kOgg, 0x66697202u) && ok;
            // The sewing basket's pins pushed into the cushion and dropped back into the basket.
            const std::filesystem::path basket = locations / "Puzzles" / "SewingBasket" / "Sounds";
            ok = writeSound(basket / "pin_in.ogg", synthPinIn(), kOgg, 0x73657701u) && ok;
            ok = writeSound(basket / "pin_drop.ogg", synthPinDrop(), kOgg, 0x73657702u) && ok;
            // The village hall's busts: a piece set on its bust, the head put down, the smoulder and a
            // knock on a plinth.
            const std::filesystem::path hall = locations / "Puzzles" / "VillageHall" / "Sounds";
            ok = writeSound(hall / "bust_set.ogg", synthBustSet(), kOgg, 0x68616C01u) && ok;
            ok = writeSound(hall / "head_thud.ogg", synthHeadThud(), kOgg, 0x68616C02u) && ok;
            ok = writeSound(hall / "smoulder.ogg", synthSmoulder(), kOgg, 0x68616C03u) && ok;
            ok = writeSound(hall / "plinth_knock.ogg", synthPlinthKnock(), kOgg, 0x68616C04u) && ok;
            // The neighbours' parlour: the brick pushed home and put down, the draught and the canary.
            const std::filesystem::path nine = locations / "Puzzles" / "NumberNine" / "Sounds";
            ok = writeSound(nine / "brick_set.ogg", synthBrickSet(), kOgg, 0x6E696E01u) && ok;
            ok = writeSound(nine / "brick_drop.ogg", synthBrickDrop(), kOgg, 0x6E696E02u) && ok;
            ok = writeSound(nine / "draught.ogg", synthDraught(), kOgg, 0x6E696E03u) && ok;
            ok = writeSound(nine / "canary.ogg", synthCanary(), kOgg, 0x6E696E04u) && ok;
            // The ceramic cat: a piece pressed home.
            const std::filesystem::path cat = locations / "Puzzles" / "CeramicCat" / "Sounds";
            ok = writeSound(cat / "ceramic_piece_put.ogg", synthCeramicPut(), kOgg, 0x63617401u) && ok;
            // The post office's fax machine: a part snapped in, and the machine receiving.
            const std::filesystem::path fax = locations / "Puzzles" / "FaxMachine" / "Sounds";
            ok = writeSound(fax / "fax_install_part.ogg", synthFaxInstallPart(), kOgg, 0x66617801u) && ok;
            ok = writeSound(fax / "fax_receive.ogg", synthFaxReceive(), kOgg, 0x66617802u) && ok;
            // Dr. Crow's case notes: a note struck out, a wrong pair, and the casebook's page turned.
            const std::filesystem::path notes = locations / "Puzzles" / "CrowsNotes" / "Sounds";
            ok = writeSound(notes / "pen_strike.ogg", synthPenStrike(), kOgg, 0x63726F01u) && ok;
            ok = writeSound(notes / "pair_error.ogg", synthPairError(), kOgg, 0x63726F02u) && ok;
            ok = writeSound(notes / "page_turn.ogg", synthPaperRustle(0.35, 2800.0, 0x70616765u), kOgg, 0x63726F03u) && ok;
            // The pillar box in the street: the postman's key put into its door and turned, the
            // door swinging open, the evening's letters sliding inside and a knock on its iron;
            // the shed door's key, door and clink, and a rustle of paper, under the box's own
            // names.
            const std::filesystem::path pillar = locations / "Puzzles" / "PillarBox" / "Sounds";
            ok = writeSound(pillar / "key_insert.ogg", synthKeyInsert(), kOgg, 0x70696C01u) && ok;
            ok = writeSound(pillar / "key_rotate_in_door.ogg", synthKeyRotate(), kOgg, 0x70696C02u) && ok;
            ok = writeSound(pillar / "key_door_open.ogg", synthDoorOpen(), kOgg, 0x70696C03u) && ok;
            ok = writeSound(pillar / "letters_slide.ogg", synthPaperRustle(0.6, 1400.0, 0x6C657474u), kOgg, 0x70696C04u) && ok;
            ok = writeSound(pillar / "iron_knock.ogg", synthKeyClink(), kOgg, 0x70696C05u) && ok;
            // The overgrown wicket: a hedge branch pulled away (a dry rustle of leaves), its key
            // turning in the lock and the wicket swinging open on its old hinges, from the
            // workshop's lock and the yard shed's door.
            const std::filesystem::path wicket = locations / "Puzzles" / "HedgeDoor" / "Sounds";
            ok = writeSound(wicket / "branch_remove.ogg", synthPaperRustle(0.45, 1500.0, 0x68646F01u), kOgg, 0x68646F02u) && ok;
            ok = writeSound(wicket / "key_rotate_in_door.ogg", synthKeyTurn(), kOgg, 0x68646F03u) && ok;
            ok = writeSound(wicket / "key_door_open.ogg", synthShedDoor(), kOgg, 0x68646F04u) && ok;
            // The village hall's bookings book: coal rubbed over its page, and the coal's first touch.
            const std::filesystem::path bookings = locations / "Puzzles" / "AppointmentBook" / "Sounds";
            ok = writeSound(bookings / "book_pen_use.ogg", synthCoalRub(), kOgg, 0x626F6B01u) && ok;
            ok = writeSound(bookings / "coal_touch.ogg", synthPaperRustle(0.15, 2200.0, 0x626F6B02u), kOgg, 0x626F6B03u) && ok;
            // The village green's fountain: dirt scooped away, the tap fitted and turning, and the
            // water of each of its three stages.
            const std::filesystem::path fountain = locations / "Puzzles" / "Fountain" / "Sounds";
            ok = writeSound(fountain / "fountain_dirt_clean.ogg", synthFountainDirtClean(), kOgg, 0x66746E01u) && ok;
            ok = writeSound(fountain / "fountain_rotate_crane.ogg", synthFountainRotateCrane(), kOgg, 0x66746E02u) && ok;
            ok = writeSound(fountain / "fountain_set_crane.ogg", synthFountainSetCrane(), kOgg, 0x66746E03u) && ok;
            for (int stage = 1; stage <= 3; ++stage)
                ok = writeSound(fountain / ("fountain_water_drop" + std::to_string(stage) + ".ogg"), synthFountainWaterDrop(stage), kOgg,
                         0x66746E10u + static_cast<std::uint32_t>(stage))
                    && ok;
            // The constable's coffee machine: the pot lifted and set down (a pick and the china
            // set down), the pot filled at the basin and its water poured into the tank, the pot
            // and the holder put in (china again and the fax machine's snap), a paper filter and
            // the coffee put in the holder (rustles, the coffee's lower and grainier), and the
            // coffee made.
            const std::filesystem::path jail = locations / "Puzzles" / "JailCell" / "Sounds";
            ok = writeSound(jail / "coffee_pot_up.ogg", synthPick(), kOgg, 0x6A616901u) && ok;
            ok = writeSound(jail / "coffee_pot_down.ogg", synthChinaSet(), kOgg, 0x6A616902u) && ok;
            ok = writeSound(jail / "coffee_pot_fill_water.ogg", synthWaterPour(1.0, 500.0, 900.0, 0x6A616903u), kOgg, 0x6A616904u) && ok;
            ok = writeSound(jail / "coffee_install_water.ogg", synthWaterPour(0.9, 800.0, 450.0, 0x6A616905u), kOgg, 0x6A616906u) && ok;
            ok = writeSound(jail / "coffee_install_cup.ogg", synthChinaSet(), kOgg, 0x6A616907u) && ok;
            ok = writeSound(jail / "coffee_install_holder.ogg", synthFaxInstallPart(), kOgg, 0x6A616908u) && ok;
            ok = writeSound(jail / "coffee_put_filter_in_holder.ogg", synthPaperRustle(0.3, 2600.0, 0x6A616909u), kOgg, 0x6A61690Au) && ok;
            ok = writeSound(jail / "coffee_put_coffee_in_holder.ogg", synthPaperRustle(0.45, 900.0, 0x6A61690Bu), kOgg, 0x6A61690Cu) && ok;
            ok = writeSound(jail / "coffee_done.ogg", synthCoffeeDone(), kOgg, 0x6A61690Du) && ok;
            // The bluebird under the old oak on the green: its wings as it comes down to the branch
            // and as it flies off (the cuckoo's flutter and the firefly's quicker one), and its
            // chirp when it is caught (the canary's); the oak's leaves rustling at a grab that
            // misses.
            const std::filesystem::path bluebird = locations / "Puzzles" / "Bluebird" / "Sounds";
            ok = writeSound(bluebird / "bluebird_fly_in.ogg", synthCuckooFlutter(), kOgg, 0x626C7501u) && ok;
            ok = writeSound(bluebird / "bluebird_fly_out.ogg", synthFlit(), kOgg, 0x626C7502u) && ok;
            ok = writeSound(bluebird / "bluebird_catch.ogg", synthCanary(), kOgg, 0x626C7503u) && ok;
            ok = writeSound(bluebird / "leaf_rustle.ogg", synthPaperRustle(0.3, 1800.0, 0x6C656166u), kOgg, 0x626C7504u) && ok;
            // The bird table on the green: seed poured into a feeder, and a bird scared off, one
            // sound for both, a dry rustle like the seed's.
            const std::filesystem::path birdTable = locations / "Puzzles" / "BirdTable" / "Sounds";
            ok = writeSound(birdTable / "feed_full.ogg", synthPaperRustle(0.4, 2200.0, 0x62697201u), kOgg, 0x62697202u) && ok;
            // The cricket scoreboard on the green: a number plate hung on its nails, wood set on
            // wood (the attic's box set down on its rack).
            const std::filesystem::path scoreBoard = locations / "Puzzles" / "ScoreBoard" / "Sounds";
            ok = writeSound(scoreBoard / "plate_hang.ogg", synthBlockSet(), kOgg, 0x73636F01u) && ok;
            // The chapel's window on the green: a panel of glass set in its lead.
            const std::filesystem::path chapel = locations / "Puzzles" / "ChapelWindow" / "Sounds";
            ok = writeSound(chapel / "stained_glass_piece_put.ogg", synthStainedGlassPut(), kOgg, 0x63686102u) && ok;
            // The manor's hedge: a shoot snipped off by the shears, a short crisp rustle of its
            // leaves, brighter than the wicket's branch pulled away.
            const std::filesystem::path manorHedge = locations / "Puzzles" / "ManorHedge" / "Sounds";
            ok = writeSound(manorHedge / "branch_cut.ogg", synthPaperRustle(0.25, 2600.0, 0x6D686701u), kOgg, 0x6D686702u) && ok;
            // The manor's portrait hall: the painted-over canvas peeled back from its corner, a long
            // dry tear, lower than paper's.
            const std::filesystem::path portrait = locations / "Puzzles" / "HiddenPortrait" / "Sounds";
            ok = writeSound(portrait / "canvas_peel.ogg", synthPaperRustle(0.7, 1200.0, 0x68706F01u), kOgg, 0x68706F02u) && ok;
            // The glasshouse on the green: the watering can emptied over a pot, seed shaken from
            // its packet, soil dug with the trowel (the fountain's scoop of mud), and whatever is
            // carried set down on the bench or the floor, one soft knock (the cork's).
            const std::filesystem::path hotHouse = locations / "Puzzles" / "HotHouse" / "Sounds";
            ok = writeSound(hotHouse / "water_pour.ogg", synthWaterPour(0.9, 700.0, 420.0, 0x686F7401u), kOgg, 0x686F7402u) && ok;
            ok = writeSound(hotHouse / "seed_sow.ogg", synthPaperRustle(0.35, 3400.0, 0x686F7403u), kOgg, 0x686F7404u) && ok;
            ok = writeSound(hotHouse / "soil_dig.ogg", synthFountainDirtClean(), kOgg, 0x686F7405u) && ok;
            ok = writeSound(hotHouse / "put_down.ogg", synthCorkTap(), kOgg, 0x686F7406u) && ok;
            // The little owl on the king stone of the stone circle, hooting softly as it opens its eyes.
            const std::filesystem::path stoneCircle = locations / "Puzzles" / "StoneCircle" / "Sounds";
            ok = writeSound(stoneCircle / "owl_hoot.ogg", synthOwlHoot(), kOgg, 0x6F776C02u) && ok;
            // The manor's portrait hall: a flower slipped into the vase, a short soft rustle of its
            // leaves against the others.
            const std::filesystem::path portraitHall = locations / "Puzzles" / "PortraitHall" / "Sounds";
            ok = writeSound(portraitHall / "flower_set.ogg", synthPaperRustle(0.25, 3200.0, 0x706F7201u), kOgg, 0x706F7202u) && ok;
            return ok ? 0 : 1;
        }
        bool ok = writeSound(folder / "click.wav", synthClick(), SF_FORMAT_WAV | SF_FORMAT_PCM_16, 0);
        ok = writeSound(folder / "chime.ogg", synthChime(), kOgg, 0x6F783301u) && ok;
        ok = writeSound(folder / "wind.ogg", synthWind(), kOgg, 0x6F783302u) && ok;
        ok = writeSound(folder / "music" / "theme.ogg", synthTheme(), kOgg, 0x6F783303u) && ok;
        return ok ? 0 : 1;
    });
}
