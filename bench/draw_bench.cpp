// Drawing sprites through aImage::draw (colour times global colour, scale, rotation, the blend
// state) against a bare loop that fills the same quads straight into the same batcher. Both
// frames are begun, filled with 10000 small sprites and presented on the offscreen driver; the
// sprites are small so that the software rasteriser's fill does not hide the CPU path.
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/util/a_shell_services.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdlib>
#include <memory>
#include <string>

namespace {

constexpr int kSprites = 10000;

// The application object that images and the graph server look for.
struct Host final : aShellHost {
    std::string name = "bench";
    platform::Rect area{0, 0, 1280, 1024};
    aShellDisplay* display = nullptr;
    const std::string& getName() const override { return name; }
    const platform::Rect& workArea() const override { return area; }
    void setGraphServer(aShellDisplay* d) override { display = d; }
    aShellDisplay* getGraphServer() const override { return display; }
    aAnim* spriteCursor(int&, int&) override { return nullptr; }
};

struct Scene {
    Host host;
    std::unique_ptr<aGraphServer> graphServer;
    aImage sprite;
    Scene()
    {
        setenv("SDL_VIDEODRIVER", "offscreen", 0);
        a_set_shell_host(&host);
        graphServer = std::make_unique<aGraphServer>(1024, 768, false, true, "bench", 0, false, false);
        graphServer->clearColor = 0xFF000000;
        sprite.createBlank(8, 8);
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
