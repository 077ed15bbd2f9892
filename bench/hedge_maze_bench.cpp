// The hedge-maze puzzle room of the demo game (its data read from the game's home folder in the
// build tree: the 40 x 20 maze in 10 x 10 tiles of 128 x 64, its path map made from the maze's
// grid), Dr. Orvek walking to and fro along the walk of row 5 between columns 11 and 23, so that
// the maze scrolls in every frame of his walk (by up to 330 pixels):
//
// - BM_MazeFrame: the room's frame: its Update (the walk, the scroll, the 100 tiles placed again,
//   the base room's update of its items) and the submission of what it shows (DrawItems: the
//   tiles, the figure, the way back, the two systems of leaves) to the batcher, flushed to the
//   device.
// - BM_BareMazeQuads: its baseline: the 100 tile quads alone, with the same textures, at the
//   positions of a scroll that moves by the figure's same step a frame (between pixels, as the
//   room's: tiles drawn between pixels cost Mesa's rasteriser more than tiles on them), handed
//   straight to the device with no room. Before anything is timed, the room's tiles (all else
//   hidden) and the bare quads at the same scroll are drawn and read back: the two must give the
//   same pixels, or the program ends.
// - The same pair on the null video system ("Headless"), whose device only batches: the CPU side
//   alone, where the room's own work shows; and that frame's two halves, the room's Update and
//   its drawing.
// - BM_MazePathRequest: the room sending its unit to a path-map cell (the straight-run test, the
//   path finder, the path turned into the unit's trajectory), from the way in (cell 1, 18) to
//   cells 1, 3 and 7, 5 in turn (24 and 36 cells of route), on the demo's path map.
// - BM_BarePathfind: its baseline: aPathfinder::findPath alone on the same map with the same
//   settings, from the same cell to the same two cells in turn.
// - BM_MazePathSampling: the request's other part alone: the figure's path (a spline through the
//   same nodes) sampled and started.
//
// The frames on the offscreen driver (OpenGL through Mesa's software renderer, whose rasterising
// is most of either) report the CPU time of the whole process, as the other drawing benchmarks
// do. Frames report their draw calls and the allocations of a warm frame.
#include "model_fakes.h"
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_pathfind_map.h"
#include "ox3k/util/a_pathfinder.h"
#include "room_frames.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"
#include "spygame/puzzles/hedge_maze.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kRoom = "HedgeMaze";
constexpr const char* kGameData = CINDREL_HOME "/GameData/";
constexpr float kFrame = 1.0f / 60.0f;
// Where the mouse rests: over the room's bar, on none of its items (no click is made).
constexpr int kMouseX = 900;
constexpr int kMouseY = 740;
// The room's offset in the play area, as the game places it.
constexpr float kRoomX = 179;
// The walk of row 5 the figure paces, its two ends; the two cells of the path requests.
constexpr int kWalkRow = 5, kWalkLeft = 11, kWalkRight = 23;
constexpr int kFromX = 1, kFromY = 18;
constexpr int kTargets[2][2] = {{1, 3}, {7, 5}};
constexpr int kTiles = 100;

using bench_support::offscreenDisplay;
using bench_support::startedGraphics;

enum class Video { Offscreen, Null };

aEngine::Platform display(Video video)
{
    if (video == Video::Offscreen)
        return offscreenDisplay();
    aEngine::Platform machine;
    machine.video = platform::makeNullVideoSystem();
    return machine;
}

// The demo's maze room, entered, Dr. Orvek on the walk of row 5.
struct Scene {
    explicit Scene(Video video)
        : engine(display(video))
    {
        graph.clearColor = 0xFF000000;
        std::filesystem::create_directories(folder);
        std::ofstream(folder + "/Game.ini") << "[Graphics]\nHiColor=0\n[Other]\nLanguage=English\n[Sound]\nAmbient=0\n";
        settings.Load(folder + "/Game.ini");
        SetGameAliases(engine.files(), kGameData, "English");

        RegisterPuzzleRooms();
        personages.current = &personages.byName["Orvek"];
        std::unique_ptr<CRoomBase> made = CRoomsManager::CreateRoom("HedgeMaze", roomServices);
        room.reset(dynamic_cast<CHedgeMaze*>(made.release()));
        if (!room) {
            std::fprintf(stderr, "the room factory made no hedge maze\n");
            std::exit(1);
        }
        room->Attach(&rooms, &personages, nullptr);
        roomIni.load(std::string(kGameData) + "_Locations/Puzzles/HedgeMaze/room.ini");
        if (!roomIni.selectSection("HedgeMazeSettings")) {
            std::fprintf(stderr, "no hedge maze in the demo data at %s\n", kGameData);
            std::exit(1);
        }
        room->Configure(kRoom, "gamedata:_Locations/Puzzles/HedgeMaze/", "gamedata:_Investigations/WrenLane/HedgeMaze/",
            "language:_Locations/Puzzles/HedgeMaze/", roomIni);
        rooms.rooms[kRoom] = room->GetItemManager();
        hub.PrepareLoading();
        for (int step = 0; step < 100000 && !hub.IsLoadingDone(); ++step)
            hub.LoadStep();
        hub.ClearTasks();
        room->Init(nullptr, nullptr);
        room->Reset();
        room->SetOffset({kRoomX, 0}, nullptr);
        room->Enter("WrenLane", nullptr);
        input.cursorX = kMouseX;
        input.cursorY = kMouseY;
        for (int r = 0; r < 10; ++r)
            for (int c = 0; c < 10; ++c) {
                const std::string name = "#S_HEDGE" + std::to_string(r) + std::to_string(c);
                const aImage* image = hub.GetImageManager()->GetImage("hedge_" + std::to_string(r) + "_" + std::to_string(c), kRoom);
                if (!room->GetItemManager()->HasItem(name) || !image) {
                    std::fprintf(stderr, "the maze has not its tile %s\n", name.c_str());
                    std::exit(1);
                }
                tileImages.push_back(image);
            }
        // From the way in to the walk of row 5 in two walks, each within the unit's 40 cells.
        walkTo(1, 3);
        walkTo(kWalkLeft, kWalkRow);
        // The null device keeps no pixels: the offscreen scene shows the quads the same.
        if (video == Video::Offscreen)
            checkSamePicture();
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    CHedgeMaze::Unit& unit() { return *room->GetCurrentUnit(); }

    // Sends Orvek to the cell and runs frames until he stands there.
    void walkTo(int column, int row)
    {
        room->SendUnit(unit(), column, row);
        for (int i = 0; i < 5000 && unit().state == CHedgeMaze::kWalking; ++i)
            room->Update(kFrame, false);
        if (unit().cellX != column || unit().cellY != row) {
            std::fprintf(stderr, "Orvek stands on cell %d, %d, not %d, %d\n", unit().cellX, unit().cellY, column, row);
            std::exit(1);
        }
    }

    // Once he stands at one end of the walk, he is sent to the other.
    void paceOn()
    {
        if (unit().state != CHedgeMaze::kWalking)
            room->SendUnit(unit(), unit().cellX == kWalkLeft ? kWalkRight : kWalkLeft, kWalkRow);
    }

    // The 100 tile quads at the scroll given, straight to the device: each tile's picture at
    // its place in the maze less the scroll, behind the room's offset.
    void drawBare(float scroll)
    {
        platform::RenderDevice& device = graph.device();
        for (int i = 0; i < kTiles; ++i) {
            const aImage& image = *tileImages[static_cast<std::size_t>(i)];
            const aVector2 at{kRoomX + static_cast<float>((i % 10) * 128) - scroll, static_cast<float>((i / 10) * 64)};
            platform::Vertex corners[4];
            aImage::spriteQuad(0, 0, image.width(), image.height(), image.texture()->width(), image.texture()->height(),
                {1, 1}, {0.5f * image.width(), 0.5f * image.height()}, 0, at, 0xFFFFFFFF, corners);
            device.drawQuad(image.texture(), corners);
        }
    }

    // The room's tiles (its figure, way back and leaves hidden) and the bare quads at the room's
    // scroll: the same pixels, or the baseline would not be the room's picture.
    void checkSamePicture()
    {
        platform::RenderDevice& device = graph.device();
        const int width = device.backBufferWidth(), height = device.backBufferHeight();
        std::vector<CSpyItem*> hidden;
        CSpyItemManager& items = *room->GetItemManager();
        for (std::size_t i = 0; i < items.GetCount(); ++i)
            if (CSpyItem* item = items.GetAt(i); item->IsVisible() && item->GetName().rfind("#S_HEDGE", 0) != 0) {
                item->SetVisible(false);
                hidden.push_back(item);
            }
        graph.beginScene();
        room->DrawItems();
        const std::vector<u32> roomPixels = device.readBackBuffer(0, 0, width, height);
        graph.endScene();
        for (CSpyItem* item : hidden)
            item->SetVisible(true);
        graph.beginScene();
        drawBare(room->GetScroll().x);
        const std::vector<u32> barePixels = device.readBackBuffer(0, 0, width, height);
        graph.endScene();
        bench_support::requireSamePixels(roomPixels, barePixels, graph.clearColor, "tiles");
    }

    std::string folder = (std::filesystem::temp_directory_path()
                             / ("hedge_maze_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                             .string();
    aEngine engine;
    aGraphServer& graph = startedGraphics(engine);
    aInputServer& input = bench_support::startedResourcesAndInput(engine);
    CResManager hub{engine};
    CGameIni settings;
    CSceneServices sceneServices{hub, graph, nullptr, 6};
    game_testing::FakePersonages personages;
    CRoomServices roomServices{sceneServices, settings, &input};
    game_testing::FakeRoomsManager rooms{roomServices};
    aOptionsFile roomIni;
    std::unique_ptr<CHedgeMaze> room;
    // The tiles' pictures, row by row.
    std::vector<const aImage*> tileImages;
};

bench_support::SceneCache<Scene> g_scenes;

Scene& scene(Video video) { return g_scenes.get(video); }

// The room's frame: Update (the walk and the scroll) and the submission of its items.
void mazeFrames(benchmark::State& state, Scene& s)
{
    platform::RenderDevice& device = s.graph.device();
    long allocations = 0;
    float scrolled = 0;
    for (auto _ : state) {
        // At each end of the walk (one frame in some 45) the frame takes the click that sends
        // him back, as the player's would be.
        s.paceOn();
        const float before = s.room->GetScroll().x;
        const long allocated = bench_support::allocationCount();
        s.graph.beginScene();
        s.room->Update(kFrame, false);
        s.room->DrawItems();
        device.flush();
        s.graph.endScene();
        allocations += bench_support::allocationCount() - allocated;
        scrolled += s.room->GetScroll().x != before ? 1.0f : 0.0f;
    }
    state.counters["tiles"] = kTiles;
    state.counters["scrolled"] = benchmark::Counter(scrolled, benchmark::Counter::kAvgIterations);
    state.counters["draw_calls"] = device.drawCalls();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

// Baseline: the 100 tile quads at a scroll moving to and fro by the figure's step a frame (5.33
// pixels at its 320 a second), so that the tiles stand between pixels as the room's do.
void bareQuads(benchmark::State& state, Scene& s)
{
    float scroll = 0, step = s.unit().speed * kFrame;
    bench_support::drawFrames(state, s.graph, [&] {
        s.drawBare(scroll);
        scroll += step;
        if (scroll < 0 || scroll > 330)
            step = -step;
    });
    state.counters["tiles"] = kTiles;
}

void BM_MazeFrame(benchmark::State& state) { mazeFrames(state, scene(Video::Offscreen)); }
BENCHMARK(BM_MazeFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
void BM_BareMazeQuads(benchmark::State& state) { bareQuads(state, scene(Video::Offscreen)); }
BENCHMARK(BM_BareMazeQuads)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
void BM_MazeFrameHeadless(benchmark::State& state) { mazeFrames(state, scene(Video::Null)); }
BENCHMARK(BM_MazeFrameHeadless)->Unit(benchmark::kMicrosecond);
void BM_BareMazeQuadsHeadless(benchmark::State& state) { bareQuads(state, scene(Video::Null)); }
BENCHMARK(BM_BareMazeQuadsHeadless)->Unit(benchmark::kMicrosecond);

// The headless frame's two halves: the room's Update alone (the walk, the scroll, the tiles
// placed again, the base room's update of its items), and its drawing alone.
void BM_MazeUpdateHeadless(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    for (auto _ : state) {
        s.paceOn();
        benchmark::DoNotOptimize(s.room->Update(kFrame, false));
    }
}
BENCHMARK(BM_MazeUpdateHeadless)->Unit(benchmark::kMicrosecond);

void BM_MazeDrawHeadless(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    platform::RenderDevice& device = s.graph.device();
    for (auto _ : state) {
        s.graph.beginScene();
        s.room->DrawItems();
        device.flush();
        s.graph.endScene();
    }
}
BENCHMARK(BM_MazeDrawHeadless)->Unit(benchmark::kMicrosecond);

// Orvek put back at the way in, standing, sent nowhere yet.
CHedgeMaze::Unit& standAtTheWayIn(Scene& s)
{
    CHedgeMaze::Unit& unit = s.unit();
    unit.x = (kFromX + 0.5f) * 32;
    unit.y = (kFromY + 0.5f) * 32;
    unit.state = CHedgeMaze::kIdle;
    unit.lastTargetX = unit.lastTargetY = 0;
    return unit;
}

// The room's path request: the unit sent from the way in to the two cells in turn. After the
// first request it is walking, but never moves (no frame runs): each request starts from the way
// in, its path's first point, and replaces the path as a click while walking does.
void BM_MazePathRequest(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    CHedgeMaze::Unit& unit = standAtTheWayIn(s);
    int which = 0;
    long found = 0;
    long allocations = 0;
    for (auto _ : state) {
        const long allocated = bench_support::allocationCount();
        s.room->SendUnit(unit, kTargets[which][0], kTargets[which][1]);
        allocations += bench_support::allocationCount() - allocated;
        found += unit.lastTargetX == kTargets[which][0] && unit.lastTargetY == kTargets[which][1] ? 1 : 0;
        which ^= 1;
    }
    if (found != static_cast<long>(state.iterations()))
        state.SkipWithError("a path request found no path");
    state.counters["nodes"] = unit.path.getNodesCount();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_MazePathRequest)->Unit(benchmark::kMicrosecond);

// Where the request's time beyond the finder's goes: the figure's path, a spline, sampled from
// the same nodes the two requests make (the way in, then one node a route cell), and started.
void BM_MazePathSampling(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    std::vector<aTrajectory::Point> nodes[2];
    for (int i = 0; i < 2; ++i) {
        standAtTheWayIn(s);
        s.room->SendUnit(s.unit(), kTargets[i][0], kTargets[i][1]);
        for (const aTrajectory::Node& node : s.unit().path.getNodes())
            nodes[i].push_back({node.x, node.y});
    }
    aTrajectory path;
    int which = 0;
    for (auto _ : state) {
        path.clear();
        path.addNodes(nodes[which]);
        path.start();
        benchmark::DoNotOptimize(path.getPoints().size());
        which ^= 1;
    }
    state.counters["points"] = static_cast<double>(path.getPoints().size());
}
BENCHMARK(BM_MazePathSampling)->Unit(benchmark::kMicrosecond);

// Baseline: the engine's path finder alone on the same map and settings, the same cells.
void BM_BarePathfind(benchmark::State& state)
{
    aPathfindMap map;
    if (!map.load(std::string(kGameData) + "_Locations/Puzzles/HedgeMaze/PathMap/hedge_maze.map")) {
        state.SkipWithError("no path map");
        return;
    }
    aPathfinder finder;
    finder.init(&map, 4, true, false, 1);
    aPath path;
    int which = 0;
    long found = 0;
    for (auto _ : state) {
        found += finder.findPath(&path, kFromX, kFromY, kTargets[which][0], kTargets[which][1], 1, 40) ? 1 : 0;
        which ^= 1;
    }
    if (found != static_cast<long>(state.iterations()))
        state.SkipWithError("the finder found no path");
    state.counters["route"] = static_cast<double>(path.route.size());
}
BENCHMARK(BM_BarePathfind)->Unit(benchmark::kMicrosecond);

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scenes.release();
    return 0;
}
