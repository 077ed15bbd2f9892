// A room's frame on the offscreen driver: a room of 300 items (32 x 32 pictures with clear
// corners, hit pixel-exact), 20 of them showing magic stars (20 particle systems), with the
// mouse moving over it. The frame is the room's Update (items, particles, the automatic picks and
// the hit search for the item under the mouse) and the submission of its items, flying picks and
// particles to the batcher; the baseline is the bare batched draw of the same quads: the 300
// pictures and the live particles handed straight to the device. Their ratio is what the room's
// rules cost over drawing what it shows. The hit search alone is measured too (a point where no
// item lies walks all 300 items), and the Update without drawing. Frames report the CPU time of the whole process, as the other
// drawing benchmarks do, and the allocations of a warm frame.
#include "allocation_count.h"
#include "image_writer.h"
#include "model_fakes.h"
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/util/a_options_file.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"
#include "spygame/rooms/base_room.h"
#include "spygame/scene/spy_item.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 300;
constexpr int kStarItems = 20;
constexpr int kSide = 32;
constexpr float kFrame = 1.0f / 60.0f;

using bench_support::offscreenDisplay;
using bench_support::startedGraphics;

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string picture(int width, int height, bool clearCorners)
{
    std::vector<u32> pixels(static_cast<std::size_t>(width * height), 0xFFA08060);
    if (clearCorners) {
        const int r = width / 2;
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                if ((x - r) * (x - r) + (y - r) * (y - r) > r * r)
                    pixels[static_cast<std::size_t>(y * width + x)] = 0;
    }
    return ox3k_tools::encodePng(width, height, pixels.data());
}

float itemX(int i) { return static_cast<float>((i * 97) % 980); }
float itemY(int i) { return static_cast<float>((i * 61) % 720); }

// The room contract with the drawing step of its flying picks reachable (Draw, which calls it,
// is a room's own).
class BenchRoom : public CBaseRoomBase {
public:
    using CBaseRoomBase::CBaseRoomBase;
    using CBaseRoomBase::DrawFlyingPicks;
};

// The room of the benchmark, entered, in a game folder of its own.
struct Scene {
    Scene()
    {
        graph.clearColor = 0xFF000000;
        const std::string home = folder + "/";
        writeFile(home + "Game.ini", "[Graphics]\nHiColor=1\n[Other]\nLanguage=English\n[Sound]\nAmbient=0\n");
        settings.Load(home + "Game.ini");
        SetGameAliases(engine.files(), home + "GameData/", "English");

        const std::string data = home + "GameData/_Locations/Rooms/Hall/";
        writeFile(data + "Images/background.png", picture(1024, 768, false));
        writeFile(data + "Images/disc.png", picture(kSide, kSide, true));
        writeFile(data + "Images/_images.list", "background.png 8888 8888\ndisc.png 8888 8888\n");
        std::string objects, items;
        for (int i = 0; i < kItems; ++i) {
            const std::string name = "o" + std::to_string(i);
            objects += "[" + name + "]\nClass=image\nImage=disc\nX=" + std::to_string(static_cast<int>(itemX(i)))
                + "\nY=" + std::to_string(static_cast<int>(itemY(i))) + "\n";
            items += "[I" + std::to_string(i) + "]\nObject=" + name + "\n" + (i < kStarItems ? "MagicStars=1\n" : "");
        }
        writeFile(home + "GameData/Language/English/_Locations/Rooms/Hall/objects.ini", objects);
        writeFile(data + "items.ini", items);

        writeFile(home + "GameData/Images/star.png", picture(8, 8, false));
        hub.GetImageManager()->LoadFile(home + "GameData/Images/", "star.png 8888 8888", "");
        writeFile(home + "GameData/Particles/MagicStars.psys",
            "fps 60\nemitter_type 1\nemitter_life -1\nemit_per_sec 60\nparticle_life 1 1\nvelocity 5 10\n"
            "size 1 0.5 0\ncolor FFFFFFFF 00FFFFFF 0 0\ntexture star\n");
        engine.files().setAssign("particles", home + "GameData/Particles/");
        hub.GetParticleManager().LoadFile("particles:", "MagicStars", "");

        personages.current = &personages.byName["Orvek"];
        room.Attach(&rooms, &personages, nullptr);
        room.Configure("Hall", "gamedata:_Locations/Rooms/Hall/", "gamedata:_Investigations/Case/Hall/",
            "language:_Locations/Rooms/Hall/", aOptionsFile{});
        hub.PrepareLoading();
        for (int step = 0; step < 100000 && !hub.IsLoadingDone(); ++step)
            hub.LoadStep();
        hub.ClearTasks();
        room.AfterLoadInit(nullptr, nullptr);
        room.Reset();
        room.Enter("Case", nullptr);
        if (room.GetState() != kRoomEntered || room.GetItemManager()->GetCount() != kItems) {
            std::fprintf(stderr, "the room did not load (state %d, %zu items)\n", room.GetState(),
                room.GetItemManager()->GetCount());
            std::exit(1);
        }
        // The stars run up to their steady number.
        for (int i = 0; i < 120; ++i)
            room.Update(kFrame, false);
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    // Where the mouse is in frame n: on an item's picture, in its clear corner, or nowhere.
    void moveMouse(long n)
    {
        const int i = static_cast<int>(n % kItems);
        const int kind = static_cast<int>((n / kItems) % 3);
        input.cursorX = static_cast<int>(itemX(i)) + (kind == 0 ? kSide / 2 : kind == 1 ? 1 : 2000);
        input.cursorY = static_cast<int>(itemY(i)) + (kind == 0 ? kSide / 2 : 1);
    }

    std::string folder = (std::filesystem::temp_directory_path()
                             / ("room_frame_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                             .string();
    aEngine engine{offscreenDisplay()};
    aGraphServer& graph = startedGraphics(engine);
    // The resource managers and an input server without devices: the benchmark sets the
    // cursor itself.
    aInputServer& input = bench_support::startedResourcesAndInput(engine);
    CResManager hub{engine};
    CGameIni settings;
    CSceneServices sceneServices{hub, graph, nullptr, 6};
    game_testing::FakePersonages personages;
    // Kept: the room's item manager holds on to the services it was made with.
    CRoomServices roomServices{sceneServices, settings, &input};
    game_testing::FakeRoomsManager rooms{roomServices};
    BenchRoom room{roomServices};
};

Scene& scene()
{
    static Scene s;
    return s;
}

u32 liveParticles(Scene& s)
{
    u32 live = 0;
    for (int i = 0; i < kStarItems; ++i)
        if (const aParticleSystem* stars = s.room.GetItemManager()->GetAt(static_cast<std::size_t>(i))->GetMagicStars())
            live += stars->liveCount;
    return live;
}

// The room's frame: Update (with the hit search) and the submission of what it shows.
void BM_RoomFrame(benchmark::State& state)
{
    Scene& s = scene();
    platform::RenderDevice& device = s.graph.device();
    long frame = 0, allocations = 0;
    for (auto _ : state) {
        s.moveMouse(frame++);
        const long before = bench_support::allocationCount();
        s.graph.beginScene();
        s.room.Update(kFrame, false);
        s.room.DrawItems();
        s.room.DrawFlyingPicks();
        s.room.DrawPickEffects();
        device.flush();
        s.graph.endScene();
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["live"] = liveParticles(s);
    state.counters["draw_calls"] = device.drawCalls();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_RoomFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Baseline: the same 300 pictures and the same live particles as quads straight to the batcher.
void BM_BareQuadFrame(benchmark::State& state)
{
    Scene& s = scene();
    platform::RenderDevice& device = s.graph.device();
    CSpyItemManager& items = *s.room.GetItemManager();
    const platform::Texture* disc = s.hub.GetImageManager()->GetImage("disc", "Hall")->texture();
    for (auto _ : state) {
        s.graph.beginScene();
        for (int i = 0; i < kItems; ++i) {
            const float x = itemX(i), y = itemY(i), size = kSide;
            const platform::Vertex v[4] = {{x, y, 0, 0, 0xFFFFFFFF}, {x + size, y, 1, 0, 0xFFFFFFFF},
                {x + size, y + size, 1, 1, 0xFFFFFFFF}, {x, y + size, 0, 1, 0xFFFFFFFF}};
            device.drawQuad(disc, v);
        }
        for (int i = 0; i < kStarItems; ++i) {
            const aParticleSystem* stars = items.GetAt(static_cast<std::size_t>(i))->GetMagicStars();
            if (!stars || !stars->texture())
                continue;
            const platform::Texture* texture = stars->texture()->texture();
            const float h = stars->sourceRect().width / 2.0f;
            for (const aParticleSystem::Particle* p = stars->liveParticles(); p; p = p->next) {
                const float r = h * p->size;
                const platform::Vertex v[4] = {{p->x - r, p->y - r, 0, 0, 0x80FFFFFF}, {p->x + r, p->y - r, 1, 0, 0x80FFFFFF},
                    {p->x + r, p->y + r, 1, 1, 0x80FFFFFF}, {p->x - r, p->y + r, 0, 1, 0x80FFFFFF}};
                device.drawQuad(texture, v);
            }
        }
        device.flush();
        s.graph.endScene();
    }
    state.counters["live"] = liveParticles(s);
    state.counters["draw_calls"] = device.drawCalls();
}
BENCHMARK(BM_BareQuadFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The room's rules alone: Update with the hit search, nothing drawn.
void BM_RoomUpdate(benchmark::State& state)
{
    Scene& s = scene();
    long frame = 0;
    for (auto _ : state) {
        s.moveMouse(frame++);
        benchmark::DoNotOptimize(s.room.Update(kFrame, false));
    }
}
BENCHMARK(BM_RoomUpdate)->Unit(benchmark::kMicrosecond);

// The hit search alone, at points on pictures, in their clear corners (falling through to what
// lies under them) and where nothing lies (every item tried).
void BM_HitSearch(benchmark::State& state)
{
    Scene& s = scene();
    long n = 0;
    for (auto _ : state) {
        s.moveMouse(n++);
        benchmark::DoNotOptimize(s.room.GetItemAt(INT32_MAX, INT32_MAX));
    }
    state.SetItemsProcessed(state.iterations());
}
BENCHMARK(BM_HitSearch)->Unit(benchmark::kMicrosecond);

// The worst case: a point where no item lies.
void BM_HitSearchMiss(benchmark::State& state)
{
    Scene& s = scene();
    for (auto _ : state)
        benchmark::DoNotOptimize(s.room.GetItemAt(1010, 760));
}
BENCHMARK(BM_HitSearchMiss)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
