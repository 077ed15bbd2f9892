// A graph server on the null video system, made once per process, for the targets whose readers
// make textures: no window, no GL, and no file server, so names are used as they are. Textures
// keep only their CPU copies, which is what the readers fill and the checks read.
#pragma once

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/platform/video_system.h"

#include <memory>

inline aGraphServer& nullGraphServer()
{
    struct NullGraph {
        std::unique_ptr<platform::NullVideoSystem> video = platform::makeNullVideoSystem();
        aGraphServer graph{*video, nullptr, 64, 48, false, true, "fuzz", 0, false, false};
    };
    static NullGraph null;
    return null.graph;
}
