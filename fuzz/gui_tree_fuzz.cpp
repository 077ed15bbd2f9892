// Fuzzes what a GUI script builds: the bytes become the script "fuzz:input.agui", which the GUI
// server reads into a widget tree of every kind the factory knows, converting each widget's
// property texts when its section closes; then the tree is initialised and lives through a few
// frames (without input, on a null display) and is destroyed. Includes are not followed out of
// the fuzz folder (see staysInFolder).
#include "ox3k/app/a_engine.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <string_view>

namespace {

// The engine of null twins with its graph server (fonts are made on it), and the folder it
// reaches as "fuzz:".
struct ScriptFolder {
    std::filesystem::path dir;
    aEngine engine{aEngine::nullPlatform()};

    ScriptFolder()
    {
        dir = std::filesystem::temp_directory_path() / ("ox3k_gui_tree_fuzz_" + std::to_string(std::random_device{}()));
        std::filesystem::create_directories(dir);
        engine.files().setAssign("fuzz", dir.string() + "/");
        aEngine::Graphics graphics;
        graphics.title = "fuzz";
        if (engine.startGraphics(graphics) != 0)
            std::abort();
    }
    ~ScriptFolder()
    {
        std::error_code ignored;
        std::filesystem::remove_all(dir, ignored);
    }
};

// Names from the bytes reach the file layer (regions, includes): no separator, and every colon
// after "fuzz", so only the fuzz folder or plain names of the working folder can be read.
bool staysInFolder(std::string_view text)
{
    if (text.find_first_of("/\\") != std::string_view::npos)
        return false;
    for (std::size_t colon = text.find(':'); colon != std::string_view::npos; colon = text.find(':', colon + 1)) {
        if (colon < 4 || text.substr(colon - 4, 4) != "fuzz")
            return false;
    }
    return true;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ScriptFolder folder;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!staysInFolder(text))
        return 0;
    std::ofstream(folder.dir / "input.agui", std::ios::binary | std::ios::trunc)
        .write(text.data(), static_cast<std::streamsize>(text.size()));

    GUI::Server& server = folder.engine.startGui();
    server.load("fuzz:input.agui");
    server.InitializeWidgets();
    for (int frame = 0; frame < 3; ++frame)
        server.Update(0.02f);
    folder.engine.stopGui();
    return 0;
}
