// The little chapel's stained-glass window, played in the game program: a new game's parlour, out
// through the front door into the street, along to the village green and up to the chapel on its
// horizon, whose window opens close up from inside: six holes in the glass, the four amber panels
// and the wren roundel knocked out of them lying on the table below, the moonlight's beam falling
// over the floor, added to the picture. The panels are alike: the third one, carried over the
// bottom right hole by its middle and dropped there, fills the first place still empty, the top
// right one. The roundel dropped on that panel goes back to the table, and the round in the arch
// stays empty. Two more panels go in, one dropped on a panel already set and one on the round
// itself (no panel ever fills that), the last on the hole it fills; the roundel dropped on the
// window then fills its round, and with all five places set the case's event fires.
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

class CindrelChapelWindow : public WrenLaneSession {
public:
    // The window completed from the frame the item locator enters it: Dr. Orvek's first note
    // closed, the four panels and then the roundel dropped on the round, the case's message
    // closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(0.6));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        for (std::size_t i = 0; i < kGlassX.size(); ++i)
            carry(script, kGlassX[i], kGlassY[i], kRoundX, kRoundY);
        carry(script, kRoundelX, kRoundelY, kRoundX, kRoundY);
        script.stay(kParkX, kParkY, framesOf(0.8));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green and the green's chapel (both drawn
    // 179 to the right of their pictures, as the window's room is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kChapelX = 222, kChapelY = 240;
    static constexpr int kRoomX = 179;
    // The middles of the window's four panel places (108 x 88) in the order they fill: the top
    // right, the middle left, the bottom left, the bottom right; the roundel's round in the arch,
    // and a point of its sky-blue ground above the wren.
    static constexpr std::array<int, 4> kPaneX{kRoomX + 480, kRoomX + 364, kRoomX + 364, kRoomX + 480};
    static constexpr std::array<int, 4> kPaneY{258, 350, 442, 442};
    static constexpr int kRoundX = kRoomX + 422, kRoundY = 150, kSkyDY = -34;
    // The pieces on the table's cloth, their middles: the panels GLASS1 to GLASS4 and between them
    // the roundel.
    static constexpr std::array<int, 4> kGlassX{kRoomX + 144, kRoomX + 280, kRoomX + 562, kRoomX + 698};
    static constexpr std::array<int, 4> kGlassY{650, 644, 648, 642};
    static constexpr int kRoundelX = kRoomX + 422, kRoundelY = 646;
    // The floor between the wall and the table, under the window's beam and at the room's left.
    static constexpr int kLitX = kRoomX + 422, kShadedX = kRoomX + 120, kFloorY = 562;
    // Where the pointer waits, on the wall at the window's upper left.
    static constexpr int kParkX = kRoomX + 60, kParkY = 120;

    // Amber and pale gold glass, with its lead; the night through a hole; the roundel's sky blue;
    // the linen cloth.
    static bool amber(std::array<int, 3> c) { return c[0] > 150 && c[0] > c[2] + 50 && c[1] < c[0]; }
    static bool night(std::array<int, 3> c) { return c[0] < 60 && c[1] < 80 && c[2] < 110; }
    static bool sky(std::array<int, 3> c) { return c[2] > 180 && c[2] > c[0] + 60; }
    static bool cloth(std::array<int, 3> c) { return c[0] > 170 && c[2] > 160 && c[0] - c[2] < 40; }

    // Which panel places are set, and whether the roundel is in its round.
    static void expectWindow(const Shot& shot, const std::array<bool, 4>& panes, bool roundel)
    {
        for (std::size_t i = 0; i < panes.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(amber(meanAt(shot, kPaneX[i], kPaneY[i])), panes[i]);
            EXPECT_EQ(night(meanAt(shot, kPaneX[i], kPaneY[i])), !panes[i]);
        }
        EXPECT_EQ(sky(meanAt(shot, kRoundX, kRoundY + kSkyDY)), roundel);
        EXPECT_EQ(night(meanAt(shot, kRoundX, kRoundY + kSkyDY)), !roundel);
    }
    // Which pieces still lie on the table, the panels and then the roundel.
    static void expectTable(const Shot& shot, const std::array<bool, 4>& panels, bool roundel)
    {
        for (std::size_t i = 0; i < panels.size(); ++i) {
            SCOPED_TRACE(i);
            EXPECT_EQ(amber(meanAt(shot, kGlassX[i], kGlassY[i])), panels[i]);
            EXPECT_EQ(cloth(meanAt(shot, kGlassX[i], kGlassY[i])), !panels[i]);
        }
        EXPECT_EQ(sky(meanAt(shot, kRoundelX, kRoundelY + kSkyDY)), roundel);
    }

    // A piece taken up from the table and carried to (x, y).
    static void takeTo(InputScript& script, int fromX, int fromY, int x, int y)
    {
        script.stay(fromX, fromY, 3);
        clickAndWait(script, fromX, fromY, 0.2);
        script.stay(x, y, 5);
    }
    // ... and dropped there with a click.
    static void carry(InputScript& script, int fromX, int fromY, int x, int y)
    {
        takeTo(script, fromX, fromY, x, y);
        clickAndWait(script, x, y, 0.2);
    }
};

// In the item locator's tour, the window is completed by play.
const TourStopRegistration kChapelWindowTourStop({"ChapelWindow", &CindrelChapelWindow::completeFromEntry, 0});

TEST_F(CindrelChapelWindow, ThePanelsFillTheWindowFromTheTopDownAndTheRoundelOnlyItsRound)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the green
    clickAndWait(script, kChapelX, kChapelY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 4: entered
    // The third panel carried over the bottom right hole, then dropped there: the top right
    // place fades in over 0.7 s.
    takeTo(script, kGlassX[2], kGlassY[2], kPaneX[3], kPaneY[3]);
    script.screenshot(kPaneX[3], kPaneY[3]);                           // 5: carried
    clickAndWait(script, kPaneX[3], kPaneY[3], 0.9);
    script.screenshot(kParkX, kParkY);                                 // 6: the first place set
    // The roundel dropped on the panel just set: back to the table.
    carry(script, kRoundelX, kRoundelY, kPaneX[0], kPaneY[0]);
    script.screenshot(kParkX, kParkY);                                 // 7: the roundel back
    // The first panel on the panel set, the second on the round, the fourth on its hole.
    carry(script, kGlassX[0], kGlassY[0], kPaneX[0], kPaneY[0]);
    carry(script, kGlassX[1], kGlassY[1], kRoundX, kRoundY);
    carry(script, kGlassX[3], kGlassY[3], kPaneX[3], kPaneY[3]);
    script.stay(kParkX, kParkY, framesOf(0.8));
    script.screenshot(kParkX, kParkY);                                 // 8: the panels set
    carry(script, kRoundelX, kRoundelY, kRoundX, kRoundY);
    script.stay(kParkX, kParkY, framesOf(1.0));
    script.screenshot(kParkX, kParkY);                                 // 9: whole, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 10: whole
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "VicarsOfficePuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "WindowMended"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    ASSERT_NE(log.find("CInvestigation. Room 'ChapelWindow'"), std::string::npos) << log;

    const Shot green = shot(3), entered = shot(4), carried = shot(5), first = shot(6), back = shot(7), panels = shot(8),
               note = shot(9), whole = shot(10);
    for (const Shot* s : {&green, &entered, &carried, &first, &back, &panels, &note, &whole})
        ASSERT_TRUE(s->whole());
    // Entered: every place open to the night, every piece on the cloth. No Solve button: its
    // place on the panel is as bare as on the green.
    expectWindow(entered, {false, false, false, false}, false);
    expectTable(entered, {true, true, true, true}, true);
    EXPECT_EQ(entered.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // The glow is added over the room: the floor under the window's beam is lighter than the same
    // slate at the room's left by much, and bluest where the moonlight is.
    const auto lit = meanAt(entered, kLitX, kFloorY), shaded = meanAt(entered, kShadedX, kFloorY);
    for (std::size_t i = 0; i < 3; ++i)
        EXPECT_GT(lit[i], shaded[i] + 40) << i;
    EXPECT_GT(lit[2] - shaded[2], lit[0] - shaded[0]);
    // Carried: amber over the bottom right hole about the pointer, the cloth bare where it lay.
    EXPECT_TRUE(amber(meanAt(carried, kPaneX[3] - 30, kPaneY[3] - 20)));
    expectTable(carried, {true, true, false, true}, true);
    // Dropped on the bottom right hole, it set the top right place.
    expectWindow(first, {true, false, false, false}, false);
    expectTable(first, {true, true, false, true}, true);
    // The roundel on a panel went back to the table, and nothing else changed.
    expectWindow(back, {true, false, false, false}, false);
    expectTable(back, {true, true, false, true}, true);
    EXPECT_EQ(back.differing(first, kRoomX, 0, 1024, 768), 0);
    // Three more panels dropped on a panel, on the round and on a hole: the places in order, the
    // round still open.
    expectWindow(panels, {true, true, true, true}, false);
    expectTable(panels, {false, false, false, false}, true);
    // The roundel in its round: the window whole, the case's note over the table.
    expectWindow(whole, {true, true, true, true}, true);
    expectTable(whole, {false, false, false, false}, false);
    EXPECT_GT(note.differing(whole, 400, 630, 780, 720), 10000);
}

} // namespace
} // namespace game_testing
