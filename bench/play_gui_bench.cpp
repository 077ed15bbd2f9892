// A frame of the play GUI over the demo game's busiest play screen (its update: the GUI
// server's, the panel's, the dialogs' and the effects'; its drawing: the widget tree, the
// banner and the seven effects) against the bare render of the same widget tree, in one run.
// The ratio is what the play GUI adds to the GUI server's own work. A warm frame allocates
// nothing (the "allocs" counter). Null platform: the work on the CPU side, which is the game's.
#include "allocation_count.h"
#include "ox3k/app/a_engine.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "play_screen.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/interface/play_gui.h"

#include <benchmark/benchmark.h>

#include <chrono>
#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace {

// The game's home folder, filled by the cindrel_demo_data target.
const std::string kHome = CINDREL_HOME;

struct PlayScreen {
    std::string folder;
    aEngine engine{aEngine::nullPlatform()};
    GUI::Server* gui = nullptr;
    std::unique_ptr<CResManager> hub;
    std::unique_ptr<CDialogServices> services;
    std::unique_ptr<ProfilesManager> profiles;
    std::unique_ptr<CMarnothPlayGameGui> playGui;
    const std::vector<CFindItemsGroup> tasks = {{"key", {{"k", 1}}, 0}, {"", {{"ring", 0}}, 1}};
    int frames = 0;

    PlayScreen()
    {
        folder = (std::filesystem::temp_directory_path()
                     / ("play_gui_bench_" + std::to_string(std::chrono::steady_clock::now().time_since_epoch().count())))
                     .string()
            + "/";
        aEngine::Graphics graphics;
        graphics.width = 1024;
        graphics.height = 768;
        engine.startGraphics(graphics);
        engine.startResources();
        gui = &engine.startGui();
        hub = std::make_unique<CResManager>(engine);
        services = std::make_unique<CDialogServices>(CDialogServices{*gui, *hub, nullptr});
        profiles = std::make_unique<ProfilesManager>("Cindrel", folder, folder);
        playGui = std::make_unique<CMarnothPlayGameGui>(*services, *profiles);

        game_testing::loadPlayScreenResources(engine, kHome);
        hub->GetImageManager()->LoadList("images:Particles/_images.list", "Particles");
        hub->GetParticleManager().LoadList("particles:_particles.list", "");
        game_testing::readPlayScreenScripts(*gui);
        gui->GetRoot()->GetChild("LoadingScreen", true)->SetVisible(false);
        playGui->Create();

        const std::string table = "task = \"Find out what stopped the clocks.\"\nkey_1 = \"a key\"\nring = \"a ring\"\n";
        engine.locale().parseText(table.c_str(), static_cast<u32>(table.size()), "case.txt", "case");
        CMarnothDialogSpyGamePanel& panel = playGui->panel;
        panel.SetPersonage("Orvek");
        panel.SetLevelNumber(1, "StoppedClock");
        panel.SetInvestigationTaskText("task", &tasks, "case");
        panel.ShowContinueButton(true);
        panel.Show();
        playGui->ShowMessage("msg_case_opened", "", false);
        playGui->solveConfirm.Show();
        playGui->PlaceContinueParticles();
        for (int i = 0; i < 120; ++i)
            frame();
    }
    ~PlayScreen()
    {
        playGui.reset();
        hub.reset();
        engine.stopGui();
        file_closeArchives();
        std::filesystem::remove_all(folder);
    }

    // One frame of the play GUI; the bonus bursts come again every second.
    void frame()
    {
        if (frames++ % 60 == 0) {
            playGui->PlaceHintsBonusParticles();
            playGui->PlaceTimeBonusParticles();
        }
        playGui->Update(1.0f / 60);
        aGraphServer& graph = *engine.graph();
        graph.beginScene();
        playGui->Draw();
        graph.endScene();
    }
};

PlayScreen& screen()
{
    static PlayScreen instance;
    return instance;
}

void BM_PlayGuiFrame(benchmark::State& state)
{
    PlayScreen& play = screen();
    long allocations = 0;
    for (auto _ : state) {
        const long before = bench_support::allocationCount();
        play.frame();
        allocations += bench_support::allocationCount() - before;
    }
    state.counters["allocs"] = benchmark::Counter(static_cast<double>(allocations), benchmark::Counter::kAvgIterations);
}
BENCHMARK(BM_PlayGuiFrame);

// The bare render: the same widgets drawn by the GUI server alone, nothing updated, no banner
// and no effects.
void BM_BareGuiRender(benchmark::State& state)
{
    PlayScreen& play = screen();
    aGraphServer& graph = *play.engine.graph();
    for (auto _ : state) {
        graph.beginScene();
        play.gui->Render();
        graph.endScene();
    }
}
BENCHMARK(BM_BareGuiRender);

} // namespace

BENCHMARK_MAIN();
