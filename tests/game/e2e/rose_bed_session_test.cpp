// The old rose bed behind the rose garden of Wren Lane, played in the game program: from the
// parlour into the garden, through its rose arch into the bed, the big spray taken, and every
// chafer sprayed where it crawls in the open; they start, fly off over the top of the bed one by
// one, and when the last is gone Dr. Orvek's script for it ends his task there and the case's
// aside BeetlesGone fires. Then the same start once more, and the panel's Solve clears the bed.
//
// Where the beetles crawl follows from the seed and the frame time, but only the room knows it.
// The game is run twice with the same seed and the same input up to the bed: the first run ends
// with two screenshots eight frames apart, from which the test reads each beetle's place and pace
// by the colour of its shell; the second run replays the same start, must show the very same
// beetles, and clicks the spray on each of them, two frames a click, at the place the test
// reckons it crawled to by then (each hit speeds up the rest, by the room's data).
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

// The bed's picture fills the play area from screen x 179: its earth from (28, 26) to (817, 700)
// of the picture, a little inside which the beetles are looked for.
constexpr int kRoomX = 179;
constexpr int kBedLeft = kRoomX + 32, kBedTop = 30, kBedRight = kRoomX + 813, kBedBottom = 696;
// The rose bushes' pictures (150 x 150 at (120, 130), (560, 90) and (350, 400) of the picture):
// their leaves are green too, and a beetle under them is hidden and safe.
constexpr std::array<std::array<int, 2>, 3> kRoses{{{kRoomX + 120, 130}, {kRoomX + 560, 90}, {kRoomX + 350, 400}}};
constexpr int kRose = 150;
// A beetle's shell seen from above: the bed's only colour whose green or blue stands well above
// its red; a beetle shows at least this many such pixels, and two touching ones show more than
// the most.
constexpr int kShellMargin = 25, kFewestPixels = 150, kMostPixels = 900;
// Each hit adds this to the factor every remaining beetle's speed is then multiplied by (its
// KxSpeedDelta; Kx starts at 1).
constexpr double kSpeedUpStep = 0.1;

struct Beetle {
    double x = 0, y = 0;
    int pixels = 0;
};

bool shell(const std::array<int, 3>& c) { return c[1] > c[0] + kShellMargin || c[2] > c[0] + kShellMargin; }

bool underARose(int x, int y)
{
    return std::any_of(kRoses.begin(), kRoses.end(),
        [&](const std::array<int, 2>& r) { return x >= r[0] && x < r[0] + kRose && y >= r[1] && y < r[1] + kRose; });
}

// The beetles crawling in the open on the bed, each the middle of a patch of shell colour (eight
// neighbours joined), left to right.
std::vector<Beetle> beetlesOn(const Shot& shot)
{
    const int width = kBedRight - kBedLeft, height = kBedBottom - kBedTop;
    std::vector<char> seen(static_cast<std::size_t>(width * height), 0);
    const auto index = [&](int x, int y) { return static_cast<std::size_t>((y - kBedTop) * width + (x - kBedLeft)); };
    const auto wanted = [&](int x, int y) {
        return x >= kBedLeft && x < kBedRight && y >= kBedTop && y < kBedBottom && !seen[index(x, y)] && !underARose(x, y)
            && shell(shot.at(x, y));
    };
    std::vector<Beetle> found;
    for (int y = kBedTop; y < kBedBottom; ++y) {
        for (int x = kBedLeft; x < kBedRight; ++x) {
            if (!wanted(x, y))
                continue;
            Beetle b;
            std::vector<std::array<int, 2>> stack{{x, y}};
            seen[index(x, y)] = 1;
            while (!stack.empty()) {
                const auto [px, py] = stack.back();
                stack.pop_back();
                b.x += px;
                b.y += py;
                ++b.pixels;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        if (wanted(px + dx, py + dy)) {
                            seen[index(px + dx, py + dy)] = 1;
                            stack.push_back({px + dx, py + dy});
                        }
            }
            if (b.pixels < kFewestPixels / 4)
                continue;  // a stray speck
            b.x /= b.pixels;
            b.y /= b.pixels;
            found.push_back(b);
        }
    }
    std::sort(found.begin(), found.end(), [](const Beetle& a, const Beetle& b) { return a.x < b.x; });
    return found;
}

std::string describe(const std::vector<Beetle>& beetles)
{
    std::ostringstream out;
    for (const Beetle& b : beetles)
        out << "(" << std::lround(b.x) << ", " << std::lround(b.y) << ": " << b.pixels << ") ";
    return out.str();
}

class CindrelRoseBed : public WrenLaneSession {
protected:
    // The parlour's garden door; the garden's rose arch (its picture x 4 to 80 from y 296, the
    // walk through it shaded); the big spray's barrel on the bed's gravel; where the pointer
    // waits with the spray, over the panel, so that the spray it carries hangs beside the bed.
    static constexpr int kGardenDoorX = 838, kGardenDoorY = 370;
    static constexpr int kArchX = kRoomX + 38, kArchY = 480;
    static constexpr int kSprayX = kRoomX + 760, kSprayY = 716;
    static constexpr int kParkX = 28, kParkY = 300;
    // The spray's red tin where it lies; the bed's way back.
    static constexpr int kTinX = kRoomX + 715, kTinY = 759;
    static constexpr int kArrowX = kRoomX + 52, kArrowY = 736;
    // The frames the beetles crawl from the screenshot of them to the first click (the
    // screenshot's key let go, and its three frames after), and between clicks.
    static constexpr int kFirstClick = 4, kClickFrames = 2;

    static void park(InputScript& script, double seconds) { script.stay(kParkX, kParkY, framesOf(seconds)); }

    // From the new game's parlour through the garden and its arch into the bed, Dr. Orvek's note
    // there closed (screenshot 3); the spray taken; then half a second on, two screenshots of the
    // beetles eight frames apart (4 and 5).
    static void toTheBedWithTheSpray(InputScript& script)
    {
        startInTheParlour(script);                                     // 0..2
        clickAndWait(script, kGardenDoorX, kGardenDoorY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        clickAndWait(script, kArchX, kArchY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        script.screenshot(kParkX, kParkY);                             // 3: the bed
        clickAndWait(script, kSprayX, kSprayY, 0.2);
        park(script, 0.5);
        script.screenshot(kParkX, kParkY);                             // 4: the beetles
        script.screenshot(kParkX, kParkY);                             // 5: eight frames on
    }
};

TEST_F(CindrelRoseBed, EveryChaferSprayedInTheOpenFliesOffAndTheLastEndsTheTask)
{
    // The first run: as far as the beetles' screenshots.
    InputScript toTheBed;
    toTheBedWithTheSpray(toTheBed);
    park(toTheBed, 0.1);
    const std::string firstLog = play(toTheBed);
    const Shot before = shot(4), read = shot(5);
    ASSERT_TRUE(before.whole() && read.whole()) << firstLog;
    std::filesystem::remove_all(dir / "data");
    const std::vector<Beetle> then = beetlesOn(before), now = beetlesOn(read);
    // The five beetles all in the open, each one beetle's patch.
    ASSERT_EQ(now.size(), 5u) << describe(now);
    ASSERT_EQ(then.size(), 5u) << describe(then);
    for (const Beetle& b : now) {
        EXPECT_GE(b.pixels, kFewestPixels) << describe(now);
        EXPECT_LE(b.pixels, kMostPixels) << describe(now);
    }
    // Each beetle's pace, from where it was eight frames before (the nearest patch then).
    std::vector<std::array<double, 2>> pace;
    for (const Beetle& b : now) {
        const auto nearest = std::min_element(then.begin(), then.end(), [&](const Beetle& p, const Beetle& q) {
            return std::hypot(p.x - b.x, p.y - b.y) < std::hypot(q.x - b.x, q.y - b.y);
        });
        ASSERT_LT(std::hypot(nearest->x - b.x, nearest->y - b.y), 16.0) << describe(then) << "then " << describe(now);
        pace.push_back({(b.x - nearest->x) / 8, (b.y - nearest->y) / 8});
    }
    // Where each is when its click comes: it crawls on at its pace for the frames before the
    // first click and then, two frames a click, at its pace times every speed-up so far.
    std::vector<std::array<int, 2>> clicks;
    double frames = kFirstClick, factor = 1, kx = 1;
    for (std::size_t i = 0; i < now.size(); ++i) {
        clicks.push_back({static_cast<int>(std::lround(now[i].x + pace[i][0] * frames)),
            static_cast<int>(std::lround(now[i].y + pace[i][1] * frames))});
        kx += kSpeedUpStep;
        factor *= kx;
        frames += kClickFrames * factor;
    }

    // The second run: the same start, then a click of the spray on each beetle, the pointer on it
    // as the button goes down and up in the next frame.
    InputScript session;
    toTheBedWithTheSpray(session);
    for (const auto& [x, y] : clicks) {
        session.add({x, y, {}, 1});
        session.add({x, y, {}, 0});
    }
    // The beetles start and take off (a tenth of a second), flying out over the top of the bed.
    park(session, 0.2);
    session.screenshot(kParkX, kParkY);                                // 6: flying off
    // Each flies up to some 600 pixels at 260 a second; once the last is gone the story's
    // message slides in.
    park(session, 2.8);
    session.screenshot(kParkX, kParkY);                                // 7: the message
    clickAndWait(session, kMessageCloseX, kMessageCloseY, 0.4);
    session.screenshot(kParkX, kParkY);                                // 8: the bed cleared
    // Out by the way back into the garden, and in again: the bed is quiet now.
    clickAndWait(session, kArrowX, kArrowY, 1.2);
    clickAndWait(session, kMessageCloseX, kMessageCloseY, 0.4);
    clickAndWait(session, kArchX, kArchY, 1.2);
    session.screenshot(kParkX, kParkY);                                // 9: again, the note
    clickAndWait(session, kMessageCloseX, kMessageCloseY, 0.4);
    quitTheGame(session);
    const std::string log = play(session);

    // The same seed and input up to the bed: the same beetles in the same places.
    ASSERT_TRUE(shot(5).whole()) << log;
    ASSERT_EQ(shot(5).differing(read, kBedLeft, kBedTop, kBedRight, kBedBottom), 0) << log;

    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no"), std::string::npos) << log;
    EXPECT_EQ(log.find("BeetleSpray: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Cannot find"), std::string::npos) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "BeetlesGone"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips) << log;
    const std::size_t in = log.find("CInvestigation. Room 'RoseBed'");
    ASSERT_NE(in, std::string::npos) << log;

    const Shot entered = shot(3), flying = shot(6), message = shot(7), cleared = shot(8), again = shot(9);
    for (const Shot* s : {&entered, &flying, &message, &cleared, &again})
        ASSERT_TRUE(s->whole());
    // Entered: the spray's red tin on the gravel; the bed is a picture of its own, not the
    // garden's lawn.
    const auto tin = entered.at(kTinX, kTinY);
    EXPECT_GT(tin[0], tin[1] + 80) << tin[0] << " " << tin[1];
    EXPECT_GT(entered.differing(shot(2), kRoomX, 0, 1024, 700), 400000);
    // Flying off: every beetle has left the place where it was hit, rising towards the top of
    // the bed.
    const std::vector<Beetle> risen = beetlesOn(flying);
    EXPECT_FALSE(risen.empty());
    for (const Beetle& b : risen)
        for (const auto& [x, y] : clicks)
            EXPECT_GT(std::hypot(b.x - x, b.y - y), 20.0) << describe(risen);
    // Gone: not a beetle left on the bed, and the spray gone from the gravel.
    EXPECT_TRUE(beetlesOn(cleared).empty()) << describe(beetlesOn(cleared));
    const auto gravel = cleared.at(kTinX, kTinY);
    EXPECT_LT(gravel[0], gravel[1] + 30) << gravel[0] << " " << gravel[1];
    // Coming back, the bed is still clear, under Dr. Orvek's note on it.
    EXPECT_EQ(again.differing(cleared, kBedLeft, kBedTop, kBedRight, 590), 0);
}

// The same bed from its start, the chafers left crawling, and the panel's Solve: every one of
// them flies off, the last ends Dr. Orvek's task, and the aside fires all the same.
TEST_F(CindrelRoseBed, SolveSendsEveryChaferOffAndTheLastEndsTheTask)
{
    InputScript script;
    startInTheParlour(script);                                         // 0..2
    clickAndWait(script, kGardenDoorX, kGardenDoorY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    clickAndWait(script, kArchX, kArchY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kParkX, kParkY);                                 // 3: the bed
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    clickAndWait(script, kSolveYesX, kSolveYesY, 3.4);
    script.screenshot(kParkX, kParkY);                                 // 4: the message
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kParkX, kParkY);                                 // 5: the bed cleared
    quitTheGame(script);
    const std::string log = play(script);

    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("BeetleSpray: "), std::string::npos) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "BeetlesGone"})) << log;
    const Shot entered = shot(3), cleared = shot(5);
    ASSERT_TRUE(entered.whole() && cleared.whole()) << log;
    EXPECT_EQ(beetlesOn(entered).size(), 5u) << describe(beetlesOn(entered));
    EXPECT_TRUE(beetlesOn(cleared).empty()) << describe(beetlesOn(cleared));
    const auto gravel = cleared.at(kTinX, kTinY);
    EXPECT_LT(gravel[0], gravel[1] + 30) << gravel[0] << " " << gravel[1];
}

} // namespace
} // namespace game_testing
