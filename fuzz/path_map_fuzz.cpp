// Fuzzes path-map files as the map loader reads them (a run-length stream holding the grid), then
// searches the map with the bytes after the stream as the finder's settings and end points.
#include "ox3k/util/a_pathfind_map.h"
#include "ox3k/util/a_pathfinder.h"
#include "ox3k/util/a_rle.h"

#include <cstdint>
#include <cstdlib>
#include <vector>

namespace {

// The settings after the stream, one byte each; missing bytes read as 0.
struct Settings {
    const u8* at;
    const u8* end;
    u8 next() { return at < end ? *at++ : 0; }
};

void checkMap(const aPathfindMap& map)
{
    const int width = map.getWidth(), height = map.getHeight();
    const u8 blocked = aPathfindMap::blockedValue();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const bool border = row == 0 || column == 0 || row == height - 1 || column == width - 1;
            const u8 group = map.getGroup(row, column);
            // The border is blocked, blocked cells have group 0 and free ones a region number.
            if (border && map.getCell(row, column) != blocked)
                std::abort();
            if ((map.getCell(row, column) == blocked) != (group == 0) || group > aPathfindMap::kMaxGroup)
                std::abort();
        }
}

void checkRoute(const aPathfindMap& map, const aPath& path, int fromX, int fromY, int toX, int toY)
{
    if (path.route.size() < 2 || path.route.front().x != toX || path.route.front().y != toY || path.route.back().x != fromX ||
        path.route.back().y != fromY)
        std::abort();
    for (std::size_t i = 1; i < path.route.size(); ++i) {
        const auto a = path.route[i - 1], b = path.route[i];
        if (std::abs(a.x - b.x) > 1 || std::abs(a.y - b.y) > 1 || map.getCell(b.y, b.x) == aPathfindMap::blockedValue())
            std::abort();
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size)
{
    const u8* position = data;
    const u8* const end = data + size;
    const std::vector<u8> decoded = a_rle_decode(position, end);

    aPathfindMap map;
    if (!map.decodeGrid(decoded))
        return 0;
    const int width = map.getWidth(), height = map.getHeight();
    std::vector<u8> cells;
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column)
            cells.push_back(map.getCell(row, column));

    // What the map took, written back, reads the same.
    const std::vector<u8> file =
        aPathfindMap::encodeFile(map.getWidth(), map.getHeight(), aPathfindMap::bitsPerCell(), aPathfindMap::blockedValue(), cells);
    const u8* again = file.data();
    aPathfindMap copy;
    if (file.empty() || !copy.decodeGrid(a_rle_decode(again, file.data() + file.size())))
        std::abort();
    for (int row = 0; row < height; ++row)
        for (int column = 0; column < width; ++column) {
            const u8 cell = map.getCell(row, column);
            const u8 expected = aPathfindMap::bitsPerCell() == 1 && cell != aPathfindMap::blockedValue() ? 0 : cell;
            if (copy.getCell(row, column) != expected)
                std::abort();
        }

    map.Presearch();
    checkMap(map);

    Settings settings{position, end};
    const u8 flags = settings.next();
    aPathfinder finder;
    finder.init(&map, static_cast<u8>(flags & 0x0F), flags & 0x10, flags & 0x20, settings.next());
    for (int search = 0; search < 4; ++search) {
        // Coordinates a little past every edge, to reach the range checks.
        const int fromX = settings.next() % (width + 2) - 1, fromY = settings.next() % (height + 2) - 1;
        const int toX = settings.next() % (width + 2) - 1, toY = settings.next() % (height + 2) - 1;
        const int mode = settings.next() % 6;
        const int maxLength = settings.next() * 4;
        aPath path;
        if (finder.findPath(&path, fromX, fromY, toX, toY, mode, maxLength))
            checkRoute(map, path, fromX, fromY, toX, toY);
    }
    return 0;
}
