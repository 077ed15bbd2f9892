// An engine for the drawing benchmarks: SDL's video on the offscreen driver and nothing else
// (only the graph server is started, so no mixer or input devices are needed).
#pragma once

#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/video_system.h"

#include <cstdio>
#include <cstdlib>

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

} // namespace bench_support
