// The hedge-maze door close-up played through the puzzle-room driver: three branches over the door
// clicked away, the key shown in the keyhole and turned, the door opened in its three cross-fades
// and the win item shown; a click on a fading branch, cursor items refused while a branch stands,
// the number of turns and the pause before each, a room without branches, Solve, Reset, rooms
// lacking their sections, items or sounds, and the record saved, loaded into a fresh room and saved
// again, and refused when cut or holding what no room saves.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/hedge_maze_zoom.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cstring>
#include <limits>
#include <ostream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

// Branch n (from 1) is 40 x 40 at (60n + 40, 100), over the door (100 x 150 at (100, 80)).
int branchX(int n) { return 60 * n + 40 + 20; }
constexpr int kBranchY = 120;
// Inside the room, off every item.
constexpr int kEmptyX = 500;
constexpr int kEmptyY = 400;

const char* const kMazeZoomSounds[] = {"key_rotate_in_door", "key_door_open", "branch_remove"};

// Three turns, a pause of 0.04 s before each further one, fades of 0.1 s.
std::string sections(const std::string& rotates = "3", const std::string& wait = "0.04",
    const std::string& kust = "[KustOptions]\nPrefix=KUST\nCount=3\n")
{
    return "[Animations]\nnKeysRotates=" + rotates + "\ntimeOfWaitKeyInDoor=" + wait + "\ntimeOpenDoor=0.1\n" + kust;
}

struct Lacks {
    std::vector<std::string> items;
    bool sounds = false;
};

class HedgeMazeZoomTest : public PuzzleDriver {
protected:
    HedgeMazeZoomTest()
        : PuzzleDriver("Gate")
    {
    }

    // The door's four pictures (the first shown), three branches, the key in the keyhole (hidden, a
    // sprite run of four frames at 0.1 s played once), the inventory key and the win item.
    void describe(const Lacks& lacks = {})
    {
        const auto has = [&](const std::string& n) {
            return std::find(lacks.items.begin(), lacks.items.end(), n) == lacks.items.end();
        };
        picture("background", 640, 480);
        picture("door", 100, 150, 0xFF604020);
        picture("branch", 40, 40, 0xFF20A020);
        picture("keyframes", 64, 8, 0xFFE0C040);
        picture("small", 10, 10, 0xFF4080C0);
        write(data() + "animations.ini",
            "[keyturn]\nTextureName=keyframes\nRectFirstSprite=0 0 16 "
            "8\nFramesCount=4\n"
            "AnimSpeed=0.1\nAnimMode=0\n");
        for (int d = 1; d <= 4; ++d)
            if (has("DOOR_" + std::to_string(d)))
                item("DOOR_" + std::to_string(d), 100, 80, "door",
                    d == 1 ? "IsQuestItem=None\n" : "IsQuestItem=None\nVisible=0\n");
        for (int n = 1; n <= 3; ++n)
            if (has("KUST" + std::to_string(n)))
                item("KUST" + std::to_string(n), 60 * n + 40, 100, "branch", "IsQuestItem=None\n");
        if (has("#H_KEY_ANIM"))
            animatedItem("#H_KEY_ANIM", 150, 240, "keyturn", "IsQuestItem=None\nVisible=0\n", "animation");
        item("#N_KEY_INV", 20, 420, "small", "IsQuestItem=Cursor\n");
        if (has("GAME_COMPLETE"))
            item("GAME_COMPLETE", 580, 20, "small", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        if (!lacks.sounds)
            for (const char* s : kMazeZoomSounds)
                sound(s);
    }
    CHedgeMazeZoom& startGate(const std::string& text = sections())
    {
        return static_cast<CHedgeMazeZoom&>(start("HedgeMazeZoom", text));
    }
    CHedgeMazeZoom& gate() { return static_cast<CHedgeMazeZoom&>(*room); }

    void hush() { PuzzleDriver::hush({"key_rotate_in_door", "key_door_open", "branch_remove", "object_click_bad"}); }
    Lines saidByTheRoom()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("HedgeMazeZoom: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // Every branch clicked, then frames until they have faded and the room turns to the key.
    void clearBranches(bool paused = false)
    {
        for (int n = 1; n <= 3; ++n)
            if (visible("KUST" + std::to_string(n)))
                click(branchX(n), kBranchY);
        for (int i = 0; i < 200 && gate().GetStage() == CHedgeMazeZoom::kClearingBranches; ++i)
            frame(kEmptyX, kEmptyY, kUp, kUp, paused);
    }
    // The key in the keyhole, as the room's data shows it when the key is applied.
    void keyIn()
    {
        if (CSpyItem* key = itemOf("#H_KEY_ANIM"))
            key->SetVisible(true);
    }
    // Frames until the stage is left or the frames run out; the frames it took.
    int runWhile(CHedgeMazeZoom::Stage stage, bool paused = false, int limit = 1000)
    {
        int frames = 0;
        while (gate().GetStage() == stage && frames < limit) {
            frame(kEmptyX, kEmptyY, kUp, kUp, paused);
            ++frames;
        }
        return frames;
    }
    // Frames of the door opening until the win item shows or the frames run out.
    int openToTheEnd(bool paused = false)
    {
        int frames = 0;
        for (; frames < 500 && !visible("GAME_COMPLETE"); ++frames)
            frame(kEmptyX, kEmptyY, kUp, kUp, paused);
        return frames;
    }
};

TEST_F(HedgeMazeZoomTest, BranchesClickedAwayThenTheKeyTurnedOpenTheDoorInThreeFadesAndShowTheWinItem)
{
    describe();
    startGate();
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kStarting);
    EXPECT_EQ(gate().GetTurnsAllowed(), 2);
    frame(kEmptyX, kEmptyY);
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kClearingBranches);

    // A branch fades out over a second after its click, then is gone.
    click(branchX(2), kBranchY);
    EXPECT_TRUE(played("branch_remove"));
    EXPECT_EQ(gate().GetBranchFader().Entries().size(), 1u);
    frames(40, kEmptyX, kEmptyY);
    EXPECT_TRUE(visible("KUST2"));
    keepForFuzzing("door_branch_fading", saved());
    frames(20, kEmptyX, kEmptyY);
    EXPECT_FALSE(visible("KUST2"));
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kClearingBranches);

    clearBranches();
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kTurningKey);
    EXPECT_TRUE(gate().AreBranchesCleared());
    // Nothing turns before the key is in.
    frames(30, kEmptyX, kEmptyY);
    EXPECT_EQ(gate().GetTurnsDone(), 0);
    EXPECT_EQ(gate().GetTurnTimer(), 0.0f);

    keyIn();
    hush();
    const int turning = runWhile(CHedgeMazeZoom::kTurningKey);
    ASSERT_LT(turning, 1000);
    EXPECT_EQ(gate().GetTurnsDone(), 2);
    EXPECT_FALSE(visible("#H_KEY_ANIM"));
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kOpeningDoor);

    frame(kEmptyX, kEmptyY);
    EXPECT_TRUE(played("key_door_open"));
    EXPECT_GE(gate().GetDoorFades().time, 0.0f);
    EXPECT_TRUE(visible("DOOR_2"));
    keepForFuzzing("door_opening", saved());
    EXPECT_GT(openToTheEnd(), 10);
    EXPECT_TRUE(visible("DOOR_4"));
    for (const char* door : {"DOOR_1", "DOOR_2", "DOOR_3"})
        EXPECT_FALSE(visible(door)) << door;
    EXPECT_TRUE(itemOf("GAME_COMPLETE")->IsWon());
    EXPECT_LT(gate().GetDoorFades().time, 0.0f);

    // Open for good: the fades do not start again.
    hush();
    frames(30, kEmptyX, kEmptyY);
    EXPECT_FALSE(played("key_door_open"));
    EXPECT_TRUE(visible("GAME_COMPLETE"));
    keepForFuzzing("door_open", saved());
}

TEST_F(HedgeMazeZoomTest, AClickOnABranchAlreadyFadingGoesToTheRoomsOwnClickHandling)
{
    describe();
    startGate();
    frame(kEmptyX, kEmptyY);
    click(branchX(1), kBranchY);
    EXPECT_FALSE(played("object_click_bad"));
    hush();
    click(branchX(1), kBranchY);
    EXPECT_FALSE(played("branch_remove"));
    EXPECT_TRUE(played("object_click_bad"));
    EXPECT_EQ(gate().GetBranchFader().Entries().size(), 1u);
}

TEST_F(HedgeMazeZoomTest, WhileABranchStandsNoCursorItemAppliesThoughTheKeyComesOntoTheCursor)
{
    describe();
    startGate();
    frame(kEmptyX, kEmptyY);
    carry("#N_KEY_INV");
    EXPECT_EQ(room->GetItemOnCursor(), itemOf("#N_KEY_INV"));
    click(kEmptyX, kEmptyY);
    EXPECT_FALSE(played("object_click_bad"));
    click(branchX(1), kBranchY);
    EXPECT_FALSE(played("object_click_bad"));
    EXPECT_TRUE(gate().GetBranchFader().Entries().empty());

    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    clearBranches();
    carry("#N_KEY_INV");
    click(kEmptyX, kEmptyY);
    EXPECT_TRUE(played("object_click_bad"));
}

struct TurnsCase {
    const char* name;
    std::string rotates;
    int turns;
};
void PrintTo(const TurnsCase& c, std::ostream* os) { *os << c.name; }

class HedgeMazeZoomTurns : public HedgeMazeZoomTest, public testing::WithParamInterface<TurnsCase> { };

TEST_P(HedgeMazeZoomTurns, TheKeyIsRestartedOneTimeFewerThanItsTurnsThenTheDoorOpens)
{
    describe();
    startGate(sections(GetParam().rotates));
    clearBranches();
    keyIn();
    int restarts = 0;
    bool wasPlaying = true;
    for (int i = 0; i < 1000 && gate().GetStage() == CHedgeMazeZoom::kTurningKey; ++i) {
        hush();
        frame(kEmptyX, kEmptyY);
        if (played("key_rotate_in_door"))
            ++restarts;
        const bool playing = itemOf("#H_KEY_ANIM")->IsPlaying();
        // The door waits for the key's run to end.
        if (gate().GetStage() == CHedgeMazeZoom::kOpeningDoor)
            EXPECT_FALSE(wasPlaying);
        wasPlaying = playing;
    }
    EXPECT_EQ(restarts, GetParam().turns);
    EXPECT_EQ(gate().GetTurnsDone(), GetParam().turns);
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kOpeningDoor);
}

INSTANTIATE_TEST_SUITE_P(Rotates, HedgeMazeZoomTurns,
    testing::Values(TurnsCase {"three", "3", 2}, TurnsCase {"one", "1", 0}, TurnsCase {"none", "0", 0},
        TurnsCase {"missing", "", 0}),
    [](const testing::TestParamInfo<TurnsCase>& info) { return caseName(info.param.name); });

TEST_F(HedgeMazeZoomTest, ThePauseCountsOnlyWhileTheKeyIsStillAndATurnTakesAPauseStrictlyLonger)
{
    describe();
    startGate();
    clearBranches();
    keyIn();
    CSpyItem* key = itemOf("#H_KEY_ANIM");
    // The first run of the key.
    for (int i = 0; i < 200 && (key->IsPlaying() || gate().GetTurnTimer() == 0.0f); ++i) {
        if (key->IsPlaying())
            EXPECT_EQ(gate().GetTurnTimer(), 0.0f);
        frame(kEmptyX, kEmptyY);
    }
    // One still frame counted 0.02 s; the second reaches the pause of 0.04 s exactly, which is not
    // enough; the third turns the key.
    ASSERT_EQ(gate().GetTurnTimer(), 0.02f);
    frame(kEmptyX, kEmptyY);
    EXPECT_EQ(gate().GetTurnTimer(), 0.04f);
    EXPECT_EQ(gate().GetTurnsDone(), 0);
    frame(kEmptyX, kEmptyY);
    EXPECT_EQ(gate().GetTurnsDone(), 1);
    EXPECT_EQ(gate().GetTurnTimer(), 0.0f);
    EXPECT_TRUE(played("key_rotate_in_door"));
    // The restarted run holds the timer.
    frame(kEmptyX, kEmptyY);
    EXPECT_TRUE(key->IsPlaying());
    EXPECT_EQ(gate().GetTurnTimer(), 0.0f);
}

TEST_F(HedgeMazeZoomTest, WithoutBranchesTheKeyIsAwaitedFromTheSecondFrame)
{
    describe();
    startGate(sections("3", "0.04", "[KustOptions]\nPrefix=KUST\nCount=0\n"));
    frame(kEmptyX, kEmptyY);
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kClearingBranches);
    frame(kEmptyX, kEmptyY);
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kTurningKey);
    EXPECT_TRUE(gate().AreBranchesCleared());
    // The branches beyond Count are no branches: they stay, and a click on one is the room's.
    EXPECT_TRUE(visible("KUST1"));
    click(branchX(1), kBranchY);
    EXPECT_FALSE(played("branch_remove"));
}

TEST_F(HedgeMazeZoomTest, EveryStageRunsWhileTheGameIsPaused)
{
    describe();
    startGate();
    frame(kEmptyX, kEmptyY, kUp, kUp, true);
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kClearingBranches);
    room->Solve();
    keyIn();
    EXPECT_LT(runWhile(CHedgeMazeZoom::kTurningKey, true), 1000);
    EXPECT_EQ(gate().GetTurnsDone(), 2);
    EXPECT_LT(openToTheEnd(true), 500);
    EXPECT_TRUE(visible("DOOR_4"));
}

TEST_F(HedgeMazeZoomTest, SolveFadesEveryBranchSilentlyAndAwaitsTheKeyAndTheBranchesGo)
{
    describe();
    startGate();
    frame(kEmptyX, kEmptyY);
    click(branchX(1), kBranchY);
    hush();
    frames(10, kEmptyX, kEmptyY);
    room->Solve();
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kTurningKey);
    EXPECT_TRUE(gate().AreBranchesCleared());
    EXPECT_FALSE(played("branch_remove"));
    // The branch fading already is not added again.
    EXPECT_EQ(gate().GetBranchFader().Entries().size(), 3u);
    frames(60, kEmptyX, kEmptyY);
    for (int n = 1; n <= 3; ++n)
        EXPECT_FALSE(visible("KUST" + std::to_string(n))) << n;
    EXPECT_TRUE(gate().GetBranchFader().Entries().empty());
}

TEST_F(HedgeMazeZoomTest, ResetBringsBackTheStartAndLeavesAnUninitialisedRoomAlone)
{
    describe();
    startGate();
    clearBranches();
    keyIn();
    runWhile(CHedgeMazeZoom::kTurningKey);
    frames(3, kEmptyX, kEmptyY);
    ASSERT_GE(gate().GetDoorFades().time, 0.0f);
    room->Reset();
    EXPECT_EQ(gate().GetStage(), CHedgeMazeZoom::kStarting);
    EXPECT_FALSE(gate().AreBranchesCleared());
    EXPECT_EQ(gate().GetTurnsDone(), 0);
    EXPECT_EQ(gate().GetTurnTimer(), 0.0f);
    EXPECT_LT(gate().GetDoorFades().time, 0.0f);
    EXPECT_TRUE(gate().GetBranchFader().Entries().empty());

    std::unique_ptr<CRoomBase> bare = make();
    configure(*bare);
    const std::vector<u8> before = savedRecord(*bare);
    bare->Reset();
    EXPECT_EQ(bare->GetState(), kRoomConfigured);
    EXPECT_EQ(savedRecord(*bare), before);
}

TEST_F(HedgeMazeZoomTest, ARoomLoadedAgainAfterAnUnloadHasItsThreeDoorFadesOnly)
{
    describe();
    startGate();
    room->Unload();
    configure(*room);
    loadAll(hub);
    room->Init(nullptr, nullptr);
    room->Reset();
    room->Enter("Case", nullptr);
    EXPECT_EQ(gate().GetDoorFades().GetEffectsCount(), 3u);
    room->Solve();
    keyIn();
    runWhile(CHedgeMazeZoom::kTurningKey);
    EXPECT_LT(openToTheEnd(), 500);
    EXPECT_TRUE(visible("DOOR_4"));
}

// Unloaded with a branch fading, the room holds nothing of the items and sounds that went: no
// fade names a door picture or a branch, and its record reads back whole.
TEST_F(HedgeMazeZoomTest, AnUnloadedRoomHoldsNoItemItLostAndItsRecordReadsBackWhole)
{
    describe();
    startGate();
    frame(kEmptyX, kEmptyY);
    click(branchX(1), kBranchY);
    ASSERT_FALSE(gate().GetBranchFader().Entries().empty());
    room->Leave();
    room->Unload();
    EXPECT_EQ(gate().GetDoorFades().GetEffectsCount(), 0u);
    EXPECT_TRUE(gate().GetBranchFader().Entries().empty());
    EXPECT_TRUE(gate().GetBranchNumbers().empty());
    const std::vector<u8> bytes = saved();
    EXPECT_TRUE(loadRecord(*room, bytes));
    EXPECT_EQ(saved(), bytes);
}

struct BadData {
    const char* name;
    Lacks lacks;
    std::string sections;
    Lines said;
    // The room still gets to its win item (and opens its door once only).
    bool wins;
};
void PrintTo(const BadData& c, std::ostream* os) { *os << c.name; }

class HedgeMazeZoomBadData : public HedgeMazeZoomTest, public testing::WithParamInterface<BadData> { };

TEST_P(HedgeMazeZoomBadData, IsSaidOnceAndTheRoomSkipsTheStepWithoutFailing)
{
    const BadData& bad = GetParam();
    describe(bad.lacks);
    logged();
    startGate(bad.sections);
    for (int round = 0; round < 2; ++round) {
        clearBranches();
        keyIn();
        runWhile(CHedgeMazeZoom::kTurningKey, false, 100);
        int opened = 0;
        for (int i = 0; i < 200; ++i) {
            hush();
            frame(kEmptyX, kEmptyY);
            if (played("key_door_open"))
                ++opened;
        }
        EXPECT_EQ(visible("GAME_COMPLETE"), bad.wins);
        if (bad.wins || gate().GetStage() == CHedgeMazeZoom::kOpeningDoor)
            EXPECT_LE(opened, 1);
        // Said once, however often the room is played.
        room->Reset();
        room->Enter("Case", nullptr);
    }
    EXPECT_EQ(saidByTheRoom(), bad.said);
}

INSTANTIATE_TEST_SUITE_P(Rooms, HedgeMazeZoomBadData,
    testing::Values(BadData {"no sounds", {{}, true}, sections(),
                        {"HedgeMazeZoom: Room 'Gate' has no sound 'key_rotate_in_door'",
                            "HedgeMazeZoom: Room 'Gate' has no sound 'key_door_open'",
                            "HedgeMazeZoom: Room 'Gate' has no sound 'branch_remove'"},
                        true},
        BadData {"a door picture in the middle missing", {{"DOOR_2"}}, sections(),
            {"HedgeMazeZoom: Room 'Gate' has no item 'DOOR_2'"}, true},
        BadData {"the last door picture missing", {{"DOOR_4"}}, sections(),
            {"HedgeMazeZoom: Room 'Gate' has no item 'DOOR_4'"}, true},
        BadData {"no win item", {{"GAME_COMPLETE"}}, sections(),
            {"HedgeMazeZoom: Room 'Gate' has no item 'GAME_COMPLETE'"}, false},
        BadData {"no key in the keyhole", {{"#H_KEY_ANIM"}}, sections(),
            {"HedgeMazeZoom: Room 'Gate' has no item '#H_KEY_ANIM'"}, false},
        BadData {"a branch missing", {{"KUST2"}}, sections(), {}, true},
        BadData {"no branch options", {},
            "[Animations]\nnKeysRotates=2\ntimeOfWaitKeyInDoor="
            "0\ntimeOpenDoor=0.1\n",
            {"HedgeMazeZoom: Section KustOptions not find !"}, true},
        BadData {"no animation options", {}, "[KustOptions]\nPrefix=KUST\nCount=3\n", {}, true},
        BadData {"empty times", {},
            "[Animations]\nnKeysRotates=2\ntimeOfWaitKeyInDoor="
            "\ntimeOpenDoor=\n[KustOptions]\nPrefix=KUST\nCount=3\n",
            {}, true},
        BadData {"a pause that is no number", {}, sections("2", "nan"),
            {"HedgeMazeZoom: Room 'Gate' has no number of seconds in "
             "timeOfWaitKeyInDoor: 0 taken"},
            true},
        BadData {"a count of branches beyond any room", {},
            sections("2", "0.04", "[KustOptions]\nPrefix=KUST\nCount=2147483647\n"), {}, true}),
    [](const testing::TestParamInfo<BadData>& info) { return caseName(info.param.name); });

TEST_F(HedgeMazeZoomTest, ARecordSavedAtEachStageLoadsIntoAFreshRoomAndSavesTheSameBytes)
{
    describe();
    startGate();
    std::vector<std::vector<u8>> records;
    frame(kEmptyX, kEmptyY);
    click(branchX(1), kBranchY);
    records.push_back(saved());
    clearBranches();
    keyIn();
    // Between two turns: the pause partly counted.
    for (int i = 0; i < 200 && !(gate().GetTurnsDone() == 1 && gate().GetTurnTimer() > 0); ++i)
        frame(kEmptyX, kEmptyY);
    ASSERT_GT(gate().GetTurnTimer(), 0.0f);
    records.push_back(saved());
    runWhile(CHedgeMazeZoom::kTurningKey);
    frames(8, kEmptyX, kEmptyY);
    records.push_back(saved());
    openToTheEnd();
    records.push_back(saved());

    int n = 0;
    for (const std::vector<u8>& bytes : records) {
        SCOPED_TRACE(n);
        keepForFuzzing("door_stage_" + std::to_string(n++), bytes);
        std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
        ASSERT_NE(fresh, nullptr);
        EXPECT_EQ(savedRecord(*fresh), bytes);
        auto& loaded = static_cast<CHedgeMazeZoom&>(*fresh);
        const CHedgeMazeZoom::Stage stages[] = {CHedgeMazeZoom::kClearingBranches, CHedgeMazeZoom::kTurningKey,
            CHedgeMazeZoom::kOpeningDoor, CHedgeMazeZoom::kOpeningDoor};
        EXPECT_EQ(loaded.GetStage(), stages[n - 1]);
    }
}

TEST_F(HedgeMazeZoomTest, ARecordCutAnywhereOrHoldingWhatNoRoomSavesChangesNothing)
{
    describe();
    startGate();
    clearBranches();
    keyIn();
    runWhile(CHedgeMazeZoom::kTurningKey);
    frames(8, kEmptyX, kEmptyY);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = freshReset();
    expectEveryCutRefused(*fresh, bytes);

    // The own fields: i32 stage, u8 cleared, i32 turns, f32 timer, then the fades' 16 bytes.
    const std::size_t own = bytes.size() - 4 * 4 - 13;
    const auto patched = [&](std::size_t at, const void* value, std::size_t size) {
        std::vector<u8> copy = bytes;
        std::memcpy(copy.data() + own + at, value, size);
        return copy;
    };
    const i32 stageNone = 5;
    const i32 stageZero = 0;
    const u8 clearedTwo = 2;
    const i32 turnsBelowZero = -1;
    const float notANumber = std::numeric_limits<float>::quiet_NaN();
    const float belowZero = -1;
    const float neitherStoppedNorRunning = -2;
    const std::vector<std::vector<u8>> refused = {
        patched(0, &stageNone, 4),
        patched(0, &stageZero, 4),
        patched(4, &clearedTwo, 1),
        patched(5, &turnsBelowZero, 4),
        patched(9, &notANumber, 4),
        patched(9, &belowZero, 4),
        patched(13, &neitherStoppedNorRunning, 4),
        patched(17, &notANumber, 4),
    };
    const std::vector<u8> before = savedRecord(*fresh);
    for (std::size_t i = 0; i < refused.size(); ++i) {
        SCOPED_TRACE(i);
        EXPECT_FALSE(loadRecord(*fresh, refused[i]));
        EXPECT_EQ(savedRecord(*fresh), before);
    }
    EXPECT_TRUE(loadRecord(*fresh, bytes));
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

TEST_F(HedgeMazeZoomTest, TheInventoryKeyIsCarriedAsTheKeyholesKeyHeldByTheMiddleOfItsBow)
{
    describe();
    startGate();
    frame(kEmptyX, kEmptyY);
    carry("#N_KEY_INV");
    frame(300, 300);
    // The key in the keyhole is 16 wide: the pointer holds it 8 in from its left edge.
    EXPECT_EQ(itemOf("#H_KEY_ANIM")->GetPosition().x, 292.0f);
    EXPECT_EQ(itemOf("#H_KEY_ANIM")->GetPosition().y, 300.0f);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
}

// The key is carried as the keyhole's own key, moved about with the pointer; dropped on the
// keyhole anywhere, or put back, it stands at its place in the keyhole again (in a room drawn
// away from the screen's corner), not where the pointer let it go. Carried, it hangs still
// from the pointer, and in the keyhole it turns its full number of times, however long it was
// carried.
TEST_F(HedgeMazeZoomTest, TheKeyLeavingTheCursorStandsInItsKeyholeAgainAndTurnsThereInFull)
{
    describe();
    // A keyhole of 40 x 40 round the key's place, which shows the key once the key is used on it.
    picture("plate", 40, 40, 0xFF303030);
    item("KEYHOLE", 140, 230, "plate",
        "IsQuestItem=None\nClass=Container\nUsedItem=#N_KEY_INV\nAutoActivateOnUnlock=1\nContainerShow=#H_KEY_ANIM\n");
    personages.byName["Orvek"].scripts["#N_KEY_INV"].useTo = ItemRef::Parse("Gate:KEYHOLE");
    startGate();
    clearBranches();
    constexpr int kShift = 30;
    room->SetOffset({kShift, 0}, nullptr);
    CSpyItem* key = itemOf("#H_KEY_ANIM");
    ASSERT_NE(key, nullptr);
    const aVector2 home = key->GetPosition();
    ASSERT_EQ(home.x, 150.0f + kShift);

    // Put back at once, from over the picture.
    carry("#N_KEY_INV");
    frame(300, 300);
    room->SetItemOnCursor(nullptr, nullptr, nullptr);
    EXPECT_EQ(key->GetPosition().x, home.x);
    EXPECT_EQ(key->GetPosition().y, home.y);

    // Carried for longer than a run of its animation, it does not turn on the cursor.
    carry("#N_KEY_INV");
    for (int i = 0; i < 30; ++i) {
        frame(kShift + 175, 265);
        EXPECT_TRUE(key->IsPlaying()) << i;
    }
    // Used on the keyhole at its lower right corner: the key shows at its place and turns three
    // times, each a whole run.
    hush();
    click(kShift + 175, 265);
    EXPECT_EQ(room->GetItemOnCursor(), nullptr);
    frame(kEmptyX, kEmptyY);
    EXPECT_TRUE(visible("#H_KEY_ANIM"));
    EXPECT_EQ(key->GetPosition().x, home.x);
    EXPECT_EQ(key->GetPosition().y, home.y);
    int runs = 1, frames = 0;
    bool wasPlaying = key->IsPlaying();
    EXPECT_TRUE(wasPlaying);
    for (; frames < 1000 && gate().GetStage() == CHedgeMazeZoom::kTurningKey; ++frames) {
        frame(kEmptyX, kEmptyY);
        runs += key->IsPlaying() && !wasPlaying ? 1 : 0;
        wasPlaying = key->IsPlaying();
    }
    EXPECT_EQ(runs, 3);
    // Each run is four frames of 0.1 s: 0.4 s, twenty frames of the driver; and two pauses.
    EXPECT_GE(frames, 3 * 19 + 2 * 2);
}

TEST_F(HedgeMazeZoomTest, TheKeyInTheKeyholeClosesTheMessageOnTheScreen)
{
    playGuiAt({0, 440, 40, 30}, {200, 440, 200, 40});
    describe();
    startGate();
    clearBranches();
    showMessage();
    frame(kEmptyX, 300);
    EXPECT_EQ(playGui->message.GetMode(), CDialogMessage::Still);
    keyIn();
    frame(kEmptyX, 300);
    EXPECT_EQ(playGui->message.GetMode(), CDialogMessage::SlidingOut);
}

} // namespace
} // namespace game_testing
