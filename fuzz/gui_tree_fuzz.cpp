// Fuzzes what a GUI script builds: the bytes become the script "fuzz:input.agui", which the GUI
// server reads into a widget tree of every kind the factory knows, converting each widget's
// property texts when its section closes; then the tree is initialised and lives through a few
// frames (without input, on a null display) and is destroyed. Includes are not followed out of
// the fuzz folder (see namesStayInFuzzFolder).
#include "fuzz_folder.h"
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
    fuzzing::FuzzFolder folder{"gui_tree"};
    aEngine engine{aEngine::nullPlatform()};

    ScriptFolder()
    {
        folder.assignTo(engine.files());
        aEngine::Graphics graphics;
        graphics.title = "fuzz";
        if (engine.startGraphics(graphics) != 0)
            std::abort();
    }
};

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    static ScriptFolder setup;
    const std::string_view text(reinterpret_cast<const char*>(data), size);
    if (!fuzzing::namesStayInFuzzFolder(text))
        return 0;
    setup.folder.write("input.agui", text);

    GUI::Server& server = setup.engine.startGui();
    server.load("fuzz:input.agui");
    server.InitializeWidgets();
    for (int frame = 0; frame < 3; ++frame)
        server.Update(0.02f);
    setup.engine.stopGui();
    return 0;
}
