// The glasshouse on the village green, played in the game program: a new game's parlour, out
// through the front door into the street, along to the green and into the little glasshouse at
// its front. On the potting bench stand a dried-up geranium, a seed pan of bare soil and a big
// pot lately dug over; on the floor lie a watering can, a packet of seed and a trowel. Which tool
// goes on which pot is the case's rule (its room_ext.ini, which writes two of the pots' names in
// other letter cases than the room's). The can is taken and used on the big pot, the wrong one:
// it goes back to exactly where it lay. Taken again and used on the geranium, it fades out while
// the geranium in flower fades in over the dry one, both at once; then the seed packet goes on
// the seed pan (seedlings come up) and the trowel in the big pot (a tobacco tin comes out of it),
// and with the third the case's aside HotHouseTended fires.
//
// The room offers no Solve (its class does not switch it on): the panel shows no Solve button
// there, and the only way to the event is by play. Its own arrow at the bottom left leads back out
// onto the green.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelHotHouse : public WrenLaneSession {
public:
    // The glasshouse completed from the frame the item locator enters it: Dr. Orvek's first note
    // closed, each tool used on its pot, the case's message closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kParkX, kParkY, framesOf(0.6));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        useOn(script, kCanX, kCanY, kGeraniumX, kGeraniumY, 0.6);
        useOn(script, kPacketX, kPacketY, kPanX, kPanY, 0.6);
        useOn(script, kTrowelX, kTrowelY, kBigPotX, kBigPotY, 0.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The parlour's front door, the street's way to the green and the green's glasshouse (the
    // street, the green and the glasshouse's room all drawn 179 to the right of their pictures).
    static constexpr int kFrontDoorX = 386, kFrontDoorY = 420, kToTheGreenX = 975, kToTheGreenY = 718;
    static constexpr int kGlasshouseX = 385, kGlasshouseY = 650;
    static constexpr int kRoomX = 179;
    // Where each tool is clicked on the floor, and where each pot is used on (on its clay body).
    static constexpr int kCanX = kRoomX + 160, kCanY = 690, kPacketX = kRoomX + 452, kPacketY = 694;
    static constexpr int kTrowelX = kRoomX + 640, kTrowelY = 702;
    static constexpr int kGeraniumX = kRoomX + 185, kGeraniumY = 402, kPanX = kRoomX + 414, kPanY = 402;
    static constexpr int kBigPotX = kRoomX + 655, kBigPotY = 372;
    // The can hangs from the pointer by the rose of its spout (164, 22 into its 170 x 110
    // picture): its body (22 to 104 across, 40 to 106 down) over the bench's leg and the brick
    // wall when it is used on the geranium, and over the big pot when carried there.
    static constexpr int kCanBodyLeft = kGeraniumX - 142, kCanBodyTop = kGeraniumY + 18;
    static constexpr int kCanBodyRight = kGeraniumX - 60, kCanBodyBottom = kGeraniumY + 84;
    static constexpr int kCarriedX = kBigPotX - 101, kCarriedY = kBigPotY + 51;
    // The middle of the can's body where it lies on the floor, and the room's picture where the
    // can lies (170 x 110 at picture (100, 612)).
    static constexpr int kLyingX = kRoomX + 163, kLyingY = 682;
    // The top flower head of the geranium in bloom (picture (185, 284)); the bush of its leaves
    // and flowers (150 x 118 from picture (110, 262)); the seedlings' row over the seed pan
    // (120 x 40 at picture (354, 338)); the blue of the tin's lid (picture (526, 391)).
    static constexpr int kFlowerX = kRoomX + 185, kFlowerY = 284;
    static constexpr int kBushLeft = kRoomX + 110, kBushTop = 262, kBushRight = kRoomX + 260, kBushBottom = 362;
    static constexpr int kRowLeft = kRoomX + 354, kRowTop = 338, kRowRight = kRoomX + 474, kRowBottom = 378;
    static constexpr int kLidX = kRoomX + 526, kLidY = 391;
    // The way back, a plate 72 x 36 at picture (16, 716), and a point of its arrow's shaft (45, 18
    // of the plate).
    static constexpr int kArrowX = kRoomX + 16 + 36, kArrowY = 716 + 18, kShaftX = kRoomX + 16 + 45;
    // Where the pointer waits, on the panes at the left; a stretch of bare floor under the
    // case's note.
    static constexpr int kParkX = kRoomX + 20, kParkY = 300;
    static constexpr int kFloorLeft = 680, kFloorTop = 630, kFloorRight = 780, kFloorBottom = 720;

    // The can's green paint; the geranium's red; the seedlings' young green; the tin's blue.
    static bool paint(std::array<int, 3> c) { return c[1] > c[0] + 30 && c[1] > c[2] + 15; }
    static bool red(std::array<int, 3> c) { return c[0] > 150 && c[1] < 90 && c[2] < 90; }
    static bool young(std::array<int, 3> c) { return c[1] > 150 && c[1] > c[0] + 50; }
    static bool blue(std::array<int, 3> c) { return c[2] > c[0] + 50; }
    static int redness(std::array<int, 3> c) { return c[0] - c[1]; }
    static int greenness(std::array<int, 3> c) { return c[1] - c[0]; }
    template <typename Test>
    static int count(const Shot& shot, int left, int top, int right, int bottom, Test test)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += test(shot.at(x, y)) ? 1 : 0;
        return n;
    }

    // A tool taken from the floor with a click, carried to a pot and used on it with a click,
    // then the seconds its use takes.
    static void useOn(InputScript& script, int toolX, int toolY, int potX, int potY, double seconds)
    {
        clickAndWait(script, toolX, toolY, 0.2);
        script.stay(potX, potY, 5);
        clickAndWait(script, potX, potY, seconds);
    }
};

// In the item locator's tour, the glasshouse is completed by play.
const TourStopRegistration kHotHouseTourStop({"HotHouse", &CindrelHotHouse::completeFromEntry, 0});

TEST_F(CindrelHotHouse, ToolsCarriedToTheirPotsByTheCasesRulesCrossFadeIntoWhatTheyBringAndAWrongPotSendsThemBack)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kFrontDoorX, kFrontDoorY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 3: the street
    clickAndWait(script, kToTheGreenX, kToTheGreenY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 4: the green
    clickAndWait(script, kGlasshouseX, kGlasshouseY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 5: entered
    // The can taken and carried over the big pot, used there (wrong) and back on the floor.
    clickAndWait(script, kCanX, kCanY, 0.2);
    script.stay(kBigPotX, kBigPotY, 5);
    script.screenshot(kBigPotX, kBigPotY);                             // 6: carried
    clickAndWait(script, kBigPotX, kBigPotY, 0.2);
    script.screenshot(kParkX, kParkY);                                 // 7: sent back
    // The can on the geranium: a look 0.16 s into the 0.3 s cross-fade, then one after it.
    clickAndWait(script, kCanX, kCanY, 0.2);
    script.stay(kGeraniumX, kGeraniumY, 5);
    script.click(kGeraniumX, kGeraniumY);
    script.screenshot(kGeraniumX, kGeraniumY);                         // 8: cross-fading
    script.stay(kParkX, kParkY, 10);
    script.screenshot(kParkX, kParkY);                                 // 9: in flower
    // The seed on the pan, the trowel in the big pot: the case's note.
    useOn(script, kPacketX, kPacketY, kPanX, kPanY, 0.6);
    useOn(script, kTrowelX, kTrowelY, kBigPotX, kBigPotY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 10: the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kParkX, kParkY);                                 // 11: the note closed
    // Out by the room's own arrow.
    clickAndWait(script, kArrowX, kArrowY, 1.6);
    script.screenshot(kParkX, kParkY);                                 // 12: the green again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "HotHouseRoom:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "HotHouseTended"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    ASSERT_NE(log.find("CInvestigation. Room 'HotHouse'"), std::string::npos) << log;

    const Shot green = shot(4), entered = shot(5), carried = shot(6), back = shot(7), fading = shot(8),
               flower = shot(9), note = shot(10), closed = shot(11), out = shot(12);
    for (const Shot* s : {&green, &entered, &carried, &back, &fading, &flower, &note, &closed, &out})
        ASSERT_TRUE(s->whole());
    // The arrow at the bottom left, its shaft light on the plate, leads back out onto the green.
    const auto shaft = entered.at(kShaftX, kArrowY);
    EXPECT_GT(shaft[0] + shaft[1] + shaft[2], 600);
    const std::size_t in = log.find("CInvestigation. Room 'HotHouse'");
    EXPECT_NE(log.find("CInvestigation. Room 'WrenGreen'", in), std::string::npos) << log;
    EXPECT_LT(out.differing(green, kRoomX, 0, 1024, 768), 30000);
    // Entered: the geranium dry, no seedlings, no tin; the can on the floor. No Solve button:
    // its place on the panel is as bare as on the green.
    EXPECT_LT(count(entered, kBushLeft, kBushTop, kBushRight, kBushBottom, red), 20);
    EXPECT_LT(count(entered, kRowLeft, kRowTop, kRowRight, kRowBottom, young), 20);
    EXPECT_FALSE(blue(meanAt(entered, kLidX, kLidY)));
    EXPECT_TRUE(paint(meanAt(entered, kLyingX, kLyingY)));
    EXPECT_EQ(entered.differing(green, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    // Carried: the floor bare where the can lay, the can hanging over the big pot.
    EXPECT_FALSE(paint(meanAt(carried, kLyingX, kLyingY)));
    EXPECT_TRUE(paint(meanAt(carried, kCarriedX, kCarriedY)));
    // Used on the wrong pot it lies exactly where it lay, and nothing in the room has changed.
    EXPECT_EQ(back.differing(entered, kRoomX, 0, 1024, 768), 0);
    // Cross-fading: the can half gone where it was used, the flowers half come; both finish
    // together, the can's place then as it was before it came.
    const int canMidX = (kCanBodyLeft + kCanBodyRight) / 2, canMidY = (kCanBodyTop + kCanBodyBottom) / 2;
    const int canBefore = greenness(meanAt(entered, canMidX, canMidY));
    const int canFading = greenness(meanAt(fading, canMidX, canMidY));
    const int flowerBefore = redness(meanAt(entered, kFlowerX, kFlowerY));
    const int flowerFading = redness(meanAt(fading, kFlowerX, kFlowerY));
    const int flowerAfter = redness(meanAt(flower, kFlowerX, kFlowerY));
    EXPECT_GT(canFading, canBefore + 30) << canBefore << " " << canFading;
    EXPECT_FALSE(paint(meanAt(fading, canMidX, canMidY)));
    EXPECT_GT(flowerFading, flowerBefore + 30) << flowerBefore << " " << flowerFading << " " << flowerAfter;
    EXPECT_LT(flowerFading, flowerAfter - 30) << flowerBefore << " " << flowerFading << " " << flowerAfter;
    EXPECT_EQ(flower.differing(entered, kCanBodyLeft, kCanBodyTop, kCanBodyRight, kCanBodyBottom), 0);
    EXPECT_GT(count(flower, kBushLeft, kBushTop, kBushRight, kBushBottom, red), 1500);
    EXPECT_FALSE(paint(meanAt(flower, kLyingX, kLyingY)));
    // One use is not the case's aside: no note yet.
    EXPECT_EQ(flower.differing(entered, kFloorLeft, kFloorTop, kFloorRight, kFloorBottom), 0);
    // The third use brings the note; under it all three pots have what their tools brought.
    EXPECT_GT(note.differing(closed, kFloorLeft, kFloorTop, kFloorRight, kFloorBottom), 5000);
    EXPECT_GT(count(closed, kBushLeft, kBushTop, kBushRight, kBushBottom, red), 1500);
    EXPECT_GT(count(closed, kRowLeft, kRowTop, kRowRight, kRowBottom, young), 150);
    EXPECT_TRUE(blue(meanAt(closed, kLidX, kLidY)));
    EXPECT_FALSE(paint(meanAt(closed, kLyingX, kLyingY)));
}

} // namespace
} // namespace game_testing
