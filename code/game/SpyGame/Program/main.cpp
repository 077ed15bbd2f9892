// cindrel: the game program. It starts the engine's shell as the game's application (aliases of
// the game data, the installation settings of "home:Game.ini", the window, input, sound and the
// resource hub), shows the loading screen and loads the game's shared resources behind it, a
// slice of about 100 ms per frame with the bar growing, and ends when the loading ends. The
// top-level states (menus, play) are to come on top of this.
//
// Each loading frame is logged with the time its loading took, the number of weighed files (music,
// pictures, sounds) it loaded and when the last of them began (a step begins no file once its
// budget is spent, but a file begun may take its own time), the progress and the bar's width;
// the end of the loading logs how many resources each manager holds. Runs are repeatable with the
// engine's OX3K_SEED, OX3K_FIXED_DT (a clock that stands still within a frame: the whole loading
// then fits in one frame) and OX3K_INPUT_PLAYBACK (Print Screen saves a screenshot).
//
// The engine object owns the services; the game owns its hub and its loading screen, which go
// before the services do.
#include "ox3k/app/a_application.h"
#include "ox3k/gfx/a_adv_anim_manager.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gfx/a_image_manager.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_cmd_line.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_timer.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_loader.h"
#include "spygame/base/res_manager.h"
#include "spygame/base/shared_resources.h"

#include <cstdio>
#include <memory>
#include <string>
#include <vector>

namespace {

constexpr unsigned kBuildNumber = 4735;
constexpr float kLongestFrame = 0.04f;

class cMain final : public aApplication {
public:
    int Init(const std::string& name, const char* commandLine, const std::string& makerFolder) override
    {
        if (const int result = aApplication::Init(name, commandLine, makerFolder); result != 0)
            return result;
        a_log("Build: %u, %s %s", kBuildNumber, "release", "compilation");
        m_settings.Load("home:Game.ini");
        aFileServer& files = getFileServer();
        SetGameAliases(files, "home:GameData/", m_settings.GetLanguage());
        m_cmdLine = std::make_unique<aCmdLine>(getCommandLine());
        // From here on the current profile exists.
        m_profiles = std::make_unique<ProfilesManager>(getName(), getUserDataFolder(), getSaveFolder());
        m_profiles->Load();

        // The window mode will be the player profile's; until profiles exist the game runs in a
        // window.
        aEngine::Graphics graphics;
        graphics.width = 1024;
        graphics.height = 768;
        graphics.fullscreen = false;
        graphics.hiColor = m_settings.HiColor;
        graphics.vsync = m_settings.VSync;
        if (const u32 error = engine().startGraphics(graphics); error != 0)
            return static_cast<int>(error);
        aGraphServer& graph = *engine().graph();
        graph.showFps = m_settings.ShowFPS;
        graph.fpsTextX = 10;
        graph.fpsTextY = 10;
        graph.setTitle("Dr. Orvek: Cindrel");
        if (!CreateInputServer())
            return 1;
        engine().startSound();
        engine().startResources();
        m_hub = std::make_unique<CResManager>(engine());

        if (!file_isExist("language:Text/Main.txt")) {
            a_log("Error: language \"%s\" not found.", m_settings.GetLanguage().c_str());
            return failStart(1, "its game data was not found (" + files.manglePath("language:Text/Main.txt")
                    + " is missing; the game data belongs beside the program)");
        }
        engine().locale().loadFile("language:Text/Main.txt");
        GUI::Server& gui = engine().startGui();
        // When each item of a loading frame is in, for the frame's log line.
        m_hub->SetItemHook([this](const std::string&) { m_itemTimes.push_back(m_stepClock.getElapsedMilliseconds()); });
        m_itemTimes.reserve(256);
        m_loader = std::make_unique<CResLoader>();
        m_loader->Init(*m_hub, gui);
        m_loader->Show(CResLoader::kNoInvestigation);
        m_frameClock.reset();
        return 0;
    }

    int Update() override
    {
        // The shell restarts its own frame timer before Update: the game measures its frames
        // with a timer of its own. A long frame (the loading's) is taken as a short one, so
        // nothing jumps after it.
        float dt = m_frameClock.getSeconds();
        m_frameClock.reset();
        if (dt > kLongestFrame)
            dt = kLongestFrame;
        engine().gui()->Update(dt);
        switch (m_stage) {
        case Stage::Queue:
            QueueSharedResources(*m_hub, m_settings.Music);
            m_loader->Start();
            m_stage = Stage::Loading;
            return 0;
        case Stage::Loading:
            loadingFrame(dt);
            return 0;
        case Stage::Loaded:
            if (GUI::Widget* window = m_loader->GetWindow())
                window->SetVisible(false);
            return -1;
        }
        return 0;
    }

    int Render() override
    {
        aGraphServer& graph = *engine().graph();
        if (graph.beginScene()) {
            m_loader->Render();
            graph.endScene();
        }
        return 0;
    }

    int Shutdown() override
    {
        // Saved only once loaded: a start that failed before writes nothing over the players'
        // file.
        if (m_profiles)
            (void)m_profiles->Save();
        // What uses the services goes before them.
        m_loader.reset();
        m_hub.reset();
        m_cmdLine.reset();
        m_profiles.reset();
        return aApplication::Shutdown();
    }

private:
    enum class Stage { Queue, Loading, Loaded };

    void loadingFrame(float dt)
    {
        const std::size_t filesLeft = m_hub->GetFilesLeft();
        m_itemTimes.clear();
        m_stepClock.reset();
        const int state = m_loader->Update(dt);
        const u64 ms = m_stepClock.getElapsedMilliseconds();
        ++m_loadingFrames;
        // The weighed files come first among the frame's items (the definitions after them):
        // the last of them began when the one before it was in.
        const std::size_t files = filesLeft - m_hub->GetFilesLeft();
        const u64 lastBegan = files >= 2 && files <= m_itemTimes.size() ? m_itemTimes[files - 2] : 0;
        const GUI::Widget* window = m_loader->GetWindow();
        const GUI::Widget* bar = window ? window->GetChild("ProgressBar", true) : nullptr;
        a_log("Loading. Frame %d: %u ms, %u files, the last begun at %u ms, progress %.3f, bar %u px", m_loadingFrames,
            static_cast<unsigned>(ms), static_cast<unsigned>(files), static_cast<unsigned>(lastBegan),
            static_cast<double>(m_hub->GetProgress()), bar ? static_cast<unsigned>(bar->GetArea().width) : 0u);
        if (state != CResLoader::StateDone)
            return;
        const aImageManager* images = m_hub->GetImageManager();
        const aSoundManager* sounds = m_hub->GetSoundManager();
        const aMusicManager* music = m_hub->GetMusicManager();
        const aAdvAnimManager* advAnims = m_hub->GetAdvAnimManager();
        a_log("Loaded in %d frames: %u images, %u sounds, %u music tracks, %u particle systems, %u animations, %u advanced "
              "animations",
            m_loadingFrames, images ? static_cast<unsigned>(images->GetCount()) : 0u,
            sounds ? static_cast<unsigned>(sounds->GetCount()) : 0u, music ? static_cast<unsigned>(music->GetTrackCount()) : 0u,
            static_cast<unsigned>(m_hub->GetParticleManager().GetCount()), static_cast<unsigned>(m_hub->GetAnimManager().GetCount()),
            advAnims ? static_cast<unsigned>(advAnims->GetCount()) : 0u);
        m_stage = Stage::Loaded;
    }

    CGameIni m_settings;
    std::unique_ptr<aCmdLine> m_cmdLine;
    std::unique_ptr<ProfilesManager> m_profiles;
    std::unique_ptr<CResManager> m_hub;
    std::unique_ptr<CResLoader> m_loader;
    aTimer m_frameClock;
    aTimer m_stepClock;
    std::vector<u64> m_itemTimes;
    Stage m_stage = Stage::Queue;
    int m_loadingFrames = 0;
};

} // namespace

int main(int argc, char** argv)
{
    // Not a static object: tearing it down needs the display and the music thread, which the
    // process's exit handlers must never wait for.
    auto game = std::make_unique<cMain>();
    const int exitCode = a_run_application(*game, "Cindrel", "Pellumbra", argc, argv);
    const std::string log = game->getLogPath();
    game.reset();
    std::printf("cindrel ended with code %d; %s\n", exitCode, log.empty() ? "no log was written" : ("log: " + log).c_str());
    return exitCode;
}
