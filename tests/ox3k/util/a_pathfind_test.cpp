/*
 * Tests a grid map of cells and the route finder that searches it, working through real files in a
 * temporary directory. Map tests mostly turn rows of text into cells, have encodeFile() pack them,
 * load the file back and check cells and region numbers; finder tests then search such maps and
 * walk the routes found. The blocked value and the bits per cell are static, so the last map
 * successfully loaded, decoded or created sets them for every map, and the order of those calls
 * matters. Cells are addressed by row and column, points and findPath() by x and y. With
 * OX3K_PATHMAP_TOOL defined, the map-making program is also run as a child process.
 */
#include "ox3k/util/a_pathfind_map.h"
#include "ox3k/util/a_pathfinder.h"

#include "ox3k/util/a_log.h"
#include "ox3k/util/a_rle.h"
#include "temp_dir.h"

#ifdef OX3K_PATHMAP_TOOL
#include "child_process.h"
#endif

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <random>
#include <string>
#include <vector>

namespace {

using testing_support::TempDir;
using Bytes = std::vector<u8>;
using Rows = std::vector<std::string>;
using Point = aPath::Point;

// Grid rows: '#' the blocked value, '.' 0, digits their value.
Bytes cellsOf(const Rows& rows, u8 blocked)
{
    // Cells are stored row by row, so cell (row, column) ends up at row * width + column.
    // Characters are not checked: anything but '#' and '.' is taken as a digit.
    Bytes cells;
    for (const auto& row : rows)
        for (const char c : row)
            cells.push_back(c == '#' ? blocked : c == '.' ? 0 : static_cast<u8>(c - '0'));
    return cells;
}

// The decoded bytes of a path-map file, before run-length coding.
Bytes gridBytes(u16 width, u16 height, u8 bits, u8 blocked, const Bytes& packed)
{
    // The header is six bytes: width and height with the low byte first, then the bits per cell
    // and the blocked value. A width of 300 becomes 0x2C, 0x01. Nothing is checked here, so that
    // tests can build headers that contradict their cells.
    Bytes out = {static_cast<u8>(width), static_cast<u8>(width >> 8), static_cast<u8>(height), static_cast<u8>(height >> 8),
                 bits, blocked};
    out.insert(out.end(), packed.begin(), packed.end());
    return out;
}

// Encodes in place: the buffer is first grown to the largest size a stream of this length can
// need, then cut back to where the encoder stopped. The length must be taken before the resize,
// since afterwards size() is the capacity and no longer the amount of data.
Bytes rleStream(Bytes data)
{
    const std::size_t length = data.size();
    data.resize(a_rle_max_stream_size(length));
    u8* end = a_rle_encode(data.data(), data.data() + length, data.size());
    data.resize(static_cast<std::size_t>(end - data.data()));
    return data;
}

// The iterator pair keeps zero bytes, which a conversion through a C string would stop at.
std::string asText(const Bytes& bytes) { return std::string(bytes.begin(), bytes.end()); }

// Gives each test its own directory and an open log, and holds the helpers that load maps from
// text rows and read back region numbers.
class PathfindTest : public ::testing::Test {
protected:
    // A fatal failure here makes GoogleTest skip the test body, so no test runs without a log to
    // inspect.
    void SetUp() override { ASSERT_TRUE(a_log_open(m_log)); }
    void TearDown() override { a_log_close(); }

    std::vector<std::string> logged() const { return testing_support::logMessages(m_log); }

    // Writes the grid as a path-map file and loads it.
    bool load(aPathfindMap& map, const Rows& rows, u8 bits = 1, int blocked = -1)
    {
        // Without an explicit value, blocked is the largest number the cell width can hold: 1 for
        // 1 bit, 3 for 2 bits, 255 for 8 bits.
        const u8 value = static_cast<u8>(blocked >= 0 ? blocked : (1 << bits) - 1);
        const Bytes file = aPathfindMap::encodeFile(static_cast<u16>(rows[0].size()), static_cast<u16>(rows.size()), bits, value,
                                                    cellsOf(rows, value));
        // EXPECT rather than ASSERT, because the fatal form returns without a value and cannot be
        // used in a function returning bool.
        EXPECT_FALSE(file.empty());
        // The counter gives every map loaded within a test its own file name, so a later load
        // never reads or overwrites an earlier file.
        const std::string path = m_dir / ("map" + std::to_string(m_files++) + ".map");
        testing_support::writeFile(path, asText(file));
        return map.load(path);
    }

    // Copies the region numbers into nested rows, so that a whole map can be compared, and printed
    // on failure, in one expectation.
    std::vector<std::vector<int>> groups(const aPathfindMap& map) const
    {
        std::vector<std::vector<int>> out(map.getHeight(), std::vector<int>(map.getWidth()));
        for (int row = 0; row < map.getHeight(); ++row)
            for (int column = 0; column < map.getWidth(); ++column)
                out[static_cast<std::size_t>(row)][static_cast<std::size_t>(column)] = map.getGroup(row, column);
        return out;
    }

    // Must stay declared before m_log, whose initializer uses it: members are initialized in
    // declaration order.
    TempDir m_dir;
    // Not constant: a test may point it at another file when it reopens the log, and logged() then
    // reads that one.
    std::string m_log = m_dir / "test.log";
    int m_files = 0;
};

// ---- the map ----

TEST_F(PathfindTest, RegionsAreLabelledInsideABlockedBorder)
{
    struct Case {
        const char* name;
        Rows rows;
        std::vector<std::vector<int>> groups;
    };
    // In the expected groups 0 stands for blocked and border cells, and regions count from 1. In
    // the last case the scan meets row 1 first, so the column on the right is region 2 although it
    // reaches down to row 3, where the lone cell on the left only then becomes region 3.
    const Case cases[] = {
        {"a 3 x 3 map is border around its one centre cell", {"...", "...", "..."}, {{0, 0, 0}, {0, 1, 0}, {0, 0, 0}}},
        {"a 3 x 3 map with a blocked centre has no region", {"...", ".#.", "..."}, {{0, 0, 0}, {0, 0, 0}, {0, 0, 0}}},
        {"maps of one or two rows or columns are all border", {"....", "...."}, {{0, 0, 0, 0}, {0, 0, 0, 0}}},
        {"a single column", {".", ".", "."}, {{0}, {0}, {0}}},
        {"a clear 5 x 5 map has one region in its centre",
         {".....", ".....", ".....", ".....", "....."},
         {{0, 0, 0, 0, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 1, 1, 1, 0}, {0, 0, 0, 0, 0}}},
        {"cells touching only at a corner are one region",
         {"#####", "#.###", "##.##", "###.#", "#####"},
         {{0, 0, 0, 0, 0}, {0, 1, 0, 0, 0}, {0, 0, 1, 0, 0}, {0, 0, 0, 1, 0}, {0, 0, 0, 0, 0}}},
        {"regions are numbered in row order of their first cell",
         {"######", "#..#.#", "####.#", "#.##.#", "######"},
         {{0, 0, 0, 0, 0, 0}, {0, 1, 1, 0, 2, 0}, {0, 0, 0, 0, 2, 0}, {0, 3, 0, 0, 2, 0}, {0, 0, 0, 0, 0, 0}}},
    };
    for (const auto& c : cases) {
        aPathfindMap map;
        ASSERT_TRUE(load(map, c.rows)) << c.name;
        EXPECT_TRUE(map.isPresearched()) << c.name;
        EXPECT_EQ(groups(map), c.groups) << c.name;
        // The border is blocked in the cells themselves, whatever the file said.
        EXPECT_EQ(map.getCell(0, 1), 1) << c.name;
    }
}

// Region numbers stop at 253. The 253rd region still gets its own number but already logs the
// message, and each later one logs it again and shares 253, hence 0, 1 and 2 messages for 252, 253
// and 254 regions.
TEST_F(PathfindTest, RegionsPastTheCapShareTheLastNumberAndAreLogged)
{
    // Free cells two apart never touch, even at a corner: each is a region of its own.
    struct Case {
        int regions;
        int messages;
    };
    for (const Case c : {Case{252, 0}, Case{253, 1}, Case{254, 2}}) {
        // 127 cells on odd columns need 2 * 127 + 1 = 255 columns. Each of the three cases then
        // takes two rows of cells, rounded up, and so a map 5 rows high.
        const int perRow = 127;
        const int cellRows = (c.regions + perRow - 1) / perRow;
        Rows rows(static_cast<std::size_t>(2 * cellRows + 1), std::string(2 * perRow + 1, '#'));
        // Region i goes to an odd row and an odd column: i = 127 is the first of the second line,
        // at row 3, column 1. Filling in row order makes the expected number simply i + 1, up to
        // the cap.
        for (int i = 0; i < c.regions; ++i)
            rows[static_cast<std::size_t>(2 * (i / perRow) + 1)][static_cast<std::size_t>(2 * (i % perRow) + 1)] = '.';
        // Each case gets a log file of its own; otherwise the messages of the case before would be
        // counted again. TearDown() closes the last one.
        a_log_close();
        ASSERT_TRUE(a_log_open(m_log = m_dir / ("regions" + std::to_string(c.regions) + ".log")));
        aPathfindMap map;
        ASSERT_TRUE(load(map, rows));
        for (int i = 0; i < c.regions; ++i)
            ASSERT_EQ(map.getGroup(2 * (i / perRow) + 1, 2 * (i % perRow) + 1), std::min(i + 1, 253)) << "region " << i + 1;
        const auto lines = logged();
        EXPECT_EQ(std::count(lines.begin(), lines.end(), "a_PathfindMap.cpp: Presearch() - group > MAX_GROUP"), c.messages)
            << c.regions << " regions";
    }
}

TEST_F(PathfindTest, CellsAreReadAsABitStreamAcrossBytes)
{
    aPathfindMap map;
    // 3-bit cells 0, 0, 5, 6: the third is the last two bits of the first byte and the first
    // bit of the second; the fourth follows in the second byte.
    ASSERT_TRUE(map.decodeGrid(gridBytes(4, 1, 3, 7, {0x02, 0xE0})));
    EXPECT_EQ(map.getCell(0, 1), 0);
    EXPECT_EQ(map.getCell(0, 2), 5);
    EXPECT_EQ(map.getCell(0, 3), 6);
    EXPECT_EQ(aPathfindMap::bitsPerCell(), 3);
    // decodeGrid() only unpacks the cells. It neither labels regions nor blocks the border, which
    // is why cells in the single row can be read back as they were stored.
    EXPECT_FALSE(map.isPresearched());

    // A 1-bit map's set bits hold the file's blocked value, which becomes the engine-wide one.
    ASSERT_TRUE(map.decodeGrid(gridBytes(4, 1, 1, 7, {0xA0})));
    EXPECT_EQ(map.getCell(0, 0), 7);
    EXPECT_EQ(map.getCell(0, 1), 0);
    EXPECT_EQ(map.getCell(0, 2), 7);
    EXPECT_EQ(aPathfindMap::blockedValue(), 7);
    EXPECT_EQ(aPathfindMap::bitsPerCell(), 1);
}

TEST_F(PathfindTest, FilesRoundTripAtEveryCellWidth)
{
    // A constant seed, and the remainder instead of a library distribution, give the same cells on
    // every run and platform, so a failure can be repeated.
    std::mt19937 random(99);
    for (u8 bits = 1; bits <= 8; ++bits) {
        // 13 x 7 is 91 cells. At 1 bit they fill 11 bytes and 3 bits of a twelfth, so the rows do
        // not start on byte boundaries and the last byte is only partly used.
        const u16 width = 13, height = 7;
        const u8 blocked = static_cast<u8>((1u << bits) - 1);
        Bytes cells(width * height);
        for (auto& cell : cells)
            cell = static_cast<u8>(random() % (blocked + 1u));
        const Bytes file = aPathfindMap::encodeFile(width, height, bits, blocked, cells);
        ASSERT_FALSE(file.empty());
        const std::string path = m_dir / "round.map";
        testing_support::writeFile(path, asText(file));
        aPathfindMap map;
        ASSERT_TRUE(map.load(path)) << int(bits);
        EXPECT_EQ(aPathfindMap::blockedValue(), blocked);
        // Only inner cells are compared, because load() overwrites the border with the blocked
        // value.
        for (int row = 1; row + 1 < height; ++row)
            for (int column = 1; column + 1 < width; ++column) {
                const u8 expected = bits == 1 ? (cells[row * width + column] ? 1 : 0) : cells[row * width + column];
                ASSERT_EQ(map.getCell(row, column), expected) << int(bits) << " bits at " << row << "," << column;
            }
    }
    // Values that do not fit, a wrong cell count and bad sizes are not encoded.
    EXPECT_TRUE(aPathfindMap::encodeFile(2, 2, 2, 3, {0, 1, 2, 4}).empty());
    EXPECT_TRUE(aPathfindMap::encodeFile(2, 2, 2, 3, {0, 1, 2}).empty());
    EXPECT_TRUE(aPathfindMap::encodeFile(0, 2, 2, 3, {}).empty());
    EXPECT_TRUE(aPathfindMap::encodeFile(1, 1, 9, 3, {0}).empty());
}

// A refused file must change neither the map object nor the static values. Damaged contents and a
// file that yields no data are told apart only by the end of the log message.
TEST_F(PathfindTest, ABadFileIsRefusedAndLeavesTheMapAsItWas)
{
    const Bytes fourCells = {0x00};  // 2 x 2 at 1 bit: 4 bits in one byte
    // Dropping the last byte leaves a valid start, so the damage shows only once the decoder runs
    // out of input.
    Bytes cut = rleStream(gridBytes(2, 2, 1, 1, fourCells));
    cut.pop_back();
    Bytes lying = rleStream(gridBytes(2, 2, 1, 1, fourCells));
    lying[4] = static_cast<u8>(lying[4] + 1);  // announces one byte more than its records give
    struct Case {
        const char* name;
        Bytes file;
        const char* message;
    };
    // Each entry breaks one rule where it can. With 9 bits, four cells need 36 bits, so five bytes
    // are supplied and only the width is wrong. A 9 x 1 map at 1 bit needs two bytes and gets one;
    // a 2 x 2 map needs one and gets two, so surplus data is refused as well.
    const Case cases[] = {
        {"bits 0", rleStream(gridBytes(2, 2, 0, 1, fourCells)), "is damaged"},
        {"bits 9", rleStream(gridBytes(2, 2, 9, 1, Bytes(5, 0))), "is damaged"},
        {"width 0", rleStream(gridBytes(0, 2, 1, 1, {})), "is damaged"},
        {"height 0", rleStream(gridBytes(2, 0, 1, 1, {})), "is damaged"},
        {"cells shorter than announced", rleStream(gridBytes(200, 200, 8, 1, Bytes(100, 0))), "is damaged"},
        {"cells one byte short", rleStream(gridBytes(9, 1, 1, 1, fourCells)), "is damaged"},
        {"cells one byte long", rleStream(gridBytes(2, 2, 1, 1, {0, 0})), "is damaged"},
        {"header shorter than 6 bytes", rleStream({2, 0, 2, 0, 1}), "is damaged"},
        {"stream cut short", cut, "is damaged"},
        {"stream decodes to less than it announces", lying, "is damaged"},
        {"not a stream at all", {1, 2, 3}, "is damaged"},
        {"empty file", {}, "not find"},
    };
    for (const auto& c : cases) {
        aPathfindMap map;
        // Loaded with 2 bits, so the blocked value is 3. None of the bad files announces either
        // number, so a header value that reached the static settings before the refusal would be
        // noticed.
        ASSERT_TRUE(load(map, {"#####", "#...#", "#.#.#", "#####"}, 2));
        const auto before = groups(map);
        const std::string path = m_dir / "bad.map";
        testing_support::writeFile(path, asText(c.file));
        // The map is loaded already, so this call would have to replace existing contents; the
        // checks below compare them with the state before it.
        EXPECT_FALSE(map.load(path)) << c.name;
        EXPECT_EQ(map.getWidth(), 5) << c.name;
        EXPECT_EQ(map.getHeight(), 4) << c.name;
        EXPECT_EQ(groups(map), before) << c.name;
        EXPECT_EQ(map.getCell(2, 2), 3) << c.name;
        EXPECT_TRUE(map.isPresearched()) << c.name;
        EXPECT_EQ(aPathfindMap::blockedValue(), 3) << c.name;
        EXPECT_EQ(aPathfindMap::bitsPerCell(), 2) << c.name;
        EXPECT_EQ(logged().back(), "aPathfindMap: Map with name \"" + path + "\" " + c.message) << c.name;
    }
    aPathfindMap map;
    // A missing file gives the same message as an empty one, and a map that never loaded stays at
    // width 0.
    EXPECT_FALSE(map.load(m_dir / "missing.map"));
    EXPECT_EQ(logged().back(), "aPathfindMap: Map with name \"" + m_dir / "missing.map" + "\" not find");
    EXPECT_EQ(map.getWidth(), 0);
}

TEST_F(PathfindTest, CreateMakesAnEmptyUnsearchedMapAndIgnoresBadSizes)
{
    aPathfindMap map;
    map.create(6, 4, 3);
    EXPECT_EQ(map.getWidth(), 6);
    EXPECT_EQ(map.getHeight(), 4);
    EXPECT_EQ(map.getCell(0, 0), 0);
    // 255 marks a cell that no search has labelled. It cannot be mistaken for a region, since
    // those end at 253.
    EXPECT_EQ(map.getGroup(0, 0), 255);
    EXPECT_FALSE(map.isPresearched());
    // create() derives the blocked value from the cell width: 3 bits give 7.
    EXPECT_EQ(aPathfindMap::blockedValue(), 7);
    // In turn width 0, height 0, 0 bits and 9 bits; each call must leave the size and the cell
    // width of the first create() in place.
    for (const auto& bad : {std::vector<int>{0, 4, 3}, {6, 0, 3}, {6, 4, 0}, {6, 4, 9}}) {
        map.create(static_cast<u16>(bad[0]), static_cast<u16>(bad[1]), static_cast<u8>(bad[2]));
        EXPECT_EQ(map.getWidth(), 6);
        EXPECT_EQ(aPathfindMap::bitsPerCell(), 3);
    }
    map.create(2, 2, 8);
    EXPECT_EQ(aPathfindMap::blockedValue(), 255);
    // Outside the map: blocked, group 0.
    EXPECT_EQ(map.getCell(-1, 0), 255);
    EXPECT_EQ(map.getGroup(2, 0), 0);
}

// ---- the finder ----

// Checks that the route is a chain of neighbouring free cells from the goal to the start, with
// no diagonal squeezing between two blocked cells and, with 4 directions, no diagonal at all.
void expectWalkable(const aPathfindMap& map, const std::vector<Point>& route, Point from, Point to, int directions)
{
    // The finder refuses a search whose start is its goal, so a found route has at least two
    // points. Stopping here also keeps front() and back() off an empty vector.
    ASSERT_GE(route.size(), 2u);
    EXPECT_EQ(route.front(), to);
    EXPECT_EQ(route.back(), from);
    const u8 blocked = aPathfindMap::blockedValue();
    for (std::size_t i = 0; i < route.size(); ++i) {
        EXPECT_NE(map.getCell(route[i].y, route[i].x), blocked) << "point " << i;
        if (i == 0)
            continue;
        const int dx = route[i].x - route[i - 1].x, dy = route[i].y - route[i - 1].y;
        // The larger of the two offsets must be exactly 1, which rules out both jumps and a point
        // listed twice in a row.
        EXPECT_EQ(std::max(std::abs(dx), std::abs(dy)), 1) << "step " << i;
        if (dx != 0 && dy != 0) {
            EXPECT_EQ(directions, 8) << "diagonal step " << i;
            // For a step from (1, 1) to (2, 2) the cells compared are (2, 1) and (1, 2). One of
            // them may be blocked, but not both.
            EXPECT_FALSE(map.getCell(route[i - 1].y, route[i].x) == blocked && map.getCell(route[i].y, route[i - 1].x) == blocked)
                << "squeeze at step " << i;
        }
    }
}

TEST_F(PathfindTest, AFinderOnAMapNeverLoadedFindsNothing)
{
    aPathfindMap map;
    aPathfinder finder;
    finder.init(&map, 8, true, true, 2);  // no cells: the mean must not divide by zero
    aPath path;
    EXPECT_FALSE(finder.findPath(&path, 0, 0, 1, 1, 1, 10));
    // Start and goal are equal here, which is a failure too and not an empty success.
    EXPECT_FALSE(finder.findPath(&path, 0, 0, 0, 0, 1, 10));
    EXPECT_TRUE(path.route.empty());

    aPathfinder nothing;
    nothing.init(nullptr, 4, false, false, 1);
    EXPECT_FALSE(nothing.findPath(&path, 1, 1, 2, 2, 1, 10));
}

// These calls fail before a route is begun, so the path keeps what the caller had in it. The point
// (9, 9) serves as a marker that would vanish if the path were cleared first.
TEST_F(PathfindTest, UnusableArgumentsFailAtOnceAndLeaveThePathUntouched)
{
    aPathfindMap map;
    // The wall in column 4 splits the map into region 1, a ring around the blocked cell (2, 2),
    // and region 2 in columns 5 and 6.
    ASSERT_TRUE(load(map, {"########", "#...#..#", "#.#.#..#", "#...#..#", "########"}));
    aPathfinder finder;
    finder.init(&map, 8, false, false, 1);
    struct Case {
        const char* name;
        int fromX, fromY, toX, toY, maxLength;
    };
    const Case cases[] = {
        {"same cell", 1, 1, 1, 1, 50},
        {"different regions", 1, 1, 5, 1, 50},
        {"blocked start", 2, 2, 3, 3, 50},
        {"blocked goal", 1, 1, 2, 2, 50},
        {"start left of the map", -1, 1, 3, 3, 50},
        {"goal above the map", 1, 1, 3, -1, 50},
        {"x at the width", 8, 1, 3, 3, 50},
        {"y at the height", 1, 1, 3, 5, 50},
        {"far outside", 100000, 70000, 1, 1, 50},
        {"straight distance above the limit", 1, 1, 3, 3, 1},
    };
    for (const auto& c : cases) {
        aPath path;
        path.route = {{9, 9}};
        EXPECT_FALSE(finder.findPath(&path, c.fromX, c.fromY, c.toX, c.toY, 1, c.maxLength)) << c.name;
        EXPECT_EQ(path.route, (std::vector<Point>{{9, 9}})) << c.name;
    }

    aPathfindMap created;
    // create() leaves all cells free, so walls cannot be the reason for the refusal; the map
    // simply has no labelled regions yet.
    created.create(8, 5, 1);  // never presearched
    aPathfinder onCreated;
    onCreated.init(&created, 8, false, false, 1);
    aPath path;
    EXPECT_FALSE(onCreated.findPath(&path, 1, 1, 3, 3, 1, 50));
}

// The limit acts twice. 5 and 9 are below the distance of 10 and fail before the search. 10 passes
// that test, but the route needs 11 points, so building it stops at the limit: the call fails and
// leaves 10 points behind. Callers must therefore go by the return value, not by whether the route
// is empty.
TEST_F(PathfindTest, MaximumLengthBoundsDistanceAndRoutePoints)
{
    aPathfindMap map;
    ASSERT_TRUE(load(map, {"#############", "#...........#", "#############"}));
    aPathfinder finder;
    finder.init(&map, 4, false, false, 1);
    struct Case {
        int maxLength;
        bool found;
        std::size_t points;  // in the route afterwards
    };
    // The goal is 10 columns away: 11 route points.
    for (const Case c : {Case{5, false, 0}, Case{9, false, 0}, Case{10, false, 10}, Case{11, true, 11}, Case{40, true, 11}}) {
        aPath path;
        EXPECT_EQ(finder.findPath(&path, 1, 1, 11, 1, 1, c.maxLength), c.found) << c.maxLength;
        EXPECT_EQ(path.route.size(), c.points) << c.maxLength;
        if (c.found)
            expectWalkable(map, path.route, {1, 1}, {11, 1}, 4);
    }
}

TEST_F(PathfindTest, DiagonalStepsPassOneBlockedCornerButNeverTwo)
{
    struct Case {
        const char* name;
        Rows rows;
        int directions;
        bool found;
        std::size_t points;
    };
    // Regions join across corners, so in the cases with two blocked corners start and goal still
    // share a region. The region check lets them through, and it is the search itself that must
    // find no way.
    const Case cases[] = {
        {"open corner, 8 directions", {"####", "#..#", "#..#", "####"}, 8, true, 2},
        {"open corner, 4 directions", {"####", "#..#", "#..#", "####"}, 4, true, 3},
        {"one blocked corner", {"####", "#.##", "#..#", "####"}, 8, true, 2},
        {"the other blocked corner", {"####", "#..#", "##.#", "####"}, 8, true, 2},
        {"two blocked corners", {"####", "#.##", "##.#", "####"}, 8, false, 0},
        {"two blocked corners, 4 directions", {"####", "#.##", "##.#", "####"}, 4, false, 0},
    };
    for (const auto& c : cases) {
        aPathfindMap map;
        ASSERT_TRUE(load(map, c.rows)) << c.name;
        aPathfinder finder;
        finder.init(&map, static_cast<u8>(c.directions), false, false, 1);
        aPath path;
        EXPECT_EQ(finder.findPath(&path, 1, 1, 2, 2, 1, 20), c.found) << c.name;
        EXPECT_EQ(path.route.size(), c.points) << c.name;
        if (c.found)
            expectWalkable(map, path.route, {1, 1}, {2, 2}, c.directions);
    }
}

// The goal lies only three columns from the start, but behind the wall in column 5. With straight
// steps the way underneath takes 13 and the outer loop through column 1, row 7 and column 10 takes
// 31. The test asks for a walkable route and does not insist on the shorter.
TEST_F(PathfindTest, RoutesOnAMazeAreWalkable)
{
    const Rows rows = {
        "############",
        "#....#.....#",
        "#.##.#.###.#",
        "#.#..#...#.#",
        "#.#.####.#.#",
        "#.#......#.#",
        "#.########.#",
        "#..........#",
        "############",
    };
    aPathfindMap map;
    ASSERT_TRUE(load(map, rows));
    for (const int directions : {4, 8}) {
        for (const bool costs : {false, true}) {
            aPathfinder finder;
            finder.init(&map, static_cast<u8>(directions), costs, false, 1);
            aPath path;
            ASSERT_TRUE(finder.findPath(&path, 3, 3, 6, 1, 1, 100)) << directions << costs;
            expectWalkable(map, path.route, {3, 3}, {6, 1}, directions);
            // Searches are independent: the same call gives the same route.
            aPath again;
            // Uses the same finder on purpose, so that anything left over from the first search
            // would show up as a different route.
            ASSERT_TRUE(finder.findPath(&again, 3, 3, 6, 1, 1, 100));
            EXPECT_EQ(again.route, path.route);
        }
    }
}

// The mode argument is the side length of the unit in cells. Regions are labelled for single
// cells, so start and goal share one in every case, and a unit that is too large must be stopped
// by the search. The route check looks only at the route's own cells, not at the rest of the
// square.
TEST_F(PathfindTest, ASquareUnitCannotEnterACorridorNarrowerThanItself)
{
    // Two rooms joined by a corridor one cell wide (row 4) and, lower down, one three cells wide.
    const Rows narrow = {
        "###############",
        "#.....###.....#",
        "#.....###.....#",
        "#.....###.....#",
        "#.............#",
        "#.....###.....#",
        "#.....###.....#",
        "#.....###.....#",
        "###############",
    };
    const Rows wide = {
        "###############",
        "#.....###.....#",
        "#.....###.....#",
        "#.............#",
        "#.............#",
        "#.............#",
        "#.....###.....#",
        "#.....###.....#",
        "###############",
    };
    struct Case {
        const char* name;
        Rows rows;
        int mode;
        bool found;
    };
    const Case cases[] = {
        {"one cell through the narrow corridor", narrow, 1, true},
        {"mode 0 is one cell too", narrow, 0, true},
        {"a 2 x 2 unit is stopped", narrow, 2, false},
        {"a 3 x 3 unit is stopped", narrow, 3, false},
        {"a 3 x 3 unit passes the wide corridor", wide, 3, true},
        {"a 4 x 4 unit is stopped by the wide corridor", wide, 4, false},
        {"a unit larger than the map", wide, 40000, false},
    };
    for (const auto& c : cases) {
        aPathfindMap map;
        ASSERT_TRUE(load(map, c.rows)) << c.name;
        aPathfinder finder;
        finder.init(&map, 8, false, false, 1);
        aPath path;
        EXPECT_EQ(finder.findPath(&path, 3, 4, 11, 4, c.mode, 100), c.found) << c.name;
        if (c.found)
            expectWalkable(map, path.route, {3, 4}, {11, 4}, 8);
    }
}

TEST_F(PathfindTest, SmoothingShortensTheRouteByLineOfSight)
{
    struct Case {
        const char* name;
        Rows rows;
        Point from, to;
        // In travel order, from start to goal, which is the reverse of the route.
        std::vector<Point> waypoints;
    };
    // In the L-shaped case the shortest route has six points: (1, 1), (2, 1), (3, 1), (4, 1), (5,
    // 2) and (5, 3). Smoothing keeps the first, third, fourth and last.
    const Case cases[] = {
        {"a straight corridor", {"############", "#..........#", "############"}, {1, 1}, {10, 1}, {{1, 1}, {10, 1}}},
        {"an open room, diagonal", {"#######", "#.....#", "#.....#", "#.....#", "#######"}, {1, 1}, {5, 3}, {{1, 1}, {5, 3}}},
        {"an L-shaped corridor",
         {"#######", "#.....#", "#####.#", "#####.#", "#######"},
         {1, 1},
         {5, 3},
         // The route turns the corner diagonally past (5, 1); the halving search for the
         // farthest visible point stops short of it once.
         {{1, 1}, {3, 1}, {4, 1}, {5, 3}}},
    };
    for (const auto& c : cases) {
        aPathfindMap map;
        ASSERT_TRUE(load(map, c.rows)) << c.name;
        aPathfinder finder;
        finder.init(&map, 8, false, true, 1);
        aPath path;
        ASSERT_TRUE(finder.findPath(&path, c.from.x, c.from.y, c.to.x, c.to.y, 1, 100)) << c.name;
        EXPECT_EQ(path.waypoints, c.waypoints) << c.name;
        // Smoothing only adds waypoints. The route itself must still go cell by cell.
        expectWalkable(map, path.route, c.from, c.to, 8);
    }
    // Without the flag the waypoints stay empty.
    aPathfindMap map;
    ASSERT_TRUE(load(map, cases[0].rows));
    aPathfinder finder;
    finder.init(&map, 8, false, false, 1);
    aPath path;
    ASSERT_TRUE(finder.findPath(&path, 1, 1, 10, 1, 1, 100));
    EXPECT_TRUE(path.waypoints.empty());
}

TEST_F(PathfindTest, ASearchThatOverflowsTheOpenListStillFindsItsRoute)
{
    // A long corridor three cells high: every step leaves the cells above and below in the open
    // list, so more than 8192 entries are pushed and stay there.
    const int length = 5000;
    // The end columns are free in the text, but load() blocks them, so column length - 2 is the
    // last one that can be reached. The route then has 4998 points, within the limit of 5000, and
    // the rows beside it offer 2 * 4998 = 9996 cells.
    Rows rows(5, std::string(length, '.'));
    rows[0] = rows[4] = std::string(length, '#');
    aPathfindMap map;
    ASSERT_TRUE(load(map, rows));
    for (const int directions : {4, 8}) {
        aPathfinder finder;
        finder.init(&map, static_cast<u8>(directions), true, false, 1);
        aPath path;
        ASSERT_TRUE(finder.findPath(&path, 1, 2, length - 2, 2, 1, length)) << directions;
        expectWalkable(map, path.route, {1, 2}, {length - 2, 2}, directions);
    }
}

TEST_F(PathfindTest, CellCostsAboveFifteenAndAStaleBlockedValueStayInsideTheMap)
{
    // An 8-bit map (blocked 255) with costs: the cell classes cannot hold the blocked value.
    Rows rows = {"#######", "#.9.9.#", "#.#.#.#", "#.....#", "#######"};
    aPathfindMap wide;
    ASSERT_TRUE(load(wide, rows, 8));
    aPathfinder finder;
    finder.init(&wide, 8, true, true, 2);
    aPath path;
    ASSERT_TRUE(finder.findPath(&path, 1, 1, 5, 3, 1, 100));
    expectWalkable(wide, path.route, {1, 1}, {5, 3}, 8);

    // A map loaded with blocked value 1, searched by a finder initialised after another map
    // changed the engine-wide value to 3: the border still holds the search in.
    aPathfindMap oneBit;
    ASSERT_TRUE(load(oneBit, {"######", "#....#", "#....#", "######"}));
    aPathfindMap other;
    ASSERT_TRUE(load(other, {"###", "#.#", "###"}, 2));
    aPathfinder stale;
    // The border of oneBit still holds 1 while the finder sees 3 as blocked, so comparing values
    // would take the border for free cells.
    stale.init(&oneBit, 8, false, false, 1);
    for (int x = 1; x <= 4; ++x) {
        aPath route;
        ASSERT_TRUE(stale.findPath(&route, 1, 1, x, 2, 1, 100)) << x;
        // Checks coordinates instead of calling expectWalkable(), which compares with the current
        // blocked value of 3 and would not recognise this map's walls.
        for (const Point p : route.route)
            EXPECT_TRUE(p.x >= 1 && p.x <= 4 && p.y >= 1 && p.y <= 2) << p.x << "," << p.y;
    }
}

#ifdef OX3K_PATHMAP_TOOL

TEST_F(PathfindTest, TheToolWritesMapsFromTextAndPictures)
{
    const auto run = [](std::vector<std::string> args) {
        testing_support::ChildOptions options;
        options.args = std::move(args);
        return testing_support::runChild(OX3K_PATHMAP_TOOL, options);
    };

    // Text: '#' and '.' give a 1-bit map; a digit widens the cells.
    testing_support::writeFile(m_dir / "maze.txt", "; a comment\r\n#####\r\n#..##\r\n\r\n#.#.#   \r\n#####\r\n");
    auto result = run({m_dir / "maze.txt", m_dir / "maze.map"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    aPathfindMap map;
    ASSERT_TRUE(map.load(m_dir / "maze.map"));
    EXPECT_EQ(map.getWidth(), 5);
    EXPECT_EQ(map.getHeight(), 4);
    EXPECT_EQ(aPathfindMap::bitsPerCell(), 1);
    EXPECT_EQ(map.getCell(1, 1), 0);
    EXPECT_EQ(map.getCell(1, 3), 1);
    EXPECT_EQ(map.getCell(2, 2), 1);
    EXPECT_EQ(map.getGroup(2, 3), map.getGroup(1, 1));  // joined at a corner

    // The highest digit, 9, needs four bits, so the blocked value becomes 15 and stays distinct
    // from every cost.
    testing_support::writeFile(m_dir / "costs.txt", "#####\n#.9.#\n#3..#\n#####\n");
    result = run({m_dir / "costs.txt", m_dir / "costs.map"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(map.load(m_dir / "costs.map"));
    EXPECT_EQ(aPathfindMap::bitsPerCell(), 4);
    EXPECT_EQ(aPathfindMap::blockedValue(), 15);
    EXPECT_EQ(map.getCell(1, 2), 9);
    EXPECT_EQ(map.getCell(2, 1), 3);
    EXPECT_EQ(map.getCell(0, 0), 15);

    result = run({"--bits", "8", m_dir / "costs.txt", m_dir / "costs8.map"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    ASSERT_TRUE(map.load(m_dir / "costs8.map"));
    EXPECT_EQ(aPathfindMap::blockedValue(), 255);
    EXPECT_EQ(map.getCell(1, 2), 9);

    // A picture: dark pixels are blocked. A binary PPM of 4 x 3: a black frame with two white
    // pixels and one grey one (dark) in the middle row.
    std::string ppm = "P6\n4 3\n255\n";
    // The count form of the constructor is needed for black: a literal made of zero bytes would be
    // read as an empty string.
    const std::string black(3, '\0'), white(3, '\xFF'), grey(3, '\x40');
    ppm += black + black + black + black;
    ppm += black + white + grey + black;
    ppm += black + black + black + white;
    testing_support::writeFile(m_dir / "maze.ppm", ppm);
    result = run({m_dir / "maze.ppm", m_dir / "picture.map"});
    ASSERT_EQ(result.exitCode, 0) << result.err;
    // Decoded by hand instead of with load(), which would block the border and hide the white
    // pixel in the bottom right corner.
    ASSERT_TRUE(map.decodeGrid([&] {
        const std::string bytes = *testing_support::readFile(m_dir / "picture.map");
        const u8* position = reinterpret_cast<const u8*>(bytes.data());
        return a_rle_decode(position, position + bytes.size());
    }()));
    EXPECT_EQ(map.getWidth(), 4);
    EXPECT_EQ(map.getHeight(), 3);
    const std::vector<u8> expected = {1, 1, 1, 1, 1, 0, 1, 1, 1, 1, 1, 0};
    for (int i = 0; i < 12; ++i)
        EXPECT_EQ(map.getCell(i / 4, i % 4), expected[static_cast<std::size_t>(i)]) << "pixel " << i;

    struct Bad {
        const char* name;
        std::vector<std::string> args;
        int exitCode;
    };
    testing_support::writeFile(m_dir / "ragged.txt", "####\n#..\n####\n");
    testing_support::writeFile(m_dir / "unknown.txt", "####\n#x.#\n####\n");
    testing_support::writeFile(m_dir / "empty.txt", "; nothing\n\n");
    // All cases that name an output use out.map, so the one check after the loop shows that no
    // failed run left a file behind.
    const Bad bad[] = {
        {"ragged rows", {m_dir / "ragged.txt", m_dir / "out.map"}, 1},
        {"an unknown cell", {m_dir / "unknown.txt", m_dir / "out.map"}, 1},
        {"no rows", {m_dir / "empty.txt", m_dir / "out.map"}, 1},
        {"a digit wider than the bits", {"--bits", "2", m_dir / "costs.txt", m_dir / "out.map"}, 1},
        {"a picture with wide cells", {"--bits", "4", m_dir / "maze.ppm", m_dir / "out.map"}, 1},
        {"a missing input", {m_dir / "none.txt", m_dir / "out.map"}, 1},
        {"bits out of range", {"--bits", "9", m_dir / "maze.txt", m_dir / "out.map"}, 1},
        {"one file only", {m_dir / "maze.txt"}, 1},
    };
    for (const auto& b : bad) {
        const auto r = run(b.args);
        EXPECT_EQ(r.exitCode, b.exitCode) << b.name << ": " << r.err;
        // A failing run must also say why on its error output, not just return 1.
        EXPECT_FALSE(r.err.empty()) << b.name;
    }
    EXPECT_FALSE(testing_support::exists(m_dir / "out.map"));
}

TEST_F(PathfindTest, TheDemoMazeIsOneConnectedMaze)
{
    std::string source = __FILE__;
    // Finds the source tree from this file's own path, which must therefore contain "/tests/" with
    // a leading slash. Without it rfind() finds nothing, substr() keeps the whole path and the
    // tool is given an input that does not exist.
    source = source.substr(0, source.rfind("/tests/")) + "/demo/GameData/PathMaps/DemoMaze.txt";
    testing_support::ChildOptions options;
    options.args = {source, m_dir / "DemoMaze.map"};
    const auto result = testing_support::runChild(OX3K_PATHMAP_TOOL, options);
    ASSERT_EQ(result.exitCode, 0) << result.err;
    aPathfindMap map;
    ASSERT_TRUE(map.load(m_dir / "DemoMaze.map"));
    EXPECT_EQ(map.getWidth(), 32);
    EXPECT_EQ(map.getHeight(), 24);
    // Every free cell must be in region 1, so the maze has no sealed-off part.
    for (int row = 0; row < 24; ++row)
        for (int column = 0; column < 32; ++column)
            EXPECT_EQ(map.getGroup(row, column), map.getCell(row, column) == 1 ? 0 : 1) << row << "," << column;
    aPathfinder finder;
    finder.init(&map, 4, false, true, 1);
    aPath path;
    // Regions also join at corners, so a search in 4 directions proves more for these two cells:
    // they are connected by straight steps alone.
    ASSERT_TRUE(finder.findPath(&path, 1, 1, 29, 21, 1, 500));
    expectWalkable(map, path.route, {1, 1}, {29, 21}, 4);
}

#endif // OX3K_PATHMAP_TOOL

} // namespace
