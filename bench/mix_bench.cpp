// Mixing 64 playing voices into one 1024-frame buffer through AudioMixer::mix, against a bare
// loop that sums the same 64 sources with the same gains into a buffer. Each voice is a looping
// one-second sample of its own, with its own volume and pan, so every pass reads fresh frames.
// The "realtime_%" counter is the time per buffer as a share of the buffer's own length
// (1024 / 44100 s, 23.2 ms) on one core, in percent (Google Benchmark prints an inverted rate
// with an "s" after it).
#include "ox3k/platform/audio.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <numbers>
#include <vector>

namespace {

constexpr std::size_t kFrames = 1024;
constexpr std::size_t kSourceFrames = platform::kMixRate;
constexpr double kBufferSeconds = static_cast<double>(kFrames) / platform::kMixRate;

struct Source {
    std::shared_ptr<platform::SoundSample> sample;
    u8 volume;
    u8 pan;
    float left, right;  // the gains the mixer applies for volume and pan
};

std::vector<Source> makeSources()
{
    std::vector<Source> sources;
    for (int v = 0; v < platform::kVoiceCount; ++v) {
        auto sample = std::make_shared<platform::SoundSample>();
        sample->sourceRate = platform::kMixRate;
        sample->sourceFrames = kSourceFrames;
        sample->frames.resize(2 * kSourceFrames);
        for (std::size_t i = 0; i < kSourceFrames; ++i) {
            const double t = static_cast<double>(i) / platform::kMixRate;
            sample->frames[2 * i] = static_cast<float>(0.3 * std::sin(2 * std::numbers::pi * (110.0 + 7 * v) * t));
            sample->frames[2 * i + 1] = static_cast<float>(0.3 * std::cos(2 * std::numbers::pi * (130.0 + 5 * v) * t));
        }
        const u8 volume = static_cast<u8>(96 + v * 2);
        const u8 pan = static_cast<u8>(1 + v * 4);
        const double angle = (pan - 1) / 254.0 * (std::numbers::pi / 2);
        const float level = volume / 255.0f;
        sources.push_back({std::move(sample), volume, pan, level * static_cast<float>(std::cos(angle)),
                           level * static_cast<float>(std::sin(angle))});
    }
    return sources;
}

void setRealtimeShare(benchmark::State& state)
{
    // kIsRate | kInvert turns this into seconds per (buffer length / 100): percent of real time.
    state.counters["realtime_%"] = benchmark::Counter(static_cast<double>(state.iterations()) * kBufferSeconds / 100.0,
                                                      benchmark::Counter::kIsRate | benchmark::Counter::kInvert);
}

void BM_MixerMix64Voices(benchmark::State& state)
{
    const auto nullMixer = platform::makeNullAudioMixer();
    platform::AudioMixer& mixer = *nullMixer;
    mixer.addUser();
    const std::vector<Source> sources = makeSources();
    for (const Source& s : sources) {
        const int handle = mixer.playSample(s.sample, true);
        mixer.setVolume(handle, s.volume);
        mixer.setPan(handle, s.pan);
        mixer.setLoop(handle, true);
        mixer.setPaused(handle, false);
    }
    if (mixer.voicesPlaying() != platform::kVoiceCount) state.SkipWithError("voices did not start");
    std::vector<float> out(2 * kFrames);
    for (auto _ : state) {
        mixer.mix(out.data(), kFrames);
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    mixer.removeUser();
    setRealtimeShare(state);
}
BENCHMARK(BM_MixerMix64Voices)->Unit(benchmark::kMicrosecond);

// Baseline: the same sources, gains and positions summed by hand, clamped like the mix.
void BM_BareSum64Sources(benchmark::State& state)
{
    const std::vector<Source> sources = makeSources();
    std::vector<float> out(2 * kFrames);
    std::size_t position = 0;
    for (auto _ : state) {
        std::fill(out.begin(), out.end(), 0.0f);
        for (const Source& s : sources) {
            const float* in = s.sample->frames.data();
            // In two runs where the loop wraps, so the inner loop stays a plain multiply-add.
            const std::size_t first = std::min(kFrames, kSourceFrames - position);
            for (std::size_t i = 0; i < first; ++i) {
                out[2 * i] += in[2 * (position + i)] * s.left;
                out[2 * i + 1] += in[2 * (position + i) + 1] * s.right;
            }
            for (std::size_t i = first; i < kFrames; ++i) {
                out[2 * i] += in[2 * (i - first)] * s.left;
                out[2 * i + 1] += in[2 * (i - first) + 1] * s.right;
            }
        }
        for (float& v : out)
            v = std::clamp(v, -1.0f, 1.0f);
        position = (position + kFrames) % kSourceFrames;
        benchmark::DoNotOptimize(out.data());
        benchmark::ClobberMemory();
    }
    setRealtimeShare(state);
}
BENCHMARK(BM_BareSum64Sources)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
