// The sewing basket by the parlour's armchair in Wren Lane, played in the game program: a new
// game's parlour, the basket opened close up. A pin taken up by its head and let go on the table
// drops back where it lay; then the darning needle, the three pins and the hatpin are carried
// one at a time to the tomato pin cushion, where each stands in its own place. With the last in
// the cushion the case's event fires and its message shows; the panel's Back leads out. The room
// offers no Solve.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <array>
#include <functional>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelSewingBasket : public WrenLaneSession {
public:
    // The basket completed from the frame it is entered: Dr. Orvek's first note there closed,
    // the needle and the four pins pushed into the cushion and the case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        script.stay(kRestX, kRestY, framesOf(1.0));
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        for (std::size_t i = 0; i < kPins.size(); ++i)
            pushIn(script, i);
        script.stay(kRestX, kRestY, 2);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    }

protected:
    // The sewing basket on the parlour's floor.
    static constexpr int kBasketX = 255, kBasketY = 655;
    // The room is drawn 179 to the right of its picture. The needle, the red, blue and pearl
    // pins and the hatpin lie in the basket aslant, head up to the right; each is taken up at a
    // point of its shaft a little below the head, and is checked by a point of its head (the
    // needle, which has none, by a point of its steel). Once pushed into the cushion, each
    // stands in it with its head (the needle its steel) at the second point.
    struct Pin {
        std::array<int, 2> take, lying, standing;
    };
    static constexpr std::array<Pin, 5> kPins{{
        {{179 + 110 + 44, 300 + 20}, {179 + 110 + 34, 300 + 29}, {179 + 620 + 9, 262 + 25}},
        {{179 + 250 + 44, 470 + 20}, {179 + 250 + 52, 470 + 12}, {179 + 650 + 18, 248 + 12}},
        {{179 + 300 + 44, 270 + 20}, {179 + 300 + 52, 270 + 12}, {179 + 690 + 4, 262 + 12}},
        {{179 + 150 + 44, 410 + 20}, {179 + 150 + 52, 410 + 12}, {179 + 716 + 14, 300 + 12}},
        {{179 + 320 + 76, 400 + 20}, {179 + 320 + 84, 400 + 12}, {179 + 600 + 26, 290 + 13}},
    }};
    // Where the things are let go on the cushion (its lower half, clear of what stands in it),
    // a place on the bare table, and where the pointer rests for the screenshots.
    static constexpr int kCushionX = 870, kCushionY = 390, kTableX = 760, kTableY = 650, kRestX = 600, kRestY = 60;

    // What each one's check point shows: the steel of the needle, the red, blue and pearl glass
    // and the hatpin's jet.
    static bool steel(std::array<int, 3> c) { return c[0] > 120 && std::abs(c[0] - c[1]) < 25 && std::abs(c[1] - c[2]) < 25; }
    static bool red(std::array<int, 3> c) { return c[0] > 150 && c[1] < 90 && c[2] < 100; }
    static bool blue(std::array<int, 3> c) { return c[2] > 130 && c[0] < 100; }
    static bool pearl(std::array<int, 3> c) { return c[0] > 200 && c[1] > 200 && c[2] > 190; }
    static bool jet(std::array<int, 3> c) { return c[0] < 70 && c[1] < 60 && c[2] < 70; }
    inline static const std::array<std::function<bool(std::array<int, 3>)>, 5> kLooks{steel, red, blue, pearl, jet};
    static bool lies(const Shot& shot, std::size_t i) { return kLooks[i](shot.at(kPins[i].lying[0], kPins[i].lying[1])); }
    static bool stands(const Shot& shot, std::size_t i) { return kLooks[i](shot.at(kPins[i].standing[0], kPins[i].standing[1])); }

    // Thing i taken up and let go on the cushion.
    static void pushIn(InputScript& script, std::size_t i)
    {
        clickAndWait(script, kPins[i].take[0], kPins[i].take[1], 0.2);
        script.stay(kCushionX, kCushionY, 3);
        clickAndWait(script, kCushionX, kCushionY, 0.5);
    }
};

// In the item locator's tour, the basket is completed by play.
const TourStopRegistration kSewingBasketTourStop({"SewingBasket", &CindrelSewingBasket::completeFromEntry, 0});

TEST_F(CindrelSewingBasket, ANeedleAndFourPinsPushedBackIntoTheCushionThenBackToTheParlour)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    // In: Dr. Orvek's first note, closed.
    clickAndWait(script, kBasketX, kBasketY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kRestX, kRestY);                                 // 3: entered
    // The pearl pin taken up and let go on the bare table: it drops back into the basket.
    clickAndWait(script, kPins[3].take[0], kPins[3].take[1], 0.2);
    script.stay(kTableX, kTableY, 5);
    script.screenshot(kTableX, kTableY);                               // 4: carried
    clickAndWait(script, kTableX, kTableY, 0.3);
    script.stay(kRestX, kRestY, 2);
    script.screenshot(kRestX, kRestY);                                 // 5: back in the basket
    pushIn(script, 0);
    pushIn(script, 1);
    script.stay(kRestX, kRestY, 2);
    script.screenshot(kRestX, kRestY);                                 // 6: two in the cushion
    pushIn(script, 2);
    pushIn(script, 3);
    pushIn(script, 4);
    script.stay(kRestX, kRestY, 2);
    script.screenshot(kRestX, kRestY);                                 // 7: the message
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kRestX, kRestY);                                 // 8: all five in
    clickAndWait(script, kBackX, kBackY, 1.0);
    script.screenshot(kRestX, kRestY);                                 // 9: the parlour again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* missing : {"Error", "not exist", "has no", "Not find", "Cannot find", "BonusObjectsCollectorRoom:"})
        EXPECT_EQ(log.find(missing), std::string::npos) << missing << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "PinsPutBack"})) << log;
    EXPECT_EQ(tipsShown(log), kParlourTips);
    const std::size_t in = log.find("CInvestigation. Room 'SewingBasket'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'WrenParlour'", in), std::string::npos) << log;

    const Shot entered = shot(3), carried = shot(4), back = shot(5), two = shot(6), message = shot(7), all = shot(8),
               parlour = shot(9);
    for (const Shot* s : {&entered, &carried, &back, &two, &message, &all, &parlour})
        ASSERT_TRUE(s->whole());
    // No Solve button in the room: the panel's place for it looks as in the parlour, which has
    // none.
    EXPECT_EQ(entered.differing(shot(2), kSolveX - 26, kSolveY - 26, kSolveX + 28, kSolveY + 26), 0);
    // Entered: all five in the basket, none in the cushion.
    for (std::size_t i = 0; i < kPins.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_TRUE(lies(entered, i));
        EXPECT_FALSE(stands(entered, i));
    }
    // Carried by its head under the pointer (left of the arrow), gone from the basket; let go on
    // the table, back in its place and not in the cushion.
    EXPECT_FALSE(lies(carried, 3));
    EXPECT_TRUE(pearl(carried.at(kTableX - 4, kTableY - 1)));
    EXPECT_TRUE(lies(back, 3));
    EXPECT_FALSE(pearl(back.at(kTableX - 4, kTableY - 1)));
    EXPECT_FALSE(stands(back, 3));
    // Two in: the needle and the red pin stand in the cushion, gone from the basket; the rest lie
    // where they lay.
    for (std::size_t i = 0; i < kPins.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_EQ(lies(two, i), i >= 2);
        EXPECT_EQ(stands(two, i), i < 2);
    }
    // The case's message over the foot of the basket, gone once closed; all five in the cushion
    // and none left in the basket.
    EXPECT_GT(message.brightness(300, 640, 700, 700), 500);
    EXPECT_LT(all.brightness(300, 640, 700, 700), 400);
    for (std::size_t i = 0; i < kPins.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(lies(all, i));
        EXPECT_TRUE(stands(all, i));
    }
    // Back in the parlour: its wallpaper and floorboards where the basket was.
    EXPECT_GT(parlour.differing(all, 300, 100, 900, 700), 100000);
}

} // namespace
} // namespace game_testing
