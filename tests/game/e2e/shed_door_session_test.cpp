// The garden shed's door at the end of the rose garden of Wren Lane, played by a player, replayed
// headless: from the parlour into the garden and up to the shed's door; the six keys taken one by
// one from the key board into the inventory, each carried to the lock of its colour, put in and
// turned to the lock's number, until the door swings open; then a click on the hose inside lets
// the water out over the floor and down the flagstones, where it runs grey with ash, and the
// case's aside ShedAshes fires. A key carried out of the inventory strip into a lock stays out of
// it. A second session puts a key into a lock of another colour, which takes it, drags it out
// again as the room's task says, and shows that the panel's Solve opens the door, every key gone
// from the inventory and the board, and that the hose still waits for its click.
//
// The locks' numbers are drawn when the case starts, so the session cannot know them beforehand.
// The game is run twice with the same seed and the same input up to the door: the first run ends
// with a screenshot of the locks, from which the test reads each lock's number; the second run
// replays the same start, must show the very same locks, and turns each key that many quarters.
#include "locator_tour.h"
#include "wren_lane_session.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <filesystem>
#include <numeric>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

class CindrelShedDoor : public WrenLaneSession {
public:
    // The door completed from the frame the item locator enters it: Dr. Orvek's first note
    // closed, Solve confirmed, the door open, the hose clicked and the case's message closed.
    static void completeFromEntry(InputScript& script)
    {
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        clickAndWait(script, kSolveX, kSolveY, 0.6);
        clickAndWait(script, kSolveYesX, kSolveYesY, 2.0);
        rest(script, 3.0);
        clickAndWait(script, kHoseX, kHoseY, 3.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    }

protected:
    // The rooms of 845 x 768 fill the play area from screen x 179. The shed by the garden's wall
    // (its picture x 756 to 836, y 318 to 522), and the garden door of the parlour.
    static constexpr int kRoomX = 179;
    static constexpr int kGardenDoorX = 838, kGardenDoorY = 370, kShedX = kRoomX + 800, kShedY = 440;
    // The middle of the shed's door low down in the garden (its picture's x 20 to 60, y 66 to 196).
    static constexpr int kShedDoorwayX = kRoomX + 756 + 40, kShedDoorwayY = 318 + 160;
    // Lock n (n = 1 to 6; 84 x 110) at (300 + 176 c, 150 + 180 r) of the room for its column c
    // and row r (n = 2 r + c + 1). Each is clicked on its enamel ring, low right, where no key
    // in it reaches.
    static int lockX(int n) { return kRoomX + 300 + 176 * ((n - 1) % 2); }
    static int lockY(int n) { return 150 + 180 * ((n - 1) / 2); }
    static int ringX(int n) { return lockX(n) + 64; }
    static int ringY(int n) { return lockY(n) + 88; }
    // The keys on the board, each on its hook: key n's hook (the room's x, y); a key is clicked
    // on its blade, below the hook.
    static constexpr std::array<std::array<int, 2>, 6> kKeyHooks{{{170, 254}, {120, 322}, {70, 254}, {170, 322}, {70, 322}, {120, 254}}};
    static int keyX(int n) { return kRoomX + kKeyHooks[static_cast<std::size_t>(n - 1)][0]; }
    static int keyY(int n) { return kKeyHooks[static_cast<std::size_t>(n - 1)][1] + 16; }
    // The inventory strip's first and second cells.
    static constexpr int kFirstCellX = 45, kSecondCellX = 87, kFirstCellY = 720;
    // The hose's coil on the shed's floor (its outer ring, right of the middle) once the door is
    // open; the way back, bottom left.
    static constexpr int kHoseX = kRoomX + 568, kHoseY = 590;
    static constexpr int kArrowX = kRoomX + 16 + 36, kArrowY = 716 + 18;
    // Where the pointer rests while a screenshot is taken: on the weatherboards, right of the door.
    static constexpr int kRestX = kRoomX + 780, kRestY = 400;

    static void rest(InputScript& script, double seconds) { script.stay(kRestX, kRestY, framesOf(seconds)); }

    // From the new game's parlour through the garden up to the shed's door; what Dr. Orvek notes
    // in the garden and at the door, closed. Screenshot 3: the locks with their numbers.
    static void upToTheDoor(InputScript& script)
    {
        startInTheParlour(script);                                     // shots 0..2
        clickAndWait(script, kGardenDoorX, kGardenDoorY, 1.6);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        clickAndWait(script, kShedX, kShedY, 1.2);
        clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
        rest(script, 0.2);
        script.screenshot(kRestX, kRestY);                             // 3: the locks
    }

    // Key n taken off the board (it flies into the inventory), taken out of the strip onto the
    // cursor, put into its lock (a click) and turned by as many more clicks as quarters.
    static void bringKey(InputScript& script, int n, int quarters)
    {
        clickAndWait(script, keyX(n), keyY(n), 2.6);
        // The first thing in the inventory brings the inventory strip's tutorial tip.
        if (n == 1)
            closeTheTips(script, {"inventory"});
        clickAndWait(script, kFirstCellX, kFirstCellY, 0.2);
        script.stay(ringX(n), ringY(n), 2);
        clickAndWait(script, ringX(n), ringY(n), 0.1);
        for (int q = 0; q < quarters; ++q)
            clickAndWait(script, ringX(n), ringY(n), 0.1);
    }

    // The keys' colours, key 1 to 6 (the enamel of their bows and of their locks' rings).
    static constexpr std::array<std::array<int, 3>, 6> kKeyColours{
        {{196, 36, 40}, {232, 118, 28}, {228, 196, 40}, {44, 150, 64}, {40, 92, 200}, {128, 58, 168}}};
    static bool near(const std::array<int, 3>& c, const std::array<int, 3>& want, int within)
    {
        return std::abs(c[0] - want[0]) + std::abs(c[1] - want[1]) + std::abs(c[2] - want[2]) < within;
    }
    // The enamel of a key's bow standing in lock n at the quarter given: the bow's middle lies 34
    // pixels from the keyhole (42, 66 of the lock) that way, its enamel 8 pixels further out,
    // past the lock's rim.
    static std::array<int, 3> bowIn(const Shot& shot, int n, int quarter)
    {
        constexpr int kAlong[4][2] = {{0, -1}, {1, 0}, {0, 1}, {-1, 0}};
        return shot.at(lockX(n) + 42 + 42 * kAlong[quarter][0], lockY(n) + 66 + 42 * kAlong[quarter][1]);
    }
    // The enamel of key n's bow hanging on the board (5 pixels right of its hook).
    static std::array<int, 3> bowOnBoard(const Shot& shot, int n)
    {
        return shot.at(kRoomX + kKeyHooks[static_cast<std::size_t>(n - 1)][0] + 5, kKeyHooks[static_cast<std::size_t>(n - 1)][1]);
    }
    // Water: blue over the floor's brown; ash: grey.
    static bool water(const std::array<int, 3>& c) { return c[2] > c[0] + 25; }
    static bool ashen(const std::array<int, 3>& c) { return std::abs(c[0] - c[2]) < 20 && c[0] < 140; }

    // A lock's number as the screenshot shows it on the lock's dark tab (x 26 to 58, y 4 to 20 of
    // the lock): its pixels, and the cream figures' ink (each pixel's light above the tab's) with
    // the ink's middle.
    struct Figures {
        std::vector<std::array<int, 3>> pixels;
        double ink = 0, middleX = 0, middleY = 0;
    };
    static Figures figuresOf(const Shot& shot, int n)
    {
        Figures f;
        for (int y = 4; y < 21; ++y)
            for (int x = 26; x < 59; ++x) {
                const auto c = shot.at(lockX(n) + x, lockY(n) + y);
                f.pixels.push_back(c);
                const double ink = std::max(0, c[0] + c[1] + c[2] - 120);
                f.ink += ink;
                f.middleX += ink * x;
                f.middleY += ink * y;
            }
        if (f.ink > 0) {
            f.middleX /= f.ink;
            f.middleY /= f.ink;
        }
        return f;
    }

    // The six locks' numbers as quarters from 12 o'clock (0 for 12, 1 for 3, 2 for 6, 3 for 9),
    // lock 1 first. The four numbers are told apart by their ink alone: all four show (the draw
    // uses each once before any twice), a number shows alike wherever it stands, "12" has the
    // most ink; of the single figures "9" carries its ink highest, and "6" lower and further
    // left than "3".
    static std::optional<std::array<int, 6>> readNumbers(const Shot& shot)
    {
        std::vector<Figures> kinds;
        std::array<std::size_t, 6> kindOf{};
        for (int n = 1; n <= 6; ++n) {
            const Figures f = figuresOf(shot, n);
            if (f.ink < 2000)
                return std::nullopt;
            const auto same = std::find_if(kinds.begin(), kinds.end(), [&](const Figures& k) { return k.pixels == f.pixels; });
            kindOf[static_cast<std::size_t>(n - 1)] = static_cast<std::size_t>(same - kinds.begin());
            if (same == kinds.end())
                kinds.push_back(f);
        }
        if (kinds.size() != 4)
            return std::nullopt;
        std::vector<std::size_t> order(4);
        std::iota(order.begin(), order.end(), 0);
        const auto by = [&](auto key) { return [&, key](std::size_t a, std::size_t b) { return key(kinds[a]) < key(kinds[b]); }; };
        std::sort(order.begin(), order.end(), by([](const Figures& f) { return -f.ink; }));
        std::sort(order.begin() + 1, order.end(), by([](const Figures& f) { return f.middleY; }));
        std::sort(order.begin() + 2, order.end(), by([](const Figures& f) { return f.middleY - f.middleX; }));
        // "12", "9", "3", "6".
        std::array<int, 4> quarter{};
        quarter[order[0]] = 0;
        quarter[order[1]] = 3;
        quarter[order[2]] = 1;
        quarter[order[3]] = 2;
        std::array<int, 6> numbers{};
        for (std::size_t i = 0; i < 6; ++i)
            numbers[i] = quarter[kindOf[i]];
        return numbers;
    }

    static std::string describe(const std::array<int, 6>& numbers)
    {
        static const char* kNames[4] = {"12", "3", "6", "9"};
        std::ostringstream out;
        for (std::size_t i = 0; i < numbers.size(); ++i)
            out << (i ? " " : "") << kNames[numbers[i]];
        return out.str();
    }
};

// In the item locator's tour, Solve opens the door and the hose finishes the room; the Solve
// dialog keeps the game out of play.
const TourStopRegistration kShedDoorTourStop({"ShedDoor", &CindrelShedDoor::completeFromEntry, TourSteps::kSolveDialogFrames});

TEST_F(CindrelShedDoor, EachKeyInItsLockTurnedToItsNumberOpensTheDoorAndTheHoseWashesOutTheAsh)
{
    // The first run: as far as the locks.
    InputScript toTheDoor;
    upToTheDoor(toTheDoor);
    rest(toTheDoor, 0.1);
    const std::string firstLog = play(toTheDoor);
    const Shot firstLocks = shot(3);
    ASSERT_TRUE(firstLocks.whole()) << firstLog;
    // The second run starts where the first did: without the first run's player, save and
    // screenshots.
    std::filesystem::remove_all(dir / "data");
    const std::optional<std::array<int, 6>> numbers = readNumbers(firstLocks);
    ASSERT_TRUE(numbers) << "the locks' numbers are not four kinds of figures\n" << firstLog;
    // No two locks side by side, nor one above the other in the draw's order, show the same number.
    for (std::size_t i = 1; i < 6; ++i)
        EXPECT_NE((*numbers)[i], (*numbers)[i - 1]) << describe(*numbers);

    // The second run: the same start, then the keys, three of them, a screenshot, the rest.
    InputScript session;
    upToTheDoor(session);
    for (int n = 1; n <= 6; ++n) {
        bringKey(session, n, (*numbers)[static_cast<std::size_t>(n - 1)]);
        if (n == 3) {
            rest(session, 0.2);
            session.screenshot(kRestX, kRestY);                        // 4: three keys in
        }
    }
    // The door creaks open for 0.9 seconds; then the locks go, and the shed's inside shows.
    rest(session, 1.2);
    session.screenshot(kRestX, kRestY);                                // 5: the door open
    // The hose: the water spreads over the floor for two seconds, then runs out over the sill for
    // one; then the ash shows, and the case's message with it.
    clickAndWait(session, kHoseX, kHoseY, 1.0);
    session.screenshot(kRestX, kRestY);                                // 6: the water spreading
    rest(session, 2.2);
    session.screenshot(kRestX, kRestY);                                // 7: the message
    clickAndWait(session, kMessageCloseX, kMessageCloseY, 0.4);
    session.screenshot(kRestX, kRestY);                                // 8: the ash in the water
    // Back into the garden it opens from as a close-up, which goes on with nothing to note; the
    // pointer away from the shed, over the sky.
    clickAndWait(session, kArrowX, kArrowY, 1.2);
    session.screenshot(kRoomX + 400, 100);                             // 9: the garden again
    quitTheGame(session);
    const std::string log = play(session);

    const Shot locks = shot(3), threeIn = shot(4), open = shot(5), spreading = shot(6), message = shot(7), ash = shot(8),
               garden = shot(9);
    for (const Shot* s : {&locks, &threeIn, &open, &spreading, &message, &ash, &garden})
        ASSERT_TRUE(s->whole()) << log;
    // The same seed and the same input up to the door: the same numbers.
    ASSERT_EQ(locks.differing(firstLocks, kRoomX + 300, 140, kRoomX + 560, 620), 0) << describe(*numbers);
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "ShedAshes"})) << log;
    std::vector<std::string> tips = kParlourTips;
    tips.push_back("inventory");
    EXPECT_EQ(tipsShown(log), tips);
    for (const char* missing : {"Error", "not exist", "has no", "CColoredKeys", "Cannot find", "Not find"})
        EXPECT_EQ(log.find(missing), std::string::npos) << missing << "\n" << log;
    const std::size_t in = log.find("CInvestigation. Room 'ShedDoor'");
    ASSERT_NE(in, std::string::npos) << log;
    EXPECT_NE(log.find("CInvestigation. Room 'RoseGarden'", in), std::string::npos) << log;

    for (int n = 1; n <= 6; ++n) {
        SCOPED_TRACE(n);
        const auto& colour = kKeyColours[static_cast<std::size_t>(n - 1)];
        const int quarter = (*numbers)[static_cast<std::size_t>(n - 1)];
        // At the door: every key on the board, every lock empty, its ring of its key's colour.
        EXPECT_TRUE(near(bowOnBoard(locks, n), colour, 60));
        EXPECT_TRUE(near(meanAt(locks, ringX(n), ringY(n)), colour, 120));
        // Three keys in: the first three stand in their locks at their numbers, pointing there
        // alone, and no longer hang on the board; the others still hang there, and their locks
        // are as they were.
        for (int q = 0; q < 4; ++q)
            EXPECT_EQ(bowIn(threeIn, n, q) != bowIn(locks, n, q), n <= 3 && q == quarter) << q;
        if (n <= 3)
            EXPECT_TRUE(near(bowIn(threeIn, n, quarter), colour, 130)) << quarter;
        else
            EXPECT_EQ(threeIn.differing(locks, lockX(n) - 8, lockY(n) - 8, lockX(n) + 92, lockY(n) + 118), 0);
        EXPECT_EQ(near(bowOnBoard(threeIn, n), colour, 60), n > 3);
        // Open: the locks, their keys and their numbers gone with the door; the shed's dark inside
        // where they were.
        EXPECT_LT(open.brightness(lockX(n), lockY(n) - 7, lockX(n) + 84, lockY(n) + 110), 200);
    }
    // The keys in the locks are out of the inventory: its first cell shows nothing.
    EXPECT_LT(meanAt(threeIn, kFirstCellX, kFirstCellY)[0], 80);
    // The hint cards over and under the locks came down with the door.
    EXPECT_GT(locks.brightness(kRoomX + 300, 100, kRoomX + 560, 130), 500);
    EXPECT_LT(open.brightness(kRoomX + 300, 100, kRoomX + 560, 130), 200);
    // The hose lies on the shed's floor, green.
    const auto hose = meanAt(open, kHoseX, kHoseY);
    EXPECT_GT(hose[1], hose[0] + 30);
    // The water: spreading over the floor a second after the click, not yet over the sill; then
    // over the sill and down the flagstones, and grey with ash where it was blue.
    const int floorX = kRoomX + 450, floorY = 664, sillX = kRoomX + 412, sillY = 730;
    EXPECT_FALSE(water(meanAt(open, floorX, floorY)));
    EXPECT_TRUE(water(meanAt(spreading, floorX, floorY)));
    EXPECT_EQ(spreading.differing(open, kRoomX + 352, 712, kRoomX + 472, 768), 0);
    EXPECT_TRUE(ashen(meanAt(ash, floorX, floorY)));
    EXPECT_FALSE(ashen(meanAt(spreading, floorX, floorY)));
    EXPECT_GT(ash.differing(open, kRoomX + 352, 712, kRoomX + 472, 768), 3000);
    EXPECT_NE(meanAt(ash, sillX, sillY), meanAt(open, sillX, sillY));
    // The garden again: its lawn and wall where the shed's door was; the shed there stands open,
    // its doorway dark where the shut door's planks were.
    EXPECT_GT(garden.differing(ash, kRoomX, 0, 1024, 700), 400000);
    const auto doorway = meanAt(garden, kShedDoorwayX, kShedDoorwayY);
    EXPECT_LT(doorway[0] + doorway[1] + doorway[2], 200);
}

// The panel's Solve at the door, with one key carried into the wrong lock and another still in the
// inventory: every key goes into its own lock at its own number and the door opens; the inventory
// is empty and the board bare. The hose still waits for its click, which runs the water and brings
// the case's message as in play. A lock takes a key of any colour, and the room's task on the
// notepad says so and how a key comes out: the wrong key, dragged a little way along its shaft,
// comes out onto the pointer, and goes in again with a click.
TEST_F(CindrelShedDoor, SolveOpensTheDoorWithEveryKeyAndTheHoseStillWaitsForItsClick)
{
    InputScript script;
    upToTheDoor(script);
    // The red key into the inventory (its tip closed), the orange key into the red lock.
    clickAndWait(script, keyX(1), keyY(1), 2.6);
    closeTheTips(script, {"inventory"});
    clickAndWait(script, keyX(2), keyY(2), 2.6);
    clickAndWait(script, kSecondCellX, kFirstCellY, 0.3);
    script.stay(ringX(1), ringY(1), 5);
    clickAndWait(script, ringX(1), ringY(1), 0.3);
    rest(script, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 4: the wrong key in
    // The key pressed on its shank, 18 pixels out from the keyhole (42, 66 of the lock), and
    // dragged 12 pixels along it, three a frame: it comes out; the pointer carries it to the
    // weatherboards.
    const int shankX = lockX(1) + 42, shankY = lockY(1) + 66 - 18;
    script.stay(shankX, shankY, 2);
    script.add({shankX, shankY, {}, 1});
    for (int down = 3; down <= 12; down += 3)
        script.stay(shankX, shankY + down);
    script.add({shankX, shankY + 12, {}, 0});
    rest(script, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 5: pulled out, carried
    // Into the red lock again with a click.
    script.stay(ringX(1), ringY(1), 5);
    clickAndWait(script, ringX(1), ringY(1), 0.3);
    rest(script, 0.2);
    script.screenshot(kRestX, kRestY);                                 // 6: before Solve
    // Solve, confirmed: the door opens; nothing more happens until the hose is clicked.
    clickAndWait(script, kSolveX, kSolveY, 0.6);
    clickAndWait(script, kSolveYesX, kSolveYesY, 2.0);
    rest(script, 3.0);
    script.screenshot(kRestX, kRestY);                                 // 7: solved, the door open
    clickAndWait(script, kHoseX, kHoseY, 3.6);
    clickAndWait(script, kMessageCloseX, kMessageCloseY, 0.4);
    script.screenshot(kRestX, kRestY);                                 // 8: the ash in the water
    quitTheGame(script);
    const std::string log = play(script);

    const Shot door = shot(3), wrong = shot(4), pulled = shot(5), before = shot(6), solved = shot(7), ash = shot(8);
    for (const Shot* s : {&door, &wrong, &pulled, &before, &solved, &ash})
        ASSERT_TRUE(s->whole()) << log;
    EXPECT_EQ(storyEvents(log), (std::vector<std::string>{"Opening", "ShedAshes"})) << log;
    for (const char* missing : {"Error", "not exist", "has no", "CColoredKeys", "Cannot find", "Not find"})
        EXPECT_EQ(log.find(missing), std::string::npos) << missing << "\n" << log;
    // The room's task says, after what to do, that a lock takes any key and how one comes out:
    // seven lines of about 12 rows of ink each (what to do alone takes four).
    EXPECT_GT(inkedTaskRows(door), 76) << inkedTaskRows(door);
    // The orange key in the red lock at 12 o'clock; dragged out, the lock as at the door and the
    // key on the pointer over the weatherboards, where nothing was; put in again, as before.
    EXPECT_TRUE(near(bowIn(wrong, 1, 0), kKeyColours[1], 130));
    EXPECT_EQ(pulled.differing(door, lockX(1) - 8, lockY(1) - 8, lockX(1) + 92, lockY(1) + 118), 0);
    EXPECT_GT(pulled.differing(door, kRestX - 40, kRestY - 40, kRestX + 40, kRestY + 40), 300);
    EXPECT_EQ(before.differing(wrong, lockX(1) - 8, lockY(1) - 8, lockX(1) + 92, lockY(1) + 118), 0);
    // Before: the red key in the inventory's first cell, the orange key in the red lock at 12
    // o'clock, the other four on the board.
    EXPECT_TRUE(near(bowIn(before, 1, 0), kKeyColours[1], 130));
    EXPECT_GT(meanAt(before, kFirstCellX - 4, kFirstCellY - 8)[0], 100);
    for (int n = 3; n <= 6; ++n)
        EXPECT_TRUE(near(bowOnBoard(before, n), kKeyColours[static_cast<std::size_t>(n - 1)], 60)) << n;
    // Solved: the door open, the locks gone, the hose on the floor and no water yet; the board
    // bare and the inventory empty.
    for (int n = 1; n <= 6; ++n) {
        EXPECT_LT(solved.brightness(lockX(n), lockY(n) - 7, lockX(n) + 84, lockY(n) + 110), 200) << n;
        EXPECT_FALSE(near(bowOnBoard(solved, n), kKeyColours[static_cast<std::size_t>(n - 1)], 60)) << n;
    }
    EXPECT_LT(meanAt(solved, kFirstCellX, kFirstCellY)[0], 80);
    const auto hose = meanAt(solved, kHoseX, kHoseY);
    EXPECT_GT(hose[1], hose[0] + 30);
    EXPECT_FALSE(water(meanAt(solved, kRoomX + 450, 664)));
    EXPECT_FALSE(ashen(meanAt(solved, kRoomX + 450, 664)));
    // The hose clicked: the ash in the water.
    EXPECT_TRUE(ashen(meanAt(ash, kRoomX + 450, 664)));
}

} // namespace
} // namespace game_testing
