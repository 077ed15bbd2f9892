// The top-level screens over the demo game's data, at a fixed frame time, with a scripted running
// game in place of the investigation model: the path from the start through the loading to the
// main menu (with and without splash screens, with and without profiles, with the fast start),
// the menu music started during the loading at the player's volume, every choice of the main
// menu and the way back from it, play ending in the main menu or in the credits, GUI scripts
// without the main menu stopping the game with a reason, and the game going in any state without
// leaving a subscription behind in the GUI.
#include "ox3k/app/a_engine.h"
#include "ox3k/app/a_input_server.h"
#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/input.h"
#include "ox3k/platform/messages.h"
#include "ox3k/sound/a_music.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_locale.h"
#include "spygame/base/game_aliases.h"
#include "spygame/base/game_ini.h"
#include "spygame/base/profiles.h"
#include "spygame/base/res_manager.h"
#include "spygame/modelservices/help_screen.h"
#include "spygame/model/running_game.h"
#include "spygame/modelservices/spy_main.h"
#include "spygame/program/game.h"
#include "spygame/program/item_locator.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <fstream>
#include <memory>
#include <stdexcept>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

namespace {

const std::string kHome = CINDREL_HOME;
constexpr float kGameDt = 0.04f;
// More frames than any step of the path may take.
constexpr int kPatience = 2000;

using States = std::vector<int>;

class FakeHelpScreen final : public cHelpScreen {
public:
    void Show(const std::vector<std::uint16_t>& shownPages, bool arrows, int start) override
    {
        ++shows;
        pages = shownPages;
        arrowsAllowed = arrows;
        startPage = start;
        visible = true;
    }
    bool IsVisible() const override { return visible; }

    int shows = 0;
    std::vector<std::uint16_t> pages{99};
    bool arrowsAllowed = true;
    int startPage = -1;
    bool visible = false;
};

// The running game as a script: the test sets the state FrameMove reports; every call is
// written down.
class ScriptedRunningGame final : public CSpyMain {
public:
    void Init(CDialogOptions* dialog) override
    {
        calls.push_back("Init");
        options = dialog;
        state = kInitialised;
    }
    void LoadData() override
    {
        calls.push_back("LoadData");
        state = kWaitingForResources;
    }
    void OnResourcesLoaded() override
    {
        calls.push_back("OnResourcesLoaded");
        state = kReady;
    }
    void GoToMainMenu() override
    {
        calls.push_back("GoToMainMenu");
        state = kMainMenu;
    }
    // Play goes on (state 5) until the test says otherwise; with a notice for Play, the game
    // stays in its main menu with it instead.
    void ContinuePlay() override
    {
        ++continued;
        if (!noticeOnPlay.empty()) {
            notice = std::exchange(noticeOnPlay, {});
            state = kMainMenu;
            return;
        }
        state = kReady;
    }
    int FrameMove(float) override
    {
        ++frames;
        return state;
    }
    void Render() override { ++renders; }
    void Pause() override { ++pauses; }
    void OnWindowMessage(std::uint32_t message, std::uint64_t wParam, std::int64_t lParam) override
    {
        messages.push_back(message);
        received.emplace_back(message, wParam, lParam);
    }
    bool IsItemLocatorOpen() const override { return locatorOpen; }
    void Reset() override
    {
        ++resets;
        state = kInitialised;
    }
    int GetState() const override { return state; }
    std::string TakeNotice() override { return std::exchange(notice, {}); }
    std::string NoticeDetail() const override { return noticeDetail; }
    bool SaveOnClose() override
    {
        calls.push_back("SaveOnClose");
        return savesOnClose;
    }
    cHelpScreen* GetHelpScreen() override { return withHelp ? &help : nullptr; }

    int state = kConstructed;
    std::vector<std::string> calls;
    CDialogOptions* options = nullptr;
    int continued = 0, frames = 0, renders = 0, pauses = 0, resets = 0;
    std::vector<std::uint32_t> messages;
    // Every window message with its parameters.
    std::vector<std::tuple<std::uint32_t, std::uint64_t, std::int64_t>> received;
    bool locatorOpen = false;
    bool withHelp = true;
    FakeHelpScreen help;
    // The notice the game has for the player, and the one the next Play brings.
    std::string notice, noticeOnPlay;
    // The file or folder the notice names.
    std::string noticeDetail;
    bool savesOnClose = true;
};

class GameTest : public ::testing::Test {
protected:
    GameTest()
    {
        // The user folder, as the application makes it before the profiles are read.
        std::filesystem::create_directories(dir / "user");
        settings.Load(kHome + "/Game.ini");
        SetGameAliases(test.engine.files(), kHome + "/GameData/", settings.GetLanguage());
        test.engine.locale().loadFile("language:Text/Main.txt");
        settings.SplashScrEnabled = false;
        settings.FastStart = false;
        settings.Music = true;
        settings.Ambient = true;
        profiles.Load();
        // The test's window stays a window.
        profiles.Current().fullScreen = false;
        profiles.Current().musicVolume = 0.5f;
    }
    ~GameTest() override
    {
        game.reset();
        file_closeArchives();
    }

    // The game with the scripted running game, or with the game's own.
    CGame& make(bool realGame = false)
    {
        const CGameServices services{gui, hub, test.graph(), test.engine.input(), test.engine.mixer(), settings, profiles};
        game = std::make_unique<CGame>(
            services,
            [this, realGame, services](CResLoader& loader) -> std::unique_ptr<CSpyMain> {
                if (realGame) {
                    const CRunningGameServices runningServices{
                        gui, hub, loader, services.graph, services.input, settings, profiles};
                    return std::make_unique<CRunningGame>(runningServices);
                }
                auto made = std::make_unique<ScriptedRunningGame>();
                running = made.get();
                return made;
            },
            [this] { return canToggleFullScreen; });
        return *game;
    }
    // A profile the player made before, the current one.
    void havePlayer(const std::string& name)
    {
        ASSERT_EQ(profiles.CreateProfile(name), ProfilesManager::CreateResult::Created);
        ASSERT_TRUE(profiles.TakeSelected());
        profiles.Current().fullScreen = false;
        profiles.Current().musicVolume = 0.5f;
    }

    // One frame as the application runs it: the input read, the update, the drawing.
    int frame(float dt = kGameDt)
    {
        test.engine.input()->update();
        const int state = game->Update(dt);
        aGraphServer& graph = test.graph();
        if (graph.beginScene()) {
            game->Render();
            graph.endScene();
        }
        return state;
    }
    // Frames while the state stays (at most limit); the states reached after it, in order, and
    // the frames run into ran.
    std::vector<int> framesWhile(int state, int limit = kPatience, int* ran = nullptr)
    {
        std::vector<int> reached;
        int frames = 0;
        for (; frames < limit && game->GetState() == state; ++frames) {
            const int now = frame();
            if (now != state && (reached.empty() || reached.back() != now))
                reached.push_back(now);
        }
        if (ran)
            *ran = frames;
        return reached;
    }
    // Start, then frames until the state is none of the start's, the loading's or the splash's;
    // every state reached on the way, each once.
    std::vector<int> startAndLoad()
    {
        std::vector<int> path{game->GetState()};
        game->Start();
        path.push_back(game->GetState());
        for (int i = 0; i < kPatience; ++i) {
            const int state = frame();
            if (path.back() != state)
                path.push_back(state);
            if (state != CGame::kSplash && state != CGame::kNoSplash && state != CGame::kQueueResources &&
                state != CGame::kLoading && state != CGame::kLoaded)
                break;
        }
        return path;
    }

    GUI::Widget* widget(const std::string& name) { return gui.GetRoot()->GetChild(name, true); }
    GUI::Widget* menuWidget(const std::string& name) { return widget("MainMenu")->GetChild(name, true); }
    bool menuShown() { return widget("MainMenu")->IsVisible(); }
    // A button clicked: its "Click" launched, as the GUI's update launches it.
    void click(GUI::Widget* button)
    {
        ASSERT_NE(button, nullptr);
        GUI::WidgetEventArgs args;
        args.window = button;
        button->LaunchEvent("Click", args);
    }
    void clickMenu(const std::string& name) { click(menuWidget(name)); }
    // The left mouse button pressed in one frame and let go in the next.
    int leftClickFrames()
    {
        test.input->mouse.buttons[0] = 0x80;
        frame();
        test.input->mouse.buttons[0] = 0;
        return frame();
    }
    // The mouse over the widget's middle, the left button down in one frame and up in the next;
    // the state after each of the three frames.
    States mouseClick(GUI::Widget* target)
    {
        if (!target)
            return {};
        const aRect16 area = target->GetAbsoluteRect();
        test.input->cursorX = area.x + area.width / 2;
        test.input->cursorY = area.y + area.height / 2;
        States states{frame()};
        test.input->mouse.buttons[0] = 0x80;
        states.push_back(frame());
        test.input->mouse.buttons[0] = 0;
        states.push_back(frame());
        return states;
    }
    aMusicManager& music() { return *hub.GetMusicManager(); }
    std::string currentMusic()
    {
        std::string group;
        return music().GetCurrentMusic(group);
    }

    testing_support::TempDir dir;
    // Before the engine, whose music thread waits on it, and gone after it.
    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    testing_support::TestEngine test{testing_support::TestVideo::Null};
    GUI::Server& gui{start()};
    CResManager hub{test.engine};
    CGameIni settings;
    ProfilesManager profiles{"Cindrel", dir / "user/", dir / "saves/"};
    std::unique_ptr<CGame> game;
    ScriptedRunningGame* running = nullptr;
    // What the application answers when asked whether the player may switch to full screen.
    bool canToggleFullScreen = true;

private:
    GUI::Server& start()
    {
        test.engine.openLog(dir / "test.log");
        if (!test.startGraphics(1024, 768))
            throw std::runtime_error("the graph server did not start");
        test.engine.startSound();
        test.engine.startResources();
        test.engine.startInput();
        return test.engine.startGui();
    }
};


TEST_F(GameTest, AFirstStartLoadsThenOpensTheProfileCreationOverTheMenuWithoutItsWelcome)
{
    // The fast start waits for a player: closing the creation shows the menu.
    settings.FastStart = true;
    make();
    EXPECT_EQ(game->GetState(), CGame::kConstructed);
    EXPECT_EQ(frame(), CGame::kConstructed);
    EXPECT_EQ(running->calls, std::vector<std::string>{});
    EXPECT_EQ(startAndLoad(), (States{CGame::kConstructed, CGame::kNoSplash, CGame::kQueueResources, CGame::kLoading,
                                  CGame::kLoaded, CGame::kProfiles}));
    EXPECT_EQ(running->calls, (std::vector<std::string>{"Init", "LoadData", "OnResourcesLoaded", "GoToMainMenu"}));
    EXPECT_EQ(running->options, &game->GetMainMenuScreen().options);
    // Started once only.
    game->Start();
    EXPECT_EQ(game->GetState(), CGame::kProfiles);
    EXPECT_EQ(running->calls.size(), 4u);
    EXPECT_GE(game->GetLoadingFrames(), 1);
    EXPECT_EQ(game->GetFailure(), "");
    ASSERT_NE(game->GetLoader().GetWindow(), nullptr);
    EXPECT_FALSE(game->GetLoader().GetWindow()->IsVisible());
    EXPECT_TRUE(menuShown());
    EXPECT_FALSE(menuWidget("Welcome")->IsVisible());
    // Nobody to change yet: the way to another player is hidden with the welcome.
    EXPECT_FALSE(menuWidget("ChangeProfile")->IsVisible());
    EXPECT_EQ(game->GetProfilesDialog().GetMode(), CDialogProfiles::CreatingFirst);
    EXPECT_TRUE(widget("create_new_profile")->IsVisible());

    // The dialog stays until it closes.
    EXPECT_EQ(framesWhile(CGame::kProfiles, 10), States{});
    EXPECT_EQ(game->GetState(), CGame::kProfiles);
    widget("create_new_profile")->GetChild("name", true)->SetText(u"Ann Lee");
    game->GetProfilesDialog().CreateProfile(CDialogProfiles::kEnter);
    EXPECT_EQ(game->GetProfilesDialog().GetMode(), CDialogProfiles::Closed);
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(menuWidget("Welcome")->IsVisible());
    EXPECT_EQ(menuWidget("UserName")->GetText(), u"Ann Lee");
    // A player just named is welcomed, not welcomed back; another player can now be chosen.
    EXPECT_EQ(menuWidget("WelcomeLine")->GetText(), u"Welcome,");
    EXPECT_TRUE(menuWidget("ChangeProfile")->IsVisible());
    EXPECT_EQ(profiles.Current().name, "Ann Lee");
    EXPECT_EQ(running->continued, 0);
    for (int i = 0; i < 25; ++i)
        EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(running->continued, 0);
}

// Escape (or Cancel) on the first name box takes the player as he is, "Player", and the menu
// says so over itself, naming him and the way to a name of his own, until its OK; a name typed
// in the box is welcomed without a word.
TEST_F(GameTest, EscapeOnTheFirstCreationTakesThePlayerAsHeIsAndTheMenuSaysSo)
{
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kProfiles);
    CButtonDialog& notice = game->GetGameNotice();
    GUI::Widget* window = widget("game_notice");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(notice.IsVisible());
    game->GetProfilesDialog().CreateProfile(CDialogProfiles::kEscape);
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_TRUE(menuWidget("Welcome")->IsVisible());
    EXPECT_EQ(menuWidget("UserName")->GetText(), u"Player");
    ASSERT_EQ(profiles.Profiles().size(), 1u);
    EXPECT_EQ(profiles.Profiles()[0].name, "Player");
    ASSERT_TRUE(notice.IsVisible());
    const std::u16string said = window->GetChild("text", true)->GetText();
    std::u16string expected = *test.engine.locale().findString("profiles_default_taken");
    expected.replace(expected.find(u"%s"), 2, u"Player");
    EXPECT_EQ(said, expected);
    EXPECT_NE(said.find(*test.engine.locale().findString("menu_change_profile")), std::u16string::npos) << "the way to a name";
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(mouseClick(window->GetChild("btn_ok", true)), (States{CGame::kMainMenu, CGame::kMainMenu, CGame::kMainMenu}));
    EXPECT_FALSE(notice.IsVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_FALSE(notice.IsVisible());

    // A player named in the list's own box, later, is not told anything.
    clickMenu("ChangeProfile");
    EXPECT_EQ(frame(), CGame::kProfiles);
    click(widget("profiles_list")->GetChild("new_profile", true));
    widget("create_new_profile")->GetChild("name", true)->SetText(u"Ann Lee");
    game->GetProfilesDialog().CreateProfile(CDialogProfiles::kEnter);
    click(widget("profiles_list")->GetChild("close", true));
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_FALSE(notice.IsVisible());
}

// The first name box's Cancel is its Escape: "Player", told.
TEST_F(GameTest, CancelOnTheFirstCreationTakesThePlayerAsHeIsAndTheMenuSaysSo)
{
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kProfiles);
    click(widget("create_new_profile")->GetChild("btn_cancel", true));
    EXPECT_EQ(frame(), CGame::kMainMenu);
    ASSERT_EQ(profiles.Profiles().size(), 1u);
    EXPECT_EQ(profiles.Profiles()[0].name, "Player");
    EXPECT_TRUE(game->GetGameNotice().IsVisible());
}

TEST_F(GameTest, WithSplashScreensAndAPlayerTheMenuFollowsTheSplashAndTheLoading)
{
    settings.SplashScrEnabled = true;
    havePlayer("Ann Lee");
    make();
    game->Start();
    EXPECT_EQ(game->GetState(), CGame::kSplash);
    ASSERT_NE(game->GetSplash(), nullptr);
    // Three quarters of a second of splash, then the loading screen.
    int splashFrames = 0;
    EXPECT_EQ(framesWhile(CGame::kSplash, 40, &splashFrames), States{CGame::kQueueResources});
    EXPECT_GE(splashFrames, 18);
    EXPECT_LE(splashFrames, 21);
    EXPECT_EQ(game->GetSplash(), nullptr);
    EXPECT_TRUE(game->GetLoader().GetWindow()->IsVisible());
    EXPECT_EQ(frame(), CGame::kLoading);
    EXPECT_EQ(framesWhile(CGame::kLoading), States{CGame::kLoaded});
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(menuWidget("Welcome")->IsVisible());
    EXPECT_EQ(menuWidget("UserName")->GetText(), u"Ann Lee");
    EXPECT_FALSE(widget("create_new_profile")->IsVisible());
    EXPECT_EQ(game->GetProfilesDialog().GetMode(), CDialogProfiles::Closed);
    EXPECT_EQ(running->continued, 0);
    // The profiles were saved on entering the menu, and nothing is said about them.
    EXPECT_TRUE(testing_support::exists(profiles.GetFileName()));
    EXPECT_EQ(game->GetNotSavedNotice().GetState(), CDialogBase::Hidden);
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_FALSE(game->GetNotSavedNotice().IsVisible());
}

TEST_F(GameTest, TheMenuMusicStartsDuringTheLoadingAtThePlayersVolume)
{
    havePlayer("Ann Lee");
    profiles.Current().musicVolume = 0.625f;
    make();
    game->Start();
    ASSERT_EQ(frame(), CGame::kQueueResources);
    ASSERT_EQ(frame(), CGame::kLoading);
    bool heard = false;
    for (int i = 0; i < kPatience && game->GetState() == CGame::kLoading; ++i) {
        frame();
        const i16 track = music().FindTrack("menu_theme", "");
        if (track < 0) {
            EXPECT_EQ(currentMusic(), "");
            continue;
        }
        // From the frame the track is in.
        EXPECT_EQ(currentMusic(), "menu_theme");
        EXPECT_EQ(music().GetTrackVolume(track), 0.625f);
        EXPECT_NE(music().GetTrackState(track), aMusicManager::Stopped);
        heard = true;
    }
    EXPECT_TRUE(heard);
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(currentMusic(), "menu_theme");
}

TEST_F(GameTest, WithoutMusicTheMenuComesSilently)
{
    settings.Music = false;
    havePlayer("Ann Lee");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    EXPECT_EQ(music().GetTrackCount(), 0);
    EXPECT_EQ(currentMusic(), "");
}

TEST_F(GameTest, TheLampTakesItsLimitsFromTheHomeFoldersSettingsAndFlickers)
{
    havePlayer("Ann Lee");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    const MenuLight& light = game->GetMenuLight();
    EXPECT_EQ(light.alphaMin, 0.25f);
    EXPECT_EQ(light.alphaMax, 0.75f);
    EXPECT_EQ(light.speedMin, 0.5f);
    EXPECT_EQ(light.speedMax, 2.0f);
    EXPECT_EQ(light.delayMin, 0.125f);
    EXPECT_EQ(light.delayMax, 0.5f);
    const float first = light.alpha;
    int changes = 0;
    float last = first;
    for (int i = 0; i < 100; ++i) {
        frame();
        if (light.alpha != last)
            ++changes;
        last = light.alpha;
        EXPECT_GE(light.alpha, 0.25f);
        EXPECT_LE(light.alpha, 0.75f);
    }
    EXPECT_GT(changes, 10);
}

TEST_F(GameTest, TheFastStartContinuesOnTheFirstEntryOnly)
{
    settings.FastStart = true;
    havePlayer("Ann Lee");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kPlaying);
    EXPECT_EQ(running->continued, 1);
    EXPECT_FALSE(menuShown());
    const int renders = running->renders;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame(), CGame::kPlaying);
    EXPECT_EQ(running->frames, 5);
    EXPECT_EQ(running->renders, renders + 5);

    // Back in the menu from play: the menu, not play again.
    running->state = CSpyMain::kMainMenu;
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_TRUE(menuShown());
    EXPECT_TRUE(menuWidget("Welcome")->IsVisible());
    EXPECT_EQ(running->continued, 1);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame(), CGame::kMainMenu);

    // Play continues the game: the player asked.
    clickMenu("Play");
    EXPECT_EQ(frame(), CGame::kPlaying);
    EXPECT_EQ(running->continued, 2);
    EXPECT_FALSE(menuShown());
    running->state = CSpyMain::kMainMenu;
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(running->continued, 2);
}

TEST_F(GameTest, TheEndOfTheGamePlaysTheCreditsOverTheMenuUntilAClickAfterTheirFirstSeconds)
{
    havePlayer("Ann Lee");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    clickMenu("Play");
    EXPECT_EQ(frame(), CGame::kPlaying);
    music().Stop(false);
    running->state = CSpyMain::kGameOver;
    EXPECT_EQ(frame(), CGame::kCredits);
    EXPECT_EQ(currentMusic(), "menu_theme");
    ASSERT_NE(game->GetCredits(), nullptr);
    EXPECT_TRUE(menuShown());
    for (const char* button : {"Play", "Options", "Help", "Credits", "Exit"})
        EXPECT_FALSE(menuWidget(button)->IsVisible()) << button;
    const int framesBefore = running->frames;
    // A click in their first seconds, the one the player aimed at the last scene, leaves them up:
    // at once, and again just before those seconds are over.
    ASSERT_EQ(leftClickFrames(), CGame::kCredits);
    const int deafFrames = static_cast<int>(CGame::kCreditsDeafSeconds / kGameDt);
    for (int i = 2; i < deafFrames - 3; ++i)
        ASSERT_EQ(frame(), CGame::kCredits);
    ASSERT_EQ(leftClickFrames(), CGame::kCredits);
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame(), CGame::kCredits);
    EXPECT_EQ(running->frames, framesBefore);
    // Later the button held is no click yet; letting it go is.
    test.input->mouse.buttons[0] = 0x80;
    EXPECT_EQ(frame(), CGame::kCredits);
    test.input->mouse.buttons[0] = 0;
    EXPECT_EQ(frame(), CGame::kMainMenu);
    for (const char* button : {"Play", "Options", "Help", "Credits", "Exit"})
        EXPECT_TRUE(menuWidget(button)->IsVisible()) << button;
    EXPECT_EQ(frame(), CGame::kMainMenu);

    // Without a click the credits end by themselves (updated only: nothing is drawn meanwhile).
    clickMenu("Credits");
    EXPECT_EQ(frame(), CGame::kCredits);
    int frames = 0;
    for (; frames < 30 * 60 * 25 && game->GetState() == CGame::kCredits; ++frames) {
        test.engine.input()->update();
        game->Update(kGameDt);
    }
    EXPECT_EQ(game->GetState(), CGame::kMainMenu);
    EXPECT_GT(frames, 5 * 25);
    EXPECT_TRUE(menuWidget("Play")->IsVisible());
}

TEST_F(GameTest, EveryChoiceOfTheMainMenuAndTheWayBack)
{
    havePlayer("Ann Lee");
    havePlayer("Bob Ray");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    CDialogOptions& options = game->GetMainMenuScreen().options;
    GUI::Widget* optionsWindow = widget("OptionsMenu");
    ASSERT_NE(optionsWindow, nullptr);

    // Options, left with Cancel and then with Apply.
    for (const char* button : {"btn_cancel", "btn_apply"}) {
        SCOPED_TRACE(button);
        clickMenu("Options");
        EXPECT_EQ(frame(), CGame::kOptions);
        EXPECT_EQ(frame(), CGame::kOptions);
        EXPECT_TRUE(options.IsVisible());
        EXPECT_EQ(frame(), CGame::kOptions);
        click(optionsWindow->GetChild(button, true));
        EXPECT_EQ(frame(), CGame::kMainMenu);
        EXPECT_FALSE(options.IsVisible());
        EXPECT_TRUE(menuShown());
        EXPECT_EQ(frame(), CGame::kMainMenu);
    }

    // Help: the running game's help screen from its first page, until it is closed.
    clickMenu("Help");
    EXPECT_EQ(frame(), CGame::kHelp);
    EXPECT_EQ(running->help.shows, 1);
    EXPECT_EQ(running->help.pages, std::vector<std::uint16_t>{});
    EXPECT_FALSE(running->help.arrowsAllowed);
    EXPECT_EQ(running->help.startPage, 0);
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame(), CGame::kHelp);
    running->help.visible = false;
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(running->help.shows, 1);

    // The credits from the menu: the buttons hidden until a click.
    clickMenu("Credits");
    EXPECT_EQ(frame(), CGame::kCredits);
    EXPECT_FALSE(menuWidget("Play")->IsVisible());
    EXPECT_EQ(frame(), CGame::kCredits);
    EXPECT_EQ(leftClickFrames(), CGame::kMainMenu);
    EXPECT_TRUE(menuWidget("Play")->IsVisible());

    // Another player: the list, until it is closed; the menu then greets the one chosen.
    EXPECT_EQ(menuWidget("UserName")->GetText(), u"Bob Ray");
    clickMenu("ChangeProfile");
    EXPECT_EQ(frame(), CGame::kProfiles);
    EXPECT_EQ(game->GetProfilesDialog().GetMode(), CDialogProfiles::Choosing);
    GUI::Widget* list = widget("profiles_list");
    EXPECT_TRUE(list->IsVisible());
    EXPECT_EQ(frame(), CGame::kProfiles);
    EXPECT_EQ(mouseClick(list->GetChild("row1", true)), (States{CGame::kProfiles, CGame::kProfiles, CGame::kProfiles}));
    // The frame of the click closes the list and shows the menu.
    EXPECT_EQ(mouseClick(list->GetChild("close", true)), (States{CGame::kProfiles, CGame::kProfiles, CGame::kMainMenu}));
    EXPECT_FALSE(list->IsVisible());
    EXPECT_EQ(profiles.Current().name, "Ann Lee");
    EXPECT_EQ(menuWidget("UserName")->GetText(), u"Ann Lee");
    EXPECT_TRUE(menuWidget("Welcome")->IsVisible());
    EXPECT_EQ(frame(), CGame::kMainMenu);

    // Exit: the running game unloads, and the game stays at its end.
    EXPECT_EQ(running->resets, 0);
    EXPECT_EQ(running->continued, 0);
    clickMenu("Exit");
    EXPECT_EQ(frame(), CGame::kExit);
    EXPECT_EQ(running->resets, 1);
    EXPECT_EQ(frame(), CGame::kExit);
    EXPECT_EQ(running->resets, 1);
    EXPECT_EQ(game->GetFailure(), "");
}

// The profiles are saved as the menu is first entered: a folder that takes no file (its place
// for the new file taken by a folder) is found at once, and the player is told once, over the
// menu, with the folder, until the notice is closed; the saves that fail after it say nothing
// more. A folder that takes the file shows nothing.
TEST_F(GameTest, AProfilesFolderThatTakesNoFileIsToldOnceOverTheMenu)
{
    havePlayer("Ann Lee");
    std::filesystem::create_directories(profiles.GetFileName() + ".tmp/taken");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    CButtonDialog& notice = game->GetNotSavedNotice();
    EXPECT_EQ(frame(), CGame::kMainMenu);
    ASSERT_TRUE(notice.IsVisible());
    GUI::Widget* window = widget("profiles_not_saved");
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->GetChild("text", true)->GetText(),
        u"Your player cannot be saved: the game cannot write into its folder\n" + a_utf8_string_to_wide(dir / "user/"));
    // Over the menu, which goes on under it.
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(mouseClick(window->GetChild("btn_ok", true)), (States{CGame::kMainMenu, CGame::kMainMenu, CGame::kMainMenu}));
    EXPECT_FALSE(notice.IsVisible());

    // The list saves again, and fails again: nothing more is shown.
    clickMenu("ChangeProfile");
    EXPECT_EQ(frame(), CGame::kProfiles);
    click(widget("profiles_list")->GetChild("close", true));
    EXPECT_EQ(frame(), CGame::kMainMenu);
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_FALSE(notice.IsVisible());
    EXPECT_FALSE(profiles.TakeSaveFailureNotice()) << "taken by the notice";
}

// What the running game has to tell the player is shown once over the menu, in its own notice
// with the text table's words, until its OK: a saved game that Play could not read (the player
// stays in the menu, and the next Play begins), and a case that play left for the menu.
TEST_F(GameTest, WhatTheRunningGameHasToTellIsShownOnceOverTheMenu)
{
    havePlayer("Ann Lee");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    CButtonDialog& notice = game->GetGameNotice();
    GUI::Widget* window = widget("game_notice");
    ASSERT_NE(window, nullptr);
    EXPECT_FALSE(notice.IsVisible());

    running->noticeOnPlay = "save_not_read";
    clickMenu("Play");
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(running->continued, 1);
    EXPECT_TRUE(menuShown());
    ASSERT_TRUE(notice.IsVisible());
    EXPECT_EQ(window->GetChild("text", true)->GetText(), *test.engine.locale().findString("save_not_read"));
    EXPECT_EQ(mouseClick(window->GetChild("btn_ok", true)), (States{CGame::kMainMenu, CGame::kMainMenu, CGame::kMainMenu}));
    EXPECT_FALSE(notice.IsVisible());
    for (int i = 0; i < 3; ++i)
        EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_FALSE(notice.IsVisible());
    clickMenu("Play");
    EXPECT_EQ(frame(), CGame::kPlaying);
    EXPECT_EQ(running->continued, 2);
    EXPECT_FALSE(menuShown());

    running->notice = "investigation_not_started";
    running->state = CSpyMain::kMainMenu;
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(frame(), CGame::kMainMenu);
    ASSERT_TRUE(notice.IsVisible());
    EXPECT_EQ(window->GetChild("text", true)->GetText(), *test.engine.locale().findString("investigation_not_started"));
    EXPECT_TRUE(menuShown());
    mouseClick(window->GetChild("btn_ok", true));
    EXPECT_FALSE(notice.IsVisible());
    EXPECT_EQ(running->continued, 2);

    // A notice that names a file shows it under its words.
    running->notice = "save_not_read_kept";
    running->noticeDetail = "/home/ann/saves/Cindrel_Ann+20Lee.save";
    EXPECT_EQ(frame(), CGame::kMainMenu);
    ASSERT_TRUE(notice.IsVisible());
    EXPECT_EQ(window->GetChild("text", true)->GetText(),
        *test.engine.locale().findString("save_not_read_kept") + u"\n/home/ann/saves/Cindrel_Ann+20Lee.save");
}

// The window closes: only a game being played is asked to save itself, and its answer is the
// shell's.
TEST_F(GameTest, ClosingTheWindowSavesOnlyAGameBeingPlayed)
{
    havePlayer("Ann Lee");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    EXPECT_TRUE(game->SaveOnClose());
    EXPECT_EQ(std::count(running->calls.begin(), running->calls.end(), "SaveOnClose"), 0);
    clickMenu("Play");
    EXPECT_EQ(frame(), CGame::kPlaying);
    EXPECT_TRUE(game->SaveOnClose());
    running->savesOnClose = false;
    EXPECT_FALSE(game->SaveOnClose());
    EXPECT_EQ(std::count(running->calls.begin(), running->calls.end(), "SaveOnClose"), 2);
}

TEST_F(GameTest, TheMouseClickThatOpensTheCreditsDoesNotCloseThemAndTheOneThatClosesThemOpensNothing)
{
    havePlayer("Ann Lee");
    make();
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    GUI::Widget* credits = menuWidget("Credits");
    EXPECT_EQ(mouseClick(credits), (States{CGame::kMainMenu, CGame::kMainMenu, CGame::kCredits}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame(), CGame::kCredits);
    // The pointer still over the button.
    EXPECT_EQ(mouseClick(credits), (States{CGame::kCredits, CGame::kCredits, CGame::kMainMenu}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_EQ(mouseClick(menuWidget("Options")), (States{CGame::kMainMenu, CGame::kMainMenu, CGame::kOptions}));
    EXPECT_EQ(mouseClick(widget("OptionsMenu")->GetChild("btn_cancel", true)),
        (States{CGame::kOptions, CGame::kOptions, CGame::kMainMenu}));
    for (int i = 0; i < 10; ++i)
        EXPECT_EQ(frame(), CGame::kMainMenu);
}

// Deactivation pauses the running game and every window message reaches it; activation asks the
// application again whether full screen may be switched, and the options' check box follows.
TEST_F(GameTest, TheWindowsHooksReachTheRunningGameAndTheOptions)
{
    havePlayer("Ann Lee");
    make();
    game->OnActivate();  // nothing to refresh before the menu is built
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    game->OnDeactivate();
    EXPECT_EQ(running->pauses, 1);
    game->OnWindowMessage(0x0100, 65, 0);
    EXPECT_EQ(running->messages, std::vector<std::uint32_t>{0x0100});

    GUI::Widget* check = widget("OptionsMenu")->GetChild("fullscreen", true);
    ASSERT_NE(check, nullptr);
    EXPECT_TRUE(check->IsEnabled(true));
    for (const bool can : {false, true, false}) {
        canToggleFullScreen = can;
        game->OnActivate();
        EXPECT_EQ(check->IsEnabled(true), can);
        EXPECT_EQ(frame(), CGame::kMainMenu);
    }
}

// The item locator's channel fed as the application feeds it after each frame, and its messages
// handed to the game as the application's window procedure hands them: the game says the
// locator is open only while play runs and the running game says so. Lines wait until then, and
// then reach the running game one a frame, each as the locator's message sequence.
TEST_F(GameTest, TheItemLocatorsLinesReachTheRunningGameOnlyWhileItsLocatorIsOpen)
{
    havePlayer("Ann Lee");
    make();
    testing_support::writeFile(dir / "requests", "ClockShop.Key\nWrenParlour.Cup\n");
    const auto channel = CItemLocatorChannel::Open(dir / "requests");
    ASSERT_NE(channel, nullptr);
    platform::FakeMessagePump pump;
    const auto applicationFrame = [&] {
        frame();
        FeedItemLocator(*channel, game->IsItemLocatorOpen(), pump);
        platform::Message message;
        while (pump.peek(message))
            game->OnWindowMessage(message.message, message.wParam, message.lParam);
    };
    using Sent = std::vector<std::tuple<std::uint32_t, std::uint64_t, std::int64_t>>;
    const auto sequence = [](const std::string& line) {
        Sent sent{{platform::WM_USER, 0, 0}};
        for (const char c : line)
            sent.emplace_back(platform::WM_USER, 1, static_cast<unsigned char>(c));
        sent.emplace_back(platform::WM_USER, 2, 0);
        return sent;
    };

    // The running game's locator open, but no play: the main menu.
    running->locatorOpen = true;
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    EXPECT_FALSE(game->IsItemLocatorOpen());
    for (int i = 0; i < 3; ++i)
        applicationFrame();
    EXPECT_EQ(running->received, Sent{});

    // Play, with the running game's locator closed.
    running->locatorOpen = false;
    clickMenu("Play");
    applicationFrame();
    ASSERT_EQ(game->GetState(), CGame::kPlaying);
    EXPECT_FALSE(game->IsItemLocatorOpen());
    for (int i = 0; i < 3; ++i)
        applicationFrame();
    EXPECT_EQ(running->received, Sent{});

    running->locatorOpen = true;
    EXPECT_TRUE(game->IsItemLocatorOpen());
    applicationFrame();
    Sent expected = sequence("ClockShop.Key");
    EXPECT_EQ(running->received, expected);
    applicationFrame();
    const Sent second = sequence("WrenParlour.Cup");
    expected.insert(expected.end(), second.begin(), second.end());
    EXPECT_EQ(running->received, expected);
    applicationFrame();
    EXPECT_EQ(running->received, expected);
}

TEST_F(GameTest, WithTheGamesRunningGamePlayEntersTheFirstInvestigationAndTheMenuComesBack)
{
    havePlayer("Ann Lee");
    make(true);
    EXPECT_EQ(startAndLoad().back(), CGame::kMainMenu);
    auto& running = dynamic_cast<CRunningGame&>(game->GetRunningGame());
    EXPECT_EQ(running.GetState(), CSpyMain::kMainMenu);
    // The main menu's help is the running game's help window, with its first page alone and no
    // arrows; it stays over the menu until the player clicks its OK.
    ASSERT_EQ(running.GetHelpScreen(), &running.GetHelpWindow());
    clickMenu("Help");
    EXPECT_EQ(frame(), CGame::kHelp);
    EXPECT_TRUE(running.GetHelpScreen()->IsVisible());
    EXPECT_TRUE(widget("How_to_play")->IsVisible());
    for (const char* hidden : {"evidence_room", "clue_room", "button_prev", "button_next"})
        EXPECT_FALSE(widget(hidden)->IsVisible()) << hidden;
    for (int i = 0; i < 5; ++i)
        EXPECT_EQ(frame(), CGame::kHelp);
    EXPECT_EQ(mouseClick(widget("button_ok")), (States{CGame::kHelp, CGame::kHelp, CGame::kMainMenu}));
    EXPECT_FALSE(running.GetHelpScreen()->IsVisible());
    EXPECT_TRUE(menuShown());
    EXPECT_EQ(frame(), CGame::kMainMenu);

    clickMenu("Play");
    EXPECT_EQ(frame(), CGame::kPlaying);
    for (int i = 0; i < kPatience && running.GetState() != CRunningGame::kPlaying; ++i)
        frame();
    ASSERT_EQ(running.GetState(), CRunningGame::kPlaying);
    EXPECT_EQ(running.GetCurrentInvestigationName(), running.GetInvestigations().front());
    EXPECT_EQ(running.GetInvestigation().GetState(), kInvInRoom);
    ASSERT_NE(running.GetInvestigation().GetCurrentRoom(), nullptr);
    EXPECT_EQ(running.GetInvestigation().GetCurrentRoom()->GetName(), running.GetInvestigation().GetStartRoom());

    // The running game going back to the main menu brings the menu back.
    running.GoToMainMenu();
    EXPECT_EQ(frame(), CGame::kMainMenu);
    EXPECT_TRUE(menuShown());
    clickMenu("Exit");
    EXPECT_EQ(frame(), CGame::kExit);
    EXPECT_EQ(running.GetState(), CSpyMain::kInitialised);
}

TEST_F(GameTest, ScriptsWithoutTheMainMenuStopTheGameWithTheReason)
{
    havePlayer("Ann Lee");
    make();
    game->Start();
    // The loading screen's script is read: the rest of the GUI scripts are gone.
    std::filesystem::create_directories(dir / "gui");
    std::ofstream(dir / "gui/index.agui") << "";
    test.engine.files().setAssign("gui", dir / "gui/");
    std::vector<int> path;
    for (int i = 0; i < kPatience && game->GetState() != CGame::kExit; ++i)
        path.push_back(frame());
    ASSERT_EQ(game->GetState(), CGame::kExit);
    ASSERT_GE(path.size(), 2u);
    EXPECT_EQ(path[path.size() - 2], CGame::kLoaded);
    EXPECT_NE(game->GetFailure().find("\"MainMenu\""), std::string::npos) << game->GetFailure();
    EXPECT_EQ(running->calls, (std::vector<std::string>{"Init", "LoadData"}));
    EXPECT_EQ(running->resets, 0);
    EXPECT_EQ(frame(), CGame::kExit);
    EXPECT_EQ(widget("MainMenu"), nullptr);
}

// The game can go at any point: nothing it subscribed is left behind in the GUI (the tree is
// drawn after it went) and nothing it lent out is used after it.
class GameEndTest : public GameTest, public ::testing::WithParamInterface<int> {};

TEST_P(GameEndTest, TheGameCanGoInAnyState)
{
    const int target = GetParam();
    settings.SplashScrEnabled = true;
    if (target != CGame::kProfiles)
        havePlayer("Ann Lee");
    make();
    game->Start();
    for (int i = 0; i < kPatience && game->GetState() != target && game->GetState() != CGame::kMainMenu &&
         game->GetState() != CGame::kProfiles; ++i)
        frame();
    if (game->GetState() == CGame::kMainMenu && target != CGame::kMainMenu) {
        const char* const buttons[] = {"", "", "", "", "", "", "", "", "ChangeProfile", "Options", "Help", "Credits",
            "Play", "Exit"};
        clickMenu(buttons[target]);
        frame();
    }
    ASSERT_EQ(game->GetState(), target);
    game.reset();
    test.engine.input()->update();
    gui.Update(kGameDt);
    aGraphServer& graph = test.graph();
    ASSERT_TRUE(graph.beginScene());
    gui.Render();
    graph.endScene();
    if (GUI::Widget* menu = widget("MainMenu")) {
        menu->SetVisible(true);
        ASSERT_TRUE(graph.beginScene());
        gui.Render();
        graph.endScene();
    }
}

INSTANTIATE_TEST_SUITE_P(States, GameEndTest,
    ::testing::Values(CGame::kSplash, CGame::kQueueResources, CGame::kLoading, CGame::kMainMenu, CGame::kProfiles,
        CGame::kOptions, CGame::kHelp, CGame::kCredits, CGame::kPlaying, CGame::kExit),
    [](const ::testing::TestParamInfo<int>& param) { return "State" + std::to_string(param.param); });

} // namespace
