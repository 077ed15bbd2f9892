// Leaving a puzzle room of the Wren Lane parlour by the panel's Back, played in the game program:
// the parlour shows again at once, and a click on one of its things half a second later opens it.
// Out of the sewing basket the scraps of the torn invitation are clicked, out of the invitation
// the sewing basket. Both lie on the floor, where the message panel comes up: the parlour is not
// entered anew, so it says nothing, and no message over the floor takes the click to close itself.
// And the rooms off the rose garden, each left both ways, by the panel's Back and by its own
// arrow: both lead back into the garden.
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <regex>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelLeavingAPuzzleRoom : public WrenLaneSession {
protected:
    // The scraps and the basket on the parlour's floor; the lower part of where the message panel
    // stands once it has slid in (its window in the play screen's script), bare floorboards below
    // the things there (the one under the pointer glows).
    static constexpr int kScrapsX = 730, kScrapsY = 635, kBasketX = 255, kBasketY = 655;
    static constexpr int kMessageLeft = 212, kMessageTop = 695, kMessageRight = 812, kMessageBottom = 750;

    // Back out of the room, then half a second with the pointer on the thing to click next
    // (the message panel, had it come, would stand still by then); a screenshot, and the click.
    static void backAndClick(InputScript& script, int x, int y)
    {
        script.click(kBackX, kBackY);
        script.stay(x, y, framesOf(0.5));
        script.screenshot(x, y);
        clickAndWait(script, x, y, 1.6);
    }

    // The rooms the game went to, "CInvestigation. Room 'name'", as their names in order.
    static std::vector<std::string> roomsEntered(const std::string& log)
    {
        static const std::regex line(R"(\tCInvestigation\. Room '([^']*)'\n)");
        return loggedNames(log, line);
    }
};

TEST_F(CindrelLeavingAPuzzleRoom, AClickOnTheFloorRightAfterBackOpensTheNextPuzzle)
{
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    // Into the basket, Dr. Orvek's first note there closed; back out, and at once the scraps.
    clickAndWait(script, kBasketX, kBasketY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    backAndClick(script, kScrapsX, kScrapsY);                          // 3: the parlour again
    // In the invitation: the inventory's tip and the first note closed; back out, and at once
    // the basket.
    closeTheTips(script, {"inventory"});
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    backAndClick(script, kBasketX, kBasketY);                          // 4: the parlour again
    quitTheGame(script);
    const std::string log = play(script);

    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // Each click went through: the puzzle it was meant for opened.
    EXPECT_EQ(roomsEntered(log), (std::vector<std::string>{"WrenParlour", "SewingBasket", "WrenParlour", "Invitation",
                                     "WrenParlour", "SewingBasket"}))
        << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);

    // Back in the parlour, the floor where the message panel would stand looks as it did when
    // the game started there with its messages closed: no message over it (the parchment
    // would change nearly every pixel there).
    const Shot start = shot(2);
    for (const int n : {3, 4}) {
        const Shot back = shot(n);
        ASSERT_TRUE(back.whole()) << n;
        EXPECT_LT(back.differing(start, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom), 500) << n;
    }
}

// The rooms off the rose garden: the hedge maze behind its back gate, the old rose bed through
// its arch, the shed's door, the overgrown wicket. Each entered from the garden, what Dr. Orvek
// notes there closed, and left by the panel's Back; entered again and left by its own arrow. Both
// ways lead into the garden, which goes on as it was left, without a note of its own.
TEST_F(CindrelLeavingAPuzzleRoom, OutOfTheRoomsOffTheRoseGardenBackAndTheirArrowsBothLeadIntoTheGarden)
{
    constexpr int kGardenDoorX = 838, kGardenDoorY = 370;
    const struct {
        const char* room;
        int openerX, openerY, arrowX, arrowY;
    } rooms[] = {
        {"HedgeMaze", 779, 430, 251, 708},
        {"RoseBed", 217, 480, 231, 736},
        {"ShedDoor", 979, 440, 231, 734},
        {"HedgeDoor", 884, 400, 231, 736},
    };
    InputScript script;
    startInTheParlour(script);                                         // shots 0..2
    clickAndWait(script, kGardenDoorX, kGardenDoorY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(900, 200);                                       // 3: the garden
    std::vector<std::string> expected{"WrenParlour", "RoseGarden"};
    for (const auto& room : rooms) {
        for (const bool byBack : {true, false}) {
            clickAndWait(script, room.openerX, room.openerY, 1.6);
            clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
            clickAndWait(script, byBack ? kBackX : room.arrowX, byBack ? kBackY : room.arrowY, 1.2);
            expected.insert(expected.end(), {room.room, "RoseGarden"});
        }
    }
    script.screenshot(900, 200);                                       // 4: the garden again
    quitTheGame(script);
    const std::string log = play(script);

    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(roomsEntered(log), expected) << log;
    // Back in the garden as it was, no note over its lawn.
    const Shot garden = shot(3), again = shot(4);
    ASSERT_TRUE(garden.whole());
    ASSERT_TRUE(again.whole());
    EXPECT_LT(again.differing(garden, kMessageLeft, 600, kMessageRight, kMessageBottom), 500);
}

} // namespace
} // namespace game_testing
