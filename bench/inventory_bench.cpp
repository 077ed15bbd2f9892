// The personage's inventory strip: 60 items on the demo game's panel
// (its "InventoryArea" gives three cells), scrolled to the middle with a slide in progress, so
// that every frame lays the strip out again (the positions of the items sliding through and
// the panel's arrows) and draws it (each icon cut to its column, then the panel's shadow). The
// baseline draws the icons that show, where the strip puts them, with the same graph server
// calls (each icon's clip, the icon, the clip put back, the shadow) and nothing of the strip's
// own.
// Each icon is a picture of its own, every third one wider than its column.
//
// Two pairs. Whole frames on the offscreen driver (begin, the drawing, the batch flushed, end),
// reporting the CPU time of the whole process as the other drawing benchmarks do: what the
// strip weighs in a frame, where the driver's work dominates. And the drawing alone into an
// open frame on the null video system, whose device only batches (the frame ended and begun
// again out of the timing every 1024 iterations): the strip's work against the bare
// submission on the CPU side, where the strip's own cost shows. Each reports the allocations
// of a warm iteration.
#include "allocation_count.h"
#include "image_writer.h"
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/render_device.h"
#include "ox3k/util/a_file.h"
#include "play_screen.h"
#include "spygame/base/res_manager.h"
#include "spygame/base/save_container.h"
#include "spygame/interface/spy_game_panel.h"
#include "spygame/model/inventory.h"
#include "spygame/scene/spy_item.h"
#include "spygame/scene/spy_item_manager.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <utility>
#include <string>
#include <vector>

namespace {

constexpr int kItems = 60;
// The scroll index in the middle of the strip, and the slide: a scroll to the right on its way
// back to rest, so the item leaving on the left is laid out and drawn too.
constexpr u32 kMiddle = 29;
constexpr float kSlide = 20.5f;
constexpr int kRestartEvery = 1024;

// The game's home folder, filled by the cindrel_demo_data target.
const std::string kHome = CINDREL_HOME;

void writeFile(const std::string& path, const std::string& bytes)
{
    std::filesystem::create_directories(std::filesystem::path(path).parent_path());
    std::ofstream(path, std::ios::binary) << bytes;
}

std::string picture(int width, int height, u32 argb)
{
    const std::vector<u32> pixels(static_cast<std::size_t>(width * height), argb);
    return ox3k_tools::encodePng(width, height, pixels.data());
}

// One icon the baseline draws: its picture, where, and the clip it is drawn under.
struct BareIcon {
    const aImage* image = nullptr;
    aVector2 position;
    aRect16 clip;
};

// The room the saved references resolve in.
class Hall final : public CRoomItemLookup {
public:
    explicit Hall(CSpyItemManager& items) : m_items(items) {}
    bool RoomHasItem(const std::string& room, const std::string& item) const override
    {
        return room == "Hall" && m_items.GetItem(item) != nullptr;
    }
    CSpyItem* GetRoomItem(const std::string& room, const std::string& item) override
    {
        return room == "Hall" ? m_items.GetItem(item) : nullptr;
    }

private:
    CSpyItemManager& m_items;
};

struct Strip {
    explicit Strip(aEngine::Platform platform)
        : engine(std::move(platform))
    {
        graph.clearColor = 0xFF000000;
        game_testing::loadPlayScreenResources(engine, kHome);
        game_testing::readPlayScreenScripts(*gui);
        panel.Create();
        panel.Show();

        const std::string images = folder + "/images/";
        std::string objects, itemsIni;
        for (int i = 0; i < kItems; ++i) {
            const std::string name = "icon" + std::to_string(i);
            writeFile(images + name + ".png", picture(i % 3 == 0 ? 52 : 36, 48, 0xFF406080 + static_cast<u32>(i) * 0x030201));
            hub.GetImageManager()->LoadFile(images, name + ".png 8888 8888", "Hall");
            objects += "[o" + std::to_string(i) + "]\nClass=image\nImage=" + name + "\nX=0\nY=0\n";
            itemsIni += "[I" + std::to_string(i) + "]\nObject=o" + std::to_string(i) + "\nIsQuestItem=Inventory\n";
        }
        writeFile(images + "Inventory_shadow.png", picture(135, 8, 0x60000000));
        // The demo game may bring a shadow of its own; this one stands in while it does not.
        if (!hub.GetImageManager()->HasImage("Inventory_shadow", "GamePanel"))
            hub.GetImageManager()->LoadFile(images, "Inventory_shadow.png 8888 8888", "GamePanel");
        writeFile(folder + "/Hall/objects.ini", objects);
        writeFile(folder + "/Hall/items.ini", itemsIni);
        items.CreateItems(&hall, "Hall", folder + "/Hall/", folder + "/none/", folder + "/Hall/objects.ini");
        items.ResolveAll();
        if (items.GetCount() != static_cast<std::size_t>(kItems)) {
            std::fprintf(stderr, "the items did not load (%zu)\n", items.GetCount());
            std::exit(1);
        }

        inventory.Init("Orvek", &panel, &hall, nullptr, &graph, hub.GetImageManager());
        for (int i = 0; i < kItems; ++i)
            inventory.AddItem(items.GetAt(static_cast<std::size_t>(i)));
        // Into the middle, sliding, as a saved game would have it.
        std::vector<u8> record;
        aByteWriter out(record);
        out.writeU32(kItems);
        out.writeU32(kItems);
        for (int i = 0; i < kItems; ++i)
            out.writeString("Hall:I" + std::to_string(i));
        out.writeU32(kMiddle);
        out.writeFloat(kSlide);
        SaveLoadSystem system;
        aByteReader in(record.data(), record.size());
        const CInventoryStrip& strip = inventory.GetStrip();
        if (!inventory.LoadSelf(system, in) || strip.GetScrollIndex() != kMiddle || strip.GetScrollOffset() != kSlide) {
            std::fprintf(stderr, "the strip did not scroll to the middle\n");
            std::exit(1);
        }

        const aRect16 area = inventory.GetInventoryArea();
        for (std::size_t i = strip.GetFirstDrawn(); i < strip.GetEndDrawn(); ++i) {
            const CSpyItem* item = inventory.GetItems()[i];
            const aVector2 at = item->GetPosition();
            const aRect16 column{static_cast<i16>(at.x), area.y, 39, area.height};
            const aRect16 clip = area.intersect(column);
            // An icon whose column lies outside the area shows nothing.
            if (clip.width != 0 && clip.height != 0)
                bare.push_back({hub.GetImageManager()->GetImage("icon" + item->GetName().substr(1), "Hall"), at, clip});
        }
        shadow = hub.GetImageManager()->GetImage("Inventory_shadow", "GamePanel");
        // Warm: the textures on the device and the driver's buffers grown.
        for (int i = 0; i < 60; ++i) {
            graph.beginScene();
            drawStrip();
            drawBare();
            graph.endScene();
        }
    }
    // The panel goes before the GUI, which the engine stops as it goes last.
    ~Strip()
    {
        file_closeArchives();
        std::filesystem::remove_all(folder);
    }

    // The strip's frame: laid out (it slides) and drawn.
    void drawStrip()
    {
        inventory.Layout();
        inventory.Draw();
    }
    // The same pictures with the same calls, nothing laid out.
    void drawBare()
    {
        const aRect16 kept = graph.getViewport();
        const aVector2 unscaled{1, 1};
        for (const BareIcon& icon : bare) {
            graph.setViewport(icon.clip);
            icon.image->drawAt(icon.position, 0xFFFFFFFF, &unscaled, 0);
        }
        graph.setViewport(kept);
        shadow->drawAt(inventory.GetInventoryArea().x, inventory.GetInventoryArea().y);
    }

    std::string folder = (std::filesystem::temp_directory_path()
                             / ("inventory_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                             .string();
    aEngine engine;
    aGraphServer& graph = bench_support::startedGraphics(engine);
    GUI::Server* gui = &startResourcesAndGui(engine);
    CResManager hub{engine};
    CDialogServices services{*gui, hub, nullptr};
    CMarnothDialogSpyGamePanel panel{services};
    CSceneServices sceneServices{hub, graph, nullptr, 6};
    CSpyItemManager items{sceneServices};
    Hall hall{items};
    CPersonageInventory inventory;
    std::vector<BareIcon> bare;
    const aImage* shadow = nullptr;

private:
    static GUI::Server& startResourcesAndGui(aEngine& e)
    {
        e.startResources();
        return e.startGui();
    }
};

// On the offscreen driver (OpenGL through Mesa's software renderer), and on the null video
// system, whose device only batches: the work on the CPU side alone.
Strip& offscreen()
{
    static Strip s{bench_support::offscreenDisplay()};
    return s;
}
Strip& headless()
{
    static Strip s{aEngine::nullPlatform()};
    return s;
}

template <class Draw>
void frames(benchmark::State& state, Strip& s, Draw draw)
{
    platform::RenderDevice& device = s.graph.device();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        s.graph.beginScene();
        draw(s);
        device.flush();
        s.graph.endScene();
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["icons"] = static_cast<double>(s.bare.size());
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

template <class Draw>
void drawing(benchmark::State& state, Strip& s, Draw draw)
{
    platform::RenderDevice& device = s.graph.device();
    long allocations = 0, n = 0, calls = 0;
    s.graph.beginScene();
    for (auto _ : state) {
        if (++n % kRestartEvery == 0) {
            state.PauseTiming();
            s.graph.endScene();
            s.graph.beginScene();
            state.ResumeTiming();
        }
        const long before = bench_support::allocationCount();
        const u32 callsBefore = device.drawCalls();
        draw(s);
        device.flush();
        calls += device.drawCalls() - callsBefore;
        allocations += bench_support::allocationCount() - before;
    }
    s.graph.endScene();
    state.counters["draw_calls"] = benchmark::Counter(static_cast<double>(calls), benchmark::Counter::kAvgIterations);
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_InventoryFrame(benchmark::State& state) { frames(state, offscreen(), [](Strip& s) { s.drawStrip(); }); }
BENCHMARK(BM_InventoryFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_BareIconsFrame(benchmark::State& state) { frames(state, offscreen(), [](Strip& s) { s.drawBare(); }); }
BENCHMARK(BM_BareIconsFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

void BM_InventoryDraw(benchmark::State& state) { drawing(state, headless(), [](Strip& s) { s.drawStrip(); }); }
BENCHMARK(BM_InventoryDraw)->Unit(benchmark::kNanosecond);

void BM_BareIconsDraw(benchmark::State& state) { drawing(state, headless(), [](Strip& s) { s.drawBare(); }); }
BENCHMARK(BM_BareIconsDraw)->Unit(benchmark::kNanosecond);

} // namespace

BENCHMARK_MAIN();
