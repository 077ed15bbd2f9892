// The torn invitation from the parlour's floor of Wren Lane, played in the game program: a new
// game's parlour, the scraps on the floorboards opened, one piece of the card carried from the
// inventory, turned upright and laid on its outline, where it locks; then the panel's Solve puts
// the rest together, the mended card shows, the case's event fires, and the arrow leads back.
//
// The piece locked at the start is drawn when the room is first entered, after the draws of every
// room the case resets before it, so the session cannot know it beforehand. The game is run twice
// with the same seed and the same input up to the card: the first run ends with a screenshot of
// the card as it is entered, from which the test reads the piece locked in place; the second run
// replays the same start, must show the very same screen, and carries a piece that is not locked.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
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
    // The card lies at screen (361, 150), 480 x 320, torn into four columns of 120 and two rows
    // of 160; each piece's picture is its column and row widened by 16 on each inner side. Where
    // the wax seal of the mended card sits; a point of plain paper on each piece (the top row,
    // then the bottom row, left to right).
    static constexpr int kCardX = 361, kCardY = 150, kCardRight = 841, kCardBottom = 470;
    static constexpr int kSealX = 601, kSealY = 432;
    static constexpr std::array<std::array<int, 2>, 8> kPlainPaper{
        {{421, 222}, {541, 222}, {661, 222}, {781, 222}, {421, 430}, {521, 430}, {681, 430}, {781, 382}}};
    // Where the pointer rests while the card's screenshots are taken, off the card.
    static constexpr int kRestX = 600, kRestY = 60;

    // The screen rectangle of piece i's picture (0 to 7, rows of four), left, top, right, bottom:
    // where it lies once laid on its place.
    static std::array<int, 4> placeOf(std::size_t i)
    {
        const int column = static_cast<int>(i % 4), row = static_cast<int>(i / 4);
        return {kCardX + std::max(0, 120 * column - 16), kCardY + std::max(0, 160 * row - 16),
            kCardX + std::min(480, 120 * column + 136), kCardY + std::min(320, 160 * row + 176)};
    }
    // The middle of that rectangle: a piece carried is held by its middle, so dropped here it
    // lies on its place.
    static std::array<int, 2> middleOf(std::size_t i)
    {
        const auto [left, top, right, bottom] = placeOf(i);
        return {(left + right) / 2, (top + bottom) / 2};
    }

    // From the new game's parlour into the torn invitation, through the scraps on the floor: Dr.
    // Orvek's first note and the inventory's tutorial tip, both closed. Screenshot 3: the card
    // and the strip as entered.
    static void enterTheCard(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kScrapsX, kScrapsY, 1.6);
        closeTheTips(script, {"inventory"});
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kRestX, kRestY);                             // 3: entered
    }

    static std::array<int, 3> paperOf(const Shot& shot, std::size_t i) { return meanAt(shot, kPlainPaper[i][0], kPlainPaper[i][1]); }
    // The card's paper: light and without the blotter's green cast.
    static bool paper(std::array<int, 3> c) { return c[0] > 150 && c[0] + 12 >= c[1] && c[1] >= c[2]; }
    // The leather blotter (an empty place's outline over it): green over red.
    static bool blotter(std::array<int, 3> c) { return c[1] > c[0] + 15 && c[0] < 140; }
};

// The start locks one piece in place (tinted grey) and hands over the other seven twins, in the
// pieces' order; the strip shows the last of them. The twin in its first cell is carried (never
// the locked piece's), and its piece laid on its place by hand until it locks.
TEST_F(CindrelInvitation, OnePieceLaidByHandThenSolvedTheCardWholeAndBackToTheParlour)
{
    // The first run: as far as the card entered. The input ends here, and with it the run.
    InputScript toTheCard;
    enterTheCard(toTheCard);
    toTheCard.stay(kRestX, kRestY, 5);
    const std::string firstLog = play(toTheCard);
    const Shot firstEntered = shot(3);
    ASSERT_TRUE(firstEntered.whole()) << firstLog;
    // The second run starts where the first did: without the first run's player, save and
    // screenshots.
    std::filesystem::remove_all(dir / "data");
    // The piece locked at the start: the one place that shows paper; every other an empty outline
    // on the blotter.
    std::vector<std::size_t> preLocked, handed;
    for (std::size_t i = 0; i < kPlainPaper.size(); ++i) {
        const auto c = paperOf(firstEntered, i);
        (paper(c) ? preLocked : handed).push_back(i);
        if (!paper(c))
            EXPECT_TRUE(blotter(c)) << "piece " << i + 1 << " neither paper nor blotter";
    }
    ASSERT_EQ(preLocked.size(), 1u) << "pieces locked at the start: " << preLocked.size();
    const std::size_t locked0 = preLocked[0];
    // The strip scrolls on to each twin handed over, and stays where it is when the locked
    // piece's is taken back: it shows the last twins handed over, in as many cells from the left
    // as show a piece of card (the last cell stays empty when the locked piece's twin came
    // last). Its first cell holds the first of them.
    std::size_t shown = 0;
    while (shown < kCellsX.size() && paper(meanAt(firstEntered, kCellsX[shown], kCellsY)))
        ++shown;
    ASSERT_GE(shown, 2u) << "the strip shows " << shown << " pieces of card";
    const std::size_t carried = handed[handed.size() - shown];
    const auto [carriedX, carriedY] = middleOf(carried);

    InputScript script;
    enterTheCard(script);
    clickAndWait(script, kFirstCellX, kFirstCellY, 0.3);
    script.stay(carriedX, carriedY, 10);
    // The piece comes turned by a random number of quarters: dropped on its place it locks once
    // upright, else it lies there loose and is taken up again, and a right click turns it a
    // quarter back. Four tries stand it upright whatever its turn; once locked, the clicks on the
    // locked piece and the right clicks with nothing carried do nothing.
    for (int turn = 0; turn < 4; ++turn) {
        clickAndWait(script, carriedX, carriedY, 0.3);
        clickAndWait(script, carriedX, carriedY, 0.3);
        script.rightClick(carriedX, carriedY);
        script.stay(carriedX, carriedY, 10);
    }
    script.stay(carriedX, carriedY, framesOf(0.3));
    script.screenshot(kRestX, kRestY);                                 // 4: the piece locked
    // Solve, confirmed: every piece in place and the card mended; the case's note on it shows.
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    clickAndWait(script, kSolveYesX, kSolveYesY, 1.2);
    script.screenshot(kRestX, kRestY);                                 // 5: solved
    // The room takes no more clicks once the card is whole: the panel's Back leads out.
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(kRestX, kRestY);                                 // 6: the parlour again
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
    // The same seed and input up to the card: the very same screen, the same piece locked.
    ASSERT_EQ(entered.differing(firstEntered, 0, 0, 1024, 768), 0) << "piece " << locked0 + 1 << " locked in the first run";
    // Entered: every place but the locked piece's an empty outline on the blotter; that piece in
    // place, tinted grey.
    for (std::size_t i = 0; i < kPlainPaper.size(); ++i) {
        const auto c = paperOf(entered, i);
        EXPECT_EQ(blotter(c), i != locked0) << "piece " << i + 1;
        EXPECT_EQ(paper(c), i == locked0) << "piece " << i + 1;
    }
    EXPECT_LT(paperOf(entered, locked0)[0], 200);
    // The seven twins handed over: the strip's cells show the last of them, pieces of card, in
    // every cell but the last when the locked piece's twin came last.
    for (std::size_t cell = 0; cell < kCellsX.size(); ++cell)
        EXPECT_EQ(paper(meanAt(entered, kCellsX[cell], kCellsY)), cell < kCellsX.size() - 1 || locked0 != kPlainPaper.size() - 1)
            << "cell " << cell + 1 << ", piece " << locked0 + 1 << " locked";
    // Locked: the carried piece lies on its place, tinted grey like the piece locked at the start.
    const auto laid = paperOf(locked, carried);
    EXPECT_TRUE(paper(laid)) << "piece " << carried + 1;
    EXPECT_LT(laid[0], 200) << "piece " << carried + 1;
    const auto [left, top, right, bottom] = placeOf(carried);
    EXPECT_GT(locked.differing(entered, left, top, right, bottom), 15000) << "piece " << carried + 1;
    // Nothing else on the card moved: the other row's band, clear of both pieces' pictures (the
    // piece locked at the start, which pulsed on entering, in that band or not).
    const auto [otherTop, otherBottom] = top == kCardY ? std::array<int, 2>{bottom, kCardBottom} : std::array<int, 2>{kCardY, top};
    std::array<int, 2> band{kCardX, kCardRight};
    if (const auto [l0, t0, r0, b0] = placeOf(locked0); t0 < otherBottom && b0 > otherTop)
        band = l0 - kCardX > kCardRight - r0 ? std::array<int, 2>{kCardX, l0} : std::array<int, 2>{r0, kCardRight};
    EXPECT_EQ(locked.differing(entered, band[0], otherTop, band[1], otherBottom), 0)
        << band[0] << ", " << otherTop << " to " << band[1] << ", " << otherBottom;
    // Solved: every piece in place untinted, and the red seal on the card's foot.
    for (std::size_t i = 0; i < kPlainPaper.size(); ++i) {
        const auto c = paperOf(solved, i);
        EXPECT_TRUE(paper(c)) << "piece " << i + 1;
        EXPECT_GT(c[0], 225) << "piece " << i + 1;
    }
    const auto seal = meanAt(solved, kSealX, kSealY);
    EXPECT_GT(seal[0], seal[1] + 60);
    // Solve took the other twins from the inventory: the strip is empty.
    for (const int x : kCellsX)
        EXPECT_LT(meanAt(solved, x, kCellsY)[0], 80) << x;
    // Back in the parlour: the fireplace and the floorboards where the table was.
    EXPECT_FALSE(blotter(meanAt(parlour, carriedX, carriedY)));
    EXPECT_GT(parlour.differing(solved, kCardX, kCardY, kCardRight, kCardBottom), 100000);
}

} // namespace
} // namespace game_testing
