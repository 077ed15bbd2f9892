// Particle systems: a frame that steps and draws 10 systems of 1000 live particles each (every
// system a running emitter held at the cap, so dead particles are replaced at every step) on the
// offscreen driver, against a bare loop that hands the same number of quads straight to the
// batcher. The frame reports its draw calls (one per system) and the live particles it drew.
// The same frame with 10 systems that share one state (the same picture and blend), which join
// one run, against the bare loop that hands their quads over as one run. The simulation alone is
// measured too, without a device.
// Frames report the CPU time of the whole process: the software renderer rasterises on threads
// of its own, and that work is the frame's cost as much as the engine's.
#include "offscreen_engine.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image.h"
#include "ox3k/gfx/a_particles.h"
#include "ox3k/platform/random.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_string_list.h"

#include <benchmark/benchmark.h>

#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr int kSystems = 10;
constexpr float kFrame = 1.0f / 60.0f;

using bench_support::offscreenDisplay;
using bench_support::startedGraphics;

// Sparks and smoke in turn: small additive dots and larger alpha-blended puffs.
const char* const kDefinitions[2] = {
    "max_particles 1000\nfps 60\nemit_per_sec 400\nblend_mode 1\nparticle_life 4 6\nvelocity 10 40\n"
    "wind -5 5\ngravity -8 8\nsize 1 0.2 0.5\ncolor FFFFE080 00FF3000 0.3 0\nspin 0 3 1\n",
    "max_particles 1000\nfps 30\nemitter_type 1\nemitter_size 60 20\nemit_per_sec 400\nblend_mode 0\n"
    "particle_life 4 6\nvelocity 5 25\nradial_acc 2 4\nsize 0.2 0.6 0.5\ncolor 90606060 00A0A0A0 0.2 0.3\n",
};

// Sparks and smoke in turn; with sparksOnly, sparks all (one state for every system).
std::vector<std::unique_ptr<aParticleSystem>> makeSystems(const aImage* spark, const aImage* smoke,
    bool sparksOnly = false)
{
    platform::seedRandom(2024);
    std::vector<std::unique_ptr<aParticleSystem>> systems;
    for (int i = 0; i < kSystems; ++i) {
        const int kind = sparksOnly ? 0 : i % 2;
        const std::string text = kDefinitions[kind];
        aStringList lines;
        lines.setText(text.data(), static_cast<u32>(text.size()));
        auto system = std::make_unique<aParticleSystem>(lines, "bench.psys", nullptr, "");
        system->setTexture(kind ? smoke : spark, nullptr);
        system->fire(100.0f + 90.0f * static_cast<float>(i), 200.0f + 40.0f * static_cast<float>(i % 5));
        system->update(10.0f);  // up to the cap
        systems.push_back(std::move(system));
    }
    return systems;
}

struct Scene {
    aEngine engine{offscreenDisplay()};
    aGraphServer* graphServer = &startedGraphics(engine);
    aImage spark, smoke;
    std::vector<std::unique_ptr<aParticleSystem>> systems;
    std::vector<std::unique_ptr<aParticleSystem>> sparks;
    Scene()
    {
        graphServer->clearColor = 0xFF000000;
        spark.createBlank(*graphServer, 16, 16);
        smoke.createBlank(*graphServer, 48, 48);
        systems = makeSystems(&spark, &smoke);
        sparks = makeSystems(&spark, &smoke, true);
    }
};

Scene& scene()
{
    static Scene s;
    return s;
}

void particleFrame(benchmark::State& state, std::vector<std::unique_ptr<aParticleSystem>>& systems)
{
    Scene& s = scene();
    platform::RenderDevice& device = s.graphServer->device();
    u32 drawCalls = 0, live = 0;
    for (auto _ : state) {
        s.graphServer->beginScene();
        live = 0;
        for (const auto& system : systems) {
            system->update(kFrame);
            system->render();
            live += system->liveCount;
        }
        device.flush();
        drawCalls = device.drawCalls();
        s.graphServer->endScene();
    }
    state.counters["draw_calls"] = drawCalls;
    state.counters["live"] = live;
    state.SetItemsProcessed(state.iterations() * live);
}

void BM_ParticleFrame(benchmark::State& state) { particleFrame(state, scene().systems); }
BENCHMARK(BM_ParticleFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_ParticleFrameSharedState(benchmark::State& state) { particleFrame(state, scene().sparks); }
BENCHMARK(BM_ParticleFrameSharedState)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// Baseline: the same live particles turned into the same quads inline and handed to the
// batcher, without stepping them; a run per change of state.
void bareQuadFrame(benchmark::State& state, std::vector<std::unique_ptr<aParticleSystem>>& systems)
{
    Scene& s = scene();
    platform::RenderDevice& device = s.graphServer->device();
    u32 drawCalls = 0;
    for (auto _ : state) {
        s.graphServer->beginScene();
        for (const auto& system : systems) {
            const platform::Texture* texture = system->texture()->texture();
            const float hw = system->sourceRect().width / 2.0f, hh = system->sourceRect().height / 2.0f;
            s.graphServer->setBlendMode(system->params.blendMode);
            for (const aParticleSystem::Particle* p = system->liveParticles(); p; p = p->next) {
                const float c = std::cos(p->angle) * p->size, sn = std::sin(p->angle) * p->size;
                const u32 color = 0x80FFFFFF;
                platform::Vertex v[4];
                v[0] = {p->x - hw * c + hh * sn, p->y - hw * sn - hh * c, 0, 0, color};
                v[1] = {p->x + hw * c + hh * sn, p->y + hw * sn - hh * c, 1, 0, color};
                v[2] = {p->x + hw * c - hh * sn, p->y + hw * sn + hh * c, 1, 1, color};
                v[3] = {p->x - hw * c - hh * sn, p->y - hw * sn + hh * c, 0, 1, color};
                device.drawQuad(texture, v);
            }
        }
        device.flush();
        drawCalls = device.drawCalls();
        s.graphServer->setBlendMode(0);
        s.graphServer->endScene();
    }
    state.counters["draw_calls"] = drawCalls;
}

void BM_BareQuadFrame(benchmark::State& state) { bareQuadFrame(state, scene().systems); }
BENCHMARK(BM_BareQuadFrame)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

void BM_BareQuadFrameSharedState(benchmark::State& state) { bareQuadFrame(state, scene().sparks); }
BENCHMARK(BM_BareQuadFrameSharedState)->Unit(benchmark::kMillisecond)->MeasureProcessCPUTime();

// The simulation of the 10 systems alone (one frame of 1/60 s each), without drawing.
void BM_ParticleUpdateOnly(benchmark::State& state)
{
    auto systems = makeSystems(nullptr, nullptr);
    for (auto _ : state) {
        for (const auto& system : systems)
            system->update(kFrame);
    }
    u32 live = 0;
    for (const auto& system : systems)
        live += system->liveCount;
    state.counters["live"] = live;
    state.SetItemsProcessed(state.iterations() * live);
}
BENCHMARK(BM_ParticleUpdateOnly)->Unit(benchmark::kMicrosecond);

} // namespace

BENCHMARK_MAIN();
