// The bluebird under the old oak on the village green, played in the game program: a new game's
// parlour, out through the front door into the street, on to the green and up to the old oak,
// which opens close up over the green. A bluebird with a message ring on its leg comes down to the
// oak's low branch, sits, flies off and comes back at another point of the branch. A grab at the
// place where it will land while it is away, and one at the bird itself while it is still coming
// down, catch nothing: it lands and sits as before. A grab while it sits catches it: the slip from
// its ring lies on the bench, the bird fades away and the case's event fires. The panel's Back
// leads out onto the green again.
//
// The game is exact under its fixed frame time and seed: the bird's visits (where along the
// branch, how long away, how long sitting) were read from a first run's screenshots, and the
// grabs are timed to them, counted in frames from the first note's closing. The room offers no
// Solve (its class does not switch it on): the panel shows no Solve button there.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelBluebird : public WrenLaneSession {
protected:
    // The parlour's front door, the street's way on to the green, and the green's old oak (both
    // drawn 179 to the right of their pictures, as the oak's room is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kOakX = 889, kOakY = 330;
    static constexpr int kRoomX = 179;
    // The bird's frames are 192 x 128, its feet at (96, 122) when it sits. Its second visit after
    // the first note is closed comes down at the ninth of the ten points of the branch: the
    // frames' top left at (763, 165) of the screen. A point of its body both while it brakes over
    // the branch and while it sits there.
    static constexpr int kBirdX = 763, kBirdY = 165;
    static constexpr int kBodyX = kBirdX + 92, kBodyY = kBirdY + 98;
    // The band of the screen the bird flies in: the room's width, from the leaves to the grass.
    static constexpr int kSkyTop = 100, kSkyBottom = 500;
    // A point of the slip from the ring once it lies on the bench (its picture at (560, 556) of
    // the room's), above its writing and above the message panel; where the pointer waits, on
    // the grass.
    static constexpr int kSlipX = kRoomX + 560 + 40, kSlipY = 556 + 14;
    static constexpr int kParkX = 700, kParkY = 720;

    // The frame counts, from the first frame after the first note's closing: the first visit
    // flies off, the bird is away, comes back at frame 155, brakes over the branch from about 173
    // and sits from about 178; it sits (state perched from 183) until it flies off again at
    // about 350.
    static constexpr int kAway = 112, kGrabAway = 128, kFlyingIn = 160, kGrabLanding = 175, kGrabSitting = 258;

    // The bird's blue back, head and wings: blue well over red and green (the sky is too pale).
    static bool blue(std::array<int, 3> c) { return c[2] > c[0] + 100 && c[2] > c[1] + 60; }
    // The slip's cream paper.
    static bool paper(std::array<int, 3> c) { return c[0] > 200 && c[1] > 190 && c[2] > 150; }
    struct Blue {
        int count = 0, x = 0, y = 0;
    };
    // The bird's blue pixels over the room and their middle.
    static Blue bird(const Shot& shot)
    {
        long sx = 0, sy = 0;
        Blue b;
        for (int y = kSkyTop; y < kSkyBottom; ++y)
            for (int x = kRoomX; x < 1024; ++x)
                if (blue(shot.at(x, y))) {
                    sx += x;
                    sy += y;
                    ++b.count;
                }
        if (b.count > 0) {
            b.x = static_cast<int>(sx / b.count);
            b.y = static_cast<int>(sy / b.count);
        }
        return b;
    }
    // Frames of waiting until the frame given, counted from the first note's closing.
    static void until(InputScript& script, int& at, int frame)
    {
        script.stay(kParkX, kParkY, frame - at);
        at = frame;
    }
    static void shoot(InputScript& script, int& at)
    {
        script.screenshot(kParkX, kParkY);
        at += 8;
    }
    static void grab(InputScript& script, int& at, int x, int y)
    {
        script.click(x, y);
        at += 7;
    }
};

TEST_F(CindrelBluebird, GrabsWhileTheBirdIsAwayOrComingDownCatchNothingOneWhileItSitsCatchesIt)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the green
    clickAndWait(script, kOakX, kOakY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 4: the oak, its note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    int at = 0;
    until(script, at, kAway);
    shoot(script, at);                                                 // 5: the bird away
    // A grab where it will come down, while it is away.
    until(script, at, kGrabAway);
    grab(script, at, kBodyX, kBodyY);
    until(script, at, kFlyingIn);
    shoot(script, at);                                                 // 6: coming down
    // A grab at its body while it brakes over the branch: it is still coming down.
    until(script, at, kGrabLanding);
    grab(script, at, kBodyX, kBodyY);
    shoot(script, at);                                                 // 7: sitting
    // A grab while it sits: caught.
    until(script, at, kGrabSitting);
    grab(script, at, kBodyX, kBodyY);
    shoot(script, at);                                                 // 8: caught, fading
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
    // On entering, the bird already sits on the branch one point further out; no slip yet.
    const Blue first = bird(entered);
    EXPECT_GT(first.count, 400);
    EXPECT_NEAR(first.x, kBirdX + 40 + 89, 4);
    EXPECT_FALSE(paper(meanAt(entered, kSlipX, kSlipY)));
    // Away: no bird anywhere, no slip.
    EXPECT_EQ(bird(away).count, 0);
    EXPECT_FALSE(paper(meanAt(away, kSlipX, kSlipY)));
    // Coming down from the upper left, after the grab in the empty air: still high over the
    // branch, on its way to the point.
    const Blue flying = bird(comingDown);
    EXPECT_GT(flying.count, 400);
    EXPECT_LT(flying.y, kBodyY - 40);
    EXPECT_LT(flying.x, kBodyX - 20);
    EXPECT_FALSE(paper(meanAt(comingDown, kSlipX, kSlipY)));
    // The grab at it while it came down caught nothing: it sits on the branch at the point, whole,
    // and the bench is bare.
    const Blue perched = bird(sitting);
    EXPECT_GT(perched.count, 500);
    EXPECT_NEAR(perched.x, kBirdX + 89, 3);
    EXPECT_NEAR(perched.y, kBirdY + 96, 3);
    EXPECT_FALSE(paper(meanAt(sitting, kSlipX, kSlipY)));
    // Caught: the slip lies on the bench, and the bird is fading where it sat.
    EXPECT_TRUE(paper(meanAt(caught, kSlipX, kSlipY)));
    const Blue fading = bird(caught);
    EXPECT_GT(caught.differing(sitting, kBirdX, kBirdY, kBirdX + 192, kBirdY + 128), 300);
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
