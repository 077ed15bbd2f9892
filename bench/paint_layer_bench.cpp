// The paint layer: a 1024 x 768 layer painted at 1000 dabs per second of game time, one 60 Hz
// frame per iteration (some 17 dabs along a moving stroke, then the changed region uploaded once
// to the offscreen driver's texture), against a bare loop that does the same pixel work (the
// same brush, the same dab corners, alpha raised to the cap, colours copied, the painted share
// summed) on a plain buffer with nothing sent to a device. The brush is 64 x 64 with a round
// soft edge; the page a 1024 x 768 picture with a key-coloured border.
// Frames report the CPU time of the whole process (the software renderer may take the upload
// on threads of its own) and the dabs the layer placed, counted by the layer itself; a run whose
// count differs from the dabs its cursor script calls for fails, since it would not measure the
// work it names.
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_random.h"
#include "spygame/scene/room_funcs.h"
#include "spygame/toolkit/paint_layer.h"

#include <benchmark/benchmark.h>

#include <algorithm>
#include <cmath>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kWidth = 1024;
constexpr int kHeight = 768;
constexpr int kBrush = 64;
constexpr float kFrame = 1.0f / 60.0f;
constexpr u32 kKey = 0xFF000000;
constexpr u8 kMaxAlpha = 230;
constexpr float kSpeed = 40;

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

// The cursor of frame i: a zigzag over the page, 60 pixels per frame, so that the brush's step
// of a third of its sixth (3.6 pixels) places about 17 dabs a frame.
void cursorOfFrame(long i, int& x, int& y)
{
    const long perRow = (kWidth - 2 * kBrush) / 60;
    const long row = (i / perRow) % 10;
    const long column = i % perRow;
    x = static_cast<int>(kBrush + (row % 2 == 0 ? column : perRow - 1 - column) * 60);
    y = static_cast<int>(kBrush + row * 60);
}

struct Page {
    aEngine engine{bench_support::offscreenDisplay()};
    aGraphServer& graph = bench_support::startedGraphics(engine);
    aInputServer input{nullptr, &graph};
    aVector2 offset{0, 0};
    aVector2 scale{1, 1};
    cRoomTransform transform{&offset, &scale};
    aImage source;
    aImage brush;

    Page()
    {
        source.createBlank(graph, kWidth, kHeight);
        brush.createBlank(graph, kBrush, kBrush);
        aImage::LockedRect locked;
        source.lock(locked, nullptr, false);
        for (int y = 0; y < kHeight; ++y)
            for (int x = 0; x < kWidth; ++x)
                locked.bits[y * locked.pitch + x] = pagePixel(x, y);
        source.unlock();
        brush.lock(locked, nullptr, false);
        for (int y = 0; y < kBrush; ++y)
            for (int x = 0; x < kBrush; ++x)
                locked.bits[y * locked.pitch + x] = static_cast<u32>(brushAlpha(x, y)) << 24 | 0xFFFFFFu;
        brush.unlock();
    }
};

Page& page()
{
    static Page instance;
    return instance;
}

void BM_PaintLayerFrame(benchmark::State& state)
{
    Page& p = page();
    cPaintLayer layer(p.graph, p.input, p.transform);
    layer.Init(p.source, p.brush, {0, 0}, kKey, kMaxAlpha, kSpeed);
    layer.SetSize(aRect16{0, 0, kWidth, kHeight});
    layer.Reset();
    random_seed(1);
    const u32 uploadsBefore = layer.GetLayer().texture()->uploadCount();
    const u32 dabsBefore = layer.GetDabCount();
    long frame = 0, scripted = 0;
    int lastX = 0, lastY = 0;
    for (auto _ : state) {
        int x = 0, y = 0;
        cursorOfFrame(frame, x, y);
        // A new row of the zigzag is a new stroke.
        const bool jump = frame > 0 && std::abs(x - lastX) + std::abs(y - lastY) > 60;
        p.input.buttonStates[0] = frame == 0 || jump ? 2 : 3;
        if (jump)
            layer.EndStroke();
        p.input.mouseX = x - lastX;
        p.input.mouseY = y - lastY + 1;
        p.input.cursorX = x;
        p.input.cursorY = y;
        const float before = layer.GetPainted();
        benchmark::DoNotOptimize(layer.Update(kFrame));
        benchmark::DoNotOptimize(layer.GetPainted() - before);
        // 17 dabs a frame: 3.6-pixel steps over 60 pixels; one where a stroke starts.
        scripted += jump || frame == 0 ? 1 : 17;
        lastX = x;
        lastY = y;
        ++frame;
    }
    const long counted = static_cast<long>(layer.GetDabCount() - dabsBefore);
    if (counted != scripted) {
        static std::string error;
        error = "the layer placed " + std::to_string(counted) + " dabs where the script calls for "
            + std::to_string(scripted);
        state.SkipWithError(error.c_str());
    }
    state.counters["dabs_per_frame"] = benchmark::Counter(static_cast<double>(counted), benchmark::Counter::kAvgIterations);
    state.counters["uploads_per_frame"] = benchmark::Counter(
        static_cast<double>(layer.GetLayer().texture()->uploadCount() - uploadsBefore), benchmark::Counter::kAvgIterations);
    state.counters["share"] = layer.GetPaintedFraction();
}
BENCHMARK(BM_PaintLayerFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

// The bare baseline: the same dabs of the same brush at the same corners on a plain buffer.
void BM_BareDabsFrame(benchmark::State& state)
{
    std::vector<u32> pagePixels(static_cast<std::size_t>(kWidth) * kHeight);
    for (int y = 0; y < kHeight; ++y)
        for (int x = 0; x < kWidth; ++x)
            pagePixels[static_cast<std::size_t>(y) * kWidth + static_cast<std::size_t>(x)] = pagePixel(x, y);
    std::vector<u8> brush(kBrush * kBrush);
    for (int y = 0; y < kBrush; ++y)
        for (int x = 0; x < kBrush; ++x)
            brush[static_cast<std::size_t>(y * kBrush + x)] = brushAlpha(x, y);
    std::vector<u32> layer(pagePixels.size());
    for (std::size_t i = 0; i < layer.size(); ++i)
        layer[i] = pagePixels[i] & 0xFFFFFFu;
    const float half = kBrush / 6.0f, step = half / 3;
    random_seed(1);
    float painted = 0;
    long frame = 0;
    float lastX = 0, lastY = 0;
    const auto dab = [&](int cx, int cy, float amount) {
        const int x0 = cx + static_cast<int>(random_float(-half, half));
        const int y0 = cy + static_cast<int>(random_float(-half, half));
        if (x0 < 0 || y0 < 0 || x0 + kBrush >= kWidth || y0 + kBrush >= kHeight)
            return;
        const float rate = kSpeed * amount;
        for (int r = 0; r < kBrush; ++r) {
            u32* row = layer.data() + static_cast<std::ptrdiff_t>(y0 + r) * kWidth + x0;
            const u32* from = pagePixels.data() + static_cast<std::ptrdiff_t>(y0 + r) * kWidth + x0;
            const u8* b = brush.data() + r * kBrush;
            for (int i = 0; i < kBrush; ++i) {
                const u32 a = row[i] >> 24;
                const u32 raised = static_cast<u32>(std::min(255.0f, static_cast<float>(b[i]) * rate + static_cast<float>(a)));
                const u32 next = std::min<u32>(raised, kMaxAlpha);
                if ((from[i] | 0xFF000000u) != kKey)
                    painted += static_cast<float>(static_cast<int>(next) - static_cast<int>(a));
                row[i] = next << 24 | (from[i] & 0xFFFFFFu);
            }
        }
    };
    for (auto _ : state) {
        int x = 0, y = 0;
        cursorOfFrame(frame, x, y);
        const bool jump = frame == 0 || std::abs(static_cast<float>(x) - lastX) + std::abs(static_cast<float>(y) - lastY) > 60;
        if (jump) {
            dab(x, y, 2 * kFrame);
        } else {
            const float dx = static_cast<float>(x) - lastX, dy = static_cast<float>(y) - lastY;
            const float d = std::sqrt(dx * dx + dy * dy);
            for (int k = 1; k <= 17; ++k)
                dab(static_cast<int>(lastX + dx / d * step * static_cast<float>(k)),
                    static_cast<int>(lastY + dy / d * step * static_cast<float>(k)), kFrame);
        }
        benchmark::DoNotOptimize(layer.data());
        benchmark::DoNotOptimize(painted);
        lastX = static_cast<float>(x);
        lastY = static_cast<float>(y);
        ++frame;
    }
}
BENCHMARK(BM_BareDabsFrame)->Unit(benchmark::kMicrosecond)->MeasureProcessCPUTime();

} // namespace

BENCHMARK_MAIN();
