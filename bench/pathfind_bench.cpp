// The path finder against a plain breadth-first search on the same grids (4 directions, buffers
// kept between runs as the finder keeps its own): a generated maze corridor to corridor, an open
// field with scattered obstacles, and a target walled off in another region, which the finder
// refuses by group number while the baseline floods the start's region.
#include "ox3k/util/a_pathfind_map.h"
#include "ox3k/util/a_pathfinder.h"
#include "ox3k/util/a_rle.h"

#include <benchmark/benchmark.h>

#include <random>
#include <vector>

namespace {

// The size is odd so that a maze carved in steps of two from (1, 1) reaches 255, the last cell
// inside the border, and the goal at (255, 255) lies on a corridor.
constexpr int kSize = 257;

struct Grid {
    int width = kSize, height = kSize;
    std::vector<u8> cells = std::vector<u8>(kSize * kSize, 1);  // 1 blocked, 0 free
};

// Carves depth-first with an explicit stack: each new cell is joined to the one it was reached
// from, so exactly one route links any two open cells. The fixed seed gives both benchmarks the
// same maze.
Grid maze()
{
    Grid grid;
    std::mt19937 random(5);
    std::vector<std::pair<int, int>> stack = {{1, 1}};
    grid.cells[kSize + 1] = 0;
    while (!stack.empty()) {
        const auto [x, y] = stack.back();
        std::vector<std::pair<int, int>> next;
        for (const auto& [dx, dy] : {std::pair{2, 0}, {-2, 0}, {0, 2}, {0, -2}}) {
            const int nx = x + dx, ny = y + dy;
            // A cell still blocked has not been visited yet; the bounds keep the outer border
            // closed.
            if (nx > 0 && ny > 0 && nx < kSize - 1 && ny < kSize - 1 && grid.cells[ny * kSize + nx])
                next.push_back({nx, ny});
        }
        if (next.empty()) {
            stack.pop_back();
            continue;
        }
        const auto [nx, ny] = next[random() % next.size()];
        // Opens the wall between the two cells: going from (1, 1) to (3, 1) clears (2, 1).
        grid.cells[((y + ny) / 2) * kSize + (x + nx) / 2] = 0;
        grid.cells[ny * kSize + nx] = 0;
        stack.push_back({nx, ny});
    }
    return grid;
}

Grid field()
{
    Grid grid;
    std::mt19937 random(9);
    for (int y = 1; y < kSize - 1; ++y)
        for (int x = 1; x < kSize - 1; ++x)
            grid.cells[y * kSize + x] = random() % 100 < 20 ? 1 : 0;
    // The random fill may have blocked the start or the goal, so both corners are opened
    // afterwards.
    grid.cells[kSize + 1] = grid.cells[(kSize - 2) * kSize + kSize - 2] = 0;
    return grid;
}

// The wall at column 247 meets the border above and below, which closes off columns 248 to 255.
Grid walledOff()
{
    Grid grid;
    for (int y = 1; y < kSize - 1; ++y)
        for (int x = 1; x < kSize - 1; ++x)
            grid.cells[y * kSize + x] = x == kSize - 10 ? 1 : 0;
    return grid;
}

void loadMap(aPathfindMap& map, const Grid& grid)
{
    const auto file = aPathfindMap::encodeFile(static_cast<u16>(grid.width), static_cast<u16>(grid.height), 1, 1, grid.cells);
    const u8* position = file.data();
    map.decodeGrid(a_rle_decode(position, file.data() + file.size()));
    map.Presearch();
}

// The baseline: breadth-first over the free cells with a parent per cell, then the route walked
// back from the goal, as the finder gives it.
class Bfs {
public:
    // Only a reference to the grid is kept, so the grid must outlive the search.
    explicit Bfs(const Grid& grid) : m_grid(grid), m_parent(grid.cells.size()), m_queue(grid.cells.size()) {}

    bool find(int from, int to, std::vector<aPath::Point>& route)
    {
        // -1 marks a cell as not reached, so marks of the previous run have to be wiped first.
        std::fill(m_parent.begin(), m_parent.end(), -1);
        const int offsets[4] = {-m_grid.width, 1, m_grid.width, -1};
        std::size_t head = 0, tail = 0;
        m_queue[tail++] = from;
        // The start is its own parent, which keeps it from being queued again.
        m_parent[static_cast<std::size_t>(from)] = from;
        while (head < tail) {
            const int cell = m_queue[head++];
            if (cell == to)
                break;
            for (const int offset : offsets) {
                // There is no bounds check: the blocked border stops the search before an offset
                // could leave the grid or wrap to the next row.
                const int next = cell + offset;
                if (m_grid.cells[static_cast<std::size_t>(next)] == 0 && m_parent[static_cast<std::size_t>(next)] < 0) {
                    // Marking the cell as it is queued lets it in only once, so a queue of one
                    // slot per cell cannot overflow.
                    m_parent[static_cast<std::size_t>(next)] = cell;
                    m_queue[tail++] = next;
                }
            }
        }
        route.clear();
        if (m_parent[static_cast<std::size_t>(to)] < 0)
            return false;
        for (int cell = to;; cell = m_parent[static_cast<std::size_t>(cell)]) {
            route.push_back({cell % m_grid.width, cell / m_grid.width});
            if (cell == from)
                break;
        }
        return true;
    }

private:
    const Grid& m_grid;
    std::vector<int> m_parent;
    std::vector<int> m_queue;
};

enum Scene { kMaze, kField, kWalledOff };

Grid scene(int which) { return which == kMaze ? maze() : which == kField ? field() : walledOff(); }

void BM_FindPath(benchmark::State& state)
{
    const Grid grid = scene(static_cast<int>(state.range(0)));
    static aPathfindMap map;
    loadMap(map, grid);
    static aPathfinder finder;
    finder.init(&map, 4, false, false, 1);
    // Column 252 lies behind the wall at 247; the other scenes aim for the far corner, column 255.
    const int toX = state.range(0) == kWalledOff ? kSize - 5 : kSize - 2;
    aPath path;
    for (auto _ : state) {
        benchmark::DoNotOptimize(finder.findPath(&path, 1, 1, toX, kSize - 2, 1, 1 << 30));
        benchmark::ClobberMemory();
    }
    state.counters["route"] = static_cast<double>(path.route.size());
}

void BM_BfsBaseline(benchmark::State& state)
{
    const Grid grid = scene(static_cast<int>(state.range(0)));
    Bfs bfs(grid);
    const int toX = state.range(0) == kWalledOff ? kSize - 5 : kSize - 2;
    std::vector<aPath::Point> route;
    // Room for every cell up front, so that no route grows the vector inside the timed loop.
    route.reserve(grid.cells.size());
    for (auto _ : state) {
        benchmark::DoNotOptimize(bfs.find(kSize + 1, (kSize - 2) * kSize + toX, route));
        benchmark::ClobberMemory();
    }
    // Counts the points of the last route with both ends included; 0 when the goal was not
    // reached, as behind the wall.
    state.counters["route"] = static_cast<double>(route.size());
}

} // namespace

BENCHMARK(BM_FindPath)->ArgName("scene")->Arg(kMaze)->Arg(kField)->Arg(kWalledOff);
BENCHMARK(BM_BfsBaseline)->ArgName("scene")->Arg(kMaze)->Arg(kField)->Arg(kWalledOff);

BENCHMARK_MAIN();
