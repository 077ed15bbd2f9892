// The old rose bed behind the rose garden of Wren Lane, played in the game program: from the
// parlour into the garden, through its rose arch into the bed, the big spray taken, and every
// chafer sprayed where it crawls in the open; they start, fly off over the top of the bed one by
// one, and when the last is gone Dr. Orvek's script for it ends his task there and the case's
// aside BeetlesGone fires. Then the same start once more, and the panel's Solve clears the bed.
//
// Where the beetles crawl follows from the seed and the frame time, and from the random draws
// of every room the case resets before the bed, but only the room knows it; and a beetle that
// reaches the heart of a bush hides under its leaves for a few seconds, out of sight and out of
// reach. The game is run twice with the same seed and the same input up to the bed: the first run
// watches the beetles, for longer than a beetle hides, with pairs of screenshots eight frames
// apart, from which the test reads each beetle's place and pace by the colour of its shell, and
// picks the first pair in which all five crawl in the open and stay there while they are
// clicked; the second run replays the same start up to that pair, must show the very
// same beetles, and clicks the spray on each of them, two frames a click, at the place the test
// reckons it crawled to by then (each hit speeds up the rest, by the room's data).
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <numeric>
#include <optional>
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
// Where the spray's pointer rests (the nozzle), a beetle whose middle comes within 70 pixels
// either way of it (its DRadiusSpray, and half of the third of its 48 pixels that the room tests)
// is startled into twice its pace: surely within the first reach, surely not beyond the second;
// in between the test cannot tell, and it waits for another moment. And where a beetle is
// reckoned to be clicked, it must be this far clear of every bush's picture (whose leaves
// reach 15 pixels less far than the picture), lest a small error put it under the leaves.
constexpr int kStartledWithin = 66, kCalmBeyond = 90, kClearOfRoses = 4;
constexpr double kStartledPace = 2.0;
// The frames the beetles crawl from the second screenshot of a pair to the first click (the
// screenshot's key let go, and its three frames after), and between clicks.
constexpr int kFirstClick = 4, kClickFrames = 2;

struct Beetle {
    double x = 0, y = 0;
    int pixels = 0;
};

bool shell(const std::array<int, 3>& c) { return c[1] > c[0] + kShellMargin || c[2] > c[0] + kShellMargin; }

// Whether the point lies under a bush's picture, or within the margin given of it.
bool underARose(int x, int y, int margin = 0)
{
    return std::any_of(kRoses.begin(), kRoses.end(), [&](const std::array<int, 2>& r) {
        return x >= r[0] - margin && x < r[0] + kRose + margin && y >= r[1] - margin && y < r[1] + kRose + margin;
    });
}

// The beetles crawling in the open on the bed, each the middle of a patch of shell colour (eight
// neighbours joined), left to right.
std::vector<Beetle> beetlesOn(const Shot& shot)
{
    const int width = kBedRight - kBedLeft, height = kBedBottom - kBedTop;
    std::vector<char> seen(static_cast<std::size_t>(width * height), 0);
    const auto index = [&](int x, int y) { return static_cast<std::size_t>((y - kBedTop) * width + (x - kBedLeft)); };
    const auto wanted = [&](int x, int y) {
        // The colour first: few pixels are a shell's, and the roses are looked up for those alone.
        return x >= kBedLeft && x < kBedRight && y >= kBedTop && y < kBedBottom && !seen[index(x, y)]
            && shell(shot.at(x, y)) && !underARose(x, y);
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

// The clicks that spray every beetle, read from a pair of screenshots eight frames apart (the
// second just before the clicks start), in the order of the clicks; nothing, with the reason
// put in why, when not all five crawl in the open, clear of the bushes, where the test can
// reckon them to be hit.
std::optional<std::vector<std::array<int, 2>>> clicksFor(const Shot& before, const Shot& read, std::string& why)
{
    const std::vector<Beetle> then = beetlesOn(before), now = beetlesOn(read);
    why = describe(then) + "then " + describe(now) + ": ";
    // The five beetles all in the open, each one beetle's patch, none of it under the leaves.
    if (now.size() != 5 || then.size() != 5) {
        why += "not five in the open";
        return std::nullopt;
    }
    for (const std::vector<Beetle>* seen : {&then, &now})
        for (const Beetle& b : *seen)
            if (b.pixels < kFewestPixels || b.pixels > kMostPixels) {
                why += "a patch not of one beetle";
                return std::nullopt;
            }
    // Each beetle's pace, from where it was eight frames before (the nearest patch then).
    std::vector<std::array<double, 2>> pace;
    for (const Beetle& b : now) {
        const auto nearest = std::min_element(then.begin(), then.end(), [&](const Beetle& p, const Beetle& q) {
            return std::hypot(p.x - b.x, p.y - b.y) < std::hypot(q.x - b.x, q.y - b.y);
        });
        if (std::hypot(nearest->x - b.x, nearest->y - b.y) >= 16.0) {
            why += "a beetle moved too far";
            return std::nullopt;
        }
        pace.push_back({(b.x - nearest->x) / 8, (b.y - nearest->y) / 8});
    }
    // Where each is when its click comes, frame by frame: it crawls on at its pace for the frames
    // before the first click, then at its pace times every speed-up so far, and twice that once
    // the nozzle startled it. The beetles are clicked one after another, two frames a click, the
    // pointer resting on each for those two frames; in the first order (of the beetles left to
    // right) in which each can be reckoned and hit in the open.
    const auto clicksInOrder = [&](const std::vector<std::size_t>& order, std::string& whyNot) {
        std::vector<std::array<double, 2>> at;
        for (const Beetle& b : now)
            at.push_back({b.x, b.y});
        std::vector<double> speed(now.size(), 1.0);
        std::vector<bool> startled(now.size(), false);
        std::vector<std::array<int, 2>> clicks;
        double kx = 1;
        for (int frame = 1; clicks.size() < order.size(); ++frame) {
            for (std::size_t k = clicks.size(); k < order.size(); ++k) {
                const std::size_t j = order[k];
                for (int axis = 0; axis < 2; ++axis)
                    at[j][axis] += pace[j][axis] * speed[j] * (startled[j] ? kStartledPace : 1.0);
            }
            if (frame < kFirstClick || (frame - kFirstClick) % kClickFrames != 0)
                continue;
            const std::size_t i = order[clicks.size()];
            const int x = static_cast<int>(std::lround(at[i][0])), y = static_cast<int>(std::lround(at[i][1]));
            clicks.push_back({x, y});
            if (underARose(x, y, kClearOfRoses) || x < kBedLeft || x >= kBedRight || y < kBedTop || y >= kBedBottom) {
                whyNot = "a beetle at the edge of a bush or of the bed when clicked";
                return std::vector<std::array<int, 2>>{};
            }
            kx += kSpeedUpStep;
            for (std::size_t k = clicks.size(); k < order.size(); ++k) {
                const std::size_t j = order[k];
                speed[j] *= kx;
                const double reach = std::max(std::abs(at[j][0] - x), std::abs(at[j][1] - y));
                if (reach < kStartledWithin)
                    startled[j] = true;
                else if (reach <= kCalmBeyond) {
                    whyNot = "a beetle at the edge of the nozzle's reach";
                    return std::vector<std::array<int, 2>>{};
                }
            }
        }
        return clicks;
    };
    std::vector<std::size_t> order(now.size());
    std::iota(order.begin(), order.end(), std::size_t{0});
    std::string first;
    do {
        std::string whyNot;
        const std::vector<std::array<int, 2>> clicks = clicksInOrder(order, whyNot);
        if (!clicks.empty())
            return clicks;
        if (first.empty())
            first = whyNot;
    } while (std::next_permutation(order.begin(), order.end()));
    why += "in no order of the clicks; left to right, " + first;
    return std::nullopt;
}

class CindrelRoseBed : public WrenLaneSession {
protected:
    // The parlour's garden door; the garden's rose arch (its picture x 8 to 84 from y 296, the
    // walk through it shaded); the big spray's barrel on the bed's gravel; where the pointer
    // waits with the spray, over the panel, so that the spray it carries hangs beside the bed.
    static constexpr int kGardenDoorX = 838, kGardenDoorY = 370;
    static constexpr int kArchX = kRoomX + 38, kArchY = 480;
    static constexpr int kSprayX = kRoomX + 760, kSprayY = 716;
    static constexpr int kParkX = 28, kParkY = 300;
    // The spray's red tin where it lies; the bed's way back.
    static constexpr int kTinX = kRoomX + 715, kTinY = 752;
    static constexpr int kArrowX = kRoomX + 52, kArrowY = 736;
    // The first run watches the beetles this many times, every half second: for ten seconds,
    // longer than a beetle hides in a bush.
    static constexpr int kWatches = 20;

    static void park(InputScript& script, double seconds) { script.stay(kParkX, kParkY, framesOf(seconds)); }

    // From the new game's parlour through the garden and its arch into the bed, Dr. Orvek's note
    // there closed (screenshot 3); the spray taken.
    static void toTheBedWithTheSpray(InputScript& script)
    {
        startInTheParlour(script);                                     // 0..2
        clickAndWait(script, kGardenDoorX, kGardenDoorY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        clickAndWait(script, kArchX, kArchY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        script.screenshot(kParkX, kParkY);                             // 3: the bed
        clickAndWait(script, kSprayX, kSprayY, 0.2);
    }
    // The beetles watched so many times, every half second from half a second after the spray
    // is taken: each time two screenshots eight frames apart, the pointer resting with the spray
    // far from every beetle (watch w: screenshots 4 + 2 w and 5 + 2 w).
    static void watchTheBeetles(InputScript& script, int watches)
    {
        for (int w = 0; w < watches; ++w) {
            park(script, 0.5);
            script.screenshot(kParkX, kParkY);
            script.screenshot(kParkX, kParkY);
        }
    }
};

TEST_F(CindrelRoseBed, EveryChaferSprayedInTheOpenFliesOffAndTheLastEndsTheTask)
{
    // The first run: as far as the beetles watched.
    InputScript toTheBed;
    toTheBedWithTheSpray(toTheBed);
    watchTheBeetles(toTheBed, kWatches);
    park(toTheBed, 0.1);
    const std::string firstLog = play(toTheBed);
    // The first watch at which every beetle can be sprayed in the open.
    int chosen = -1;
    std::vector<std::array<int, 2>> clicks;
    std::string whyNot;
    for (int w = 0; w < kWatches && chosen < 0; ++w) {
        const Shot before = shot(4 + 2 * w), read = shot(5 + 2 * w);
        ASSERT_TRUE(before.whole() && read.whole()) << "watch " << w << "\n" << firstLog;
        std::string why;
        if (const auto found = clicksFor(before, read, why)) {
            chosen = w;
            clicks = *found;
        } else {
            whyNot += "watch " + std::to_string(w) + ": " + why + "\n";
        }
    }
    ASSERT_GE(chosen, 0) << "at no watch could every beetle be sprayed in the open:\n" << whyNot;
    const Shot read = shot(5 + 2 * chosen);
    // The second run starts where the first did: without the first run's player, save and
    // screenshots.
    std::filesystem::remove_all(dir / "data");

    // The second run: the same start and the same watches up to the one chosen, then a click of
    // the spray on each beetle, the pointer on it as the button goes down and up in the next
    // frame.
    InputScript session;
    toTheBedWithTheSpray(session);
    watchTheBeetles(session, chosen + 1);
    for (const auto& [x, y] : clicks) {
        session.add({x, y, {}, 1});
        session.add({x, y, {}, 0});
    }
    const int next = 6 + 2 * chosen;
    // The beetles start and take off (a tenth of a second), flying out over the top of the bed.
    park(session, 0.2);
    session.screenshot(kParkX, kParkY);                                // next: flying off
    park(session, 0.2);
    session.screenshot(kParkX, kParkY);                                // next + 1: further off
    // Each flies up to some 600 pixels at 260 a second or faster; once the last is gone the
    // story's message slides in (2.8 seconds after the first screenshot of them flying).
    session.stay(kParkX, kParkY, framesOf(2.8) - framesOf(0.2) - 8);
    session.screenshot(kParkX, kParkY);                                // next + 2: the message
    clickAndWait(session, kMessageCloseX, kMessageCloseY, 0.4);
    session.screenshot(kParkX, kParkY);                                // next + 3: the bed cleared
    // Out by the way back into the garden it opens from as a close-up (which has nothing to
    // note), and in again: the bed is quiet now.
    clickAndWait(session, kArrowX, kArrowY, 1.2);
    clickAndWait(session, kArchX, kArchY, 1.2);
    session.screenshot(kParkX, kParkY);                                // next + 4: again, the note
    clickAndWait(session, kMessageCloseX, kMessageCloseY, 0.4);
    quitTheGame(session);
    const std::string log = play(session);

    // The same seed and input up to the watch chosen: the same beetles in the same places.
    ASSERT_TRUE(shot(next - 1).whole()) << log;
    ASSERT_EQ(shot(next - 1).differing(read, kBedLeft, kBedTop, kBedRight, kBedBottom), 0) << "watch " << chosen << "\n" << log;

    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;
    EXPECT_EQ(log.find("has no"), std::string::npos) << log;
    EXPECT_EQ(log.find("BeetleSpray: "), std::string::npos) << log;
    EXPECT_EQ(log.find("Cannot find"), std::string::npos) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "BeetlesGone"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips) << log;
    const std::size_t in = log.find("CInvestigation. Room 'RoseBed'");
    ASSERT_NE(in, std::string::npos) << log;

    const Shot entered = shot(3), flying = shot(next), further = shot(next + 1), message = shot(next + 2),
               cleared = shot(next + 3), again = shot(next + 4);
    for (const Shot* s : {&entered, &flying, &further, &message, &cleared, &again})
        ASSERT_TRUE(s->whole());
    // Entered: the spray's red tin on the gravel; the bed is a picture of its own, not the
    // garden's lawn.
    const auto tin = entered.at(kTinX, kTinY);
    EXPECT_GT(tin[0], tin[1] + 80) << tin[0] << " " << tin[1];
    EXPECT_GT(entered.differing(shot(2), kRoomX, 0, 1024, 700), 400000);
    // Flying off: every beetle has left the place where it was hit, rising towards the top of
    // the bed. One hit early flies faster (every later hit speeds it up as well, before it takes
    // off), and may pass over another's place: a fifth of a second on it is long past it, while a
    // beetle left where it was hit would not be.
    const std::vector<Beetle> risen = beetlesOn(flying), later = beetlesOn(further);
    EXPECT_FALSE(risen.empty());
    const auto near = [](const std::vector<Beetle>& seen, int x, int y) {
        return std::any_of(seen.begin(), seen.end(), [&](const Beetle& b) { return std::hypot(b.x - x, b.y - y) <= 20.0; });
    };
    for (const auto& [x, y] : clicks)
        EXPECT_FALSE(near(risen, x, y) && near(later, x, y))
            << "hit at " << x << ", " << y << ": " << describe(risen) << "then " << describe(later);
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
    // Entered: beetles crawling in the open, each one beetle's patch or two touching; the rest of
    // the five, if any, hide under a bush's leaves, out of sight (Solve sends those off as well).
    // That all five flew off the log shows: the bed hands each beetle flown away to Dr. Orvek's
    // scripts as BTLCOUNT and the number still to go, from BTLCOUNT5, and only the fifth,
    // BTLCOUNT1, ends his task, which BeetlesGone waits for.
    const std::vector<Beetle> crawling = beetlesOn(entered);
    EXPECT_GE(crawling.size(), 1u);
    EXPECT_LE(crawling.size(), 5u) << describe(crawling);
    for (const Beetle& b : crawling)
        EXPECT_LE(b.pixels, kMostPixels) << describe(crawling);
    EXPECT_TRUE(beetlesOn(cleared).empty()) << describe(beetlesOn(cleared));
    const auto gravel = cleared.at(kTinX, kTinY);
    EXPECT_LT(gravel[0], gravel[1] + 30) << gravel[0] << " " << gravel[1];
}

} // namespace
} // namespace game_testing
