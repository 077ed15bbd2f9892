// A room's items stepped one frame (CSpyItemManager::UpdateAll) against the bare step of their
// scene objects, for rooms of 100, 300 and 1000 items. Every item depends on two others by name
// (one that must be unlocked, one that must be visible) and on a third that does not exist, so
// each frame resolves three references per item: the cost per item must stay flat as the room
// grows (linear time per frame), and a warm frame allocates nothing (the "allocs" counter).
#include "allocation_count.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/video_system.h"
#include "spygame/base/res_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>

namespace {

// A room of n anchors and their items, in a folder of its own.
struct Room {
    explicit Room(int n)
    {
        folder = (std::filesystem::temp_directory_path()
                     / ("item_frame_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                     .string()
            + "/";
        std::filesystem::create_directories(folder);
        std::ofstream objects(folder + "objects.ini");
        std::ofstream items(folder + "items.ini");
        for (int i = 0; i < n; ++i) {
            objects << "[o" << i << "]\nClass=object\nX=" << i << "\nY=0\n";
            items << "[I" << i << "]\nObject=o" << i << "\nDepFromAccessItem=I" << (i + 1) % n
                  << "\nDepFromVisibleItem=I" << (i + 7) % n << "\nDepFromInvisibleItem=Gone" << i << "\n";
        }
    }
    ~Room() { std::filesystem::remove_all(folder); }
    std::string folder;
};

struct Scene {
    aEngine engine{aEngine::nullPlatform()};
    CResManager hub{engine};
    std::unique_ptr<platform::NullVideoSystem> video = platform::makeNullVideoSystem();
    aGraphServer graph{*video, nullptr, 64, 48, false, true, "bench", 0, false, false};
    CSceneServices services{hub, graph, nullptr, 6};
};

Scene& scene()
{
    static Scene instance;
    return instance;
}

void BM_ItemsUpdateAll(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Room room(n);
    CSpyItemManager manager(scene().services);
    manager.CreateItems(nullptr, "Hall", room.folder, room.folder, room.folder + "objects.ini");
    manager.ResolveAll();
    manager.UpdateAll(0.016f);
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        manager.UpdateAll(0.016f);
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_ItemsUpdateAll)->Arg(100)->Arg(300)->Arg(1000);

// The bare step: the same scene objects updated in a loop, no rules.
void BM_BareObjectsUpdate(benchmark::State& state)
{
    const int n = static_cast<int>(state.range(0));
    Room room(n);
    CSpyObjManager objects(scene().services);
    objects.CreateObjects(room.folder + "objects.ini", "Hall", room.folder);
    for (auto _ : state)
        for (const auto& object : objects.GetObjects())
            object->Update(0.016f);
    state.counters["per_item"] = benchmark::Counter(static_cast<double>(n), benchmark::Counter::kIsIterationInvariantRate | benchmark::Counter::kInvert);
}
BENCHMARK(BM_BareObjectsUpdate)->Arg(100)->Arg(300)->Arg(1000);

} // namespace

BENCHMARK_MAIN();
