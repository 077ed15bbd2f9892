// The manor's overgrown hedge on the village green, played in the game program: a new game's
// parlour, out through the front door into the street, along to the village green and up to the
// hedge, where four long shoots have grown out over a hollow with something of brass in it. The
// garden shears are taken from the lawn onto the mouse and the lowest shoot is cut: it falls to
// the right on the wind, tilting as it goes and fading, and is gone at the hedge's foot before
// its one-second fade is over, the shears still in hand. A second is cut; then a press on the
// bare hedge lays the shears back on the lawn. The game is left with saving and continued: the
// hedge as it was left, two shoots gone and two hanging. Those two cut as well, the last one's
// going takes the shears away, which it does only if the room counted the shoots still hanging
// after the load, and uncovers the ferry lantern in the hollow: the case's event fires.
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

class CindrelManorHedge : public WrenLaneSession {
public:
    // The hedge completed from the frame the item locator enters it: Dr. Orvek's first note
    // closed, the shears taken and the four shoots cut, the case's message closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(0.6));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        takeTheShears(script);
        for (std::size_t i = 0; i < kCutX.size(); ++i)
            cut(script, i, 0.1);
        script.stay(kParkX, kParkY, framesOf(1.2));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green and the green's overgrown hedge
    // (both drawn 179 to the right of their pictures, as the hedge's room is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kHedgeX = 930, kHedgeY = 645;
    static constexpr int kRoomX = 179;
    // Each shoot's bare stem, where the shears cut it: the upper left and right, the lower left
    // and right.
    static constexpr std::array<int, 4> kCutX{kRoomX + 355, kRoomX + 537, kRoomX + 383, kRoomX + 555};
    static constexpr std::array<int, 4> kCutY{299, 323, 411, 450};
    // The shears on the lawn, 160 x 64, and their pivot, where they are taken up.
    static constexpr int kShearsLeft = kRoomX + 80, kShearsTop = 640;
    static constexpr int kShearsX = kShearsLeft + 70, kShearsY = kShearsTop + 32;
    // Where the pointer waits: over the sky at the top right, the shears carried there held by
    // their points, over the sky as well. A place on the bare hedge, right of the shoots.
    static constexpr int kParkX = 1000, kParkY = 40, kBareX = kRoomX + 760, kBareY = 200;
    // The lantern's brass cap in the hollow.
    static constexpr int kLanternX = kRoomX + 436, kLanternY = 360;
    // Below the lowest leaves of the lower left shoot: only the lower right one hangs there, and
    // it falls through it.
    static constexpr int kBelowY = 470;

    // The shoots' bright new leaves, faded or not, over the dark hedge; never the lawn, the path
    // or the hedge itself.
    static bool leaf(std::array<int, 3> c) { return c[0] > 90 && c[1] > 120 && c[1] > c[0] + 20 && c[2] < c[1] - 60; }
    // The red handles of the shears.
    static bool red(std::array<int, 3> c) { return c[0] > 120 && c[1] < 80 && c[2] < 80; }
    // The lantern's brass.
    static bool brass(std::array<int, 3> c) { return c[0] > 150 && c[1] > 100 && c[1] < c[0] - 30 && c[2] < 90; }

    static int count(const Shot& shot, bool (*is)(std::array<int, 3>), int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += is(shot.at(x, y)) ? 1 : 0;
        return n;
    }

    // The leaf pixels of a shot that the other shot, where that shoot is gone and the rest is
    // alike, does not have: one shoot alone. Their middle, the direction of their long axis (in
    // radians, clockwise on the screen positive) and the greenest of them.
    struct Shoot {
        int pixels = 0;
        double x = 0, y = 0, axis = 0;
        int greenest = 0;
    };
    static Shoot shootOf(const Shot& shot, const Shot& without)
    {
        Shoot s;
        double sx = 0, sy = 0, sxx = 0, syy = 0, sxy = 0;
        for (int y = 0; y < 768; ++y)
            for (int x = kRoomX; x < 1024; ++x) {
                const auto c = shot.at(x, y);
                if (!leaf(c) || leaf(without.at(x, y)))
                    continue;
                ++s.pixels;
                sx += x;
                sy += y;
                sxx += static_cast<double>(x) * x;
                syy += static_cast<double>(y) * y;
                sxy += static_cast<double>(x) * y;
                s.greenest = std::max(s.greenest, c[1]);
            }
        if (s.pixels == 0)
            return s;
        s.x = sx / s.pixels;
        s.y = sy / s.pixels;
        const double cxx = sxx / s.pixels - s.x * s.x, cyy = syy / s.pixels - s.y * s.y, cxy = sxy / s.pixels - s.x * s.y;
        s.axis = 0.5 * std::atan2(2 * cxy, cxx - cyy);
        return s;
    }

    // Takes the shears from the lawn and carries them up out of the way.
    static void takeTheShears(InputScript& script)
    {
        script.click(kShearsX, kShearsY);
        script.stay(kParkX, kParkY, 5);
    }
    // Cuts shoot i (0 to 3): the press goes down on its stem 2 frames into the click and the
    // pointer stays there 4 frames more; then it waits the seconds given, parked.
    static void cut(InputScript& script, std::size_t i, double seconds)
    {
        script.click(kCutX[i], kCutY[i]);
        script.stay(kParkX, kParkY, framesOf(seconds));
    }
};

// In the item locator's tour, the hedge is completed by play.
const TourStopRegistration kManorHedgeTourStop({"ManorHedge", &CindrelManorHedge::completeFromEntry, 0});

TEST_F(CindrelManorHedge, TheShootsCutFallAwayOnTheWindAndTheLastTakesTheShearsAwayEvenInAContinuedGame)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the green
    clickAndWait(script, kHedgeX, kHedgeY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 4: entered
    takeTheShears(script);
    script.screenshot(kParkX, kParkY);                                 // 5: carried
    // The lower right shoot cut: half a second in (the screenshot's key 3 frames after the wait)
    // it is falling; by 0.8 s it has reached the hedge's foot (at 0.68 s) and is gone, 0.2 s
    // before its fade would have ended.
    cut(script, 3, 0.36);
    script.screenshot(kParkX, kParkY);                                 // 6: falling, 0.52 s
    script.stay(kParkX, kParkY, 6);
    script.screenshot(kParkX, kParkY);                                 // 7: gone, 0.80 s
    // The lower left one, gone within a second, while the shears are laid back on the lawn.
    cut(script, 2, 0.1);
    clickAndWait(script, kBareX, kBareY, 1.0);
    script.screenshot(kParkX, kParkY);                                 // 8: laid back
    // Left with saving and continued: play goes on in the room.
    quitWithSaving(script);
    clickAndWait(script, kMenuX, kPlayY, 1.0);
    script.screenshot(kParkX, kParkY);                                 // 9: continued
    // The other two cut one after the other; they fade out on their way down, the second a
    // second after its cut.
    takeTheShears(script);
    cut(script, 1, 0.1);
    cut(script, 0, 1.2);
    script.screenshot(kParkX, kParkY);                                 // 10: cleared, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 11: cleared
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "ManorHedgeMazePuzzle:", "cPhysicsManager:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "HedgeCleared"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    ASSERT_NE(log.find("CInvestigation. Room 'ManorHedge'"), std::string::npos) << log;
    // The event comes in the continued game.
    const std::size_t saved = log.find("CSpyMain. State 12 -> 13");
    ASSERT_NE(saved, std::string::npos) << log;
    EXPECT_GT(log.find("CInvestigation. Event 'HedgeCleared'"), saved) << log;

    const Shot green = shot(3), entered = shot(4), carried = shot(5), falling = shot(6), gone = shot(7), laidBack = shot(8),
               continued = shot(9), note = shot(10), cleared = shot(11);
    for (const Shot* s : {&green, &entered, &carried, &falling, &gone, &laidBack, &continued, &note, &cleared})
        ASSERT_TRUE(s->whole());
    // Entered: the shoots over the hollow, the lantern's brass among them, the shears on the
    // lawn. No Solve button: its place on the panel is as bare as on the green.
    EXPECT_GT(count(entered, leaf, kRoomX, 0, 1024, 768), 10000);
    EXPECT_GT(count(entered, brass, kLanternX - 20, kLanternY - 30, kLanternX + 20, kLanternY), 100);
    EXPECT_GT(count(entered, red, kShearsLeft, kShearsTop, kShearsLeft + 160, kShearsTop + 64), 500);
    EXPECT_EQ(entered.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // Carried: the lawn bare, the shears held up at the pointer.
    EXPECT_EQ(count(carried, red, kShearsLeft, kShearsTop, kShearsLeft + 160, kShearsTop + 64), 0);
    EXPECT_GT(count(carried, red, kParkX - 160, 0, 1024, 80), 500);

    // The cut shoot alone: what the shot after it had gone lacks. Falling, it has come down and
    // gone to the right with the wind, turned clockwise as it moves that way, and faded, none
    // of its leaves as bright as the hanging ones.
    const Shoot hanging = shootOf(carried, gone), fallen = shootOf(falling, gone);
    ASSERT_GT(hanging.pixels, 2000);
    ASSERT_GT(fallen.pixels, 2000);
    EXPECT_GT(fallen.y - hanging.y, 50);
    EXPECT_GT(fallen.x - hanging.x, 25);
    EXPECT_GT(fallen.axis - hanging.axis, 0.12);
    EXPECT_GT(hanging.greenest, 230);
    EXPECT_LT(fallen.greenest, hanging.greenest - 20);
    // Gone at the hedge's foot, nothing of it left below the other shoots, and the shears still
    // in hand; the others hang as they did.
    EXPECT_GT(count(carried, leaf, kRoomX, kBelowY, 1024, 768), 500);
    EXPECT_GT(count(falling, leaf, kRoomX, kBelowY, 1024, 768), 500);
    EXPECT_EQ(count(gone, leaf, kRoomX, kBelowY, 1024, 768), 0);
    EXPECT_GT(count(gone, red, kParkX - 160, 0, 1024, 80), 500);
    EXPECT_EQ(gone.differing(carried, kRoomX, 0, 1024, 340), 0);
    // Laid back on the lawn by the press on the bare hedge, two shoots gone; continued, the hedge
    // just as it was left.
    EXPECT_GT(count(laidBack, red, kShearsLeft, kShearsTop, kShearsLeft + 160, kShearsTop + 64), 500);
    EXPECT_EQ(count(laidBack, red, kParkX - 160, 0, 1024, 80), 0);
    EXPECT_LT(count(laidBack, leaf, kRoomX, 0, 1024, 768), count(gone, leaf, kRoomX, 0, 1024, 768) - 2000);
    EXPECT_EQ(continued.differing(laidBack, kRoomX, 0, 1024, 768), 0);
    // Cleared: no shoot left, the lantern free in the hollow, and the shears gone from the lawn
    // and from the pointer; the case's note over it all, then closed.
    for (const Shot* s : {&note, &cleared}) {
        EXPECT_EQ(count(*s, leaf, kRoomX, 0, 1024, 620), 0);
        EXPECT_GT(count(*s, brass, kLanternX - 20, kLanternY - 30, kLanternX + 20, kLanternY), 300);
        EXPECT_EQ(count(*s, red, kRoomX, 0, 1024, 768), 0);
    }
    EXPECT_GT(note.differing(cleared, 400, 630, 780, 720), 10000);
}

} // namespace
} // namespace game_testing
