#include "spygame/program/application.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/util/a_cmd_line.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "ox3k/util/a_log.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/model/running_game.h"
#include "spygame/program/game.h"
#include "spygame/program/item_locator.h"
#include "spygame/puzzles/puzzle_rooms.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <string_view>
#include <utility>

float GameFrameTime(float seconds)
{
    if (!std::isfinite(seconds) || seconds < 0)
        return 0;
    return seconds > kLongestFrame ? kLongestFrame : seconds;
}

bool WorkAreaHoldsScreen(int width, int height)
{
    return width >= kScreenWidth && height >= kScreenHeight;
}

bool CanSwitchToFullScreen(bool fullScreen, int workWidth, int workHeight)
{
    return !fullScreen || WorkAreaHoldsScreen(workWidth, workHeight);
}

namespace {

constexpr const char* kUsage =
    "usage: cindrel [--help] [--version] [--item-locator PATH]\n"
    "Runs the game on the game data in the program's folder (Game.ini and GameData/).\n"
    "  -h, --help           prints this and ends\n"
    "  --version            prints the game's build and the engine's version and ends\n"
    "  --item-locator PATH  for developers, with EnableCheatKeys=1 in Game.ini: reads lines\n"
    "                       \"Room.Item\" from the file or named pipe PATH; each takes the game\n"
    "                       to that room and highlights that item\n"
    "The log, the players' profiles, saved games and screenshots are kept under\n"
    "$XDG_DATA_HOME/Pellumbra/Cindrel/ (by default ~/.local/share/Pellumbra/Cindrel/).\n";

bool isOption(const char* arg) { return arg[0] == '-' && arg[1] != '\0'; }

constexpr std::string_view kItemLocatorOption = "--item-locator";

} // namespace

std::optional<int> ReadProgramOptions(
    int argc, const char* const* argv, std::FILE* out, std::FILE* err, ProgramOptions& options)
{
    // Why the first refused option is refused.
    std::string refusal;
    const auto refuse = [&refusal](std::string why) {
        if (refusal.empty())
            refusal = std::move(why);
    };
    bool version = false;
    for (int i = 1; i < argc; ++i) {
        const std::string_view arg = argv[i];
        if (arg == "--help" || arg == "-h") {
            std::fputs(kUsage, out);
            return std::fflush(out) == 0 ? 0 : 1;
        }
        if (arg == "--version") {
            version = true;
        } else if (arg == kItemLocatorOption || arg.starts_with(std::string(kItemLocatorOption) + "=")) {
            const bool joined = arg.size() > kItemLocatorOption.size();
            const char* path = joined ? argv[i] + kItemLocatorOption.size() + 1 : (i + 1 < argc ? argv[++i] : "");
            if (*path == '\0')
                refuse("the option '" + std::string(kItemLocatorOption) + "' needs a path");
            else
                options.itemLocator = path;
        } else if (isOption(argv[i])) {
            refuse("unknown option '" + std::string(arg) + "'");
        } else {
            // The game reads no words of its own: a stray one is a mistake, not something to
            // start the game past.
            refuse("unexpected argument '" + std::string(arg) + "'");
        }
    }
    if (!refusal.empty()) {
        std::fprintf(err, "cindrel: %s\n%s", refusal.c_str(), kUsage);
        return 2;
    }
    if (version) {
        std::fprintf(out, "cindrel (Dr. Orvek: Cindrel) build %u, ox3k Engine %s\n", cMain::kBuildNumber, kEngineVersion);
        return std::fflush(out) == 0 ? 0 : 1;
    }
    return std::nullopt;
}

cMain::cMain() = default;

cMain::cMain(aEngine::Platform platform) : aApplication(std::move(platform)) {}

cMain::~cMain() = default;

int cMain::Init(const std::string& name, const char* commandLine, const std::string& makerFolder)
{
    if (const int result = aApplication::Init(name, commandLine, makerFolder); result != 0)
        return result;
    a_log("Build: %u, %s %s", kBuildNumber, "release", "compilation");
    m_settings.Load(CGame::kSettingsPath);
    if (!m_itemLocatorPath.empty())
        m_itemLocator = OpenItemLocator(m_itemLocatorPath, m_settings.EnableCheatKeys);
    aFileServer& files = getFileServer();
    SetGameAliases(files, "home:GameData/", m_settings.GetLanguage());
    m_cmdLine = std::make_unique<aCmdLine>(getCommandLine());
    // From here on the current profile exists.
    m_profiles = std::make_unique<ProfilesManager>(getName(), getUserDataFolder(), getSaveFolder());
    m_profiles->Load();

    PlayerProfile& profile = m_profiles->Current();
    const platform::Rect workArea = getWorkArea();
    if (!profile.fullScreen && !WorkAreaHoldsScreen(workArea.width(), workArea.height())) {
        a_log("cMain: the desktop's work area of %dx%d cannot hold the game's window; the game runs full screen",
            workArea.width(), workArea.height());
        profile.fullScreen = true;
    }

    aEngine::Graphics graphics;
    graphics.width = kScreenWidth;
    graphics.height = kScreenHeight;
    graphics.fullscreen = profile.fullScreen;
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
        return failStart(1, "the texts of its language \"" + m_settings.GetLanguage() + "\" were not found ("
                + files.manglePath("language:Text/Main.txt")
                + " is missing; the game data belongs beside the program, and Game.ini names the language)");
    }
    engine().locale().loadFile("language:Text/Main.txt");
    GUI::Server& gui = engine().startGui();
    // Before any investigation loads its rooms: the factory then makes every puzzle class.
    RegisterPuzzleRooms();
    const CGameServices services{gui, *m_hub, graph, engine().input(), engine().mixer(), m_settings, *m_profiles};
    m_game = std::make_unique<CGame>(
        services,
        [services, this](CResLoader& loader) {
            const CRunningGameServices running{
                services.gui, services.hub, loader, services.graph, services.input, services.settings, services.profiles};
            auto game = std::make_unique<CRunningGame>(running);
            // The window's activation follows its keyboard focus.
            game->SetKeyboardFocusQuery([this] { return isActive(); });
            return game;
        },
        [this] { return CanToggleFullScreen(); });
    m_game->Start();
    m_frameClock.reset();
    m_started = true;
    return 0;
}

int cMain::Update()
{
    // The shell restarts its own frame timer before Update: the game measures its frames with a
    // timer of its own.
    const float dt = GameFrameTime(m_frameClock.getSeconds());
    m_frameClock.reset();
    if (m_game->Update(dt) != CGame::kExit) {
        // Asked after the game's frame: the messages are handled before the next one, in the
        // state the game has now.
        if (m_itemLocator)
            FeedItemLocator(*m_itemLocator, m_game->IsItemLocatorOpen(), messagePump());
        return 0;
    }
    if (m_game->GetFailure().empty())
        return kAbort;
    // The game could not be played: say why, write no player data, and end with a failure.
    m_started = false;
    failStart(1, m_game->GetFailure());
    reportStartFailure(1);
    messagePump().postQuit(1);
    return 1;
}

int cMain::Render()
{
    aGraphServer* graph = engine().graph();
    if (m_game && graph && graph->beginScene()) {
        m_game->Render();
        graph->endScene();
    }
    return 0;
}

i64 cMain::WndProc(const platform::Message& message)
{
    if (m_game)
        m_game->OnWindowMessage(message.message, message.wParam, message.lParam);
    return aApplication::WndProc(message);
}

bool cMain::CanToggleFullScreen()
{
    const aGraphServer* graph = engine().graph();
    if (!graph)
        return false;
    const platform::Rect workArea = getWorkArea();
    return CanSwitchToFullScreen(graph->isFullscreen(), workArea.width(), workArea.height());
}

void cMain::OnDeactivate()
{
    Pause(true);
    if (m_game)
        m_game->OnDeactivate();
}

void cMain::OnActivate()
{
    Pause(false);
    if (m_game)
        m_game->OnActivate();
}

void cMain::OnFullScreenToggled()
{
    if (m_profiles && engine().graph())
        m_profiles->Current().fullScreen = engine().graph()->isFullscreen();
}

void cMain::SaveOnEnd()
{
    // Closing the window, or the session ending, must not cost the player what he played since
    // the last save point. The window is gone: a failure is said here, naming the file as the
    // system does.
    if (m_started && m_game && !m_game->SaveOnClose() && m_profiles)
        std::fprintf(stderr, "%s: the game could not be saved in \"%s\"\n", getName().c_str(),
            file_realPath(m_profiles->GetSaveFileName(m_profiles->Current())).c_str());
    // Player data is written only by a game that started: a failed start leaves the players'
    // file as it found it.
    if (m_started && m_profiles && !m_profiles->Save()) {
        a_log("cMain: the profiles could not be saved");
        // The window is gone: a player not told on screen yet is told here.
        if (m_profiles->TakeSaveFailureNotice())
            std::fprintf(stderr, "%s: the players' profiles could not be saved in \"%s\"\n", getName().c_str(),
                m_profiles->GetFolderPath().c_str());
    }
}

int cMain::Shutdown()
{
    SaveOnEnd();
    // Each owner goes before what it uses: the screens, then the GUI, then the resource hub;
    // the engine then stops its services, last started first.
    m_game.reset();
    engine().stopGui();
    m_hub.reset();
    m_itemLocator.reset();
    m_cmdLine.reset();
    m_profiles.reset();
    return aApplication::Shutdown();
}
