// The panel's Map button in replayed sessions of the game program on the demo data. "The Stopped
// Clock" played in the notepad's order, the map never opened before: the workshop's optional
// search (the loupe and the cloth, the bench note, the ledger read through the loupe), then the
// oil can onto the cuckoo clock, its close-up searched and left by Back; the player quits there
// and plays on another time; the map takes him to the yard, where he looks into the pigeon loft
// before taking the lantern and comes back out; then the lantern, the loft's message tube, the
// yard's search over (old Fenn taking back the lantern, which never lit the shed) and the map
// again, back to the workshop, where the telephone rings. Out of
// each close-up, in the workshop and in the yard, and in the game continued, the Map button is on
// and leads to the map. "Ashes at Wren Lane", a close-up of the parlour before the map was ever
// opened: out of it the button is on, and the map's village takes Dr. Orvek to the green.
// Checked by the button's gold in the screenshots, the rooms the log shows entered and
// the story events fired, and the absence of the line the game logs when a room the map leads to
// keeps the button off while the map offers a place.
#include "cindrel_session.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <cmath>
#include <utility>
#include <regex>
#include <string>
#include <vector>

namespace {

using namespace game_testing;
using testing_support::InputScript;

constexpr double kFrameTime = 0.02;
int framesOf(double seconds) { return static_cast<int>(std::lround(seconds / kFrameTime)); }

void clickAndWait(InputScript& script, int x, int y, double seconds)
{
    script.click(x, y);
    script.stay(x, y, framesOf(seconds));
}

// The panel's Back and Map buttons; the message panel's close button.
constexpr int kBackX = 34, kBackY = 542, kMapX = 89, kMapY = 596, kMessageCloseX = 788, kMessageCloseY = 624;

bool mapButtonOn(const Shot& shot) { return mapButtonGold(shot) > 200; }
bool mapButtonOff(const Shot& shot) { return mapButtonGold(shot) == 0; }

// The rooms the investigation entered, "CInvestigation. Room 'name'", in order.
std::vector<std::string> roomsEntered(const std::string& log)
{
    static const std::regex line(R"(\tCInvestigation\. Room '([^']*)'\n)");
    return loggedNames(log, line);
}

class CindrelMapButton : public CindrelSession {};

TEST_F(CindrelMapButton, TheStoppedClockInTheNotepadsOrderLeavesTheWorkshopAndTheYardByTheMap)
{
    // The first sitting: a new game in the workshop, its tutorial tips closed.
    InputScript first;
    skipTheSplashScreens(first);                                       // shots 0, 1
    first.type({kA, kN, kN, kEnter});
    clickAndWait(first, kMenuX, kPlayY, 1.6);
    closeTheWorkshopsTips(first);
    // Where he went: the loupe, its word in the pick dialog, then the story's balloon at the
    // ledger; the cloth, its word; the bench note read.
    clickAndWait(first, 888, 638, 3.4);
    clickAndWait(first, 512, 470, 1.0);
    clickAndWait(first, 821, 503, 0.8);
    clickAndWait(first, 309, 554, 3.4);
    clickAndWait(first, 512, 470, 1.0);
    clickAndWait(first, 520, 475, 2.0);
    clickAndWait(first, kMessageCloseX, kMessageCloseY, 0.6);
    // The loupe from the strip (its second cell now) onto the ledger: read.
    clickAndWait(first, 89, 720, 0.2);
    clickAndWait(first, 578, 554, 1.6);
    first.screenshot(300, 300);                                        // 2: the ledger read
    // The oil can onto the cuckoo clock, which then opens close; its message closed.
    clickAndWait(first, 994, 584, 0.2);
    clickAndWait(first, 942, 152, 1.2);
    clickAndWait(first, 942, 152, 0.6);
    clickAndWait(first, kMessageCloseX, kMessageCloseY, 0.6);
    first.screenshot(300, 300);                                        // 3: the close-up
    // Its search, in the order of its list: the bird's door and the note behind it (the card
    // dialog, the card album's tip, the door's message); the screw on the ledge (the clue dialog,
    // the evidence album's tip) and the feather (its clue dialog); the ladybird, the silver coin
    // and the acorn (where seed 7 and this session put them); the search's end.
    clickAndWait(first, 602, 288, 1.2);
    clickAndWait(first, 602, 282, 2.8);
    clickAndWait(first, 512, 432, 0.6);
    closeTheTips(first, {"card_room_intro"});
    clickAndWait(first, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(first, 581, 621, 2.8);
    clickAndWait(first, 406, 180, 0.6);
    closeTheTips(first, {"evidence_room_intro"});
    clickAndWait(first, 782, 620, 2.8);
    clickAndWait(first, 406, 180, 0.6);
    for (const auto& [x, y] : {std::pair{702, 160}, std::pair{802, 492}})
        clickAndWait(first, x, y, 0.4);
    clickAndWait(first, 440, 620, 2.6);
    clickAndWait(first, 512, 440, 1.0);
    first.screenshot(300, 300);                                        // 4: the close-up searched
    // Back out in the workshop; quit with saving there.
    clickAndWait(first, kBackX, kBackY, 1.2);
    first.screenshot(300, 300);                                        // 5: the workshop
    quitWithSaving(first);
    clickAndWait(first, kMenuX, kExitY, 0.6);
    const std::string before = run(first);
    EXPECT_EQ(before.find("Error"), std::string::npos) << before;
    EXPECT_EQ(before.find(kMapButtonOff), std::string::npos) << before;
    EXPECT_EQ(storyEvents(before),
        (std::vector<std::string>{"Opening", "LedgerTip", "LedgerRead", "LedgerBonus", "CuckooDone"}));
    EXPECT_EQ(roomsEntered(before), (std::vector<std::string>{"ClockShop", "CuckooClock", "ClockShop"}));
    for (int n : {2, 3, 4, 5})
        ASSERT_TRUE(shot(n).whole()) << n;
    EXPECT_TRUE(mapButtonOn(shot(2))) << mapButtonGold(shot(2));
    EXPECT_TRUE(mapButtonOff(shot(3))) << mapButtonGold(shot(3));
    EXPECT_TRUE(mapButtonOff(shot(4))) << mapButtonGold(shot(4));
    EXPECT_TRUE(mapButtonOn(shot(5))) << "back in the workshop, the map never opened: " << mapButtonGold(shot(5));

    // The second sitting: Play goes on in the workshop (the screenshots numbered on from the
    // first's).
    InputScript second;
    skipTheSplashScreens(second);                                      // 6, 7
    clickAndWait(second, kMenuX, kPlayY, 1.6);
    second.screenshot(300, 300);                                       // 8: the workshop again
    // The map (its tutorial tip at the place it suggests, closed), the old town's inset, the yard.
    clickAndWait(second, kMapX, kMapY, 0.6);
    closeTheTipBalloon(second, 300, 300);
    clickAndWait(second, 435, 668, 0.6);
    clickAndWait(second, 602, 278, 0.6);
    second.screenshot(300, 300);                                       // 9: the yard
    // The loft close up before the lantern is taken, and Back.
    clickAndWait(second, 854, 206, 1.0);
    second.screenshot(300, 300);                                       // 10: the loft
    clickAndWait(second, kBackX, kBackY, 1.0);
    second.screenshot(300, 300);                                       // 11: the yard again
    // The lantern; the loft again, its message tube in the evidence dialog, and the screw's
    // docket read anew on the message panel, closed; Back: the yard's search is over: old Fenn
    // takes back the lantern that never lit the shed (his dialog's Continue), the yard's dialog,
    // then the map, where the tube has brought the bonus round (its tip, closed); the inset
    // closed, the workshop, where the telephone rings.
    clickAndWait(second, 580, 458, 3.2);
    clickAndWait(second, 854, 206, 0.6);
    clickAndWait(second, 597, 426, 2.4);
    clickAndWait(second, 512, 224, 0.6);
    clickAndWait(second, kMessageCloseX, kMessageCloseY, 0.6);
    clickAndWait(second, kBackX, kBackY, 1.0);
    clickAndWait(second, 612, 494, 1.0);
    clickAndWait(second, 512, 440, 1.0);
    closeTheTipBalloon(second, 300, 300);
    clickAndWait(second, 818, 228, 0.6);
    clickAndWait(second, 427, 300, 1.2);
    second.screenshot(300, 300);                                       // 12: the call
    clickAndWait(second, 512, 520, 1.2);
    second.screenshot(300, 300);                                       // 13: Mira in the workshop
    quitWithSaving(second);
    clickAndWait(second, kMenuX, kExitY, 0.6);
    const std::string after = run(second);
    EXPECT_EQ(after.find("Error"), std::string::npos) << after;
    EXPECT_EQ(after.find(kMapButtonOff), std::string::npos) << after;
    EXPECT_EQ(roomsEntered(after), (std::vector<std::string>{"GlobalMap", "WorkshopYard", "PigeonLoft", "WorkshopYard",
                                       "PigeonLoft", "WorkshopYard", "GlobalMap", "ClockShop"}));
    // The loft's sparkle comes with the lantern, taken after the first look into it; the bonus
    // round is offered on the map and left unplayed.
    EXPECT_EQ(storyEvents(after), (std::vector<std::string>{"LoftStars", "TubeFound", "LoftStarsOff", "ScrewReread",
                                      "ScrewRereadTold", "FennsLantern", "YardDone", "BonusOffered",
                                      "MiraTakesOver"}));
    for (int n : {8, 9, 10, 11, 12, 13})
        ASSERT_TRUE(shot(n).whole()) << n;
    EXPECT_TRUE(mapButtonOn(shot(8))) << "in the game continued: " << mapButtonGold(shot(8));
    EXPECT_TRUE(mapButtonOn(shot(9))) << mapButtonGold(shot(9));
    EXPECT_TRUE(mapButtonOff(shot(10))) << mapButtonGold(shot(10));
    EXPECT_TRUE(mapButtonOn(shot(11))) << "back in the yard, off the clock: " << mapButtonGold(shot(11));
    EXPECT_TRUE(mapButtonOn(shot(13))) << mapButtonGold(shot(13));
    // The call darkens the play behind it; Mira's panel is not darkened.
    EXPECT_LT(shot(12).brightness(0, 240, 170, 500), 0.6 * shot(13).brightness(0, 240, 170, 500));
}

class CindrelWrenLaneMapButton : public WrenLaneSession {};

// The parlour (screenshot 2); the morning paper close up (3) and Back (4); the Map button: the
// map, its tip closed (5); the village's badge opens its inset (6), whose green takes him there
// (7).
TEST_F(CindrelWrenLaneMapButton, OutOfAParloursCloseUpTheMapTakesHimToTheGreen)
{
    constexpr int kPaperX = 907, kPaperY = 461;
    // On the map, drawn at the play area's left (179): the village's badge; the green in its inset.
    constexpr int kVillageX = 179 + 728, kVillageY = 82, kGreenX = 179 + 624, kGreenY = 328;
    // The village's inset.
    constexpr int kInsetLeft = 179 + 160, kInsetTop = 160, kInsetRight = 179 + 700, kInsetBottom = 520;
    InputScript script;
    startInTheParlour(script);                                          // shots 0 to 2
    clickAndWait(script, kPaperX, kPaperY, 1.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(300, 300);                                       // 3: the paper
    clickAndWait(script, kBackX, kBackY, 1.2);
    script.screenshot(300, 300);                                       // 4: the parlour again
    clickAndWait(script, kMapX, kMapY, 1.0);
    closeTheTipBalloon(script, 300, 300);
    script.screenshot(300, 300);                                       // 5: the map
    clickAndWait(script, kVillageX, kVillageY, 0.6);
    script.screenshot(300, 300);                                       // 6: the village's inset
    clickAndWait(script, kGreenX, kGreenY, 1.2);
    script.screenshot(300, 300);                                       // 7: the green
    quitTheGame(script);
    const std::string log = play(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find(kMapButtonOff), std::string::npos) << log;
    EXPECT_EQ(roomsEntered(log),
        (std::vector<std::string>{"WrenParlour", "Newspaper", "WrenParlour", "GlobalMap", "WrenGreen"}))
        << log;
    for (int n : {2, 3, 4, 5, 6, 7})
        ASSERT_TRUE(shot(n).whole()) << n;
    EXPECT_TRUE(mapButtonOn(shot(2))) << mapButtonGold(shot(2));
    EXPECT_TRUE(mapButtonOff(shot(3))) << mapButtonGold(shot(3));
    EXPECT_TRUE(mapButtonOn(shot(4))) << "out of the close-up, the map never opened: " << mapButtonGold(shot(4));
    EXPECT_TRUE(mapButtonOn(shot(7))) << "on the green: " << mapButtonGold(shot(7));
    constexpr int kInsetArea = (kInsetRight - kInsetLeft) * (kInsetBottom - kInsetTop);
    EXPECT_GT(shot(6).differing(shot(5), kInsetLeft, kInsetTop, kInsetRight, kInsetBottom), kInsetArea / 2);
}

} // namespace
