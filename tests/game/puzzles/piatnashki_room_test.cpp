// Sliding tiles played through the puzzle-room driver on a 3 x 3 grid: the free cell drawn among
// the unlisted tiles only, slides by presses to the box and then the card (searched for by the
// test), the win that counts only the listed tiles, Solve, the data that gives nothing to hide or
// to shuffle, rooms lacking their box, card, shadow or tiles, and the record saved, loaded into
// a fresh room and saved again, and refused when cut.
#include "ox3k/sound/a_sound.h"
#include "ox3k/sound/a_sound_manager.h"
#include "ox3k/util/a_random.h"
#include "puzzle_driver.h"
#include "saved_record.h"
#include "spygame/puzzles/piatnashki_room.h"

#include <gtest/gtest.h>

#include <deque>
#include <map>

namespace game_testing {
namespace {

using Cell = std::pair<int, int>;

class PiatnashkiRoomTest : public PuzzleDriver {
protected:
    PiatnashkiRoomTest() : PuzzleDriver("Tiles") {}

    // Tile (r, c), counted from 0, 20 x 20 at (10 + 25c, 10 + 25r).
    static int tileX(int c) { return 10 + 25 * c; }
    static int tileY(int r) { return 10 + 25 * r; }

    // The room's files: a rows x cols grid of tiles (less the missing ones), the box, card and
    // shadow unless bare, the two sounds unless bare.
    void describe(int rows, int cols, const std::vector<std::string>& missing = {})
    {
        picture("background", 400, 300);
        picture("tile", 20, 20, 0xFF806040);
        picture("box", 40, 40, 0xFFC0C0C0);
        picture("shadow", 10, 10, 0x80000000);
        for (int r = 0; r < rows; ++r)
            for (int c = 0; c < cols; ++c) {
                const std::string cell = "CELL" + std::to_string(r + 1) + std::to_string(c + 1);
                if (std::find(missing.begin(), missing.end(), cell) == missing.end())
                    item(cell, tileX(c), tileY(r), "tile", "IsQuestItem=None\n");
            }
        if (bare)
            return;
        item("SHADOW", 300, 250, "shadow", "IsQuestItem=None\n");
        item("BOX", 200, 10, "box", "IsQuestItem=None\nVisible=0\n");
        item("CARD", 200, 60, "box", "IsQuestItem=None\nVisible=0\nIsWinItem=Examine\n");
        sound("tile_slide");
        sound("catch_open");
    }
    static std::string options(int rows, int cols, const std::string& order, const std::string& extra = {})
    {
        return "[Options]\nrows=" + std::to_string(rows) + "\ncols=" + std::to_string(cols)
            + "\nshadow_item=SHADOW\nwin_box=BOX\nwin_card=CARD\nwin_order=" + order + "\n" + extra;
    }
    cPiatnashkiRoom& startTiles(int rows, int cols, const std::string& order, const std::string& extra = {})
    {
        describe(rows, cols);
        return static_cast<cPiatnashkiRoom&>(start("PiatnashkiRoom", options(rows, cols, order, extra)));
    }
    cPiatnashkiRoom& tiles() { return static_cast<cPiatnashkiRoom&>(*room); }

    bool played(const char* soundName)
    {
        aSound* s = hub.GetSoundManager()->GetSound(soundName, "Tiles");
        return s && s->getChannel() != -1;
    }
    Lines ownLines()
    {
        Lines lines;
        for (const std::string& line : logged())
            if (line.rfind("PiatnashkiRoom: ", 0) == 0)
                lines.push_back(line);
        return lines;
    }

    // Where the play grid holds the tile.
    Cell where(const CSpyItem* tile)
    {
        const auto& grid = tiles().GetPlayGrid();
        for (int r = 0; r < static_cast<int>(grid.size()); ++r)
            for (int c = 0; c < static_cast<int>(grid[static_cast<std::size_t>(r)].size()); ++c)
                if (grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == tile)
                    return {r, c};
        return {-1, -1};
    }
    Cell hole()
    {
        for (const auto& row : tiles().GetPlayGrid())
            for (const CSpyItem* tile : row)
                if (tile && !tile->IsVisible())
                    return where(tile);
        return {-1, -1};
    }
    // A press and a release on the tile standing at the cell, at its middle as it stands now.
    void press(Cell cell)
    {
        const CSpyItem* tile = tiles().GetPlayGrid()[static_cast<std::size_t>(cell.first)][static_cast<std::size_t>(cell.second)];
        const aVector2 at = tile->GetPosition();
        frame(static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10, kPressed);
        frame(static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10, kReleased);
    }
    // The presses (cells of the tile to slide into the free cell) that bring every listed tile
    // home, at least one: a search over the free cell and the listed tiles' cells.
    std::vector<Cell> solution()
    {
        const auto& listed = tiles().GetListedTiles();
        const auto& home = tiles().GetHomeGrid();
        const int rows = static_cast<int>(home.size());
        const int cols = static_cast<int>(home.front().size());
        using State = std::vector<Cell>; // the free cell, then each listed tile's cell
        State first{hole()};
        State goal{hole()};
        for (const CSpyItem* tile : listed) {
            first.push_back(where(tile));
            goal.push_back({-1, -1});
            for (int r = 0; r < rows; ++r)
                for (int c = 0; c < cols; ++c)
                    if (home[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)] == tile)
                        goal.back() = {r, c};
        }
        auto isGoal = [&](const State& s) { return std::equal(s.begin() + 1, s.end(), goal.begin() + 1); };
        std::map<State, std::pair<State, Cell>> from;
        std::deque<State> queue{first};
        from[first] = {first, {-1, -1}};
        while (!queue.empty()) {
            const State s = queue.front();
            queue.pop_front();
            const Cell free = s.front();
            for (const Cell& step : {Cell{-1, 0}, Cell{1, 0}, Cell{0, -1}, Cell{0, 1}}) {
                const Cell moved{free.first + step.first, free.second + step.second};
                if (moved.first < 0 || moved.second < 0 || moved.first >= rows || moved.second >= cols)
                    continue;
                State next = s;
                next.front() = moved;
                for (std::size_t i = 1; i < next.size(); ++i)
                    if (next[i] == moved)
                        next[i] = free;
                if (from.count(next))
                    continue;
                from[next] = {s, moved};
                if (isGoal(next)) {
                    std::vector<Cell> presses;
                    for (State at = next; at != first; at = from[at].first)
                        presses.insert(presses.begin(), from[at].second);
                    return presses;
                }
                queue.push_back(next);
            }
        }
        return {};
    }
    int unlistedAway()
    {
        int away = 0;
        const auto& play = tiles().GetPlayGrid();
        for (std::size_t r = 0; r < play.size(); ++r)
            for (std::size_t c = 0; c < play[r].size(); ++c) {
                const CSpyItem* tile = play[r][c];
                const auto& listed = tiles().GetListedTiles();
                if (tile && std::find(listed.begin(), listed.end(), tile) == listed.end() && tile != tiles().GetHomeGrid()[r][c])
                    ++away;
            }
        return away;
    }

    bool bare = false;
};

TEST_F(PiatnashkiRoomTest, TheFreeCellIsAlwaysAnUnlistedTileAndTheGridIsShuffled)
{
    describe(3, 3);
    const std::string sections = options(3, 3, "11, 12, 13, 21, 22, 23, 31, 32");
    for (u32 seed = 1; seed <= 12; ++seed) {
        random_seed(seed);
        start("PiatnashkiRoom", sections);
        int hidden = 0;
        for (const auto& row : tiles().GetPlayGrid())
            for (const CSpyItem* tile : row) {
                ASSERT_NE(tile, nullptr);
                if (!tile->IsVisible()) {
                    ++hidden;
                    EXPECT_EQ(tile->GetName(), "CELL33") << "seed " << seed;
                }
            }
        EXPECT_EQ(hidden, 1);
        EXPECT_NE(tiles().GetPlayGrid(), tiles().GetHomeGrid());
        // Each tile stands where its cell is drawn.
        const auto& grid = tiles().GetPlayGrid();
        for (int r = 0; r < 3; ++r)
            for (int c = 0; c < 3; ++c) {
                EXPECT_EQ(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->GetPosition().x, tileX(c));
                EXPECT_EQ(grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)]->GetPosition().y, tileY(r));
            }
    }
    EXPECT_TRUE(ownLines().empty());
}

TEST_F(PiatnashkiRoomTest, SlidesOnThePressBringTheListedTilesHomeThenTheBoxFadesInAndTheCardShows)
{
    random_seed(3);
    startTiles(3, 3, "11, 12", "notExsistItem=CELL33\n");
    EXPECT_TRUE(room->GetProperties()->m_solveEnabled);
    EXPECT_FALSE(visible("CELL33"));
    frames(1);

    // A tile away from the free cell does not move; one beside it moves on the press, not on the
    // release nor while held.
    const Cell free = hole();
    const Cell beside = free.first > 0 ? Cell{free.first - 1, free.second} : Cell{free.first + 1, free.second};
    const CSpyItem* mover = tiles().GetPlayGrid()[static_cast<std::size_t>(beside.first)][static_cast<std::size_t>(beside.second)];
    const aVector2 at = mover->GetPosition();
    frame(static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10, kHeld);
    frame(static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10, kReleased);
    EXPECT_EQ(where(mover), beside);
    frame(static_cast<int>(at.x) + 10, static_cast<int>(at.y) + 10, kPressed);
    EXPECT_EQ(where(mover), free);
    EXPECT_EQ(hole(), beside);
    EXPECT_TRUE(played("tile_slide"));

    const std::vector<Cell> presses = solution();
    ASSERT_FALSE(presses.empty());
    for (std::size_t i = 0; i < presses.size(); ++i) {
        EXPECT_FALSE(visible("BOX"));
        press(presses[i]);
    }
    EXPECT_EQ(where(itemOf("CELL11")), (Cell{0, 0}));
    EXPECT_EQ(where(itemOf("CELL12")), (Cell{0, 1}));
    // Only the listed tiles counted.
    EXPECT_GT(unlistedAway(), 0);
    EXPECT_TRUE(visible("BOX"));
    EXPECT_TRUE(played("catch_open"));
    EXPECT_TRUE(tiles().GetBoxFader().IsActive());
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    for (const auto& row : tiles().GetPlayGrid())
        for (const CSpyItem* tile : row)
            EXPECT_TRUE(tile->IsDisabled());
    keepForFuzzing("tiles_opening", saved());

    // Clicks do nothing now; the card waits for the whole second of the fade.
    const auto grid = tiles().GetPlayGrid();
    press(hole().first > 0 ? Cell{hole().first - 1, hole().second} : Cell{hole().first + 1, hole().second});
    EXPECT_EQ(tiles().GetPlayGrid(), grid);
    int frameCount = 2;
    while (!visible("CARD") && frameCount < 100) {
        frames(1);
        ++frameCount;
    }
    EXPECT_GE(frameCount, 50);
    EXPECT_LE(frameCount, 52);
    EXPECT_TRUE(itemOf("CARD")->IsWon());
    EXPECT_TRUE(tiles().IsOpened());
}

TEST_F(PiatnashkiRoomTest, SolvePutsEveryTileHomeAndOpensTheBox)
{
    random_seed(7);
    startTiles(3, 3, "11, 22, 33");
    frames(1);
    room->Solve();
    EXPECT_EQ(tiles().GetPlayGrid(), tiles().GetHomeGrid());
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const CSpyItem* tile = tiles().GetHomeGrid()[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            EXPECT_EQ(tile->GetPosition().x, tileX(c));
            EXPECT_EQ(tile->GetPosition().y, tileY(r));
        }
    EXPECT_TRUE(played("tile_slide"));
    EXPECT_TRUE(played("catch_open"));
    EXPECT_TRUE(visible("BOX"));
    EXPECT_TRUE(room->m_solved);
    EXPECT_FALSE(room->GetProperties()->m_solveEnabled);
    keepForFuzzing("tiles_solved", saved());
    frames(55);
    EXPECT_TRUE(visible("CARD"));
}

// A Reset after play, with the room drawn at an offset as in the game: the items are put back at
// their own places first, so the new shuffle starts from the home grid and every tile ends up
// drawn on the cell the play grid holds it at, one tile to a cell, one of them hidden.
TEST_F(PiatnashkiRoomTest, AResetAfterPlayShufflesFromHomeAndDrawsEveryTileOnItsCell)
{
    random_seed(4);
    startTiles(3, 3, "12, 13, 21, 22, 23, 31, 32");
    const aVector2 offset{179, 0};
    room->SetOffset(offset, nullptr);
    frames(1);
    for (int i = 0; i < 6; ++i) {
        const Cell free = hole();
        press(free.second > 0 ? Cell{free.first, free.second - 1} : Cell{free.first, free.second + 1});
    }
    room->Reset();
    room->Enter("Case", nullptr);
    room->SetOffset(offset, nullptr);
    frames(1);
    const auto& grid = tiles().GetPlayGrid();
    int hidden = 0;
    for (int r = 0; r < 3; ++r)
        for (int c = 0; c < 3; ++c) {
            const CSpyItem* tile = grid[static_cast<std::size_t>(r)][static_cast<std::size_t>(c)];
            ASSERT_NE(tile, nullptr);
            EXPECT_EQ(tile->GetPosition().x, tileX(c) + offset.x) << tile->GetName();
            EXPECT_EQ(tile->GetPosition().y, tileY(r) + offset.y) << tile->GetName();
            if (!tile->IsVisible()) {
                ++hidden;
                EXPECT_TRUE(tile->GetName() == "CELL11" || tile->GetName() == "CELL33") << tile->GetName();
            }
        }
    EXPECT_EQ(hidden, 1);
}

// Data that leaves nothing to hide or nothing to shuffle: the step is skipped with one line, and
// the room plays on.
struct BadGrid {
    const char* what;
    int rows;
    int cols;
    bool withOptions;
    const char* order;
    std::vector<std::string> missing;
    Lines lines;
};

const std::string kNoHole = "PiatnashkiRoom: Room 'Tiles' has no unlisted tile to hide: no free cell drawn";
const std::string kSingle = "PiatnashkiRoom: Room 'Tiles' has a single cell: no shuffle";

class PiatnashkiBadGridTest : public PiatnashkiRoomTest, public testing::WithParamInterface<BadGrid> {};

TEST_P(PiatnashkiBadGridTest, SkipsTheHoleOrTheShuffleSayingItOnce)
{
    const BadGrid& c = GetParam();
    logged();
    describe(c.rows, c.cols, c.missing);
    start("PiatnashkiRoom", c.withOptions ? options(c.rows, c.cols, c.order) : std::string());
    for (int i = 0; i < 3; ++i)
        frame(tileX(0) + 10, tileY(0) + 10, kPressed);
    room->Reset();
    room->Enter("Case", nullptr);
    frames(2, tileX(0) + 10, tileY(0) + 10);
    EXPECT_EQ(ownLines(), c.lines);
    const std::vector<u8> bytes = saved();
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
}

INSTANTIATE_TEST_SUITE_P(Tiles, PiatnashkiBadGridTest,
    testing::Values(BadGrid{"NoOptions", 3, 3, false, "", {}, {kNoHole}},
        BadGrid{"EveryTileListed", 2, 2, true, "11, 12, 21, 22", {}, {kNoHole}},
        BadGrid{"EveryTileMissing", 1, 2, true, "", {"CELL11", "CELL12"},
            {"PiatnashkiRoom: Room 'Tiles' has no item 'CELL11'", "PiatnashkiRoom: Room 'Tiles' has no item 'CELL12'", kNoHole}},
        BadGrid{"ListedOrMissing", 2, 2, true, "11, 12, 21", {"CELL22"}, {"PiatnashkiRoom: Room 'Tiles' has no item 'CELL22'", kNoHole}},
        BadGrid{"OneByOne", 1, 1, true, "", {}, {kSingle}},
        BadGrid{"OneByOneListed", 1, 1, true, "11", {}, {kNoHole, kSingle}},
        BadGrid{"NoRows", 0, 3, true, "", {}, {kNoHole}},
        BadGrid{"NegativeSides", -2, -2, true, "", {},
            {"PiatnashkiRoom: Room 'Tiles' has rows -2: held to 0", "PiatnashkiRoom: Room 'Tiles' has cols -2: held to 0", kNoHole}}),
    [](const testing::TestParamInfo<BadGrid>& info) { return std::string(info.param.what); });

TEST_F(PiatnashkiRoomTest, WithoutBoxCardShadowTilesOrSoundsTheGameStillEndsSayingEachOnce)
{
    bare = true;
    logged();
    random_seed(2);
    describe(2, 2, {"CELL21"});
    start("PiatnashkiRoom", options(2, 2, "11"));
    frames(1);
    // Slide tiles until CELL11 is home (the missing tile never moves, nor what would swap with it).
    for (int i = 0; i < 40 && room->GetProperties()->m_solveEnabled; ++i) {
        const Cell free = hole();
        if (free.first < 0)
            break;
        const Cell next = free.second > 0 ? Cell{free.first, free.second - 1} : Cell{free.first, free.second + 1};
        if (tiles().GetPlayGrid()[static_cast<std::size_t>(next.first)][static_cast<std::size_t>(next.second)])
            press(next);
    }
    if (room->GetProperties()->m_solveEnabled)
        room->Solve();
    frames(3);
    EXPECT_TRUE(tiles().IsOpened());
    EXPECT_TRUE(tiles().IsCompleted());
    EXPECT_EQ(ownLines(), (Lines{
                              "PiatnashkiRoom: Room 'Tiles' has no item 'CELL21'",
                              "PiatnashkiRoom: Room 'Tiles' has no item 'SHADOW'",
                              "PiatnashkiRoom: Room 'Tiles' has no item 'BOX'",
                              "PiatnashkiRoom: Room 'Tiles' has no item 'CARD'",
                              "PiatnashkiRoom: Room 'Tiles' has no sound 'tile_slide'",
                              "PiatnashkiRoom: Room 'Tiles' has no sound 'catch_open'",
                          }));
}

TEST_F(PiatnashkiRoomTest, ARecordLoadsIntoAFreshRoomSavesTheSameBytesAndIsRefusedWhenCut)
{
    random_seed(9);
    startTiles(3, 3, "11, 12, 13");
    frames(1);
    const Cell free = hole();
    press(free.second > 0 ? Cell{free.first, free.second - 1} : Cell{free.first, free.second + 1});
    const std::vector<u8> bytes = saved();
    keepForFuzzing("tiles_midway", bytes);
    std::unique_ptr<CRoomBase> fresh = reloaded(bytes);
    ASSERT_NE(fresh, nullptr);
    EXPECT_EQ(savedRecord(*fresh), bytes);
    auto& loaded = static_cast<cPiatnashkiRoom&>(*fresh);
    ASSERT_EQ(loaded.GetPlayGrid().size(), 3u);
    for (std::size_t r = 0; r < 3; ++r)
        for (std::size_t c = 0; c < 3; ++c)
            EXPECT_EQ(loaded.GetPlayGrid()[r][c]->GetName(), tiles().GetPlayGrid()[r][c]->GetName());

    // Cut at any length, the record is refused and the room keeps what it had.
    expectEveryCutRefused(*room, bytes);
    EXPECT_EQ(saved(), bytes);
    // An opened byte that is no flag is refused too.
    std::vector<u8> badFlag = bytes;
    const std::size_t faderBytes = 4 + 1 + 4 + 4 + 4 + 4;
    badFlag[bytes.size() - faderBytes - 1] = 2;
    EXPECT_FALSE(loadRecord(*room, badFlag));
    EXPECT_EQ(saved(), bytes);
}

} // namespace
} // namespace game_testing
