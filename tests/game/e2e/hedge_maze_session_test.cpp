// The hedge maze behind the rose garden of Wren Lane, played by a player: from the parlour into the
// garden, through its back gate into the maze, and along the maze's walks to the sundial at its
// heart with three clicks, the maze scrolling after Dr. Orvek; the completion's medal shows and
// the case's aside MazeSolved fires; then back out into the garden. And the same maze solved by
// the panel's Solve from its way in: the medal and the aside come all the same, while Dr. Orvek
// stays where he stood (the maze's Solve only counts him arrived, it walks him nowhere), so the
// case's note on it speaks of the way to the sundial, not of him standing there.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelHedgeMaze : public WrenLaneSession {
protected:
    // The rooms of 845 x 768 fill the play area from screen x 179. The garden's back gate (its
    // picture x 560 to 640, from its upper strap at y 376 down to 470).
    static constexpr int kRoomX = 179;
    static constexpr int kGateX = kRoomX + 600, kGateY = 430;
    // The maze's way back, at the left of its bar; the bar's brass plate where the completion's
    // medal stands (screen x 501 to 701, y 652 to 748).
    static constexpr int kMazeBackX = kRoomX + 72, kMazeBackY = 708;
    static constexpr int kMedalLeft = kRoomX + 332, kMedalTop = 662, kMedalRight = kRoomX + 512, kMedalBottom = 744;
    static constexpr int kCell = 32;

    // Dr. Orvek's figure (40 x 40, drawn by its middle) at the way in, cell 1, 18, before the maze
    // has scrolled; the centre court round the sundial (cells 18 to 20, 8 to 10).
    static constexpr int kWayInLeft = kRoomX + 1 * kCell + kCell / 2 - 20, kWayInTop = 18 * kCell + kCell / 2 - 20;
    static constexpr int kCourtLeft = kRoomX + 18 * kCell, kCourtTop = 8 * kCell, kCourtRight = kRoomX + 21 * kCell,
                         kCourtBottom = 11 * kCell;

    // The pixels of Dr. Orvek's dark coat seen from above (near-grey and dark, unlike the hedges'
    // greens and the gravel) in a rectangle.
    static int coatPixels(const Shot& shot, int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x) {
                const auto c = shot.at(x, y);
                const int most = std::max({c[0], c[1], c[2]}), least = std::min({c[0], c[1], c[2]});
                n += c[0] + c[1] + c[2] < 170 && most - least < 25 ? 1 : 0;
            }
        return n;
    }

    // The screen point of the middle of the maze's cell, the maze scrolled across by scroll.
    static int cellX(int column, int scroll) { return kRoomX + column * kCell + kCell / 2 - scroll; }
    static int cellY(int row) { return row * kCell + kCell / 2; }
};

TEST_F(CindrelHedgeMaze, WalkedToTheSundialAtItsHeartWhileTheMazeScrollsThenLeftForTheGarden)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0 to 2
    // The garden door, then the garden's back gate: the maze, Dr. Orvek at its way in, in the
    // gap at the bottom of its second column (cell 1, 18); what he notes there, closed.
    clickAndWait(script, 838, 370, 1.6);
    clickAndWait(script, kGateX, kGateY, 1.2);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(900, 100);                                       // 3: the way in
    // Up the left side to the walk along the top (cell 1, 3: 23 cells on, 2.3 s at 320 pixels a
    // second), then along it and down and round to the walk above the court (cell 17, 5: 30
    // cells on); the maze has not moved yet, Orvek being left of the screen's middle.
    clickAndWait(script, cellX(1, 0), cellY(3), 2.6);
    clickAndWait(script, cellX(17, 0), cellY(5), 3.3);
    // Standing at x 560 the maze has scrolled him back to the middle (by 560 - 422 = 138 pixels,
    // a few less as he stops a step short of the cell's middle): the court's lawn below, cell 19,
    // 8, beside the sundial. He walks right past the court to its way in at column 23 and round,
    // the maze scrolling on with him (by 330 pixels there).
    script.click(cellX(19, 138), cellY(8));
    script.stay(900, 100, framesOf(0.6));
    script.screenshot(900, 100);                                       // 4: mid-walk, scrolled
    script.stay(900, 100, framesOf(1.2));
    script.screenshot(900, 100);                                       // 5: at the sundial, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(900, 100);                                       // 6: the medal
    // Back out into the garden it opens from as a close-up, which goes on with nothing to note.
    clickAndWait(script, kMazeBackX, kMazeBackY, 1.2);
    script.screenshot(900, 100);                                       // 7: the garden again
    quitTheGame(script);

    const std::string log = play(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("HedgeMaze: "), std::string::npos) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "MazeSolved"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips) << log;

    const Shot parlour = shot(2), entry = shot(3), walking = shot(4), arrived = shot(5), medal = shot(6),
               garden = shot(7);
    for (const Shot* s : {&parlour, &entry, &walking, &arrived, &medal, &garden})
        ASSERT_TRUE(s->whole());
    // The maze is a picture of its own: the hedges' greens where the parlour was.
    EXPECT_GT(entry.differing(parlour, kRoomX, 0, 1024, 640), 400000);
    // Mid-walk the maze has scrolled: its hedges stand elsewhere on most of the screen; the bar
    // below it stays.
    EXPECT_GT(walking.differing(entry, kRoomX, 0, 1024, 640), 200000);
    EXPECT_EQ(walking.differing(entry, kRoomX, 652, 1024, 768), 0);
    // Before the goal the bar's plate is bare; once there the medal stands on it, and stays when
    // the note is closed.
    EXPECT_EQ(walking.differing(entry, kMedalLeft, kMedalTop, kMedalRight, kMedalBottom), 0);
    EXPECT_GT(medal.differing(entry, kMedalLeft, kMedalTop, kMedalRight, kMedalBottom), 5000);
    // Out again: the garden's wall and lawn where the maze was.
    EXPECT_GT(garden.differing(entry, kRoomX, 0, 1024, 640), 400000);
}

// Solve from the way in: the question, yes; the medal on the bar and the case's note at once,
// and Dr. Orvek still at the way in, the court round the sundial as empty as before.
TEST_F(CindrelHedgeMaze, SolvedFromTheWayInTheMedalShowsWhileOrvekStaysWhereHeStood)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0 to 2
    clickAndWait(script, 838, 370, 1.6);
    clickAndWait(script, kGateX, kGateY, 1.2);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(900, 100);                                       // 3: the way in
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    clickAndWait(script, kSolveYesX, kSolveYesY, 1.0);
    script.screenshot(900, 100);                                       // 4: the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(900, 100);                                       // 5: solved
    quitTheGame(script);

    const std::string log = play(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("HedgeMaze: "), std::string::npos) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "MazeSolved"})) << log;

    const Shot entry = shot(3), note = shot(4), solved = shot(5);
    for (const Shot* s : {&entry, &note, &solved})
        ASSERT_TRUE(s->whole());
    // The note over the maze, then the medal on the bar's plate.
    EXPECT_GT(note.differing(solved, kRoomX + 40, kMessageCloseY - 10, kRoomX + 600, kMessageCloseY + 60), 10000);
    EXPECT_GT(solved.differing(entry, kMedalLeft, kMedalTop, kMedalRight, kMedalBottom), 5000);
    // Dr. Orvek where he stood, the maze unscrolled; nobody in the court round the sundial or on
    // the walks next to it.
    EXPECT_EQ(solved.differing(entry, kWayInLeft, kWayInTop, kWayInLeft + 40, kWayInTop + 40), 0);
    EXPECT_GT(coatPixels(solved, kWayInLeft, kWayInTop, kWayInLeft + 40, kWayInTop + 40), 100);
    EXPECT_EQ(coatPixels(solved, kCourtLeft - 20, kCourtTop - 20, kCourtRight + 20, kCourtBottom + 20), 0);
}

} // namespace
} // namespace game_testing
