// The end of a session never costs the game. In play in the workshop, with the loupe picked, the
// terminal the game was started from hangs up (SIGHUP), the X display goes away, or another
// client destroys the game's window: each time the game is saved before it ends, and the next
// start's Play goes on from there. Closed with the loupe's pick dialog up, the next Play shows it
// again and its Continue gives the loupe. A close while the next investigation loads saves the
// game as that investigation's save point does, the display lost meanwhile too: the next Play
// enters it, the finished one is not played again. A save that fails as the window closes is said
// on stderr with the file's real path.
#include "cindrel_session.h"
#include "required_pieces.h"
#include "x_server.h"
#include "x_window.h"

#include "spygame/base/profiles.h"

#include <X11/Xlib.h>

#include <gtest/gtest.h>

#include <cmath>
#include <csignal>
#include <filesystem>
#include <functional>
#include <regex>
#include <string>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace game_testing;
using testing_support::InputScript;

constexpr double kFrameSeconds = 0.02;

class CindrelSessionEnd : public CindrelPlay {
protected:
    // The frames the game plays on after the mark: far more than the end brought by the test
    // takes to come, so that the input's end (which closes the window) is never what ended it.
    static constexpr int kPlayOn = 3000;

    // ann picks the loupe, the mark is set (shot 2) and play goes on.
    static InputScript theLoupePickedThenPlayOn()
    {
        InputScript script;
        annPicksTheLoupe(script);
        script.screenshot(512, 384);
        script.stay(512, 384, kPlayOn);
        return script;
    }
    // The game replays the script with the changes to its environment; once the mark (shot 2)
    // is whole, end is called with its process id, once.
    testing_support::ChildResult playThenEnd(
        const InputScript& script, const testing_support::Env& changes, const std::function<void(int pid)>& end)
    {
        const fs::path mark = user / "ScreenShots" / "ScreenShot002.bmp";
        bool ended = false;
        const auto result = replay("0.02", script, "7", CINDREL, {}, changes, [&](int pid) {
            std::error_code error;
            if (!ended && fs::file_size(mark, error) == 54u + 1024u * 768u * 3u) {
                ended = true;
                end(pid);
            }
        });
        EXPECT_TRUE(ended) << "play never reached the mark\n" << result.err;
        return result;
    }
    // The run's log: saved as the window closes, long before its input ended.
    static void expectSavedBeforeTheEnd(const std::string& log, const InputScript& script)
    {
        EXPECT_NE(log.find(kSavedAsTheWindowCloses), std::string::npos) << log;
        const double savedAt = lastLineAt(log, kSavedAsTheWindowCloses + 1);
        EXPECT_GT(savedAt, 0) << log;
        EXPECT_LT(savedAt, static_cast<double>(script.frames() - kPlayOn / 2) * kFrameSeconds) << log;
    }
};

// The terminal hangs up: the game ends as a window closed ends it, saved.
TEST_F(CindrelSessionEnd, AHangUpInPlaySavesTheGameAndTheNextPlayGoesOnFromThere)
{
    const InputScript script = theLoupePickedThenPlayOn();
    const auto result = playThenEnd(script, {}, [](int pid) { kill(pid, SIGHUP); });
    EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
    EXPECT_EQ(result.exitCode, 0) << result.err;
    const std::string log = lastRunsLog();
    expectSavedBeforeTheEnd(log, script);
    EXPECT_NE(log.find("\tox3k Engine stopped\n"), std::string::npos) << log;
    annGoesOnWithTheLoupe();
}

// The save as the window closes cannot be written (its temporary file's place is taken): the
// window is gone, so stderr says it, naming the save file as the system knows it.
TEST_F(CindrelSessionEnd, ASaveThatFailsAsTheWindowClosesIsSaidOnStderrWithTheFilesPath)
{
    fs::create_directories(annSave().string() + ".tmp/taken");
    InputScript script;
    annBeginsInTheWorkshop(script);
    const auto result = replay("0.02", script);
    EXPECT_TRUE(result.exited) << result.err;
    const std::string log = lastRunsLog();
    EXPECT_EQ(log.find(kSavedAsTheWindowCloses), std::string::npos) << log;
    EXPECT_NE(log.find("save failed! Is a directory"), std::string::npos) << log;
    EXPECT_NE(result.err.find("Cindrel: the game could not be saved in \"" + annSave().string() + "\"\n"), std::string::npos)
        << result.err;
}

// The window closes (the input's end closes it) with the loupe's pick dialog up, its words shown:
// the next start's Play shows the dialog again, and its Continue puts the loupe in the strip;
// the ledger's tip follows, as it does when the dialog is closed in one sitting.
TEST_F(CindrelSessionEnd, AWindowClosedOverThePickDialogShowsItAgainAndItsContinueGivesTheLoupe)
{
    constexpr int kLoupeX = 888, kLoupeY = 638, kPickContinueX = 512, kPickContinueY = 470, kTipX = 700, kTipY = 455;
    InputScript first;
    annBeginsInTheWorkshop(first);
    first.click(kLoupeX, kLoupeY);
    first.stay(kLoupeX, kLoupeY, 150);
    const std::string closed = run(first);
    EXPECT_NE(closed.find("\tCInvestigation. State 5 -> 7\n"), std::string::npos) << closed;
    EXPECT_EQ(closed.find("\tCInvestigation. State 7 -> 5\n"), std::string::npos) << closed;
    EXPECT_NE(closed.find(kSavedAsTheWindowCloses), std::string::npos) << closed;

    InputScript second;
    skipTheSplashScreens(second);
    second.click(kMenuX, kPlayY);
    second.stay(512, 384, 150);
    second.click(kPickContinueX, kPickContinueY);
    second.stay(kPickContinueX, kPickContinueY, 30);
    closeTheTipBalloon(second, kTipX, kTipY);
    quitWithSavingAndLeave(second);
    const std::string continued = run(second);
    EXPECT_EQ(continued.find("Error"), std::string::npos) << continued;
    EXPECT_EQ(continued.find("cannot go on"), std::string::npos) << continued;
    // Back in the workshop with the dialog up again, then closed by its Continue.
    EXPECT_NE(continued.find("\tCInvestigation. State 5 -> 7\n"), std::string::npos) << continued;
    EXPECT_NE(continued.find("\tCInvestigation. State 7 -> 5\n"), std::string::npos) << continued;
    EXPECT_EQ(storyEvents(continued), std::vector<std::string>{"LedgerTip"}) << continued;
    const std::string held = annRecord("Inventory : Orvek");
    EXPECT_NE(held.find(std::string("ClockShop:LOUPE") + '\0'), std::string::npos) << held;
}

// The sessions on an X server of the test's own, a suite of their own so that they run beside
// the others.
class CindrelDisplayEnd : public CindrelSessionEnd {
protected:
    void SetUp() override
    {
        if (server.display().empty())
            OX3K_SKIP_OR_FAIL_WITHOUT("Xvfb could not start here");
    }
    testing_support::Env onTheServer() const { return {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}}; }

    testing_support::OwnXServer server;
};

// The X server goes away (the session ends): the log says so, the game is saved, then it ends.
TEST_F(CindrelDisplayEnd, TheDisplayLostInPlaySavesTheGameAndTheNextPlayGoesOnFromThere)
{
    const InputScript script = theLoupePickedThenPlayOn();
    const auto result = playThenEnd(script, onTheServer(), [this](int) { server.stop(); });
    EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string log = lastRunsLog();
    expectSavedBeforeTheEnd(log, script);
    const std::size_t lost = log.find("\taApplication. The connection to the display was lost\n");
    EXPECT_NE(lost, std::string::npos) << log;
    EXPECT_GT(log.find(kSavedAsTheWindowCloses), lost) << log;
    annGoesOnWithTheLoupe();
}

// Another client destroys the game's window: the display refuses the game's next request on it
// (every frame is drawn, so one comes at once); the log says so, the game is saved, then it ends.
TEST_F(CindrelDisplayEnd, TheWindowDestroyedInPlaySavesTheGameAndTheNextPlayGoesOnFromThere)
{
    const InputScript script = theLoupePickedThenPlayOn();
    testing_support::Env changes = onTheServer();
    changes.push_back({"OX3K_REPLAY_DRAW", "all"});
    bool destroyed = false;
    const auto result = playThenEnd(script, changes, [&](int) {
        Display* display = XOpenDisplay(server.display().c_str());
        if (!display)
            return;
        if (const Window window = x_window::findWindow(display, DefaultRootWindow(display), "Cindrel")) {
            XDestroyWindow(display, window);
            destroyed = true;
        }
        XSync(display, False);
        XCloseDisplay(display);
    });
    ASSERT_TRUE(destroyed) << result.err;
    EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string log = lastRunsLog();
    expectSavedBeforeTheEnd(log, script);
    static const std::regex refused(R"(\taApplication\. The display refused a request \(.+\): the window is gone\n)");
    std::smatch said;
    ASSERT_TRUE(std::regex_search(log, said, refused)) << log;
    EXPECT_GT(log.find(kSavedAsTheWindowCloses), static_cast<std::size_t>(said.position(0))) << log;
    annGoesOnWithTheLoupe();
}

// Wren Lane first, then the Stopped Clock, in a copied home, for a player who plays without the
// tutorial tips: the short case is played to its end, and the window closes while the next
// one loads.
class CindrelClosedWhileLoading : public CindrelPlay {
protected:
    CindrelClosedWhileLoading()
    {
        copyHome(home);
        testing_support::writeFile(home / "GameData/_Investigations/_investigations.list", "WrenLane\nStoppedClock\n");
        fs::create_directories(user);
        ProfilesManager profiles("Cindrel", user.string() + "/", annSave().parent_path().string() + "/");
        profiles.Load();
        profiles.CreateProfile("ann");
        profiles.TakeSelected();
        profiles.Current().showTips = false;
        EXPECT_TRUE(profiles.Save());
    }
    // Play, the case's first message closed, the rest of the parlour's notepad (the two teacups,
    // the poker, the matchbox looked at and its word closed), then Wren Lane's charred letter in
    // the evidence dialog and what it says on the message panel, closed: the case is won, and the
    // Stopped Clock loads. Then the frames given.
    static InputScript wrenLaneToItsEnd(int thenFrames)
    {
        constexpr int kLetterX = 596, kLetterY = 526, kEvidenceX = 512, kEvidenceY = 224;
        constexpr int kMessageCloseX = 788, kMessageCloseY = 624;
        InputScript script;
        skipTheSplashScreens(script);
        script.click(kMenuX, kPlayY);
        script.stay(512, 384, 150);
        script.click(kMessageCloseX, kMessageCloseY);
        script.stay(kMessageCloseX, kMessageCloseY, 30);
        for (const auto& [x, y] : {std::pair{493, 226}, std::pair{957, 456}, std::pair{783, 440}}) {
            script.click(x, y);
            script.stay(x, y, 100);
        }
        script.click(411, 654);
        script.stay(411, 654, 50);
        script.click(kMessageCloseX, kMessageCloseY);
        script.stay(kMessageCloseX, kMessageCloseY, 30);
        script.click(kLetterX, kLetterY);
        script.stay(kLetterX, kLetterY, 120);
        script.click(kEvidenceX, kEvidenceY);
        script.stay(kEvidenceX, kEvidenceY, 40);
        script.click(kMessageCloseX, kMessageCloseY);
        script.stay(kMessageCloseX, kMessageCloseY, thenFrames);
        return script;
    }
    std::string play(const InputScript& script) { return runAt("0.02", script, "7", (home / "cindrel").string()); }
    // The next start's Play: the Stopped Clock entered anew (its story begins with its opening),
    // Wren Lane neither loaded nor played again; quit with saving.
    void theNextPlayEntersTheStoppedClockAnew()
    {
        InputScript next;
        skipTheSplashScreens(next);
        next.click(kMenuX, kPlayY);
        next.stay(512, 384, 150);
        quitWithSavingAndLeave(next);
        const std::string continued = play(next);
        EXPECT_EQ(continued.find("Error"), std::string::npos) << continued;
        EXPECT_NE(continued.find("\tLoad investigation: StoppedClock\n"), std::string::npos) << continued;
        EXPECT_EQ(continued.find("WrenLane"), std::string::npos) << continued;
        const std::vector<std::string> events = storyEvents(continued);
        ASSERT_FALSE(events.empty()) << continued;
        EXPECT_EQ(events.front(), "Opening") << continued;
    }

    const fs::path home = dir / "home-copy";
};

// The first run finds the frame in which the Stopped Clock's files begin to load (the loading
// screen, state 9); the second ends its input in that frame, so the window closes there: the
// game is saved as the Stopped Clock's save point saves it, entered anew. The next start's Play
// enters the Stopped Clock; Wren Lane is not loaded or played again.
TEST_F(CindrelClosedWhileLoading, TheNextPlayEntersTheNextInvestigationNotTheFinishedOne)
{
    constexpr const char* kLoadingScreen = "\tCSpyMain. State 2 -> 9\n";
    const InputScript whole = wrenLaneToItsEnd(600);
    const std::string played = play(whole);
    ASSERT_NE(played.find("\tLoad investigation: StoppedClock\n"), std::string::npos) << played;
    const double loadingAt = lastLineAt(played, kLoadingScreen + 1), endAt = stoppedAt(played);
    ASSERT_GT(loadingAt, 0) << played;
    // The frames are the clock's: the last frame stopped it.
    const int loadingFrame = whole.frames() - 1 - static_cast<int>(std::lround((endAt - loadingAt) / 0.02));
    ASSERT_GT(loadingFrame, 0);

    fs::remove(annSave());
    const InputScript closed = wrenLaneToItsEnd(600 - (whole.frames() - 1 - loadingFrame));
    ASSERT_EQ(closed.frames(), loadingFrame + 1);
    const std::string log = play(closed);
    // Closed on the loading screen, in the frame that showed it: the loading was finished, the
    // game saved, and the Stopped Clock never entered.
    EXPECT_EQ(lastLineAt(log, kLoadingScreen + 1), stoppedAt(log)) << log;
    const std::size_t loading = log.rfind(kLoadingScreen);
    EXPECT_NE(log.find(kSavedAsTheWindowCloses, loading), std::string::npos) << log;
    EXPECT_EQ(log.find("CSpyMain. State 10 -> 12", loading), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;

    theNextPlayEntersTheStoppedClockAnew();
}

// The same on an X server of the test's own, which goes away as the Stopped Clock begins to load:
// the game ends for the lost display in the middle of the next case's loading, and the close
// finishes the loading and saves as the Stopped Clock's save point saves it, or the log says why
// it could not. Here it is saved: the next start's Play enters the Stopped Clock.
class CindrelDisplayLostWhileLoading : public CindrelClosedWhileLoading {
protected:
    void SetUp() override
    {
        if (server.display().empty())
            OX3K_SKIP_OR_FAIL_WITHOUT("Xvfb could not start here");
    }

    testing_support::OwnXServer server;
};

TEST_F(CindrelDisplayLostWhileLoading, TheNextInvestigationIsSavedAsItsSavePointSavesIt)
{
    fs::remove(annSave());
    bool stopped = false;
    const auto result = replay("0.02", wrenLaneToItsEnd(3000), "7", (home / "cindrel").string(), {},
        {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}}, [&](int) {
            if (!stopped && folders.log().find("\tLoad investigation: StoppedClock\n") != std::string::npos) {
                stopped = true;
                server.stop();
            }
        });
    ASSERT_TRUE(stopped) << result.err;
    EXPECT_TRUE(result.exited) << "signal " << result.signal << "\n" << result.err;
    EXPECT_EQ(result.exitCode, 1) << result.err;
    const std::string log = lastRunsLog();
    const std::size_t lost = log.find("\taApplication. The connection to the display was lost\n");
    ASSERT_NE(lost, std::string::npos) << log;
    // Lost while the Stopped Clock loaded: it was never entered before the end.
    EXPECT_EQ(log.find("CSpyMain. State 10 -> 12", log.find("\tLoad investigation: StoppedClock\n")),
        std::string::npos)
        << log;
    EXPECT_NE(log.find(kSavedAsTheWindowCloses, lost), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;

    theNextPlayEntersTheStoppedClockAnew();
}

} // namespace
