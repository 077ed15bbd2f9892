// The little wall shrine of the parlour of Wren Lane, played in the game program: a new game's
// parlour, the shrine on the wall opened close up, where the room takes up the box of matches and
// the nine candles from the box at the stand's foot; the candles carried one by one from the
// inventory onto the stand in a cross, the match struck and held over the middle candle's wick
// until it catches, the other eight lit with a click each; the doors open, the view draws near
// and the case's event fires; the panel's Back leads out (the room has no way back of its own, and
// its bottom left, where other rooms have theirs, is bare: the empty candle box stands right of
// the stand, its lid open). A second run shows that the panel's Solve lights the cross and opens
// the shrine at once.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelShrine : public WrenLaneSession {
protected:
    // The shrine on the parlour's wall (picture 846..910 x 276..340, the parlour drawn 90 to the
    // right of its picture).
    static constexpr int kShrineX = 968, kShrineY = 308;
    // The room is drawn 179 to the right of its picture. The stand (as its room.ini lays the
    // candles out): step r's candles are 22 + 2 r wide and 52 + 5 r high, standing on pans at
    // y 368 + 84 r, 92 + 8 r apart about x 422.
    static constexpr int kRoomX = 179;
    static int middleX(int r, int c) { return kRoomX + 422 + (c - 2) * (92 + 8 * r); }
    static int top(int r) { return 368 + 84 * r - (52 + 5 * r); }
    static int middleY(int r) { return top(r) + (52 + 5 * r) / 2; }
    // A point of the wick's third of the candle, where the match lights it.
    static int wickY(int r) { return top(r) + 8; }
    // Once the doors are open the view draws near, to 112 % in a second and a half, the
    // picture's top edge and its middle staying put: a point of the picture at screen x, y
    // before is then here.
    static constexpr double kNear = 1.12;
    static int nearX(double x) { return static_cast<int>(kRoomX + 845 * (1 - kNear) / 2 + (x - kRoomX) * kNear); }
    static int nearY(double y) { return static_cast<int>(y * kNear); }
    // The inventory strip's first two cells. Once the candles are in, the strip shows the last
    // three things; its second cell holds a candle after each is taken (the strip scrolls back
    // as it empties) until only the matches, first in, are left in its first cell.
    static constexpr int kFirstCellX = 44, kSecondCellX = 85, kCellsY = 722;
    static constexpr std::array<int, 3> kCellsX{44, 85, 126};
    // The cross of window 0: the bar on the middle step, the upright down the middle column; the
    // middle candle is lit by holding the match over it, the others by a click.
    inline static const std::vector<std::array<int, 2>> kCross{{2, 2}, {0, 2}, {1, 2}, {2, 0}, {2, 1}, {2, 3}, {2, 4}, {3, 2}, {4, 2}};
    // A point inside the shrine's doors, left of the saint: walnut while they are shut, red velvet
    // once open (before and after the view draws near); where the pointer waits, on the doors.
    static constexpr int kDoorsX = 514, kDoorsY = 150, kParkX = 700, kParkY = 200;
    // Between two pans of the back step, on its brass rail.
    static constexpr int kRailX = 555, kRailY = 373;
    // The bottom left of the room, over the panelling and the floor, where other rooms have their
    // way back; the candle box's lid, leant back right of the stand (picture 726 to 834, 666 to
    // 700).
    static constexpr int kCornerLeft = kRoomX, kCornerTop = 690, kCornerRight = kRoomX + 120, kCornerBottom = 768;
    static constexpr int kLidX = kRoomX + 760, kLidY = 690;

    // Flame pixels about candle (r, c), the view at scale 1 or drawn near: gold, much redder than
    // blue, brighter than any brass or wax in the room, in the flame's place on its wick.
    static int flame(const Shot& shot, int r, int c, bool near = false)
    {
        const double k = near ? kNear : 1.0;
        const auto x = [&](double v) { return near ? nearX(v) : static_cast<int>(v); };
        const auto y = [&](double v) { return near ? nearY(v) : static_cast<int>(v); };
        int n = 0;
        for (int py = y(top(r) - 26); py < y(top(r) + 2); ++py)
            for (int px = x(middleX(r, c) - 6 * k); px <= x(middleX(r, c) + 6 * k); ++px) {
                const auto p = shot.at(px, py);
                n += p[0] > 220 && p[1] > 150 && p[0] - p[2] > 120 ? 1 : 0;
            }
        return n;
    }
    static bool lit(const Shot& shot, int r, int c, bool near = false) { return flame(shot, r, c, near) > 10; }
    static bool velvet(std::array<int, 3> p) { return p[0] > p[1] + 60 && p[0] > p[2] + 60; }
    static bool brass(std::array<int, 3> p) { return p[0] > 120 && p[0] > p[2] + 60; }
    // Unlit wax: light and only a little yellow.
    static bool wax(std::array<int, 3> p) { return p[0] > 200 && p[2] > 170; }

    // In: Dr. Orvek's first note and the inventory's tip, both closed; the room has taken the
    // matches and the candles up by then.
    static void enterTheShrine(InputScript& script)
    {
        clickAndWait(script, kShrineX, kShrineY, 1.6);
        closeTheTips(script, {"inventory"});
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

    void expectCleanLog(const std::string& log)
    {
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;
        EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
        EXPECT_EQ(log.find("has no"), std::string::npos) << log;
        EXPECT_EQ(log.find("CUnlockTheShrine"), std::string::npos) << log;
        EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "ShrineOpened"})) << log;
        std::vector<std::string> tips = kParlourTips;
        tips.push_back("inventory");
        EXPECT_EQ(tipsShown(log), tips);
    }
};

TEST_F(CindrelShrine, NineCandlesSetInACrossAndLitOpenTheDoorsThenBackToTheParlour)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    enterTheShrine(script);
    script.screenshot(kParkX, kParkY);                                 // 3: entered
    // Each candle taken from the strip and set with a click on its place on the stand.
    for (const auto& [r, c] : kCross) {
        clickAndWait(script, kSecondCellX, kCellsY, 0.2);
        script.stay(middleX(r, c), middleY(r), 3);
        clickAndWait(script, middleX(r, c), middleY(r), 0.2);
    }
    script.screenshot(kParkX, kParkY);                                 // 4: the cross set
    // The match struck from its box and held over the middle candle's wick for a second and a
    // bit: the candle catches.
    clickAndWait(script, kFirstCellX, kCellsY, 0.2);
    script.stay(middleX(2, 2), wickY(2), framesOf(1.2));
    script.screenshot(kParkX, kParkY);                                 // 5: the first one lit
    // A click on each other wick lights it at once; the last one opens the shrine.
    for (std::size_t i = 1; i < kCross.size(); ++i) {
        const auto [r, c] = kCross[i];
        script.stay(middleX(r, c), wickY(r), 2);
        clickAndWait(script, middleX(r, c), wickY(r), 0.06);
    }
    script.screenshot(kParkX, kParkY);                                 // 6: the doors open
    // The view draws near to the shrine in a second and a half, and its note shows.
    script.stay(kParkX, kParkY, framesOf(2.0));
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kParkX, kParkY);                                 // 7: near
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(kParkX, kParkY);                                 // 8: the parlour again
    quitTheGame(script);
    const std::string log = play(script);

    expectCleanLog(log);
    const std::size_t in = log.find("CInvestigation. Room 'Shrine'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenParlour'", in), std::string::npos) << log;

    const Shot entered = shot(3), set = shot(4), first = shot(5), open = shot(6), nearer = shot(7), parlour = shot(8);
    for (const Shot* s : {&entered, &set, &first, &open, &nearer, &parlour})
        ASSERT_TRUE(s->whole());
    // Entered: no candle on the stand, the doors shut, the strip full of candles.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_FALSE(wax(entered.at(middleX(r, c), middleY(r)))) << r << ", " << c;
    EXPECT_FALSE(velvet(entered.at(kDoorsX, kDoorsY)));
    for (const int x : kCellsX)
        EXPECT_TRUE(wax(entered.at(x, kCellsY))) << x;
    // The bottom left bare, dark panelling and floor in the corner's dusk, with no light rim of a
    // frame; the box's pine lid, lighter, right of the stand.
    int light = 0;
    for (int y = kCornerTop; y < kCornerBottom; ++y)
        for (int x = kCornerLeft; x < kCornerRight; ++x) {
            const auto c = entered.at(x, y);
            light += c[0] + c[1] + c[2] > 150 ? 1 : 0;
        }
    EXPECT_LT(light, 50);
    const auto lid = meanAt(entered, kLidX, kLidY);
    EXPECT_GT(lid[0] + lid[1] + lid[2], 150);
    EXPECT_GT(lid[0], lid[2] + 30);
    // Set: a candle standing in each place of the cross and nowhere else, none of them lit; the
    // strip holds only the matches.
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c) {
            const bool inCross = r == 2 || c == 2;
            EXPECT_EQ(wax(set.at(middleX(r, c), middleY(r))), inCross) << r << ", " << c;
            EXPECT_FALSE(lit(set, r, c)) << r << ", " << c;
        }
    const auto matches = set.at(kFirstCellX, 720);
    EXPECT_GT(matches[0], matches[2] + 100);
    EXPECT_LT(set.brightness(70, 700, 150, 745), 150);
    // The match held over the middle wick lit that candle alone.
    for (const auto& [r, c] : kCross)
        EXPECT_EQ(lit(first, r, c), r == 2 && c == 2) << r << ", " << c;
    EXPECT_FALSE(velvet(first.at(kDoorsX, kDoorsY)));
    // The doors stand open on red velvet at once.
    EXPECT_TRUE(velvet(open.at(kDoorsX, kDoorsY)));
    EXPECT_TRUE(brass(first.at(kRailX, kRailY)));
    // Near: the picture grown from its top edge, the rail lower down; the doors open, the cross
    // burning and no other holder holding a flame; the matches back in the strip.
    EXPECT_TRUE(velvet(nearer.at(kDoorsX, kDoorsY)));
    EXPECT_FALSE(brass(nearer.at(kRailX, kRailY)));
    EXPECT_TRUE(brass(nearer.at(nearX(kRailX), nearY(kRailY))));
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(lit(nearer, r, c, true), r == 2 || c == 2) << r << ", " << c << ": " << flame(nearer, r, c, true);
    const auto matchesBack = nearer.at(kFirstCellX, 720);
    EXPECT_GT(matchesBack[0], matchesBack[2] + 100);
    // Back in the parlour: its floorboards where the stand was.
    EXPECT_GT(parlour.differing(nearer, 300, 300, 900, 700), 100000);
}

// Solve, asked for as soon as the candles are in the inventory: the cross burns at once, the
// doors open and the case's event fires; the candles leave the strip, the matches stay.
TEST_F(CindrelShrine, SolveLightsTheCrossAndOpensTheDoors)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    enterTheShrine(script);
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    // The doors open, the view draws near and its note shows; the note closed.
    clickAndWait(script, kSolveYesX, kSolveYesY, 2.0);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kParkX, kParkY);                                 // 3: solved
    quitTheGame(script);
    const std::string log = play(script);

    expectCleanLog(log);
    const Shot solved = shot(3);
    ASSERT_TRUE(solved.whole());
    for (int r = 0; r < 5; ++r)
        for (int c = 0; c < 5; ++c)
            EXPECT_EQ(lit(solved, r, c, true), r == 2 || c == 2) << r << ", " << c << ": " << flame(solved, r, c, true);
    EXPECT_TRUE(velvet(solved.at(kDoorsX, kDoorsY)));
    const auto matches = solved.at(kFirstCellX, 720);
    EXPECT_GT(matches[0], matches[2] + 100);
    EXPECT_LT(solved.brightness(70, 700, 150, 745), 150);
}

} // namespace
} // namespace game_testing
