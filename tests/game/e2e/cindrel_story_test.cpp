// The demo game's story played through, replayed headless from recorded input at a fixed frame
// time: "The Stopped Clock" from its first message, through Dr. Orvek's search of the workshop,
// the yard (and the bonus round its loft brings onto the map) and the cuckoo clock, the telephone call that hands the case to Mira, the lamplighter
// and midnight's comic pages, to the clockmaker's return and the case's end; then "Ashes at Wren
// Lane" from its first message through the rest of the parlour's notepad to the letter the fire
// spared, its last step (its map, which midnight's jump did
// not shut for this case, taking Dr. Orvek from the parlour to the parlour by the village's
// inset), and the credits. Checked by the
// story events the log shows fired, against the events of each case's data; the tutorial tips
// that came up on the way (each closed); the investigations and the credits that followed; the
// save written at the end; and the screenshots of the call, the comic page, the clock and the
// panel after the change of personage, the notepad as the case closes, and of the pictures that
// show what they stand for (the shop window, the cuckoo's dial and bird before and at midnight,
// a clue, the albums, both comic pages, the case-won banner). On the way the player clicks about
// on the workshop's wall and gets the warning that costs the clock its seconds, and, once the
// cuckoo clock is searched, opens both albums, each with the help on its page at its first visit.
// The same story in two sittings: quit to the main menu after the ledger, the program started
// again, Play continues from the save to the credits; both saves checked. After the credits
// another player's new game finds the map open, which midnight had shut for the first.
#include "cindrel_session.h"
#include "saved_record.h"
#include "spygame/base/save_container.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>
#include <filesystem>
#include <regex>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace game_testing;
using game_testing::RawRecord;
using game_testing::withCount;
using testing_support::InputScript;

// The frame time of the session: a whole story takes fewer frames at it than at the usual one.
constexpr double kFrameTime = 0.05;
constexpr const char* kFrameTimeText = "0.05";

int framesOf(double seconds) { return static_cast<int>(std::lround(seconds / kFrameTime)); }

// The story as the log tells it, in order: "Load <case>" for "Load investigation: <case>",
// "<name> (<class>)" for "CInvestigation. Event '<name>' (<class>)", and "credits" when the game
// goes over to the credits ("CGame. State 12 -> 11").
std::vector<std::string> storySteps(const std::string& log)
{
    static const std::regex line(
        R"(\t(?:Load investigation: (\S+)|CInvestigation\. Event '([^']*)' \(([^)]*)\)|(CGame\. State 12 -> 11))\n)");
    std::vector<std::string> steps;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        if ((*it)[1].matched)
            steps.push_back("Load " + (*it)[1].str());
        else if ((*it)[2].matched)
            steps.push_back((*it)[2].str() + " (" + (*it)[3].str() + ")");
        else
            steps.push_back("credits");
    }
    return steps;
}

// The events a case's "_events.ini" in the build's game data declares, in file order, as
// "<name> (<class>)": the section's name is the class.
std::vector<std::string> declaredEvents(const std::string& investigation)
{
    const fs::path file = fs::path(CINDREL).parent_path() / "GameData/_Investigations" / investigation / "_events.ini";
    const std::string text = testing_support::readFile(file).value_or("");
    static const std::regex entry(R"(^\[(\w+)\]|^EventName\s*=\s*(\S+))", std::regex::multiline);
    std::vector<std::string> events;
    std::string section;
    for (std::sregex_iterator it(text.begin(), text.end(), entry), end; it != end; ++it) {
        if ((*it)[1].matched)
            section = (*it)[1].str();
        else
            events.push_back((*it)[2].str() + " (" + section + ")");
    }
    return events;
}

// Pixels of the rectangle within 12 of the colour in each channel.
int pixelsOf(const Shot& shot, std::array<int, 3> colour, int left, int top, int right, int bottom)
{
    const auto near = [](int a, int b) { return std::abs(a - b) <= 12; };
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const auto c = shot.at(x, y);
            if (near(c[0], colour[0]) && near(c[1], colour[1]) && near(c[2], colour[2]))
                ++n;
        }
    }
    return n;
}

// Pixels of the rectangle darker than the brightness given (r + g + b below it): ink.
int inkOf(const Shot& shot, int below, int left, int top, int right, int bottom)
{
    int n = 0;
    for (int y = top; y < bottom; ++y) {
        for (int x = left; x < right; ++x) {
            const auto c = shot.at(x, y);
            n += c[0] + c[1] + c[2] < below ? 1 : 0;
        }
    }
    return n;
}

class CindrelStory : public CindrelSession {
protected:
    // The panel's buttons; the message panel's close button; the buttons of the pick dialog,
    // the evidence dialog, the card dialog, the screw's clue dialog, the search's and the
    // location's finish, the phone call, the identification, the event for an item, and the
    // comic player's Next and Finish.
    static constexpr int kBackX = 34, kBackY = 542, kMapX = 89, kMapY = 596, kContinueX = 89, kContinueY = 243;
    static constexpr int kStripCell3X = 134, kStripY = 720, kMessageCloseX = 788, kMessageCloseY = 624;
    static constexpr int kPickX = 512, kPickY = 470, kEvidenceX = 512, kEvidenceY = 224, kCardX = 512, kCardY = 432;
    static constexpr int kClueX = 406, kClueY = 180;
    // The panel's bonus button and the Yes of its confirmation.
    static constexpr int kBonusX = 89, kBonusY = 211, kBonusYesX = 422, kBonusYesY = 440;
    // The panel's album buttons; the help window's OK; a bare spot of the workshop's wall; the
    // misclick warning's OK.
    static constexpr int kCluesX = 34, kCluesY = 650, kEvidencesX = 89, kEvidencesY = 650, kHelpOkX = 512, kHelpOkY = 618;
    static constexpr int kWallX = 520, kWallY = 60, kWarningOkX = 512, kWarningOkY = 440;
    // On the location map (at the play area's left edge), the village's badge and, in its inset,
    // the parlour's.
    static constexpr int kVillageX = 179 + 728, kVillageY = 82, kVillageParlourX = 179 + 220, kVillageParlourY = 408;
    static constexpr int kFinishX = 512, kFinishY = 440, kCallX = 512, kCallY = 520, kIdentX = 612, kIdentY = 494;
    static constexpr int kForItemX = 602, kForItemY = 474, kComicX = 930, kComicY = 728;
    // The clock's text on the panel; Orvek's and Mira's portraits there.
    static constexpr int kTextLeft = 114, kTextTop = 518, kTextRight = 176, kTextBottom = 566;
    static constexpr int kClockLeft = 65, kClockTop = 518, kClockRight = 113, kClockBottom = 566;
    static constexpr int kPortraitLeft = 43, kPortraitTop = 52, kPortraitRight = 135, kPortraitBottom = 168;
    // The band of Orvek's hat and Mira's collar in their portraits.
    static constexpr std::array<int, 3> kHatBand{120, 30, 30}, kCollar{40, 96, 104};

    // The frames a screenshot takes, the cursor staying where it is: a screenshot taken in place
    // of as many frames of waiting leaves the session's timing as it was.
    static constexpr int kShotFrames = 8;

    // A click, then the seconds of play that what it started takes.
    static void clickAndWait(InputScript& script, int x, int y, double seconds)
    {
        script.click(x, y);
        script.stay(x, y, framesOf(seconds));
    }

    // Play, the workshop's tips, clicking about and its warning, the loupe read on the ledger;
    // the game goes on in the workshop.
    static void playToTheLedger(InputScript& script)
    {
        // 1. The workshop: the opening message shows, the tutorial tips come up one by one and are
        // closed, and the clock runs.
        clickAndWait(script, kMenuX, kPlayY, 1.6);
        closeTheWorkshopsTips(script);
        script.screenshot(300, 300);                                   // 2: Orvek in the workshop
        // Clicking about: clicks on the bare wall, three of them within the counting's 1.1 s
        // (five clicks 0.15 s apart hold three in one, wherever its count starts), cost the clock
        // its seconds, the first time with the warning's dialog, closed.
        for (int i = 0; i < 5; ++i)
            script.click(kWallX, kWallY);
        script.stay(kWallX, kWallY, framesOf(0.6));
        script.screenshot(300, 300);                                   // 3: the warning
        clickAndWait(script, kWarningOkX, kWarningOkY, 0.6);
        // 2. The loupe, its word in the pick dialog; the tip balloon at the ledger, closed.
        clickAndWait(script, 888, 638, 3.4);
        script.screenshot(300, 300);                                   // 4: the pick dialog
        clickAndWait(script, kPickX, kPickY, 1.0);
        clickAndWait(script, 821, 503, 0.8);
        // 3. The loupe from the strip onto the ledger: read, and the bonus.
        clickAndWait(script, kStripCell3X, kStripY, 0.2);
        clickAndWait(script, 578, 554, 0.8);
    }
    // The rose garden behind the parlour's garden door: the spray taken from the table, then the
    // five bushes, which stand at random along the bed, sprayed row by row across the garden at
    // the height their buds stand at before each spray (a bush grows a section a spray, then
    // blooms); a sweep sprays only the bushes ready at that height, and three rounds leave none
    // behind. The bloom's light and the vase, then the story's message, closed; back to the
    // parlour. The sweeps go on after the garden has bloomed, when a tap is a plain click: along
    // the wall they pass by the back gate (screen x 740 to 818), tapping either side of it, and
    // by the overgrown wicket, either of which would lead out of the garden.
    static void playTheGarden(InputScript& script)
    {
        clickAndWait(script, 838, 370, 1.6);
        clickAndWait(script, 961, 625, 0.4);
        for (int round = 0; round < 3; ++round) {
            for (const int y : {660, 580, 480, 370}) {
                const std::vector<int> across = y == 370 ? std::vector<int>{300, 380, 460, 540, 620, 700, 738, 826}
                                                         : std::vector<int>{300, 380, 460, 540, 620, 700, 780, 860};
                for (const int x : across)
                    script.tap(x, y);
                script.stay(900, 200, 40);
                if (round == 0 && y == 480)
                    script.screenshot(900, 200);                       // 22: the garden growing
            }
        }
        script.stay(900, 200, 40);
        script.screenshot(900, 200);                                   // 23: the garden in bloom
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        clickAndWait(script, 227, 740, 1.6);
    }

    // From the workshop after the ledger to the credits and Exit; withGarden: the rose garden is
    // played before the letter; with more, what it appends is played in the main menu after the
    // credits, before Exit.
    static void playOnToTheCredits(InputScript& script, bool withGarden = false, void (*more)(InputScript&) = nullptr)
    {
        // 4. By the map (its tutorial tip at the place it suggests, closed) and the old town's inset
        // to the yard; the lantern taken.
        clickAndWait(script, kMapX, kMapY, 0.6);
        closeTheTipBalloon(script, 300, 300);
        clickAndWait(script, 435, 668, 0.6);
        clickAndWait(script, 602, 278, 0.6);
        clickAndWait(script, 580, 458, 3.2);
        // 5. The loft close up, its message tube in the evidence dialog.
        clickAndWait(script, 854, 206, 0.6);
        clickAndWait(script, 597, 426, 2.4);
        script.screenshot(300, 300);                                   // 5: the evidence dialog
        clickAndWait(script, kEvidenceX, kEvidenceY, 0.6);
        // 6. Back in the yard its search is over: old Fenn the lamplighter takes back his
        // lantern, which never lit the shed (his dialog's Continue); the yard's dialog, then the
        // map, where the tube has brought the bonus round: its tip, closed. The panel's bonus
        // button and Yes play it: its hints and minutes on the message panel, closed.
        clickAndWait(script, kBackX, kBackY, 1.0);
        clickAndWait(script, kIdentX, kIdentY, 1.0);
        clickAndWait(script, kFinishX, kFinishY, 1.0);
        closeTheTipBalloon(script, 300, 300);
        clickAndWait(script, kBonusX, kBonusY, 0.6);
        clickAndWait(script, kBonusYesX, kBonusYesY, 1.2);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        // 7. The workshop (the inset closed first); the oil can onto the cuckoo clock, which then
        // opens close; its message closed.
        clickAndWait(script, 818, 228, 0.6);
        clickAndWait(script, 427, 300, 0.6);
        clickAndWait(script, 994, 584, 0.2);
        clickAndWait(script, 942, 152, 1.2);
        clickAndWait(script, 942, 152, 0.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        script.screenshot(300, 300);                                   // 6: Orvek's longest list
        // 8. The bird's door, the note behind it in the card dialog; the card album's tutorial tip,
        // and the door's message, closed.
        clickAndWait(script, 602, 288, 1.2);
        clickAndWait(script, 602, 282, 2.8);
        script.screenshot(300, 300);                                   // 7: the card dialog
        clickAndWait(script, kCardX, kCardY, 0.6);
        closeTheTips(script, {"card_room_intro"});
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        // 9. The screw and the feather on the ledge (shuffled there at the start: with seed 7 and
        // this session's frames, here), each shown as a clue with its docket's words. Then the
        // three lines of the find list drawn at the start: the silver coin, the three speckled
        // eggs, the matchbox. The search of the cuckoo clock is over; with the pigeon's message
        // known, the screw's docket is read anew, and the message panel says so: closed. The
        // screw is the evidence album's first docket: the album's tutorial tip comes up after its
        // clue, and is closed.
        clickAndWait(script, 581, 622, 2.8);
        script.screenshot(300, 300);                                   // 8: the clue dialog, the screw's
        clickAndWait(script, kClueX, kClueY, 0.6);
        closeTheTips(script, {"evidence_room_intro"});
        clickAndWait(script, 452, 608, 2.8);
        clickAndWait(script, kClueX, kClueY, 0.6);
        clickAndWait(script, 802, 492, 0.4);
        for (const auto& [x, y] : {std::pair{517, 131}, std::pair{737, 390}, std::pair{897, 598}})
            clickAndWait(script, x, y, 0.4);
        clickAndWait(script, 847, 595, 2.6);
        clickAndWait(script, kFinishX, kFinishY, 1.0);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        // 9b. Both albums hold something now. The Clues button: the card album, whose first visit
        // brings the help on the clue page; OK; the album's tip at its card, closed. From there
        // the Evidences button: the evidence album, the help on its page; OK; its two tips (a
        // place button, a docket), closed. Back to the cuckoo clock.
        clickAndWait(script, kCluesX, kCluesY, 1.0);
        script.screenshot(300, 300);                               // 9: the help on the clue page
        clickAndWait(script, kHelpOkX, kHelpOkY, 0.6);
        closeTheTipBalloon(script, 300, 300);
        script.screenshot(300, 300);                               // 10: the card album
        clickAndWait(script, kEvidencesX, kEvidencesY, 1.0);
        script.screenshot(300, 300);                               // 11: the help on the evidence page
        clickAndWait(script, kHelpOkX, kHelpOkY, 0.6);
        closeTheTipBalloon(script, 300, 300);
        closeTheTipBalloon(script, 300, 300);
        script.screenshot(300, 300);                               // 12: the evidence album
        clickAndWait(script, kBackX, kBackY, 1.0);
        // 10. Back out in the workshop the telephone rings: Orvek hands the case to Mira.
        clickAndWait(script, kBackX, kBackY, 1.2);
        script.screenshot(300, 300);                                   // 13: the call
        clickAndWait(script, kCallX, kCallY, 1.2);
        script.screenshot(300, 300);                                   // 14: Mira in the workshop
        // 11. Her message closed, the lamplighter knows the crank; then the panel's Continue.
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 1.2);
        clickAndWait(script, kIdentX, kIdentY, 1.2);
        // 12. Continue: midnight, in two comic pages.
        clickAndWait(script, kContinueX, kContinueY, 1.2);
        script.screenshot(300, 300);                                   // 15: the comic's first page
        script.click(kComicX, kComicY);
        script.stay(kComicX, kComicY, framesOf(2.0) - kShotFrames);
        script.screenshot(kComicX, kComicY);                           // 16: the comic's second page
        clickAndWait(script, kComicX, kComicY, 1.6);
        // 13. The cuckoo calls midnight, close up; back out, the clockmaker is home.
        script.screenshot(300, 300);                                   // 17: the cuckoo clock
        script.click(kBackX, kBackY);
        script.stay(kBackX, kBackY, framesOf(1.2) - kShotFrames);
        script.screenshot(kBackX, kBackY);                             // 18: the clockmaker home
        // 14. His word closed, Mira's task says the case is closed; the shop is open again; the
        // case is won and closed, and the next one begins.
        script.click(kForItemX, kForItemY);
        script.stay(kForItemX, kForItemY, framesOf(1.2) - kShotFrames);
        script.screenshot(kForItemX, kForItemY);                       // 19: the shop open again
        // The banner of the case won, held at its full size a few seconds after the click.
        script.click(kFinishX, kFinishY);
        script.stay(kFinishX, kFinishY, framesOf(4.0));
        script.screenshot(kFinishX, kFinishY);                         // 20: the banner
        script.stay(kFinishX, kFinishY, framesOf(8.2) - framesOf(4.0) - kShotFrames);
        // The parlour brings the one tutorial tip of the first case that has a second case to come
        // up in and fits here: the Hints button, closed.
        closeTheTips(script, {"use_hints"});
        script.screenshot(300, 300);                                   // 21: the parlour
        // Midnight shut the first case's map; this case's is open: the Map button, the map's tip
        // at the village's badge (its second and last level), closed; the badge opens the
        // village's inset, whose parlour takes Dr. Orvek back.
        clickAndWait(script, kMapX, kMapY, 0.6);
        closeTheTipBalloon(script, 300, 300);
        clickAndWait(script, kVillageX, kVillageY, 0.6);
        clickAndWait(script, kVillageParlourX, kVillageParlourY, 1.0);
        if (withGarden)
            playTheGarden(script);
        // Wren Lane: the rest of the parlour's notepad (the two teacups, the poker, the matchbox
        // looked at and its word closed), then the charred letter in the evidence dialog, what it
        // says on the message panel, closed; the case is won and closed: the credits, left for
        // the main menu past their first seconds, and Exit.
        playTheParloursNotepad(script);
        clickAndWait(script, 596, 526, 2.4);
        clickAndWait(script, kEvidenceX, kEvidenceY, 0.8);
        script.screenshot(300, 300);                                   // 22 (24): the parlour later
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 11.0);
        clickAndWait(script, 300, 300, 0.6);
        if (more)
            more(script);
        clickAndWait(script, kMenuX, kExitY, 0.6);
    }
    // The parlour's notepad but for the letter: the teacups on the mantelpiece and on the side
    // table, the poker by the fireplace; the case's first message closed, if it is still up over
    // the floor (else the click falls on the bare floor), and the matchbox there, whose word is
    // closed.
    static void playTheParloursNotepad(InputScript& script)
    {
        for (const auto& [x, y] : {std::pair{493, 226}, std::pair{957, 456}, std::pair{783, 440}})
            clickAndWait(script, x, y, 2.0);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
        clickAndWait(script, 411, 654, 1.0);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }
    // In "Ashes at Wren Lane", after midnight shut the first case's map, the Map button took the
    // player onto the map, and the village's parlour on it back into the parlour.
    static void expectWrenLanesMapOpen(const std::string& log)
    {
        const std::size_t wrenLane = log.find("\tLoad investigation: WrenLane\n");
        ASSERT_NE(wrenLane, std::string::npos) << log;
        const std::size_t map = log.find("\tCInvestigation. Room 'GlobalMap'\n", wrenLane);
        ASSERT_NE(map, std::string::npos) << log.substr(wrenLane);
        EXPECT_NE(log.find("\tCInvestigation. Room 'WrenParlour'\n", map), std::string::npos) << log.substr(wrenLane);
    }
    // In the main menu, another player: the profiles' list, a new profile "BOB", the list closed;
    // Play: a new game in the workshop, its tips closed (the screenshot after them the first of
    // those appended), then the map (its tip closed); quit with saving.
    static void anotherPlayersNewGame(InputScript& script)
    {
        constexpr int kChangeProfileX = 150, kChangeProfileY = 100, kNewProfileX = 422, kNewProfileY = 482;
        constexpr int kCloseListX = 512, kCloseListY = 542, kB = 0x30, kO = 0x18;
        clickAndWait(script, kChangeProfileX, kChangeProfileY, 0.6);
        clickAndWait(script, kNewProfileX, kNewProfileY, 0.6);
        script.type({kB, kO, kB, kEnter});
        script.stay(300, 300, framesOf(0.6));
        clickAndWait(script, kCloseListX, kCloseListY, 0.6);
        clickAndWait(script, kMenuX, kPlayY, 1.6);
        closeTheWorkshopsTips(script);
        script.screenshot(300, 300);
        clickAndWait(script, kMapX, kMapY, 0.6);
        closeTheTipBalloon(script, 300, 300);
        quitWithSaving(script);
    }
};

TEST_F(CindrelStory, TheStoppedClockToItsEndThenAshesAtWrenLaneToTheCredits)
{
    InputScript script;
    skipTheSplashScreens(script);                                  // shots 0, 1
    script.type({kA, kN, kN, kEnter});
    playToTheLedger(script);
    playOnToTheCredits(script, true);
    const std::string log = runAt(kFrameTimeText, script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find(kMapButtonOff), std::string::npos) << log;
    // Both cases' events read without a complaint, and every room, item and personage they
    // name is there.
    EXPECT_EQ(log.find("Event system:"), std::string::npos) << log;
    EXPECT_EQ(log.find("CSpyEventsManager::"), std::string::npos) << log;
    EXPECT_EQ(log.find("not exist"), std::string::npos) << log;

    // Every event of each case fired once, in the order of its file but for the first case's
    // bonus round, declared after its story and played on the map after the yard; the second
    // case loaded when the first closed, the credits when the second did.
    std::vector<std::string> expected{"Load StoppedClock"};
    const std::vector<std::string> story{"Opening (ShowMessage)", "LedgerTip (TipEvent)", "LedgerRead (EventBase)",
        "LedgerBonus (BonusEvent)", "LoftStars (MagicStarsChanger)", "TubeFound (EventBase)",
        "LoftStarsOff (MagicStarsChanger)", "FennsLantern (NpcItemIdent)", "YardDone (LocationFinish)",
        "CuckooDone (SearchFinish)",
        "ScrewReread (SwapEvidencesEvent)", "MiraTakesOver (ChangePersonages)", "CrankIdent (NpcItemIdent)",
        "MiraWaits (ChangePersonageInfo)", "ReadyForMidnight (ContinueEvent)", "Midnight (EventForComics)",
        "CuckooOut (EventForItem)", "CuckooAtMidnight (JumpToRoom)", "CuckooCalls (ShowMessage)",
        "ClockmakerHome (EventForItem)", "MiraDone (ChangePersonageInfo)", "ShopOpen (LocationFinish)",
        "CaseWon (InvestigationWin)", "CaseClosed (InvestigationClose)"};
    const std::vector<std::string> bonusRound{"BonusOffered (EventBase)", "BonusRound (BonusEvent)",
        "BonusRoundPlayed (ShowMessage)", "BonusRoundOver (ChangePersonageInfo)"};
    // The screw's docket read anew is told on the message panel: declared after the bonus round,
    // it follows the reading at once.
    const std::string told = "ScrewRereadTold (ShowMessage)";
    std::vector<std::string> stoppedClock = story;
    stoppedClock.insert(stoppedClock.end(), bonusRound.begin(), bonusRound.end());
    stoppedClock.push_back(told);
    std::vector<std::string> stoppedClockPlayed = story;
    stoppedClockPlayed.insert(std::find(stoppedClockPlayed.begin(), stoppedClockPlayed.end(), "CuckooDone (SearchFinish)"),
        bonusRound.begin(), bonusRound.end());
    stoppedClockPlayed.insert(
        std::find(stoppedClockPlayed.begin(), stoppedClockPlayed.end(), "ScrewReread (SwapEvidencesEvent)") + 1, told);
    const std::vector<std::string> wrenLane{"Opening (ShowMessage)", "LetterRead (ShowMessage)",
        "CaseWon (InvestigationWin)", "CaseClosed (InvestigationClose)", "GardenBloomed (ShowMessage)",
        "WordsFound (ShowMessage)", "TilesOpened (ShowMessage)", "InvitationRead (ShowMessage)",
        "MazeSolved (ShowMessage)", "BeetlesGone (ShowMessage)", "ShrineOpened (ShowMessage)",
        "ShedAshes (ShowMessage)", "LettersSorted (ShowMessage)", "TableLaid (ShowMessage)",
        "AtticTidied (ShowMessage)", "NoticesPinned (ShowMessage)", "ReportsPinned (ShowMessage)",
        "LinenHung (ShowMessage)", "CuckoosEmptied (ShowMessage)", "FirefliesCaught (ShowMessage)",
        "PinsPutBack (ShowMessage)", "BustsMended (ShowMessage)", "ChimneyStopped (ShowMessage)",
        "CatMended (ShowMessage)", "FaxReceived (ShowMessage)", "NotesStruck (ShowMessage)",
        "PillarBoxOpened (ShowMessage)", "WicketOpened (ShowMessage)", "BookRubbed (ShowMessage)",
        "FountainRuns (ShowMessage)", "CoffeeMade (ShowMessage)", "BluebirdCaught (ShowMessage)",
        "BirdsFed (ShowMessage)", "PlatesHung (ShowMessage)",
        "WindowMended (ShowMessage)",
        "HedgeCleared (ShowMessage)",
        "PortraitUncovered (ShowMessage)",
        "HotHouseTended (ShowMessage)",
        "SealFound (ShowMessage)",
        "FlowersBack (ShowMessage)",
        "NotepadDone (EventForItem)"};
    EXPECT_EQ(declaredEvents("StoppedClock"), stoppedClock);
    EXPECT_EQ(declaredEvents("WrenLane"), wrenLane);
    expected.insert(expected.end(), stoppedClockPlayed.begin(), stoppedClockPlayed.end());
    expected.push_back("Load WrenLane");
    // The garden, an aside of the case, bloomed before the letter was read; the rest of the
    // parlour's notepad done, the letter came free.
    expected.insert(expected.end(), {"Opening (ShowMessage)", "GardenBloomed (ShowMessage)", "NotepadDone (EventForItem)",
                                        "LetterRead (ShowMessage)", "CaseWon (InvestigationWin)",
                                        "CaseClosed (InvestigationClose)"});
    expected.push_back("credits");
    EXPECT_EQ(storySteps(log), expected) << log;
    // The credits left for the main menu by the click past their first seconds, then Exit.
    const std::size_t menu = log.find("\tCGame. State 11 -> 7\n");
    EXPECT_NE(menu, std::string::npos) << log;
    EXPECT_NE(log.find("\tCGame. State 7 -> 13\n", menu), std::string::npos) << log;
    // The tutorial tips, each once where it first fits: the workshop's, the map's, the bonus
    // round's once the tube brought it, the card album's and the evidence album's as each gets
    // its first card and docket; in the second case only those of them that may come up in two
    // cases: the Hints button's, which fits in the parlour, and the map's at its first entry.
    std::vector<std::string> tips = kWorkshopTips;
    tips.insert(tips.end(), {"global_map", "bonus_room", "card_room_intro", "evidence_room_intro",
        "card_room_click_card", "evidence_room_click_room", "evidence_room_click_clue", "use_hints", "global_map"});
    EXPECT_EQ(tipsShown(log), tips);

    // The save written as the last case closed: no case left; that case's events, its own four,
    // the garden and the notepad done (the last in the file) fired, the puzzle rooms' asides not,
    // the last of the four the current one;
    // and its record, whose clock (after the investigation's own fields: total, warning,
    // remaining) ran down from its ten minutes while the parlour was played.
    const fs::path save = user.parent_path().parent_path() / "Saved Games/Pellumbra/Cindrel/Cindrel_ann.save";
    SaveLoadSystem system;
    ASSERT_TRUE(system.BeginLoad(save.string(), 4735)) << log;
    RawRecord main("<SpyMain>"), events("SpyEventsManager : WrenLane"), investigation("Investigation : WrenLane");
    for (RawRecord* record : {&main, &events, &investigation})
        ASSERT_TRUE(system.LoadEntity(*record)) << record->GetKey();
    (void)system.Finish();
    aByteReader mainRecord(main.bytes.data(), main.bytes.size());
    std::string saved;
    ASSERT_TRUE(mainRecord.readString(saved));
    EXPECT_EQ(saved, "EndGame");
    // A flag per event of the case, the six that fired set, then the current event's index.
    std::string flags(wrenLane.size(), '\x00');
    std::fill_n(flags.begin(), 5, '\x01');
    flags.back() = '\x01';
    flags.append("\x03\x00\x00\x00", 4);
    EXPECT_EQ(events.bytes, withCount(static_cast<i32>(wrenLane.size()), flags));
    float total = 0, warning = 0, remaining = 0;
    ASSERT_TRUE(readSavedClock(investigation.bytes, total, warning, remaining));
    EXPECT_EQ(total, 600.0f);
    EXPECT_EQ(warning, 60.0f);
    EXPECT_LT(remaining, total - 1.0f);
    EXPECT_GT(remaining, total - 30.0f);
    // Its map was open to the end, whatever midnight shut in the case before: the map-enabled
    // flag after the state, the saved state and the map-return and current rooms' names.
    aByteReader record(investigation.bytes.data(), investigation.bytes.size());
    i32 state = 0;
    u8 mapEnabled = 0;
    ASSERT_TRUE(record.readI32(state) && record.readI32(state) && record.readString(saved) && record.readString(saved) &&
                record.readU8(mapEnabled));
    EXPECT_EQ(mapEnabled, 1);
    expectWrenLanesMapOpen(log);
    EXPECT_GT(mapButtonGold(shot(21)), 200) << "the Map button in the parlour";

    // Clicking about on the workshop's wall: the warning once, over the workshop, and play
    // again after its OK.
    EXPECT_NE(log.find("\tCInvestigation. State 5 -> 100\n"), std::string::npos) << log;
    EXPECT_NE(log.find("\tCInvestigation. State 100 -> 5\n"), std::string::npos) << log;
    const Shot warned = shot(3);
    ASSERT_TRUE(warned.whole());
    EXPECT_GT(warned.differing(shot(2), 310, 290, 720, 480), 20000);
    // The help on its two pages, each opened by its album's first visit: their titles and
    // pictures differ, and the frame stands over a darkened screen; the two albums: the card
    // album's green felt, the evidence album's board.
    const Shot clueHelp = shot(9), cardAlbum = shot(10), evidenceHelp = shot(11), evidenceAlbum = shot(12);
    for (const Shot* s : {&clueHelp, &cardAlbum, &evidenceHelp, &evidenceAlbum})
        ASSERT_TRUE(s->whole());
    EXPECT_GT(clueHelp.differing(evidenceHelp, 352, 130, 672, 360), 5000);
    EXPECT_LT(clueHelp.brightness(0, 240, 170, 500), 0.6 * shot(2).brightness(0, 240, 170, 500));
    EXPECT_GT(cardAlbum.differing(evidenceAlbum, 200, 200, 1000, 700), 100000);
    const Shot workshop = shot(2), call = shot(13), mira = shot(14), comic = shot(15), cuckoo = shot(17),
               parlour = shot(21), growing = shot(22), bloom = shot(23), later = shot(24);
    // The pick, evidence, card and clue dialogs and Orvek's longest find list, for a person to
    // look at (their layout and bodies are checked where the scripts are read and drawn).
    for (int n : {4, 5, 6, 7, 8})
        ASSERT_TRUE(shot(n).whole()) << n;
    for (const Shot* s : {&workshop, &call, &mira, &comic, &cuckoo, &parlour, &growing, &bloom, &later})
        ASSERT_TRUE(s->whole());
    // The rose garden: its bushes growing along the bed, a picture all of its own; then in
    // bloom, the sunlight with its ribbon over the wall and the roses in a vase on the table.
    EXPECT_GT(growing.differing(parlour, 180, 0, 1024, 768), 200000);
    EXPECT_GT(bloom.differing(growing, 380, 70, 820, 150), 10000);
    EXPECT_GT(bloom.differing(growing, 922, 535, 1000, 650), 1000);
    // The phone call: Orvek's portrait on the left (his hat's band), Mira's on the right (her
    // collar), the panel behind the call darkened.
    EXPECT_GT(pixelsOf(call, kHatBand, 200, 110, 360, 310), 150);
    EXPECT_GT(pixelsOf(call, kCollar, 665, 110, 825, 310), 150);
    EXPECT_EQ(pixelsOf(call, kHatBand, kPortraitLeft, kPortraitTop, kPortraitRight, kPortraitBottom), 0);
    EXPECT_LT(call.brightness(0, 240, 170, 500), 0.6 * workshop.brightness(0, 240, 170, 500));
    // Its Continue stands in its frame under the text, the light ink of its caption there, and
    // nothing of it hangs below the frame's foot over the room.
    constexpr std::array<int, 3> kDialogInk{244, 230, 200};
    EXPECT_GT(pixelsOf(call, kDialogInk, 450, 505, 575, 535), 100);
    EXPECT_EQ(pixelsOf(call, kDialogInk, 442, 566, 582, 600), 0);
    // The panel's portrait (drawn at three quarters of its picture's size): Orvek's before the
    // call, Mira's after it; her name under it.
    EXPECT_GT(pixelsOf(workshop, kHatBand, kPortraitLeft, kPortraitTop, kPortraitRight, kPortraitBottom), 50);
    EXPECT_EQ(pixelsOf(workshop, kCollar, kPortraitLeft, kPortraitTop, kPortraitRight, kPortraitBottom), 0);
    EXPECT_EQ(pixelsOf(mira, kHatBand, kPortraitLeft, kPortraitTop, kPortraitRight, kPortraitBottom), 0);
    EXPECT_GT(pixelsOf(mira, kCollar, kPortraitLeft, kPortraitTop, kPortraitRight, kPortraitBottom), 100);
    EXPECT_GT(mira.differing(workshop, 40, 172, 140, 194), 50);
    // The comic's first page fills the screen: its pale margin where the panel was, the night
    // sky over the town in its first picture, the moon in it.
    EXPECT_GT(comic.brightness(0, 0, 20, 768), 600.0);
    EXPECT_LT(workshop.brightness(0, 0, 20, 768), 300.0);
    const auto sky = comic.at(300, 100), moon = comic.at(200, 110);
    EXPECT_GT(sky[2], sky[0] + 20);
    EXPECT_LT(sky[0] + sky[1] + sky[2], 150);
    EXPECT_GT(moon[0] + moon[1] + moon[2], 650);
    // The clock: in the workshop and the parlour, timed rooms, its text shows the time left,
    // not the pause word that the untimed cuckoo clock shows; in the parlour the time shown
    // has changed a few seconds on.
    EXPECT_GT(workshop.differing(cuckoo, kTextLeft, kTextTop, kTextRight, kTextBottom), 50);
    EXPECT_GT(parlour.differing(cuckoo, kTextLeft, kTextTop, kTextRight, kTextBottom), 50);
    EXPECT_GT(later.differing(parlour, kTextLeft, kTextTop, kTextRight, kTextBottom), 20);
    // Its hands over its face: the minute hand has stepped on with those seconds.
    EXPECT_GT(later.differing(parlour, kClockLeft, kClockTop, kClockRight, kClockBottom), 5);

    // The pictures show what they stand for. The workshop's shop window, whole right of the
    // panel: clock faces on the shelves behind the glass.
    EXPECT_GT(pixelsOf(workshop, {238, 230, 206}, 268, 40, 428, 168), 800);
    // The cuckoo clock's way back whole right of the panel: the pale arrow on its plate, in
    // the close-up with Orvek's longest list.
    EXPECT_GT(pixelsOf(shot(6), {236, 220, 180}, 198, 528, 294, 576), 300);
    EXPECT_EQ(pixelsOf(shot(6), {236, 220, 180}, 180, 696, 212, 744), 0);
    // The cuckoo clock's dial: while Dr. Orvek searches it, its hands at a quarter past nine,
    // the minute hand dark along the three and the hour hand towards the nine; at midnight both
    // hands on the twelve, nothing dark along the three or the nine, and the bird out of its
    // opening on its perch, where before only the door and the dark showed.
    const Shot searched = shot(6);
    EXPECT_GT(inkOf(searched, 150, 615, 452, 670, 468), 100);
    EXPECT_GT(inkOf(searched, 150, 555, 440, 590, 470), 100);
    EXPECT_LT(inkOf(searched, 150, 596, 385, 609, 440), 100);
    EXPECT_GT(inkOf(cuckoo, 150, 596, 385, 609, 440), 300);
    EXPECT_LT(inkOf(cuckoo, 150, 615, 452, 670, 468), 20);
    EXPECT_LT(inkOf(cuckoo, 150, 555, 440, 590, 470), 20);
    EXPECT_EQ(pixelsOf(searched, {230, 200, 120}, 560, 250, 680, 340), 0);
    EXPECT_GT(pixelsOf(cuckoo, {230, 200, 120}, 560, 250, 680, 340), 1500);
    // The notepad as the case closes: under the clockmaker's word Mira's task is still her wait
    // for midnight; under the shop's last dialog it says the case is closed, in as many lines,
    // her list where it was under it.
    const Shot home = shot(18), closed = shot(19);
    for (const Shot* s : {&home, &closed})
        ASSERT_TRUE(s->whole());
    EXPECT_GT(closed.differing(home, 10, 360, 172, 396), 500);
    EXPECT_GT(inkOf(closed, 200, 10, 360, 172, 396), 300);
    EXPECT_EQ(closed.differing(home, 10, 396, 172, 505), 0);
    // The screw's clue: its name under its drawing in the dialog's picture.
    const Shot clue = shot(8), secondPage = shot(16), banner = shot(20);
    for (const Shot* s : {&clue, &secondPage, &banner})
        ASSERT_TRUE(s->whole());
    EXPECT_GT(inkOf(clue, 200, 400, 424, 625, 450), 300);
    EXPECT_GT(inkOf(clue, 400, 470, 250, 555, 400), 500) << "the screw drawn";
    // The albums: the hidden note's card names it; the evidence album's place button and its
    // two dockets name theirs.
    EXPECT_GT(inkOf(cardAlbum, 200, 785, 320, 920, 378), 300);
    // The card album fills the play area: its brass frame at both sides, the tab at its top
    // left right of the panel with its caption, and the close button at its top right.
    EXPECT_GT(pixelsOf(cardAlbum, {176, 140, 64}, 190, 300, 200, 500), 1000);
    EXPECT_GT(pixelsOf(cardAlbum, {176, 140, 64}, 1002, 300, 1012, 500), 1000);
    EXPECT_GT(pixelsOf(cardAlbum, {44, 32, 24}, 270, 50, 375, 80), 80) << "the tab's caption";
    EXPECT_GT(pixelsOf(cardAlbum, {70, 50, 34}, 936, 40, 984, 88), 50) << "the close button's cross";
    EXPECT_GT(inkOf(evidenceAlbum, 200, 494, 72, 589, 112), 300);
    EXPECT_GT(inkOf(evidenceAlbum, 200, 256, 340, 446, 372), 300);
    EXPECT_GT(inkOf(evidenceAlbum, 200, 507, 332, 697, 376), 300);
    // The evidence album fills the play area too: its dark frame at both sides, and the cuckoo
    // clock's place button right of the panel, the left end of its face clear and its name in
    // its middle.
    EXPECT_GT(pixelsOf(evidenceAlbum, {30, 22, 16}, 190, 300, 200, 500), 1000);
    EXPECT_GT(pixelsOf(evidenceAlbum, {30, 22, 16}, 1002, 300, 1012, 500), 1000);
    EXPECT_GT(pixelsOf(evidenceAlbum, {220, 200, 160}, 443, 68, 468, 116), 1100) << "the place button's left end";
    EXPECT_GT(pixelsOf(evidenceAlbum, {44, 32, 24}, 480, 70, 600, 114), 300) << "the place button's name";
    // Every balloon of the two comic pages holds its words: the bell's on the first, the
    // cuckoo's and the clockmaker's on the second.
    EXPECT_GT(inkOf(comic, 150, 795, 535, 955, 580), 300);
    EXPECT_GT(inkOf(secondPage, 150, 400, 108, 525, 156), 300);
    EXPECT_GT(inkOf(secondPage, 150, 725, 80, 805, 112), 200);
    // The banner of the case won: its words, printed in dark brown along the gold ribbon.
    EXPECT_GT(pixelsOf(banner, {72, 40, 16}, 370, 385, 655, 430), 800);
}

// The same story in two sittings: the player quits to the main menu in the workshop after the
// ledger (the game saved there, in the in-game menu's state, with the events fired so far) and
// leaves; the program is started again, Play continues from the save without the events or tips
// coming again, and the story goes on to the credits, saved as over. Then, in the same run,
// another player starts a new game: midnight's jump shut the map for the rest of the first
// player's case, and the new game begins with it open (the Map button on, and the map entered
// by it).
// A suite of its own, so that the two long sessions run side by side.
class CindrelSittings : public CindrelStory {};

TEST_F(CindrelSittings, QuitInTheWorkshopThenContinueToTheCredits)
{
    const fs::path save = user.parent_path().parent_path() / "Saved Games/Pellumbra/Cindrel/Cindrel_ann.save";
    const auto records = [&save](std::vector<RawRecord*> wanted) {
        SaveLoadSystem system;
        if (!system.BeginLoad(save.string(), 4735))
            return false;
        for (RawRecord* record : wanted) {
            if (!system.LoadEntity(*record))
                return false;
        }
        (void)system.Finish();
        return true;
    };
    const auto savedName = [](const RawRecord& main) {
        aByteReader in(main.bytes.data(), main.bytes.size());
        std::string name;
        return in.readString(name) ? name : std::string("?");
    };

    InputScript first;
    skipTheSplashScreens(first);
    first.type({kA, kN, kN, kEnter});
    playToTheLedger(first);
    quitWithSaving(first, true);
    clickAndWait(first, kMenuX, kExitY, 0.6);
    const std::string before = runAt(kFrameTimeText, first);
    EXPECT_EQ(before.find("Error"), std::string::npos) << before;
    EXPECT_EQ(before.find(kMapButtonOff), std::string::npos) << before;
    // The quit question over the in-game menu: its body hides the menu's buttons (Resume and
    // Options), whose brass captions would show through a see-through one.
    const Shot question = shot(5), pick = shot(4);
    ASSERT_TRUE(question.whole());
    ASSERT_TRUE(pick.whole());
    EXPECT_EQ(storySteps(before), (std::vector<std::string>{"Load StoppedClock", "Opening (ShowMessage)",
                                      "LedgerTip (TipEvent)", "LedgerRead (EventBase)", "LedgerBonus (BonusEvent)"}))
        << before;
    {
        // Saved at the quit: the case under way, its first four events fired (the fourth the
        // current one), the investigation in the in-game menu's state.
        RawRecord main("<SpyMain>"), events("SpyEventsManager : StoppedClock"),
            investigation("Investigation : StoppedClock");
        ASSERT_TRUE(records({&main, &events, &investigation})) << before;
        EXPECT_EQ(savedName(main), "StoppedClock");
        std::string fired(29, '\0');
        fired.replace(0, 4, "\x01\x01\x01\x01");
        fired.append(std::string_view("\x03\x00\x00\x00", 4));
        EXPECT_EQ(events.bytes, withCount(29, fired));
        ASSERT_GE(investigation.bytes.size(), 4u);
        i32 state = 0;
        std::memcpy(&state, investigation.bytes.data(), 4);
        EXPECT_EQ(state, 23);
    }

    InputScript second;
    skipTheSplashScreens(second);
    clickAndWait(second, kMenuX, kPlayY, 1.6);
    playOnToTheCredits(second, false, anotherPlayersNewGame);
    const std::string after = runAt(kFrameTimeText, second);
    EXPECT_EQ(after.find("Error"), std::string::npos) << after;
    EXPECT_EQ(after.find(kMapButtonOff), std::string::npos) << after;
    std::vector<std::string> expected{"Load StoppedClock", "LoftStars (MagicStarsChanger)", "TubeFound (EventBase)",
        "LoftStarsOff (MagicStarsChanger)", "FennsLantern (NpcItemIdent)", "YardDone (LocationFinish)",
        "BonusOffered (EventBase)",
        "BonusRound (BonusEvent)", "BonusRoundPlayed (ShowMessage)", "BonusRoundOver (ChangePersonageInfo)",
        "CuckooDone (SearchFinish)",
        "ScrewReread (SwapEvidencesEvent)", "ScrewRereadTold (ShowMessage)", "MiraTakesOver (ChangePersonages)",
        "CrankIdent (NpcItemIdent)",
        "MiraWaits (ChangePersonageInfo)", "ReadyForMidnight (ContinueEvent)", "Midnight (EventForComics)",
        "CuckooOut (EventForItem)", "CuckooAtMidnight (JumpToRoom)", "CuckooCalls (ShowMessage)",
        "ClockmakerHome (EventForItem)", "MiraDone (ChangePersonageInfo)", "ShopOpen (LocationFinish)",
        "CaseWon (InvestigationWin)", "CaseClosed (InvestigationClose)", "Load WrenLane",
        "Opening (ShowMessage)", "NotepadDone (EventForItem)", "LetterRead (ShowMessage)", "CaseWon (InvestigationWin)",
        "CaseClosed (InvestigationClose)", "credits", "Load StoppedClock", "Opening (ShowMessage)"};
    EXPECT_EQ(storySteps(after), expected) << after;
    expectWrenLanesMapOpen(after);
    // The workshop's tips were saved as shown: only the later ones come up; then the other
    // player's new game brings them all again, and the map's.
    std::vector<std::string> tips{"global_map", "bonus_room", "card_room_intro", "evidence_room_intro",
        "card_room_click_card", "evidence_room_click_room", "evidence_room_click_clue", "use_hints", "global_map"};
    tips.insert(tips.end(), kWorkshopTips.begin(), kWorkshopTips.end());
    tips.push_back("global_map");
    EXPECT_EQ(tipsShown(after), tips);
    RawRecord main("<SpyMain>");
    ASSERT_TRUE(records({&main})) << after;
    EXPECT_EQ(savedName(main), "EndGame");
    // Midnight's jump into the cuckoo clock shut the map for the rest of that case; the other
    // player's new game starts with it open: the Map button on in the workshop, and the map
    // entered by it.
    const std::size_t bobs = after.rfind("\tLoad investigation: StoppedClock\n");
    ASSERT_NE(bobs, std::string::npos);
    EXPECT_NE(after.find("\tCInvestigation. Room 'GlobalMap'\n", bobs), std::string::npos) << after.substr(bobs);
    // The run's last screenshot, the new game's workshop.
    static const std::regex saved(R"(Screenshot saved: \S*ScreenShot(\d+)\.bmp)");
    const std::vector<std::string> shots = loggedNames(after, saved);
    ASSERT_FALSE(shots.empty());
    const Shot bobsWorkshop = shot(std::stoi(shots.back()));
    ASSERT_TRUE(bobsWorkshop.whole());
    EXPECT_GT(mapButtonGold(bobsWorkshop), 200);
}

} // namespace
