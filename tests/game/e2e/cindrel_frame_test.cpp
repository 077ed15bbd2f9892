// The demo investigation walked through its frame, replayed headless from recorded input at a
// fixed frame time: the tutorial tips as they come up, the in-game menu, a pick whose word opens
// the pick dialog, the story's tip balloon, the map and its locations, a door there and back, a
// pick that goes straight into the strip, a small close-up framed over the darkened room it was
// opened from, the evidence dialog, Back, the story's location-finish dialog, the bonus round the
// map then offers, played, the card dialog in the cuckoo clock's close-up. And the developer item locator, which takes a run with the cheat
// keys on straight to a room and outlines an item there. Checked by the log's states, rooms,
// story events and tips, the save and the screenshots.
#include "cindrel_session.h"
#include "saved_record.h"
#include "spygame/base/save_container.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <utility>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace game_testing;
using game_testing::RawRecord;
using testing_support::InputScript;

// The lines "CInvestigation. State a -> b" as "a>b" and "CInvestigation. Room 'X'" as "X", in
// order.
std::vector<std::string> frameSteps(const std::string& log)
{
    static const std::regex line(R"(\tCInvestigation\. (?:State (\d+) -> (\d+)|Room '([^']*)')\n)");
    std::vector<std::string> steps;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        steps.push_back((*it)[3].matched ? (*it)[3].str() : (*it)[1].str() + ">" + (*it)[2].str());
    return steps;
}

class CindrelFrame : public CindrelSession {
protected:
    // The panel's buttons.
    static constexpr int kBackX = 34, kBackY = 542, kMapX = 89, kMapY = 596, kPanelMenuX = 144, kPanelMenuY = 596;
    // The tip balloon the story points at the ledger with, the location-finish dialog's OK and
    // the item-identification dialog's Continue.
    static constexpr int kTipX = 700, kTipY = 455, kFinishOkX = 512, kFinishOkY = 440;
    static constexpr int kIdentContinueX = 612, kIdentContinueY = 494;
    // The panel's bonus button and the Yes of its confirmation.
    static constexpr int kBonusX = 89, kBonusY = 211, kBonusYesX = 422, kBonusYesY = 440;
    // A click, then frames for what it started.
    static void clickAndWait(InputScript& script, int x, int y, int frames)
    {
        script.click(x, y);
        script.stay(x, y, frames);
    }
};

TEST_F(CindrelFrame, TheDemoInvestigationThroughItsRoomsDoorsCloseUpsAndDialogs)
{
    InputScript script;
    skipTheSplashScreens(script);                      // shots 0, 1
    script.type({kA, kN, kN, kEnter});
    clickAndWait(script, kMenuX, kPlayY, 150);         // the workshop, the story's opening message
    closeTheWorkshopsTips(script);
    // The in-game menu, resumed.
    clickAndWait(script, kPanelMenuX, kPanelMenuY, 10);
    script.screenshot(300, 300);                       // 2: the in-game menu
    clickAndWait(script, 512, 304, 10);
    // The loupe: it flies, then its word opens in the pick dialog, closed with its Continue.
    clickAndWait(script, 888, 638, 150);
    script.screenshot(300, 300);                       // 3: the pick dialog
    clickAndWait(script, 512, 470, 30);
    // The loupe in the strip, the story's tip balloon points at the ledger; a click closes it.
    script.screenshot(300, 300);                       // 4: the tip balloon
    closeTheTipBalloon(script, kTipX, kTipY);
    // The loupe from the strip onto the ledger: the yard opens on the map, and the story's
    // bonus adds a minute to the case's clock.
    clickAndWait(script, 134, 720, 10);
    clickAndWait(script, 578, 554, 30);
    // The map, the old town's inset, the yard.
    clickAndWait(script, kMapX, kMapY, 30);
    // The map's tip points at the place it suggests; a click closes it.
    closeTheTipBalloon(script, 300, 300);
    script.screenshot(300, 300);                       // 5: the map
    clickAndWait(script, 435, 668, 30);
    clickAndWait(script, 602, 278, 30);
    // Into the shed by its door and back out by the shed's.
    clickAndWait(script, 318, 388, 30);
    script.screenshot(300, 300);                       // 6: the shed
    clickAndWait(script, 275, 360, 30);

    // The lantern: no word, straight into the strip; the story makes the loft sparkle.
    clickAndWait(script, 580, 458, 120);
    script.screenshot(300, 300);                       // 7: the yard
    // The pigeon loft: a small close-up over the darkened yard, in its frame.
    clickAndWait(script, 854, 206, 30);
    script.screenshot(300, 300);                       // 8: the close-up
    // The message tube: the evidence dialog.
    clickAndWait(script, 597, 426, 150);
    script.screenshot(300, 300);                       // 9: the evidence dialog
    clickAndWait(script, 512, 234, 30);
    script.screenshot(300, 300);                       // 10: the close-up again
    // Back in the yard with its task done and the tube found, the story closes the yard. The
    // lantern never lit the shed's workbench: old Fenn the lamplighter first takes it back, in
    // his dialog, closed with its Continue; then the yard's location-finish dialog, whose OK goes
    // to the map.
    clickAndWait(script, kBackX, kBackY, 30);
    script.screenshot(300, 300);                       // 11: back in the yard, Fenn's dialog
    clickAndWait(script, kIdentContinueX, kIdentContinueY, 30);
    script.screenshot(300, 300);                       // 12: the yard's dialog over it
    clickAndWait(script, kFinishOkX, kFinishOkY, 30);
    // The loft's message tube brought the bonus round onto the map: its tip, closed.
    closeTheTipBalloon(script, 300, 300);
    script.screenshot(300, 300);                       // 13: the map, the old town gone from it
    // The panel's bonus button and Yes play the round: its hints and minutes on the message panel.
    clickAndWait(script, kBonusX, kBonusY, 20);
    clickAndWait(script, kBonusYesX, kBonusYesY, 40);
    script.screenshot(300, 300);                       // 14: the map, the bonus round's message
    // Back to the workshop from the map.
    clickAndWait(script, 427, 300, 30);
    // The oil can onto the cuckoo clock, which then opens close; its little door swings away
    // and the hidden note behind it opens in the card dialog.
    clickAndWait(script, 994, 584, 10);
    clickAndWait(script, 942, 152, 60);
    clickAndWait(script, 942, 152, 30);
    clickAndWait(script, 602, 288, 60);
    clickAndWait(script, 602, 282, 150);
    script.screenshot(300, 300);                       // 15: the card dialog
    clickAndWait(script, 512, 432, 30);
    // The card album has its first card: the tip on its button, closed.
    closeTheTips(script, {"card_room_intro"});
    // The close-up's way back, the arrow left of the clock's foot, beside the message the door
    // brought.
    clickAndWait(script, 246, 552, 30);
    script.screenshot(300, 300);                       // 16: back in the workshop
    quitWithSaving(script);
    clickAndWait(script, kMenuX, kExitY, 30);
    const std::string log = run(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // Every picture, sound and style the frame asks for is in the demo's data (a 16-bit screen
    // mode is not found on this display: that is no data).
    for (std::size_t at = log.find("not found"); at != std::string::npos; at = log.find("not found", at + 1)) {
        const std::size_t line = log.rfind('\n', at) + 1;
        EXPECT_NE(log.substr(line, at - line).find("fullscreen mode"), std::string::npos) << log.substr(line, at - line);
    }
    EXPECT_EQ(log.find("Cannot find"), std::string::npos) << log;

    // The rooms entered and the states, in order: the workshop's five tutorial tips (15 each);
    // the menu and back; the loupe's pick dialog (7) and the story's tip balloon (15); the map,
    // whose tutorial tip comes up as it is entered (15, then 22), and the yard from its inset (a
    // location: 5); the shed's door there and back, no state changing; the loft's close-up, its
    // evidence dialog (8), Back; old Fenn's dialog (12) taking the lantern back; the yard's
    // location-finish dialog (18) and the map after it, its
    // bonus round's confirmation (104) and the map again; the workshop; the cuckoo clock's close-up, its card dialog (9) and the card album's
    // tutorial tip; its door back; the menu.
    const std::vector<std::string> expected{"ClockShop", "4>5", "5>15", "15>5", "5>15", "15>5", "5>15", "15>5",
        "5>15", "15>5", "5>15", "15>5", "5>23", "23>5", "5>7", "7>5", "5>15", "15>5", "GlobalMap", "5>15", "15>22",
        "WorkshopYard", "22>5", "YardShed", "WorkshopYard", "PigeonLoft", "5>8", "8>5", "WorkshopYard", "5>12", "12>5", "5>18",
        "GlobalMap", "18>22", "22>15", "15>22", "22>104", "104>22", "ClockShop", "22>5", "CuckooClock", "5>9", "9>5", "5>15", "15>5", "ClockShop", "5>23"};
    EXPECT_EQ(frameSteps(log), expected);
    // The story on the way: the opening message; the tip once the loupe is taken; the ledger
    // read and its bonus; the loft's sparkle with the lantern taken, the tube found and the
    // sparkle off; the lantern back to Fenn and the yard closed; on the map the bonus round
    // offered, played, told of and over.
    const std::vector<std::string> story{"Opening", "LedgerTip", "LedgerRead", "LedgerBonus", "LoftStars", "TubeFound",
        "LoftStarsOff", "FennsLantern", "YardDone", "BonusOffered", "BonusRound", "BonusRoundPlayed", "BonusRoundOver"};
    EXPECT_EQ(storyEvents(log), story);
    // The tutorial tips: the workshop's, the map's at the place it suggests, the card album's
    // once the hidden note is its first card (the tube is evidence shown, not a docket).
    std::vector<std::string> tips = kWorkshopTips;
    tips.insert(tips.end(), {"global_map", "bonus_room", "card_room_intro"});
    EXPECT_EQ(tipsShown(log), tips);

    // The saved strip: the brass key and the crank the rooms handed over; the lantern that went
    // straight in went back to Fenn, the loupe was used on the ledger, the tube and the note went
    // to their albums.
    const fs::path save = user.parent_path().parent_path() / "Saved Games/Pellumbra/Cindrel/Cindrel_ann.save";
    SaveLoadSystem system;
    ASSERT_TRUE(system.BeginLoad(save.string(), 4735));
    RawRecord strip("Inventory : Orvek"), investigation("Investigation : StoppedClock");
    ASSERT_TRUE(system.LoadEntity(strip));
    ASSERT_TRUE(system.LoadEntity(investigation));
    (void)system.Finish();
    const std::string held(strip.bytes.begin(), strip.bytes.end());
    EXPECT_EQ(strip.bytes[0], 2) << held;
    for (const char* item : {"ClockShop:BRASS_KEY", "CuckooClock:CRANK"})
        EXPECT_NE(held.find(std::string(item) + '\0'), std::string::npos) << item;
    for (const char* item : {"LANTERN", "LOUPE", "MESSAGE_TUBE", "HIDDEN_NOTE"})
        EXPECT_EQ(held.find(item), std::string::npos) << item;
    // The investigation's record holds its clock's after its own fields (the total time first,
    // of four float32): the case's 900 seconds, the ledger's bonus minute and the bonus round's
    // two.
    float total = 0, warning = 0, remaining = 0;
    ASSERT_TRUE(readSavedClock(investigation.bytes, total, warning, remaining));
    EXPECT_EQ(total, 1080.0f);

    const Shot menu = shot(2), pick = shot(3), tip = shot(4), map = shot(5), yard = shot(7), closeUp = shot(8),
               evidence = shot(9), fenn = shot(11), yardDone = shot(12), mapAfter = shot(13), bonus = shot(14),
               card = shot(15), workshop = shot(16);
    for (const Shot* s :
        {&menu, &pick, &tip, &map, &yard, &closeUp, &evidence, &fenn, &yardDone, &mapAfter, &bonus, &card, &workshop})
        ASSERT_TRUE(s->whole());
    // The loft (480 x 360 at 361, 204) in its 5-pixel brass frame; the yard around it darkened
    // to about a third (0xB0 of black over it), the panel's portrait beside it untouched.
    EXPECT_LT(closeUp.brightness(190, 20, 350, 190), 0.45 * yard.brightness(190, 20, 350, 190));
    EXPECT_LT(closeUp.brightness(860, 580, 1020, 760), 0.45 * yard.brightness(860, 580, 1020, 760));
    EXPECT_EQ(closeUp.differing(yard, 0, 0, 179, 200), 0);
    for (const auto& [x, y] : {std::pair{358, 380}, {842, 380}, {600, 201}, {600, 566}}) {
        const auto c = closeUp.at(x, y);
        EXPECT_GT(c[0], 150) << x << ", " << y;
        EXPECT_GT(c[0], c[2] + 60) << x << ", " << y;
    }
    // The evidence dialog over the close-up, the panel blocked behind its cover; the pick
    // dialog and the card dialog over the workshop and the cuckoo clock.
    EXPECT_LT(evidence.brightness(0, 400, 179, 680), closeUp.brightness(0, 400, 179, 680));
    EXPECT_GT(evidence.differing(closeUp, 312, 196, 712, 550), 50000);
    EXPECT_GT(pick.differing(workshop, 272, 254, 752, 514), 50000);
    // The tip balloon above the ledger, gone when closed.
    EXPECT_GT(tip.differing(workshop, 560, 425, 840, 520), 10000);
    // Fenn's dialog over the yard.
    EXPECT_GT(fenn.differing(yard, 212, 234, 812, 534), 50000);
    // The yard's location-finish dialog over the yard, the panel blocked behind its cover.
    EXPECT_GT(yardDone.differing(yard, 312, 290, 712, 470), 50000);
    EXPECT_LT(yardDone.brightness(0, 400, 179, 680), yard.brightness(0, 400, 179, 680));
    // The yard's place closed on the map: the old town's marker, whose only place it was, has
    // gone from the map that follows.
    EXPECT_GT(mapAfter.differing(map, 340, 590, 530, 750), 5000);
    // The bonus round played: its message over the map's foot, the bonus button gone from the
    // panel.
    EXPECT_GT(bonus.differing(mapAfter, 212, 600, 812, 750), 20000);
    EXPECT_GT(bonus.differing(mapAfter, 20, 196, 159, 226), 2000);
    EXPECT_GT(menu.differing(workshop, 362, 194, 662, 574), 50000);
    EXPECT_GT(card.differing(workshop, 322, 124, 702, 476), 100000);
    // The card's picture (320 x 240 from 352, 154): a pale blue card round the note drawn with
    // its words, the card's name along its foot.
    const auto paper = card.at(532, 161);
    EXPECT_GT(paper[2], 180);
    EXPECT_GT(paper[2], paper[0]);
    int ink = 0;
    for (int y = 354; y < 378; ++y)
        for (int x = 392; x < 632; ++x) {
            const auto c = card.at(x, y);
            ink += c[0] + c[1] + c[2] < 200 ? 1 : 0;
        }
    EXPECT_GT(ink, 400) << "the card's name";
}

// With the cheat keys on and a file of requests on the command line, the locator's first request
// acts on the first frame of play: the player stands in the yard instead of the workshop, the
// workshop stacked behind it, and, once the yard's tutorial tips are closed, the lantern there is
// outlined in the highlight colour.
TEST_F(CindrelFrame, TheItemLocatorTakesARunToANamedRoomAndOutlinesTheItem)
{
    const fs::path home = copyHome(dir / "game");
    replaceIn(home / "Game.ini", "EnableCheatKeys=0", "EnableCheatKeys=1");
    testing_support::writeFile(dir / "requests", "WorkshopYard.LANTERN\n");
    InputScript script;
    skipTheSplashScreens(script);                      // shots 0, 1
    script.type({kA, kN, kN, kEnter});
    clickAndWait(script, kMenuX, kPlayY, 150);
    // The yard's tutorial tips, closed: it has no clock running and no optional search.
    closeTheTips(script, {"items_list", "use_hints", "clock", "inventory"});
    script.screenshot(300, 300);                       // 2: the yard, the lantern outlined
    quitWithSaving(script);
    clickAndWait(script, kMenuX, kExitY, 30);
    const std::string log = run(script, "7", (home / "cindrel").string(), {"--item-locator", dir / "requests"});
    EXPECT_NE(log.find("CItemLocatorChannel: posted \"WorkshopYard.LANTERN\""), std::string::npos) << log;
    EXPECT_EQ(tipsShown(log), (std::vector<std::string>{"items_list", "use_hints", "clock", "inventory"}));
    const std::vector<std::string> expected{
        "ClockShop", "WorkshopYard", "4>5", "5>15", "15>5", "5>15", "15>5", "5>15", "15>5", "5>15", "15>5", "5>23"};
    EXPECT_EQ(frameSteps(log), expected);

    // The lantern (40 x 56 at 560, 430 on the screen) in an outline of pure blue; no such blue
    // anywhere else in the yard.
    const Shot yard = shot(2);
    ASSERT_TRUE(yard.whole());
    int outline = 0, elsewhere = 0;
    for (int y = 200; y < 600; ++y) {
        for (int x = 400; x < 800; ++x) {
            const auto c = yard.at(x, y);
            if (c[2] < 230 || c[0] > 30 || c[1] > 30)
                continue;
            (x >= 550 && x < 612 && y >= 420 && y < 496 ? outline : elsewhere) += 1;
        }
    }
    EXPECT_GT(outline, 150);
    EXPECT_EQ(elsewhere, 0);
}

// The shed in the yard is too dark to make out its workbench until the yard's lantern is used on
// it; then the bench shows in the lantern's light, the lantern standing on it, its light over the
// back wall.
TEST_F(CindrelFrame, TheLanternUsedOnTheWorkbenchLightsTheShed)
{
    InputScript script;
    skipTheSplashScreens(script);                      // shots 0, 1
    script.type({kA, kN, kN, kEnter});
    clickAndWait(script, kMenuX, kPlayY, 150);
    closeTheWorkshopsTips(script);
    // The loupe onto the ledger opens the yard; by the map and the old town's inset to the yard.
    clickAndWait(script, 888, 638, 150);
    clickAndWait(script, 512, 470, 30);
    closeTheTipBalloon(script, kTipX, kTipY);
    clickAndWait(script, 134, 720, 10);
    clickAndWait(script, 578, 554, 30);
    clickAndWait(script, kMapX, kMapY, 30);
    closeTheTipBalloon(script, 300, 300);
    clickAndWait(script, 435, 668, 30);
    clickAndWait(script, 602, 278, 30);
    // The lantern into the strip, the shed by its door; the lantern from the strip onto the bench.
    clickAndWait(script, 580, 458, 120);
    clickAndWait(script, 318, 388, 30);
    script.screenshot(300, 300);                       // 2: the shed in the dark
    clickAndWait(script, 134, 720, 10);
    clickAndWait(script, 739, 392, 60);
    script.screenshot(300, 300);                       // 3: the shed in the lantern's light
    quitWithSaving(script);
    clickAndWait(script, kMenuX, kExitY, 30);
    const std::string log = run(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("Cannot find"), std::string::npos) << log;

    const Shot dark = shot(2), lit = shot(3);
    ASSERT_TRUE(dark.whole());
    ASSERT_TRUE(lit.whole());
    // The back wall above the bench (the shed fills the play area from x 179) and the bench.
    EXPECT_GT(lit.brightness(560, 230, 900, 370), 1.5 * dark.brightness(560, 230, 900, 370));
    EXPECT_GT(lit.brightness(620, 380, 860, 400), 1.5 * dark.brightness(620, 380, 860, 400));
}

} // namespace
