// The bluebird under the old oak on the village green, played in the game program: a new game's
// parlour, out through the front door into the street, on to the green and up to the old oak,
// which opens close up over the green. A bluebird with a message ring on its leg comes down to the
// oak's low branch, sits, flies off and comes back at another point of the branch. A grab at the
// place where it will land while it is away, and one at the bird itself while it is still coming
// down, catch nothing: it lands and sits as before. A grab while it sits catches it: the slip from
// its ring lies on the bench, the bird fades away and the case's event fires. The panel's Back
// leads out onto the green again.
//
// Where the bird comes down and how long it stays away and sits follow from the seed and from the
// random draws of every room the case resets before the oak, so they are not known beforehand. The
// game is run twice with the same seed and the same input up to the first grab. The first run
// watches the branch, a look every second frame over the time the bird's second visit can come:
// from the bird's blue pixels the test reads a time it is away, its coming back, the pose it
// brakes in over the branch and the pose it then sits in, and where its body is. The second run
// grabs at those frames and that point, and must show the very same pictures as the first at the
// same frames, until the catch. The room offers no Solve (its class does not switch it on): the
// panel shows no Solve button there.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <sstream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelBluebird : public WrenLaneSession {
public:
    // The oak completed from the frame it is entered, the tutorial tips off, whatever the draws:
    // Dr. Orvek's first note there closed, then the bird's body grabbed at each of the ten points
    // of the branch in turn, sweep after sweep, until it is caught; the case's message of it
    // closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        for (int sweep = 0; sweep < kSweeps; ++sweep)
            for (int point = 0; point < 10; ++point)
                script.tap(static_cast<int>(std::lround(kRoomX + kLineX + kStepX * point + kRestX)),
                    static_cast<int>(std::lround(kLineY + kStepY * point + kRestY)));
        script.stay(kParkX, kParkY, framesOf(1.5));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way on to the green, and the green's old oak (both
    // drawn 179 to the right of their pictures, as the oak's room is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kOakX = 889, kOakY = 330;
    static constexpr int kRoomX = 179;
    // The bird comes down at one of ten points of the branch, from picture (264, 198.1) 40 apart
    // towards (664, 157.3): there goes its frames' top left; they are 192 x 128, and while it
    // sits the middle of its blue is 89 right of and 96 below their top left.
    static constexpr double kLineX = 264, kLineY = 198.1, kStepX = 40, kStepY = (157.3 - 198.1) / 10;
    static constexpr int kFrameWidth = 192, kFrameHeight = 128, kRestX = 89, kRestY = 96;
    // The band of the screen the bird flies in: the room's width, from the leaves to the grass;
    // and the part of it its frames cover at any point of the branch, which the looks search.
    static constexpr int kSkyTop = 100, kSkyBottom = 500;
    static constexpr int kBranchLeft = 440, kBranchTop = 150, kBranchBottom = 340;
    // A point of the slip from the ring once it lies on the bench (its picture at (560, 556) of
    // the room's), above its writing and above the message panel; where the pointer waits, on
    // the grass.
    static constexpr int kSlipX = kRoomX + 560 + 40, kSlipY = 556 + 14;
    static constexpr int kParkX = 700, kParkY = 720;
    // A grab where the bird is not costs nothing. A sweep taps the ten points 3 frames apart, so
    // any one point is tapped every 0.6 s; the bird sits at its point at least 2.4 s of each
    // visit, and the rest of a visit and its time away take at most 2.3 s: five sweeps (3 s)
    // overlap its sitting by more than 0.6 s, whenever they start.
    static constexpr int kSweeps = 5;

    // The watching run's looks, one every second frame (the print-screen key goes down in one
    // frame and up in the next), in frames counted from the first frame after the first note's
    // closing, 129 frames after the oak's room came up and the bird's clock started. By the
    // room's data the bird first comes down 0.7 to 0.9 s after that, a visit takes 3.37 to 3.77 s
    // (0.55 s coming down, two sits of 0.9 to 1.1 s with 0.6 s of sitting up between, 0.42 s
    // flying off) and it is away 0.7 to 0.9 s: it comes back the second time from frame 110 to
    // frame 150. The looks run from 26 frames before the earliest (a look at it away and a grab
    // there) to 46 after the latest (it sits from 23 frames after it comes back, on through two
    // grabs), with frames to spare for the frame each step may take more.
    static constexpr int kPrintScreen = 0xB7;
    static constexpr int kFirstLook = 80, kLooks = 60;
    static int frameOf(int look) { return kFirstLook + 2 * look; }
    // Looks in a row the bird must be away for the look at it and the grab to fit in, a look to
    // spare at each end; looks in a row it must hold one pose in to be sitting (no pose of its
    // coming down shows at more than 3).
    static constexpr int kAwayLooks = 10, kSittingLooks = 6;

    // The bird's blue back, head and wings: blue well over red and green (the sky is too pale).
    static bool blue(std::array<int, 3> c) { return c[2] > c[0] + 100 && c[2] > c[1] + 60; }
    // The slip's cream paper.
    static bool paper(std::array<int, 3> c) { return c[0] > 200 && c[1] > 190 && c[2] > 150; }
    // The bird's blue pixels over the band: which, how many and their middle.
    struct Blue {
        std::vector<bool> at;
        int count = 0, x = 0, y = 0;
        // The same pose at the same place: the very same blue pixels.
        bool operator==(const Blue& other) const { return at == other.at; }
    };
    static Blue bird(const Shot& shot, int left = kRoomX, int top = kSkyTop, int bottom = kSkyBottom)
    {
        long sx = 0, sy = 0;
        Blue b;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < 1024; ++x) {
                const bool on = blue(shot.at(x, y));
                b.at.push_back(on);
                if (on) {
                    sx += x;
                    sy += y;
                    ++b.count;
                }
            }
        if (b.count > 0) {
            b.x = static_cast<int>(sx / b.count);
            b.y = static_cast<int>(sy / b.count);
        }
        return b;
    }
    // The point of the branch (0 to 9) a bird sitting there is at, from the middle of its blue;
    // -1 where it is at none.
    static int pointOf(const Blue& b)
    {
        const double frameX = b.x - kRestX - kRoomX, frameY = b.y - kRestY;
        const int point = static_cast<int>(std::lround((frameX - kLineX) / kStepX));
        const bool on = std::abs(frameX - (kLineX + kStepX * point)) <= 3
            && std::abs(frameY - (kLineY + kStepY * point)) <= 3;
        return point >= 0 && point < 10 && on ? point : -1;
    }

    // The frames of the visit the grabs are timed to, counted from the first frame after the
    // first note's closing, and the point of the bird's body they are made at.
    struct Visit {
        int away = 0;        // the look at the bird away
        int grabAway = 0;    // the button down at the grab while it is away
        int comingDown = 0;  // the look at it coming down, its whole body seen
        int grabLanding = 0; // the button down at the grab while it brakes over the branch
        int sitting = 0;     // the look at it sitting after that grab
        int grabSitting = 0; // the button down at the grab that catches it
        int x = 0, y = 0;    // where the grabs are made
    };

    // From a new game's parlour to the old oak, its note closed.
    static void toTheOak(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 3: the green
        clickAndWait(script, kOakX, kOakY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 4: the oak, its note
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }
    // Frames of waiting until the frame given, counted from the first note's closing.
    static void until(InputScript& script, int& at, int frame)
    {
        script.stay(kParkX, kParkY, frame - at);
        at = frame;
    }
    // A screenshot taken at the frame given (the key goes down 3 frames into it).
    static void shootAt(InputScript& script, int& at, int frame)
    {
        until(script, at, frame - 3);
        script.screenshot(kParkX, kParkY);
        at += 8;
    }
    // A grab whose button goes down at the frame given (2 frames into the click).
    static void grabAt(InputScript& script, int& at, int frame, int x, int y)
    {
        until(script, at, frame - 2);
        script.click(x, y);
        at += 7;
    }

    // Reads the visit from the watching run's looks (shots 5 on): the first time away long
    // enough for a look and a grab, the look that sees the bird again, the first pose it then
    // holds (sitting) and the one it shows just before (braking over the branch). Each frame of
    // the second run comes as early as the one before lets it, and where it is read is seen in
    // the looks: the grabs between two looks that see the bird as they mean to find it.
    void readVisit(const std::vector<Blue>& looks, Visit& visit, std::string& seen) const
    {
        std::ostringstream out;
        for (int i = 0; i < kLooks; ++i)
            out << (i % 10 == 0 ? "\n" : " ") << frameOf(i) << ":" << looks[static_cast<std::size_t>(i)].count
                << "@" << looks[static_cast<std::size_t>(i)].x << "," << looks[static_cast<std::size_t>(i)].y;
        seen = out.str();
        const auto look = [&](int i) -> const Blue& { return looks[static_cast<std::size_t>(i)]; };
        int awayFrom = -1, back = -1;
        for (int i = 0, from = 0; i + 1 < kLooks && back < 0; ++i) {
            if (look(i).count > 0)
                from = i + 1;
            else if (look(i + 1).count > 0 && i + 1 - from >= kAwayLooks)
                awayFrom = from, back = i + 1;
        }
        ASSERT_GE(back, 0) << "no time away the bird comes back from" << seen;
        int sits = -1;
        for (int i = back + 1; i + kSittingLooks <= kLooks && sits < 0; ++i) {
            bool held = look(i).count > 0;
            for (int k = 1; k < kSittingLooks && held; ++k)
                held = look(i + k) == look(i);
            sits = held ? i : -1;
        }
        ASSERT_GT(sits, back + 1) << "the bird back at " << frameOf(back) << " does not sit" << seen;
        int sitsTo = sits;
        while (sitsTo + 1 < kLooks && look(sitsTo + 1) == look(sits))
            ++sitsTo;
        int brakes = sits - 1;
        while (brakes - 1 > back && look(brakes - 1) == look(sits - 1))
            --brakes;
        ASSERT_LT(brakes, sits - 1) << "the bird brakes at fewer than two looks" << seen;
        // Its body: the point nearest the middle of its blue as it sits about which a 5 x 5
        // square shows the bird both as it brakes and as it sits (differs from the bare branch).
        const Shot bare = shot(5 + awayFrom), braking = shot(5 + brakes), sat = shot(5 + sits);
        const auto onBird = [&](int x, int y) {
            for (int dy = -2; dy <= 2; ++dy)
                for (int dx = -2; dx <= 2; ++dx)
                    if (sat.at(x + dx, y + dy) == bare.at(x + dx, y + dy)
                        || braking.at(x + dx, y + dy) == bare.at(x + dx, y + dy))
                        return false;
            return true;
        };
        int best = -1;
        for (int y = look(sits).y - 30; y <= look(sits).y + 30; ++y)
            for (int x = look(sits).x - 30; x <= look(sits).x + 30; ++x) {
                const int d = (x - look(sits).x) * (x - look(sits).x) + (y - look(sits).y) * (y - look(sits).y);
                if ((best < 0 || d < best) && onBird(x, y)) {
                    best = d;
                    visit.x = x;
                    visit.y = y;
                }
            }
        ASSERT_GE(best, 0) << "no point of its body both braking and sitting" << seen;
        // A look at it away two looks into the time away and the grab right after, before the
        // last look that sees it away. The look at it coming down once its whole body shows
        // (more blue than its first frame shows), the grab between the first two looks at it
        // braking, a look as soon after as the grab lets it, and the grab that catches it, while
        // it still sits.
        visit.away = frameOf(awayFrom + 2);
        visit.grabAway = visit.away + 7;
        ASSERT_LE(visit.grabAway, frameOf(back - 1)) << seen;
        int coming = back;
        while (coming < brakes && look(coming).count <= 400)
            ++coming;
        visit.comingDown = frameOf(coming);
        ASSERT_GE(visit.comingDown, visit.grabAway + 8) << seen;
        visit.grabLanding = frameOf(brakes) + 1;
        ASSERT_GE(visit.grabLanding, visit.comingDown + 7) << seen;
        visit.sitting = visit.grabLanding + 9;
        visit.grabSitting = visit.sitting + 7;
        ASSERT_GE(visit.sitting, frameOf(sits)) << seen;
        ASSERT_LE(visit.grabSitting, frameOf(sitsTo) - 1) << "the bird does not sit long enough" << seen;
    }
};

// In the item locator's tour, the oak is completed by play, by grabs that catch the bird wherever
// it comes down.
const TourStopRegistration kBluebirdTourStop({"Bluebird", &CindrelBluebird::completeFromEntry, 0});

TEST_F(CindrelBluebird, GrabsWhileTheBirdIsAwayOrComingDownCatchNothingOneWhileItSitsCatchesIt)
{
    // The watching run: up to the first note closed, as the second run; then the looks.
    InputScript watching;
    toTheOak(watching);
    watching.stay(kParkX, kParkY, kFirstLook);
    for (int i = 0; i < kLooks; ++i) {
        watching.add({kParkX, kParkY, {{kPrintScreen, true}}});
        watching.add({kParkX, kParkY, {{kPrintScreen, false}}});
    }
    const std::string watchLog = play(watching);
    std::vector<Blue> looks;
    for (int i = 0; i < kLooks; ++i) {
        const Shot look = shot(5 + i);
        ASSERT_TRUE(look.whole()) << "look " << i << "\n" << watchLog;
        looks.push_back(bird(look, kBranchLeft, kBranchTop, kBranchBottom));
    }
    Visit visit;
    std::string seen;
    readVisit(looks, visit, seen);
    if (HasFatalFailure())
        return;
    const auto lookAt = [&](int frame) { return shot(5 + (frame - kFirstLook) / 2); };
    const Shot watchedAway = lookAt(visit.away), watchedComingDown = lookAt(visit.comingDown),
               watchedSitting = lookAt(visit.sitting);
    // The second run starts where the first did: without its player, save and screenshots.
    std::filesystem::remove_all(dir / "data");

    InputScript script;
    toTheOak(script);
    int at = 0;
    shootAt(script, at, visit.away);                                   // 5: the bird away
    // A grab where it will come down, while it is away.
    grabAt(script, at, visit.grabAway, visit.x, visit.y);
    shootAt(script, at, visit.comingDown);                             // 6: coming down
    // A grab at its body while it brakes over the branch: it is still coming down.
    grabAt(script, at, visit.grabLanding, visit.x, visit.y);
    shootAt(script, at, visit.sitting);                                // 7: sitting
    // A grab while it sits: caught.
    grabAt(script, at, visit.grabSitting, visit.x, visit.y);
    shootAt(script, at, visit.grabSitting + 8);                        // 8: caught, fading
    script.stay(kParkX, kParkY, framesOf(1.5));
    script.screenshot(kParkX, kParkY);                                 // 9: the case's note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 10: the note closed
    clickAndWait(script, kBackX, kBackY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 11: the green again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "VillageGreenPuzzle:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "BluebirdCaught"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t in = log.find("CInvestigation. Room 'Bluebird'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenGreen'", in), std::string::npos) << log;

    const Shot green = shot(3), entered = shot(4), away = shot(5), comingDown = shot(6), sitting = shot(7),
               caught = shot(8), note = shot(9), closed = shot(10), back = shot(11);
    for (const Shot* s : {&green, &entered, &away, &comingDown, &sitting, &caught, &note, &closed, &back})
        ASSERT_TRUE(s->whole());
    // The same seed and input, the same pictures: the grabs before each changed nothing.
    EXPECT_EQ(away.differing(watchedAway, 0, 0, 1024, 768), 0) << seen;
    EXPECT_EQ(comingDown.differing(watchedComingDown, 0, 0, 1024, 768), 0) << seen;
    EXPECT_EQ(sitting.differing(watchedSitting, 0, 0, 1024, 768), 0) << seen;
    // On entering, the bird already sits on the branch at one of its points; no slip yet.
    const Blue first = bird(entered);
    EXPECT_GT(first.count, 400);
    EXPECT_GE(pointOf(first), 0) << first.x << "," << first.y;
    EXPECT_FALSE(paper(meanAt(entered, kSlipX, kSlipY)));
    // Away: no bird anywhere, no slip.
    EXPECT_EQ(bird(away).count, 0);
    EXPECT_FALSE(paper(meanAt(away, kSlipX, kSlipY)));
    // Coming down from the upper left, after the grab in the empty air: still high over the
    // branch, on its way to the point.
    const Blue flying = bird(comingDown);
    EXPECT_GT(flying.count, 400);
    EXPECT_LT(flying.y, visit.y - 40) << seen;
    EXPECT_LT(flying.x, visit.x - 20) << seen;
    EXPECT_FALSE(paper(meanAt(comingDown, kSlipX, kSlipY)));
    // The grab at it while it came down caught nothing: it sits on the branch at one of its
    // points, whole, and the bench is bare.
    const Blue perched = bird(sitting);
    EXPECT_GT(perched.count, 500);
    const int point = pointOf(perched);
    EXPECT_GE(point, 0) << perched.x << "," << perched.y;
    EXPECT_FALSE(paper(meanAt(sitting, kSlipX, kSlipY)));
    // Caught: the slip lies on the bench, and the bird is fading where it sat.
    EXPECT_TRUE(paper(meanAt(caught, kSlipX, kSlipY)));
    const Blue fading = bird(caught);
    const int left = perched.x - kRestX, top = perched.y - kRestY;
    EXPECT_GT(caught.differing(sitting, left, top, left + kFrameWidth, top + kFrameHeight), 300);
    EXPECT_LT(fading.count, perched.count);
    // Gone, the slip left; the case's note over the room; still there with the note closed.
    for (const Shot* s : {&note, &closed}) {
        EXPECT_EQ(bird(*s).count, 0);
        EXPECT_TRUE(paper(meanAt(*s, kSlipX, kSlipY)));
    }
    EXPECT_GT(note.differing(closed, kRoomX + 60, 610, kRoomX + 600, 740), 5000);
    // No Solve button in the room: its place on the panel is as bare as on the green.
    EXPECT_EQ(sitting.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // The green again: its path and fountain where the oak's branch and bench were close up.
    EXPECT_GT(back.differing(closed, kRoomX, 100, 1024, 700), 100000);
}

} // namespace
} // namespace game_testing
