// Frames on the offscreen driver (Mesa's software renderer), each engine path against a bare
// baseline in the same run:
// - 10000 small sprites through aImage::draw (colour times global colour, scale, rotation, the
//   blend state) against a bare loop that fills the same quads straight into the batcher; the
//   sprites are small so that the rasteriser's fill does not hide the CPU path;
// - an empty frame: the graph server's beginScene and endScene against the device's own
//   beginFrame and endFrame;
// - a frame like the sample's (a full-screen background drawn 1:1, opaque and translucent
//   pictures, scaled and rotated ones, particle systems, untextured primitives and text) against
//   the same quads and primitives handed to the device directly, and against the GL calls of
//   one such frame played back on bare GL (gl_frame_replay.h);
// - the demo game's main menu left idle, against the GL calls of one of its frames played back
//   on bare GL.
// Frames report the CPU time of the whole process: the software renderer rasterises on threads
// of its own, and that work is the frame's cost as much as the engine's. They report too the
// allocations a warm frame makes, counted process-wide, so the GL driver's and its threads' are
// in. The played-back frames show how many of those the driver itself makes for the same draws:
// the floor a frame cannot go under on this driver.
#include "offscreen_engine.h"
#include "allocation_count.h"
#include "gl_frame_replay.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_gdi.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/platform/random.h"
#include "ox3k/platform/system_font.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_string_list.h"
#include "play_screen.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/main_menu.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSprites = 10000;

using bench_support::offscreenDisplay;
using bench_support::allocationCount;
using bench_support::startedGraphics;

// The allocations per iteration since `before`, as a counter.
benchmark::Counter allocationsPerFrame(long before)
{
    return benchmark::Counter(static_cast<double>(allocationCount() - before), benchmark::Counter::kAvgIterations);
}

struct Scene {
    aEngine engine{offscreenDisplay()};
    aGraphServer* graphServer = &startedGraphics(engine);
    aImage sprite;
    Scene()
    {
        graphServer->clearColor = 0xFF000000;
        sprite.createBlank(*graphServer, 8, 8);
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

float spriteX(int i) { return static_cast<float>((i * 37) % 960); }
float spriteY(int i) { return static_cast<float>((i * 53) % 704); }

void BM_DrawThroughImage(benchmark::State& state)
{
    Scene& s = scene();
    const aVector2 scale{1.5f, 1.5f};
    const long before = allocationCount();
    for (auto _ : state) {
        s.graphServer->beginScene();
        for (int i = 0; i < kSprites; ++i)
            s.sprite.drawAt(spriteX(i), spriteY(i), 0xFFFFFFFF, &scale, 0.25f);
        s.graphServer->endScene();
    }
    state.counters["allocations_per_frame"] = allocationsPerFrame(before);
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawThroughImage)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Baseline: the same rotated, scaled quads computed inline and handed to the batcher.
void BM_DrawBareQuads(benchmark::State& state)
{
    Scene& s = scene();
    platform::RenderDevice& device = s.graphServer->device();
    const platform::Texture* texture = s.sprite.texture();
    const float c = std::cos(0.25f), sn = std::sin(0.25f);
    for (auto _ : state) {
        s.graphServer->beginScene();
        for (int i = 0; i < kSprites; ++i) {
            const float x = spriteX(i), y = spriteY(i), size = 12.0f, mid = 6.0f;
            platform::Vertex v[4];
            const float cornerX[4] = {0, size, size, 0}, cornerY[4] = {0, 0, size, size};
            for (int k = 0; k < 4; ++k) {
                const float dx = cornerX[k] - mid, dy = cornerY[k] - mid;
                v[k] = {x + mid + dx * c - dy * sn, y + mid + dx * sn + dy * c, cornerX[k] / size, cornerY[k] / size, 0xFFFFFFFF};
            }
            device.drawQuad(texture, v);
        }
        s.graphServer->endScene();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawBareQuads)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// An empty frame through the graph server: begin (clear, frame state), end (presentation).
void BM_EmptyFrame(benchmark::State& state)
{
    Scene& s = scene();
    const long before = allocationCount();
    for (auto _ : state) {
        s.graphServer->beginScene();
        s.graphServer->endScene();
    }
    state.counters["allocations_per_frame"] = allocationsPerFrame(before);
}
BENCHMARK(BM_EmptyFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Baseline: the device's frame alone, cleared to the same colour.
void BM_EmptyFrameBare(benchmark::State& state)
{
    Scene& s = scene();
    platform::RenderDevice& device = s.graphServer->device();
    for (auto _ : state) {
        device.beginFrame(s.graphServer->clearColor);
        device.endFrame();
    }
}
BENCHMARK(BM_EmptyFrameBare)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---------------------------------------------------------------------------------------------
// A frame like the sample's

// A blank picture of the size filled by the pixel function (ARGB of x, y).
template <class Pixel>
void paint(aImage& image, aGraphServer& graph, int width, int height, Pixel pixel)
{
    image.createBlank(graph, width, height);
    aImage::LockedRect locked;
    if (!image.lock(locked, nullptr, false))
        return;
    for (int y = 0; y < height; ++y)
        for (int x = 0; x < width; ++x)
            locked.bits[y * locked.pitch + x] = pixel(x, y);
    image.unlock();
}

struct Sprite {
    const aImage* image;
    float x, y;
    u32 color;
    aVector2 scale;
    float angle;
};

struct SampleScene {
    aImage hall, door, portrait, glow, spark, smoke;
    std::vector<Sprite> sprites;
    std::vector<std::unique_ptr<aParticleSystem>> effects;
    platform::SystemFont* font = nullptr;

    explicit SampleScene(aGraphServer& graph)
    {
        paint(hall, graph, 1024, 768, [](int x, int y) {
            return 0xFF000000u | (static_cast<u32>((x / 64 + y / 64) % 2 ? 0x6A4030 : 0x5A3428) + static_cast<u32>(y / 8));
        });
        paint(door, graph, 128, 192, [](int x, int y) {
            return 0xFF000000u | static_cast<u32>(0x404040 + 0x010101 * ((x / 16) * 4 + y % 7));
        });
        paint(portrait, graph, 96, 128, [](int x, int y) {
            return (x < 4 || y < 4 || x > 91 || y > 123) ? 0xFFD6AC54u : 0xFF305080u + static_cast<u32>(x);
        });
        paint(glow, graph, 64, 64, [](int x, int y) {
            const int dx = x - 32, dy = y - 32, d = 255 - std::min(255, (dx * dx + dy * dy) / 4);
            return static_cast<u32>(d) << 24 | 0xFFE080u;
        });
        paint(spark, graph, 16, 16, [](int x, int y) {
            const int dx = x - 8, dy = y - 8;
            return dx * dx + dy * dy < 49 ? 0xFFFFFFFFu : 0u;
        });
        paint(smoke, graph, 48, 48, [](int x, int y) {
            const int dx = x - 24, dy = y - 24, d = 255 - std::min(255, (dx * dx + dy * dy) / 2);
            return static_cast<u32>(d / 2) << 24 | 0xA0A0A0u;
        });
        const aVector2 one{1, 1}, half{0.5f, 0.5f}, big{1.5f, 1.5f};
        sprites = {
            {&hall, 0, 0, 0xFFFFFFFF, one, 0},
            {&door, 80, 250, 0xFFFFFFFF, one, 0},
            {&door, 280, 250, 0xFFFFFFFF, one, 0},
            {&door, 480, 250, 0xFFC0C0C0, one, 0},
            {&portrait, 680, 300, 0xC0FFFFFF, half, 0.3f},
            {&portrait, 300, 40, 0xFFFFFFFF, one, 0},
            {&glow, 860, 380, 0xFFFFFFFF, one, 0},
            {&glow, 940, 380, 0xFFFF8080, big, 0.1f},
            {&glow, 600, 120, 0x80FFFFFF, one, 0},
        };
        const char* const definitions[2] = {
            "max_particles 300\nfps 60\nemit_per_sec 200\nblend_mode 1\nparticle_life 1 2\nvelocity 10 40\n"
            "gravity -8 8\nsize 1 0.2 0.5\ncolor FFFFE080 00FF3000 0.3 0\nspin 0 3 1\n",
            "max_particles 300\nfps 30\nemitter_type 1\nemitter_size 60 20\nemit_per_sec 150\nblend_mode 0\n"
            "particle_life 2 3\nvelocity 5 25\nsize 0.2 0.6 0.5\ncolor 90606060 00A0A0A0 0.2 0.3\n",
        };
        platform::seedRandom(7);
        for (int i = 0; i < 4; ++i) {
            const std::string text = definitions[i % 2];
            aStringList lines;
            lines.setText(text.data(), static_cast<u32>(text.size()));
            auto system = std::make_unique<aParticleSystem>(lines, "bench.psys", nullptr, "");
            system->setTexture(i % 2 ? &smoke : &spark, nullptr);
            system->fire(160.0f + 200.0f * static_cast<float>(i), 600.0f);
            system->update(5.0f);
            effects.push_back(std::move(system));
        }
        font = graph.font("__system__");
    }
};

struct SampleFrame {
    Scene& base = scene();
    SampleScene sample{*base.graphServer};
};

SampleFrame& sampleFrame()
{
    static SampleFrame s;
    return s;
}

// The untextured part of the frame: panels, outlines, a ring, lines and a maze of cells.
void drawPrimitives(aGDI& gdi)
{
    gdi.color = 0xC0202020;
    gdi.drawRect(0, 700, 1024, 68, true);
    gdi.drawRect(60, 230, 600, 300, true);
    gdi.color = 0xFFFFE080;
    gdi.drawRect(60, 230, 600, 300, false);
    gdi.drawEllipse(760, 220, 120, 150, false);
    gdi.drawRing(120, 720, 14, 14, 120, 720, 22, 22);
    gdi.drawLine(200, 735, 900, 735);
    for (int row = 0; row < 12; ++row) {
        for (int column = 0; column < 16; ++column) {
            gdi.color = (row + column) % 3 ? 0xFF4C8A3C : 0xFF203018;
            gdi.drawRect(884.0f + static_cast<float>(column * 8), 596.0f + static_cast<float>(row * 8), 8, 8, true);
        }
    }
}

// One frame like the sample's through the engine; the device's draw calls in it.
u32 drawSampleFrame(SampleFrame& f, aGDI& gdi)
{
    aGraphServer& graph = *f.base.graphServer;
    graph.beginScene();
    for (const Sprite& sprite : f.sample.sprites)
        sprite.image->drawAt(sprite.x, sprite.y, sprite.color, &sprite.scale, sprite.angle);
    for (const auto& effect : f.sample.effects) {
        effect->update(1.0f / 60.0f);
        effect->render();
    }
    drawPrimitives(gdi);
    if (f.sample.font)
        f.sample.font->draw("The sample's title, in the system font", platform::Rect{200, 708, 700, 730}, 0xFFFFF0D0);
    graph.device().flush();
    const u32 drawCalls = graph.device().drawCalls();
    graph.endScene();
    return drawCalls;
}

void BM_SampleFrame(benchmark::State& state)
{
    SampleFrame& f = sampleFrame();
    aGDI gdi(f.base.graphServer);
    u32 drawCalls = 0;
    const long before = allocationCount();
    for (auto _ : state)
        drawCalls = drawSampleFrame(f, gdi);
    state.counters["allocations_per_frame"] = allocationsPerFrame(before);
    state.counters["draw_calls"] = drawCalls;
}
BENCHMARK(BM_SampleFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Baseline: the same quads computed once and handed to the device each frame, the particles
// as they are (not stepped), the primitives straight to the device, the same text.
void BM_SampleFrameBare(benchmark::State& state)
{
    SampleFrame& f = sampleFrame();
    aGraphServer& graph = *f.base.graphServer;
    platform::RenderDevice& device = graph.device();
    struct Quad {
        const platform::Texture* texture;
        platform::Vertex corners[4];
    };
    std::vector<Quad> quads;
    for (const Sprite& sprite : f.sample.sprites) {
        Quad q{sprite.image->texture(), {}};
        const aVector2 centre{0.5f * sprite.image->width() * sprite.scale.x, 0.5f * sprite.image->height() * sprite.scale.y};
        aImage::spriteQuad(0, 0, sprite.image->width(), sprite.image->height(), sprite.image->textureWidth(),
            sprite.image->textureHeight(), sprite.scale, centre, sprite.angle, {sprite.x, sprite.y}, sprite.color,
            q.corners);
        quads.push_back(q);
    }
    std::vector<std::vector<platform::Vertex>> particleQuads;
    for (const auto& effect : f.sample.effects) {
        std::vector<platform::Vertex> corners;
        const float hw = effect->sourceRect().width / 2.0f, hh = effect->sourceRect().height / 2.0f;
        for (const aParticleSystem::Particle* p = effect->liveParticles(); p; p = p->next) {
            const float x0 = p->x - hw * p->size, x1 = p->x + hw * p->size;
            const float y0 = p->y - hh * p->size, y1 = p->y + hh * p->size;
            corners.insert(corners.end(), {{x0, y0, 0, 0, 0x80FFFFFF}, {x1, y0, 1, 0, 0x80FFFFFF},
                {x1, y1, 1, 1, 0x80FFFFFF}, {x0, y1, 0, 1, 0x80FFFFFF}});
        }
        particleQuads.push_back(std::move(corners));
    }
    const auto rect = [&device](float x, float y, float w, float h, u32 color) {
        const platform::Vertex v[4] = {{x, y, 0, 0, color}, {x + w, y, 0, 0, color}, {x, y + h, 0, 0, color},
            {x + w, y + h, 0, 0, color}};
        device.drawPrimitive(platform::PrimitiveType::TriangleStrip, v, 4);
    };
    u32 drawCalls = 0;
    for (auto _ : state) {
        device.beginFrame(graph.clearColor);
        for (const Quad& q : quads)
            device.drawQuad(q.texture, q.corners);
        for (std::size_t i = 0; i < particleQuads.size(); ++i) {
            device.setBlendFunc(i % 2 ? platform::BlendFunc::Alpha : platform::BlendFunc::Additive);
            const platform::Texture* texture = f.sample.effects[i]->texture()->texture();
            for (std::size_t k = 0; k + 4 <= particleQuads[i].size(); k += 4)
                device.drawQuad(texture, &particleQuads[i][k]);
        }
        device.setBlendFunc(platform::BlendFunc::Alpha);
        rect(0, 700, 1024, 68, 0xC0202020);
        rect(60, 230, 600, 300, 0xC0202020);
        for (int row = 0; row < 12; ++row)
            for (int column = 0; column < 16; ++column)
                rect(884.0f + static_cast<float>(column * 8), 596.0f + static_cast<float>(row * 8), 8, 8,
                    (row + column) % 3 ? 0xFF4C8A3C : 0xFF203018);
        if (f.sample.font)
            f.sample.font->draw("The sample's title, in the system font", platform::Rect{200, 708, 700, 730}, 0xFFFFF0D0);
        device.flush();
        drawCalls = device.drawCalls();
        device.endFrame();
    }
    state.counters["draw_calls"] = drawCalls;
}
BENCHMARK(BM_SampleFrameBare)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Baseline: the GL calls of one warm engine frame like the sample's, played back on bare GL with
// no engine (the same clears, state changes, draws and presentation on the same context): what
// the driver itself needs for the same draws. Argument 0 draws from vertices already in a
// buffer; 1 sends them again as the engine's frame did.
// Records the GL calls of one warm frame (after three to warm it) and plays them back in the
// benchmark's loop: state.range(0) 0 draws from vertices already in a buffer, 1 sends them again
// as the engine's frame did.
template <class Frame>
void replayFrame(benchmark::State& state, Frame&& frame)
{
    for (int i = 0; i < 3; ++i)
        frame();
    bench_support::GlFrameReplay replay;
    if (!replay.record(frame)) {
        state.SkipWithError(replay.failure().c_str());
        return;
    }
    const bool uploads = state.range(0) != 0;
    for (int i = 0; i < 3; ++i)
        replay.play(uploads);
    const long before = allocationCount();
    for (auto _ : state)
        replay.play(uploads);
    state.counters["allocations_per_frame"] = allocationsPerFrame(before);
    state.counters["draw_calls"] = static_cast<double>(replay.draws());
}

void BM_SampleFrameGlReplay(benchmark::State& state)
{
    SampleFrame& f = sampleFrame();
    aGDI gdi(f.base.graphServer);
    replayFrame(state, [&] { drawSampleFrame(f, gdi); });
}
BENCHMARK(BM_SampleFrameGlReplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// ---------------------------------------------------------------------------------------------
// The game's main menu, idle

// The demo game's main menu as the game shows it with nobody touching it (the GUI's update and
// render, the title particles over its background, the looping waves), read from the game's
// home folder in the build tree, ambient sounds off (the platform has no sound).
struct MenuScreen {
    Scene& base = scene();
    aEngine& engine = base.engine;
    GUI::Server& gui = startGui();
    CResManager hub{engine};
    CDialogServices services{gui, hub, nullptr};
    CGameIni settings;
    std::string folder = (std::filesystem::temp_directory_path() / "ox3k_draw_bench_profiles/").string();
    ProfilesManager profiles{"Cindrel", folder, folder};
    std::unique_ptr<MainMenuScreen> screen;
    std::unique_ptr<GUI::Subscriber> particlesHook;

    MenuScreen()
    {
        game_testing::loadPlayScreenResources(engine, CINDREL_HOME);
        engine.images()->LoadList("images:Particles/_images.list", "Particles");
        hub.GetParticleManager().LoadList("particles:_particles.list", "");
        settings.Ambient = false;
        screen = std::make_unique<MainMenuScreen>(services, settings, profiles);
        screen->mainMenu.LoadAmbientSounds();
        game_testing::readPlayScreenScripts(gui);
        if (GUI::Widget* loading = gui.GetRoot()->GetChild("LoadingScreen", true))
            loading->SetVisible(false);
        screen->Create();
        screen->mainMenu.SetUserName("Ann Lee");
        if (GUI::Widget* background = screen->mainMenu.GetBackground()) {
            background->SetNotifyRender(true);
            particlesHook = GUI::bindMember(this, &MenuScreen::drawParticles);
            background->SubscribeEvent("EndRender", particlesHook.get());
        }
        screen->mainMenu.Show();
    }
    bool drawParticles(const GUI::EventArgs&)
    {
        screen->mainMenu.DrawTitleParticles();
        return true;
    }
    GUI::Server& startGui()
    {
        engine.startResources();
        return engine.startGui();
    }

    // A frame: the update by dt (none: the same picture again), then the drawing.
    void frame(float dt)
    {
        if (dt > 0)
            screen->Update(dt);
        aGraphServer& graph = *base.graphServer;
        graph.beginScene();
        screen->Draw();
        graph.endScene();
    }
};

MenuScreen& menuScreen()
{
    static MenuScreen m;
    return m;
}

// Argument 1: each frame steps the menu by 1/60 s (its particles move, its waves play and send
// their pictures); 0: the same frame drawn again, the draws the replay below plays.
void BM_MenuFrame(benchmark::State& state)
{
    MenuScreen& m = menuScreen();
    const float dt = state.range(0) ? 1.0f / 60 : 0.0f;
    for (int i = 0; i < 60; ++i)
        m.frame(1.0f / 60);
    const long before = allocationCount();
    for (auto _ : state)
        m.frame(dt);
    state.counters["allocations_per_frame"] = allocationsPerFrame(before);
    state.counters["draw_calls"] = m.base.graphServer->device().drawCalls();
}
BENCHMARK(BM_MenuFrame)->Arg(1)->Arg(0)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Baseline: the GL calls of one warm menu frame played back on bare GL (see the sample's).
void BM_MenuFrameGlReplay(benchmark::State& state)
{
    MenuScreen& m = menuScreen();
    for (int i = 0; i < 3; ++i)
        m.frame(1.0f / 60);
    replayFrame(state, [&] { m.frame(0); });
}
BENCHMARK(BM_MenuFrameGlReplay)->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
