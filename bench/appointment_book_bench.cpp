// The appointment book's page of 640 x 480 at (100, 100), the coal held and rubbed over it along a
// zigzag at 60 pixels a frame with a 48 x 48 soft brush (some 22 dabs a frame), on the offscreen
// driver:
//
// - BM_BookPaintFrame: the room's frame of painting: its Update (the base room's update of its
//   items, the page's hit test, the dabs, the layer's changed rectangle uploaded once to its
//   texture, the painted share kept as the dabs go and tested against the threshold).
// - BM_BareWholeLayerFrame: its baseline, painting as a plain program would without either
//   saving: the same dabs of the same brush at the same corners (the layer's stroke stepping and
//   the engine's generator for the jitter) on a plain buffer, then the whole layer sent to a
//   texture of the same size every frame and the painted share counted again over every pixel.
//
// The threshold is 1, which the share never passes, so the page is painted for as long as the
// run lasts. Both report the CPU time of the whole process (the software renderer may take the
// upload on threads of its own), the dabs a frame and the share reached; a run whose dabs differ
// from the baseline's fails, as the two would not do the same painting.
#include "image_writer.h"
#include "model_fakes.h"
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_options_file.h"
#include "ox3k/util/a_random.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/res_manager.h"
#include "spygame/puzzles/appointment_book_room.h"
#include "spygame/puzzles/puzzle_rooms.h"
#include "spygame/rooms/rooms_manager.h"
#include "spygame/scene/spy_item.h"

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

constexpr const char* kRoom = "Book";
constexpr int kPageX = 100, kPageY = 100;
constexpr int kWidth = 640, kHeight = 480;
constexpr int kBrush = 48;
constexpr float kFrame = 1.0f / 60.0f;
constexpr u32 kKey = cAppointmentBookRoom::kKeyColour;
constexpr int kMaxAlpha = 230;
constexpr int kSpeed = 40;

u32 pagePixel(int x, int y)
{
    if (x < 16 || y < 16 || x >= kWidth - 16 || y >= kHeight - 16)
        return kKey;
    return 0xFF000000u | static_cast<u32>((x * 7) & 0xFF) << 16 | static_cast<u32>((y * 3) & 0xFF) << 8 | 0x40u;
}

u8 brushAlpha(int x, int y)
{
    const float dx = static_cast<float>(x) - kBrush / 2.0f + 0.5f, dy = static_cast<float>(y) - kBrush / 2.0f + 0.5f;
    const float d = std::sqrt(dx * dx + dy * dy) / (kBrush / 2.0f);
    return d >= 1 ? 0 : static_cast<u8>(255 * (1 - d));
}

// The cursor of frame i in page pixels: a zigzag over the page, 60 pixels a frame, rows 40 apart.
void cursorOfFrame(long i, int& x, int& y)
{
    const long perRow = (kWidth - 2 * kBrush) / 60;
    const long row = (i / perRow) % ((kHeight - 2 * kBrush) / 40);
    const long column = i % perRow;
    x = static_cast<int>(kBrush + (row % 2 == 0 ? column : perRow - 1 - column) * 60);
    y = static_cast<int>(kBrush + row * 40);
}

// A new row of the zigzag is a new stroke.
bool strokeStarts(long i)
{
    if (i == 0)
        return true;
    int x = 0, y = 0, lastX = 0, lastY = 0;
    cursorOfFrame(i, x, y);
    cursorOfFrame(i - 1, lastX, lastY);
    return y != lastY;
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

// The book room of the benchmark, entered, the coal on the cursor, in a game folder of its own.
struct Scene {
    Scene()
    {
        const std::string home = folder + "/";
        writeFile(home + "Game.ini", "[Graphics]\nHiColor=1\n[Other]\nLanguage=English\n[Sound]\nAmbient=0\n");
        settings.Load(home + "Game.ini");
        SetGameAliases(engine.files(), home + "GameData/", "English");
        describeRoom(home);
        engine.files().setAssign("particles", home + "GameData/Particles/");
        for (const char* burst : {"PickAnim1", "PickAnim2", "PickAnim3", "PickAnim4"}) {
            writeFile(home + "GameData/Particles/" + burst + ".psys",
                "fps 50\nemitter_life 0\nemit_per_sec 20\nparticle_life 1 1\n");
            hub.GetParticleManager().LoadFile("particles:", burst, "");
        }

        RegisterPuzzleRooms();
        personages.current = &personages.byName["Orvek"];
        std::unique_ptr<CRoomBase> made = CRoomsManager::CreateRoom("AppointmentBookRoom", roomServices);
        room.reset(dynamic_cast<cAppointmentBookRoom*>(made.release()));
        if (!room) {
            std::fprintf(stderr, "the room factory made no appointment book\n");
            std::exit(1);
        }
        room->Attach(&rooms, &personages, nullptr);
        const std::string ini = "[Room]\nClass=AppointmentBookRoom\n[TeraPaint]\npagerect="
            + std::to_string(kPageX) + " " + std::to_string(kPageY) + " " + std::to_string(kWidth) + " "
            + std::to_string(kHeight) + "\npensize=48\npaintspeed=" + std::to_string(kSpeed)
            + "\nmaxalpha=" + std::to_string(kMaxAlpha) + "\nwinpercent=1\nCursorName=COAL\n";
        roomIni.loadText(ini.c_str(), static_cast<u32>(ini.size()), "room.ini");
        room->Configure(kRoom, std::string("gamedata:_Locations/Puzzles/") + kRoom + "/",
            std::string("gamedata:_Investigations/Case/") + kRoom + "/",
            std::string("language:_Locations/Puzzles/") + kRoom + "/", roomIni);
        rooms.rooms[kRoom] = room->GetItemManager();
        hub.PrepareLoading();
        for (int step = 0; step < 100000 && !hub.IsLoadingDone(); ++step)
            hub.LoadStep();
        hub.ClearTasks();
        room->Init(nullptr, nullptr);
        room->Reset();
        room->Enter("Case", nullptr);
        room->SetItemOnCursor(room->GetItem("COAL"), nullptr, nullptr);
        if (room->GetItemOnCursor() == nullptr || room->GetLayer().GetPaintable() <= 0) {
            std::fprintf(stderr, "the coal is not held over a page to uncover\n");
            std::exit(1);
        }
    }
    ~Scene() { std::filesystem::remove_all(folder); }

    std::string folder =
        (std::filesystem::temp_directory_path()
            / ("appointment_book_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
            .string();
    aEngine engine{bench_support::offscreenDisplay()};
    aGraphServer& graph = bench_support::startedGraphics(engine);
    // The resource managers and an input server without devices: the benchmark sets the mouse
    // itself.
    aInputServer& input = bench_support::startedResourcesAndInput(engine);
    CResManager hub{engine};
    CGameIni settings;
    CSceneServices sceneServices{hub, graph, nullptr, 6};
    game_testing::FakePersonages personages;
    CRoomServices roomServices{sceneServices, settings, &input};
    game_testing::FakeRoomsManager rooms{roomServices};
    aOptionsFile roomIni;
    std::unique_ptr<cAppointmentBookRoom> room;

private:
    static void describeRoom(const std::string& home)
    {
        const std::string data = home + "GameData/_Locations/Puzzles/" + kRoom + "/";
        const std::string language = home + "GameData/Language/English/_Locations/Puzzles/" + kRoom + "/";
        std::string images;
        const auto picture = [&](const std::string& name, int width, int height, const std::vector<u32>& argb) {
            writeFile(data + "Images/" + name + ".png", png(width, height, argb));
            images += name + ".png 8888 8888\n";
        };
        picture("background", 1024, 768, std::vector<u32>(1024 * 768, 0xFF604830));
        picture("sheet", kWidth, kHeight, std::vector<u32>(kWidth * kHeight, 0xFFF0F0E0));
        picture("icon", 16, 16, std::vector<u32>(16 * 16, 0xFF202020));
        std::vector<u32> page(kWidth * kHeight);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                page[static_cast<std::size_t>(y * kWidth + x)] = pagePixel(x, y);
        picture("paint_layer", kWidth, kHeight, page);
        std::vector<u32> brush(kBrush * kBrush);
        for (int y = 0; y < kBrush; ++y)
            for (int x = 0; x < kBrush; ++x)
                brush[static_cast<std::size_t>(y * kBrush + x)] = static_cast<u32>(brushAlpha(x, y)) << 24 | 0xFFFFFFu;
        picture("marker", kBrush, kBrush, brush);
        writeFile(data + "Images/_images.list", images);

        std::string objects, items;
        const auto item = [&](const std::string& name, int x, int y, const std::string& image,
                              const std::string& keys) {
            objects += "[o_" + name + "]\nClass=image\nImage=" + image + "\nX=" + std::to_string(x) + "\nY="
                + std::to_string(y) + "\n";
            items += "[" + name + "]\nObject=o_" + name + "\n" + keys;
        };
        item("PAINT_LAYER", kPageX, kPageY, "sheet", "IsQuestItem=None\nVisible=0\n");
        item("PIECE_OF_COAL", 0, 0, "icon", "IsQuestItem=None\nVisible=0\n");
        item("HIDDEN_TEXT", kPageX, kPageY, "sheet", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        item("COAL", 900, 700, "icon", "IsQuestItem=Cursor\nVisible=0\n");
        writeFile(data + "items.ini", items);
        writeFile(language + "objects.ini", objects);
    }
};

std::unique_ptr<Scene> g_scene;

Scene& scene()
{
    if (!g_scene)
        g_scene = std::make_unique<Scene>();
    return *g_scene;
}

// The dabs of the first frames of each run, counted by the room's layer and by the baseline.
long g_roomDabs = -1, g_bareDabs = -1;
constexpr long kCheckedFrames = 40;

void checkSameDabs(benchmark::State& state)
{
    if (g_roomDabs >= 0 && g_bareDabs >= 0 && g_roomDabs != g_bareDabs) {
        static std::string error;
        error = "the room placed " + std::to_string(g_roomDabs) + " dabs in its first frames, the baseline "
            + std::to_string(g_bareDabs);
        state.SkipWithError(error.c_str());
    }
}

void BM_BookPaintFrame(benchmark::State& state)
{
    Scene& s = scene();
    s.room->Reset();
    s.room->Enter("Case", nullptr);
    s.room->SetItemOnCursor(s.room->GetItem("COAL"), nullptr, nullptr);
    cPaintLayer& layer = s.room->GetLayer();
    random_seed(1);
    const u32 dabsBefore = layer.GetDabCount();
    long frame = 0;
    int lastX = 0, lastY = 0;
    for (auto _ : state) {
        int x = 0, y = 0;
        cursorOfFrame(frame, x, y);
        const bool starts = strokeStarts(frame);
        if (starts)
            layer.EndStroke();
        s.input.buttonStates[0] = starts ? 2 : 3;
        s.input.mouseX = x - lastX;
        s.input.mouseY = y - lastY + 1;
        s.input.cursorX = kPageX + x;
        s.input.cursorY = kPageY + y;
        benchmark::DoNotOptimize(s.room->Update(kFrame, false));
        lastX = x;
        lastY = y;
        if (++frame == kCheckedFrames)
            g_roomDabs = static_cast<long>(layer.GetDabCount() - dabsBefore);
    }
    checkSameDabs(state);
    if (s.room->IsOpened() || s.room->GetItemOnCursor() == nullptr)
        state.SkipWithError("the page was revealed: the frames stopped painting");
    state.counters["dabs_per_frame"] =
        benchmark::Counter(static_cast<double>(layer.GetDabCount() - dabsBefore), benchmark::Counter::kAvgIterations);
    state.counters["share"] = layer.GetPaintedFraction();
}
BENCHMARK(BM_BookPaintFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_BareWholeLayerFrame(benchmark::State& state)
{
    Scene& s = scene();
    std::vector<u32> pagePixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pagePixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = pagePixel(x, y);
    std::vector<u8> brush(kBrush * kBrush);
    for (int y = 0; y < kBrush; ++y)
        for (int x = 0; x < kBrush; ++x)
            brush[static_cast<std::size_t>(y * kBrush + x)] = brushAlpha(x, y);
    std::vector<u32> layer(pagePixels.size());
    float paintable = 0;
    for (std::size_t i = 0; i < layer.size(); ++i) {
        layer[i] = pagePixels[i] & 0xFFFFFFu;
        paintable += (pagePixels[i] | 0xFF000000u) != kKey ? static_cast<float>(kMaxAlpha) : 0.0f;
    }
    aImage texture;
    texture.createBlank(s.graph, kWidth, kHeight);

    const float half = kBrush / 6.0f, step = half / 3;
    long dabs = 0;
    const auto dab = [&](int cx, int cy, float amount) {
        const int x0 = cx + static_cast<int>(random_float(-half, half));
        const int y0 = cy + static_cast<int>(random_float(-half, half));
        if (!(x0 + kBrush < kWidth && y0 + kBrush < kHeight) || x0 < 0 || y0 < 0)
            return;
        ++dabs;
        const float rate = static_cast<float>(kSpeed) * amount;
        for (int r = 0; r < kBrush; ++r) {
            u32* row = layer.data() + static_cast<std::ptrdiff_t>(y0 + r) * kWidth + x0;
            const u32* from = pagePixels.data() + static_cast<std::ptrdiff_t>(y0 + r) * kWidth + x0;
            const u8* b = brush.data() + r * kBrush;
            for (int i = 0; i < kBrush; ++i) {
                const u32 a = row[i] >> 24;
                const auto raised = static_cast<u32>(std::min(255.0f, static_cast<float>(b[i]) * rate + static_cast<float>(a)));
                row[i] = std::min<u32>(raised, kMaxAlpha) << 24 | (from[i] & 0xFFFFFFu);
            }
        }
    };
    random_seed(1);
    long frame = 0;
    int lastX = -1, lastY = -1;
    float share = 0;
    for (auto _ : state) {
        int x = 0, y = 0;
        cursorOfFrame(frame, x, y);
        // The layer's stroke: the first point of a stroke one dab of double strength, then dabs a
        // ninth of the brush apart from the last point towards the cursor while they get closer.
        if (strokeStarts(frame)) {
            dab(x, y, 2 * kFrame);
        } else {
            const float dx = static_cast<float>(x - lastX), dy = static_cast<float>(y - lastY);
            const float d = std::sqrt(dx * dx + dy * dy);
            const float stepX = dx / d * step, stepY = dy / d * step;
            float px = static_cast<float>(lastX) + stepX, py = static_cast<float>(lastY) + stepY;
            for (float previous = d;;) {
                const float left = std::hypot(static_cast<float>(x) - px, static_cast<float>(y) - py);
                if (!(left < previous))
                    break;
                previous = left;
                dab(static_cast<int>(px), static_cast<int>(py), kFrame);
                px += stepX;
                py += stepY;
            }
        }
        // The whole layer to the device.
        aImage::LockedRect locked;
        if (texture.lock(locked, nullptr, false)) {
            for (int row = 0; row < kHeight; ++row)
                std::copy_n(layer.data() + static_cast<std::ptrdiff_t>(row) * kWidth, kWidth,
                    locked.bits + static_cast<std::ptrdiff_t>(row) * locked.pitch);
            texture.unlock();
        }
        // The share counted again.
        float painted = 0;
        for (std::size_t i = 0; i < layer.size(); ++i)
            if ((pagePixels[i] | 0xFF000000u) != kKey)
                painted += static_cast<float>(layer[i] >> 24);
        share = painted / paintable;
        benchmark::DoNotOptimize(share > 1.0f);
        lastX = x;
        lastY = y;
        if (++frame == kCheckedFrames)
            g_bareDabs = dabs;
    }
    checkSameDabs(state);
    state.counters["dabs_per_frame"] = benchmark::Counter(static_cast<double>(dabs), benchmark::Counter::kAvgIterations);
    state.counters["share"] = share;
}
BENCHMARK(BM_BareWholeLayerFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

int main(int argc, char** argv)
{
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    g_scene.reset();
    return 0;
}
