// The rose garden behind the parlour of Wren Lane, played in the game program: from the parlour
// through the garden door, where the five bushes stand cut back along the bed and the old wicket
// stands overgrown in the wall between the back gate and the shed. The plant spray is taken from
// the table; while it is in hand the panel lies under its cover and takes no click, so the
// panel's Solve does nothing (the room's task on the notepad says so, and how to put the spray
// down); a right click puts the spray back on the table, and Solve then asks, and solves: the
// bushes shoot up one after another and bloom, the sun comes out and the roses stand in a vase on
// the table, and the case's aside GardenBloomed fires. Every rose is in sight, none behind the
// wicket, which the garden draws over its bushes. The ways into the rooms off the garden (the rose
// arch, the back gate, the wicket, the shed) open them as close-ups, and sparkle as close-ups do;
// in the garden in bloom the back gate opens on the hedge maze from its round top as from below.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelRoseGarden : public WrenLaneSession {
protected:
    // The rooms of 845 x 768 fill the play area from screen x 179. The parlour's garden door; the
    // spray on the garden table.
    static constexpr int kRoomX = 179;
    static constexpr int kGardenDoorX = 838, kGardenDoorY = 370, kSprayX = kRoomX + 782, kSprayY = 625;
    // The wicket in the wall: its picture, 70 x 140 from (670, 330); the top of its doorway, where
    // the sky over the lane shows once it stands open.
    static constexpr int kWicketLeft = kRoomX + 670, kWicketTop = 330, kWicketRight = kRoomX + 740, kWicketBottom = 470;
    static constexpr int kWicketSkyX = kRoomX + 705, kWicketSkyY = 355;
    // The round top of the back gate (its picture x 560 to 640, its arch from y 300 down to its
    // upper iron strap at y 372).
    static constexpr int kGateTopX = kRoomX + 600, kGateTopY = 330;
    // Where the bushes' roses open, grown or not: over the wall and the lawn, from right of the
    // rose arch (whose climbing roses stand at the lawn's left end) to the wicket, short of the
    // shed's coloured locks and the vase on the table.
    static constexpr int kRosesLeft = kRoomX + 90, kRosesTop = 260, kRosesRight = kWicketLeft, kRosesBottom = 520;
    // The middle of the Solve question, over the garden.
    static constexpr int kQuestionLeft = 330, kQuestionTop = 360, kQuestionRight = 700, kQuestionBottom = 480;
    // Where the pointer rests while a screenshot is taken: over the sky at the right.
    static constexpr int kRestX = 900, kRestY = 200;
    // The ways into the rooms off the garden, where their sparkles play, each with a margin of 8
    // (the rose arch, the back gate with its arch, the wicket, the shed), none over another.
    static constexpr std::array<std::array<int, 4>, 4> kOpeners{{{kRoomX, 288, kRoomX + 88, 644},
        {kRoomX + 552, 292, kRoomX + 648, 478}, {kRoomX + 662, 322, kRoomX + 748, 478}, {kRoomX + 748, 310, 1024, 530}}};
    // The pixels of the garden that differ between two screenshots, but for the sparkling ways.
    static int differingBesideTheOpeners(const Shot& a, const Shot& b)
    {
        int n = a.differing(b, kRoomX, 0, 1024, 768);
        for (const auto& [left, top, right, bottom] : kOpeners)
            n -= a.differing(b, left, top, right, bottom);
        return n;
    }

    static void rest(InputScript& script, double seconds) { script.stay(kRestX, kRestY, framesOf(seconds)); }

    // A rose's petals, red or pink: red well above green, and blue above green (unlike the
    // garden's bricks, leaves and sky).
    static bool rosy(std::array<int, 3> c) { return c[0] > 90 && c[0] > c[1] + 50 && c[2] > c[1] + 5; }
    static int lightness(std::array<int, 3> c) { return c[0] + c[1] + c[2]; }

    // The roses in sight, left to right: for each run of columns that hold rose pixels, the
    // number of them.
    static std::vector<int> roses(const Shot& shot)
    {
        std::vector<int> found;
        int run = 0;
        for (int x = kRosesLeft; x <= kRosesRight; ++x) {
            int column = 0;
            for (int y = kRosesTop; x < kRosesRight && y < kRosesBottom; ++y)
                column += rosy(shot.at(x, y)) ? 1 : 0;
            if (column > 0) {
                run += column;
            } else if (run > 0) {
                found.push_back(run);
                run = 0;
            }
        }
        return found;
    }
};

TEST_F(CindrelRoseGarden, TheSprayInHandKeepsThePanelThenSolveBringsEveryRoseIntoBloomInSight)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    // Into the garden; what Dr. Orvek notes there, closed.
    clickAndWait(script, kGardenDoorX, kGardenDoorY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    rest(script, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 3: the garden
    // The spray in hand; the panel's Solve clicked: nothing asks.
    clickAndWait(script, kSprayX, kSprayY, 0.4);
    rest(script, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 4: the spray in hand
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    rest(script, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 5: no question
    // Put down with a right click over the lawn: Solve asks now; yes.
    script.rightClick(kRoomX + 420, 520);
    rest(script, 0.4);
    script.screenshot(kRestX, kRestY);                                 // 6: the spray back
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    rest(script, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 7: the question
    clickAndWait(script, kSolveYesX, kSolveYesY, 7.0);
    script.screenshot(kRestX, kRestY);                                 // 8: in bloom, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    rest(script, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 9: in bloom
    // The gate's round top: the hedge maze; what Dr. Orvek notes there, closed.
    clickAndWait(script, kGateTopX, kGateTopY, 1.2);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kRestX, kRestY);                                 // 10: the maze
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "KnotGardenPuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "GardenBloomed"})) << log;
    const std::size_t bloomed = log.find("CInvestigation. Event 'GardenBloomed'");
    ASSERT_NE(bloomed, std::string::npos);
    EXPECT_NE(log.find("CInvestigation. Room 'HedgeMaze'", bloomed), std::string::npos) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips) << log;

    const Shot garden = shot(3), inHand = shot(4), refused = shot(5), putDown = shot(6), asked = shot(7), bloom = shot(8),
               closed = shot(9), maze = shot(10);
    for (const Shot* s : {&garden, &inHand, &refused, &putDown, &asked, &bloom, &closed, &maze})
        ASSERT_TRUE(s->whole());
    // Through the gate's round top: the maze's hedges where the garden was.
    EXPECT_GT(maze.differing(closed, kRoomX, 0, 1024, 640), 400000);
    // The bushes cut back: no rose open yet; the wicket shut under the hedge (its close-up has
    // not opened it).
    EXPECT_TRUE(roses(garden).empty());
    EXPECT_LT(lightness(meanAt(garden, kWicketSkyX, kWicketSkyY)), 400);
    // The room's task says what the spray in hand does to the panel and how to put it down: with
    // the list under it, eight lines of about 12 rows of ink each (its first sentence alone takes
    // four, and leaves 72 rows).
    EXPECT_GT(inkedTaskRows(garden), 86) << inkedTaskRows(garden);
    // The spray in hand: the panel covered, darker; Solve clicked, no question over the garden,
    // which is as it was.
    EXPECT_LT(inHand.brightness(0, 520, 170, 680), 0.9 * garden.brightness(0, 520, 170, 680));
    EXPECT_EQ(refused.differing(inHand, kQuestionLeft, kQuestionTop, kQuestionRight, kQuestionBottom), 0);
    // Put down: the garden as it was (but for the sparkles of its ways out), the spray back on its
    // table, and the panel's buttons bare again (the list on the notepad has the spray struck off
    // since it was taken); Solve asks.
    EXPECT_EQ(differingBesideTheOpeners(putDown, garden), 0);
    EXPECT_NEAR(putDown.brightness(0, 570, 170, 680), garden.brightness(0, 570, 170, 680), 2.0);
    EXPECT_GT(asked.differing(putDown, kQuestionLeft, kQuestionTop, kQuestionRight, kQuestionBottom), 20000);
    // In bloom: five roses, each whole in sight (the bushes shot up by Solve keep their start
    // size, three quarters: a rose's frame 42 across, a third or so of it petals), with the note
    // and once it is closed; the wicket beside them as it was: no rose over it, still shut.
    for (const Shot* s : {&bloom, &closed}) {
        const std::vector<int> open = roses(*s);
        ASSERT_EQ(open.size(), 5u) << ::testing::PrintToString(open);
        for (int petals : open)
            EXPECT_GT(petals, 300) << ::testing::PrintToString(open);
        EXPECT_EQ(s->count(rosy, kWicketLeft, kWicketTop, kWicketRight, kWicketBottom), 0);
        EXPECT_LT(lightness(meanAt(*s, kWicketSkyX, kWicketSkyY)), 400);
    }
}

} // namespace
} // namespace game_testing
