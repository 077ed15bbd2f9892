// The beetles in the rose bed with 50 beetles: a room of its own (1024 x 768), 50 beetles of
// 24 x 24 crawling round ten closed curves read from its "Trajectory/" files (five beetles a
// curve, each from its own random head start), three roses of 80 x 80 on the curves that the
// beetles hide in as they come by, and the spray can held on the cursor with the mouse resting
// off every beetle (so the scare test runs for every beetle and rose in every frame):
//
// - BM_BeetleFrame: the room's frame: its Update (the base room's update of its items, the
//   cursor's use, the 50 beetles moved along their curves, placed, turned and tested against
//   the roses) and the submission of what it shows (DrawItems: the 50 beetles and the 3 roses,
//   the spray bursts) to the batcher, flushed to the device.
// - BM_BareBeetleQuads: its baseline: the same 53 quads (the beetles turned as the room turns
//   them) with the same textures, in the room's order, handed straight to the device with no
//   room, at places moving between pixels from frame to frame as the beetles' do. Before
//   anything is timed, one frame of each is drawn and read back: the two must give the same
//   pixels, or the program ends.
// - The same pair on the null video system ("Headless"), whose device only batches: the CPU side
//   alone, where the room's own work shows; and that frame's two halves, the room's Update and
//   its drawing.
//
// The frames on the offscreen driver (OpenGL through Mesa's software renderer) report the CPU
// time of the whole process, as the other drawing benchmarks do. Frames report their draw calls
// and the allocations of a warm frame (on the offscreen driver the driver's included).
#include "image_writer.h"
#include "model_fakes.h"
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "room_frames.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"
#include "spygame/puzzles/beetle_spray.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_obj_image.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr const char* kRoom = "Beetles";
constexpr float kFrame = 1.0f / 60.0f;
constexpr int kBeetles = 50;
constexpr int kCurves = 10;
constexpr int kRoses = 3;
// Where the mouse rests with the can: over the room, far from every curve.
constexpr int kMouseX = 1010;
constexpr int kMouseY = 10;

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

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string png(int width, int height, const std::vector<u32>& argb)
{
    return ox3k_tools::encodePng(width, height, argb.data());
}

// An oval of one colour whose alpha falls off towards its edge, longer than wide (so that a
// turned beetle shows its heading), a lighter head in its upper third.
std::string ovalPicture(int width, int height, u32 rgb, float across)
{
    std::vector<u32> pixels(static_cast<std::size_t>(width * height));
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x) {
            const float dx = ((static_cast<float>(x) + 0.5f) / static_cast<float>(width) - 0.5f) / across;
            const float dy = (static_cast<float>(y) + 0.5f) / static_cast<float>(height) - 0.5f;
            const float edge = std::max(0.0f, 1.0f - 2.0f * std::sqrt(dx * dx + dy * dy));
            const u32 shade = y < height / 3 ? rgb + 0x303030u : rgb;
            const auto alpha = static_cast<u32>(std::min(1.0f, edge * 2.0f) * 255.0f);
            pixels[static_cast<std::size_t>(y * width + x)] = alpha << 24 | shade;
        }
    return png(width, height, pixels);
}

// Curve k: a closed spline of 8 nodes round an oval, five across and two down the room.
aVector2 curveCentre(int k)
{
    return {120.0f + 190.0f * static_cast<float>(k % 5), 220.0f + 330.0f * static_cast<float>(k / 5)};
}
constexpr float kRadiusX = 80, kRadiusY = 110;

std::vector<u8> curveFile(int k)
{
    const aVector2 c = curveCentre(k);
    std::vector<aTrajectory::Node> nodes;
    for (int i = 0; i < 8; ++i) {
        const float a = 6.2831853f * static_cast<float>(i) / 8.0f;
        const float x = std::round(c.x + kRadiusX * std::cos(a)), y = std::round(c.y + kRadiusY * std::sin(a));
        nodes.push_back({x, y, aTrajectory::Anchor, 0});
    }
    return a_trajectory_file_bytes(aTrajectory::Spline, true, nodes);
}

// Rose n sits on the right-hand end of curve 3n, its heart on the curve's first node.
aVector2 rosePlace(int n)
{
    const aVector2 c = curveCentre(3 * n);
    return {c.x + kRadiusX - 40, c.y - 40};
}

std::string roomOptions()
{
    std::string ini = "[Room]\nClass=BeetleSpray\n[SettingsBeetles]\nBeetles=" + std::to_string(kBeetles)
        + "\nWaitWhenHide=1 2\nrndUpdateCurves=0 600\nstartKxSpeed=1\nKxSpeedDelta=0.2\nspeedFlyAway=300\n"
          "DRadiusSpray=40\nSpraySpeedUpKoef=2\nRoses="
        + std::to_string(kRoses) + "\n";
    for (int i = 0; i < kBeetles; ++i)
        ini += "[BEETLE_" + std::to_string(i) + "]\nTrajectory=" + std::to_string(i % kCurves)
            + "\nClone=0\nMinMaxSpeed=40 80\nBeetleZoom=1 1\n";
    return ini;
}

// One quad as the bare baseline draws it.
struct BareSprite {
    const aImage* image = nullptr;
    aVector2 at{0, 0};
    aVector2 scale{1, 1};
    float angle = 0;
};

// The beetle room of the benchmark, entered, the can on the cursor, in a game folder of its own.
struct Scene {
    explicit Scene(Video video)
        : engine(display(video))
    {
        graph.clearColor = 0xFF000000;
        const std::string home = folder + "/";
        writeFile(home + "Game.ini", "[Graphics]\nHiColor=1\n[Other]\nLanguage=English\n[Sound]\nAmbient=0\n");
        settings.Load(home + "Game.ini");
        SetGameAliases(engine.files(), home + "GameData/", "English");
        describeRoom(home);

        // The global bursts of picks every room copies.
        engine.files().setAssign("particles", home + "GameData/Particles/");
        for (const char* burst : {"PickAnim1", "PickAnim2", "PickAnim3", "PickAnim4"}) {
            writeFile(home + "GameData/Particles/" + burst + ".psys",
                "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 1 1\n");
            hub.GetParticleManager().LoadFile("particles:", burst, "");
        }

        RegisterPuzzleRooms();
        personages.current = &personages.byName["Orvek"];
        std::unique_ptr<CRoomBase> made = CRoomsManager::CreateRoom("BeetleSpray", roomServices);
        room.reset(dynamic_cast<CBeetleSpray*>(made.release()));
        if (!room) {
            std::fprintf(stderr, "the room factory made no beetle room\n");
            std::exit(1);
        }
        room->Attach(&rooms, &personages, nullptr);
        const std::string ini = roomOptions();
        roomIni.loadText(ini.c_str(), static_cast<u32>(ini.size()), "room.ini");
        room->Configure(kRoom, std::string("gamedata:_Locations/Puzzles/") + kRoom + "/",
            std::string("gamedata:_Investigations/Case/") + kRoom + "/",
            std::string("language:_Locations/Puzzles/") + kRoom + "/", roomIni);
        rooms.rooms[kRoom] = room->GetItemManager();
        hub.PrepareLoading();
        for (int step = 0; step < 100000 && !hub.IsLoadingDone(); ++step)
            hub.LoadStep();
        hub.ClearTasks();
        random_seed(5);
        room->Init(nullptr, nullptr);
        room->Reset();
        room->SetOffset({0, 0}, nullptr);
        room->Enter("Case", nullptr);
        if (!room->PickItemToCursor(room->GetItem("SPRAY_BIG"))) {
            std::fprintf(stderr, "the can did not go onto the cursor\n");
            std::exit(1);
        }
        input.cursorX = kMouseX;
        input.cursorY = kMouseY;
        // Warm: every beetle well on its way, some hiding in the roses by now.
        for (int i = 0; i < 300; ++i)
            drawnFrame();
        int crawling = 0, hiding = 0;
        for (const auto& beetle : room->GetBeetles()) {
            crawling += beetle->state == CBeetleSpray::kCrawling;
            hiding += beetle->state == CBeetleSpray::kHiding;
        }
        if (crawling + hiding != kBeetles || !room->IsSprayHeld()) {
            std::fprintf(
                stderr, "the beetles are not all on their curves (%d crawling, %d hiding)\n", crawling, hiding);
            std::exit(1);
        }
        collectBareSprites();
        if (sprites.size() != kBeetles + kRoses) {
            std::fprintf(stderr, "the room shows %zu pictures, not %d\n", sprites.size(), kBeetles + kRoses);
            std::exit(1);
        }
        // The null device keeps no pixels: the offscreen scene shows the quads the same.
        if (video == Video::Offscreen)
            checkSamePicture();
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    void drawnFrame()
    {
        graph.beginScene();
        room->Update(kFrame, false);
        room->DrawItems();
        graph.device().flush();
        graph.endScene();
    }

    // What the room shows, as plain sprites in its drawing order: each visible item's picture
    // where it stands, turned and scaled as it is.
    void collectBareSprites()
    {
        sprites.clear();
        CSpyItemManager& items = *room->GetItemManager();
        for (std::size_t i = 0; i < items.GetCount(); ++i) {
            CSpyItem* item = items.GetAt(i);
            if (!item->IsVisible())
                continue;
            const auto* object = dynamic_cast<const CSpyObjImage*>(item->GetMainObject());
            if (!object || !object->GetImage()) {
                std::fprintf(stderr, "the item %s shows no picture\n", item->GetName().c_str());
                std::exit(1);
            }
            sprites.push_back({object->GetImage(), item->GetPosition(), item->GetScale(), item->GetAngle()});
        }
    }

    // The bare quads, moved by the shift given.
    void drawBare(float shift)
    {
        platform::RenderDevice& device = graph.device();
        for (const BareSprite& sprite : sprites) {
            const aImage& image = *sprite.image;
            platform::Vertex corners[4];
            aImage::spriteQuad(0, 0, image.width(), image.height(), image.texture()->width(), image.texture()->height(),
                sprite.scale, {0.5f * image.width() * sprite.scale.x, 0.5f * image.height() * sprite.scale.y},
                sprite.angle, {sprite.at.x + shift, sprite.at.y}, 0xFFFFFFFF, corners);
            device.drawQuad(image.texture(), corners);
        }
    }

    // The room's picture and the bare quads read back: the same pixels, or the baseline would
    // not be the room's picture.
    void checkSamePicture()
    {
        platform::RenderDevice& device = graph.device();
        const int width = device.backBufferWidth(), height = device.backBufferHeight();
        graph.beginScene();
        room->DrawItems();
        const std::vector<u32> roomPixels = device.readBackBuffer(0, 0, width, height);
        graph.endScene();
        graph.beginScene();
        drawBare(0);
        const std::vector<u32> barePixels = device.readBackBuffer(0, 0, width, height);
        graph.endScene();
        bench_support::requireSamePixels(roomPixels, barePixels, graph.clearColor, "beetles and roses");
    }

    std::string folder =
        (std::filesystem::temp_directory_path()
            / ("beetle_spray_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
            .string();
    aEngine engine;
    aGraphServer& graph = startedGraphics(engine);
    // The resource managers and an input server without devices: the benchmark sets the
    // cursor itself.
    aInputServer& input = bench_support::startedResourcesAndInput(engine);
    CResManager hub{engine};
    CGameIni settings;
    CSceneServices sceneServices{hub, graph, nullptr, 6};
    game_testing::FakePersonages personages;
    CRoomServices roomServices{sceneServices, settings, &input};
    game_testing::FakeRoomsManager rooms{roomServices};
    aOptionsFile roomIni;
    std::unique_ptr<CBeetleSpray> room;
    std::vector<BareSprite> sprites;

private:
    // The room's folder: its options, pictures, curves, spray bursts and items.
    static void describeRoom(const std::string& home)
    {
        const std::string data = home + "GameData/_Locations/Puzzles/" + kRoom + "/";
        const std::string language = home + "GameData/Language/English/_Locations/Puzzles/" + kRoom + "/";
        writeFile(data + "room.ini", roomOptions());

        std::string images;
        const auto picture = [&](const std::string& name, const std::string& bytes) {
            writeFile(data + "Images/" + name + ".png", bytes);
            images += name + ".png 8888 8888\n";
        };
        picture("background", png(1024, 768, std::vector<u32>(1024 * 768, 0xFF4A6A3A)));
        picture("beetle", ovalPicture(24, 24, 0x302010, 0.7f));
        picture("rose", ovalPicture(80, 80, 0xB02040, 1.0f));
        picture("can", ovalPicture(40, 60, 0x2040C0, 0.6f));
        writeFile(data + "Images/_images.list", images);

        for (int k = 0; k < kCurves; ++k) {
            const std::vector<u8> bytes = curveFile(k);
            writeFile(data + "Trajectory/" + std::to_string(k) + ".cvs", std::string(bytes.begin(), bytes.end()));
        }

        const std::string burst = "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 0.5 0.5\n";
        writeFile(data + "Particles/#h_spray_pshick1.psys", burst);
        writeFile(data + "Particles/#h_spray_pshick2.psys", burst);
        writeFile(data + "Particles/_particles.list", "#h_spray_pshick1\n#h_spray_pshick2\n");

        std::string objects, items;
        const auto item = [&](const std::string& name, int x, int y, const std::string& image,
                              const std::string& keys) {
            objects += "[o_" + name + "]\nClass=image\nImage=" + image + "\nX=" + std::to_string(x) + "\nY="
                + std::to_string(y) + "\n";
            items += "[" + name + "]\nObject=o_" + name + "\n" + keys;
        };
        for (const char* kind : {"MOVE", "FLY", "READY"})
            item(std::string("#H_BEETLE0") + kind, 0, 0, "beetle", "IsQuestItem=None\nVisible=0\n");
        for (int n = 0; n < kRoses; ++n) {
            const aVector2 at = rosePlace(n);
            item("ROSE" + std::to_string(n + 1), static_cast<int>(at.x), static_cast<int>(at.y), "rose",
                "IsQuestItem=None\n");
        }
        item("SPRAY_BIG", 960, 680, "can", "IsQuestItem=Cursor\n");
        writeFile(data + "items.ini", items);
        writeFile(language + "objects.ini", objects);
    }
};

// The scenes, each made when first asked for and kept until the benchmarks have run; they end in
// main, before the program's static objects (the file layer's among them) go.
bench_support::SceneCache<Scene> g_scenes;

Scene& scene(Video video) { return g_scenes.get(video); }

// The room's frame: Update, and the submission of the beetles, roses and bursts.
void beetleFrames(benchmark::State& state, Scene& s)
{
    bench_support::drawFrames(state, s.graph, [&] {
        s.room->Update(kFrame, false);
        s.room->DrawItems();
    });
    state.counters["quads"] = static_cast<double>(s.sprites.size());
}

// Baseline: the same quads straight to the device, shifted between pixels from frame to frame
// (a beetle's step at 60 pixels a second), as the room's beetles move.
void bareQuads(benchmark::State& state, Scene& s)
{
    float shift = 0;
    bench_support::drawFrames(state, s.graph, [&] {
        s.drawBare(shift);
        shift += 60.0f * kFrame;
        if (shift > 20)
            shift = 0;
    });
    state.counters["quads"] = static_cast<double>(s.sprites.size());
}

void BM_BeetleFrame(benchmark::State& state) { beetleFrames(state, scene(Video::Offscreen)); }
BENCHMARK(BM_BeetleFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
void BM_BareBeetleQuads(benchmark::State& state) { bareQuads(state, scene(Video::Offscreen)); }
BENCHMARK(BM_BareBeetleQuads)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();
void BM_BeetleFrameHeadless(benchmark::State& state) { beetleFrames(state, scene(Video::Null)); }
BENCHMARK(BM_BeetleFrameHeadless)->Unit(benchmark::kMicrosecond);
void BM_BareBeetleQuadsHeadless(benchmark::State& state) { bareQuads(state, scene(Video::Null)); }
BENCHMARK(BM_BareBeetleQuadsHeadless)->Unit(benchmark::kMicrosecond);

// The headless frame's two halves: the room's Update alone, and its drawing alone.
void BM_BeetleUpdateHeadless(benchmark::State& state)
{
    Scene& s = scene(Video::Null);
    for (auto _ : state)
        benchmark::DoNotOptimize(s.room->Update(kFrame, false));
}
BENCHMARK(BM_BeetleUpdateHeadless)->Unit(benchmark::kMicrosecond);

void BM_BeetleDrawHeadless(benchmark::State& state)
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
BENCHMARK(BM_BeetleDrawHeadless)->Unit(benchmark::kMicrosecond);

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
