// Fuzzes the saved record of the play screen's panel ("<SpyGameInterface>": the game's two
// bytes, then the counters, the pulse and the buttons' states). A record that does not read
// whole must leave the panel as it was; one that does must leave a hints count within the
// panel's range and save again into bytes that load back into the same record, and the panel
// must then update and draw without harm.
#include "fuzz_check.h"
#include "fuzz_folder.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/spy_game_panel.h"

#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <memory>
#include <random>
#include <string>
#include <vector>

namespace {

using Bytes = std::vector<u8>;

using fuzzing::check;

// Every widget the record reads or restores, in a window of the panel's name.
const char* const kScript = R"(Window SpyGameInterface
{
    AreaRect 0 0 64 48
    StaticImage GamePanel
    {
        AreaRect 0 0 20 48
        ImageButton Hints
        {
            AreaRect 0 0 10 10
            StaticText HintsCount
            {
                AreaRect 0 0 10 10
            }
        }
        ImageButton Map
        {
            AreaRect 10 0 10 10
        }
        ImageButton Menu
        {
            AreaRect 0 10 10 10
        }
        ImageButton Clues
        {
            AreaRect 10 10 10 10
        }
        ImageButton Evidences
        {
            AreaRect 0 20 10 10
        }
        Widget SolveBtnPanel
        {
            AreaRect 10 20 10 10
            ImageButton Solve
            {
                AreaRect 0 0 10 10
            }
        }
        ImageButton ArrowLeft
        {
            AreaRect 0 30 5 10
        }
        ImageButton ArrowRight
        {
            AreaRect 15 30 5 10
        }
        ImageButton Continue
        {
            AreaRect 0 40 10 8
        }
        ImageButton BonusConfirm_button
        {
            AreaRect 10 40 10 8
        }
    }
    Widget BackBtnPanel
    {
        AreaRect 30 30 20 15
        ImageButton Back
        {
            AreaRect 2 2 10 10
        }
    }
    StaticImage BlockWidget
    {
        AreaRect 0 0 20 48
    }
}
)";

// An engine of null twins with its GUI reading the script from a folder of its own, the hub,
// and two panels over the tree: one loads the input, the other what the first saves.
struct PanelRecordSetup {
    PanelRecordSetup()
    {
        folder.assignTo(engine.files());
        folder.write("panel.agui", kScript);
        aEngine::Graphics graphics;
        graphics.width = 64;
        graphics.height = 48;
        check(engine.startGraphics(graphics) == 0);
        engine.startResources();
        hub = std::make_unique<CResManager>(engine);
        GUI::Server& gui = engine.startGui();
        gui.load("fuzz:panel.agui");
        gui.InitializeWidgets();
        services = std::make_unique<CDialogServices>(CDialogServices{gui, *hub, nullptr});
        loaded = std::make_unique<CMarnothDialogSpyGamePanel>(*services);
        reloaded = std::make_unique<CMarnothDialogSpyGamePanel>(*services);
        loaded->Create();
        reloaded->Create();
    }
    ~PanelRecordSetup()
    {
        loaded.reset();
        reloaded.reset();
        engine.stopGui();
        hub.reset();
    }

    fuzzing::FuzzFolder folder{"panel_record"};
    aEngine engine{aEngine::nullPlatform()};
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CDialogServices> services;
    std::unique_ptr<CMarnothDialogSpyGamePanel> loaded, reloaded;
};

PanelRecordSetup& panelRecordSetup()
{
    static PanelRecordSetup instance;
    return instance;
}

Bytes panelRecordSaved(CDialogSpyGamePanel& panel)
{
    Bytes bytes;
    aByteWriter out(bytes);
    SaveLoadSystem system;
    panel.SaveSelf(system, out);
    return bytes;
}

bool panelRecordLoad(CDialogSpyGamePanel& panel, const Bytes& bytes)
{
    aByteReader in(bytes.data(), bytes.size());
    SaveLoadSystem system;
    return panel.LoadSelf(system, in) && in.remaining() == 0;
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    PanelRecordSetup& s = panelRecordSetup();
    SaveLoadSystem system;
    const Bytes before = panelRecordSaved(*s.loaded);
    check(before.size() == CMarnothDialogSpyGamePanel::kRecordSize);
    aByteReader in(data, size);
    if (!s.loaded->LoadSelf(system, in)) {
        check(panelRecordSaved(*s.loaded) == before);
        return 0;
    }
    check(size - in.remaining() == CMarnothDialogSpyGamePanel::kRecordSize);
    // Whatever count the record held, the panel counts within its range, so that the next hint
    // taken or added cannot overflow.
    check(s.loaded->GetHintsCount() >= 0 && s.loaded->GetHintsCount() <= CDialogSpyGamePanel::kMaxHints);
    // The tree now holds what the record said (a button inside a hidden window reads hidden);
    // saved and loaded again, it says the same.
    const Bytes after = panelRecordSaved(*s.loaded);
    check(panelRecordLoad(*s.reloaded, after));
    check(panelRecordSaved(*s.reloaded) == after);
    check(s.reloaded->GetHintsCount() == s.loaded->GetHintsCount());
    check(s.reloaded->GetPulsePhase() == s.loaded->GetPulsePhase());

    aGraphServer& graph = *s.engine.graph();
    s.loaded->Update(0.02f);
    graph.beginScene();
    s.engine.gui()->Render();
    graph.endScene();
    return 0;
}
