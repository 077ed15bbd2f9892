// The drinking fountain on the village green, played in the game program: a new game's parlour,
// out through the front door into the street, along to the village green and up to its
// fountain, bone dry: mud in its spout, mud and leaves in its basin, the brass wheel of its tap
// lying in the grass. Each clump of dirt is clicked and fades away; the wheel is taken onto the
// mouse and fitted on its spindle; then the button is held on it. The wheel turns and the spout
// sputters; the first hold brings drips, a second the trickle, a third the full stream into the
// basin, which fills: the case's event fires.
//
// The room offers no Solve (its class does not switch it on): the panel shows no Solve button
// there, and the only way to the event is by play.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelFountain : public WrenLaneSession {
public:
    // The fountain completed from the frame it is entered, the tutorial tips off: Dr. Orvek's
    // first note there closed, the dirt cleared, the wheel fitted, the tap turned through its
    // three stages and the case's message of the running water closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        clearTheDirt(script);
        takeTheWheel(script);
        fitTheWheel(script);
        holdTheTap(script, 0.7, 0.8);
        holdTheTap(script, 0.7, 2.2);
        holdTheTap(script, 0.7, 2.2);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green and the green's fountain (both
    // drawn 179 to the right of their pictures, as the fountain's room is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kFountainX = 609, kFountainY = 490;
    static constexpr int kRoomX = 179;
    // The tap's boss, where the wheel's hub goes, and the wheel's rim about it (22 to 28 out,
    // outside the boss); the wheel in the grass, its hub.
    static constexpr int kHubX = kRoomX + 420, kHubY = 290;
    static constexpr int kLooseX = kRoomX + 632, kLooseY = 684;
    // The clumps of dirt: in the spout's mouth (left of the spout's bronze), in the basin's
    // left and right.
    static constexpr std::array<int, 3> kDirtX{kRoomX + 404, kRoomX + 328, kRoomX + 514};
    static constexpr std::array<int, 3> kDirtY{400, 466, 466};
    // The water's way from the spout down to the basin, the basin's water left of where the
    // stream falls, and where the pointer waits, on the trees left of the fountain.
    static constexpr int kStreamX = kRoomX + 420, kStreamTop = 412, kStreamBottom = 450;
    static constexpr int kBasinX = kRoomX + 340, kBasinY = 458;
    static constexpr int kParkX = kRoomX + 120, kParkY = 380;

    // Brass of the wheel; mud; water, blue over the grey stone.
    static bool brass(std::array<int, 3> c) { return c[0] > 150 && c[1] > 110 && c[0] > c[2] + 70; }
    static bool mud(std::array<int, 3> c) { return c[0] < 140 && c[0] > c[2] + 25; }
    static bool water(std::array<int, 3> c) { return c[2] > 150 && c[2] > c[0] + 30; }
    // Brass pixels of the wheel's rim about a hub: the ring 23 to 28 out.
    static int rimBrass(const Shot& shot, int x0, int y0)
    {
        int n = 0;
        for (int y = y0 - 28; y <= y0 + 28; ++y)
            for (int x = x0 - 28; x <= x0 + 28; ++x) {
                const double r = std::hypot(x - x0, y - y0);
                n += r >= 23 && r <= 28 && brass(shot.at(x, y)) ? 1 : 0;
            }
        return n;
    }
    // Water pixels in the stream's column below the spout, within half a width of its middle.
    static int streamWater(const Shot& shot, int half)
    {
        int n = 0;
        for (int y = kStreamTop; y < kStreamBottom; ++y)
            for (int x = kStreamX - half; x <= kStreamX + half; ++x)
                n += water(shot.at(x, y)) ? 1 : 0;
        return n;
    }

    // The dirt clicked away, each clump fading for a second.
    static void clearTheDirt(InputScript& script)
    {
        for (std::size_t i = 0; i < kDirtX.size(); ++i)
            script.click(kDirtX[i], kDirtY[i]);
        script.stay(kParkX, kParkY, framesOf(1.2));
    }
    // The wheel taken from the grass onto the mouse and carried over its spindle; fitted there.
    static void takeTheWheel(InputScript& script)
    {
        script.click(kLooseX, kLooseY);
        script.stay(kHubX, kHubY, 5);
    }
    static void fitTheWheel(InputScript& script) { clickAndWait(script, kHubX, kHubY, 0.3); }
    // The left button held on the tap for the seconds given, then let go, and the seconds after.
    static void holdTheTap(InputScript& script, double seconds, double after)
    {
        script.stay(kHubX, kHubY);
        script.add({kHubX, kHubY, {}, 1});
        script.stay(kHubX, kHubY, framesOf(seconds));
        script.add({kHubX, kHubY, {}, 0});
        script.stay(kParkX, kParkY, framesOf(after));
    }
};

// In the item locator's tour, the fountain is completed by play.
const TourStopRegistration kFountainTourStop({"Fountain", &CindrelFountain::completeFromEntry, 0});

TEST_F(CindrelFountain, TheDirtClearedAndTheTapFittedAndTurnedThroughItsThreeStagesTheFountainRuns)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the green
    clickAndWait(script, kFountainX, kFountainY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 4: entered
    clearTheDirt(script);
    script.screenshot(kParkX, kParkY);                                 // 5: the dirt gone
    takeTheWheel(script);
    script.screenshot(kHubX, kHubY);                                   // 6: carried
    fitTheWheel(script);
    script.screenshot(kParkX, kParkY);                                 // 7: fitted
    // Half a second's turning a stage; each stage ends its hold, and its particles fade in for
    // half a second, its water for two. The first hold seen a third of a second in, the wheel
    // turning and the spout sputtering.
    script.stay(kHubX, kHubY);
    script.add({kHubX, kHubY, {}, 1});
    script.stay(kHubX, kHubY, framesOf(0.3));
    script.screenshot(kHubX, kHubY);                                   // 8: turning
    script.stay(kHubX, kHubY, framesOf(0.3));
    script.add({kHubX, kHubY, {}, 0});
    script.stay(kParkX, kParkY, framesOf(0.8));
    script.screenshot(kParkX, kParkY);                                 // 9: the first stage
    holdTheTap(script, 0.7, 2.2);
    script.screenshot(kParkX, kParkY);                                 // 10: the second stage
    holdTheTap(script, 0.7, 2.2);
    script.screenshot(kParkX, kParkY);                                 // 11: running, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 12: running
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "FountainGardenPuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "FountainRuns"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    ASSERT_NE(log.find("CInvestigation. Room 'Fountain'"), std::string::npos) << log;

    const Shot green = shot(3), entered = shot(4), cleared = shot(5), carried = shot(6), fitted = shot(7),
               turning = shot(8), first = shot(9), second = shot(10), note = shot(11), running = shot(12);
    for (const Shot* s : {&green, &entered, &cleared, &carried, &fitted, &turning, &first, &second, &note, &running})
        ASSERT_TRUE(s->whole());
    // Entered: mud on each clump's place, the wheel in the grass and none on the spindle, the
    // spout dry. No Solve button: its place on the panel is as bare as on the green.
    for (std::size_t i = 0; i < kDirtX.size(); ++i) {
        EXPECT_TRUE(mud(meanAt(entered, kDirtX[i], kDirtY[i]))) << i;
        EXPECT_FALSE(mud(meanAt(cleared, kDirtX[i], kDirtY[i]))) << i;
    }
    EXPECT_GT(rimBrass(entered, kLooseX, kLooseY), 60);
    EXPECT_EQ(rimBrass(entered, kHubX, kHubY), 0);
    EXPECT_EQ(streamWater(entered, 20), 0);
    EXPECT_EQ(entered.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // Carried: the grass bare, the wheel round the pointer; fitted: the wheel on its spindle.
    EXPECT_LT(rimBrass(carried, kLooseX, kLooseY), 10);
    EXPECT_GT(rimBrass(carried, kHubX, kHubY), 200);
    EXPECT_GT(rimBrass(fitted, kHubX, kHubY), 200);
    EXPECT_LT(rimBrass(fitted, kLooseX, kLooseY), 10);
    // Held, the spout sputters muddy water; let go at the first stage, the wheel stands turned
    // (the pointer away from it in both shots), and turned further once the water runs.
    EXPECT_GT(turning.differing(fitted, kStreamX - 20, kStreamTop - 14, kStreamX + 20, kStreamBottom), 200);
    EXPECT_GT(first.differing(fitted, kHubX - 28, kHubY - 28, kHubX + 28, kHubY + 28), 200);
    EXPECT_GT(running.differing(first, kHubX - 28, kHubY - 28, kHubX + 28, kHubY + 28), 200);
    // The first stage: drips and their splashes, no stream yet; the second: the thin trickle;
    // running: the full stream, wider than the trickle, and the basin full of water.
    EXPECT_GT(first.differing(fitted, kStreamX - 20, kStreamTop - 14, kStreamX + 20, kStreamBottom + 20), 200);
    EXPECT_LT(streamWater(first, 20), 40);
    EXPECT_GT(streamWater(second, 3), 120);
    EXPECT_LT(streamWater(second, 20) - streamWater(second, 6), 40);
    EXPECT_GT(streamWater(running, 14) - streamWater(running, 6), 100);
    for (const Shot* s : {&entered, &first, &second})
        EXPECT_FALSE(water(meanAt(*s, kBasinX, kBasinY)));
    EXPECT_TRUE(water(meanAt(running, kBasinX, kBasinY)));
    // The case's note over it all, then closed.
    EXPECT_GT(note.differing(running, 400, 630, 780, 720), 10000);
}

} // namespace
} // namespace game_testing
