// Resource loading through the game's hub: the lists of 24 pictures (256 x 256 PNG) and 8
// sounds (WAV) queued, weighed and loaded a step at a time as the loading screen does, then
// unloaded, against a bare loop that decodes the same files straight into images and sounds and
// lets them go. The ratio of the two is the hub's cost over the decoding itself. Both run on the
// engine's null twins: decoding and the pictures' memory copies, no device. The steps counter is
// the loading frames the hub took.
//
// Then the game's own pictures (the image lists it loads before the main menu, from the demo
// game's home folder in the build tree) through the hub's steps, against decoding the same files
// whole with the platform's decoder and nothing else. Counters: the slowest step's processor
// time, the bytes zero-filled by memset on the way (every memset of the program is counted: the
// decoders', ours, the containers'), and the bytes of CPU copies the pictures keep.
#include "image_writer.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/image_decoder.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_string_list.h"
#include "ox3k/util/a_timer.h"
#include "spygame/base/game_aliases.h"
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_file_server.h"
#include "spygame/base/res_manager.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <dlfcn.h>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <malloc.h>
#include <memory>
#include <string>
#include <vector>

// Every memset of the program comes here (the program's own symbol is found before the C
// library's by every library), is counted while counting is on, and goes on to the C library's.
namespace {
std::atomic<bool> g_countFills{false};
std::atomic<std::uint64_t> g_filledBytes{0};
using MemsetFunction = void* (*)(void*, int, std::size_t);
MemsetFunction libcMemset()
{
    static const auto real = reinterpret_cast<MemsetFunction>(dlsym(RTLD_NEXT, "memset"));
    return real;
}
} // namespace

extern "C" void* memset(void* destination, int value, std::size_t bytes)
{
    if (g_countFills.load(std::memory_order_relaxed))
        g_filledBytes.fetch_add(bytes, std::memory_order_relaxed);
    return libcMemset()(destination, value, bytes);
}

namespace {

constexpr int kPictures = 24;
constexpr int kSounds = 8;

void writeFile(const std::filesystem::path& path, const std::string& bytes)
{
    std::ofstream(path, std::ios::binary) << bytes;
}

// A mono 16-bit WAV of a sawtooth, half a second at 22050 Hz.
std::string wav()
{
    const std::uint32_t frames = 11025, data = frames * 2;
    std::string out = "RIFF";
    const auto put = [&out](std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            out.push_back(static_cast<char>((v >> (8 * i)) & 0xFF));
    };
    put(36 + data, 4);
    out += "WAVEfmt ";
    for (const auto& [v, bytes] : {std::pair{16u, 4}, {1u, 2}, {1u, 2}, {22050u, 4}, {44100u, 4}, {2u, 2}, {16u, 2}})
        put(v, bytes);
    out += "data";
    put(data, 4);
    for (std::uint32_t i = 0; i < frames; ++i)
        put(static_cast<std::uint32_t>(static_cast<std::int32_t>(i % 200) * 40 - 4000) & 0xFFFF, 2);
    return out;
}

// The data in a fresh folder, reached as "images:" and "sounds:", and an engine with its graph
// server, sound and resources started on the null twins.
struct Setup {
    Setup()
    {
        folder = std::filesystem::temp_directory_path() / ("ox3k_hub_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()));
        std::filesystem::create_directories(folder / "images");
        std::filesystem::create_directories(folder / "sounds");
        std::string images, sounds;
        std::vector<std::uint32_t> pixels(256 * 256);
        for (int i = 0; i < kPictures; ++i) {
            for (std::size_t p = 0; p < pixels.size(); ++p)
                pixels[p] = 0xFF000000u | static_cast<std::uint32_t>((p * 7 + static_cast<std::size_t>(i) * 131) & 0xFFFFFF);
            const std::string name = "pic" + std::to_string(i) + ".png";
            writeFile(folder / "images" / name, ox3k_tools::encodePng(256, 256, pixels.data()));
            images += name + " 8888 8888\n";
            pictureFiles.push_back((folder / "images" / name).string());
        }
        for (int i = 0; i < kSounds; ++i) {
            const std::string name = "snd" + std::to_string(i) + ".wav";
            writeFile(folder / "sounds" / name, wav());
            sounds += name + " 1\n";
            soundFiles.push_back((folder / "sounds" / name).string());
        }
        writeFile(folder / "images/_images.list", images);
        writeFile(folder / "sounds/_sounds.list", sounds);

        engine.files().setAssign("images", folder.string() + "/images/");
        engine.files().setAssign("sounds", folder.string() + "/sounds/");
        aEngine::Graphics graphics;
        graphics.title = "bench";
        if (engine.startGraphics(graphics) != 0) {
            std::fprintf(stderr, "no graph server on the null video system\n");
            std::exit(1);
        }
        engine.startSound();
        engine.startResources();
        hub = std::make_unique<CResManager>(engine);
    }
    ~Setup()
    {
        hub.reset();
        engine.stopServices();
        std::filesystem::remove_all(folder);
    }

    std::filesystem::path folder;
    std::vector<std::string> pictureFiles, soundFiles;
    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
};

// Made by the first benchmark, ended in main before the program's static objects go: the music
// manager's fade thread waits on the engine clock's.
std::unique_ptr<Setup> g_setup;

Setup& setup()
{
    if (!g_setup)
        g_setup = std::make_unique<Setup>();
    return *g_setup;
}

// The loading screen's work: queue, weigh, load step by step until done; then unload.
void BM_HubLoadsTheLists(benchmark::State& state)
{
    Setup& s = setup();
    s.engine.files().setAssign("images", s.folder.string() + "/images/");
    s.engine.files().setAssign("sounds", s.folder.string() + "/sounds/");
    CResManager& hub = *s.hub;
    int steps = 0;
    for (auto _ : state) {
        hub.ClearTasks();
        hub.GetImageManager()->AddListToTask("images:_images.list", "");
        hub.GetSoundManager()->AddListToTask("sounds:_sounds.list", "");
        hub.PrepareLoading();
        while (!hub.IsLoadingDone()) {
            hub.LoadStep();
            ++steps;
        }
        benchmark::DoNotOptimize(hub.GetProgress());
        hub.GetImageManager()->UnloadList("images:_images.list", "");
        hub.GetSoundManager()->UnloadList("sounds:_sounds.list", "");
    }
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["files"] = kPictures + kSounds;
}
BENCHMARK(BM_HubLoadsTheLists)->Unit(benchmark::kMillisecond);

// The bare baseline: the same files decoded straight into images and sounds, then let go.
void BM_DecodeTheFilesDirectly(benchmark::State& state)
{
    Setup& s = setup();
    aGraphServer& graph = *s.engine.graph();
    platform::AudioMixer& mixer = *s.engine.mixer();
    for (auto _ : state) {
        std::vector<std::unique_ptr<aImage>> images;
        std::vector<std::unique_ptr<aSound>> sounds;
        for (const std::string& file : s.pictureFiles)
            images.push_back(std::make_unique<aImage>(graph, file, platform::PixelFormat::A8R8G8B8, platform::PixelFormat::A8R8G8B8));
        for (const std::string& file : s.soundFiles)
            sounds.push_back(std::make_unique<aSound>(mixer, file, 1.0f));
        benchmark::DoNotOptimize(images.data());
        benchmark::DoNotOptimize(sounds.data());
    }
    state.counters["files"] = kPictures + kSounds;
}
BENCHMARK(BM_DecodeTheFilesDirectly)->Unit(benchmark::kMillisecond);

// The image lists the game loads for its loading screen and before the main menu, with groups.
constexpr std::pair<const char*, const char*> kGameLists[] = {
    {"images:LoadingScreen/_images.list", "LoadingScreen"},
    {"language:Images/LoadingScreen/_images.list", "LoadingScreen"},
    {"images:Particles/_images.list", "Particles"},
    {"images:Personages/_images.list", "Personages"},
    {"images:_images.list", ""},
    {"language:Images/_images.list", ""},
    {"images:GamePanel/_images.list", "GamePanel"},
    {"language:Images/GamePanel/_images.list", "GamePanel"},
    {"images:Menu/_images.list", "Menu"},
    {"language:Images/Menu/_images.list", "Menu"},
    {"language:Help/_images.list", "Help"},
};

// The game's aliases on the demo game's home folder, in place of the first benchmarks' folders
// (BM_HubLoadsTheLists sets its own back), and the files of the game's lists.
std::vector<std::string> useGameAliases()
{
    Setup& s = setup();
    SetGameAliases(s.engine.files(), std::string(CINDREL_HOME) + "/GameData/", "English");
    std::vector<std::string> names;
    for (const auto& [list, group] : kGameLists)
        s.engine.images()->GetListNames(list, names);
    return names;
}

// The CPU copies the loaded pictures keep, in bytes.
double cpuCopyBytes()
{
    std::size_t bytes = 0;
    for (const aImage::SharedData* data : aImage::ms_SharedList)
        if (const platform::Texture* texture = data->base.texture.get(); texture && texture->pixels())
            bytes += static_cast<std::size_t>(texture->pitch()) * static_cast<std::size_t>(texture->height());
    return static_cast<double>(bytes);
}

void BM_HubLoadsTheGamesPictures(benchmark::State& state)
{
    Setup& s = setup();
    const std::size_t files = useGameAliases().size();
    CResManager& hub = *s.hub;
    double slowestStepMs = 0, filled = 0, copies = 0;
    int steps = 0;
    for (auto _ : state) {
        hub.ClearTasks();
        for (const auto& [list, group] : kGameLists)
            hub.GetImageManager()->AddListToTask(list, group);
        hub.PrepareLoading();
        g_filledBytes = 0;
        g_countFills = true;
        while (!hub.IsLoadingDone()) {
            const double start = static_cast<double>(platform::threadCpuMicroseconds());
            hub.LoadStep();
            slowestStepMs = std::max(slowestStepMs, (static_cast<double>(platform::threadCpuMicroseconds()) - start) / 1000.0);
            ++steps;
        }
        g_countFills = false;
        filled += static_cast<double>(g_filledBytes.load());
        copies += cpuCopyBytes();
        for (const auto& [list, group] : kGameLists)
            hub.GetImageManager()->UnloadList(list, group);
    }
    state.counters["files"] = static_cast<double>(files);
    state.counters["steps"] = benchmark::Counter(steps, benchmark::Counter::kAvgIterations);
    state.counters["slowest_step_ms"] = slowestStepMs;
    state.counters["memset_MB"] = benchmark::Counter(filled / 1048576.0, benchmark::Counter::kAvgIterations);
    state.counters["cpu_copy_MB"] = benchmark::Counter(copies / 1048576.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_HubLoadsTheGamesPictures)->Unit(benchmark::kMillisecond);

// The bare baseline: the same files read and decoded whole, nothing kept.
void BM_DecodeTheGamesPicturesDirectly(benchmark::State& state)
{
    const std::vector<std::string> files = useGameAliases();
    double filled = 0;
    for (auto _ : state) {
        g_filledBytes = 0;
        g_countFills = true;
        for (const std::string& file : files) {
            aFileBuffer bytes(file);
            benchmark::DoNotOptimize(platform::decodeImage(bytes.data, bytes.size));
        }
        g_countFills = false;
        filled += static_cast<double>(g_filledBytes.load());
    }
    state.counters["files"] = static_cast<double>(files.size());
    state.counters["memset_MB"] = benchmark::Counter(filled / 1048576.0, benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_DecodeTheGamesPicturesDirectly)->Unit(benchmark::kMillisecond);

} // namespace

// Decoding a picture allocates and zeroes a few large buffers; with glibc's moving thresholds
// for mapping and trimming, whether those pages come fresh from the kernel depends on the order
// in which earlier buffers were freed, which differs between the two loops and swamps what the
// hub adds. Fixed thresholds give both loops the same warm heap.
int main(int argc, char** argv)
{
    mallopt(M_MMAP_THRESHOLD, 1 << 30);
    mallopt(M_TRIM_THRESHOLD, 1 << 30);
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_setup.reset();
    return 0;
}
