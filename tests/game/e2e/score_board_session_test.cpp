// The cricket scoreboard on the village green, played in the game program: a new game's parlour,
// out through the front door into the street, along to the green and up to the scoreboard, whose
// rows TOTAL, WKTS and LAST MAN stand empty, their number plates 7, 2 and 15 lying in the grass
// about its posts. The 2 is taken onto the mouse and dropped on the sky beside the board: it goes
// back to the grass. Taken again and dropped on the board's face, on the TOTAL row's name, it
// hangs in its own row, WKTS, fading in; Dr. Orvek's first counting script moves his task on, as
// the notepad shows at once and still when he comes back to the board from the green. The 7 and
// the 15 follow, each dropped on the face away from its row; with the third plate on the board his
// last counting script ends his task there (its line struck through on the notepad, the task
// saying the plates hang) and the case's aside PlatesHung fires.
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

class CindrelScoreBoard : public WrenLaneSession {
public:
    // The board completed from the frame the item locator enters it: Dr. Orvek's first note
    // closed, the three plates hung, the case's message closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(0.6));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        for (const Plate* p : {&kSeven, &kTwo, &kFifteen})
            hang(script, *p, kFaceX, kFaceY);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green and the green's scoreboard (the
    // street and the green drawn 179 to the right of their pictures, as the board's room is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kScoreBoardX = 445, kScoreBoardY = 455;
    static constexpr int kRoomX = 179;
    // A plate, 120 x 84: where it lies in the grass and where it hangs in its row (top left, in
    // the picture).
    struct Plate {
        const char* number;
        int grassX, grassY;
        int rowY;
        int x() const { return kRoomX + grassX + 60; }
        int y() const { return grassY + 50; }
    };
    static constexpr int kPlateW = 120, kPlateH = 84, kHungX = 520;
    static constexpr Plate kSeven{"7", 60, 560, 128}, kTwo{"2", 330, 620, 248}, kFifteen{"15", 670, 580, 368};
    // Where plates are dropped on the board's green face: on the TOTAL row's name, low on the
    // face between LAST MAN and the frame, and on the face's left edge by WKTS; and off it, on the
    // sky right of the roof.
    static constexpr int kFaceX = kRoomX + 260, kFaceY = 170, kLowX = kRoomX + 400, kLowY = 470;
    static constexpr int kEdgeX = kRoomX + 175, kEdgeY = 300, kSkyX = kRoomX + 780, kSkyY = 200;
    // Where the pointer waits: on the grass right of the board.
    static constexpr int kParkX = kRoomX + 780, kParkY = 520;
    // The notepad's task and the line of the task list.
    static constexpr int kTaskLeft = 10, kTaskTop = 370, kTaskRight = 172, kTaskBottom = 420;
    static constexpr int kLineTop = 420, kLineBottom = 456;

    static int inGrass(const Shot& a, const Shot& b, const Plate& p)
    {
        return a.differing(b, kRoomX + p.grassX, p.grassY, kRoomX + p.grassX + kPlateW, p.grassY + kPlateH);
    }
    static int inRow(const Shot& a, const Shot& b, const Plate& p)
    {
        return a.differing(b, kRoomX + kHungX, p.rowY, kRoomX + kHungX + kPlateW, p.rowY + kPlateH);
    }
    // Pixels of two rows' places that differ from each other.
    static int rowsDiffering(const Shot& shot, const Plate& a, const Plate& b)
    {
        int n = 0;
        for (int y = 0; y < kPlateH; ++y)
            for (int x = kRoomX + kHungX; x < kRoomX + kHungX + kPlateW; ++x)
                n += shot.at(x, a.rowY + y) != shot.at(x, b.rowY + y) ? 1 : 0;
        return n;
    }
    // The black of a plate's board, and how much of it shows in a row's place.
    static bool black(std::array<int, 3> c) { return c[0] < 50 && c[1] < 50 && c[2] < 50; }
    static int blackIn(const Shot& shot, const Plate& p)
    {
        int n = 0;
        for (int y = p.rowY; y < p.rowY + kPlateH; ++y)
            for (int x = kRoomX + kHungX; x < kRoomX + kHungX + kPlateW; ++x)
                n += black(shot.at(x, y)) ? 1 : 0;
        return n;
    }

    // A plate taken from the grass and dropped at (x, y) of the screen; then the second its twin
    // takes to fade in (0.7 s).
    static void hang(InputScript& script, const Plate& p, int x, int y)
    {
        clickAndWait(script, p.x(), p.y(), 0.2);
        script.stay(x, y, 3);
        clickAndWait(script, x, y, 0.8);
    }
};

// In the item locator's tour, the board is completed by play.
const TourStopRegistration kScoreBoardTourStop({"ScoreBoard", &CindrelScoreBoard::completeFromEntry, 0});

TEST_F(CindrelScoreBoard, ThreePlatesDroppedOnTheBoardHangInTheirRowsCountDownOrveksTaskAndFireTheEvent)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the green
    clickAndWait(script, kScoreBoardX, kScoreBoardY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 4: entered
    // The 2 carried over the sky and dropped there: back to the grass.
    clickAndWait(script, kTwo.x(), kTwo.y(), 0.2);
    script.stay(kSkyX, kSkyY, 3);
    script.screenshot(kSkyX, kSkyY);                                   // 5: carried
    clickAndWait(script, kSkyX, kSkyY, 0.2);
    script.stay(kParkX, kParkY, 2);
    script.screenshot(kParkX, kParkY);                                 // 6: back in the grass
    // Dropped on TOTAL's name, it hangs in WKTS.
    hang(script, kTwo, kFaceX, kFaceY);
    script.stay(kParkX, kParkY, 2);
    script.screenshot(kParkX, kParkY);                                 // 7: the 2 hung
    // Back to the green and up to the board again: Dr. Orvek's note on coming back closed.
    clickAndWait(script, kBackX, kBackY, 1.6);
    clickAndWait(script, kScoreBoardX, kScoreBoardY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 8: back at the board
    hang(script, kSeven, kLowX, kLowY);
    hang(script, kFifteen, kEdgeX, kEdgeY);
    script.stay(kParkX, kParkY, framesOf(0.4));
    script.screenshot(kParkX, kParkY);                                 // 9: all three, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 10: the note closed
    quitTheGame(script);
    const std::string log = play(script);

    // "use item '": the personage refusing the use of a carried item it has no script line for.
    for (const char* fault : {"Error", "not exist", "has no", "Not find", "use item '", "SimplePuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "PlatesHung"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    ASSERT_NE(log.find("CInvestigation. Room 'ScoreBoard'"), std::string::npos) << log;

    const Shot green = shot(3), entered = shot(4), carried = shot(5), back = shot(6), two = shot(7), again = shot(8),
               note = shot(9), closed = shot(10);
    for (const Shot* s : {&green, &entered, &carried, &back, &two, &again, &note, &closed})
        ASSERT_TRUE(s->whole());
    // Entered: every row's place bare, no black of a plate in it. No Solve button: its place on
    // the panel is as bare as on the green.
    for (const Plate& p : {kSeven, kTwo, kFifteen})
        EXPECT_EQ(blackIn(entered, p), 0) << p.number;
    EXPECT_EQ(entered.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // Carried: gone from the grass, hanging below the pointer by its top; dropped on the sky, it
    // lies in the grass again as it lay, and no row has changed.
    EXPECT_GT(inGrass(entered, carried, kTwo), kPlateW * kPlateH / 2);
    EXPECT_TRUE(black(meanAt(carried, kSkyX - 40, kSkyY + 30)));
    EXPECT_EQ(inGrass(entered, back, kTwo), 0);
    for (const Plate& p : {kSeven, kTwo, kFifteen})
        EXPECT_EQ(inRow(entered, back, p), 0) << p.number;
    // Dropped on TOTAL's name, the 2 hangs in WKTS, black in its place, and has left the grass;
    // the other rows are bare.
    EXPECT_GT(blackIn(two, kTwo), kPlateW * kPlateH / 2);
    EXPECT_GT(inGrass(entered, two, kTwo), kPlateW * kPlateH / 2);
    EXPECT_EQ(inRow(entered, two, kSeven), 0);
    EXPECT_EQ(inRow(entered, two, kFifteen), 0);
    // The first counting script moved Dr. Orvek's task on at once, on the notepad: two plates to
    // go. Coming back, the board as it was left, and the task as it was.
    EXPECT_EQ(two.differing(again, kRoomX, 0, 1024, 768), 0);
    EXPECT_GT(entered.differing(two, kTaskLeft, kTaskTop, kTaskRight, kTaskBottom), 100);
    EXPECT_EQ(two.differing(again, kTaskLeft, kTaskTop, kTaskRight, kTaskBottom), 0);
    // All three in their rows, none left in the grass.
    for (const Plate& p : {kSeven, kTwo, kFifteen}) {
        EXPECT_GT(blackIn(closed, p), kPlateW * kPlateH / 2) << p.number;
        EXPECT_GT(inGrass(entered, closed, p), kPlateW * kPlateH / 2) << p.number;
    }
    // Each row shows its own plate: no two of them alike where they hang.
    EXPECT_GT(rowsDiffering(closed, kSeven, kTwo), 500);
    EXPECT_GT(rowsDiffering(closed, kTwo, kFifteen), 500);
    EXPECT_GT(rowsDiffering(closed, kSeven, kFifteen), 500);
    // The last counting script ended the task: its line on the notepad struck through, which it
    // was not with one plate hung, and the task no longer counts plates still to hang.
    EXPECT_EQ(entered.differing(two, kTaskLeft, kLineTop, kTaskRight, kLineBottom), 0);
    EXPECT_GT(two.differing(closed, kTaskLeft, kLineTop, kTaskRight, kLineBottom), 100);
    EXPECT_GT(two.differing(closed, kTaskLeft, kTaskTop, kTaskRight, kTaskBottom), 100);
    EXPECT_GT(entered.differing(closed, kTaskLeft, kTaskTop, kTaskRight, kTaskBottom), 100);
    // The case's note over the board, then closed.
    EXPECT_GT(note.differing(closed, 400, 630, 780, 720), 10000);
}

} // namespace
} // namespace game_testing
