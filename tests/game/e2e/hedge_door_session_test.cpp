// The overgrown wicket in the rose garden's wall of Wren Lane, played in the game program: from
// the parlour into the garden and up to the wicket, where the hedge has grown across the little
// oak door. Each of its three branches is clicked and fades away; under the last, the key hangs
// on its nail beside the door. It goes into the inventory, comes out of the strip onto the
// cursor (carried as the key that turns in the keyhole) and into the keyhole: it turns twice,
// and the wicket swings open in three cross-fades on the back lane behind the wall, where a
// paraffin can lies in the grass; the case's aside WicketOpened fires. The arrow leads back into
// the garden, whose wicket in the wall now stands open on the lane too.
//
// The room offers no Solve (its class does not switch it on): the panel shows no Solve button
// there, and the only way to the event is by play.
#include "locator_tour.h"
#include "required_pieces.h"
#include "wren_lane_session.h"
#include "x_server.h"

#include <gtest/gtest.h>

#include <array>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

namespace game_testing {
namespace {

class CindrelHedgeDoor : public WrenLaneSession {
public:
    // The wicket completed from the frame it is entered, the tutorial tips off, whatever the
    // inventory holds: Dr. Orvek's first note there closed, the branches cleared, the key taken
    // from its nail into the inventory, carried out of it into the keyhole and turned, the wicket
    // open and the case's message of it closed.
    static void completeFromEntry(InputScript& script)
    {
        rest(script, 1.0);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        clearTheBranches(script);
        takeTheKey(script);
        // The strip may hold things from rooms before, and the key goes in after them: the first
        // cell's thing is tried in the keyhole and, when it is not the key, put back after the
        // others, so that the key comes round to the first cell. Once it turns, the tries go on
        // with whatever is left and put it back.
        for (int i = 0; i < kKeyTries; ++i) {
            carryTheKeyFromTheInventory(script);
            script.click(kKeyholeX, kKeyholeY);
            script.click(kStripEndX, kFirstCellY);
        }
        rest(script, 3.8);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    }

protected:
    // The rooms of 845 x 768 fill the play area from screen x 179. The parlour's garden door and
    // the garden's wicket in its wall (its picture 70 x 140 from (670, 330)); the top of the
    // doorway there, the sky over the lane once the wicket is open.
    static constexpr int kRoomX = 179;
    static constexpr int kGardenDoorX = 838, kGardenDoorY = 370, kWicketX = kRoomX + 705, kWicketY = 400;
    static constexpr int kWicketSkyX = kWicketX, kWicketSkyY = 355;
    // A point on the first two branches' stems (their pictures at (230, 140) and (300, 350),
    // the stems through (240, 110) and (170, 90) of them); the third's (at (560, 300)) where it
    // reaches over the hedge on the right (its stem through (150, 80)), and the key on the nail
    // under its leaves.
    static constexpr std::array<std::array<int, 2>, 3> kBranches{
        {{kRoomX + 230 + 240, 140 + 110}, {kRoomX + 300 + 170, 350 + 90}, {kRoomX + 560 + 150, 300 + 80}}};
    // The key's shank on its nail, the keyhole's round top (where the turning key's collar sits),
    // and the middle of the carried key's bow, which hangs from the pointer by its top; the
    // inventory strip's first cell.
    static constexpr int kKeyX = kRoomX + 641, kKeyY = 410;
    static constexpr int kKeyholeX = kRoomX + 502, kKeyholeY = 424, kCarriedBowY = kKeyholeY + 14;
    static constexpr int kFirstCellX = 45, kFirstCellY = 720;
    // The strip's right end, past its third and last cell: a thing let go there goes after all
    // the others. Four tries bring the key round from behind three other things.
    static constexpr int kStripEndX = 155, kKeyTries = 4;
    // The doorway (260 x 440 from (292, 180)), and in its upper right a point where the shut
    // door's planks give way to the sky over the lane once it is open; the arch and the door's
    // upper half, over which the first branch lies; the can's red body at the doorway's foot;
    // the way back, bottom left.
    static constexpr int kDoorLeft = kRoomX + 292, kDoorTop = 180, kDoorRight = kRoomX + 552, kDoorBottom = 620;
    static constexpr int kSkyX = kRoomX + 292 + 200, kSkyY = 180 + 110;
    static constexpr int kArchLeft = kRoomX + 240, kArchTop = 150, kArchRight = kRoomX + 600, kArchBottom = 320;
    static constexpr int kCanX = kRoomX + 380 + 56, kCanY = 532 + 30;
    static constexpr int kArrowX = kRoomX + 16 + 36, kArrowY = 718 + 18;
    // Where the pointer rests while a screenshot is taken: on the brick left of the doorway.
    static constexpr int kRestX = kRoomX + 200, kRestY = 560;

    static void rest(InputScript& script, double seconds) { script.stay(kRestX, kRestY, framesOf(seconds)); }

    // Leaves: green well above red and blue. Brass: red and green well above blue. The can's red.
    static bool leafy(std::array<int, 3> c) { return c[1] > c[0] + 15 && c[1] > c[2] + 10; }
    static bool brassy(std::array<int, 3> c) { return c[0] > 150 && c[1] > 100 && c[2] < c[1] - 45; }
    static bool red(std::array<int, 3> c) { return c[0] > 140 && c[1] < 60 && c[2] < 60; }
    // Shut oak: a middling brown; the open doorway's sky over the lane: near white.
    static int lightness(std::array<int, 3> c) { return c[0] + c[1] + c[2]; }
    // The leaf pixels of a rectangle.
    static int leaves(const Shot& shot, int left, int top, int right, int bottom)
    {
        int n = 0;
        for (int y = top; y < bottom; ++y)
            for (int x = left; x < right; ++x)
                n += leafy(shot.at(x, y)) ? 1 : 0;
        return n;
    }

    // From the new game's parlour through the garden up to the wicket; what Dr. Orvek notes in
    // the garden and at the wicket, closed. Screenshot 3: the wicket under the hedge.
    static void upToTheWicket(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kGardenDoorX, kGardenDoorY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        clickAndWait(script, kWicketX, kWicketY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        script.screenshot(kRestX, kRestY);                             // 3: overgrown
    }
    // The first branch clicked (with a look a fifth of a second into its second of fading), then
    // the other two; the key on its nail uncovered.
    static void clearTheBranches(InputScript& script, bool look = false)
    {
        script.click(kBranches[0][0], kBranches[0][1]);
        rest(script, 0.2);
        if (look)
            script.screenshot(kRestX, kRestY);
        rest(script, 1.0);
        for (int b = 1; b < 3; ++b)
            clickAndWait(script, kBranches[b][0], kBranches[b][1], 0.2);
        rest(script, 1.2);
    }
    // The key off its nail into the inventory; out of the strip onto the cursor and over the
    // keyhole.
    static void takeTheKey(InputScript& script) { clickAndWait(script, kKeyX, kKeyY, 2.6); }
    static void carryTheKeyFromTheInventory(InputScript& script)
    {
        clickAndWait(script, kFirstCellX, kFirstCellY, 0.2);
        script.stay(kKeyholeX, kKeyholeY, 5);
    }
};

// In the item locator's tour, the wicket is completed by play.
const TourStopRegistration kHedgeDoorTourStop({"HedgeDoor", &CindrelHedgeDoor::completeFromEntry, 0});

TEST_F(CindrelHedgeDoor, TheBranchesClearedTheKeyTurnedTheWicketOpensOnTheLaneThenBackToTheGarden)
{
    InputScript script;
    upToTheWicket(script);
    clearTheBranches(script, true);                                    // 4: the first fading
    script.screenshot(kRestX, kRestY);                                 // 5: cleared, the key
    // The key into the inventory brings the strip's tutorial tip.
    takeTheKey(script);
    closeTheTips(script, {"inventory"});
    carryTheKeyFromTheInventory(script);
    script.screenshot(kKeyholeX, kKeyholeY);                           // 6: carried
    // Into the keyhole: it turns, pauses and turns again; then the wicket swings open, the
    // second of its three half-second cross-fades under way.
    script.click(kKeyholeX, kKeyholeY);
    rest(script, 0.1);
    script.screenshot(kRestX, kRestY);                                 // 7: the key in
    rest(script, 2.0);
    script.screenshot(kRestX, kRestY);                                 // 8: opening
    rest(script, 1.4);
    script.screenshot(kRestX, kRestY);                                 // 9: open, the note
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.6);
    script.screenshot(kRestX, kRestY);                                 // 10: the note closed
    clickAndWait(script, kArrowX, kArrowY, 1.6);
    script.screenshot(kRestX, kRestY);                                 // 11: the garden again
    quitTheGame(script);
    const std::string log = play(script);

    for (const char* fault : {"Error", "not exist", "has no", "Not find", "HedgeMazeZoom:"})
        EXPECT_EQ(log.find(fault), std::string::npos) << fault << "\n" << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "WicketOpened"})) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);
    const std::size_t in = log.find("CInvestigation. Room 'HedgeDoor'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'RoseGarden'", in), std::string::npos) << log;

    const Shot parlour = shot(2), entered = shot(3), fading = shot(4), cleared = shot(5), carried = shot(6), keyed = shot(7),
               opening = shot(8), open = shot(9), closed = shot(10), garden = shot(11);
    for (const Shot* s : {&parlour, &entered, &fading, &cleared, &carried, &keyed, &opening, &open, &closed, &garden})
        ASSERT_TRUE(s->whole());
    // Entered: the branches' leaves over the door, its arch and the nail, the key hidden under
    // them; the door shut.
    EXPECT_GT(leaves(entered, kDoorLeft, kDoorTop, kDoorRight, kDoorBottom), 20000);
    EXPECT_GT(leaves(entered, kArchLeft, kArchTop, kArchRight, kArchBottom), 20000);
    EXPECT_TRUE(leafy(meanAt(entered, kKeyX, kKeyY)));
    EXPECT_LT(lightness(meanAt(entered, kSkyX, kSkyY)), 300);
    // A fifth of a second after its click the first branch is fading: its leaves still over
    // the arch, paler and fewer; then every branch gone, the door bare and the key on its nail.
    const int arch = leaves(entered, kArchLeft, kArchTop, kArchRight, kArchBottom);
    EXPECT_GT(leaves(fading, kArchLeft, kArchTop, kArchRight, kArchBottom), 1000);
    EXPECT_LT(leaves(fading, kArchLeft, kArchTop, kArchRight, kArchBottom), arch - 5000);
    EXPECT_EQ(leaves(cleared, kDoorLeft, kDoorTop, kDoorRight, kDoorBottom), 0);
    EXPECT_EQ(leaves(cleared, kArchLeft, kArchTop, kArchRight, kArchBottom), 0);
    EXPECT_TRUE(brassy(meanAt(cleared, kKeyX, kKeyY)));
    EXPECT_FALSE(brassy(meanAt(cleared, kKeyholeX, kKeyholeY)));
    // Carried over the keyhole, the key hangs upright from the pointer by its bow, gone from
    // the nail.
    EXPECT_TRUE(brassy(carried.at(kKeyholeX, kCarriedBowY - 8)));
    EXPECT_FALSE(brassy(meanAt(carried, kKeyX, kKeyY)));
    // In the keyhole, turning; then the wicket opening, the shut door's planks half faded into
    // the sky, and open: the sky over the lane, the paraffin can in the grass, the case's note
    // on the screen; and so it stays once the note is closed.
    EXPECT_TRUE(brassy(meanAt(keyed, kKeyholeX, kKeyholeY)));
    const int shut = lightness(meanAt(entered, kSkyX, kSkyY)), sky = lightness(meanAt(open, kSkyX, kSkyY));
    EXPECT_GT(sky, 600);
    EXPECT_GT(lightness(meanAt(opening, kSkyX, kSkyY)), shut + 60);
    EXPECT_LT(lightness(meanAt(opening, kSkyX, kSkyY)), sky - 30);
    EXPECT_FALSE(red(meanAt(opening, kCanX, kCanY)));
    for (const Shot* s : {&open, &closed}) {
        EXPECT_TRUE(red(meanAt(*s, kCanX, kCanY)));
        EXPECT_FALSE(brassy(meanAt(*s, kKeyholeX, kKeyholeY)));
    }
    EXPECT_GT(open.differing(closed, kRoomX + 40, kMessageCloseY - 10, kRoomX + 600, kMessageCloseY + 60), 10000);
    // No Solve button at the wicket: its place on the panel is as bare as in the parlour, and
    // unlike in the garden, which offers one.
    EXPECT_EQ(entered.differing(parlour, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 0);
    EXPECT_GT(garden.differing(entered, kSolveX - 24, kSolveY - 24, kSolveX + 24, kSolveY + 24), 500);
    // The garden again: none of the wall where it stood; and in the garden's wall the wicket
    // stands open, the sky over the lane at the top of its doorway where the overgrown door's
    // planks and leaves were.
    EXPECT_GT(garden.differing(closed, kRoomX, 120, kRoomX + 845, 620), 100000);
    EXPECT_GT(lightness(meanAt(garden, kWicketSkyX, kWicketSkyY)), 600);
}

// The key carried by a pointer that moves as an absolute device does (a tablet, a touch screen, a
// remote desktop: XTEST, on a real X server): the game is saved at the wicket with the branches
// cleared and the key in the strip, then continued live, and the hand takes the key out of the
// strip, glides it over the keyhole and lets it go there. Carrying the key makes the mouse
// exclusive; the key follows the pointer all the way (screenshot), turns, and the wicket opens
// (the case's event, the sky over the lane in the doorway).
TEST_F(CindrelHedgeDoor, AnAbsolutePointerCarriesTheKeyIntoTheKeyhole)
{
    testing_support::OwnXServer server("1280x1024x24");
    if (server.display().empty())
        OX3K_SKIP_OR_FAIL_WITHOUT("Xvfb could not start here");
    InputScript script;
    upToTheWicket(script);                                             // shots 0..3
    clearTheBranches(script);
    takeTheKey(script);
    closeTheTips(script, {"inventory"});
    quitTheGame(script);
    play(script);

    // The live run's own log, for the hand to wait on.
    const std::filesystem::path logPath = folders.user() / "ox3k.log";
    std::filesystem::rename(logPath, folders.user() / "replayed.log");
    const auto at = [](int x, int y) { return std::vector<std::string>{std::to_string(x), std::to_string(y)}; };
    std::vector<std::string> steps = {"window", "Cindrel", "120"};
    const auto add = [&](std::vector<std::string> more) { steps.insert(steps.end(), more.begin(), more.end()); };
    const auto waitLog = [&](const char* text) { add({"log", logPath.string(), text, "120"}); };
    // Both splash screens cut short, then Play continues at the wicket.
    waitLog("CGame. State 0 -> 1");
    add({"sleep", "1500", "key", "space"});
    waitLog("CGame. State 3 -> 4");
    add({"sleep", "1500", "key", "space"});
    waitLog("CSpyMain. State 5 -> 6");
    add({"sleep", "1500", "move"});
    add(at(kMenuX, kPlayY));
    add({"click", "1"});
    // The saved investigation loaded and played on (the room itself is entered without a line).
    waitLog("CInvestigation. State 4 -> 5");
    add({"sleep", "2500", "glide"});
    add(at(kFirstCellX, kFirstCellY));
    add({"10", "sleep", "500", "click", "1", "sleep", "1000", "glide"});
    add(at(kKeyholeX, kKeyholeY));
    add({"20", "sleep", "1500", "key", "Print", "sleep", "1000", "click", "1"});
    waitLog("CInvestigation. Event 'WicketOpened'");
    add({"sleep", "4000", "key", "Print", "sleep", "1500", "close"});

    testing_support::ChildOptions hand;
    hand.args = steps;
    hand.env = {{"DISPLAY", server.display()}};
    hand.timeoutSeconds = 600;
    testing_support::ChildResult moved;
    std::thread moving([&] { moved = testing_support::runChild(OX3K_X_HAND, hand); });
    const auto result = folders.run((home / "cindrel").string(),
        {{"DISPLAY", server.display()}, {"SDL_VIDEODRIVER", "x11"}, {"OX3K_REPLAY_DRAW", std::nullopt}});
    moving.join();
    const std::string log = folders.log();
    if (const char* keep = std::getenv("OX3K_TEST_SHOTS"); keep && std::filesystem::exists(user / "ScreenShots"))
        std::filesystem::copy(user / "ScreenShots", keep,
            std::filesystem::copy_options::overwrite_existing | std::filesystem::copy_options::recursive);

    if (moved.exitCode == 3)
        OX3K_SKIP_OR_FAIL_WITHOUT("no XTEST on this display: " + moved.out + moved.err);
    EXPECT_TRUE(moved.exited && moved.exitCode == 0) << moved.out << moved.err << log;
    EXPECT_TRUE(result.exited) << result.err;
    EXPECT_NE(log.find("\tCInvestigation. Event 'WicketOpened'"), std::string::npos) << log;
    const Shot carried = shot(4), open = shot(5);
    ASSERT_TRUE(carried.whole());
    ASSERT_TRUE(open.whole());
    // The key hangs from the pointer over the keyhole, gone from the nail; then the wicket stands
    // open on the sky over the lane, the can in the grass.
    EXPECT_TRUE(brassy(carried.at(kKeyholeX, kCarriedBowY - 8)));
    EXPECT_FALSE(brassy(meanAt(carried, kKeyX, kKeyY)));
    EXPECT_GT(lightness(meanAt(open, kSkyX, kSkyY)), 600);
    EXPECT_TRUE(red(meanAt(open, kCanX, kCanY)));
}

} // namespace
} // namespace game_testing
