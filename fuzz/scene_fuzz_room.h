// What the fuzz targets over a room's saved records share: a folder of their own for the room's
// files (removed at exit), an engine of null twins with its resource hub, the scene services on
// the null graph server, and the payload a saved object writes.
#pragma once

#include "null_graph_server.h"
#include "ox3k/app/a_engine.h"
#include "spygame/base/res_manager.h"
#include "spygame/base/save_container.h"
#include "spygame/scene/spy_object.h"

#include <chrono>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

struct SceneFuzzRoom {
    explicit SceneFuzzRoom(const std::string& prefix)
        : folder((std::filesystem::temp_directory_path()
                     / (prefix + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                     .string()
              + "/")
    {
        std::filesystem::create_directories(folder);
    }
    ~SceneFuzzRoom() { std::filesystem::remove_all(folder); }
    SceneFuzzRoom(const SceneFuzzRoom&) = delete;
    SceneFuzzRoom& operator=(const SceneFuzzRoom&) = delete;

    void write(const std::string& name, const std::string& text) const
    {
        std::ofstream(folder + name, std::ios::binary) << text;
    }

    std::string folder;
    aEngine engine{aEngine::nullPlatform()};
    CResManager hub{engine};
    CSceneServices services{hub, nullGraphServer(), nullptr, 6};
};

inline std::vector<u8> savedPayload(SaveLoadEntity& entity)
{
    SaveLoadSystem system;
    std::vector<u8> bytes;
    aByteWriter out(bytes);
    entity.SaveSelf(system, out);
    return bytes;
}
