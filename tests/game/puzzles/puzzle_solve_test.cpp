// Solve in the puzzle rooms: every class that offers the Solve button leaves its room solved and,
// but for the hedge maze, no longer offering Solve; the classes whose Solve begins with the game
// room's Solve run it first (its passes over the room's items click what the personage may use on
// itself), the assembling family, the sliding tiles, the beetles and the maze do without it; and
// where the order shows, it is the one each class keeps: the game room's Solve before the puzzle
// puts its parts in place, or after the win items are shown. Played through the puzzle-room
// driver in a room of bare data, with a personage that clicks PROBE, a shown item of no kind,
// whenever the game room's Solve passes over it.
#include "ox3k/util/a_pathfind_map.h"
#include "puzzle_driver.h"
#include "spygame/puzzles/puzzle_room.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <ostream>
#include <string>
#include <vector>

namespace game_testing {
namespace {

struct SolveCase {
    const char* key;
    // Solve begins with the game room's Solve.
    bool runsRoomSolve;
    // Solve leaves the Solve button withdrawn (the maze keeps offering it).
    bool withdrawsSolve = true;
};

void PrintTo(const SolveCase& c, std::ostream* os) { *os << c.key; }

// PROBE (300, 200) shows and is clicked by the personage whenever it is passed over; SPOT
// (100, 100) shows; A1 over it, COMPLETE and WIN are hidden, and clicked too once they show; OWN
// is an object of the cursor. The maze gets a unit in a corridor and its path map.
class SolveTest : public PuzzleDriver {
protected:
    SolveTest()
        : PuzzleDriver("Solving")
    {
        FakePersonage& orvek = personages.byName["Orvek"];
        for (const char* clicked : {"PROBE", "A1", "COMPLETE", "WIN"})
            orvek.scripts[clicked].selfUse = true;
    }

    CRoomBase& startRoom(const std::string& key, const std::string& sections = {}, const std::string& roomExt = {})
    {
        picture("background", 400, 300);
        picture("box", 40, 40, 0xFF806040);
        picture("small", 20, 20, 0xFF20C020);
        item("PROBE", 300, 200, "box", "IsQuestItem=None\n");
        item("SPOT", 100, 100, "box", "IsQuestItem=None\n");
        item("OWN", 20, 250, "small", "IsQuestItem=Cursor\n");
        for (const char* hidden : {"A1", "COMPLETE", "WIN", "LINEN_SET"})
            item(hidden, 100, 100, "box", "IsQuestItem=None\nVisible=0\n");
        if (!roomExt.empty())
            write("GameData/_Investigations/Case/Solving/room_ext.ini", roomExt);
        if (key == "HedgeMaze")
            return start(key, mazeSections());
        return start(key, sections);
    }

    // One unit in a straight corridor of a 4 x 3 map.
    std::string mazeSections()
    {
        const std::vector<u8> cells = {1, 1, 1, 1, 1, 0, 0, 1, 1, 1, 1, 1};
        const std::vector<u8> file = aPathfindMap::encodeFile(4, 3, 1, 1, cells);
        write(data() + "PathMap/maze.map", std::string(file.begin(), file.end()));
        return "[HedgeMazeSettings]\nload_map_index=0\nunits_count=1\n[MAP_SETTINGS_0]\nmap_bordersLRUD=0 0 0 0\n"
               "map_zoom=1 1\nmap_cell_sizes_XY=32 32\nmap_size=4 3\nmap_offset=0 0\nworld_pathmap_offset=0 0\n"
               "map_item_name=T\nmap_segments=1 1\nfind_directions=4\nmap_load_file=maze.map\n[Unit_0]\nunit_map_pos=1 1\n"
               "unit_win_rect=2 1 1 1\nunit_zoom=1 1\nunit_render_delta_coord=4 4\nunit_speed_move=64\nunit_size=1\n"
               "unit_max_move_path=100\nunit_animation_prefix=MAN\n";
    }

    std::vector<std::string>& calls() { return personages.byName["Orvek"].calls; }
    bool called(const std::string& call) { return std::find(calls().begin(), calls().end(), call) != calls().end(); }
    // Where the call stands among the personage's calls; the count of calls when it is not there.
    std::size_t indexOf(const std::string& call)
    {
        return static_cast<std::size_t>(std::find(calls().begin(), calls().end(), call) - calls().begin());
    }
    bool clicked(const std::string& itemName) { return called("OnClickAtFocusedItem " + itemName); }
};

class SolveOfferedTest : public SolveTest, public testing::WithParamInterface<SolveCase> {};

INSTANTIATE_TEST_SUITE_P(Classes, SolveOfferedTest,
    testing::Values(SolveCase{"AssembleInviationRoom", false}, SolveCase{"CeramicCatPuzzle", false},
        SolveCase{"FaxMachinePuzzle", false}, SolveCase{"PiatnashkiRoom", false}, SolveCase{"BeetleSpray", false},
        SolveCase{"HedgeMaze", false, false}, SolveCase{"NewspaperWordPuzzle", true}, SolveCase{"DrCrowsNotes", true},
        SolveCase{"UnlockTheShrine", true}, SolveCase{"ColoredKeys", true}, SolveCase{"KnotGardenPuzzle", true}),
    [](const testing::TestParamInfo<SolveCase>& param) { return std::string(param.param.key); });

TEST_P(SolveOfferedTest, LeavesTheRoomSolvedAndRunsTheGameRoomsSolveWhereTheClassBeginsWithIt)
{
    const SolveCase& c = GetParam();
    startRoom(c.key);
    ASSERT_TRUE(room->GetProperties()->m_solveEnabled);
    ASSERT_FALSE(room->m_solved);
    calls().clear();
    room->Solve();
    EXPECT_TRUE(room->m_solved);
    EXPECT_EQ(room->GetProperties()->m_solveEnabled, !c.withdrawsSolve);
    EXPECT_EQ(clicked("PROBE"), c.runsRoomSolve);
}

// The classes whose Solve is the puzzle frame's: the game room's Solve comes before the test of
// the completed flag, so a completed room is still solved by it, and nothing more happens; the
// assembling family, which does without it, does nothing at all.
class SolveOnceCompletedTest : public SolveTest, public testing::WithParamInterface<SolveCase> {};

INSTANTIATE_TEST_SUITE_P(Classes, SolveOnceCompletedTest,
    testing::Values(SolveCase{"AssembleInviationRoom", false}, SolveCase{"CeramicCatPuzzle", false},
        SolveCase{"FaxMachinePuzzle", false}, SolveCase{"NewspaperWordPuzzle", true}, SolveCase{"DrCrowsNotes", true},
        SolveCase{"ColoredKeys", true}, SolveCase{"PoliceStationPuzzle", true}, SolveCase{"TeaRoomPuzzle", true}),
    [](const testing::TestParamInfo<SolveCase>& param) { return std::string(param.param.key); });

TEST_P(SolveOnceCompletedTest, RunsOnlyTheGameRoomsSolveWhereTheClassBeginsWithIt)
{
    const SolveCase& c = GetParam();
    startRoom(c.key, "[StickOptions]\nOWN = A1, SPOT\n");
    auto& puzzle = static_cast<CPuzzleRoom&>(*room);
    puzzle.m_completed = true;
    calls().clear();
    room->Solve();
    EXPECT_EQ(room->m_solved, c.runsRoomSolve);
    EXPECT_EQ(clicked("PROBE"), c.runsRoomSolve);
    // The puzzle's own steps did not run: the police station's stick is not placed.
    EXPECT_TRUE(visible("OWN"));
    EXPECT_FALSE(visible("A1"));
    EXPECT_FALSE(visible("COMPLETE"));
}

// Where a class's Solve shows items, the game room's Solve sees them only when it runs after: the
// newspaper's "COMPLETE" and the police station's placed stick show after it has passed, the win
// items of the collecting rooms, the busts and the hot house before.
struct SolveOrderCase {
    const char* key;
    std::string sections;
    std::string roomExt;
    // The item the class's Solve shows.
    const char* shown;
    // The game room's Solve ran after the item showed.
    bool roomSolveAfter;
};

void PrintTo(const SolveOrderCase& c, std::ostream* os) { *os << c.key; }

class SolveOrderTest : public SolveTest, public testing::WithParamInterface<SolveOrderCase> {};

INSTANTIATE_TEST_SUITE_P(Classes, SolveOrderTest,
    testing::Values(SolveOrderCase{"NewspaperWordPuzzle", "", "", "COMPLETE", false},
        SolveOrderCase{"PoliceStationPuzzle", "[StickOptions]\nOWN = A1, SPOT\n", "", "A1", false},
        SolveOrderCase{"BonusObjectsCollectorRoom", "[Options]\nTargetItem = SPOT\n", "[Options]\nwinItems = WIN\n", "WIN", true},
        SolveOrderCase{"BustsRoom", "", "[Options]\nwinItems = WIN\n", "WIN", true},
        SolveOrderCase{"HotHouseRoom", "", "[Options]\nwinItems = WIN\n", "WIN", true},
        SolveOrderCase{"CuckoosRoom", "", "[Options]\nwinItems = WIN\n", "WIN", true}),
    [](const testing::TestParamInfo<SolveOrderCase>& param) { return std::string(param.param.key); });

TEST_P(SolveOrderTest, TheGameRoomsSolveSeesWhatTheClassShowedBeforeIt)
{
    const SolveOrderCase& c = GetParam();
    startRoom(c.key, c.sections, c.roomExt);
    calls().clear();
    room->Solve();
    EXPECT_TRUE(room->m_solved);
    EXPECT_TRUE(clicked("PROBE"));
    EXPECT_TRUE(visible(c.shown));
    EXPECT_EQ(clicked(c.shown), c.roomSolveAfter);
}

// The garage's counting scripts follow the game room's Solve.
TEST_F(SolveTest, TheGarageRunsItsCountingScriptsAfterTheGameRoomsSolve)
{
    personages.byName["Orvek"].scripts["#N_LINENCOUNT1"].usable = true;
    startRoom("VicarsGaragePuzzle", "[LINEN_ASSOCIATION]\nOWN = A1\n");
    calls().clear();
    room->Solve();
    EXPECT_TRUE(room->m_solved);
    ASSERT_TRUE(clicked("PROBE"));
    ASSERT_TRUE(called("OnPickFocusedItem #N_LINENCOUNT1"));
    EXPECT_LT(indexOf("OnClickAtFocusedItem PROBE"), indexOf("OnPickFocusedItem #N_LINENCOUNT1"));
}

} // namespace
} // namespace game_testing
