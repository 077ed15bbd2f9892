// The manor's portrait hall, played in the game program: a new game's parlour, out through the
// front door into the street, along to the village green and in at the manor's right lit window.
// The old squire hangs in his gilt frame, his bottom corner lifting. A click on it peels it back:
// the room's "BENDING_2" shows, and the squire comes away in six pieces that fall, each a body of
// the room's physics, drifting in the hall's draught. Left by the panel's Back while they fall and
// looked into again at once, the room moves them on by ten seconds: every piece is gone, and the
// ferry landing by night shows whole. The note tucked in between the canvases opens with a click,
// and the case's event fires.
//
// The draught is random, so the pieces' sideways drift is not checked; their fall is: the canvas's
// top bared and the frame's bottom rail covered while they fall, and after the ten seconds every
// piece's place showing the older picture and the rail bare. The room offers no Solve (its class
// does not switch it on): the panel shows no Solve button there.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelHiddenPortrait : public WrenLaneSession {
public:
    // The portrait completed from the frame the item locator enters it: the corner peeled back,
    // the pieces fallen clear, the note from between the canvases opened, the case's message
    // closed.
    static void completeFromEntry(InputScript& script)
    {
        script.click(kCornerX, kCornerY);
        script.stay(kParkX, kParkY, framesOf(4.0));
        clickAndWait(script, kFoldedX, kFoldedY, 0.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green and the green's right manor window
    // (both drawn 179 to the right of their pictures, as the hall is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kWindowX = 425, kWindowY = 245;
    static constexpr int kRoomX = 179;
    // The canvas, 260 x 360 at picture (292, 140), tiled by the squire's six pieces of 130 x 120;
    // the strip across its top inside the strips of the squire's canvas that stay stuck there
    // once he comes away; the frame's bottom rail below it.
    static constexpr int kCanvasX = kRoomX + 292, kCanvasY = 140;
    static constexpr int kTopX0 = kCanvasX + 18, kTopX1 = kCanvasX + 242;
    static constexpr int kTopY0 = kCanvasY + 16, kTopY1 = kCanvasY + 36;
    static constexpr int kRailX0 = kCanvasX, kRailX1 = kCanvasX + 260, kRailY0 = 504, kRailY1 = 538;
    // The lifting corner's curl, the folded note (its paper beside the wax), the opened note on
    // the wall right of the frame; where the pointer waits, on the wall left of the frame.
    static constexpr int kCornerX = kRoomX + 538, kCornerY = 486;
    static constexpr int kFoldedX = kRoomX + 422, kFoldedY = 458, kFoldedPaperX = kRoomX + 402, kFoldedPaperY = 450;
    static constexpr int kNoteX = kRoomX + 722, kNoteY = 330;
    static constexpr int kParkX = kRoomX + 120, kParkY = 300;

    // The middle of piece n.
    static int pieceX(int n) { return kCanvasX + 65 + 130 * (n % 2); }
    static int pieceY(int n) { return kCanvasY + 60 + 120 * (n / 2); }

    // The older picture's night blue; the squire is warm all over. Paper, of the curl and the
    // note.
    static bool blue(std::array<int, 3> c) { return c[2] > c[0] + 30; }
    static bool paper(std::array<int, 3> c) { return c[0] > 190 && c[1] > 170 && c[2] > 130; }
    static int blueIn(const Shot& shot, int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += blue(shot.at(x, y)) ? 1 : 0;
        return n;
    }
    static constexpr int kTopArea = (kTopX1 - kTopX0) * (kTopY1 - kTopY0);
};

// In the item locator's tour, the portrait is completed by play.
const TourStopRegistration kHiddenPortraitTourStop({"HiddenPortrait", &CindrelHiddenPortrait::completeFromEntry, 0});

TEST_F(CindrelHiddenPortrait, TheSquirePeeledBackFallsAwayInPiecesMovedOnTenSecondsWhenLookedInAgainAndTheNoteOpens)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the green
    clickAndWait(script, kWindowX, kWindowY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 4: entered
    // The corner peeled back; the pieces seen falling, then the hall left while they still do,
    // and looked into again at once.
    script.click(kCornerX, kCornerY);
    script.stay(kParkX, kParkY, framesOf(0.6));
    script.screenshot(kParkX, kParkY);                                 // 5: falling
    clickAndWait(script, kBackX, kBackY, 0.6);
    clickAndWait(script, kWindowX, kWindowY, 1.0);
    script.screenshot(kParkX, kParkY);                                 // 6: entered again
    // The note from between the canvases opened: the case's note comes up.
    clickAndWait(script, kFoldedX, kFoldedY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 7: the note
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "PortraitHallHiddenPicture:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "PortraitUncovered"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::string entered = "CInvestigation. Room 'HiddenPortrait'";
    const std::size_t first = log.find(entered);
    ASSERT_NE(first, std::string::npos) << log;
    EXPECT_NE(log.find(entered, first + 1), std::string::npos) << log;

    const Shot green = shot(3), hall = shot(4), falling = shot(5), again = shot(6), noted = shot(7);
    for (const Shot* s : {&green, &hall, &falling, &again, &noted})
        ASSERT_TRUE(s->whole());
    // Entered: the squire on every piece's place, his corner curling; no Solve button, its place
    // on the panel as bare as on the green.
    for (int n = 0; n < 6; ++n)
        EXPECT_FALSE(blue(meanAt(hall, pieceX(n), pieceY(n)))) << n;
    EXPECT_EQ(blueIn(hall, kTopX0, kTopY0, kTopX1, kTopY1), 0);
    EXPECT_TRUE(paper(meanAt(hall, kCornerX, kCornerY)));
    EXPECT_EQ(hall.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // Falling: the pieces dropped from the canvas's top, which shows the night sky, and the
    // bottom ones over the frame's rail.
    EXPECT_GT(blueIn(falling, kTopX0, kTopY0, kTopX1, kTopY1), kTopArea / 2);
    EXPECT_GT(falling.differing(hall, kRailX0, kRailY0, kRailX1, kRailY1), 3000);
    EXPECT_FALSE(blue(meanAt(falling, pieceX(4), pieceY(4) + 40)));
    // Entered again a second later: ten seconds on, every piece is gone, though in the time the
    // room was shown none could have fallen much more than two hundred pixels by itself. The
    // older picture shows on every piece's place, and the frame's rail is bare.
    for (int n = 0; n < 6; ++n)
        EXPECT_TRUE(blue(meanAt(again, pieceX(n), pieceY(n)))) << n;
    EXPECT_LT(again.differing(hall, kRailX0, kRailY0, kRailX1, kRailY1), 100);
    EXPECT_TRUE(paper(meanAt(again, kFoldedPaperX, kFoldedPaperY)));
    EXPECT_FALSE(paper(meanAt(again, kNoteX, kNoteY)));
    // The note: the folded one gone from the canvas, the opened one on the wall.
    EXPECT_TRUE(blue(meanAt(noted, kFoldedPaperX, kFoldedPaperY)));
    EXPECT_TRUE(paper(meanAt(noted, kNoteX, kNoteY)));
}

} // namespace
} // namespace game_testing
