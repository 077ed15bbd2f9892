// The warm loops of the media that play for as long as the main menu shows, each against a bare
// baseline in the same run, with the allocations of an iteration (calls and bytes, C libraries'
// included) in the counters "allocs" and "alloc_bytes". Warm, neither should allocate.
//
// The menu's looping video: an iteration is one whole loop of the demo game's waves (48 frames
// of 1024 x 160, read from the game's home folder in the build tree) played by aTheoraVideo on
// the null video system, whose textures are their CPU copies. The baseline decodes the same
// packets, held in memory, with libtheora and a decoder made once, converts each picture the
// same way and copies it into a buffer of the texture's size.
//
// The music's fade thread: an iteration is one of its ticks, made here as its thread makes
// them: a wait on the engine's real clock for a deadline already due, then a fade step of a
// cross-fade between two tracks (turned round every 40 ticks, so both are always fading). The
// baseline reads the steady clock and sets the two voices' volumes on the mixer.
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_video.h"
#include "ox3k/platform/audio.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/sound/a_music.h"
#include "allocation_count.h"
#include "wav.h"

#include <benchmark/benchmark.h>
#include <theora/theora.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <memory>
#include <random>
#include <stop_token>
#include <string>
#include <system_error>
#include <thread>
#include <vector>

namespace {

using bench_support::AllocationTally;

// Adds what the iteration between two tallies allocated.
struct AllocationTotals {
    long calls = 0;
    long long bytes = 0;
    void add(const AllocationTally& before, const AllocationTally& after)
    {
        calls += after.calls - before.calls;
        bytes += after.bytes - before.bytes;
    }
    void report(benchmark::State& state) const
    {
        state.counters["allocs"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
        state.counters["alloc_bytes"] = benchmark::Counter(static_cast<double>(bytes), benchmark::Counter::kAvgIterations);
    }
};

// ---- the menu's video ----

struct NullGraph {
    std::unique_ptr<platform::NullVideoSystem> video = platform::makeNullVideoSystem();
    aGraphServer graph{*video, nullptr, 64, 48, false, true, "bench", 0, false, false};
};

// One Ogg packet with its own copy of the bytes.
struct Packet {
    std::vector<unsigned char> bytes;
    ogg_packet fields{};
    ogg_packet get()
    {
        ogg_packet packet = fields;
        packet.packet = bytes.data();
        return packet;
    }
};

// The packets of the file's first logical stream (the Theora one in our videos), in order.
std::vector<Packet> readPackets(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    const std::string file((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    std::vector<Packet> packets;
    ogg_sync_state sync;
    ogg_sync_init(&sync);
    char* buffer = ogg_sync_buffer(&sync, static_cast<long>(file.size()));
    std::memcpy(buffer, file.data(), file.size());
    ogg_sync_wrote(&sync, static_cast<long>(file.size()));
    ogg_stream_state stream;
    bool started = false;
    ogg_page page;
    while (ogg_sync_pageout(&sync, &page) == 1) {
        if (!started) {
            ogg_stream_init(&stream, ogg_page_serialno(&page));
            started = true;
        }
        if (ogg_stream_pagein(&stream, &page) != 0)
            continue;
        ogg_packet packet;
        while (ogg_stream_packetout(&stream, &packet) == 1) {
            Packet copy;
            copy.bytes.assign(packet.packet, packet.packet + packet.bytes);
            copy.fields = packet;
            copy.fields.packet = nullptr;
            packets.push_back(std::move(copy));
        }
    }
    if (started)
        ogg_stream_clear(&stream);
    ogg_sync_clear(&sync);
    return packets;
}

void BM_MenuVideoLoop(benchmark::State& state)
{
    const auto packets = readPackets(CINDREL_MENU_VIDEO);
    const int frames = static_cast<int>(packets.size()) - 3;  // after the three headers
    NullGraph null;
    aTheoraVideo video(null.graph);
    if (frames <= 0 || !video.open(CINDREL_MENU_VIDEO, true)) {
        state.SkipWithError("the menu's video did not open");
        return;
    }
    // A whole second per update: exactly one frame each.
    const auto loop = [&] {
        for (int i = 0; i < frames; ++i)
            video.update(1.0f);
    };
    loop();  // the first loop warms: the pixel buffer, the first rewind
    AllocationTotals allocations;
    for (auto _ : state) {
        const AllocationTally before = bench_support::allocationTally();
        loop();
        allocations.add(before, bench_support::allocationTally());
    }
    if (!video.isOpen())
        state.SkipWithError("the menu's video stopped");
    allocations.report(state);
    state.counters["frames"] = frames;
}
BENCHMARK(BM_MenuVideoLoop)->Unit(benchmark::kMillisecond);

aTheoraVideo::Subsampling subsamplingOf(theora_pixelformat format)
{
    switch (format) {
    case OC_PF_422: return aTheoraVideo::Subsampling::Yuv422;
    case OC_PF_444: return aTheoraVideo::Subsampling::Yuv444;
    default: return aTheoraVideo::Subsampling::Yuv420;
    }
}

void BM_BareTheoraLoop(benchmark::State& state)
{
    auto packets = readPackets(CINDREL_MENU_VIDEO);
    theora_info info;
    theora_comment comment;
    theora_state decoder;
    theora_info_init(&info);
    theora_comment_init(&comment);
    bool ready = packets.size() > 3;
    for (std::size_t i = 0; ready && i < 3; ++i) {
        ogg_packet header = packets[i].get();
        ready = theora_decode_header(&info, &comment, &header) >= 0;
    }
    ready = ready && theora_decode_init(&decoder, &info) == 0;
    if (!ready) {
        state.SkipWithError("the menu's video did not decode");
        theora_comment_clear(&comment);
        theora_info_clear(&info);
        return;
    }
    std::vector<u8> pixels;
    std::vector<u8> texture(static_cast<std::size_t>(info.width) * info.height * 4);
    const auto loop = [&] {
        for (std::size_t i = 3; i < packets.size(); ++i) {
            ogg_packet packet = packets[i].get();
            theora_decode_packetin(&decoder, &packet);
            yuv_buffer yuv;
            if (theora_decode_YUVout(&decoder, &yuv) != 0)
                continue;
            const aTheoraVideo::Picture picture{yuv.y, yuv.u, yuv.v, yuv.y_width, yuv.y_height, yuv.y_stride,
                yuv.uv_width, yuv.uv_height, yuv.uv_stride, subsamplingOf(info.pixelformat)};
            if (aTheoraVideo::convertPicture(picture, pixels))
                std::memcpy(texture.data(), pixels.data(), std::min(pixels.size(), texture.size()));
            benchmark::DoNotOptimize(texture.data());
        }
    };
    loop();
    AllocationTotals allocations;
    for (auto _ : state) {
        const AllocationTally before = bench_support::allocationTally();
        loop();
        allocations.add(before, bench_support::allocationTally());
    }
    allocations.report(state);
    state.counters["frames"] = static_cast<double>(packets.size() - 3);
    theora_clear(&decoder);
    theora_comment_clear(&comment);
    theora_info_clear(&info);
}
BENCHMARK(BM_BareTheoraLoop)->Unit(benchmark::kMillisecond);

// ---- the music's fade thread ----

constexpr int kTicksPerTurn = 40;

// Two quarter-second tracks, A and B, in a folder of their own for the program's run.
class TrackFolder {
public:
    TrackFolder()
        : m_dir(std::filesystem::temp_directory_path() / ("ox3k_media_bench_" + std::to_string(std::random_device{}())))
    {
        std::filesystem::create_directories(m_dir);
        for (const char* name : {"A.wav", "B.wav"})
            std::ofstream(m_dir / name, std::ios::binary) << testing_support::wavBytes(22050, 5512);
    }
    ~TrackFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(m_dir, ignored);
    }
    TrackFolder(const TrackFolder&) = delete;
    TrackFolder& operator=(const TrackFolder&) = delete;
    std::string path(const char* name) const { return (m_dir / name).string(); }

private:
    std::filesystem::path m_dir;
};

void BM_FadeThreadTick(benchmark::State& state)
{
    const TrackFolder folder;
    const auto mixer = platform::makeNullAudioMixer();
    // The manager's own thread works to a clock moved once, so that it has started (starting a
    // thread allocates) and then waits for good: the ticks are made here.
    platform::FakeClock still;
    std::atomic<bool> threadTicked{false};
    aMusicManager music(*mixer, still, [&] {
        threadTicked = true;
        return true;
    });
    still.advanceMs(20);
    while (!threadTicked)
        std::this_thread::yield();
    if (!music.AddTrack(folder.path("A.wav"), "") || !music.AddTrack(folder.path("B.wav"), "")) {
        state.SkipWithError("the tracks did not open");
        return;
    }
    const std::string names[2] = {"A", "B"};
    const std::string group;
    int current = 0;
    long tick = 0;
    platform::ClockSource& clock = platform::clock();
    std::stop_source stop;
    const auto oneTick = [&] {
        if (tick++ % kTicksPerTurn == 0) {
            current ^= 1;
            music.Play(names[current], 1, true, true, group);
        }
        clock.waitUntil(clock.counter(), stop.get_token());
        music.FadeStep(0.02f);
    };
    music.Play(names[current], 1, false, false, group);
    for (int i = 0; i < 3 * kTicksPerTurn; ++i)  // both tracks started and fading
        oneTick();
    AllocationTotals allocations;
    for (auto _ : state) {
        const AllocationTally before = bench_support::allocationTally();
        oneTick();
        allocations.add(before, bench_support::allocationTally());
    }
    allocations.report(state);
}
BENCHMARK(BM_FadeThreadTick);

void BM_BareFadeTick(benchmark::State& state)
{
    const auto mixer = platform::makeNullAudioMixer();
    mixer->addUser();
    const std::string bytes = testing_support::wavBytes(22050, 5512);
    const auto sample = platform::decodeSoundSample(reinterpret_cast<const u8*>(bytes.data()), bytes.size());
    if (!sample) {
        state.SkipWithError("the sample did not decode");
        mixer->removeUser();
        return;
    }
    int voices[2];
    float levels[2] = {1, 0};
    for (int& voice : voices) {
        voice = mixer->playSample(sample, true);
        mixer->setLoop(voice, true);
        mixer->setPaused(voice, false);
    }
    long tick = 0;
    int rising = 1;
    AllocationTotals allocations;
    for (auto _ : state) {
        const AllocationTally before = bench_support::allocationTally();
        if (tick++ % kTicksPerTurn == 0)
            rising ^= 1;
        const bool due = std::chrono::steady_clock::now().time_since_epoch().count() >= 0;
        benchmark::DoNotOptimize(due);
        for (int v = 0; v < 2; ++v) {
            levels[v] = std::clamp(levels[v] + (v == rising ? 0.02f : -0.02f), 0.0f, 1.0f);
            mixer->setVolume(voices[v], static_cast<u8>(levels[v] * 255.0f));
        }
        allocations.add(before, bench_support::allocationTally());
    }
    allocations.report(state);
    for (int voice : voices)
        mixer->stop(voice);
    mixer->removeUser();
}
BENCHMARK(BM_BareFadeTick);

} // namespace

BENCHMARK_MAIN();
