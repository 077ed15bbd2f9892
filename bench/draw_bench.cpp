// Drawing sprites through aImage::draw (colour times global colour, scale, rotation, the blend
// state) against a bare loop that fills the same quads straight into the same batcher. Both
// frames are begun, filled with 10000 small sprites and presented on the offscreen driver; the
// sprites are small so that the software rasteriser's fill does not hide the CPU path.
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/platform/video_system.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>

namespace {

constexpr int kSprites = 10000;

using bench_support::offscreenDisplay;
using bench_support::startedGraphics;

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
    for (auto _ : state) {
        s.graphServer->beginScene();
        for (int i = 0; i < kSprites; ++i)
            s.sprite.drawAt(spriteX(i), spriteY(i), 0xFFFFFFFF, &scale, 0.25f);
        s.graphServer->endScene();
    }
    state.SetItemsProcessed(state.iterations() * kSprites);
}
BENCHMARK(BM_DrawThroughImage)->Unit(benchmark::kMillisecond);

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
BENCHMARK(BM_DrawBareQuads)->Unit(benchmark::kMillisecond);

} // namespace

BENCHMARK_MAIN();
