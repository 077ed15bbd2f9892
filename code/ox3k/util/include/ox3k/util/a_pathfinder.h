// Routes between two cells of an aPathfindMap: a best-first search over the grid with a fixed
// open list, one state byte per cell (class, reached flag, parent direction), positions packed
// into one integer, 4 or 8 move directions, optional per-cell costs, an optional square unit size
// and an optional line-of-sight smoothing of the result.
//
// The search takes the first route it discovers, which is not necessarily the cheapest: a cell's
// parent is set by the first move that reaches it. Moves are ordered up, right, down, left,
// up-right, down-right, down-left, up-left; a diagonal step may pass one blocked corner but never
// squeezes between two blocked cells. x is the column and y the row throughout.
//
// Main thread only; a finder keeps its whole search state in itself, so two finders may search
// at once but one finder must not serve two callers at the same time.
#pragma once

#include "ox3k/platform/types.h"

#include <vector>

class aPathfindMap;

// One found route, owned by the caller and filled by aPathfinder::findPath.
class aPath {
public:
    struct Point {
        i32 x;
        i32 y;
        bool operator==(const Point&) const = default;
    };

    std::vector<Point> route;      // goal first, start last, one point per cell
    std::vector<Point> waypoints;  // start first, goal last; filled only by smooth

    aPath() = default;
    // Appends {x, y} to the route (note the order of the arguments).
    void addPoint(i32 y, i32 x) { route.push_back({x, y}); }
    // Shortens the route into waypoints by line of sight over the map's cells: from each
    // waypoint the farthest route point towards the goal is taken whose straight line crosses no
    // blocked cell and whose cell values along the line add up to no more than those along the
    // route. A straight free route gives just its start and goal.
    void smooth(const aPathfindMap& map, u8 blocked);
};

class aPathfinder {
public:
    // Usable entries of the open list; a push into a full list replaces its last entry.
    static constexpr int kOpenCapacity = 8192;

    aPathfinder() = default;
    aPathfinder(const aPathfinder&) = delete;
    aPathfinder& operator=(const aPathfinder&) = delete;

    // Prepares the finder for one map, copying its size, its cell classes and the engine-wide
    // blocked value now; later changes to the map reach the finder only through another init.
    // directions: 4 or 8 (a count below 8 uses that many moves from the start of the move order,
    // a count above 8 is taken as 8). cellCosts: move costs grow with the cell values (else every
    // free cell costs the same). smooth: findPath also fills the path's waypoints. diagonalFactor:
    // a diagonal move costs this many orthogonal moves. A map without cells (never loaded) gives
    // a finder whose every search fails.
    void init(aPathfindMap* map, u8 directions, bool cellCosts, bool smooth, u16 diagonalFactor);

    // Searches from (fromX, fromY) to (toX, toY) and on success writes the route into path.
    // mode 0 or 1 is a unit of one cell, mode m >= 2 a square unit of m x m cells (odd squares
    // centred on the cell, even ones reaching one cell further right and down); the start and the
    // goal themselves are not tested against the square. maxLength bounds both the straight
    // distance (the larger of the two coordinate differences) and the number of route points.
    // False, with the path untouched, when the map is not presearched or not the size it had at
    // init, a cell lies outside the map, start and goal are the same cell, lie in different
    // regions or one is blocked, or the straight distance exceeds maxLength. False after a
    // search that found no route, or one of more than maxLength points (the route then holds
    // the points walked before the limit).
    bool findPath(aPath* path, i32 fromX, i32 fromY, i32 toX, i32 toY, i32 mode, i32 maxLength);

private:
    struct Direction {
        u8 code;           // reached flag | index << 5
        u16 cost;
        i32 offset;        // packed position step
        u8 opposite;
        i32 sides[2];      // diagonals: the corner cells passed, state indexes relative to the target
    };
    struct OpenEntry {
        u16 f;
        u16 g;
        u32 position;
    };

    void initStates();
    void resetSearch();
    void search();
    void searchSized();
    void run(bool sized, i64 squareBase);
    bool squareFits(i64 index, i64 base) const;
    void pushOpen(u32 position, u16 g);
    void popOpen();
    bool buildPath(i32 maxLength);
    i64 stateIndex(u32 position) const { return static_cast<i64>(position & m_mask) + static_cast<i64>(position >> m_shift) * m_width; }

    Direction m_directions[8] = {};
    u16 m_diagonalFactor = 0;
    bool m_smooth = false;
    bool m_cellCosts = false;
    i32 m_openCount = 0;
    u16 m_width = 0;
    u16 m_height = 0;
    i32 m_shift = 1;
    i32 m_mask = 1;
    std::vector<u8> m_states;
    OpenEntry m_open[kOpenCapacity + 1] = {};  // a binary min-heap on f, from index 1
    aPathfindMap* m_map = nullptr;
    aPath* m_path = nullptr;
    i32 m_fromX = 0, m_fromY = 0, m_toY = 0, m_toX = 0;
    i32 m_directionCount = 4;
    i32 m_mode = 0;
    u32 m_start = 0, m_goal = 0, m_current = 0;
    bool m_found = false;
    u8 m_blocked = 0;
    // The low state bits that mark a blocked cell: the blocked value itself when it fits in the
    // four class bits, else 15 (free cells then never get class 15).
    u8 m_blockedClass = 0;
};
