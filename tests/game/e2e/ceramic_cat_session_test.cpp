// Mrs Hale's china cat at number 9's lit upstairs window, played in the game program: a new
// game's parlour, out through the front door into the street and up at the window, which opens
// close up over the street with the cat in four pieces and their twins handed to the inventory.
// The head is carried to its place first and tried in each of its four turns, stepped with the
// right button: even upright it does not go in before the body it sits on, and it goes back to
// the inventory strip. Then the body, the head, the right ear (which sits on the head) and the
// tail go in, each tried in turn after turn until it is upright; the mended cat's gold shows and
// the case's event fires. The panel's Back leads out into the street again. A second run shows
// that the panel's Solve mends the cat at once.
//
// A carried piece hangs in a turn drawn at random. The session does not count on any turn: it
// drops the piece on its place and turns it a quarter, four times over, which sets it in place
// in whichever turn it came.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelCeramicCat : public WrenLaneSession {
protected:
    // The parlour's front door and the street's window of number 9 (the street drawn 179 to the
    // right of its picture, as the window's room is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kCatWindowX = 917, kCatWindowY = 196;
    // The cat's 220 x 300 frame stands at (312, 290) of the room's picture. The middles of the
    // pieces' rectangles, where a carried piece hangs by its middle and, dropped upright, goes
    // in: the right ear, the tail, the head, the body.
    static constexpr int kCatX = 179 + 312, kCatY = 290;
    static constexpr std::array<std::array<int, 2>, 4> kPlaces{
        {{kCatX + 134, kCatY + 26}, {kCatX + 194, kCatY + 218}, {kCatX + 110, kCatY + 70}, {kCatX + 108, kCatY + 206}}};
    static constexpr std::size_t kEar = 0, kTail = 1, kHead = 2, kBody = 3;
    // Points of the painted cat: the head's left eye (beside its slit pupil), the yellow heart of
    // the flower on the body's chest, the blue inside of the right ear, the glaze half way up the
    // tail.
    static constexpr int kEyeX = kCatX + 94, kEyeY = kCatY + 78;
    static constexpr int kHeartX = kCatX + 110, kHeartY = kCatY + 196;
    static constexpr int kEarX = kCatX + 137, kEarY = kCatY + 34;
    static constexpr int kTailX = kCatX + 203, kTailY = kCatY + 251;
    // The band across the neck where the head's crack runs.
    static constexpr int kNeckLeft = kCatX + 30, kNeckTop = kCatY + 118, kNeckRight = kCatX + 190, kNeckBottom = kCatY + 142;
    // The inventory strip's three cells, 41 wide from x 30: the middles of the pictures in them
    // (the tail's picture is narrow, at the left of its cell), and its row; the strip's rectangle.
    static constexpr std::array<int, 3> kCellsX{44, 85, 126};
    static constexpr int kFirstCell = 30, kCellWidth = 41, kTailCellX = 36, kCellsY = 722;
    static constexpr int kStripLeft = 0, kStripTop = 700, kStripRight = 175, kStripBottom = 745;
    // Where the pointer rests for the screenshots, above the window; a point of the message panel.
    static constexpr int kRestX = 700, kRestY = 60, kMessageX = 300, kMessageY = 700;

    static bool green(std::array<int, 3> c) { return c[1] > c[0] + 40 && c[1] > 120; }
    static bool yellow(std::array<int, 3> c) { return c[0] > 190 && c[1] > 150 && c[2] < 110; }
    static bool blue(std::array<int, 3> c) { return c[2] > c[0] + 60; }
    static bool glaze(std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 195; }
    // The message panel's cream paper.
    static bool paper(std::array<int, 3> c) { return c[0] > 200 && c[1] > 190 && c[2] > 150; }
    // Whether the strip's cell shows a picture: an empty cell is dark wood all over.
    static bool filled(const Shot& shot, int cell)
    {
        const int left = kFirstCell + kCellWidth * cell;
        int light = 0;
        for (int y = kStripTop + 5; y < kStripBottom - 5; ++y)
            for (int x = left; x < left + kCellWidth; ++x) {
                const auto p = shot.at(x, y);
                light += p[0] > 90 || p[1] > 90 || p[2] > 90 ? 1 : 0;
            }
        return light > 20;
    }
    // Gold pixels in the band across the neck: the mended crack.
    static int gold(const Shot& shot)
    {
        int n = 0;
        for (int y = kNeckTop; y < kNeckBottom; ++y)
            for (int x = kNeckLeft; x < kNeckRight; ++x) {
                const auto p = shot.at(x, y);
                n += p[0] > 170 && p[1] > 120 && p[2] < 110 && p[0] - p[2] > 90 ? 1 : 0;
            }
        return n;
    }

    // From the new game's parlour out into the street and up at number 9's window: the
    // inventory's tutorial tip and Dr. Orvek's first note there closed. Screenshot 3: the window
    // as entered.
    static void enterTheWindow(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kCatWindowX, kCatWindowY, 1.6);
        closeTheTips(script, {"inventory"});
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kRestX, kRestY);                             // 3: entered
    }
    // The piece in the strip's picture at x taken onto the mouse and carried to its place.
    static void carry(InputScript& script, int cellX, std::size_t piece)
    {
        clickAndWait(script, cellX, kCellsY, 0.2);
        script.stay(kPlaces[piece][0], kPlaces[piece][1], 5);
    }
    // Dropped on its place and turned a quarter with the right button, four times: once upright
    // the piece goes in, if it may, and the clicks after it find nothing carried. With shots, a
    // screenshot after each drop, in each of the four turns.
    static void dropInEveryTurn(InputScript& script, std::size_t piece, bool shots = false)
    {
        const int x = kPlaces[piece][0], y = kPlaces[piece][1];
        for (int turn = 0; turn < 4; ++turn) {
            script.click(x, y);
            script.stay(x, y, 3);
            if (shots)
                script.screenshot(x, y);
            script.rightClick(x, y);
            script.stay(x, y, 3);
        }
    }
};

TEST_F(CindrelCeramicCat, TheHeadWaitsForTheBodyThenEveryPieceTurnedUprightGoesInAndBackToTheStreet)
{
    InputScript script;
    enterTheWindow(script);
    // The head (the strip shows the last three twins handed over: the tail, the head, the body)
    // tried on its place in its four turns before the body is in, then put back in its cell.
    carry(script, kCellsX[1], kHead);
    dropInEveryTurn(script, kHead, true);                              // 4..7: the head's turns
    clickAndWait(script, kCellsX[1], kCellsY, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 8: the head put back
    // The body in; after it, the strip closes up and shows the ear again, then the tail and the
    // head.
    carry(script, kCellsX[2], kBody);
    dropInEveryTurn(script, kBody);
    script.screenshot(kRestX, kRestY);                                 // 9: the body in
    carry(script, kCellsX[2], kHead);
    dropInEveryTurn(script, kHead);
    script.screenshot(kRestX, kRestY);                                 // 10: the head in
    carry(script, kCellsX[0], kEar);
    dropInEveryTurn(script, kEar);
    script.screenshot(kRestX, kRestY);                                 // 11: the ear in
    carry(script, kTailCellX, kTail);
    dropInEveryTurn(script, kTail);
    script.stay(kRestX, kRestY, framesOf(0.6));
    script.screenshot(kRestX, kRestY);                                 // 12: mended, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kRestX, kRestY);                                 // 13: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kRestX, kRestY);                                 // 14: the street again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "CeramicCatPuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "CatMended"})) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);
    const std::size_t in = log.find("CInvestigation. Room 'CeramicCat'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenStreet'", in), std::string::npos) << log;

    const Shot entered = shot(3), back = shot(8), body = shot(9), head = shot(10), ear = shot(11), mended = shot(12),
               closed = shot(13), street = shot(14);
    const std::array<Shot, 4> turns{shot(4), shot(5), shot(6), shot(7)};
    for (const Shot* s : {&entered, &back, &body, &head, &ear, &mended, &closed, &street})
        ASSERT_TRUE(s->whole());
    for (const Shot& s : turns)
        ASSERT_TRUE(s.whole());
    // Entered: no piece in its place, only their faint outlines; twins in all three cells.
    EXPECT_FALSE(green(entered.at(kEyeX, kEyeY)));
    EXPECT_FALSE(yellow(entered.at(kHeartX, kHeartY)));
    EXPECT_FALSE(blue(entered.at(kEarX, kEarY)));
    EXPECT_FALSE(glaze(entered.at(kTailX, kTailY)));
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_TRUE(filled(entered, cell)) << cell;
    // The head in each of its turns hangs over its place, a different picture each quarter;
    // exactly one turn shows it upright, its eye where the eye belongs; dropped so, it was still
    // refused, for the body is not in.
    int upright = 0;
    for (std::size_t t = 0; t < turns.size(); ++t) {
        upright += green(turns[t].at(kEyeX, kEyeY)) ? 1 : 0;
        const Shot& next = turns[(t + 1) % turns.size()];
        EXPECT_GT(turns[t].differing(next, kCatX + 30, kCatY - 20, kCatX + 190, kCatY + 160), 3000) << "turn " << t;
    }
    EXPECT_EQ(upright, 1);
    // Put back: the place empty again and the strip as it was.
    EXPECT_FALSE(green(back.at(kEyeX, kEyeY)));
    EXPECT_EQ(back.differing(entered, kStripLeft, kStripTop, kStripRight, kStripBottom), 0);
    EXPECT_EQ(back.differing(entered, kCatX - 20, kCatY - 20, kCatX + 240, kCatY + 320), 0);
    // The pieces go in one by one, each staying in.
    EXPECT_TRUE(yellow(body.at(kHeartX, kHeartY)));
    EXPECT_FALSE(green(body.at(kEyeX, kEyeY)));
    // The body used up, the strip closed up: three twins in its three cells, none hidden on its
    // left.
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_TRUE(filled(body, cell)) << cell;
    EXPECT_TRUE(green(head.at(kEyeX, kEyeY)));
    EXPECT_FALSE(blue(head.at(kEarX, kEarY)));
    EXPECT_TRUE(blue(ear.at(kEarX, kEarY)));
    EXPECT_FALSE(glaze(ear.at(kTailX, kTailY)));
    EXPECT_EQ(gold(ear), 0);
    // Mended: every piece in, the gold along the neck's crack, the case's note on the screen;
    // the strip empty.
    for (const Shot* s : {&mended, &closed}) {
        EXPECT_TRUE(yellow(s->at(kHeartX, kHeartY)));
        EXPECT_TRUE(green(s->at(kEyeX, kEyeY)));
        EXPECT_TRUE(blue(s->at(kEarX, kEarY)));
        EXPECT_TRUE(glaze(s->at(kTailX, kTailY)));
        EXPECT_GT(gold(*s), 60);
    }
    EXPECT_TRUE(paper(meanAt(mended, kMessageX, kMessageY)));
    EXPECT_FALSE(paper(meanAt(closed, kMessageX, kMessageY)));
    for (int cell = 0; cell < 3; ++cell)
        EXPECT_FALSE(filled(closed, cell)) << cell;
    // The street again: the houses where the window was.
    EXPECT_GT(street.differing(closed, kCatX, kCatY, kCatX + 220, kCatY + 300), 40000);
}

TEST_F(CindrelCeramicCat, ThePanelsSolveMendsTheCatAtOnce)
{
    InputScript script;
    enterTheWindow(script);
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    clickAndWait(script, kSolveYesX, kSolveYesY, 1.2);
    script.screenshot(kRestX, kRestY);                                 // 4: solved
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "CeramicCatPuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "CatMended"})) << log;

    const Shot entered = shot(3), solved = shot(4);
    ASSERT_TRUE(entered.whole());
    ASSERT_TRUE(solved.whole());
    EXPECT_FALSE(green(entered.at(kEyeX, kEyeY)));
    EXPECT_EQ(gold(entered), 0);
    // Every piece in its place and the gold in its cracks; the twins gone from the strip; the
    // case's note on the screen.
    EXPECT_TRUE(yellow(solved.at(kHeartX, kHeartY)));
    EXPECT_TRUE(green(solved.at(kEyeX, kEyeY)));
    EXPECT_TRUE(blue(solved.at(kEarX, kEarY)));
    EXPECT_TRUE(glaze(solved.at(kTailX, kTailY)));
    EXPECT_GT(gold(solved), 60);
    for (int cell = 0; cell < 3; ++cell) {
        EXPECT_TRUE(filled(entered, cell)) << cell;
        EXPECT_FALSE(filled(solved, cell)) << cell;
    }
    EXPECT_TRUE(paper(meanAt(solved, kMessageX, kMessageY)));
}

} // namespace
} // namespace game_testing
