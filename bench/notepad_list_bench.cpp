// The find list of the panel's notepad drawn once per frame (CFindListView::Draw: the bullet,
// the line's text and the strokes of found groups, for lists of 5 and 20 groups) against the
// bare draw of the same bullets, texts and strokes straight through the font and the primitive
// drawer, and against the list laid out anew every frame (what each frame cost before the lines
// kept their layout). A warm frame allocates nothing (the "allocs" counter).
#include "allocation_count.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_font.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_static_text.h"
#include "ox3k/util/a_locale.h"
#include "image_writer.h"
#include "spygame/interface/find_list_view.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <memory>
#include <string>
#include <vector>

namespace {

// A font of 8 x 12 blocks for every letter, a dash and a blank, in a folder of its own.
struct FontFolder {
    FontFolder()
    {
        folder = (std::filesystem::temp_directory_path()
                     / ("notepad_list_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                     .string()
            + "/";
        std::filesystem::create_directories(folder);
        std::vector<u32> atlas(32 * 12, 0);
        for (int y = 0; y < 12; ++y)
            for (int x = 0; x < 8; ++x)
                atlas[static_cast<std::size_t>(y * 32 + x)] = 0xFFFFFFFF;
        for (int x = 10; x < 18; ++x)
            atlas[static_cast<std::size_t>(6 * 32 + x)] = 0xFFFFFFFF;
        std::ofstream(folder + "atlas.png", std::ios::binary) << ox3k_tools::encodePng(32, 12, atlas.data());
        std::string ini = "[General]\nFormat16 = 8888\nFormat32 = 8888\nTexture = atlas.png\nCharSpacing = 1\n[Charlist]\n"
                          "20 = 20 0 4 12 0 0\n2d = 10 0 8 12 0 0\n";
        for (int c = 'a'; c <= 'z'; ++c) {
            char line[32];
            std::snprintf(line, sizeof line, "%x = 0 0 8 12 0 0\n", c);
            ini += line;
        }
        std::ofstream(folder + "font.ini", std::ios::binary) << ini;
    }
    ~FontFolder() { std::filesystem::remove_all(folder); }
    std::string folder;
};

struct Notepad {
    FontFolder files;
    aEngine engine{aEngine::nullPlatform()};
    GUI::Server* gui = nullptr;
    std::unique_ptr<aFont> font;
    std::unique_ptr<aGDI> gdi;
    std::unique_ptr<GUI::StaticText> style;
    CStrikeHeights strikes;

    Notepad()
    {
        aEngine::Graphics graphics;
        graphics.width = 1024;
        graphics.height = 768;
        engine.startGraphics(graphics);
        gui = &engine.startGui();
        font = std::make_unique<aFont>(*engine.graph(), files.folder + "font.ini");
        gdi = std::make_unique<aGDI>(engine.graph());
        style = std::make_unique<GUI::StaticText>("text");
        style->SetHost(gui);
        style->SetFont(font.get());
        style->SetFontSize(1);
        style->SetLineSpacing(2);
        style->SetSize(300, 120);
        std::string table;
        for (int i = 0; i < 20; ++i)
            table += "group" + std::string(1, static_cast<char>('a' + i)) + "_1 = \"the things of a kind\"\n"
                + "group" + std::string(1, static_cast<char>('a' + i)) + "_2 = \"two things of a kind\"\n";
        engine.locale().parseText(table.c_str(), static_cast<u32>(table.size()), "bench.txt", "room");
    }
    ~Notepad()
    {
        style.reset();
        engine.stopGui();
    }

    CFindListView::Context context() { return {gui, &engine.locale(), gdi.get(), &strikes}; }
};

Notepad& notepad()
{
    static Notepad instance;
    return instance;
}

// n groups, every other one found.
std::vector<CFindItemsGroup> groups(int n)
{
    std::vector<CFindItemsGroup> list;
    for (int i = 0; i < n; ++i)
        list.push_back({"group" + std::string(1, static_cast<char>('a' + i)), {{"x", 0}, {"y", 0}}, static_cast<u16>(i % 2 ? 2 : 0)});
    return list;
}

void frame(benchmark::State& state, bool layOutEachFrame)
{
    Notepad& pad = notepad();
    const std::vector<CFindItemsGroup> list = groups(static_cast<int>(state.range(0)));
    CFindListView view;
    aGraphServer& graph = *pad.engine.graph();
    const auto draw = [&] {
        if (layOutEachFrame)
            view.ClearLines();
        graph.beginScene();
        view.Draw(pad.context(), *pad.style, "room", list, 16, 300);
        graph.endScene();
    };
    draw();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        draw();
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

void BM_NotepadListFrame(benchmark::State& state) { frame(state, false); }
BENCHMARK(BM_NotepadListFrame)->Arg(5)->Arg(20);

void BM_NotepadListLaidOutEachFrame(benchmark::State& state) { frame(state, true); }
BENCHMARK(BM_NotepadListLaidOutEachFrame)->Arg(5)->Arg(20);

// The bare draw: the same bullets, one-line texts and strokes, straight through the font and
// the primitive drawer, nothing looked up or measured.
void BM_BareListDraw(benchmark::State& state)
{
    Notepad& pad = notepad();
    const int n = static_cast<int>(state.range(0));
    std::vector<std::u16string> texts;
    for (int i = 0; i < n; ++i)
        texts.push_back(i % 2 ? u"two things of a kind" : u"the things of a kind");
    aGraphServer& graph = *pad.engine.graph();
    for (auto _ : state) {
        graph.beginScene();
        float y = 300;
        pad.font->setScale(1);
        pad.font->color = 0xFFFFFFFF;
        pad.gdi->color = 0xFF000000;
        for (int i = 0; i < n; ++i) {
            pad.font->drawText(16, y, u"- ", aFont::kWholePixels);
            pad.font->drawText(30, y, texts[static_cast<std::size_t>(i)], aFont::kWholePixels);
            if (i % 2 == 0)
                pad.gdi->drawLine(16, y + 6, 316, y + 6);
            y += 15;
        }
        graph.endScene();
    }
}
BENCHMARK(BM_BareListDraw)->Arg(5)->Arg(20);

} // namespace

BENCHMARK_MAIN();
