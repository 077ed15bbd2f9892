// The torn invitation from the parlour's floor of Wren Lane, played in the game program: a new
// game's parlour, the scraps on the floorboards opened, one piece of the card carried from the
// inventory, turned upright and laid on its outline, where it locks; then the panel's Solve puts
// the rest together, the mended card shows, the case's event fires, and the arrow leads back.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelInvitation : public WrenLaneSession {
protected:
    // The scraps on the parlour's floor (picture x 600..680, y 620..650).
    static constexpr int kScrapsX = 730, kScrapsY = 635;
    // The inventory strip's first cell, and the middles of its three cells' pictures.
    static constexpr int kFirstCellX = 45, kFirstCellY = 720;
    static constexpr std::array<int, 3> kCellsX{44, 85, 126};
    static constexpr int kCellsY = 722;
    // The card lies at screen (361, 150), 480 x 320. The centre of the place of the bottom row's
    // second piece (PIECE6, 152 x 176 at (465, 294)), where it is dropped; a point of plain paper
    // on each piece (the top row, then the bottom row, left to right); where the wax seal of the
    // mended card sits.
    static constexpr int kPiece6X = 541, kPiece6Y = 382, kSealX = 601, kSealY = 432;
    // The piece the start locks (its index in kPlainPaper), with seed 7 (see the test).
    static constexpr std::size_t kPreLocked = 4;
    static constexpr std::array<std::array<int, 2>, 8> kPlainPaper{
        {{421, 222}, {541, 222}, {661, 222}, {781, 222}, {421, 430}, {521, 430}, {681, 430}, {781, 382}}};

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
    // The card's paper: light and without the blotter's green cast.
    static bool paper(std::array<int, 3> c) { return c[0] > 150 && c[0] + 12 >= c[1] && c[1] >= c[2]; }
    // The leather blotter (an empty place's outline over it): green over red.
    static bool blotter(std::array<int, 3> c) { return c[1] > c[0] + 15 && c[0] < 140; }
};

// With seed 7 and the random draws of the case's rooms reset when it starts (all of them: the room
// draws its start on the first entry, after every reset), the start locks PIECE5 in place (tinted
// grey) and hands over the other seven twins; the strip shows its last three, SCRAP6, SCRAP7 and
// SCRAP8 (a room added to the case that draws at its reset changes the piece locked at the
// start). SCRAP6 is carried, and its piece laid on its place by hand until it locks.
TEST_F(CindrelInvitation, OnePieceLaidByHandThenSolvedTheCardWholeAndBackToTheParlour)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    // In: Dr. Orvek's first note and the inventory's tutorial tip, both closed.
    clickAndWait(script, kScrapsX, kScrapsY, 1.6);
    closeTheTips(script, {"inventory"});
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(600, 60);                                        // 3: entered
    clickAndWait(script, kFirstCellX, kFirstCellY, 0.3);
    script.stay(kPiece6X, kPiece6Y, 10);
    // The piece comes turned by a random number of quarters: dropped on its place it locks once
    // upright, else it lies there loose and is taken up again, and a right click turns it a
    // quarter back. Four tries stand it upright whatever its turn; once locked, the clicks on the
    // locked piece and the right clicks with nothing carried do nothing.
    for (int turn = 0; turn < 4; ++turn) {
        clickAndWait(script, kPiece6X, kPiece6Y, 0.3);
        clickAndWait(script, kPiece6X, kPiece6Y, 0.3);
        script.rightClick(kPiece6X, kPiece6Y);
        script.stay(kPiece6X, kPiece6Y, 10);
    }
    script.stay(kPiece6X, kPiece6Y, framesOf(0.3));
    script.screenshot(600, 60);                                        // 4: the piece locked
    // Solve, confirmed: every piece in place and the card mended; the case's note on it shows.
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    clickAndWait(script, kSolveYesX, kSolveYesY, 1.2);
    script.screenshot(600, 60);                                        // 5: solved
    // The room takes no more clicks once the card is whole: the panel's Back leads out.
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(600, 60);                                        // 6: the parlour again
    quitTheGame(script);
    const std::string log = play(script);

    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("AssembleInviationRoom: "), std::string::npos) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "InvitationRead"})) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);
    // Into the room and back out into the parlour.
    const std::size_t in = log.find("CInvestigation. Room 'Invitation'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenParlour'", in), std::string::npos) << log;

    const Shot entered = shot(3), locked = shot(4), solved = shot(5), parlour = shot(6);
    for (const Shot* s : {&entered, &locked, &solved, &parlour})
        ASSERT_TRUE(s->whole());
    // Entered: every place but the locked piece's an empty outline on the blotter; that piece in
    // place, tinted grey.
    for (std::size_t i = 0; i < kPlainPaper.size(); ++i) {
        const auto c = meanAt(entered, kPlainPaper[i][0], kPlainPaper[i][1]);
        EXPECT_EQ(blotter(c), i != kPreLocked) << "piece " << i + 1;
        EXPECT_EQ(paper(c), i == kPreLocked) << "piece " << i + 1;
    }
    EXPECT_LT(meanAt(entered, kPlainPaper[kPreLocked][0], kPlainPaper[kPreLocked][1])[0], 200);
    // The seven twins handed over: the strip's three cells show the last three, pieces of card.
    for (const int x : kCellsX)
        EXPECT_TRUE(paper(meanAt(entered, x, kCellsY))) << x;
    // Locked: PIECE6 lies on its place, tinted grey like the piece locked at the start; nothing else on the card moved.
    const auto laid = meanAt(locked, kPlainPaper[5][0], kPlainPaper[5][1]);
    EXPECT_TRUE(paper(laid));
    EXPECT_LT(laid[0], 200);
    EXPECT_GT(locked.differing(entered, 465, 294, 617, 470), 15000);
    EXPECT_EQ(locked.differing(entered, 497, 150, 841, 290), 0);
    // Solved: every piece in place untinted, and the red seal on the card's foot.
    for (std::size_t i = 0; i < kPlainPaper.size(); ++i) {
        const auto c = meanAt(solved, kPlainPaper[i][0], kPlainPaper[i][1]);
        EXPECT_TRUE(paper(c)) << "piece " << i + 1;
        EXPECT_GT(c[0], 225) << "piece " << i + 1;
    }
    const auto seal = meanAt(solved, kSealX, kSealY);
    EXPECT_GT(seal[0], seal[1] + 60);
    // Solve took the other twins from the inventory: the strip is empty.
    for (const int x : kCellsX)
        EXPECT_LT(meanAt(solved, x, kCellsY)[0], 80) << x;
    // Back in the parlour: the fireplace and the floorboards where the table was.
    EXPECT_FALSE(blotter(meanAt(parlour, kPiece6X, kPiece6Y)));
    EXPECT_GT(parlour.differing(solved, 361, 150, 841, 470), 100000);
}

} // namespace
} // namespace game_testing
