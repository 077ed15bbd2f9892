// The ring of standing stones on the village green, played in the game program: a new game's
// parlour, out through the front door into the street, along to the green and up to the stones
// on its far rise, which open close up over the green. A little owl sits on the king stone, its
// yellow eyes wide open; a brass seal lies in the grass at the stone's foot; rowan leaves swing
// from a branch overhead. The seal is clicked every 0.22 s: while the owl's eyes are open the
// seal stays where it lies and Dr. Orvek says why; the first click after they start to close
// takes it, the case's event fires with its note, and the eyes, shut a while, open again.
//
// When the eyes close and how long they stay shut are drawn at random (open 1 to 1.6 s from the
// entry, shut 1.4 to 1.8 s after a third of a second of closing), and so are the leaves' swings:
// nothing here depends on the draws. Every click comes at a fixed time, the first well inside
// the shortest open time and the last past the longest, so that some are refused and one takes
// the seal whatever the draws; a look after each click reads the eyes and the seal from the
// screen, and the looks go on until the eyes have opened again.
//
// The room offers no Solve (its class does not switch it on): the panel shows no Solve button
// there, and the only way to the event is by play.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelStoneCircle : public WrenLaneSession {
public:
    // The circle completed from the frame the item locator enters it, whenever the owl shuts its
    // eyes: the seal clicked every 0.22 s until past the latest the eyes can close, the seal's
    // flight, the case's message closed.
    static void completeFromEntry(InputScript& script)
    {
        for (int i = 0; i < 10; ++i) {
            script.tap(kSealX, kSealY);
            script.stay(kParkX, kParkY, 8);
        }
        script.stay(kParkX, kParkY, framesOf(1.7));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green, and the green's standing stones
    // (one of the stones: the picture is clear between them).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kStonesX = 719, kStonesY = 282;
    // The room is drawn 179 to the right of its picture. The owl's eyes, 11 across the iris, at
    // picture (416, 102) and (444, 102), and the box round both; the seal, 48 x 28 at picture
    // (446, 402), and the point clicked on it; the message panel's text; where the pointer waits
    // between the clicks, on the grass at the right.
    static constexpr int kRoomX = 179;
    static constexpr int kEyesLeft = kRoomX + 398, kEyesTop = 86, kEyesRight = kRoomX + 462, kEyesBottom = 120;
    static constexpr int kSealLeft = kRoomX + 446, kSealTop = 402;
    static constexpr int kSealRight = kSealLeft + 48, kSealBottom = kSealTop + 28;
    static constexpr int kSealX = kRoomX + 470, kSealY = 416;
    static constexpr int kTextLeft = 220, kTextTop = 610, kTextRight = 800, kTextBottom = 740;
    static constexpr int kParkX = 980, kParkY = 560;
    // The six leaves' stalk tops, where each turns (picture coordinates).
    static constexpr std::array<int, 6> kLeafX{592, 632, 672, 716, 760, 808};
    static constexpr std::array<int, 6> kLeafY{55, 50, 46, 40, 35, 29};
    // Clicks on the seal, each followed by a look (a screenshot: 11 frames in all, 0.22 s), and
    // looks after them at the same pace. The room starts its clock at the entry's press: the
    // first click comes 0.28 s after it and the n-th (from 1) 0.22 s later each, so that the
    // first four come before the eyes can close (1 s), and the last (2.04 s) after the latest
    // they start to (1.6 s). The looks end 4.8 s after the entry, past the latest the eyes are
    // open again (1.6 + 0.32 + 1.8 + 0.32 s).
    static constexpr int kClicks = 9, kWatchLooks = 12, kSureOpenLooks = 4;
    static constexpr int kFirstLookShot = 4, kLooks = 1 + kClicks + kWatchLooks;
    // Looks the eyes stay shut at the least (1.4 s) and the most (1.8 s and the two movements).
    static constexpr int kFewestShutLooks = 6, kMostShutLooks = 12;

    // The owl's yellow irises; the seal's brass; a leaf's green.
    static bool yellow(std::array<int, 3> c) { return c[0] > 200 && c[1] > 140 && c[2] < 90; }
    static bool brass(std::array<int, 3> c) { return c[0] > 180 && c[1] > 130 && c[2] < 110; }
    static bool green(std::array<int, 3> c) { return c[1] > c[0] + 25 && c[1] > c[2] + 10; }
    template <typename Test>
    static int count(const Shot& shot, int left, int top, int right, int bottom, Test test)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += test(shot.at(x, y)) ? 1 : 0;
        return n;
    }
    static int irises(const Shot& shot) { return count(shot, kEyesLeft, kEyesTop, kEyesRight, kEyesBottom, yellow); }
    static int sealBrass(const Shot& shot) { return count(shot, kSealLeft, kSealTop, kSealRight, kSealBottom, brass); }
    static int sealChanged(const Shot& shot, const Shot& entered)
    {
        return shot.differing(entered, kSealLeft, kSealTop, kSealRight, kSealBottom);
    }
    static int textChanged(const Shot& shot, const Shot& other)
    {
        return shot.differing(other, kTextLeft, kTextTop, kTextRight, kTextBottom);
    }
    // The lower half of leaf i's blade, which its swing carries furthest.
    static int leafChanged(const Shot& shot, const Shot& other, std::size_t i)
    {
        const int x = kRoomX + kLeafX[i], y = kLeafY[i];
        return shot.differing(other, x - 16, y + 34, x + 16, y + 50);
    }
};

// In the item locator's tour, the circle is completed by play, whatever the owl draws.
const TourStopRegistration kStoneCircleTourStop({"StoneCircle", &CindrelStoneCircle::completeFromEntry, 0});

TEST_F(CindrelStoneCircle, TheSealIsTakenOnceTheOwlsEyesCloseWhileTheLeavesSwingOverhead)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the green
    script.click(kStonesX, kStonesY);
    script.screenshot(kParkX, kParkY);                                 // 4: look 0, entered
    for (int i = 0; i < kClicks; ++i) {
        script.tap(kSealX, kSealY);
        script.screenshot(kParkX, kParkY);                             // 5..13: looks 1..9
    }
    for (int i = 0; i < kWatchLooks; ++i) {
        script.stay(kParkX, kParkY, 3);
        script.screenshot(kParkX, kParkY);                             // 14..25: looks 10..21
    }
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kParkX, kParkY);                                 // 26: the note closed
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "TheStoneCircleRoom:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "SealFound"})) << log;
    // The seal is kept out of the inventory's strip: its tip never comes.
    EXPECT_EQ(tipsShown(log), kParlourTips);
    ASSERT_NE(log.find("CInvestigation. Room 'StoneCircle'"), std::string::npos) << log;

    const Shot theGreen = shot(3), closed = shot(kFirstLookShot + kLooks);
    ASSERT_TRUE(theGreen.whole());
    ASSERT_TRUE(closed.whole());
    std::vector<Shot> looks;
    for (int i = 0; i < kLooks; ++i) {
        looks.push_back(shot(kFirstLookShot + i));
        ASSERT_TRUE(looks.back().whole()) << i;
    }
    std::vector<int> eyes;
    for (const Shot& look : looks)
        eyes.push_back(irises(look));
    const Shot& entered = looks[0];
    const int wide = eyes[0];
    const auto open = [&](int look) { return eyes[look] * 10 >= wide * 9; };
    const auto shut = [&](int look) { return eyes[look] == 0; };
    ::testing::Message seen;
    for (int i = 0; i < kLooks; ++i)
        seen << i << ": eyes " << eyes[i] << ", seal " << sealBrass(looks[i]) << "\n";
    SCOPED_TRACE(seen);

    // Entered: the owl's eyes wide open, the seal in the grass, Dr. Orvek's first note on the
    // panel. No Solve button: its place on the panel is as bare as on the green.
    EXPECT_GT(wide, 400);
    EXPECT_GT(sealBrass(entered), 150);
    EXPECT_GT(textChanged(entered, theGreen), 10000);
    EXPECT_EQ(entered.differing(theGreen, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // The first clicks come while the eyes are sure to be open: the seal stays as it lies and
    // Dr. Orvek's note says why (his first note fades out, this one in by the third look), the
    // same again at every click refused.
    for (int i = 0; i < kSureOpenLooks; ++i)
        EXPECT_TRUE(open(i)) << i;
    for (int i = 0; i <= kSureOpenLooks; ++i)
        EXPECT_EQ(sealChanged(looks[i], entered), 0) << i;
    EXPECT_GT(textChanged(looks[3], entered), 10000);
    // The seal taken: the first look at which it is not as it lay follows the click that took
    // it, which came once the eyes had started to close, and by the last click at the latest.
    int taken = 1;
    while (taken < kLooks && sealChanged(looks[taken], entered) == 0)
        ++taken;
    ASSERT_GT(taken, kSureOpenLooks);
    ASSERT_LE(taken, kClicks);
    EXPECT_FALSE(open(taken));
    for (int i = 3; i < taken; ++i)
        EXPECT_EQ(textChanged(looks[i], looks[3]), 0) << i;
    // The eyes shut within two looks of it (a third of a second of closing), stay shut for the
    // time drawn, and open wide again.
    int firstShut = taken;
    while (firstShut < kLooks && !shut(firstShut))
        ++firstShut;
    EXPECT_LE(firstShut, taken + 2);
    int shutLooks = 0;
    while (firstShut + shutLooks < kLooks && shut(firstShut + shutLooks))
        ++shutLooks;
    EXPECT_GE(shutLooks, kFewestShutLooks);
    EXPECT_LE(shutLooks, kMostShutLooks);
    int reopened = firstShut + shutLooks;
    while (reopened < kLooks && !open(reopened))
        ++reopened;
    EXPECT_LT(reopened, kLooks);
    // The seal gone from the grass by the last look, and the case's note over the room in place
    // of Dr. Orvek's; then closed.
    EXPECT_EQ(sealBrass(looks.back()), 0);
    EXPECT_GT(textChanged(looks.back(), looks[3]), 10000);
    EXPECT_GT(textChanged(closed, looks.back()), 10000);
    // Every leaf hangs under the branch and swings: the lower half of its blade moves between
    // looks again and again.
    for (std::size_t i = 0; i < kLeafX.size(); ++i) {
        SCOPED_TRACE(i);
        const int x = kRoomX + kLeafX[i], y = kLeafY[i];
        EXPECT_GT(count(entered, x - 16, y + 10, x + 16, y + 50, green), 150);
        int moves = 0;
        for (int k = 1; k < kLooks; ++k)
            moves += leafChanged(looks[k], looks[k - 1], i) > 20 ? 1 : 0;
        EXPECT_GE(moves, 5);
    }
}

} // namespace
} // namespace game_testing
