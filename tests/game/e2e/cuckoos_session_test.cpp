// The three cuckoo clocks on the parlour's wall of Wren Lane, played in the game program: a new
// game's parlour, the clocks opened close up; Dr. Orvek's first note closed, the clocks' birds
// come and go at their own random times (exact under the session's seed and frame time, read off
// a first run's screenshots). The left clock's bird is caught while it is out and the brass key
// drops onto the sideboard; taken, it shows its reading in the evidence dialog. The right clock's
// bird drops the rolled note and the middle one's the railway ticket, the last: the case's event
// shows its message, and the clocks stand still from then on. The room offers no Solve; the
// panel's Back leads out.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelCuckoos : public WrenLaneSession {
protected:
    // The clocks on the parlour's wall (the parlour drawn 90 to the right of its picture).
    static constexpr int kClocksX = 935, kClocksY = 95;
    // The room is drawn 179 to the right of its picture. Clock n (0 to 2) has its middle at x
    // 162 + 260 n of the picture and its roof's top at y 70, 40, 70; its door shuts an opening 40
    // x 48, 66 below the roof's top. Its bird, out on the perch, has its barred breast 6 right of
    // the middle and 108 below the roof's top.
    static constexpr int kRoomX = 179;
    static int clockX(int n) { return kRoomX + 162 + 260 * n; }
    static int clockTop(int n) { return n == 1 ? 40 : 70; }
    static int doorY(int n) { return clockTop(n) + 90; }
    static int birdX(int n) { return clockX(n) + 6; }
    static int birdY(int n) { return clockTop(n) + 106; }
    // The things the catches drop, 36 x 36 on the sideboard's top at picture x 330, 404, 478 and
    // y 582, in the order they come: the key, the note, the ticket.
    static int thingX(int k) { return kRoomX + 330 + 74 * k; }
    static constexpr int kThingY = 582, kThingSize = 36;
    // The evidence dialog's Continue; where the pointer waits, on the wall below the clocks.
    static constexpr int kContinueX = 511, kContinueY = 210, kParkX = 600, kParkY = 480;
    // The picture box of the evidence dialog, and the panel's place of the Solve button.
    static constexpr int kBoxX0 = 330, kBoxY0 = 255, kBoxX1 = 700, kBoxY1 = 300;
    static constexpr int kSolveX0 = 120, kSolveY0 = 628, kSolveX1 = 170, kSolveY1 = 672;

    // The clock's opening shows dark: its door has sprung open.
    static bool open(const Shot& shot, int n)
    {
        const auto c = meanAt(shot, clockX(n), doorY(n));
        return c[0] + c[1] + c[2] < 120;
    }
    // The bird's yellow beak, wide open, beside the opening.
    static int beak(const Shot& shot, int n)
    {
        int count = 0;
        for (int y = clockTop(n) + 88; y < clockTop(n) + 100; ++y)
            for (int x = clockX(n) + 24; x < clockX(n) + 34; ++x) {
                const auto p = shot.at(x, y);
                count += p[0] > 200 && p[1] > 150 && p[2] < 100 ? 1 : 0;
            }
        return count;
    }
    // Pixels of thing k's place on the sideboard that differ from the bare sideboard.
    static int onSideboard(const Shot& shot, const Shot& bare, int k)
    {
        return shot.differing(bare, thingX(k), kThingY, thingX(k) + kThingSize, kThingY + kThingSize);
    }

    // A bird caught where it stands after the frames given, and the room's look at it.
    static void catchTheBird(InputScript& script, int n, int frames)
    {
        script.stay(birdX(n), birdY(n), frames);
        script.click(birdX(n), birdY(n));
        script.screenshot(kParkX, kParkY);
    }
    // Thing k taken from the sideboard: it pops and its reading shows; the look at it, then the
    // dialog's Continue.
    static void takeTheThing(InputScript& script, int k)
    {
        clickAndWait(script, thingX(k) + kThingSize / 2, kThingY + kThingSize / 2, 1.6);
        script.screenshot(kParkX, kParkY);
        clickAndWait(script, kContinueX, kContinueY, 0.4);
    }
};

TEST_F(CindrelCuckoos, ThreeBirdsCaughtDropAKeyANoteAndATicketThenTheClocksStandStill)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kClocksX, kClocksY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: entered, the note up
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    // Half a second on, all three birds are out: the left one caught drops the key.
    catchTheBird(script, 0, 24);                                       // 4
    takeTheThing(script, 0);                                           // 5: the key's reading
    // The right clock's bird half a second after the key is put away: the note.
    catchTheBird(script, 2, 24);                                       // 6
    takeTheThing(script, 1);                                           // 7: the note's reading
    // The middle one's a third of a second after: the ticket, the last.
    catchTheBird(script, 1, 16);                                       // 8
    takeTheThing(script, 2);                                           // 9: the ticket's reading
    script.stay(kParkX, kParkY, framesOf(0.6));
    script.screenshot(kParkX, kParkY);                                 // 10: the case's message
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    // Four and a half seconds more, in which every clock opened two or three times before:
    // none does now.
    for (int i = 0; i < 3; ++i) {
        script.stay(kParkX, kParkY, framesOf(1.5));
        script.screenshot(kParkX, kParkY);                             // 11..13: still
    }
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(kParkX, kParkY);                                 // 14: the parlour again
    quitTheGame(script);
    const std::string log = play(script);

    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no"), std::string::npos) << log;
    EXPECT_EQ(log.find("Not find"), std::string::npos) << log;
    EXPECT_EQ(log.find("CuckoosRoom:"), std::string::npos) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "CuckoosEmptied"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t in = log.find("CInvestigation. Room 'Cuckoos'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenParlour'", in), std::string::npos) << log;

    std::vector<Shot> shots;
    for (int n = 2; n <= 14; ++n) {
        shots.push_back(shot(n));
        ASSERT_TRUE(shots.back().whole()) << n;
    }
    const auto at = [&](int n) -> const Shot& { return shots[static_cast<std::size_t>(n - 2)]; };
    const Shot& parlour = at(2);
    const Shot& bare = at(13);
    // Entered: the doors shut, nothing on the sideboard; no Solve on the panel, as in the parlour.
    for (int n = 0; n < 3; ++n)
        EXPECT_FALSE(open(at(3), n)) << n;
    EXPECT_EQ(at(4).differing(parlour, kSolveX0, kSolveY0, kSolveX1, kSolveY1), 0);
    // The left bird caught: the key lies on the sideboard, alone; the other two birds are out.
    EXPECT_GT(onSideboard(at(4), bare, 0), 100);
    EXPECT_LT(onSideboard(at(4), bare, 1), 10);
    EXPECT_LT(onSideboard(at(4), bare, 2), 10);
    for (int n = 1; n < 3; ++n) {
        EXPECT_TRUE(open(at(4), n)) << n;
        EXPECT_GT(beak(at(4), n), 10) << n;
    }
    // Each thing taken leaves the sideboard and shows in the evidence dialog, each a picture of
    // its own; the right bird then drops the note, the middle one the ticket.
    for (const int reading : {5, 7, 9}) {
        EXPECT_GT(at(reading).differing(bare, kBoxX0, kBoxY0, kBoxX1, kBoxY1), 2000) << reading;
        for (int k = 0; k < 3; ++k)
            EXPECT_LT(onSideboard(at(reading), bare, k), 10) << reading << ", " << k;
    }
    EXPECT_GT(at(5).differing(at(7), kBoxX0, kBoxY0, kBoxX1, kBoxY1), 100);
    EXPECT_GT(at(7).differing(at(9), kBoxX0, kBoxY0, kBoxX1, kBoxY1), 100);
    EXPECT_TRUE(open(at(6), 2));
    EXPECT_GT(onSideboard(at(6), bare, 1), 100);
    EXPECT_LT(onSideboard(at(6), bare, 0) + onSideboard(at(6), bare, 2), 10);
    EXPECT_TRUE(open(at(8), 1));
    EXPECT_GT(onSideboard(at(8), bare, 2), 100);
    EXPECT_LT(onSideboard(at(8), bare, 0) + onSideboard(at(8), bare, 1), 10);
    // The case's message on its cream panel over the sideboard.
    EXPECT_GT(at(10).differing(bare, 400, 630, 780, 720), 20000);
    // Still: every door shut and no bird out in each look, the sideboard bare.
    for (int still = 11; still <= 13; ++still)
        for (int n = 0; n < 3; ++n) {
            EXPECT_FALSE(open(at(still), n)) << still << ", " << n;
            EXPECT_LT(beak(at(still), n), 3) << still << ", " << n;
        }
    // Back in the parlour: its hearth where the clocks were.
    EXPECT_GT(at(14).differing(bare, 300, 100, 900, 500), 100000);
}

} // namespace
} // namespace game_testing
