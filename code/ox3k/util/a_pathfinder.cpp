#include "ox3k/util/a_pathfinder.h"

#include "ox3k/util/a_pathfind_map.h"

#include <algorithm>
#include <cstdlib>

namespace {

constexpr u8 kReached = 0x10;
constexpr u8 kClassBits = 0x0F;

// Bresenham walk from one route point to another, not visiting the first cell and visiting the
// last: fails on a blocked cell or once the cell values add up to more than the budget.
bool walkLine(const aPathfindMap& map, u8 blocked, aPath::Point from, aPath::Point to, i64 budget, i64& cost)
{
    i32 x = from.x, y = from.y;
    const i32 sx = to.x - from.x >= 0 ? 1 : -1;
    const i32 sy = to.y - from.y >= 0 ? 1 : -1;
    const i64 a = 2 * static_cast<i64>(std::abs(to.x - from.x));
    const i64 b = 2 * static_cast<i64>(std::abs(to.y - from.y));
    cost = 0;
    const auto visit = [&]() {
        const u8 value = map.getCell(y, x);
        if (value == blocked || cost > budget)
            return false;
        cost += value;
        return true;
    };
    if (a > b) {
        if (from.x != to.x) {
            i64 e = 2 * b - a;
            do {
                if (e >= 0) {
                    y += sy;
                    e -= a;
                }
                x += sx;
                e += b;
                if (!visit())
                    return false;
            } while (x != to.x);
        }
    } else if (from.y != to.y) {
        i64 e = 2 * a - b;
        do {
            if (e >= 0) {
                x += sx;
                e -= b;
            }
            e += a;
            y += sy;
            if (!visit())
                return false;
        } while (y != to.y);
    }
    return cost <= budget;
}

} // namespace

void aPath::smooth(const aPathfindMap& map, u8 blocked)
{
    waypoints.clear();
    const std::size_t n = route.size();
    if (n == 0)
        return;
    // prefix[k]: the cell values of route points 0..k added up; one more past the start, so the
    // line from the start may cost as much as the route plus one.
    std::vector<i64> prefix(n + 1);
    i64 sum = 0;
    for (std::size_t k = 0; k < n; ++k) {
        sum += map.getCell(route[k].y, route[k].x);
        prefix[k] = sum;
    }
    prefix[n] = prefix[n - 1] + 1;

    i64 c = static_cast<i64>(n) - 1;
    while (c != 0) {
        waypoints.push_back(route[static_cast<std::size_t>(c)]);
        // Candidates nearer the goal are tried first; a blocked line halves the jump.
        i64 best = -1;
        i64 a = c, d = c;
        do {
            const i64 k = a - d;
            const i64 budget = prefix[static_cast<std::size_t>(c) + 1] - prefix[static_cast<std::size_t>(k)];
            i64 cost = 0;
            if (walkLine(map, blocked, route[static_cast<std::size_t>(c)], route[static_cast<std::size_t>(k)], budget, cost)) {
                best = best < 0 ? k : std::min(best, k);
                a = d = k - 1;
            } else {
                d /= 2;
            }
        } while (d > 0);
        c = best >= 0 ? best : c - 1;
    }
    waypoints.push_back(route[0]);
}

void aPathfinder::init(aPathfindMap* map, u8 directions, bool cellCosts, bool smooth, u16 diagonalFactor)
{
    m_map = map;
    m_directionCount = std::min<i32>(directions, 8);
    m_cellCosts = cellCosts;
    m_smooth = smooth;
    m_diagonalFactor = diagonalFactor;
    m_found = false;
    m_blocked = aPathfindMap::blockedValue();
    m_blockedClass = m_blocked <= kClassBits ? m_blocked : kClassBits;
    m_width = map ? map->getWidth() : 0;
    m_height = map ? map->getHeight() : 0;

    const i32 largest = std::max(m_width, m_height);
    m_shift = 1;
    while ((1 << m_shift) - 1 < largest)
        ++m_shift;
    m_mask = (1 << m_shift) - 1;

    const std::size_t cellCount = static_cast<std::size_t>(m_width) * m_height;
    m_states.assign(cellCount, 0);

    // A map that was never loaded has no cells: the mean is then 0 rather than a division by 0.
    u64 sum = 0;
    for (i32 row = 0; row < m_height; ++row)
        for (i32 column = 0; column < m_width; ++column)
            sum += map->getCell(row, column);
    const u64 mean = cellCount ? sum / cellCount : 0;
    const auto orthogonalCost = static_cast<u16>(mean);
    const auto diagonalCost = static_cast<u16>(mean * diagonalFactor);

    initStates();

    const i32 row = 1 << m_shift;
    const i32 width = m_width;
    const Direction table[8] = {
        {0x10, orthogonalCost, -row, 2, {0, 0}},
        {0x30, orthogonalCost, 1, 3, {0, 0}},
        {0x50, orthogonalCost, row, 0, {0, 0}},
        {0x70, orthogonalCost, -1, 1, {0, 0}},
        {0x90, diagonalCost, 1 - row, 6, {-1, width}},
        {0xB0, diagonalCost, row + 1, 7, {-1, -width}},
        {0xD0, diagonalCost, row - 1, 4, {-width, 1}},
        {0xF0, diagonalCost, -row - 1, 5, {width, 1}},
    };
    std::copy(std::begin(table), std::end(table), m_directions);
}

void aPathfinder::initStates()
{
    const u8 blocked = m_blocked;
    for (i32 row = 0; row < m_height; ++row) {
        for (i32 column = 0; column < m_width; ++column) {
            const u8 value = m_map->getCell(row, column);
            u8 cellClass = 0;
            if (value == blocked) {
                cellClass = m_blockedClass;
            } else if (m_cellCosts) {
                cellClass = value & blocked & kClassBits;
                // A blocked value of 16 or more does not fit the class bits; 15 then marks
                // blocked cells alone.
                if (blocked > kClassBits)
                    cellClass = std::min<u8>(cellClass, kClassBits - 1);
            }
            // The search never looks past a blocked cell, so a blocked border keeps every move
            // inside the map, even when the map was not presearched with this blocked value.
            if (row == 0 || column == 0 || row == m_height - 1 || column == m_width - 1)
                cellClass = m_blockedClass;
            u8& state = m_states[static_cast<std::size_t>(row) * m_width + static_cast<std::size_t>(column)];
            state = static_cast<u8>((state & ~kClassBits) | cellClass);
        }
    }
}

bool aPathfinder::findPath(aPath* path, i32 fromX, i32 fromY, i32 toX, i32 toY, i32 mode, i32 maxLength)
{
    m_found = false;
    if (!path || !m_map || !m_map->isPresearched())
        return false;
    if (m_map->getWidth() != m_width || m_map->getHeight() != m_height)
        return false;
    // The range comes first: the group and cell tests below read the map at these coordinates.
    if (fromX < 0 || fromY < 0 || toX < 0 || toY < 0 || fromX >= m_width || toX >= m_width || fromY >= m_height ||
        toY >= m_height)
        return false;
    if (fromX == toX && fromY == toY)
        return false;
    if (m_map->getGroup(fromY, fromX) != m_map->getGroup(toY, toX))
        return false;
    const auto blockedAt = [this](i32 x, i32 y) {
        return m_map->getCell(y, x) == m_blocked || (m_states[static_cast<std::size_t>(stateIndex(static_cast<u32>(x) | static_cast<u32>(y) << m_shift))] & kClassBits) == m_blockedClass;
    };
    if (blockedAt(fromX, fromY) || blockedAt(toX, toY))
        return false;
    if (std::max(std::abs(toX - fromX), std::abs(toY - fromY)) > maxLength)
        return false;

    m_path = path;
    m_fromX = fromX;
    m_fromY = fromY;
    m_toX = toX;
    m_toY = toY;
    m_mode = mode;
    m_start = static_cast<u32>(fromX) | static_cast<u32>(fromY) << m_shift;
    m_goal = static_cast<u32>(toX) | static_cast<u32>(toY) << m_shift;
    resetSearch();
    path->route.clear();
    if (mode <= 1)
        search();
    else
        searchSized();
    return m_found && buildPath(maxLength);
}

void aPathfinder::resetSearch()
{
    // Keeps the classes and forgets the last search's reached flags and directions.
    for (u8& state : m_states)
        state &= kClassBits;
    m_openCount = 0;
    pushOpen(m_start, 0);
}

void aPathfinder::search() { run(false, 0); }

void aPathfinder::searchSized()
{
    const i64 size = m_mode;
    const i64 width = m_width;
    const i64 base = size == 2 ? 0 : -(width + 1) * (size / 2);
    // A square wider than the whole state array fits nowhere: no move is possible, so the
    // search could only fail; it is skipped rather than testing squares of that size.
    if ((size - 1) * (width + 1) + 1 > static_cast<i64>(m_states.size()))
        return;
    run(true, base);
}

bool aPathfinder::squareFits(i64 index, i64 base) const
{
    const i64 size = m_mode;
    const i64 width = m_width;
    const i64 first = index + base;
    const i64 last = first + (size - 1) * (width + 1);
    if (first < 0 || last >= static_cast<i64>(m_states.size()))
        return false;
    for (i64 row = 0; row < size; ++row)
        for (i64 column = 0; column < size; ++column)
            if ((m_states[static_cast<std::size_t>(first + row * width + column)] & kClassBits) == m_blockedClass)
                return false;
    return true;
}

void aPathfinder::run(bool sized, i64 squareBase)
{
    while (m_openCount > 0 && !m_found) {
        m_current = m_open[1].position;
        const u16 g = m_open[1].g;
        popOpen();
        if (m_current == m_goal) {
            m_found = true;
            break;
        }
        for (i32 i = 0; i < m_directionCount; ++i) {
            const Direction& direction = m_directions[i];
            const u32 next = m_current + static_cast<u32>(direction.offset);
            const i64 index = stateIndex(next);
            u8& state = m_states[static_cast<std::size_t>(index)];
            const u8 t = state;
            // Reached already, or blocked. The current cell is free and so not on the blocked
            // border, so its neighbours, and theirs, lie inside the map.
            if ((t & kReached) || (t & kClassBits) == m_blockedClass)
                continue;
            if (sized && !squareFits(index, squareBase))
                continue;
            if (i >= 4 && (m_states[static_cast<std::size_t>(index + direction.sides[0])] & kClassBits) == m_blockedClass &&
                (m_states[static_cast<std::size_t>(index + direction.sides[1])] & kClassBits) == m_blockedClass)
                continue;
            state = static_cast<u8>(t | direction.code);
            pushOpen(next, static_cast<u16>(g + (t & kClassBits) * direction.cost));
        }
    }
}

void aPathfinder::pushOpen(u32 position, u16 g)
{
    if (m_openCount < kOpenCapacity)
        ++m_openCount;
    const i32 x = static_cast<i32>(position & static_cast<u32>(m_mask));
    const i32 y = static_cast<i32>(position >> m_shift);
    const auto f = static_cast<u16>(g + std::abs(m_toX - x) + std::abs(m_toY - y));
    i32 k = m_openCount;
    m_open[k] = {f, g, position};
    while (k > 1 && m_open[k].f < m_open[k / 2].f) {
        std::swap(m_open[k], m_open[k / 2]);
        k /= 2;
    }
}

void aPathfinder::popOpen()
{
    m_open[1] = m_open[m_openCount];
    --m_openCount;
    i32 k = 1;
    while (2 * k <= m_openCount) {
        i32 child = 2 * k;
        if (child + 1 <= m_openCount && m_open[child].f >= m_open[child + 1].f)
            ++child;
        if (!(m_open[child].f < m_open[k].f))
            break;
        std::swap(m_open[child], m_open[k]);
        k = child;
    }
}

bool aPathfinder::buildPath(i32 maxLength)
{
    if (maxLength < 1)
        return false;
    const auto add = [this](u32 position) {
        m_path->addPoint(static_cast<i32>(position >> m_shift), static_cast<i32>(position & static_cast<u32>(m_mask)));
    };
    u32 position = m_goal;
    add(position);
    i32 count = 1;
    while (position != m_start) {
        if (++count > maxLength)
            return false;
        const u8 direction = m_states[static_cast<std::size_t>(stateIndex(position))] >> 5;
        position += static_cast<u32>(m_directions[m_directions[direction].opposite].offset);
        add(position);
    }
    if (m_smooth)
        m_path->smooth(*m_map, m_blocked);
    return true;
}
