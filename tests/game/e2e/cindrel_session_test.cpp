// A player's first two sessions of the game program on the demo data, replayed headless from
// recorded input at a fixed frame time. The first: the splash screens, each cut short with
// Space; the loading; the main menu with the profile creation of a first start, where the
// player types a name; the options, where the music is turned up and applied; the credits,
// left with a click; Help, whose window shows how to play until its OK; Exit. The second start
// finds the player's
// profile with the music level chosen, shown by the options dialog. A third player's session
// plays: Play goes through the loading screen into the first investigation, the in-game menu
// quits with saving, and Play again continues without loading. A fourth works Dr. Orvek's
// inventory strip in the workshop and uses the brass key from it on the drawer, then continues.
// Another leaves help and the quit confirmation with Escape, and takes the key from under a
// pointer that rested on it while a pick came into the strip.
// Checked by the log of the screens the game went through, the profiles and save files and the
// screenshots.
#include "cindrel_session.h"
#include "saved_record.h"
#include "spygame/base/profiles.h"
#include "spygame/base/save_container.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstdlib>
#include <filesystem>
#include <optional>
#include <regex>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using namespace game_testing;  // the sessions' fixture, the keys and the main menu's buttons
using testing_support::InputScript;
using testing_support::readFile;

// The options dialog's music slider (its knob 20 pixels wide slides over 220 of the groove's
// 240) and buttons, in the demo's scripts.
constexpr int kGrooveLeft = 292 + 170, kSliderY = 174 + 170 + 16, kKnobTravel = 220;
constexpr int kApplyX = 292 + 24 + 94, kCancelX = 292 + 228 + 94, kDialogButtonY = 174 + 330 + 22;
// The profile's music level at first, and the level the player drags it to.
constexpr float kFirstMusic = 0.3f, kChosenMusic = 0.8f;
// The rectangle of the menu's buttons, and of the options dialog's music slider.
constexpr int kButtonsLeft = 600, kButtonsTop = 324, kButtonsRight = 856, kButtonsBottom = 612;
constexpr int kSliderLeft = kGrooveLeft, kSliderRight = kGrooveLeft + 240, kSliderBottom = kSliderY + 16;

int knobCentre(float level) { return kGrooveLeft + static_cast<int>(level * kKnobTravel) + 10; }

// The help window's OK, and the top-left of its first page's picture, in the demo's scripts; a
// few pixels of that picture (x, y inside it): the wall of the room, the notepad's paper and the
// brass rim of the clock on the panel's column (the column's dark wood is too near the night
// sky behind it to tell the two apart).
constexpr int kHelpOkX = 192 + 250 + 70, kHelpOkY = 590 + 8 + 20;
constexpr int kHelpPictureX = 192 + 190, kHelpPictureY = 114 + 76;
struct HelpPixel {
    int x, y;
    std::array<int, 3> rgb;
};
constexpr HelpPixel kHelpPixels[] = {{150, 10, {92, 70, 52}}, {20, 40, {238, 226, 196}}, {15, 86, {204, 162, 82}}};

// The lines "CGame. State a -> b" of a log, as "a>b", in order, with the seconds of the clock
// at which each came.
struct Transitions {
    std::vector<std::string> steps;
    std::vector<double> seconds;
};
Transitions transitions(const std::string& log)
{
    static const std::regex line(R"((\d\d):(\d\d):(\d\d\.\d\d\d)\tCGame\. State (\d+) -> (\d+)\n)");
    Transitions t;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it) {
        t.steps.push_back((*it)[4].str() + ">" + (*it)[5].str());
        t.seconds.push_back(std::stoi((*it)[1]) * 3600 + std::stoi((*it)[2]) * 60 + std::stod((*it)[3]));
    }
    return t;
}


TEST_F(CindrelSession, AFirstSessionThroughEveryMenuScreenAndTheChosenMusicLevelAfterARestart)
{
    InputScript first;
    skipTheSplashScreens(first);                      // shots 0, 1
    first.screenshot(512, 384);                       // 2: the menu under the profile creation
    first.type({kA, kN, kN, kEnter});
    first.screenshot(512, 384);                       // 3: the menu, the player's name shown
    first.click(kMenuX, kOptionsY);
    first.drag(knobCentre(kFirstMusic), kSliderY, knobCentre(kChosenMusic), 10);
    first.screenshot(20, 20);                         // 4: the options, the music turned up
    first.click(kApplyX, kDialogButtonY);
    first.click(kMenuX, kCreditsY);
    first.stay(20, 20, 90);
    first.screenshot(20, 20);                         // 5: the credits over the dimmed menu
    first.click(20, 20);
    first.screenshot(20, 20);                         // 6: the menu again
    first.click(kMenuX, kHelpY);
    first.stay(20, 20, 10);
    first.screenshot(20, 20);                         // 7: the help window over the dimmed menu
    first.click(kHelpOkX, kHelpOkY);
    first.screenshot(20, 20);                         // 8: the menu again
    first.click(kMenuX, kExitY);
    first.stay(20, 20, 30);  // never reached: Exit ends the run
    const std::string log = run(first);

    const Transitions t = transitions(log);
    const std::vector<std::string> expected = {"0>1", "1>3", "3>4", "4>5", "5>8", "8>7", "7>9", "9>7", "7>11", "11>7", "7>10", "10>7", "7>13"};
    EXPECT_EQ(t.steps, expected) << log;
    ASSERT_GE(t.seconds.size(), 2u);
    // Both splash screens cut short: played whole they last 7 s.
    EXPECT_LT(t.seconds[1], 5.0) << log;
    EXPECT_NE(log.find("\tCreated new profile \"ann\"\n"), std::string::npos) << log;
    // The help window found every widget it looks for.
    EXPECT_EQ(log.find("cHelpScreen"), std::string::npos) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // Every widget the pointer passed over showed the game's own arrow, none asked for it in vain.
    EXPECT_EQ(log.find("mouse cursor"), std::string::npos) << log;
    EXPECT_NE(log.find("\tox3k Engine stopped\n"), std::string::npos);

    // The profiles file holds the player, with the music level applied in the options.
    ProfilesManager profiles("Cindrel", user.string() + "/", dir / "saves/");
    ASSERT_TRUE(profiles.Load());
    ASSERT_EQ(profiles.Profiles().size(), 1u);
    EXPECT_EQ(profiles.Current().name, "ann");
    EXPECT_NEAR(profiles.Current().musicVolume, kChosenMusic, 0.02f);
    EXPECT_NEAR(profiles.Current().soundVolume, 0.75f, 1e-6f);

    std::vector<Shot> shots;
    for (int i = 0; i < 9; ++i) {
        shots.push_back(shot(i));
        ASSERT_TRUE(shots.back().whole()) << i;
    }
    // The splash screens show something over their black background.
    EXPECT_GT(shots[0].brightness(256, 192, 768, 576), 30.0);
    EXPECT_GT(shots[1].brightness(256, 192, 768, 576), 10.0);
    // The profile creation over the menu, then the menu alone: the buttons stand the same, the
    // panel in the middle has gone.
    EXPECT_GT(shots[2].differing(shots[3], 332, 284, 600, 484), 5000);
    // (Only the drifting fog and the waves' glints behind them differ.)
    constexpr int kButtonsArea = (kButtonsRight - kButtonsLeft) * (kButtonsBottom - kButtonsTop);
    EXPECT_LT(shots[3].differing(shots[6], kButtonsLeft, kButtonsTop, kButtonsRight, kButtonsBottom), kButtonsArea / 10);
    // The credits hide the buttons and dim the background.
    EXPECT_GT(shots[5].differing(shots[3], kButtonsLeft, kButtonsTop, kButtonsRight, kButtonsBottom), kButtonsArea / 2);
    // Help: the frame over the middle of the screen, with the picture of its first page, and
    // the menu around it dimmed; its OK takes it away and the menu is lit as before.
    const Shot& help = shots[7];
    const auto distance = [](const std::array<int, 3>& a, const std::array<int, 3>& b) {
        return std::abs(a[0] - b[0]) + std::abs(a[1] - b[1]) + std::abs(a[2] - b[2]);
    };
    for (const HelpPixel& p : kHelpPixels) {
        EXPECT_LE(distance(help.at(kHelpPictureX + p.x, kHelpPictureY + p.y), p.rgb), 8) << p.x << ", " << p.y;
        EXPECT_GT(distance(shots[8].at(kHelpPictureX + p.x, kHelpPictureY + p.y), p.rgb), 60) << p.x << ", " << p.y;
    }
    constexpr int kPictureArea = 260 * 170;
    const int pictureRight = kHelpPictureX + 260, pictureBottom = kHelpPictureY + 170;
    EXPECT_GT(help.differing(shots[6], kHelpPictureX, kHelpPictureY, pictureRight, pictureBottom), kPictureArea * 9 / 10);
    EXPECT_GT(shots[8].differing(help, kHelpPictureX, kHelpPictureY, pictureRight, pictureBottom), kPictureArea * 9 / 10);
    const double lit = shots[6].brightness(0, 0, 180, 768);
    EXPECT_LT(help.brightness(0, 0, 180, 768), lit * 0.6);
    EXPECT_NEAR(shots[8].brightness(0, 0, 180, 768), lit, lit * 0.1);

    // The second start: the same player, the music where it was left; the options show it.
    InputScript second;
    skipTheSplashScreens(second);                     // shots 9, 10
    second.click(kMenuX, kOptionsY);
    second.screenshot(20, 20);                        // 11: the options as the profile holds them
    second.click(kCancelX, kDialogButtonY);
    second.click(kMenuX, kExitY);
    second.stay(20, 20, 30);
    const std::string again = run(second);
    const Transitions t2 = transitions(again);
    const std::vector<std::string> expected2 = {"0>1", "1>3", "3>4", "4>5", "5>7", "7>9", "9>7", "7>13"};
    EXPECT_EQ(t2.steps, expected2) << again;
    EXPECT_TRUE(std::regex_search(again, std::regex("\tProfiles list\n[0-9:.]+\t\\* ann\n"))) << again;
    const Shot options = shot(11);
    ASSERT_TRUE(options.whole());
    // The slider as the player left it in the first session: its row of pixels at the knob's
    // bottom edge (the game draws its arrow where the pointer stands, away from the slider in
    // both shots).
    EXPECT_EQ(options.differing(shots[4], kSliderLeft, kSliderBottom - 4, kSliderRight, kSliderBottom), 0);
    ASSERT_TRUE(profiles.Load());
    EXPECT_NEAR(profiles.Current().musicVolume, kChosenMusic, 0.02f);
}

// A first start where the player types a name on a Russian layout, the last letters faster than
// the frames: the profile is made with the name as typed (Windows-1251 in the profiles file).
TEST_F(CindrelSession, ANameTypedOnAnotherLayoutBecomesTheProfile)
{
    InputScript script;
    skipTheSplashScreens(script);
    script.typeText(U"Алёна");
    testing_support::InputFrame fast{512, 384};
    for (const char32_t c : std::u32string(U" Жукова"))
        fast.events.push_back(testing_support::character(c));
    script.add(fast);
    script.type({kEnter});
    script.click(kMenuX, kExitY);
    script.stay(20, 20, 30);
    const std::string log = run(script);

    EXPECT_NE(log.find("\tCreated new profile \"Алёна Жукова\"\n"), std::string::npos) << log;
    EXPECT_EQ(transitions(log).steps.back(), "7>13") << log;
    ProfilesManager profiles("Cindrel", user.string() + "/", dir / "saves/");
    ASSERT_TRUE(profiles.Load());
    ASSERT_EQ(profiles.Profiles().size(), 1u);
    EXPECT_EQ(profiles.Current().name, "\xC0\xEB\xB8\xED\xE0 \xC6\xF3\xEA\xEE\xE2\xE0");
}

// A first start where the player types "Zoë Ann": Windows-1251, the profiles file's text, has no
// "ë", so the name box refuses it as it is typed. The box shows just what "Zo Ann" typed shows
// (screenshots 2 and 3, the second after the name is rubbed out and typed again without the
// letter), and that is the name the profile, the greeting (screenshot 4) and the save file's
// name take, with no "?" standing for the letter.
TEST_F(CindrelSession, ALetterTheProfilesFileCannotHoldIsRefusedAsItIsTyped)
{
    constexpr int kBackspace = 0x0E;
    // The name box's field in the demo's script.
    constexpr int kFieldLeft = 332 + 40, kFieldTop = 254 + 76, kFieldRight = kFieldLeft + 280, kFieldBottom = kFieldTop + 36;
    InputScript script;
    skipTheSplashScreens(script);
    script.typeText(U"Zoë Ann");
    script.screenshot(512, 384);  // 2
    script.type(std::vector<int>(7, kBackspace));
    script.typeText(U"Zo Ann");
    script.screenshot(512, 384);  // 3
    script.type({kEnter});
    script.stay(512, 384, 10);
    script.screenshot(512, 384);  // 4
    script.click(kMenuX, kExitY);
    script.stay(20, 20, 30);
    const std::string log = run(script);

    EXPECT_NE(log.find("\tCreated new profile \"Zo Ann\"\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Zo?"), std::string::npos) << log;
    ProfilesManager profiles("Cindrel", user.string() + "/", dir / "saves/");
    ASSERT_TRUE(profiles.Load());
    ASSERT_EQ(profiles.Profiles().size(), 1u);
    EXPECT_EQ(profiles.Current().name, "Zo Ann");
    EXPECT_EQ(fs::path(profiles.GetSaveFileName(profiles.Current())).filename(), "Cindrel_Zo+%20+Ann.save");
    const Shot typed = shot(2), retyped = shot(3), greeted = shot(4);
    ASSERT_TRUE(typed.whole() && retyped.whole() && greeted.whole());
    EXPECT_EQ(typed.differing(retyped, kFieldLeft, kFieldTop, kFieldRight, kFieldBottom), 0);
    EXPECT_GT(typed.differing(greeted, kFieldLeft, kFieldTop, kFieldRight, kFieldBottom), 0) << "the box closed";
}

// The running game's screens, "CSpyMain. State a -> b", as "a>b" in order.
std::vector<std::string> runningSteps(const std::string& log)
{
    static const std::regex line(R"(\tCSpyMain\. State (\d+) -> (\d+)\n)");
    std::vector<std::string> steps;
    for (std::sregex_iterator it(log.begin(), log.end(), line), end; it != end; ++it)
        steps.push_back((*it)[1].str() + ">" + (*it)[2].str());
    return steps;
}

// A player plays: Play shows the loading screen with the investigation's number and enters the
// first investigation's start room, whose tutorial tips the player closes one by one; the
// panel's Menu opens the in-game menu, whose exit quits with saving; Play again continues the
// same investigation without the loading screen, and without the tips shown already.
TEST_F(CindrelSession, PlayEntersTheFirstInvestigationAndAQuitWithSavingContinuesWithoutLoading)
{
    InputScript script;
    skipTheSplashScreens(script);                     // shots 0, 1
    script.type({kA, kN, kN, kEnter});
    script.click(kMenuX, kPlayY);
    // The loading screen shows for the few frames the investigation takes to load: Print Screen
    // at once, in the first of them.
    script.add({kMenuX, kPlayY, {{0xB7, true}}});
    script.add({kMenuX, kPlayY, {{0xB7, false}}});
    script.stay(512, 384, 150);
    closeTheWorkshopsTips(script);
    script.screenshot(512, 384);                      // 3: the start room
    quitWithSaving(script);
    script.screenshot(20, 20);                        // 4: the main menu again
    script.click(kMenuX, kPlayY);
    script.stay(512, 384, 20);
    script.screenshot(512, 384);                      // 5: the same room, continued
    quitWithSavingAndLeave(script);
    const std::string log = run(script);

    EXPECT_EQ(transitions(log).steps,
        (std::vector<std::string>{"0>1", "1>3", "3>4", "4>5", "5>8", "8>7", "7>12", "12>7", "7>12", "12>7", "7>13"}))
        << log;
    // The first Play loads behind the loading screen; the second finds the investigation loaded.
    EXPECT_EQ(runningSteps(log),
        (std::vector<std::string>{"0>1", "1>3", "3>5", "5>6", "6>8", "8>2", "2>9", "9>10", "10>12", "12>13", "13>16",
            "16>6", "6>8", "8>10", "10>12", "12>13", "13>16", "16>6", "6>1"}))
        << log;
    EXPECT_NE(log.find("\tLoad investigation: StoppedClock\n"), std::string::npos) << log;
    EXPECT_EQ(log.find("Load investigation:"), log.rfind("Load investigation:")) << log;
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // The workshop's tips came up once each, the continued game brought none again.
    EXPECT_EQ(tipsShown(log), kWorkshopTips) << log;

    // The save holds the investigation's name and, quit from the menu, its record in state 23.
    const std::string save = (folders.user().parent_path().parent_path() / "Saved Games/Pellumbra/Cindrel/Cindrel_ann.save").string();
    SaveLoadSystem system;
    ASSERT_TRUE(system.BeginLoad(save, 4735)) << log;
    const std::vector<std::string_view> keys = system.GetRecordKeys();
    ASSERT_FALSE(keys.empty());
    // The running game's record, then the investigation's children, then the investigation.
    EXPECT_EQ(keys.front(), "<SpyMain>");
    EXPECT_EQ(keys[1], "<TipEvents>");
    EXPECT_EQ(keys.back(), "Investigation : StoppedClock");
    (void)system.Finish();

    const Shot loading = shot(2), room = shot(3), menu = shot(4), continued = shot(5);
    for (const Shot* s : {&loading, &room, &menu, &continued})
        ASSERT_TRUE(s->whole());
    // The loading screen is not the room, and its frame holds the investigation's number and
    // title in light letters.
    EXPECT_GT(loading.differing(room, 0, 0, 1024, 768), 300000);
    EXPECT_GT(loading.brightness(240, 592, 784, 648), 120.0);
    // The room with the panel is not the menu; continued, the panel's head shows the same
    // investigation and personage (its number, title, portrait and name). The notepad under it
    // differs: a room entered shows its own task there, a continued game first the personage's.
    EXPECT_GT(room.differing(menu, 0, 0, 1024, 768), 100000);
    EXPECT_LT(continued.differing(room, 0, 0, 179, 200), 179 * 200 / 50);
}

// A player in the workshop with Dr. Orvek's scripts: the strip holds what the rooms hand him (the
// brass key, the crank); the loupe and the cloth picked go into it, which makes it scroll (the
// loupe taken, the story's tip balloon points at the ledger and is closed); the left arrow slides
// it back to the key; the story's opening message is closed; the key taken from the strip onto
// the cursor and clicked on the drawer opens it, and the script's success text shows. Quit with
// saving and Play again: the strip comes back with its items, and the drawer answers with the
// text the key's script changed it to.
TEST_F(CindrelPlay, TheStripTakesPicksScrollsAndTheKeyOpensTheDrawerThenAContinueBringsItBack)
{
    // The workshop's things on the screen (the room lies 90 pixels right of its data), the
    // message panel's close button, the strip's left arrow and its first cell.
    constexpr int kLoupeX = 888, kLoupeY = 638, kClothX = 309, kClothY = 554, kDrawerX = 560, kDrawerY = 690;
    constexpr int kCloseX = 788, kCloseY = 624, kArrowLeftX = 12, kArrowY = 720, kFirstCellX = 45;
    // The pick dialog's Continue, the story's tip balloon over the ledger.
    constexpr int kPickContinueX = 512, kPickContinueY = 470, kTipX = 700, kTipY = 455;
    // The strip's area and the message panel's.
    constexpr int kStripLeft = 22, kStripTop = 684, kStripRight = 157, kStripBottom = 756;
    constexpr int kMessageLeft = 212, kMessageTop = 600, kMessageRight = 812, kMessageBottom = 750;
    InputScript script;
    annBeginsInTheWorkshop(script);                   // shots 0, 1
    script.screenshot(512, 384);                      // 2: the workshop, the strip with two items
    // Each pick flies, then its word opens in the pick dialog, closed with its Continue.
    script.click(kLoupeX, kLoupeY);
    script.stay(kLoupeX, kLoupeY, 150);
    script.click(kPickContinueX, kPickContinueY);
    script.stay(kPickContinueX, kPickContinueY, 30);
    script.screenshot(kTipX, kTipY);                  // 3: the tip balloon
    closeTheTipBalloon(script, kTipX, kTipY);
    script.click(kClothX, kClothY);
    script.stay(kClothX, kClothY, 150);
    script.click(kPickContinueX, kPickContinueY);
    script.stay(kPickContinueX, kPickContinueY, 30);
    script.screenshot(kClothX, kClothY);              // 4: four items, scrolled to the last three
    script.click(kArrowLeftX, kArrowY);
    script.stay(kArrowLeftX, kArrowY, 30);
    script.screenshot(300, 300);                      // 5: slid back to the key
    // The opening message covers the drawer: closed.
    script.click(kCloseX, kCloseY);
    script.stay(kCloseX, kCloseY, 30);
    script.screenshot(300, 300);                      // 6: no message
    script.click(kFirstCellX, kArrowY);
    script.stay(kDrawerX, kDrawerY, 10);
    script.click(kDrawerX, kDrawerY);
    script.stay(300, 300, 60);
    script.screenshot(300, 300);                      // 7: the drawer open, the success text
    quitWithSaving(script);
    script.click(kMenuX, kPlayY);
    script.stay(300, 300, 20);
    script.screenshot(300, 300);                      // 8: continued, the same strip
    // The message saved with the game covers the drawer: the first click takes it away.
    script.click(kDrawerX, kDrawerY);
    script.stay(300, 300, 10);
    script.click(kDrawerX, kDrawerY);
    script.stay(300, 300, 30);
    script.screenshot(300, 300);                      // 9: the drawer's changed answer
    quitWithSavingAndLeave(script);
    const std::string log = run(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // The story on the way, each event once (the continued game remembers them): the opening
    // message, the tip once the loupe is taken.
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "LedgerTip"}));

    expectTheKeyOpenedTheDrawer(log);

    const Shot entered = shot(2), tip = shot(3), picked = shot(4), scrolled = shot(5), closed = shot(6), opened = shot(7),
               continued = shot(8), answered = shot(9);
    for (const Shot* s : {&entered, &tip, &picked, &scrolled, &closed, &opened, &continued, &answered})
        ASSERT_TRUE(s->whole());
    // Each change of the strip shows in its area; Continue brings the strip of the save back.
    EXPECT_GT(picked.differing(entered, kStripLeft, kStripTop, kStripRight, kStripBottom), 200);
    EXPECT_GT(scrolled.differing(picked, kStripLeft, kStripTop, kStripRight, kStripBottom), 200);
    EXPECT_GT(opened.differing(closed, kStripLeft, kStripTop, kStripRight, kStripBottom), 200);
    EXPECT_LT(continued.differing(opened, kStripLeft, kStripTop, kStripRight, kStripBottom), 20);
    // The message panel: gone when closed, the success text after the use, another answer after
    // the continue.
    EXPECT_GT(closed.differing(scrolled, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom), 5000);
    EXPECT_GT(opened.differing(closed, kMessageLeft, kMessageTop, kMessageRight, kMessageBottom), 5000);
    EXPECT_GT(answered.differing(opened, kMessageLeft + 40, kMessageTop + 30, kMessageRight - 40, kMessageBottom - 20), 500);
    // The tip balloon above the ledger, gone when closed.
    EXPECT_GT(tip.differing(picked, 560, 425, 840, 520), 10000);
}

// The brass key from the strip opens the drawer, which tears the cobweb across it, and the winding
// key in it goes into the strip by itself. Taken from there, the wall clock takes it where a
// player aims it at the clock (the point given): the clock is wound, and the pendulum swings, its
// bob bright brass again.
class CindrelWallClock : public CindrelPlay {
protected:
    void expectTheKeyAtThePointWindsTheClock(int x, int y)
    {
        // The drawer, the message panel's close button, the strip's first cell (the brass key) and
        // its second (the winding key, once the drawer has given it).
        constexpr int kDrawerX = 560, kDrawerY = 690, kCloseX = 788, kCloseY = 624, kFirstCellX = 45, kSecondCellX = 89;
        constexpr int kStripY = 720;
        // The pendulum's swing on the screen (the workshop lies 90 pixels right of its picture):
        // 64 x 128 from (210, 150), under the clock's face.
        constexpr int kPendulumLeft = 210, kPendulumTop = 150, kPendulumRight = 274, kPendulumBottom = 278;
        InputScript script;
        annBeginsInTheWorkshop(script);                   // shots 0, 1
        script.click(kCloseX, kCloseY);
        script.stay(kCloseX, kCloseY, 30);
        script.click(kFirstCellX, kStripY);
        script.stay(kDrawerX, kDrawerY, 10);
        script.click(kDrawerX, kDrawerY);
        script.stay(kDrawerX, kDrawerY, 60);
        // The screenshots with the pointer (and the key on it) well away from the clock.
        constexpr int kAwayX = 600, kAwayY = 300;
        script.click(kSecondCellX, kStripY);
        script.stay(kAwayX, kAwayY, 10);
        script.screenshot(kAwayX, kAwayY);                // 2: the drawer open, the winding key in hand
        script.stay(x, y, 10);
        script.click(x, y);
        script.stay(kAwayX, kAwayY, 60);
        script.screenshot(kAwayX, kAwayY);                // 3: the clock wound
        quitWithSavingAndLeave(script);
        const std::string log = run(script);
        EXPECT_EQ(log.find("Error"), std::string::npos) << log;

        const Shot still = shot(2), wound = shot(3);
        for (const Shot* s : {&still, &wound})
            ASSERT_TRUE(s->whole());
        const auto brass = [](std::array<int, 3> c) { return std::abs(c[0] - 220) < 16 && std::abs(c[1] - 180) < 16 && c[2] < 110; };
        // Run down, the bob dull with dust; wound, bright and swung aside.
        EXPECT_EQ(still.count(brass, kPendulumLeft, kPendulumTop, kPendulumRight, kPendulumBottom), 0);
        EXPECT_GT(wound.count(brass, kPendulumLeft, kPendulumTop, kPendulumRight, kPendulumBottom), 200);
        EXPECT_GT(wound.differing(still, kPendulumLeft, kPendulumTop, kPendulumRight, kPendulumBottom), 400);
    }
};

// On its pendulum's rod as well as on its bob: a click a few pixels beside the rod's thin line,
// half way down (its line at x 241 to 243).
TEST_F(CindrelWallClock, TheWindingKeyOnThePendulumsRodWindsTheWallClock)
{
    expectTheKeyAtThePointWindsTheClock(247, 200);
}

// On its face, where a player winds a clock: a click on the dial between its middle and the
// twelve (the dial's middle at 242, 100).
TEST_F(CindrelWallClock, TheWindingKeyOnTheClocksFaceWindsTheWallClock)
{
    expectTheKeyAtThePointWindsTheClock(242, 84);
}

// The window closed in the middle of play (the recorded input ends, which closes it as the
// window's close box or the end of the session does): the game is saved as a quit with saving
// saves it, and the next start's Play goes on from there: the loupe picked still in the strip,
// neither the tutorial tips nor the story's events again.
TEST_F(CindrelPlay, ClosingTheWindowInPlaySavesTheGameAndTheNextPlayGoesOnFromThere)
{
    InputScript first;
    annPicksTheLoupe(first);
    const std::string closed = run(first);
    EXPECT_EQ(closed.find("Error"), std::string::npos) << closed;
    EXPECT_NE(closed.find(kSavedAsTheWindowCloses), std::string::npos) << closed;
    EXPECT_EQ(storyEvents(closed), (std::vector<std::string>{"Opening", "LedgerTip"}));
    annGoesOnWithTheLoupe();
}

// The workshop's hidden-item list, drawn at the start from the room's buckets by the engine's
// seeded generator: the notepad shows it under the room's task; the spool of thread, which seed
// 7 puts on it, found strikes its line; quit with saving and Play again show the same list with the same
// line struck. A second start with seed 7 draws the same list again, one with seed 8 another.
TEST_F(CindrelPlay, TheNotepadShowsTheDrawnListAFindStrikesItAndTheSeedDecidesIt)
{
    constexpr int kSpoolX = 484, kSpoolY = 541;
    // The notepad's room task and its list.
    constexpr int kListLeft = 6, kListTop = 372, kListRight = 173, kListBottom = 512;
    const auto enter = [](InputScript& script) {
        annBeginsInTheWorkshop(script);               // shots 0, 1 (and 5, 6 and 8, 9)
        script.screenshot(512, 384);                  // 2: the drawn list (and 7 and 10)
    };
    const auto leave = [](InputScript& script) {
        quitWithSavingAndLeave(script);
    };
    InputScript script;
    enter(script);
    script.click(kSpoolX, kSpoolY);
    script.stay(300, 300, 150);
    script.screenshot(300, 300);                      // 3: the spool struck
    quitWithSaving(script);
    script.click(kMenuX, kPlayY);
    script.stay(300, 300, 20);
    script.screenshot(300, 300);                      // 4: continued
    leave(script);
    const std::string log = run(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(log.find("scarce ISpy items"), std::string::npos) << log;
    // The story's opening message, once: the continued game remembers it.
    EXPECT_EQ(storyEvents(log), std::vector<std::string>{"Opening"});

    // The save: the spool is on the workshop's list, found.
    const std::string record = annRecord("<Personage:Orvek");
    ASSERT_FALSE(record.empty()) << log;
    // The item's name, its kind (found) and its found mark.
    EXPECT_NE(record.find(std::string("SPOOL\0\1\0\0\0\1", 11)), std::string::npos);

    // Two more starts on fresh profiles: seed 7 again, then seed 8.
    for (const char* seed : {"7", "8"}) {
        std::filesystem::remove_all(folders.user().parent_path().parent_path() / "Saved Games");
        std::filesystem::remove(user / "Cindrel_profiles.dat");
        InputScript again;
        enter(again);
        leave(again);
        run(again, seed);
    }
    const Shot drawn = shot(2), struck = shot(3), continued = shot(4), sameSeed = shot(7), otherSeed = shot(10);
    for (const Shot* s : {&drawn, &struck, &continued, &sameSeed, &otherSeed})
        ASSERT_TRUE(s->whole());
    EXPECT_GT(struck.differing(drawn, kListLeft, kListTop, kListRight, kListBottom), 50);
    EXPECT_LT(continued.differing(struck, kListLeft, kListTop, kListRight, kListBottom), 10);
    EXPECT_LT(sameSeed.differing(drawn, kListLeft, kListTop, kListRight, kListBottom), 10);
    EXPECT_GT(otherSeed.differing(drawn, kListLeft, kListTop, kListRight, kListBottom), 300);
}

// The panel's clock clicked while the in-game menu is open brings up no pause over the menu: the
// menu's Resume goes back to play, where the game answers (the spool found strikes its line on
// the notepad), and the menu then quits with saving as ever.
TEST_F(CindrelPlay, TheClockClickedOverTheInGameMenuLeavesTheMenuItsResumeAndPlayGoesOn)
{
    constexpr int kPanelMenuX = 144, kPanelMenuY = 596, kClockX = 89, kClockY = 542, kResumeX = 512, kResumeY = 304;
    constexpr int kSpoolX = 484, kSpoolY = 541;
    // The in-game menu's frame (the pause window's frame would lie inside it), the notepad's list.
    constexpr int kMenuLeft = 362, kMenuTop = 194, kMenuRight = 662, kMenuBottom = 574;
    constexpr int kListLeft = 6, kListTop = 372, kListRight = 173, kListBottom = 512;
    InputScript script;
    annBeginsInTheWorkshop(script);                   // shots 0, 1
    script.screenshot(300, 300);                      // 2: the workshop
    script.click(kPanelMenuX, kPanelMenuY);
    script.stay(300, 300, 10);
    script.screenshot(300, 300);                      // 3: the in-game menu
    script.click(kClockX, kClockY);
    script.stay(300, 300, 10);
    script.screenshot(300, 300);                      // 4: the same menu, no pause over it
    script.click(kResumeX, kResumeY);
    script.stay(300, 300, 10);
    script.screenshot(300, 300);                      // 5: the workshop again
    script.click(kSpoolX, kSpoolY);
    script.stay(300, 300, 150);
    script.screenshot(300, 300);                      // 6: the spool struck
    quitWithSavingAndLeave(script);
    const std::string log = run(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    EXPECT_EQ(runningSteps(log),
        (std::vector<std::string>{"0>1", "1>3", "3>5", "5>6", "6>8", "8>2", "2>9", "9>10", "10>12", "12>13", "13>12",
            "12>13", "13>16", "16>6", "6>1"}))
        << log;

    const Shot room = shot(2), menu = shot(3), clicked = shot(4), resumed = shot(5), struck = shot(6);
    for (const Shot* s : {&room, &menu, &clicked, &resumed, &struck})
        ASSERT_TRUE(s->whole());
    constexpr int kMenuArea = (kMenuRight - kMenuLeft) * (kMenuBottom - kMenuTop);
    EXPECT_GT(menu.differing(room, kMenuLeft, kMenuTop, kMenuRight, kMenuBottom), kMenuArea / 2);
    EXPECT_LT(clicked.differing(menu, kMenuLeft, kMenuTop, kMenuRight, kMenuBottom), kMenuArea / 50);
    EXPECT_GT(resumed.differing(menu, kMenuLeft, kMenuTop, kMenuRight, kMenuBottom), kMenuArea / 2);
    EXPECT_GT(struck.differing(resumed, kListLeft, kListTop, kListRight, kListBottom), 50);
}

// Escape answers the game's dialogs as their way out does, and a thing that comes into the strip
// under the resting pointer leaves the strip where it stands. Help over the menu goes with
// Escape. In the workshop the loupe is picked and its word closed; then the cloth, and while its
// word shows the pointer goes onto the brass key in the strip's first cell and rests there, and
// Escape closes the word: the cloth comes into the strip under the pointer, which still points at
// the key. The click takes the key, which opens the drawer; the strip then shows the cloth. The
// quit confirmation answered with Escape is its No: the in-game menu, where Escape is Resume and
// goes back to play, which the menu then quits with saving as ever.
TEST_F(CindrelPlay, EscapeAnswersTheDialogsAndAThingComingIntoTheStripLeavesItStillUnderThePointer)
{
    constexpr int kEscapeKey = 0x01;
    // The workshop's things (the room 90 pixels right of its data), the message panel's close
    // button, the pick dialog's Continue, the story's tip over the ledger, the strip's first cell.
    constexpr int kLoupeX = 888, kLoupeY = 638, kClothX = 309, kClothY = 554, kDrawerX = 560, kDrawerY = 690;
    constexpr int kCloseX = 788, kCloseY = 624, kPickContinueX = 512, kPickContinueY = 470, kTipX = 700, kTipY = 455;
    constexpr int kFirstCellX = 45, kCellsY = 720;
    constexpr int kStripLeft = 22, kStripTop = 684, kStripRight = 157, kStripBottom = 756;
    // The panel's Menu, the in-game menu's Exit and Resume, the quit confirmation's frame.
    constexpr int kPanelMenuX = 144, kPanelMenuY = 596, kMenuExitX = 512, kMenuExitY = 514;
    constexpr int kQuestionLeft = 302, kQuestionTop = 284, kQuestionRight = 722, kQuestionBottom = 484;
    InputScript script;
    skipTheSplashScreens(script);                     // shots 0, 1
    script.type({kA, kN, kN, kEnter});
    script.click(kMenuX, kHelpY);
    script.stay(20, 20, 10);
    script.screenshot(20, 20);                        // 2: help over the menu
    script.type({kEscapeKey});
    script.stay(20, 20, 5);
    script.screenshot(20, 20);                        // 3: the menu again
    script.click(kMenuX, kPlayY);
    script.stay(512, 384, 150);
    closeTheWorkshopsTips(script);
    script.click(kCloseX, kCloseY);
    script.stay(kCloseX, kCloseY, 30);
    script.click(kLoupeX, kLoupeY);
    script.stay(kLoupeX, kLoupeY, 150);
    script.click(kPickContinueX, kPickContinueY);
    script.stay(kPickContinueX, kPickContinueY, 30);
    closeTheTipBalloon(script, kTipX, kTipY);
    script.screenshot(300, 300);                      // 4: the strip: key, crank, loupe
    script.click(kClothX, kClothY);
    script.stay(kClothX, kClothY, 150);
    script.stay(kFirstCellX, kCellsY, 10);
    script.type({kEscapeKey});
    script.stay(kFirstCellX, kCellsY, 30);
    script.screenshot(kFirstCellX, kCellsY);          // 5: the cloth in, the strip as it stood
    script.click(kFirstCellX, kCellsY);
    script.stay(kDrawerX, kDrawerY, 10);
    script.click(kDrawerX, kDrawerY);
    script.stay(300, 300, 60);
    script.screenshot(300, 300);                      // 6: the drawer open, the strip at its end
    script.click(kPanelMenuX, kPanelMenuY);
    script.stay(kPanelMenuX, kPanelMenuY, 5);
    script.click(kMenuExitX, kMenuExitY);
    script.stay(kMenuExitX, kMenuExitY, 5);
    script.screenshot(300, 300);                      // 7: the quit confirmation
    script.type({kEscapeKey});
    script.stay(300, 300, 5);
    script.screenshot(300, 300);                      // 8: its No: the in-game menu alone
    script.type({kEscapeKey});
    script.stay(300, 300, 10);
    script.screenshot(300, 300);                      // 9: Escape there is Resume: play
    quitWithSavingAndLeave(script);
    const std::string log = run(script);
    EXPECT_EQ(log.find("Error"), std::string::npos) << log;
    // Help opened over the menu and closed; Play.
    EXPECT_EQ(transitions(log).steps,
        (std::vector<std::string>{"0>1", "1>3", "3>4", "4>5", "5>8", "8>7", "7>10", "10>7", "7>12", "12>7", "7>13"}))
        << log;
    // Play; the in-game menu, the question answered No, Escape for Resume; the menu again, the
    // question answered yes.
    EXPECT_EQ(runningSteps(log),
        (std::vector<std::string>{"0>1", "1>3", "3>5", "5>6", "6>8", "8>2", "2>9", "9>10", "10>12", "12>13", "13>16",
            "16>13", "13>12", "12>13", "13>16", "16>6", "6>1"}))
        << log;
    // The key taken from under the pointer opened the drawer.
    expectTheKeyOpenedTheDrawer(log);

    const Shot help = shot(2), menu = shot(3), before = shot(4), under = shot(5), opened = shot(6), question = shot(7),
               answered = shot(8), resumed = shot(9);
    for (const Shot* s : {&help, &menu, &before, &under, &opened, &question, &answered, &resumed})
        ASSERT_TRUE(s->whole());
    // Help's picture shows in its frame, and is gone after Escape.
    constexpr int kPictureArea = 260 * 170;
    EXPECT_GT(menu.differing(help, 192 + 190, 114 + 76, 192 + 190 + 260, 114 + 76 + 170), kPictureArea * 9 / 10);
    // The cloth came in under the resting pointer: the strip's three cells show what they showed
    // before it (the pointer's arrow over the first cell aside); the strip moved on to the cloth
    // once the pointer had gone.
    EXPECT_LT(under.differing(before, kStripLeft + 41, kStripTop, kStripRight, kStripBottom), 20);
    EXPECT_GT(opened.differing(before, kStripLeft + 41, kStripTop, kStripRight, kStripBottom), 200);
    // The question over the in-game menu, gone after Escape with the menu still there.
    constexpr int kQuestionArea = (kQuestionRight - kQuestionLeft) * (kQuestionBottom - kQuestionTop);
    EXPECT_GT(question.differing(answered, kQuestionLeft, kQuestionTop, kQuestionRight, kQuestionBottom), kQuestionArea / 4);
    EXPECT_LT(answered.differing(question, 362, 194, 662, 284), 50);
    // Escape over the menu: the menu gone, the workshop as it was before the menu.
    constexpr int kMenuArea = 300 * 380;
    EXPECT_GT(resumed.differing(answered, 362, 194, 662, 574), kMenuArea / 2);
    EXPECT_LT(resumed.differing(opened, 362, 194, 662, 574), kMenuArea / 50);
}

// The notice over the main menu, in the demo's scripts: its frame and its OK.
constexpr int kNoticeLeft = 212, kNoticeTop = 284, kNoticeRight = 812, kNoticeBottom = 484;
constexpr int kNoticeOkX = 512, kNoticeOkY = 442;

// A saved game with one bit changed: Play keeps the player in the menu and says, over it, that
// the save could not be read; the file is kept aside as it was; after the notice's OK, Play
// begins a new game in the workshop, which saves anew.
TEST_F(CindrelPlay, ADamagedSaveIsKeptAsideTheMenuSaysSoAndPlayBeginsANewGame)
{
    annSavesAFirstGame();                             // shots 0, 1
    const fs::path save = annSave();
    std::string damaged = readFile(save).value_or("");
    ASSERT_GT(damaged.size(), 100u);
    damaged[damaged.size() / 2] = static_cast<char>(damaged[damaged.size() / 2] ^ 0x04);
    testing_support::writeFile(save, damaged);

    InputScript second;
    skipTheSplashScreens(second);                     // shots 2, 3
    second.screenshot(20, 20);                        // 4: the menu
    second.click(kMenuX, kPlayY);
    second.stay(20, 20, 10);
    second.screenshot(20, 20);                        // 5: the notice over it
    second.click(kNoticeOkX, kNoticeOkY);
    second.stay(20, 20, 16);
    second.screenshot(20, 20);                        // 6: the menu again
    second.click(kMenuX, kPlayY);
    second.stay(512, 384, 150);
    closeTheWorkshopsTips(second);
    second.screenshot(512, 384);                      // 7: the workshop, a new game
    quitWithSavingAndLeave(second);
    const std::string log = run(second);
    EXPECT_NE(log.find("Cindrel_ann.save\" does not load; kept as \""), std::string::npos) << log;
    EXPECT_NE(log.find("Cindrel_ann.save.bad\"\n"), std::string::npos) << log;
    EXPECT_EQ(runningSteps(log),
        (std::vector<std::string>{"0>1", "1>3", "3>5", "5>6", "6>8", "8>2", "2>9", "9>10", "10>12", "12>13", "13>16",
            "16>6", "6>1"}))
        << log;
    // The new game showed the workshop's tips again.
    EXPECT_EQ(tipsShown(log), kWorkshopTips) << log;
    EXPECT_EQ(readFile(save.string() + ".bad"), damaged);
    SaveLoadSystem system;
    EXPECT_TRUE(system.BeginLoad(save.string(), 4735)) << log;
    (void)system.Finish();

    const Shot menu = shot(4), notice = shot(5), closed = shot(6), room = shot(7);
    for (const Shot* s : {&menu, &notice, &closed, &room})
        ASSERT_TRUE(s->whole());
    // The notice's plate over the menu, gone with its OK; the menu's buttons stand as before
    // (only the lamp's flicker and the drifting fog differ, faintly, through the plates: where
    // the fog has drifted to hangs on the random draws made between the two shots).
    constexpr int kNoticeArea = (kNoticeRight - kNoticeLeft) * (kNoticeBottom - kNoticeTop);
    EXPECT_GT(notice.differing(menu, kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom), kNoticeArea / 2);
    EXPECT_GT(closed.differing(notice, kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom), kNoticeArea / 2);
    constexpr int kButtonsArea = (kButtonsRight - kButtonsLeft) * (kButtonsBottom - kButtonsTop);
    EXPECT_LT(closed.differing(menu, kButtonsLeft, kButtonsTop, kButtonsRight, kButtonsBottom, 24), kButtonsArea / 10);
    EXPECT_GT(room.differing(menu, 0, 0, 1024, 768), 100000);
}

// The save folder cannot take the game (a folder where the safe write puts its new file, as a
// full disk or a folder the player may not write does): quit with saving tells the player over
// the in-game menu, who plays on; asked again, he leaves without saving. The save of the session
// before is as it was.
TEST_F(CindrelPlay, AQuitWhoseSaveFailsSaysSoAndTheSaveBeforeIsKept)
{
    // The notice's buttons: "Play on" and "Leave unsaved" side by side.
    constexpr int kPlayOnX = 402, kLeaveX = 622, kNoticeButtonY = 460;
    constexpr int kFailedLeft = 212, kFailedTop = 264, kFailedRight = 812, kFailedBottom = 504;
    annSavesAFirstGame();                             // shots 0, 1
    const fs::path save = annSave();
    const std::optional<std::string> before = readFile(save);
    ASSERT_TRUE(before && before->size() > 100u);
    fs::create_directories(save.string() + ".tmp/in-the-way");

    InputScript second;
    skipTheSplashScreens(second);                     // shots 2, 3
    second.click(kMenuX, kPlayY);
    second.stay(512, 384, 30);
    quitWithSaving(second, true);                     // 4: the question
    second.screenshot(20, 20);                        // 5: the notice instead of the main menu
    second.click(kPlayOnX, kNoticeButtonY);
    second.stay(20, 20, 10);
    second.screenshot(20, 20);                        // 6: the in-game menu again
    // The in-game menu's exit and the confirmation's yes again.
    constexpr int kMenuExitX = 512, kMenuExitY = 514, kYesX = 422, kYesY = 440;
    second.click(kMenuExitX, kMenuExitY);
    second.stay(kMenuExitX, kMenuExitY, 5);
    second.click(kYesX, kYesY);
    second.stay(kYesX, kYesY, 10);
    second.click(kLeaveX, kNoticeButtonY);
    second.stay(20, 20, 10);
    second.screenshot(20, 20);                        // 7: the main menu
    second.click(kMenuX, kExitY);
    second.stay(20, 20, 30);
    const std::string log = run(second);
    EXPECT_EQ(runningSteps(log),
        (std::vector<std::string>{"0>1", "1>3", "3>5", "5>6", "6>8", "8>2", "2>9", "9>10", "10>12", "12>13", "13>16",
            "16>17", "17>13", "13>16", "16>17", "17>6", "6>1"}))
        << log;
    static const std::regex notSaved(R"(\t(CSpyMain::SaveGame\(\)\. The game is not saved; play goes on)\n)");
    EXPECT_EQ(loggedNames(log, notSaved).size(), 2u) << log;
    EXPECT_NE(log.find("\tCSpyMain: the player leaves play without saving\n"), std::string::npos) << log;
    EXPECT_EQ(readFile(save), before);

    const Shot question = shot(4), notice = shot(5), menu = shot(6), mainMenu = shot(7);
    for (const Shot* s : {&question, &notice, &menu, &mainMenu})
        ASSERT_TRUE(s->whole());
    constexpr int kFailedArea = (kFailedRight - kFailedLeft) * (kFailedBottom - kFailedTop);
    EXPECT_GT(notice.differing(question, kFailedLeft, kFailedTop, kFailedRight, kFailedBottom), kFailedArea / 4);
    EXPECT_GT(menu.differing(notice, kFailedLeft, kFailedTop, kFailedRight, kFailedBottom), kFailedArea / 4);
    EXPECT_GT(mainMenu.differing(menu, 0, 0, 1024, 768), 100000);
}

// A copy of the demo whose first investigation names a start room it does not have: Play goes
// through the loading screen and back to the menu, which says the case could not be opened; the
// log says so once and is not flooded by the frames after it.
TEST_F(CindrelPlay, AnInvestigationThatCannotStartGoesBackToTheMenuSayingSo)
{
    const fs::path home = copyHome(dir / "game");
    replaceIn(home / "GameData/_Investigations/StoppedClock/_investigation.ini", "StartRoom = ClockShop", "StartRoom = Nowhere");
    InputScript script;
    skipTheSplashScreens(script);                     // shots 0, 1
    script.type({kA, kN, kN, kEnter});
    script.screenshot(20, 20);                        // 2: the menu
    script.click(kMenuX, kPlayY);
    script.stay(20, 20, 150);
    script.screenshot(20, 20);                        // 3: the notice over it
    script.click(kNoticeOkX, kNoticeOkY);
    script.stay(20, 20, 100);
    script.click(kMenuX, kExitY);
    script.stay(20, 20, 30);
    const std::string log = run(script, "7", (home / "cindrel").string());
    EXPECT_EQ(runningSteps(log),
        (std::vector<std::string>{"0>1", "1>3", "3>5", "5>6", "6>8", "8>2", "2>9", "9>10", "10>6", "6>1"}))
        << log;
    const std::string said = "\tCSpyMain: the investigation 'StoppedClock' cannot start; back to the main menu\n";
    EXPECT_NE(log.find(said), std::string::npos) << log;
    EXPECT_EQ(log.find(said), log.rfind(said)) << log;
    EXPECT_NE(log.find("\tCInvestigation::Entry(). Not find start room 'Nowhere'.\n"), std::string::npos) << log;
    // From the notice to the end, some 250 frames, the log holds a few lines, not a line a frame.
    const std::size_t after = log.find(said);
    EXPECT_LT(std::count(log.begin() + static_cast<std::ptrdiff_t>(after), log.end(), '\n'), 40) << log.substr(after);

    const Shot menu = shot(2), notice = shot(3);
    ASSERT_TRUE(menu.whole());
    ASSERT_TRUE(notice.whole());
    constexpr int kNoticeArea = (kNoticeRight - kNoticeLeft) * (kNoticeBottom - kNoticeTop);
    EXPECT_GT(notice.differing(menu, kNoticeLeft, kNoticeTop, kNoticeRight, kNoticeBottom), kNoticeArea / 2);
}

} // namespace
