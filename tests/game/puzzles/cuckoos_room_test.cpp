// Cuckoo clocks played through the puzzle-room driver: two clocks whose stands are sprite
// animations played once, their openings drawn from the engine's generator, catches handing out
// the detectors one at a time in list order, the call and door sounds, the stopped flag kept
// through Reset and in the record (its one byte before the game room's), Solve, rooms lacking
// their win list, lists, items or sounds, and the record saved, loaded into a fresh room and
// saved again, and refused when cut.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/cuckoos_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace game_testing {
namespace {

// Door n (from 1) at (100n, 100), 20 x 30, delta (5, -2): the anchor is (100n + 25, 128); the
// cuckoo (10 x 10) stands at (100n + 15, 118) and the stand (16 x 8) at (100n + 9, 120).
int doorX(int n) { return 100 * n; }
int birdX(int n) { return 100 * n + 15; }
constexpr int kBirdY = 118;

const std::string kOptions = "[Options]\nlistOfCuckoos=CUCKOO1, CUCKOO2\nlistOfPodstavok=STAND1, STAND2\n"
                             "listOfDoors=DOOR1, DOOR2\nlistOfDetectors=DET1, DET2\nMinMaxCuckoosTime=0.5 1.5\n"
                             "[DOOR1]\nItemsDelta=5 -2\n[DOOR2]\nItemsDelta=5 -2\n";

class CuckoosRoomTest : public PuzzleDriver {
protected:
    CuckoosRoomTest() : PuzzleDriver("Clocks") {}

    // Two clocks, two detectors and the win item; without the win list unless asked; the sounds
    // unless bare.
    void describe(bool winList = true, bool sounds = true)
    {
        picture("background", 640, 480);
        picture("door", 20, 30, 0xFF604020);
        picture("bird", 10, 10, 0xFFE0C040);
        picture("det", 12, 12, 0xFF4080C0);
        // Six frames of 16 x 8 at 10 a second, played once: 0.6 s out.
        picture("standframes", 96, 8, 0xFF808080);
        std::string animations;
        for (int n = 1; n <= 2; ++n)
            animations += "[stand" + std::to_string(n)
                + "]\nTextureName=standframes\nRectFirstSprite=0 0 16 8\nFramesCount=6\nAnimSpeed=0.1\nAnimMode=0\n";
        write(data() + "animations.ini", animations);
        for (int n = 1; n <= 2; ++n) {
            const std::string s = std::to_string(n);
            item("DOOR" + s, doorX(n), 100, "door", "IsQuestItem=None\n");
            animatedItem("STAND" + s, 0, 0, "stand" + s, "IsQuestItem=None\n", "animation");
            item("CUCKOO" + s, 0, 0, "bird", "IsQuestItem=None\n");
        }
        item("DET1", 300, 300, "det", "IsQuestItem=Inventory\nVisible=0\n");
        item("DET2", 330, 300, "det", "IsQuestItem=Inventory\nVisible=0\n");
        item("WIN", 500, 300, "det", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        if (winList)
            write("GameData/_Investigations/Case/" + name + "/room_ext.ini", "[Options]\nwinItems=WIN\n");
        if (sounds)
            for (const char* s : {"cuckoo_door_open", "cuckoo_door_close", "cuckoo_1", "cuckoo_2"})
                sound(s);
    }
    cCuckoosRoom& startClocks(const std::string& sections = kOptions)
    {
        return static_cast<cCuckoosRoom&>(start("CuckoosRoom", sections));
    }
    cCuckoosRoom& clocks() { return static_cast<cCuckoosRoom&>(*room); }

    void hush() { PuzzleDriver::hush({"cuckoo_door_open", "cuckoo_door_close", "cuckoo_1", "cuckoo_2"}); }
    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("CuckoosRoom: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
    // Frames until clock n (from 1) is out; the frames taken, or -1 after 200.
    int untilOut(int n)
    {
        for (int i = 1; i <= 200; ++i) {
            frame(0, 0);
            if (visible("STAND" + std::to_string(n)))
                return i;
        }
        return -1;
    }
    // A press on clock n's cuckoo where it stands.
    void pressBird(int n)
    {
        frame(birdX(n) + 5, kBirdY + 5, kPressed);
        frame(birdX(n) + 5, kBirdY + 5, kReleased);
    }
};

TEST_F(CuckoosRoomTest, ResetPlacesEachCuckooAndStandOnItsDoorAndDrawsTheWaitsFromTheGenerator)
{
    describe();
    startClocks();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_FALSE(clocks().IsDone());
    random_seed(77);
    room->Reset();
    ASSERT_EQ(clocks().GetCuckoos().size(), 2u);
    const float first = clocks().GetCuckoos()[0].timer;
    const float second = clocks().GetCuckoos()[1].timer;
    // The game room's Reset may draw before the clocks: the two waits are two draws in a row of
    // min + rand() (max - min) / 32767, clock by clock, somewhere after the seed.
    random_seed(77);
    std::vector<float> draws;
    for (int i = 0; i < 1000; ++i)
        draws.push_back(random_float(0.5f, 1.5f));
    const auto at = std::adjacent_find(draws.begin(), draws.end(), [&](float a, float b) { return a == first && b == second; });
    EXPECT_NE(at, draws.end());
    // Again at the same seed: the same waits.
    random_seed(77);
    room->Reset();
    EXPECT_EQ(clocks().GetCuckoos()[0].timer, first);
    EXPECT_EQ(clocks().GetCuckoos()[1].timer, second);
    for (int n = 1; n <= 2; ++n) {
        const std::string s = std::to_string(n);
        EXPECT_EQ(itemOf("CUCKOO" + s)->GetPosition().x, birdX(n));
        EXPECT_EQ(itemOf("CUCKOO" + s)->GetPosition().y, kBirdY);
        EXPECT_EQ(itemOf("STAND" + s)->GetPosition().x, doorX(n) + 9);
        EXPECT_EQ(itemOf("STAND" + s)->GetPosition().y, 120);
        EXPECT_FALSE(visible("CUCKOO" + s));
        EXPECT_FALSE(visible("STAND" + s));
    }
    EXPECT_TRUE(ownLines().empty());
}

TEST_F(CuckoosRoomTest, AClockOpensInTheFrameItsWaitTurnsNegativeWithTheDoorAndACallAtAThird)
{
    describe();
    startClocks();
    random_seed(5);
    room->Reset();
    room->Enter("Case", nullptr);
    const auto& clock = clocks().GetCuckoos();
    const std::size_t first = clock[0].timer <= clock[1].timer ? 0 : 1;
    const std::string n = std::to_string(first + 1);
    const float wait = clock[first].timer;
    // The frame whose countdown first goes below zero (zero itself is not yet out).
    int expected = 0;
    for (float t = wait; t >= 0; t -= kDt)
        ++expected;
    hush();
    int took = 0;
    while (!visible("STAND" + n) && took < 200) {
        EXPECT_FALSE(played("cuckoo_door_open"));
        frame(0, 0);
        ++took;
    }
    EXPECT_EQ(took, expected);
    EXPECT_TRUE(visible("CUCKOO" + n));
    EXPECT_TRUE(played("cuckoo_door_open"));
    EXPECT_NE(clock[first].timer, wait);
    EXPECT_GE(clock[first].timer, 0.5f);
    EXPECT_LE(clock[first].timer, 1.5f);
    EXPECT_EQ(clock[first].called, 0);
    // Six frames at 10 a second: the call comes at frame two of six, then the door closes when
    // the stand has played through.
    const std::string call = "cuckoo_" + n;
    int frames = 0;
    while (!played(call.c_str()) && frames < 100) {
        frame(0, 0);
        ++frames;
    }
    // Frame 2 of 0 to 5 is a third: 0.2 s after the opening.
    EXPECT_GE(frames, 9);
    EXPECT_LE(frames, 11);
    EXPECT_EQ(clock[first].called, 1);
    EXPECT_FALSE(played("cuckoo_door_close"));
    while (visible("STAND" + n) && frames < 200) {
        frame(0, 0);
        ++frames;
    }
    EXPECT_GT(frames, 25);
    EXPECT_FALSE(visible("CUCKOO" + n));
    EXPECT_TRUE(played("cuckoo_door_close"));
}

TEST_F(CuckoosRoomTest, CatchesHandOutTheDetectorsOneAtATimeAndTheLastStopsTheClocks)
{
    describe();
    random_seed(3);
    startClocks();
    ASSERT_GT(untilOut(1) + untilOut(2), -2);
    const int n = visible("STAND1") ? 1 : 2;
    pressBird(n);
    EXPECT_FALSE(visible("CUCKOO" + std::to_string(n)));
    EXPECT_TRUE(clocks().GetCuckoos()[static_cast<std::size_t>(n - 1)].pulse.IsActive());
    EXPECT_TRUE(visible("DET1"));
    EXPECT_FALSE(visible("DET2"));
    EXPECT_FALSE(clocks().IsDone());
    // The stand plays on and the door closes though the cuckoo was caught.
    hush();
    for (int i = 0; i < 60 && visible("STAND" + std::to_string(n)); ++i)
        frame(0, 0);
    EXPECT_TRUE(played("cuckoo_door_close"));
    // The pulse outlasts the stand: drawn in front while the cuckoo stays hidden, and the clock
    // waits for it before counting down again.
    const cCuckoosRoom::Cuckoo& caught = clocks().GetCuckoos()[static_cast<std::size_t>(n - 1)];
    ASSERT_TRUE(caught.pulse.IsActive());
    room->DrawItems();
    EXPECT_FALSE(visible("CUCKOO" + std::to_string(n)));
    const float held = caught.timer;
    int pulsing = 0;
    while (caught.pulse.IsActive() && pulsing < 100) {
        EXPECT_EQ(caught.timer, held);
        frame(0, 0);
        ++pulsing;
    }
    EXPECT_GT(pulsing, 0);
    frame(0, 0);
    EXPECT_LT(caught.timer, held);

    // DET1 not taken: the next catch finds it again.
    const int again = untilOut(1) > 0 ? 1 : 2;
    pressBird(visible("STAND1") ? 1 : again);
    EXPECT_TRUE(visible("DET1"));
    EXPECT_FALSE(visible("DET2"));
    EXPECT_FALSE(clocks().IsDone());

    // Taken: the next catch reveals DET2, the last, and the clocks stop.
    itemOf("DET1")->SetInInventory(true);
    for (int i = 0; i < 100 && (visible("STAND1") || visible("STAND2")); ++i)
        frame(0, 0);
    ASSERT_GT(untilOut(1), 0);
    pressBird(1);
    EXPECT_TRUE(visible("DET2"));
    EXPECT_TRUE(clocks().IsDone());
    keepForFuzzing("cuckoos_done", saved());
    for (int i = 0; i < 200; ++i)
        frame(0, 0);
    EXPECT_FALSE(visible("STAND2"));
    EXPECT_FALSE(visible("CUCKOO2"));
    EXPECT_TRUE(ownLines().empty());
}

TEST_F(CuckoosRoomTest, ACatchWithEveryDetectorTakenStopsTheClocksAndResetKeepsThemStopped)
{
    describe();
    random_seed(4);
    startClocks();
    itemOf("DET1")->SetInInventory(true);
    itemOf("DET2")->SetInInventory(true);
    const int n = untilOut(1) > 0 ? 1 : 2;
    pressBird(n);
    EXPECT_TRUE(clocks().IsDone());
    EXPECT_TRUE(visible("CUCKOO" + std::to_string(n)));
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_TRUE(clocks().IsDone());
    for (int i = 0; i < 300; ++i)
        frame(0, 0);
    EXPECT_FALSE(visible("STAND1"));
    EXPECT_FALSE(visible("STAND2"));
}

TEST_F(CuckoosRoomTest, AResetWhileACaughtCuckooPulsesPutsEveryClockBackInPlaceAndClosed)
{
    describe();
    random_seed(11);
    startClocks();
    const int n = untilOut(1) > 0 ? 1 : 2;
    pressBird(n);
    ASSERT_TRUE(clocks().GetCuckoos()[static_cast<std::size_t>(n - 1)].pulse.IsActive());
    frames(3);
    room->Reset();
    room->Enter("Case", nullptr);
    for (int k = 1; k <= 2; ++k) {
        const std::string s = std::to_string(k);
        const cCuckoosRoom::Cuckoo& clock = clocks().GetCuckoos()[static_cast<std::size_t>(k - 1)];
        EXPECT_FALSE(clock.pulse.IsActive());
        EXPECT_EQ(clock.called, 0);
        EXPECT_FALSE(visible("STAND" + s));
        EXPECT_FALSE(visible("CUCKOO" + s));
        EXPECT_EQ(itemOf("CUCKOO" + s)->GetPosition().x, birdX(k));
        EXPECT_EQ(itemOf("CUCKOO" + s)->GetPosition().y, kBirdY);
        EXPECT_EQ(itemOf("CUCKOO" + s)->GetScale().x, 1.0f);
    }
    EXPECT_FALSE(clocks().IsDone());
    EXPECT_GT(untilOut(1) + untilOut(2), -2);
}

TEST_F(CuckoosRoomTest, SolveShowsTheWinItemsAndStopsTheClocks)
{
    describe();
    startClocks();
    room->Solve();
    EXPECT_TRUE(visible("WIN"));
    EXPECT_TRUE(itemOf("WIN")->IsWon());
    EXPECT_TRUE(clocks().IsDone());
    EXPECT_TRUE(room->m_solved);
    for (int i = 0; i < 300; ++i)
        frame(0, 0);
    EXPECT_FALSE(visible("STAND1"));
    keepForFuzzing("cuckoos_solved", saved());
}

// Data the room lacks: each said once with the class's prefix, the step skipped, the room plays,
// resets, solves and saves on.
struct BadClocks {
    const char* what;
    bool winList;
    bool sounds;
    std::string sections;
    Lines lines;
    bool opens;
};

class CuckoosBadDataTest : public CuckoosRoomTest, public testing::WithParamInterface<BadClocks> {};

TEST_P(CuckoosBadDataTest, SaysEachLackOnceAndSkipsItsStep)
{
    const BadClocks& c = GetParam();
    logged();
    describe(c.winList, c.sounds);
    random_seed(6);
    startClocks(c.sections);
    bool opened = false;
    for (int i = 0; i < 200; ++i) {
        frame(birdX(1) + 5, kBirdY + 5, i % 2 ? kReleased : kPressed);
        // Without clocks the items stay as the scene shows them: an opening is its door sound,
        // or without sounds a stand shown after Reset hid it.
        opened = opened || played("cuckoo_door_open") || (!c.sounds && (visible("STAND1") || visible("STAND2")));
    }
    room->Reset();
    room->Enter("Case", nullptr);
    frames(100);
    EXPECT_EQ(opened, c.opens);
    room->Solve();
    EXPECT_EQ(visible("WIN"), c.winList);
    EXPECT_EQ(ownLines(), c.lines);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

const std::string kNoWin = "CuckoosRoom: Room 'Clocks' has no winItems: no cuckoo will come out";

// The clocks of kOptions with another MinMaxCuckoosTime.
std::string noWait(const std::string& times)
{
    std::string options = kOptions;
    const std::string key = "MinMaxCuckoosTime=0.5 1.5";
    return options.replace(options.find(key), key.size(), "MinMaxCuckoosTime=" + times);
}

INSTANTIATE_TEST_SUITE_P(Clocks, CuckoosBadDataTest,
    testing::Values(BadClocks{"NoWinItems", false, true, kOptions, {kNoWin}, false},
        BadClocks{"NoOptions", true, true, "", {"CuckoosRoom: Room 'Clocks' has no [Options]: no clocks"}, false},
        BadClocks{"NoListsNorTimes", true, true, "[Options]\n",
            {"CuckoosRoom: Room 'Clocks' names no listOfCuckoos", "CuckoosRoom: Room 'Clocks' names no listOfPodstavok",
                "CuckoosRoom: Room 'Clocks' names no listOfDoors", "CuckoosRoom: Room 'Clocks' names no listOfDetectors",
                "CuckoosRoom: Room 'Clocks' names no MinMaxCuckoosTime"},
            false},
        BadClocks{"UnknownItemsAndShortLists", true, true,
            "[Options]\nlistOfCuckoos=CUCKOO1, GHOST\nlistOfPodstavok=STAND1\nlistOfDoors=DOOR1, DOOR2\n"
            "listOfDetectors=NODET, DET1\nMinMaxCuckoosTime=0.1 0.2\n",
            {"CuckoosRoom: Room 'Clocks' lists 2 cuckoos, 1 stands and 2 doors",
                "CuckoosRoom: Room 'Clocks' has no ItemsDelta of 'DOOR1'", "CuckoosRoom: Room 'Clocks' has no item 'GHOST'",
                "CuckoosRoom: Room 'Clocks' has no ItemsDelta of 'DOOR2'", "CuckoosRoom: Room 'Clocks' has no item 'NODET'"},
            true},
        BadClocks{"LongTexts", true, true,
            "[Options]\nlistOfCuckoos=" + std::string(600, 'C') + "\nlistOfPodstavok=STAND1\nlistOfDoors=DOOR1\n"
                "listOfDetectors=DET1\nMinMaxCuckoosTime=" + std::string(3000, '9') + " " + std::string(3000, '9') + "\n"
                "[DOOR1]\nItemsDelta=" + std::string(4000, '-') + "\n",
            {"CuckoosRoom: Room 'Clocks' has MinMaxCuckoosTime inf 0, no finite wait above 0: 1.5 4 taken",
                "CuckoosRoom: Room 'Clocks' has no item '" + std::string(600, 'C') + "'",
                // The value as the ini reader cut its line.
                "CuckoosRoom: Room 'Clocks' has ItemsDelta '" + std::string(1012, '-') + "' that is no finite number: 0 taken"},
            false},
        // Clocks that would open again at once, or never.
        BadClocks{"NoWait", true, true, noWait("0 0"),
            {"CuckoosRoom: Room 'Clocks' has MinMaxCuckoosTime 0 0, no finite wait above 0: 1.5 4 taken"}, true},
        BadClocks{"WaitsBelowZero", true, true, noWait("-3 -1"),
            {"CuckoosRoom: Room 'Clocks' has MinMaxCuckoosTime -3 -1, no finite wait above 0: 1.5 4 taken"}, true},
        BadClocks{"WaitOfNoNumber", true, true, noWait("nan 2"),
            {"CuckoosRoom: Room 'Clocks' has MinMaxCuckoosTime nan 2, no finite wait above 0: 1.5 4 taken"}, true},
        BadClocks{"NoSounds", true, false, kOptions,
            {"CuckoosRoom: Room 'Clocks' has no sound 'cuckoo_door_open'", "CuckoosRoom: Room 'Clocks' has no sound 'cuckoo_door_close'",
                "CuckoosRoom: Room 'Clocks' has no sound 'cuckoo_1'", "CuckoosRoom: Room 'Clocks' has no sound 'cuckoo_2'"},
            true}),
    [](const testing::TestParamInfo<BadClocks>& info) { return std::string(info.param.what); });

// The record of the room in play at the top-left at scale 1 on the 640 x 480 display, entered
// from the investigation "Case", nothing on the cursor, hinted or flying: the stopped flag first,
// then the game room's record.
std::vector<u8> recordOf(u8 done, u8 solved)
{
    RecordBytes b;
    b.u8v(done);
    // The game room: no tool-tips, the solved byte, hint index 0, Solve still allowed unless solved.
    b.u32v(0).u8v(solved).i32v(0).u8v(solved ? 0 : 1);
    // Its properties (reserved, inventory, Solve offered: never in this room), state Entered,
    // offset, scale, the play rectangle, the mouse shared inside and out.
    b.u8v(1).u8v(1).u8v(0).i32v(kRoomEntered).f32(0).f32(0).f32(1).f32(1);
    b.i16v(0).i16v(0).u16v(640).u16v(480).u8v(1).u8v(1);
    // Cursor item and view, no cursor offset, the item handed over, the hint item and its time,
    // no hinted items, no flying picks, the investigation.
    b.noItem().noItem().u8v(0).noItem().noItem().f32(0).u32v(0).u32v(0).text("Case");
    return b.out;
}

TEST_F(CuckoosRoomTest, TheRecordHoldsTheStoppedFlagBeforeTheGameRoomsRecordByteForByte)
{
    describe();
    startClocks();
    frames(1);
    EXPECT_EQ(saved(), recordOf(0, 0));
    room->Solve();
    EXPECT_EQ(saved(), recordOf(1, 1));
    // Stopped by a catch rather than Solve: the flag alone.
    std::unique_ptr<CRoomBase> fresh = reloaded(recordOf(1, 0));
    ASSERT_NE(fresh, nullptr);
    EXPECT_TRUE(static_cast<cCuckoosRoom&>(*fresh).IsDone());
    EXPECT_FALSE(fresh->m_solved);
}

TEST_F(CuckoosRoomTest, ARecordLoadsIntoAFreshRoomSavesTheSameBytesAndIsRefusedWhenCutOrSpoilt)
{
    describe();
    random_seed(8);
    startClocks();
    room->Solve();
    const std::vector<u8> bytes = saved();
    keepForFuzzing("cuckoos_record", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<cCuckoosRoom&>(*fresh);
    EXPECT_TRUE(loaded.IsDone());
    // Reset keeps the flag it took.
    loaded.Reset();
    EXPECT_TRUE(loaded.IsDone());

    std::unique_ptr<CRoomBase> target = freshReset();
    ASSERT_FALSE(static_cast<cCuckoosRoom&>(*target).IsDone());
    expectEveryCutRefused(*target, bytes);
    std::vector<u8> spoilt = bytes;
    spoilt[0] = 2;
    keepForFuzzing("cuckoos_bad_flag", spoilt);
    EXPECT_FALSE(loadRecord(*target, spoilt));
    // Refused as a cut record is: its reader failed.
    SaveLoadSystem system;
    aByteReader in(spoilt.data(), spoilt.size());
    EXPECT_FALSE(target->LoadSelf(system, in));
    EXPECT_TRUE(in.failed());
    EXPECT_FALSE(static_cast<cCuckoosRoom&>(*target).IsDone());
}

} // namespace
} // namespace game_testing
