// The hedge maze played through the puzzle-room driver on a maze of 14 x 8 cells of 32 pixels
// seen through a room of 10 x 8 cells: headings at their sector bounds, the last column and row
// taking no clicks, a straight corridor walked beyond the unit's path limit where a bent route is
// refused, the goal reached in the middle of a path, the way to the goal by play and by Solve,
// the footstep loop, the maze scrolling with the unit, its record saved, loaded and saved again,
// cut records refused, and rooms missing their parts.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_pathfind_map.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/hedge_maze.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <iterator>
#include <string>
#include <vector>

namespace game_testing {
namespace {

constexpr int kCell = 32;

// '#' blocked. The path map blocks its border itself.
const std::vector<std::string> kMaze = {
    "##############",
    "#............#",
    "#.##########.#",
    "#.#........#.#",
    "#.#.######.#.#",
    "#...#......#.#",
    "#####........#",
    "##############",
};

struct MazeOptions {
    int maxPath = 100;
    std::string unitsCount = "1";
    std::string particleCount = "1";
    std::string mapSize = "14 8";
    std::string segments = "2 1";
    std::string pathMapOffset = "0 0";
    std::string goal = "5 5 1 1";
    std::string mapOffset = "0 0";
    std::string borders = "0 0 0 0";
    std::string mapIndex = "0";
    bool particles = true;
    bool settings = true;
    bool mapSection = true;
    bool unitSection = true;
    bool pathMap = true;
    bool footstep = true;
    bool figures = true;
    bool tiles = true;
    bool winItem = true;
    // [MAP_SETTINGS_<n>] sections, all alike.
    int maps = 1;
    // The investigation places the room (the scroll limit computed, the scroll following the unit).
    bool placed = true;
};

class HedgeMazeTest : public PuzzleDriver {
protected:
    HedgeMazeTest()
        : PuzzleDriver("Maze")
    {
    }

    CHedgeMaze& startMaze(const MazeOptions& o = {})
    {
        picture("background", 10 * kCell, 8 * kCell);
        picture("tile", 7 * kCell, 8 * kCell, 0xFF207020);
        picture("man", 8, 8, 0xFFC0C0C0);
        if (o.tiles) {
            item("T00", 0, 0, "tile", "IsQuestItem=None\n");
            item("T01", 0, 0, "tile", "IsQuestItem=None\n");
        }
        item("LEAF1", 10, 10, "man", "IsQuestItem=None\nVisible=0\n");
        if (o.figures)
            for (const char* figure : {"L", "R", "U", "D", "IDLEL", "IDLER", "IDLEU", "IDLED"})
                item(std::string("MAN") + figure, 0, 0, "man", "IsQuestItem=None\nVisible=0\n");
        if (o.winItem)
            item("GAME_COMPLETED", 0, 0, "man", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        if (o.footstep)
            sound("footstep");
        if (o.pathMap) {
            std::vector<u8> cells;
            for (const std::string& row : kMaze)
                for (char c : row)
                    cells.push_back(c == '#' ? 1 : 0);
            const std::vector<u8> file = aPathfindMap::encodeFile(14, 8, 1, 1, cells);
            write(data() + "PathMap/maze.map", std::string(file.begin(), file.end()));
        }
        std::string ini;
        if (o.particles)
            ini += "[ParticlesSystem]\nCount=" + o.particleCount + "\nPrefix=LEAF\n";
        if (o.settings)
            ini += "[HedgeMazeSettings]\nload_map_index=" + o.mapIndex + "\nunits_count=" + o.unitsCount + "\n";
        for (int map = 0; o.mapSection && map < o.maps; ++map)
            ini += "[MAP_SETTINGS_" + std::to_string(map) + "]\nmap_bordersLRUD=" + o.borders + "\nmap_zoom=1 1\nmap_cell_sizes_XY=32 32\nmap_size=" + o.mapSize
                + "\nmap_offset=" + o.mapOffset + "\nworld_pathmap_offset=" + o.pathMapOffset
                + "\nmap_item_name=T\nmap_segments=" + o.segments + "\nfind_directions=4\nmap_load_file=maze.map\n";
        if (o.unitSection)
            ini += "[Unit_0]\nunit_map_pos=1 1\nunit_win_rect=" + o.goal + "\nunit_zoom=1 1\nunit_render_delta_coord=4 4\n"
                   "unit_speed_move=64\nunit_size=1\nunit_max_move_path=" + std::to_string(o.maxPath)
                   + "\nunit_animation_prefix=MAN\n";
        start("HedgeMaze", ini);
        if (o.placed)
            room->SetOffset({0, 0}, nullptr);
        return maze();
    }

    CHedgeMaze& maze() { return static_cast<CHedgeMaze&>(*room); }
    const CHedgeMaze::Unit& unit() { return maze().GetUnits().front(); }

    // A left press on the middle of the map cell, as the room shows it now.
    void press(int column, int row)
    {
        const aVector2 scroll = maze().GetScroll();
        frame(column * kCell + kCell / 2 - static_cast<int>(scroll.x), row * kCell + kCell / 2 - static_cast<int>(scroll.y),
            kPressed);
        frame(0, 0, kReleased);
    }
    // Frames until the unit stops walking; the frames it took.
    int walk(int limit = 2000)
    {
        int frames = 0;
        while (!maze().GetUnits().empty() && unit().state == CHedgeMaze::kWalking && frames < limit) {
            frame(0, 0);
            ++frames;
        }
        return frames;
    }
    aSound* footstep() { return hub.GetSoundManager()->GetSound("footstep", "Maze"); }
    // A fresh room of the class, loaded, initialised and reset (as a continued game is, so its
    // units exist), that took the record; null when it refused it.
    std::unique_ptr<CRoomBase> continued(const std::vector<u8>& bytes, std::vector<u8>* before = nullptr)
    {
        std::unique_ptr<CRoomBase> fresh = freshReset();
        if (before)
            *before = savedRecord(*fresh);
        if (!loadRecord(*fresh, bytes))
            return nullptr;
        return fresh;
    }
    Lines mazeLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("HedgeMaze: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }
};

TEST(HedgeMazeHeading, EachSectorStartsAtItsSummedBoundAndEndsJustBelowTheNext)
{
    const float* bounds = CHedgeMaze::HeadingBounds();
    EXPECT_EQ(bounds[0], 0.0f);
    EXPECT_EQ(bounds[1], 0.3926991f);
    EXPECT_EQ(bounds[2], 0.3926991f + 0.7853982f);
    const CHedgeMaze::Heading sectors[] = {CHedgeMaze::kLeft, CHedgeMaze::kLeftUp, CHedgeMaze::kUp,
        CHedgeMaze::kRightUp, CHedgeMaze::kRight, CHedgeMaze::kRightDown, CHedgeMaze::kDown, CHedgeMaze::kLeftDown};
    for (int i = 0; i < 8; ++i) {
        // A previous heading that no sector gives back, so a miss shows.
        const auto previous = static_cast<CHedgeMaze::Heading>(99);
        EXPECT_EQ(CHedgeMaze::HeadingOf(bounds[i], previous), sectors[i]) << i;
        EXPECT_EQ(CHedgeMaze::HeadingOf(std::nextafter(bounds[i + 1], 0.0f), previous), sectors[i]) << i;
        EXPECT_EQ(CHedgeMaze::HeadingOf(bounds[i + 1], previous), i < 7 ? sectors[i + 1] : CHedgeMaze::kLeft) << i;
    }
    // The last sector is left again, its upper end included; beyond both ends the heading stays.
    EXPECT_EQ(CHedgeMaze::HeadingOf(bounds[9], CHedgeMaze::kUp), CHedgeMaze::kLeft);
    EXPECT_EQ(CHedgeMaze::HeadingOf(std::nextafter(bounds[9], 10.0f), CHedgeMaze::kUp), CHedgeMaze::kUp);
    EXPECT_EQ(CHedgeMaze::HeadingOf(-1e-6f, CHedgeMaze::kDown), CHedgeMaze::kDown);
}

TEST_F(HedgeMazeTest, StartsIdleOnItsCellWithTheTilesLaidOutAndTheParticleItemShown)
{
    startMaze();
    ASSERT_EQ(maze().GetUnits().size(), 1u);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    EXPECT_EQ(unit().x, 48.0f);
    EXPECT_EQ(unit().y, 48.0f);
    EXPECT_TRUE(visible("MANIDLER"));
    EXPECT_FALSE(visible("MANR"));
    EXPECT_EQ(itemOf("T01")->GetPosition().x, 7.0f * kCell);
    EXPECT_TRUE(visible("LEAF1"));
    EXPECT_EQ(maze().GetScrollLimit().x, 4.0f * kCell);
    EXPECT_EQ(maze().GetScrollLimit().y, 0.0f);
    EXPECT_FALSE(room->GetProperties()->m_inventoryEnabled);
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
}

TEST_F(HedgeMazeTest, TheLastColumnAndRowTakeNoClicks)
{
    // Scrolled to its end, the room shows the maze's columns 4 to 13.
    startMaze({.mapOffset = "128 0", .placed = false});
    struct Case {
        int x, y;
        bool valid;
    } cases[] = {
        {10 * kCell - 1, 10, false},     // column 13.97: the last column
        {9 * kCell - 1, 10, true},       // column 12.97
        {100, 7 * kCell, false},         // row 7: the last row
        {100, 7 * kCell - 1, true},      // row 6.97
    };
    for (const Case& c : cases) {
        frame(c.x, c.y);
        EXPECT_EQ(maze().IsTargetValid(), c.valid) << c.x << "," << c.y;
    }
    // A press on the last row sends nobody.
    frame(100, 7 * kCell + 5, kPressed);
    frame(100, 7 * kCell + 5);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
}

// A press on the play GUI over the maze is the GUI's (a click on the message's close button):
// nobody is sent.
TEST_F(HedgeMazeTest, APressOnThePlayGuiOverTheMazeSendsNobody)
{
    // The message over the cell (3, 1), the heads-up panel over (5, 1).
    playGuiAt({5 * kCell, kCell, kCell, kCell}, {3 * kCell, kCell, kCell, kCell});
    startMaze();
    showMessage();
    press(3, 1);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    press(5, 1);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    EXPECT_EQ(walk(), 0);
    // The message gone, the same press sends the unit there.
    playGui->message.Hide();
    press(3, 1);
    EXPECT_EQ(unit().state, CHedgeMaze::kWalking);
    EXPECT_EQ(unit().lastTargetX, 3);
    EXPECT_EQ(unit().lastTargetY, 1);
}

TEST_F(HedgeMazeTest, AStraightCorridorBeyondThePathLimitIsWalkedWhereABentRouteIsRefused)
{
    startMaze({.maxPath = 3, .goal = "0 0 0 0"});
    // (1, 1) to (1, 5): route of 5 cells, 2 cells more than the limit, then bent to (3, 5).
    press(3, 5);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    press(1, 5);
    EXPECT_EQ(unit().state, CHedgeMaze::kWalking);
    EXPECT_EQ(unit().lastTargetX, 1);
    EXPECT_EQ(unit().lastTargetY, 5);
    walk();
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    EXPECT_EQ(unit().cellY, 5);
    EXPECT_TRUE(visible("MANIDLED"));
}

TEST_F(HedgeMazeTest, TheGoalIsReachedInTheMiddleOfAPathAndTheUnitStopsThere)
{
    startMaze({.goal = "6 1 1 1"});
    press(9, 1);
    ASSERT_EQ(unit().state, CHedgeMaze::kWalking);
    EXPECT_TRUE(footstep()->isPlaying());
    // Walking right: the right figure.
    frame(0, 0);
    EXPECT_TRUE(visible("MANR"));
    EXPECT_EQ(unit().heading, CHedgeMaze::kRight);
    int frames = 0;
    while (unit().state == CHedgeMaze::kWalking && frames++ < 2000)
        frame(0, 0);
    EXPECT_EQ(unit().state, CHedgeMaze::kArrived);
    EXPECT_EQ(unit().cellX, 6);
    EXPECT_FALSE(visible("GAME_COMPLETED"));
    frame(0, 0);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    EXPECT_TRUE(visible("GAME_COMPLETED"));
    EXPECT_TRUE(itemOf("GAME_COMPLETED")->IsWon());
    EXPECT_TRUE(visible("MANIDLER"));
    EXPECT_FALSE(visible("MANR"));
    EXPECT_FALSE(footstep()->isPlaying());
    EXPECT_FALSE(maze().IsFootstepOn());
    // The maze keeps taking clicks and keeps offering Solve.
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
    press(9, 1);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle) << "the last target again";
    // A new target is taken, but the unit, still in its goal, arrives again at its first step.
    itemOf("GAME_COMPLETED")->SetVisible(false);
    press(1, 1);
    EXPECT_EQ(unit().lastTargetX, 1);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    EXPECT_EQ(unit().cellX, 6);
    EXPECT_TRUE(visible("GAME_COMPLETED"));
}

TEST_F(HedgeMazeTest, PlayedThroughTheMazeToTheGoalWhileTheMazeScrollsWithTheUnit)
{
    startMaze({.goal = "12 6 1 1"});
    // Round the top corridor to column 12, the room scrolling once the unit passes its middle,
    // then down the right side to the goal.
    press(8, 1);
    walk();
    EXPECT_EQ(unit().cellX, 8);
    EXPECT_EQ(maze().GetScroll().x, unit().x - 5 * kCell);
    EXPECT_EQ(itemOf("T00")->GetPosition().x, -maze().GetScroll().x);
    press(12, 1);
    walk();
    EXPECT_EQ(maze().GetScroll().x, 4.0f * kCell);
    press(12, 5);
    for (int i = 0; i < 10; ++i)
        frame(0, 0);
    EXPECT_TRUE(visible("MAND"));
    EXPECT_EQ(unit().heading, CHedgeMaze::kDown);
    walk();
    EXPECT_EQ(unit().cellY, 5);
    press(12, 6);
    walk();
    frame(0, 0);
    EXPECT_TRUE(visible("GAME_COMPLETED"));
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
}

TEST_F(HedgeMazeTest, AFigureThatStopsInAScaledScrolledRoomStandsWhereItWalked)
{
    // The room shown at half size: the maze, scrolled along the top corridor, is drawn at
    // scale x (map - scroll); the figure standing still must be too, where it walked.
    startMaze({.goal = "0 0 0 0"});
    constexpr float kScale = 0.5f;
    room->SetScale({kScale, kScale}, false);
    const auto screenOf = [&](float mapX, float mapY) {
        const aVector2 scroll = maze().GetScroll();
        return aVector2{kScale * (mapX - scroll.x) - 4, kScale * (mapY - scroll.y) - 4};
    };
    frame(static_cast<int>(kScale * (12 * kCell + kCell / 2)), static_cast<int>(kScale * (kCell + kCell / 2)), kPressed);
    frame(0, 0, kReleased);
    ASSERT_EQ(unit().state, CHedgeMaze::kWalking);
    aVector2 walked{};
    while (unit().state == CHedgeMaze::kWalking) {
        walked = itemOf("MANR")->GetPosition();
        frame(0, 0);
    }
    ASSERT_GT(maze().GetScroll().x, 0.0f);
    ASSERT_TRUE(visible("MANIDLER"));
    const aVector2 standing = itemOf("MANIDLER")->GetPosition();
    const aVector2 expected = screenOf(unit().x, unit().y);
    EXPECT_EQ(standing.x, expected.x);
    EXPECT_EQ(standing.y, expected.y);
    // No jump: where it stands is where its last step took it.
    EXPECT_NEAR(standing.x, walked.x, 2.0f);
    EXPECT_EQ(standing.y, walked.y);
}

// A map index past the maps the room holds takes the last of them, said once: the maze has its
// map and its walker, and Solve finishes it.
TEST_F(HedgeMazeTest, AMapIndexPastTheMapsIsHeldToTheLastOneAndTheMazeIsSolved)
{
    logged();
    startMaze({.mapIndex = "2147483647", .maps = 2});
    EXPECT_EQ(mazeLines(), Lines{"HedgeMaze: Room 'Maze' has load_map_index 2147483647: held to 1"});
    ASSERT_EQ(maze().GetUnits().size(), 1u);
    room->Solve();
    frame(0, 0);
    EXPECT_TRUE(visible("GAME_COMPLETED"));
}

TEST_F(HedgeMazeTest, SolveStopsAWalkingUnitWhereItIsAndShowsTheWinItem)
{
    startMaze();
    press(9, 1);
    for (int i = 0; i < 20; ++i)
        frame(0, 0);
    const float x = unit().x;
    room->Solve();
    EXPECT_EQ(unit().state, CHedgeMaze::kArrived);
    frame(0, 0);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    EXPECT_EQ(unit().x, x);
    EXPECT_TRUE(visible("GAME_COMPLETED"));
    EXPECT_FALSE(footstep()->isPlaying());
    // The room counts as solved: its record's solved byte follows the tool-tip map's empty count.
    const std::vector<u8> bytes = saved();
    ASSERT_GT(bytes.size(), 4u);
    EXPECT_EQ(bytes[4], 1);
}

TEST_F(HedgeMazeTest, SavedMidWalkLoadsIntoAFreshRoomAndSavesTheSameBytes)
{
    startMaze();
    press(9, 1);
    for (int i = 0; i < 30; ++i)
        frame(0, 0);
    ASSERT_EQ(unit().state, CHedgeMaze::kWalking);
    ASSERT_TRUE(maze().IsFootstepOn());
    const std::vector<u8> bytes = saved();
    keepForFuzzing("hedge_maze_walking", bytes);
    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    const auto& again = static_cast<CHedgeMaze&>(*fresh);
    EXPECT_EQ(again.GetUnits().front().state, CHedgeMaze::kWalking);
    ASSERT_NE(again.GetUnits().front().item, nullptr);
    EXPECT_EQ(again.GetUnits().front().item->GetName(), "MANR");
    EXPECT_EQ(again.GetScroll().x, maze().GetScroll().x);
}

TEST_F(HedgeMazeTest, TheFootstepLoopsWhileWalkingIsKeptPausedThroughLeaveAndTheFigureStaysOnTop)
{
    startMaze();
    press(9, 1);
    frames(5);
    aSound* step = footstep();
    ASSERT_TRUE(step->isPlaying());
    const int channel = step->getChannel();
    // The walking figure is drawn last.
    const CSpyItemManager& items = *room->GetItemManager();
    EXPECT_EQ(items.GetAt(items.GetCount() - 1), itemOf("MANR"));
    room->Leave();
    EXPECT_TRUE(maze().IsFootstepOn());
    EXPECT_TRUE(step->isPlaying()) << "paused, not stopped";
    EXPECT_EQ(step->getChannel(), channel);
    room->Enter("Case", nullptr);
    EXPECT_TRUE(step->isPlaying());
    walk();
    EXPECT_FALSE(step->isPlaying());
    EXPECT_FALSE(maze().IsFootstepOn());
    EXPECT_EQ(items.GetAt(items.GetCount() - 1), itemOf("MANIDLER"));
}

TEST_F(HedgeMazeTest, ANodeCountLargerThanTheRecordIsRefusedBeforeAnythingIsMade)
{
    startMaze();
    press(9, 1);
    frames(5);
    std::vector<u8> bytes = saved();
    // Behind the nodes: position, last target, the figure's reference "MANR", "Maze", cell.
    const std::size_t tail = 8 + 8 + 10 + 8;
    const std::size_t nodes = static_cast<std::size_t>(unit().path.getNodesCount());
    const std::size_t at = bytes.size() - tail - 8 * nodes - 4;
    ASSERT_EQ(bytes[at], nodes);
    for (int i = 0; i < 4; ++i)
        bytes[at + static_cast<std::size_t>(i)] = static_cast<u8>(0x7FFFFFFFu >> (8 * i));
    keepForFuzzing("hedge_maze_bad_node_count", bytes);
    EXPECT_EQ(continued(bytes), nullptr);
}

TEST_F(HedgeMazeTest, ARecordCutAtAnyLengthIsRefusedAndChangesNothing)
{
    startMaze();
    press(9, 1);
    for (int i = 0; i < 30; ++i)
        frame(0, 0);
    const std::vector<u8> bytes = saved();
    for (std::size_t length = 0; length < bytes.size(); ++length) {
        std::vector<u8> before;
        std::unique_ptr<CRoomBase> fresh = freshReset();
        before = savedRecord(*fresh);
        EXPECT_FALSE(loadRecord(*fresh, std::vector<u8>(bytes.begin(), bytes.begin() + static_cast<long>(length))))
            << length;
        EXPECT_EQ(savedRecord(*fresh), before) << length;
    }
}

// The path-map offset of a record: one no room.ini may give (beyond any path map, or no number)
// would make the first click's cell undefined, so the record is refused whole.
TEST_F(HedgeMazeTest, ARecordOffsettingThePathMapBeyondAnyMapIsRefusedAndChangesNothing)
{
    startMaze();
    press(9, 1);
    frames(5);
    const std::vector<u8> bytes = saved();
    // The own fields: u8 reserved, f32 scroll x, y, limit x, y, path-map offset x, y, u8 footstep,
    // then the unit: state, heading, distance, node count and nodes, then the tail.
    const std::size_t nodes = static_cast<std::size_t>(unit().path.getNodesCount());
    const std::size_t own = bytes.size() - (8 + 8 + 10 + 8) - 8 * nodes - 4 - 12 - 26;
    float x = 0;
    std::memcpy(&x, bytes.data() + own + 17, 4);
    ASSERT_EQ(x, 0.0f);
    std::unique_ptr<CRoomBase> fresh = freshReset();
    const std::vector<u8> before = savedRecord(*fresh);
    int n = 0;
    for (const float bad : {3e9f, -65536.0f, std::nanf("")}) {
        SCOPED_TRACE(bad);
        for (const std::size_t at : {own + 17, own + 21}) {
            std::vector<u8> patched = bytes;
            std::memcpy(patched.data() + at, &bad, 4);
            keepForFuzzing("hedge_maze_record_path_map_offset_" + std::to_string(n++), patched);
            EXPECT_FALSE(loadRecord(*fresh, patched));
            EXPECT_EQ(savedRecord(*fresh), before);
        }
    }
    // The furthest a room.ini may set is taken.
    std::vector<u8> furthest = bytes;
    const float edge = -CHedgeMaze::kMaxPathMapOffset;
    std::memcpy(furthest.data() + own + 17, &edge, 4);
    EXPECT_TRUE(loadRecord(*fresh, furthest));
    EXPECT_EQ(savedRecord(*fresh), furthest);
}

// A record may stand a unit anywhere; one far off every map (its cell beyond the int range) is
// sent nowhere by a click, rather than computing a cell no int holds.
TEST_F(HedgeMazeTest, AUnitLoadedFarOffEveryMapIsSentNowhereByAClick)
{
    startMaze();
    std::vector<u8> bytes = saved();
    // Behind the idle unit's x: y, last target, the figure's reference "MANIDLER", "Maze", cell.
    const std::size_t at = bytes.size() - (4 + 8 + 14 + 8) - 4;
    float x = 0;
    std::memcpy(&x, bytes.data() + at, 4);
    ASSERT_EQ(x, unit().x);
    const float far = 1e30f;
    std::memcpy(bytes.data() + at, &far, 4);
    keepForFuzzing("hedge_maze_unit_far_off", bytes);
    ASSERT_TRUE(loadRecord(*room, bytes));
    room->SetOffset({0, 0}, nullptr);
    ASSERT_EQ(unit().x, far);
    // Scrolled to its end after the unit: a cell on the room's screen.
    ASSERT_EQ(maze().GetScroll().x, 4.0f * kCell);
    press(6, 1);
    EXPECT_EQ(unit().state, CHedgeMaze::kIdle);
    EXPECT_EQ(unit().lastTargetX, 0);
    EXPECT_FALSE(footstep()->isPlaying());
}

// Unloaded (its items and sounds deleted) while its unit walks, the room holds none of them: its
// record names no figure, and Init and Reset build the maze again.
TEST_F(HedgeMazeTest, AnUnloadedRoomForgetsItsUnitsTilesAndParticleItemsUntilItIsBuiltAgain)
{
    startMaze();
    press(9, 1);
    frames(5);
    ASSERT_EQ(unit().state, CHedgeMaze::kWalking);
    room->Leave();
    room->Unload();
    EXPECT_TRUE(maze().GetUnits().empty());
    EXPECT_FALSE(maze().IsFootstepOn());
    const std::vector<u8> bytes = saved();
    const std::string figure = "MANR";
    EXPECT_EQ(std::search(bytes.begin(), bytes.end(), figure.begin(), figure.end()), bytes.end());
    EXPECT_TRUE(loadRecord(*room, bytes));
    EXPECT_EQ(saved(), bytes);

    configure(*room);
    loadAll(hub);
    room->Init(nullptr, nullptr);
    room->Reset();
    room->SetOffset({0, 0}, nullptr);
    room->Enter("Case", nullptr);
    ASSERT_EQ(maze().GetUnits().size(), 1u);
    EXPECT_EQ(unit().item, itemOf("MANIDLER"));
    // Walked to where the maze scrolls: the tiles and the particle item go with the scroll.
    press(8, 1);
    walk();
    ASSERT_GT(maze().GetScroll().x, 0.0f);
    EXPECT_EQ(itemOf("T00")->GetPosition().x, -maze().GetScroll().x);
    EXPECT_EQ(itemOf("LEAF1")->GetPosition().x, itemOf("LEAF1")->GetInitialPosition().x - maze().GetScroll().x);
}

struct MazeMissingCase {
    const char* name;
    MazeOptions options;
    Lines lines;
    bool unit;
    // Lines after those: the parts the room still looks for up to a bound, each missing one said.
    std::size_t more = 0;
};

const MazeMissingCase kMissing[] = {
    {"particles", {.particles = false}, {"HedgeMaze: Don't find ParticlesSystem section"}, true},
    {"settings", {.settings = false}, {"HedgeMaze: Don't find SETTINGS section, it's bad."}, false},
    {"map", {.mapSection = false}, {"HedgeMaze: Don't find map section - MAP_SETTINGS_0"}, true},
    {"unit", {.unitSection = false}, {"HedgeMaze: Don't find unit section - Unit_0"}, false},
    {"path map", {.pathMap = false},
        {"HedgeMaze: Room 'Maze' has no path map 'maze.map'", "HedgeMaze: Room 'Maze' has no path map to walk"}, true},
    {"footstep", {.footstep = false}, {"HedgeMaze: Room 'Maze' has no sound 'footstep'"}, true},
    {"tiles", {.tiles = false}, {"HedgeMaze: Room 'Maze' has no item 'T00'", "HedgeMaze: Room 'Maze' has no item 'T01'"},
        true},
    {"figures", {.figures = false},
        {"HedgeMaze: Room 'Maze' has no item 'MANR'", "HedgeMaze: Room 'Maze' has no item 'MAND'",
            "HedgeMaze: Room 'Maze' has no item 'MANU'", "HedgeMaze: Room 'Maze' has no item 'MANL'"},
        true},
    {"win item", {.winItem = false}, {}, true},
    // Numbers beyond what the maze can use: one line, and the most it can use taken.
    {"particle count beyond the bound", {.particleCount = "100000"},
        {"HedgeMaze: Room 'Maze' has Count 100000: only 64 particle items are placed",
            "HedgeMaze: Room 'Maze' has no item 'LEAF2'"},
        true, 62},
    {"unit count beyond the bound", {.unitsCount = "100000"},
        {"HedgeMaze: Room 'Maze' has units_count 100000: only 64 units are read",
            "HedgeMaze: Don't find unit section - Unit_1"},
        true, 62},
    // The 250 names of 16 x 16 tiles (past ten a side some come twice) but the room's two.
    {"tile grid beyond the bound", {.segments = "100000 100000"},
        {"HedgeMaze: Room 'Maze' has map_segments 100000 100000: at most 16 tiles a side are laid",
            "HedgeMaze: Room 'Maze' has no item 'T02'"},
        true, 247},
    // Taken as 16 bits these made 65535 x 65535 and 34464 x 34464 cells at every Reset. With no map
    // the maze takes no clicks.
    {"map size below 0", {.mapSize = "-1 -1"},
        {"HedgeMaze: Room 'Maze' has map_size -1 -1: more than 1024 cells a side or below 0, no map made"}, true},
    {"map size beyond the bound", {.mapSize = "100000 100000"},
        {"HedgeMaze: Room 'Maze' has map_size 100000 100000: more than 1024 cells a side or below 0, no map made"},
        true},
    {"map size of no numbers", {.mapSize = "nan nan"},
        {"HedgeMaze: Room 'Maze' has map_size 'nan nan' that is not two numbers: no map made"}, true},
    {"map size of one number", {.mapSize = "14"},
        {"HedgeMaze: Room 'Maze' has map_size '14' that is not two numbers: no map made"}, true},
    // Without tiles the maze still walks.
    {"no tile columns", {.segments = "0 1"}, {"HedgeMaze: Room 'Maze' has map_segments 0 1: no tiles are laid"}, true},
    {"tile rows below 0", {.segments = "2 -3"}, {"HedgeMaze: Room 'Maze' has map_segments 2 -3: no tiles are laid"},
        true},
    // Beyond the int range the first click's cell was undefined.
    {"path map offset beyond the int range", {.pathMapOffset = "3e9 0"},
        {"HedgeMaze: Room 'Maze' has world_pathmap_offset '3e9 0' beyond any path map: 0 0 taken"}, true},
    {"path map offset of no number", {.pathMapOffset = "nan 1"},
        {"HedgeMaze: Room 'Maze' has world_pathmap_offset 'nan 1' beyond any path map: 0 0 taken"}, true},
    // Borders are cells of the map: their sum taken off the map's width overflowed the int as the
    // room was placed.
    {"borders beyond the int range", {.borders = "2147483647 2147483647 -5 0"},
        {"HedgeMaze: Room 'Maze' has map_bordersLRUD 2147483647 2147483647 -5 0: held to 1024 1024 0 0"}, true},
    {"borders of no number", {.borders = "1 nan"},
        {"HedgeMaze: Room 'Maze' has map_bordersLRUD '1 nan' that is no finite number: 1 0 taken"}, true},
    {"map index of no number", {.mapIndex = "nan"},
        {"HedgeMaze: Room 'Maze' has load_map_index 'nan' that is no finite number: 0 taken"}, true},
    {"map index below 0", {.mapIndex = "-1"},
        {"HedgeMaze: Room 'Maze' has load_map_index -1: held to 0"}, true},
    // Past the maps the room holds the maze had no map and no walker, and Solve brought nothing.
    {"map index past the maps", {.mapIndex = "1"}, {"HedgeMaze: Room 'Maze' has load_map_index 1: held to 0"}, true},
    {"map index of the int range", {.mapIndex = "2147483647"},
        {"HedgeMaze: Room 'Maze' has load_map_index 2147483647: held to 0"}, true},
    {"map index in exponent form", {.mapIndex = "1e308"},
        {"HedgeMaze: Room 'Maze' has load_map_index 1e308: held to 0"}, true},
};

class HedgeMazeMissingTest : public HedgeMazeTest, public testing::WithParamInterface<int> {};

TEST_P(HedgeMazeMissingTest, IsSaidOnceWithTheClassNameAndItsStepSkipped)
{
    const MazeMissingCase& c = kMissing[GetParam()];
    logged();
    startMaze(c.options);
    ASSERT_EQ(maze().GetUnits().size(), c.unit ? 1u : 0u);
    // Twice round the top corridor (right, down, up, left), Solve and a Reset: every step that lacks its part is
    // skipped, and said only the first time.
    for (int i = 0; i < 2; ++i) {
        press(9, 1);
        walk();
        press(12, 5);
        walk();
        press(5, 1);
        walk();
    }
    room->Solve();
    frames(3);
    room->Reset();
    Lines said = mazeLines();
    EXPECT_EQ(said.size(), c.lines.size() + c.more);
    said.resize(std::min(said.size(), c.lines.size()));
    EXPECT_EQ(said, c.lines);
    const std::vector<u8> bytes = saved();
    keepForFuzzing("hedge_maze_bad_" + caseName(c.name), bytes);
    std::unique_ptr<CRoomBase> fresh = continued(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(Parts, HedgeMazeMissingTest, testing::Range(0, static_cast<int>(std::size(kMissing))),
    [](const testing::TestParamInfo<int>& info) { return caseName(kMissing[info.param].name); });

} // namespace
} // namespace game_testing
