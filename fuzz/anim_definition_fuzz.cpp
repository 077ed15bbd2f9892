// Fuzzes the game's sprite-animation definitions: the bytes are an animation file, read by
// CAnimManager into animations cut from a 64 x 32 picture (loaded under no group and under the
// group "G"), each of which is then copied and played through ordinary, huge and non-numeric time
// steps. Every call must return, every frame must be one the file asked for, and unloading the
// file must leave the manager empty.
#include "fuzz_check.h"
#include "image_writer.h"
#include "ox3k/gfx/a_anim.h"
#include "ox3k/gfx/a_image_manager.h"
#include "null_graph_server.h"
#include "spygame/base/anim_manager.h"

#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <string>
#include <vector>

namespace {

using fuzzing::check;

// The picture the animations cut their frames from, and the file the bytes are written to.
struct AnimDefinitionSetup {
    AnimDefinitionSetup()
    {
        folder = (std::filesystem::temp_directory_path() / ("anim_definition_fuzz_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count()))).string() + "/";
        std::filesystem::create_directories(folder);
        std::vector<std::uint32_t> pixels(64 * 32, 0xFF806040u);
        std::ofstream(folder + "strip.png", std::ios::binary) << ox3k_tools::encodePng(64, 32, pixels.data());
        for (const char* group : {"", "G"})
            images.LoadFile(folder, "strip.png 8888 8888", group);
    }
    ~AnimDefinitionSetup() { std::filesystem::remove_all(folder); }

    std::string folder;
    aImageManager images{nullGraphServer()};
};

AnimDefinitionSetup& animDefinitionSetup()
{
    static AnimDefinitionSetup instance;
    return instance;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    AnimDefinitionSetup& s = animDefinitionSetup();
    const std::string file = s.folder + "anims.ini";
    std::ofstream(file, std::ios::binary | std::ios::trunc).write(reinterpret_cast<const char*>(data), static_cast<std::streamsize>(size));

    CAnimManager anims;
    anims.SetImageManager(&s.images);
    for (const char* group : {"", "G"})
        anims.LoadFile(file, group);

    aOptionsFile sections(file);
    for (sections.firstSection(); !sections.isSectionsEnd(); sections.nextSection()) {
        for (const char* group : {"", "G"}) {
            const aAnim* loaded = anims.HasAnimation(sections.getSectionName(), group)
                ? anims.GetAnimation(sections.getSectionName(), group)
                : nullptr;
            if (!loaded)
                continue;
            aAnim anim(*loaded);
            for (const float dt : {0.016f, 0.5f, 1e9f, -1.0f, std::numeric_limits<float>::quiet_NaN(), 0.0f}) {
                anim.update(dt);
                check(anim.getFrameCount() == 0 || anim.getFrame() < anim.getFrameCount());
                anim.getPixel(0, 0);
                anim.getPixel(anim.getWidth(), anim.getHeight());
            }
        }
    }
    for (const char* group : {"", "G"})
        anims.UnloadFile(file, group);
    check(anims.GetCount() == 0);
    return 0;
}
