// Fuzzes the credits script reader from bytes in memory, with a font, a text table and a curve
// file to name (through the "fuzz:" alias), then checks the timeline's shape and plays it.
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "null_graph_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gfx/a_trajectory.h"
#include "ox3k/util/a_file_server.h"
#include "ox3k/util/a_locale.h"
#include "spygame/interface/credits_player.h"
#include "spygame/interface/credits_script.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>
#include <vector>

namespace {

struct DataFolder {
    fuzzing::FuzzFolder folder{"credits"};
    aFileServer server;

    DataFolder()
    {
        // A font whose atlas is missing still measures its glyphs.
        folder.write("font.ini", "[General]\nFormat16 = 4444\nFormat32 = 8888\nTexture = none.png\nCharSpacing = 1\n"
                                 "[Charlist]\n61 = 0 0 3 4 0 0\n62 = 0 0 5 6 1 1\n20 = 0 0 2 4 0 0\n");
        folder.write("texts.txt", "A = \"ab a\"\nB = \"bbbb\"\n");
        const std::vector<u8> curve = a_trajectory_file_bytes(aTrajectory::Spline, false,
            {{0, 800, aTrajectory::Anchor, 0}, {40, 400, aTrajectory::Anchor, 0}, {0, -60, aTrajectory::Anchor, 0}});
        folder.write("up.traj", std::string(curve.begin(), curve.end()));
        folder.assignTo(server);
    }
};

using fuzzing::check;

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static DataFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    // Names go no further than the fuzz folder, and no include leads elsewhere.
    if (text.find("#include") != std::string_view::npos || !fuzzing::namesStayInFuzzFolder(text))
        return 0;

    aImageManager images(nullGraphServer());
    aLocaleServer texts;
    UCServer credits(images, texts);
    credits.ParseText(text.data(), static_cast<u32>(size), "fuzz:credits.ini");

    const auto& blocks = credits.GetBlocks();
    for (std::size_t i = 0; i < blocks.size(); ++i) {
        const UC::Block& block = *blocks[i];
        check(!block.elements.empty() && block.trajectory != nullptr);
        check(!block.running && !block.finished);
        // A block starts later blocks only.
        check(block.settings.startLink == -1 || block.settings.startLink > static_cast<int>(i));
        check(block.settings.direction <= 1 && block.settings.intervalAsPix <= 1);
        for (const auto& element : block.elements)
            check(element != nullptr);
    }
    for (const auto& [name, index] : credits.GetLabels())
        check(index >= 0 && index <= static_cast<int>(blocks.size()));

    // Played twice, at a fixed frame time and at frames of no time, and drawn now and then.
    aGraphServer& graph = nullGraphServer();
    for (int round = 0; round < 2; ++round) {
        credits.Start();
        for (int frame = 0; frame < 300; ++frame) {
            const bool idle = credits.Update(round == 0 ? 0.05f : 0.0f);
            for (const auto& block : blocks) {
                check(!(block->running && block->finished));
                check(!block->running || block->trajectory != nullptr);
            }
            if (frame % 50 == 0 && graph.beginScene()) {
                const auto blend = graph.getBlendMode();
                credits.Render();
                check(graph.getBlendMode() == blend);
                graph.endScene();
            }
            if (idle && round == 1)
                break;
        }
    }
    return 0;
}
