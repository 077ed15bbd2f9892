// The pillar box on the pavement of Wren Lane, played in the game program: a new game's parlour,
// out through the front door into the street and up to the red pillar box, whose door is locked.
// The postman's key, dropped at the box's foot, is taken into the inventory and carried out of it
// over the door: the mouse carries it held by its bow, its tip at the pointer. Put into the
// keyhole, it turns three times a short pause apart; then the door swings open in three steps
// that fade in one over the other while the key fades out, and on top of the post inside lies the
// letter sealed in black wax: the case's event fires. The game is left with saving and continued
// from the main menu: the box stands open as it was left, the key does not come back, and the
// event does not fire again.
//
// The room offers no Solve (its class does not switch it on).
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <cmath>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelPillarBox : public WrenLaneSession {
public:
    // The box completed from the frame it is entered, the tutorial tips off: Dr. Orvek's first
    // note there closed, the key picked, carried into the keyhole and turned, the door open and
    // the case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        clickAndWait(script, kKeyLyingX + 30, kKeyLyingY + 16, 2.6);
        carryTheKeyFromTheInventory(script);
        script.click(kDoorMidX, kDoorMidY);
        script.stay(kParkX, kParkY, framesOf(4.4));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, and the pillar box on the street's pavement (the street drawn 179
    // to the right of its picture, as the box is).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kPillarBoxX = 315, kPillarBoxY = 540;
    static constexpr int kRoomX = 179;
    // The door is 220 x 260 at picture (312, 360), its keyhole at (501, 490); the key standing
    // in it is drawn in frames of 80 x 80 with the keyhole at (28, 24).
    static constexpr int kKeyholeX = kRoomX + 501, kKeyholeY = 490;
    static constexpr int kKeyX0 = kKeyholeX - 28, kKeyY0 = kKeyholeY - 24, kKeyX1 = kKeyX0 + 80, kKeyY1 = kKeyY0 + 80;
    // The door's middle, where the key is carried and put in; the box's dark inside, high up in
    // the doorway once the door has swung away; the sealed letter's wax seal.
    static constexpr int kDoorMidX = kRoomX + 422, kDoorMidY = 490;
    static constexpr int kInsideX = kRoomX + 440, kInsideY = 420;
    static constexpr int kSealX = kRoomX + 372 + 16, kSealY = 540 + 16;
    // The key on the pavement, 88 x 32 at picture (640, 716); the inventory strip's first cell;
    // where the pointer waits, on the brick wall left of the box.
    static constexpr int kKeyLyingX = kRoomX + 640, kKeyLyingY = 716;
    static constexpr int kFirstCellX = 45, kFirstCellY = 720;
    static constexpr int kParkX = kRoomX + 100, kParkY = 300;

    // The box's red paint; brass, of the key and the keyhole's escutcheon; the box's dark inside.
    static bool red(std::array<int, 3> c) { return c[0] > 120 && c[1] < 70 && c[2] < 70; }
    static bool brass(std::array<int, 3> c) { return c[0] > 120 && c[1] > 80 && c[2] < c[1] - 30 && c[0] > c[2] + 60; }
    static bool dark(std::array<int, 3> c) { return c[0] < 80 && c[1] < 50 && c[2] < 50; }
    // Brass pixels in a rectangle.
    static int brassIn(const Shot& shot, int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += brass(shot.at(x, y)) ? 1 : 0;
        return n;
    }
    // Brass pixels of the key standing in the keyhole, outside the escutcheon (16 about it).
    static int keyBrass(const Shot& shot)
    {
        int n = 0;
        for (int y = kKeyY0; y < kKeyY1; ++y)
            for (int x = kKeyX0; x < kKeyX1; ++x)
                n += brass(shot.at(x, y)) && std::hypot(x - kKeyholeX, y - kKeyholeY) > 16 ? 1 : 0;
        return n;
    }
    static int keyDiffering(const Shot& a, const Shot& b) { return a.differing(b, kKeyX0, kKeyY0, kKeyX1, kKeyY1); }
    // The part of the box the door's steps of opening cover, 316 x 312 from picture (224, 334).
    static int doorDiffering(const Shot& a, const Shot& b) { return a.differing(b, kRoomX + 224, 334, kRoomX + 540, 646); }

    // From the new game's parlour out into the street (screenshot 3) and up to the pillar box:
    // Dr. Orvek's first note there closed. Screenshot 4: the box as entered.
    static void upToTheBox(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
        script.screenshot(kParkX, kParkY);                             // 3: the street
        clickAndWait(script, kPillarBoxX, kPillarBoxY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(kParkX, kParkY);                             // 4: entered
    }
    // The key taken from the pavement: it flies into the inventory, whose first thing brings its
    // tutorial tip; then out of the strip onto the mouse and over the door.
    static void carryTheKey(InputScript& script)
    {
        clickAndWait(script, kKeyLyingX + 30, kKeyLyingY + 16, 2.6);
        closeTheTips(script, {"inventory"});
        carryTheKeyFromTheInventory(script);
    }
    static void carryTheKeyFromTheInventory(InputScript& script)
    {
        clickAndWait(script, kFirstCellX, kFirstCellY, 0.2);
        script.stay(kDoorMidX, kDoorMidY, 5);
    }
};

// In the item locator's tour, the box is completed by play.
const TourStopRegistration kPillarBoxTourStop({"PillarBox", &CindrelPillarBox::completeFromEntry, 0});

TEST_F(CindrelPillarBox, ThePostmansKeyTurnsInTheDoorWhichOpensOnTheSealedLetterAndStaysOpenWhenContinued)
{
    InputScript script;
    upToTheBox(script);
    carryTheKey(script);
    script.screenshot(kDoorMidX, kDoorMidY);                           // 5: carried
    // Put in (the button goes down 2 frames into the click, 4 before its end): the key's first
    // turn takes 0.48 s, each next one starts 0.3 s after the one before has ended.
    script.click(kDoorMidX, kDoorMidY);
    script.stay(kParkX, kParkY, 2);
    script.screenshot(kParkX, kParkY);                                 // 6: turning, 0.22 s in
    script.stay(kParkX, kParkY, 12);
    script.screenshot(kParkX, kParkY);                                 // 7: after the first turn, 0.62 s
    script.stay(kParkX, kParkY, 5);
    script.screenshot(kParkX, kParkY);                                 // 8: the second turn, 0.88 s
    script.stay(kParkX, kParkY, 41);
    script.screenshot(kParkX, kParkY);                                 // 9: the third turn, 1.86 s
    // The door's first step fading in over the shut door as the key fades out (from about 2.1 s
    // on, for half a second), the second step, then the wide-open door along its curve.
    script.stay(kParkX, kParkY, 17);
    script.screenshot(kParkX, kParkY);                                 // 10: mid-fade, 2.40 s
    script.stay(kParkX, kParkY, framesOf(2.0));
    script.screenshot(kParkX, kParkY);                                 // 11: open, the case's note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 12: open, the note closed
    // Left with saving and continued: the box as it was left, and still so a while later.
    quitWithSaving(script);
    clickAndWait(script, kMenuX, kPlayY, 2.0);
    script.screenshot(kParkX, kParkY);                                 // 13: continued
    script.stay(kParkX, kParkY, framesOf(1.5));
    script.screenshot(kParkX, kParkY);                                 // 14: still open
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "PuzzleBoxDoor:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "PillarBoxOpened"})) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);
    const std::size_t in = log.find("CInvestigation. Room 'PillarBox'");
    ASSERT_NE(in, std::string::npos) << log;

    const Shot street = shot(3), entered = shot(4), carried = shot(5), turning = shot(6), turned = shot(7),
               second = shot(8), third = shot(9), fading = shot(10), open = shot(11), closed = shot(12),
               continued = shot(13), still = shot(14);
    for (const Shot* s :
        {&street, &entered, &carried, &turning, &turned, &second, &third, &fading, &open, &closed, &continued, &still})
        ASSERT_TRUE(s->whole());
    // Entered: the door shut and red, the key on the pavement. No Solve button: its place on the
    // panel is as bare as in the street.
    EXPECT_TRUE(red(meanAt(entered, kDoorMidX, kDoorMidY)));
    EXPECT_GT(brassIn(entered, kKeyLyingX, kKeyLyingY, kKeyLyingX + 88, kKeyLyingY + 32), 300);
    EXPECT_EQ(entered.differing(street, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // Carried: the pavement bare, the key held by its bow in brass from just above and left of
    // the pointer down to its right, over the red door.
    EXPECT_LT(brassIn(carried, kKeyLyingX, kKeyLyingY, kKeyLyingX + 88, kKeyLyingY + 32), 20);
    EXPECT_GT(brassIn(carried, kDoorMidX - 12, kDoorMidY - 12, kDoorMidX + 60, kDoorMidY + 60), 300);
    EXPECT_LT(brassIn(entered, kDoorMidX - 12, kDoorMidY - 12, kDoorMidX + 60, kDoorMidY + 60), 20);
    // In the keyhole: the key stands out of it in brass beyond the escutcheon, and the shots
    // taken while it turns show it at different angles.
    EXPECT_LT(keyBrass(entered), 5);
    for (const Shot* s : {&turning, &turned, &second, &third}) {
        EXPECT_GT(keyBrass(*s), 60);
        EXPECT_GT(keyDiffering(*s, entered), 200);
        EXPECT_TRUE(red(meanAt(*s, kDoorMidX, kDoorMidY)));
    }
    EXPECT_GT(keyDiffering(turning, turned), 100);
    EXPECT_GT(keyDiffering(turned, second), 100);
    // Mid-fade: the door neither as it was shut nor as it ends, the key neither.
    EXPECT_GT(doorDiffering(fading, third), 1000);
    EXPECT_GT(doorDiffering(fading, closed), 1000);
    EXPECT_GT(keyDiffering(fading, third), 100);
    EXPECT_GT(keyDiffering(fading, closed), 100);
    // Open: the box's dark inside high in the doorway, the black wax seal on the letters, the key
    // gone; the case's note over it all, then closed.
    for (const Shot* s : {&open, &closed}) {
        EXPECT_TRUE(dark(meanAt(*s, kInsideX, kInsideY)));
        EXPECT_TRUE(dark(s->at(kSealX, kSealY)));
        EXPECT_LT(keyBrass(*s), 5);
    }
    EXPECT_GT(open.differing(closed, 400, 630, 780, 720), 10000);
    // Continued: the box open as it was left, and it stays so.
    EXPECT_EQ(doorDiffering(continued, closed), 0);
    EXPECT_EQ(doorDiffering(still, closed), 0);
    EXPECT_EQ(still.differing(closed, kRoomX, 0, 1024, 768), 0);
}

// The game left with saving while the door's pictures fade in, and continued: the door goes on
// opening from where it was, the key does not turn again, and the case's event fires once, after
// the continued game has the door open.
TEST_F(CindrelPillarBox, AGameSavedWhileTheDoorFadesOpenGoesOnOpeningItWhenContinued)
{
    InputScript script;
    upToTheBox(script);
    carryTheKey(script);
    script.click(kDoorMidX, kDoorMidY);
    // The third turn over by 2.1 s after the key went in; the pictures then fade in for 1.7 s,
    // and go on while the in-game menu is up.
    script.stay(kParkX, kParkY, framesOf(2.2));
    script.screenshot(kParkX, kParkY);                                 // 5: fading
    quitWithSaving(script);
    // Play goes on a tenth of a second after the click, the pictures from where they were saved
    // (0.4 s into their 1.7 s): the second step's fade under way 0.4 s later, the door wide open
    // and the letter there by 1.3 s.
    clickAndWait(script, kMenuX, kPlayY, 0.4);
    script.screenshot(kParkX, kParkY);                                 // 6: continued
    script.stay(kParkX, kParkY, framesOf(1.4));
    script.screenshot(kParkX, kParkY);                                 // 7: open
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "PuzzleBoxDoor:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "PillarBoxOpened"})) << log;
    const std::size_t saved = log.find("CSpyMain. State 12 -> 13");
    ASSERT_NE(saved, std::string::npos) << log;
    EXPECT_GT(log.find("CInvestigation. Event 'PillarBoxOpened'"), saved) << log;

    const Shot entered = shot(4), fading = shot(5), continued = shot(6), open = shot(7);
    for (const Shot* s : {&entered, &fading, &continued, &open})
        ASSERT_TRUE(s->whole());
    // Saved while the first step fades in over the shut door; continued, the door has gone on
    // from there, neither shut with the key turning again nor open yet; then it is open.
    EXPECT_GT(doorDiffering(fading, entered), 1000);
    EXPECT_GT(doorDiffering(continued, fading), 1000);
    EXPECT_GT(doorDiffering(continued, open), 1000);
    EXPECT_FALSE(dark(continued.at(kSealX, kSealY)));
    EXPECT_LT(keyBrass(continued), 5);
    EXPECT_TRUE(dark(meanAt(open, kInsideX, kInsideY)));
    EXPECT_TRUE(dark(open.at(kSealX, kSealY)));
    EXPECT_LT(keyBrass(open), 5);
}

} // namespace
} // namespace game_testing
