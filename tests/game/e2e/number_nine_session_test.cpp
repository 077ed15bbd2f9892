// The neighbours' parlour at number 9 of Wren Lane, played in the game program: a new game's
// parlour, out through the front door into the street and in at number 9's door, where ash
// drifts out of a hole in the chimney breast. The loose brick is taken from the hearth and
// dropped on the birdcage: it goes back down on the hearth. Carried over the hole, it shows no
// faint copy there, and the mask of the brick's place, which takes the brick, is never drawn.
// Pushed into the hole, it sits: the ash stops, the case's event fires, and the panel's Back
// leads out into the street again.
//
// The room offers no Solve (its class does not switch it on).
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelNumberNine : public WrenLaneSession {
public:
    // The chimney stopped from the frame the room is entered, the tutorial tips off: Dr. Orvek's
    // first note there closed, the brick taken from the hearth and pushed into its hole, the
    // case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        takeTheBrick(script);
        pushTheBrickIn(script);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, and the street's door of number 9 (the street drawn 179 to the
    // right of its picture, as the neighbours' parlour is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kNineDoorX = 951, kNineDoorY = 464;
    static constexpr int kRoomX = 179;
    // The brick's place in the chimney breast: the hole at picture (462, 242), 44 x 22 with its
    // joints; the mask that takes the brick, 48 x 26 from (460, 240). Its middle, a point of the
    // hole's right end, and a corner of the mask on the mortar round the hole.
    static constexpr int kHoleX = kRoomX + 484, kHoleY = 253;
    static constexpr int kHoleRightX = kRoomX + 498;
    static constexpr int kMaskCornerX = kRoomX + 461, kMaskCornerY = 241;
    // The mask's left end, where the brick is held so that its right end lies clear.
    static constexpr int kMaskLeftX = kRoomX + 463;
    // The loose brick's middle on the hearth, the birdcage's perch, where the pointer waits.
    static constexpr int kBrickX = kRoomX + 442, kBrickY = 593;
    static constexpr int kCageX = kRoomX + 702, kCageY = 330;
    static constexpr int kParkX = 700, kParkY = 60;

    // Brick: red well over green and blue. The hole: dark.
    static bool brick(std::array<int, 3> c) { return c[0] > 90 && c[0] > c[1] + 40 && c[0] > c[2] + 40; }
    static bool hole(std::array<int, 3> c) { return c[0] < 80 && c[1] < 50; }
    // The bricks below the hole, down to the mantelshelf, where the ash drifts: the pixels of it
    // that differ between two screenshots.
    static int ashBetween(const Shot& a, const Shot& b) { return a.differing(b, kRoomX + 420, 268, kRoomX + 550, 378); }

    // From the new game's parlour out into the street and into number 9: Dr. Orvek's first note
    // there closed. Screenshot 3: the room as entered.
    static void enterNumberNine(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kNineDoorX, kNineDoorY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 3: entered
    }
    // The brick taken up from the hearth.
    static void takeTheBrick(InputScript& script) { clickAndWait(script, kBrickX, kBrickY, 0.3); }
    // The brick carried to the hole's middle and pushed in; the last flakes settle and the case's
    // note shows.
    static void pushTheBrickIn(InputScript& script)
    {
        script.stay(kHoleX, kHoleY, 3);
        clickAndWait(script, kHoleX, kHoleY, 4.0);
    }
};

// In the item locator's tour the brick is set by play; however the ash drifts, nothing else moves.
const TourStopRegistration kNumberNineTourStop({"NumberNine", &CindrelNumberNine::completeFromEntry, 0});

TEST_F(CindrelNumberNine, TheBrickGoesBackOnTheHearthFromTheCageThenIntoItsHoleAndTheAshStops)
{
    InputScript script;
    enterNumberNine(script);
    // The brick taken up and dropped on the birdcage: back on the hearth.
    takeTheBrick(script);
    clickAndWait(script, kCageX, kCageY, 0.5);
    script.stay(kParkX, kParkY, 5);
    script.screenshot(kParkX, kParkY);                                 // 4: back on the hearth
    // Taken up again and held over the hole's left end.
    takeTheBrick(script);
    script.stay(kMaskLeftX, kHoleY, 5);
    script.screenshot(kMaskLeftX, kHoleY);                             // 5: over the hole
    // Pushed in; the last flakes settle and the case's note shows.
    pushTheBrickIn(script);
    script.screenshot(kParkX, kParkY);                                 // 6: set
    script.stay(kParkX, kParkY, framesOf(0.5));
    script.screenshot(kParkX, kParkY);                                 // 7: still
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 8: the street again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "BustsRoom:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "ChimneyStopped"})) << log;
    const std::size_t in = log.find("CInvestigation. Room 'NumberNine'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(3), back = shot(4), over = shot(5), set = shot(6), still = shot(7), street = shot(8);
    for (const Shot* s : {&entered, &back, &over, &set, &still, &street})
        ASSERT_TRUE(s->whole());
    // Entered: the hole open with ash drifting below it (moving from one screenshot to the
    // next), the brick on the hearth; the mask of its place is nowhere to be seen, its grey
    // corner is the mortar's.
    EXPECT_TRUE(hole(meanAt(entered, kHoleX, kHoleY)));
    EXPECT_GT(ashBetween(entered, back), 300);
    EXPECT_TRUE(brick(meanAt(entered, kBrickX, kBrickY)));
    const auto corner = entered.at(kMaskCornerX, kMaskCornerY);
    EXPECT_FALSE(corner[0] == corner[1] && corner[1] == corner[2]) << corner[0];
    // Dropped on the cage, the brick lies on the hearth again and the hole is still open.
    EXPECT_TRUE(brick(meanAt(back, kBrickX, kBrickY)));
    EXPECT_TRUE(hole(meanAt(back, kHoleX, kHoleY)));
    // Held over the hole's left end: the brick hangs there, the hearth is bare, and the hole's
    // right end shows as dark as before, with no faint brick over it.
    EXPECT_FALSE(brick(meanAt(over, kBrickX, kBrickY)));
    EXPECT_TRUE(brick(meanAt(over, kMaskLeftX, kHoleY)));
    EXPECT_TRUE(hole(over.at(kHoleRightX, kHoleY)));
    EXPECT_FALSE(brick(meanAt(over, kHoleRightX, kHoleY)));
    // Set: the brick in the hole; the ash has stopped, the bricks below are still, and as they
    // were under the ash.
    EXPECT_TRUE(brick(meanAt(set, kHoleX, kHoleY)));
    EXPECT_FALSE(hole(set.at(kHoleRightX, kHoleY)));
    EXPECT_EQ(ashBetween(set, still), 0);
    EXPECT_GT(ashBetween(entered, set), 300);
    EXPECT_FALSE(brick(meanAt(set, kBrickX, kBrickY)));
    // No Solve button in the room: its place on the panel is as bare as in the street.
    EXPECT_EQ(entered.differing(street, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // The street again.
    EXPECT_GT(street.differing(still, kRoomX, 120, kRoomX + 845, 360), 100000);
}

} // namespace
} // namespace game_testing
