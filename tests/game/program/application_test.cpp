// The application object started as the program starts it, on the null twins and the demo game's
// data (the test program's home folder): the window mode it decides from the player's profile
// and the desktop's work area, the full-screen check of the options that follows the display on
// activation, and the mode switched by the player kept in the profile.
#include "spygame/program/application.h"

#include "ox3k/gfx/a_graph_server.h"
#include "ox3k/gui/gui_server.h"
#include "ox3k/gui/gui_widget.h"
#include "ox3k/platform/clock.h"
#include "ox3k/platform/messages.h"
#include "ox3k/platform/video_system.h"
#include "ox3k/util/a_file.h"
#include "spygame/base/profiles.h"
#include "spygame/program/game.h"
#include "fifo.h"
#include "temp_dir.h"
#include "test_engine.h"

#include <gtest/gtest.h>

#include <cerrno>
#include <fcntl.h>
#include <filesystem>
#include <memory>
#include <string>

namespace {

using testing_support::ScopedEnv;
using testing_support::TempDir;

class ApplicationTest : public ::testing::Test {
protected:
    // A player, "Ann", who plays in a window.
    ApplicationTest()
    {
        std::filesystem::create_directories(userFolder());
        ProfilesManager profiles("Cindrel", userFolder(), dir / "saves/");
        profiles.Load();
        profiles.CreateProfile("Ann");
        profiles.TakeSelected();
        profiles.Current().fullScreen = false;
        if (!profiles.Save())
            throw std::runtime_error("the profiles were not written");
    }
    ~ApplicationTest() override
    {
        if (app)
            app->Shutdown();
        app.reset();
        file_closeArchives();
    }

    // The game started with the desktop's work area of that size, and the item locator's path
    // given on its command line.
    int start(int workWidth, int workHeight, const std::string& itemLocator = "")
    {
        platform::NullVideoSystem* video = nullptr;
        app = std::make_unique<cMain>(testing_support::testPlatform(testing_support::TestVideo::Null, &video));
        app->SetItemLocatorPath(itemLocator);
        display = video;
        display->setWorkArea({0, 768 - workHeight, workWidth, 768});
        return app->Init("Cindrel", "", "Pellumbra");
    }
    // Frames until the main menu is up (the clock stands still: the loading takes one frame).
    int toTheMenu()
    {
        for (int i = 0; i < 20 && app->GetGame()->GetState() != CGame::kMainMenu; ++i)
            app->Update();
        return app->GetGame()->GetState();
    }
    std::string userFolder() const { return dir / "data/Pellumbra/Cindrel/"; }
    std::string log() const { return testing_support::readFile(userFolder() + "ox3k.log").value_or(""); }
    GUI::Widget* fullScreenCheck() const
    {
        GUI::Widget* options = app->engine().gui()->GetRoot()->GetChild("OptionsMenu", true);
        return options ? options->GetChild("fullscreen", true) : nullptr;
    }
    // The current profile in the file the game wrote.
    PlayerProfile saved() const
    {
        ProfilesManager profiles("Cindrel", userFolder(), dir / "saves/");
        profiles.Load();
        return profiles.Current();
    }

    TempDir dir;
    ScopedEnv data{"XDG_DATA_HOME", dir / "data"};
    ScopedEnv runtime{"XDG_RUNTIME_DIR", dir.path()};
    ScopedEnv seed{"OX3K_SEED", std::nullopt};
    ScopedEnv fixed{"OX3K_FIXED_DT", std::nullopt};
    ScopedEnv playback{"OX3K_INPUT_PLAYBACK", std::nullopt};
    ScopedEnv record{"OX3K_INPUT_RECORD", std::nullopt};
    // Before the engine, whose music thread waits on it, and gone after it.
    platform::FakeClock clock;
    platform::ScopedClock useClock{clock};
    std::unique_ptr<cMain> app;
    platform::NullVideoSystem* display = nullptr;
};

// A work area of 1024 x 740 cannot hold the game's 1024 x 768 window: a player who plays in a
// window starts full screen, and may not leave it while the window would not fit. The options'
// check box follows the display each time the game is activated.
TEST_F(ApplicationTest, AWorkAreaTooSmallForTheWindowStartsTheGameFullScreen)
{
    ASSERT_EQ(start(1024, 740), 0) << app->getStartFailure();
    ASSERT_NE(app->engine().graph(), nullptr);
    EXPECT_TRUE(app->engine().graph()->isFullscreen());
    EXPECT_TRUE(app->GetProfiles()->Current().fullScreen);
    EXPECT_EQ(app->GetProfiles()->Current().name, "Ann");
    EXPECT_NE(log().find("\tcMain: the desktop's work area of 1024x740 cannot hold the game's window; the game runs "
                         "full screen\n"), std::string::npos) << log();
    EXPECT_FALSE(app->CanToggleFullScreen());

    ASSERT_EQ(toTheMenu(), CGame::kMainMenu);
    GUI::Widget* check = fullScreenCheck();
    ASSERT_NE(check, nullptr);
    app->sendMessage(platform::WM_ACTIVATEAPP, 0);
    app->sendMessage(platform::WM_ACTIVATEAPP, 1);
    EXPECT_FALSE(check->IsEnabled(true));

    // The display grows: on the next activation the player may leave full screen.
    display->setWorkArea({0, 0, 1920, 1080});
    EXPECT_TRUE(app->CanToggleFullScreen());
    EXPECT_FALSE(check->IsEnabled(true)) << "not before the game is activated";
    app->sendMessage(platform::WM_ACTIVATEAPP, 0);
    app->sendMessage(platform::WM_ACTIVATEAPP, 1);
    EXPECT_TRUE(check->IsEnabled(true));
}

// A window that fits keeps the player's window mode.
TEST_F(ApplicationTest, AWorkAreaThatHoldsTheWindowKeepsThePlayersWindow)
{
    ASSERT_EQ(start(1024, 768), 0) << app->getStartFailure();
    EXPECT_FALSE(app->engine().graph()->isFullscreen());
    EXPECT_FALSE(app->GetProfiles()->Current().fullScreen);
    EXPECT_EQ(log().find("cannot hold the game's window"), std::string::npos);
    EXPECT_TRUE(app->CanToggleFullScreen());
}

// The mode the player switches to (Alt+Enter, or maximising the window) goes into the player's
// profile, and is saved with it at the end.
TEST_F(ApplicationTest, TheModeThePlayerSwitchesToIsKeptInTheProfile)
{
    ASSERT_EQ(start(1920, 1080), 0) << app->getStartFailure();
    ASSERT_EQ(toTheMenu(), CGame::kMainMenu);
    aGraphServer& graph = *app->engine().graph();
    ASSERT_FALSE(graph.isFullscreen());

    // Maximising the window means full screen.
    app->sendMessage(platform::WM_SIZE, platform::SIZE_MAXIMIZED);
    EXPECT_TRUE(graph.isFullscreen());
    EXPECT_TRUE(app->GetProfiles()->Current().fullScreen);
    // Alt+Enter back to the window, as the shell switches.
    graph.setFullscreen(false);
    app->OnFullScreenToggled();
    EXPECT_FALSE(app->GetProfiles()->Current().fullScreen);
    graph.setFullscreen(true);
    app->OnFullScreenToggled();
    EXPECT_TRUE(app->GetProfiles()->Current().fullScreen);

    app->Shutdown();
    app.reset();
    EXPECT_TRUE(saved().fullScreen);
    EXPECT_EQ(saved().name, "Ann");
}

// Profiles that cannot be saved (the folder takes no file: its place for the new file is taken)
// are said once: over the menu when the game got there (its first entry saves), or else on
// stderr at the end, when the window is gone; the log says it once either way.
TEST_F(ApplicationTest, ProfilesThatCannotBeSavedAreSaidOnceOnScreenOrElseOnStderr)
{
    std::filesystem::create_directories(userFolder() + "Cindrel_profiles.dat.tmp/taken");
    const std::string said = "the players' profiles could not be saved in \"" + userFolder() + "\"";
    const std::string logged = "\tProfiles: the players' profiles cannot be saved in \"" + userFolder() + "\"\n";
    for (const bool toMenu : {false, true}) {
        SCOPED_TRACE(toMenu ? "the menu reached" : "ended before the menu");
        ASSERT_EQ(start(1920, 1080), 0) << app->getStartFailure();
        if (toMenu) {
            ASSERT_EQ(toTheMenu(), CGame::kMainMenu);
            app->Update();
            EXPECT_TRUE(app->GetGame()->GetNotSavedNotice().IsVisible());
        }
        testing::internal::CaptureStderr();
        app->Shutdown();
        const std::string err = testing::internal::GetCapturedStderr();
        app.reset();
        EXPECT_EQ(err, toMenu ? std::string() : "Cindrel: " + said + "\n");
        const std::string text = log();
        const std::size_t run = text.rfind("\tApplication: Cindrel\n");
        ASSERT_NE(run, std::string::npos);
        const std::size_t at = text.find(logged, run);
        EXPECT_NE(at, std::string::npos) << text.substr(run);
        EXPECT_EQ(text.find(logged, at + 1), std::string::npos) << text.substr(run);
    }
}

// The test's Game.ini does not enable the cheat keys: the item locator's path is never opened
// (a pipe there finds no reader, so no writer can open it), the log says the channel is off,
// and the game runs as it would without the option.
TEST_F(ApplicationTest, WithoutTheCheatKeysTheItemLocatorsPathIsNotOpened)
{
    testing_support::Fifo fifo(dir / "requests");
    ASSERT_TRUE(fifo.made());
    ASSERT_EQ(start(1920, 1080, fifo.path()), 0) << app->getStartFailure();
    EXPECT_FALSE(app->GetSettings().EnableCheatKeys);
    EXPECT_EQ(app->GetItemLocator(), nullptr);
    EXPECT_NE(log().find("\tcMain: the item locator channel is off (Game.ini does not set EnableCheatKeys); \""
                         + fifo.path() + "\" is not read\n"), std::string::npos) << log();
    errno = 0;
    EXPECT_EQ(::open(fifo.path().c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC), -1);
    EXPECT_EQ(errno, ENXIO) << "no reader";
    EXPECT_EQ(toTheMenu(), CGame::kMainMenu);
}

} // namespace
