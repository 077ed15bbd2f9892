// A private set of user folders for a program a test runs: its data, runtime, home and temporary
// folders inside the test's own folder, so that every folder the program may write into is one of
// them, and the environment that points the program there. No message box waits for a click, and
// no leak check runs in the child: Mesa's software driver leaves allocations behind when it
// unloads; the engine's own leaks are checked by the unit tests. The children of a test share
// the shader cache that OX3K_TEST_SHADER_CACHE names (the test environment's, in the build
// tree), so that each need not compile the software renderer's shaders again.
#pragma once

#include "temp_dir.h"

#include <cstdlib>
#include <filesystem>
#include <optional>
#include <string>
#include <utility>
#include <vector>

namespace testing_support {

// Changes to an inherited environment: nullopt removes the variable; a later entry wins.
using Env = std::vector<std::pair<std::string, std::optional<std::string>>>;

// Makes the folders (the data folder under dataName) and returns the environment, followed by
// the test's own changes.
inline Env privateHome(const TempDir& dir, const std::string& dataName = "data", const Env& changes = {})
{
    for (const std::string& sub : {dataName, std::string("run"), std::string("home"), std::string("tmp")})
        std::filesystem::create_directories(dir / sub);
    Env env = {
        {"XDG_DATA_HOME", dir / dataName},
        {"XDG_RUNTIME_DIR", dir / "run"},
        {"HOME", dir / "home"},
        {"TMPDIR", dir / "tmp"},
        {"XDG_CONFIG_HOME", std::nullopt},
        {"OX3K_NO_MESSAGE_BOX", "1"},
        {"ASAN_OPTIONS", "detect_leaks=0"},
    };
    if (const char* cache = std::getenv("OX3K_TEST_SHADER_CACHE"); cache && *cache) {
        env.push_back({"MESA_SHADER_CACHE_DISABLE", std::nullopt});
        env.push_back({"MESA_SHADER_CACHE_DIR", cache});
    }
    env.insert(env.end(), changes.begin(), changes.end());
    return env;
}

} // namespace testing_support
