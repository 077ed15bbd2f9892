// The manor's portrait hall, played in the game program: a new game's parlour, out through the
// front door into the street, along it to the village green and in at the manor's lit left
// window. One of three sitters hangs in the great gilt frame (drawn at the start of the case: the
// session reads which from the screen and asks only that it is one of them, and the same one all
// through); the vase under it stands empty, and its rose, lily and lavender lie on the floor.
//
// Dr. Orvek's task here names no item of the hall, but the case's [HintIF] turns the hints onto
// the young lady's oval portrait: the Hints button makes her flash in a ring of stars. The rose
// is taken onto the pointer and dropped on the wall beside the frame, away from the vase: it goes
// back to the floor. Then the rose and the lily are dropped on the vase and fade in standing in
// it, each counted by Dr. Orvek's scripts from three down: back out on the green and in again,
// his task on the panel says one flower is left. The lavender follows; with its count his task is
// done and the case's aside FlowersBack fires, not before.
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

class CindrelPortraitHall : public WrenLaneSession {
public:
    // The hall completed from the frame the item locator enters it: Dr. Orvek's first note
    // closed, the three flowers set in the vase, the case's message closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(0.6));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        carry(script, kRoseX, kRoseY, kVaseX, kVaseY, 0.1);
        carry(script, kLilyX, kLilyY, kVaseX, kVaseY, 0.1);
        carry(script, kLavenderX, kLavenderY, kVaseX, kVaseY, 0.8);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green, and the manor's left window on the
    // green (the street, the green and the hall drawn 179 to the right of their pictures).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kWindowX = 345, kWindowY = 245;
    static constexpr int kRoomX = 179;
    // The great frame's canvas, 236 x 266 at picture (272, 62): a sitter's face in its middle,
    // and the coat or gown low at its left and right, clear of the flowers in the vase.
    static constexpr int kFaceX = kRoomX + 390, kFaceY = 158;
    static constexpr int kCoatLeftX = kRoomX + 302, kCoatRightX = kRoomX + 478, kCoatY = 302;
    // The young lady's oval, 130 x 170 at picture (625, 115).
    static constexpr int kLadyX0 = kRoomX + 625, kLadyY0 = 115, kLadyX1 = kLadyX0 + 130, kLadyY1 = kLadyY0 + 170;
    // The vase's middle, where the flowers are dropped, and the flowers on the floor, where each
    // is clicked (its middle).
    static constexpr int kVaseX = kRoomX + 390, kVaseY = 400;
    static constexpr int kRoseX = kRoomX + 205, kRoseY = 623, kLilyX = kRoomX + 530, kLilyY = 700;
    static constexpr int kLavenderX = kRoomX + 750, kLavenderY = 634;
    // Boxes about the flowers' heads (left, top, right, bottom): on the floor, and standing in
    // the vase (over the sitter's collar and coat, so the rose and the lily there are told by the
    // change they make).
    using Box = std::array<int, 4>;
    static constexpr Box kRoseLying{kRoomX + 229, 609, kRoomX + 257, 637};
    static constexpr Box kLilyLying{kRoomX + 549, 681, kRoomX + 587, 719};
    static constexpr Box kLavenderLying{kRoomX + 752, 620, kRoomX + 806, 648};
    static constexpr Box kRoseIn{kRoomX + 357, 222, kRoomX + 385, 250};
    static constexpr Box kLilyIn{kRoomX + 373, 211, kRoomX + 407, 245};
    static constexpr Box kLavenderIn{kRoomX + 406, 215, kRoomX + 423, 265};
    // Where a flower is dropped away from the vase (the sconce on the wall), and where the pointer
    // waits, over the wainscot right of the console.
    static constexpr int kAwayX = kRoomX + 121, kAwayY = 200, kParkX = kRoomX + 700, kParkY = 520;
    // The panel's Hints button, and the notepad above the buttons, where the room's task stands.
    static constexpr int kHintsX = 34, kHintsY = 596;
    static constexpr int kNotepadX0 = 10, kNotepadY0 = 370, kNotepadX1 = 170, kNotepadY1 = 500;

    // The rose's red, the lily's white, the lavender's purple.
    static bool red(std::array<int, 3> c) { return c[0] > 130 && c[1] < 80 && c[2] < 80; }
    static bool white(std::array<int, 3> c) { return c[0] > 215 && c[1] > 215 && c[2] > 200; }
    static bool purple(std::array<int, 3> c) { return c[2] > c[0] + 40 && c[0] > c[1] + 25; }
    template <typename Colour>
    static int countIn(const Shot& shot, const Box& box, Colour colour)
    {
        int n = 0;
        for (int y = box[1]; y < box[3]; ++y)
            for (int x = box[0]; x < box[2]; ++x)
                n += colour(shot.at(x, y)) ? 1 : 0;
        return n;
    }
    static int differingIn(const Shot& a, const Shot& b, const Box& box) { return a.differing(b, box[0], box[1], box[2], box[3]); }
    static bool skin(std::array<int, 3> c) { return c[0] > 180 && c[1] > 130 && c[2] > 100 && c[0] > c[2] + 40; }
    // The sitter by the colour of the coat: 0 the gentleman's scarlet, 1 the lady's blue, 2 the
    // squire's green, -1 none of them.
    static int sitter(std::array<int, 3> c)
    {
        if (c[0] > c[1] + 60 && c[0] > c[2] + 60)
            return 0;
        if (c[2] > c[0] + 50 && c[2] > c[1] + 30)
            return 1;
        if (c[1] > c[0] + 30 && c[1] > c[2] + 30)
            return 2;
        return -1;
    }
    // A flower taken from the floor and dropped at a point, then the seconds of play after it.
    static void carry(InputScript& script, int fromX, int fromY, int toX, int toY, double seconds)
    {
        clickAndWait(script, fromX, fromY, 0.1);
        clickAndWait(script, toX, toY, seconds);
    }

    // From the new game's parlour out into the street (screenshot 3), to the green (4) and in at
    // the manor's window: Dr. Orvek's first note there closed. Screenshot 5: the hall as entered.
    static void inToTheHall(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 3: the street
        clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 4: the green
        clickAndWait(script, kWindowX, kWindowY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 5: entered
    }
};

// In the item locator's tour, the hall is completed by play, whichever sitter was drawn.
const TourStopRegistration kPortraitHallTourStop({"PortraitHall", &CindrelPortraitHall::completeFromEntry, 0});

TEST_F(CindrelPortraitHall, TheHintsPointAtTheYoungLadyAndThreeFlowersBackInTheVaseEndOrveksTask)
{
    InputScript script;
    inToTheHall(script);
    // A hint: the young lady flashes in her ring of stars.
    clickAndWait(script, kHintsX, kHintsY, 0.5);
    script.screenshot(kParkX, kParkY);                                 // 6: the hint
    // The rose carried (7) and dropped on the wall: it goes back to the floor (8).
    clickAndWait(script, kRoseX, kRoseY, 0.1);
    script.stay(kAwayX, kAwayY, 5);
    script.screenshot(kAwayX, kAwayY);                                 // 7: carried
    clickAndWait(script, kAwayX, kAwayY, 0.1);
    script.screenshot(kParkX, kParkY);                                 // 8: sent back
    // The rose and the lily into the vase (9: the rose faded in, the lily fading in).
    carry(script, kRoseX, kRoseY, kVaseX, kVaseY, 0.1);
    carry(script, kLilyX, kLilyY, kVaseX, kVaseY, 0.4);
    script.screenshot(kParkX, kParkY);                                 // 9: two in
    // Back out to the green and in again: Dr. Orvek's note on coming back closed, his task on the
    // panel is what the count of two has made of it.
    clickAndWait(script, kBackX, kBackY, 1.0);
    clickAndWait(script, kWindowX, kWindowY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 10: in again
    // The lavender, whose drop ends the task: the case's note comes up (11) and is closed (12).
    carry(script, kLavenderX, kLavenderY, kVaseX, kVaseY, 0.8);
    script.screenshot(kParkX, kParkY);                                 // 11: the case's note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 12: the note closed
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "Cannot find", "PortraitHallPuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "FlowersBack"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    ASSERT_NE(log.find("CInvestigation. Room 'PortraitHall'"), std::string::npos) << log;

    const Shot green = shot(4), entered = shot(5), hint = shot(6), carried = shot(7), back = shot(8), two = shot(9),
               again = shot(10), note = shot(11), closed = shot(12);
    for (const Shot* s : {&green, &entered, &hint, &carried, &back, &two, &again, &note, &closed})
        ASSERT_TRUE(s->whole());

    // Entered: a sitter's face in the great frame and their coat low at both sides of it, one of
    // the three; the flowers on the floor, none in the vase. No Solve button: its place on the
    // panel is as bare as on the green.
    EXPECT_TRUE(skin(meanAt(entered, kFaceX, kFaceY)));
    const int sitting = sitter(meanAt(entered, kCoatLeftX, kCoatY));
    EXPECT_NE(sitting, -1);
    EXPECT_EQ(sitter(meanAt(entered, kCoatRightX, kCoatY)), sitting);
    EXPECT_GT(countIn(entered, kRoseLying, red), 300);
    EXPECT_GT(countIn(entered, kLilyLying, white), 300);
    EXPECT_GT(countIn(entered, kLavenderLying, purple), 150);
    EXPECT_EQ(countIn(entered, kLavenderIn, purple), 0);
    EXPECT_EQ(entered.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);

    // The hint: the young lady's oval flashes; the great frame and the vase stay as they were,
    // and the Hints button's count has gone down.
    EXPECT_GT(hint.differing(entered, kLadyX0 - 30, kLadyY0 - 30, kLadyX1 + 30, kLadyY1 + 30), 2000);
    EXPECT_EQ(hint.differing(entered, kRoomX + 250, 40, kRoomX + 530, 450), 0);
    EXPECT_GT(hint.differing(entered, kHintsX - 24, kHintsY - 24, kHintsX + 24, kHintsY + 24), 0);

    // Carried: gone from the floor; dropped away from the vase, back where it lay, the vase as
    // it was.
    EXPECT_EQ(countIn(carried, kRoseLying, red), 0);
    EXPECT_EQ(differingIn(back, entered, kRoseLying), 0);
    EXPECT_EQ(back.differing(entered, kRoomX + 300, 200, kRoomX + 480, 450), 0);

    // Two in: the rose and the lily stand in the vase, the lavender still lies on the floor and
    // the case's note has not come.
    EXPECT_GT(differingIn(two, entered, kRoseIn), 300);
    EXPECT_GT(differingIn(two, entered, kLilyIn), 300);
    EXPECT_EQ(countIn(two, kLavenderIn, purple), 0);
    EXPECT_EQ(countIn(two, kRoseLying, red) + countIn(two, kLilyLying, white), 0);
    EXPECT_EQ(differingIn(two, entered, kLavenderLying), 0);
    EXPECT_LT(two.differing(closed, 400, 630, 780, 720), 100);

    // In again: the task on the panel's notepad has changed (the last flower to go); the two in
    // the vase and the lavender on the floor are as they were left.
    EXPECT_GT(again.differing(entered, kNotepadX0, kNotepadY0, kNotepadX1, kNotepadY1), 500);
    EXPECT_GT(differingIn(again, entered, kRoseIn), 300);
    EXPECT_GT(differingIn(again, entered, kLilyIn), 300);
    EXPECT_EQ(differingIn(again, two, kLavenderLying), 0);

    // The case's note over the room, then closed: all three in the vase, the floor bare, the
    // same sitter in the frame.
    EXPECT_GT(note.differing(closed, 400, 630, 780, 720), 10000);
    EXPECT_GT(countIn(closed, kLavenderIn, purple), 150);
    EXPECT_GT(differingIn(closed, entered, kRoseIn), 300);
    EXPECT_GT(differingIn(closed, entered, kLilyIn), 300);
    EXPECT_EQ(countIn(closed, kLavenderLying, purple), 0);
    EXPECT_EQ(sitter(meanAt(closed, kCoatLeftX, kCoatY)), sitting);
    EXPECT_TRUE(skin(meanAt(closed, kFaceX, kFaceY)));
}

} // namespace
} // namespace game_testing
