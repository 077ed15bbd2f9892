// What the puzzle rooms' frame benchmarks share: their scenes, each made at its first use and kept
// until main ends them (before the program's static objects, the file layer's among them, go),
// and the frame loop that times a frame's submission and counts what it allocates. Include it in
// the benchmark's one source file, after nothing that defines the allocation counter.
#pragma once

#include "allocation_count.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/render_device.h"

#include <benchmark/benchmark.h>

#include <memory>

namespace bench_support {

// One scene on the offscreen driver and one on the null display, each made when first asked for.
template <class Scene>
class SceneCache {
public:
    template <class Video>
    Scene& get(Video video)
    {
        std::unique_ptr<Scene>& s = m_scenes[video == Video::Offscreen ? 0 : 1];
        if (!s)
            s = std::make_unique<Scene>(video);
        return *s;
    }
    void release()
    {
        for (std::unique_ptr<Scene>& s : m_scenes)
            s.reset();
    }

private:
    std::unique_ptr<Scene> m_scenes[2];
};

// Frames of the graph server: each begins the scene, runs the body (the submission measured, and
// whatever moves between frames), flushes the batcher and ends the scene. The counters: the
// device's draw calls, and the allocations of a frame.
template <class Body>
void drawFrames(benchmark::State& state, aGraphServer& graph, Body&& body)
{
    platform::RenderDevice& device = graph.device();
    long allocations = 0;
    for (auto _ : state) {
        const long before = allocationCount();
        graph.beginScene();
        body();
        device.flush();
        graph.endScene();
        allocations += allocationCount() - before;
    }
    state.counters["draw_calls"] = device.drawCalls();
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}

} // namespace bench_support
