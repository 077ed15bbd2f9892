// How long the rose garden takes to grow a new garden, as the rose-garden room's Reset does every
// time: six bushes of three sections with six leaves and four thorns each, from parts loaded
// once (trunks of 87 x 370 pixels, whose centres were scanned at loading), the generator reseeded
// from a tick clock that stands still; against the bare copy of a garden of the same bushes in
// the same run (the memory the generation fills: every bush with its bud, leaves and falling
// animations copied). Headless: the null video system.
#include "image_writer.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/puzzles/flower_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <list>
#include <string>
#include <vector>

namespace {

constexpr const char* kGroup = "Garden";

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string picture(int width, int height, int opaqueLeft, int opaqueRight)
{
    std::vector<u32> pixels(static_cast<std::size_t>(width * height), 0);
    for (int y = 0; y < height; ++y)
        for (int x = opaqueLeft; x <= opaqueRight && x < width; ++x)
            pixels[static_cast<std::size_t>(y * width + x)] = 0xFF408020;
    return ox3k_tools::encodePng(width, height, pixels.data());
}

aEngine::Platform nullDisplay()
{
    aEngine::Platform machine;
    machine.video = platform::makeNullVideoSystem();
    return machine;
}

const std::string kOptions = "[FlowerResources]\nTrunkPrefix=Trunk\nTrunkCount=2\nBudPrefix=Bud\nBudCount=2\n"
                             "LeafPrefix=Leaf\nLeafCount=2\nTornsPrefix=Torn\nTornsCount=2\n"
                             "[RES_Trunk0]\nHotSpot=43 0\nGrowTime=0.3\n[RES_Trunk1]\nHotSpot=43 0\nGrowTime=0.3\n"
                             "[RES_Bud0]\nHotSpot=16 32\nGrowTime=0.5\n[RES_Bud1]\nHotSpot=16 32\nGrowTime=0.5\n"
                             "[RES_LeafL0]\nHotSpot=30 10\nGrowTime=1\n[RES_LeafR0]\nHotSpot=0 10\nGrowTime=1\n"
                             "[RES_LeafL1]\nHotSpot=30 10\nGrowTime=1\n[RES_LeafR1]\nHotSpot=0 10\nGrowTime=1\n"
                             "[RES_TornL0]\nHotSpot=8 4\n[RES_TornR0]\nHotSpot=0 4\n"
                             "[RES_TornL1]\nHotSpot=8 4\n[RES_TornR1]\nHotSpot=0 4\n"
                             "[FlowerGeneration]\nCount=6\nRndRangeX=0 900\nRndRangeY=380 400\n"
                             "AddLeafGreenColorRnd=-0.3 0.3\nWaitDropLeaf=3\nGenLeafs=6 6\nGenTorns=4 4\n"
                             "GenSection=3\nSectionSpeedCorrection0=1\nSectionSpeedCorrection1=1.2\n"
                             "SectionSpeedCorrection2=1.5\nStartGlobalZoom=0.5 0.5\n";

// The garden's pictures and animations in a folder of their own, its parts loaded.
struct Scene {
    Scene()
    {
        const std::string home = folder + "/";
        std::string list;
        for (const char* name : {"Trunk0", "Trunk1"}) {
            writeFile(home + name + ".png", picture(87, 370, 38, 48));
            list += std::string(name) + ".png 8888 8888\n";
        }
        for (const char* name : {"TornL0", "TornR0", "TornL1", "TornR1"}) {
            writeFile(home + name + ".png", picture(8, 8, 0, 7));
            list += std::string(name) + ".png 8888 8888\n";
        }
        writeFile(home + "frames.png", picture(128, 32, 0, 127));
        list += "frames.png 8888 8888\n";
        writeFile(home + "_images.list", list);
        aImageManager& images = *engine.images();
        images.SetCpuCopyKept(kGroup);
        images.AddListToTask(home + "_images.list", kGroup);
        images.LoadAllTasks();
        aAdvAnimManager& animations = *engine.advAnims();
        animations.SetImageManager(&images);
        for (const char* name : {"Bud0", "Bud1", "LeafL0", "LeafR0", "LeafL1", "LeafR1"}) {
            writeFile(home + name + ".ini", "[_General_]\nWidth=32\nHeight=32\nNLoops=1\nShowStoped=1\n[_Play_]\n"
                                            "Open=(Fps=10)\n[Open]\nTexture=frames\nAutoFrames=4\n");
            animations.LoadFile(home, name, kGroup);
        }
        options.loadText(kOptions.c_str(), static_cast<u32>(kOptions.size()), "room.ini");
        garden.SetTickClock([] { return 4242u; });
        garden.LoadFlowerResources(options, "FlowerResources", &images, &animations, kGroup);
        if (garden.TrunkParts().size() != 2 || garden.LeafParts().size() != 2 || garden.ThornParts().size() != 2) {
            std::fprintf(stderr, "the garden's parts did not load\n");
            std::exit(1);
        }
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    std::string folder = (std::filesystem::temp_directory_path()
                             / ("rose_garden_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                             .string();
    aEngine engine{nullDisplay()};
    bool started = startEngine(engine);
    aOptionsFile options;
    CFlowerManager garden;

private:
    static bool startEngine(aEngine& e)
    {
        aEngine::Graphics graphics;
        graphics.title = "bench";
        if (e.startGraphics(graphics) != 0) {
            std::fprintf(stderr, "no graph server on the null video system\n");
            std::exit(1);
        }
        e.startResources();
        return true;
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

std::size_t leaves(const CFlowerManager& garden)
{
    std::size_t count = 0;
    for (const CFlower& bush : garden.Bushes())
        for (const RoseSection& section : bush.sections)
            count += section.leaves.size();
    return count;
}

// A new garden from the generation section, at a new seed each time.
void BM_GenerateGarden(benchmark::State& state)
{
    Scene& s = scene();
    u32 seed = 1;
    for (auto _ : state) {
        random_seed(seed++);
        s.garden.GenerateFlower(s.options, "FlowerGeneration");
        benchmark::DoNotOptimize(s.garden.Bushes().size());
    }
    state.counters["bushes"] = static_cast<double>(s.garden.Bushes().size());
    state.counters["leaves"] = static_cast<double>(leaves(s.garden));
}
BENCHMARK(BM_GenerateGarden)->Unit(benchmark::kMicrosecond);

// Baseline: the bare copy of a generated garden's bushes.
void BM_CopyGarden(benchmark::State& state)
{
    Scene& s = scene();
    random_seed(1);
    s.garden.GenerateFlower(s.options, "FlowerGeneration");
    for (auto _ : state) {
        std::list<CFlower> copy = s.garden.Bushes();
        benchmark::DoNotOptimize(copy.size());
    }
    state.counters["bushes"] = static_cast<double>(s.garden.Bushes().size());
}
BENCHMARK(BM_CopyGarden)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
