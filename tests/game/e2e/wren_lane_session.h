// Sessions that start a new game in "Ashes at Wren Lane" as its first case: the demo's home folder
// copied beside the test with that case alone in the list of investigations, so that Play leads
// straight into the parlour of 7 Wren Lane, from where its puzzle rooms open. Used by the puzzle
// rooms' replayed sessions.
#pragma once

#include "cindrel_session.h"

#include <array>
#include <cmath>
#include <filesystem>
#include <string>
#include <vector>

namespace game_testing {

class WrenLaneSession : public CindrelSession {
protected:
    // The frame time of these sessions.
    static constexpr double kFrameTime = 0.02;
    static int framesOf(double seconds) { return static_cast<int>(std::lround(seconds / kFrameTime)); }

    // The panel's Back button, the message panel's close button, the Solve button and the yes of
    // its confirmation.
    static constexpr int kBackX = 34, kBackY = 542, kMessageCloseX = 788, kMessageCloseY = 624;
    static constexpr int kSolveX = 144, kSolveY = 650, kSolveYesX = 422, kSolveYesY = 440;

    void SetUp() override
    {
        home = copyHome(dir / "game");
        testing_support::writeFile(home / "GameData/_Investigations/_investigations.list", "WrenLane\n");
    }

    // The mean colour of the 9 x 9 square about a point.
    static std::array<int, 3> meanAt(const Shot& shot, int x, int y)
    {
        std::array<int, 3> sum{};
        for (int dy = -4; dy <= 4; ++dy)
            for (int dx = -4; dx <= 4; ++dx) {
                const auto c = shot.at(x + dx, y + dy);
                for (int i = 0; i < 3; ++i)
                    sum[i] += c[i];
            }
        for (int& v : sum)
            v /= 81;
        return sum;
    }

    // The rows of the notepad's page under the case's task, where the room's task and its list
    // stand, that hold ink.
    static int inkedTaskRows(const Shot& shot)
    {
        constexpr int kPageLeft = 10, kPageTop = 355, kPageRight = 172, kPageBottom = 510;
        int rows = 0;
        for (int y = kPageTop; y < kPageBottom; ++y) {
            bool ink = false;
            for (int x = kPageLeft; x < kPageRight && !ink; ++x) {
                const auto c = shot.at(x, y);
                ink = c[0] + c[1] + c[2] < 330;
            }
            rows += ink ? 1 : 0;
        }
        return rows;
    }

    // A click, then the seconds of play that what it started takes.
    static void clickAndWait(InputScript& script, int x, int y, double seconds)
    {
        script.click(x, y);
        script.stay(x, y, framesOf(seconds));
    }

    // The splash screens skipped, a new profile "ANN" typed, Play: the case's first message shows
    // in the parlour and the tutorial tips that a new game brings there come up; the tips and then
    // the message are closed.
    // The game then waits in the parlour (screenshot 2).
    static void startInTheParlour(InputScript& script)
    {
        skipTheSplashScreens(script);                                  // shots 0, 1
        script.type({kA, kN, kN, kEnter});
        clickAndWait(script, kMenuX, kPlayY, 1.6);
        closeTheTips(script, kParlourTips);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(300, 300);                                   // 2: the parlour
    }
    // The splash screens skipped (two screenshots), a new profile "ANN" typed, the tutorial tips
    // turned off in the options, so that no room's steps depend on the rooms before it.
    static void turnTheTipsOff(InputScript& script)
    {
        constexpr int kShowTipsX = 292 + 36 + 14, kShowTipsY = 174 + 270 + 14, kApplyX = 292 + 24 + 94, kApplyY = 174 + 330 + 22;
        skipTheSplashScreens(script);
        script.type({kA, kN, kN, kEnter});
        clickAndWait(script, kMenuX, kOptionsY, 0.4);
        clickAndWait(script, kShowTipsX, kShowTipsY, 0.2);
        clickAndWait(script, kApplyX, kApplyY, 0.4);
    }
    // Play: the case's first message in the parlour, closed.
    static void playAndCloseTheMessage(InputScript& script)
    {
        clickAndWait(script, kMenuX, kPlayY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }
    static void startWithoutTips(InputScript& script)
    {
        turnTheTipsOff(script);
        playAndCloseTheMessage(script);
    }
    // The panel's Menu, exit with saving, then Exit from the main menu.
    static void quitTheGame(InputScript& script)
    {
        quitWithSaving(script);
        clickAndWait(script, kMenuX, kExitY, 0.6);
    }

    // Runs the copied game on the script.
    std::string play(const InputScript& script) { return run(script, "7", (home / "cindrel").string()); }

    // The tutorial tips a new game brings in the parlour, in the order they come.
    inline static const std::vector<std::string> kParlourTips{"items_list", "use_hints", "clock"};

    std::filesystem::path home;
};

} // namespace game_testing
