// An engine for the drawing benchmarks: SDL's video on the offscreen driver and nothing else
// (only the graph server is started, so no mixer or input devices are needed), and the
// resource and input servers the room benchmarks add to it.
#pragma once

#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/video_system.h"

#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <vector>

namespace bench_support {

// SDL's video on the offscreen driver, unless the environment names another.
inline void useOffscreenDriver() { setenv("SDL_VIDEODRIVER", "offscreen", 0); }

inline aEngine::Platform offscreenDisplay()
{
    useOffscreenDriver();
    aEngine::Platform machine;
    machine.video = platform::makeSdlVideoSystem();
    return machine;
}

// The engine's graph server at 1024 x 768, windowed, 32-bit colour; ends the program when it
// cannot start.
inline aGraphServer& startedGraphics(aEngine& engine)
{
    aEngine::Graphics graphics;
    graphics.title = "bench";
    if (engine.startGraphics(graphics) != 0) {
        std::fprintf(stderr, "no graph server on the offscreen driver\n");
        std::exit(1);
    }
    return *engine.graph();
}

// The engine's resource managers and an input server without devices, for benchmarks that set
// the cursor themselves.
inline aInputServer& startedResourcesAndInput(aEngine& engine)
{
    engine.startResources();
    engine.startInput();
    return *engine.input();
}

// A baseline that draws something else than the engine path measures nothing: ends the program
// unless the bare draw's pixels are the room's, and the room drew something over the clear colour.
inline void requireSamePixels(const std::vector<u32>& roomPixels, const std::vector<u32>& barePixels, u32 clearColor,
    const char* what)
{
    std::size_t differing = 0, lit = 0;
    for (std::size_t i = 0; i < roomPixels.size(); ++i) {
        differing += i >= barePixels.size() || roomPixels[i] != barePixels[i];
        lit += roomPixels[i] != clearColor;
    }
    if (differing != 0 || lit == 0 || roomPixels.size() != barePixels.size()) {
        std::fprintf(stderr, "the bare quads are not the room's %s: %zu of %zu pixels differ (%zu drawn)\n", what, differing,
            roomPixels.size(), lit);
        std::exit(1);
    }
}

} // namespace bench_support
