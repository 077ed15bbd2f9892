/*
 * Keeps a grid of cell values, either blank from create or unpacked from a run-length-encoded
 * file, and labels its connected free areas. load decodes the stream, lets decodeGrid check and
 * install the grid, and ends in Presearch; after create the caller runs Presearch itself.
 * Presearch blocks the border, then flood-fills one group per area, so aPathfinder can turn down
 * cells in different groups without searching. encodeFile writes the format load reads.
 */
#include "ox3k/util/a_pathfind_map.h"

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"
#include "ox3k/util/a_rle.h"

#include <algorithm>
#include <utility>

namespace {

// Width and height take two bytes each, bits per cell and blocked value one each.
constexpr std::size_t kGridHeader = 6;

// Shared by every map: the latest create or successful load sets both, and getCell and
// cellsToGroups read the blocked value from here.
u8 g_blockedValue = 0;
u8 g_bitsPerCell = 0;

// Rounds up to whole bytes: 100 cells of 3 bits are 300 bits, and (300 + 7) / 8 gives 38.
std::size_t packedSize(u32 cellCount, unsigned bits) { return (static_cast<std::size_t>(cellCount) * bits + 7) / 8; }

} // namespace

// Four straight steps, then four diagonal ones; fillGroup stops before the ninth entry, the cell
// itself.
aPathfindMap::aPathfindMap()
    : m_neighbours{{-1, 0}, {0, 1}, {1, 0}, {0, -1}, {-1, 1}, {1, 1}, {-1, -1}, {1, -1}, {0, 0}}
{
}

u8 aPathfindMap::blockedValue() { return g_blockedValue; }
u8 aPathfindMap::bitsPerCell() { return g_bitsPerCell; }

void aPathfindMap::create(u16 width, u16 height, u8 bits)
{
    if (width == 0 || height == 0 || bits < 1 || bits > 8)
        return;
    g_bitsPerCell = bits;
    // The highest value that fits marks blocked cells: 3 bits give 7.
    g_blockedValue = static_cast<u8>((1u << bits) - 1);
    m_width = width;
    m_height = height;
    // Without the cast two u16 factors multiply as int, which 65535 * 65535 overflows.
    m_cellCount = static_cast<u32>(width) * height;
    m_cells.assign(m_cellCount, 0);
    m_groups.assign(m_cellCount, kGroupUnlabelled);
    m_stack.assign(m_cellCount, 0);
    m_presearched = false;
}

bool aPathfindMap::load(const std::string& fileName)
{
    aFileBuffer file(fileName);
    if (!file.data || file.size == 0) {
        a_log("aPathfindMap: Map with name \"%s\" not find", fileName.c_str());
        return false;
    }
    const u8* position = file.data;
    const u8* const end = file.data + file.size;
    const std::vector<u8> decoded = a_rle_decode(position, end);
    // A stream cut short or malformed decodes to less than its header announces; its grid is not
    // to be trusted even when the bytes that did decode happen to have the right length.
    aByteReader header(file.data, file.size);
    u32 declared = 0;
    const bool wholeStream = header.skip(4) && header.readU32(declared) && decoded.size() == declared;
    if (!wholeStream || !decodeGrid(decoded)) {
        a_log("aPathfindMap: Map with name \"%s\" is damaged", fileName.c_str());
        return false;
    }
    Presearch();
    return true;
}

// Members and shared values change only after every check has passed, so a failed load leaves the
// earlier map in place.
bool aPathfindMap::decodeGrid(const std::vector<u8>& decoded)
{
    aByteReader in(decoded.data(), decoded.size());
    u16 width = 0, height = 0;
    u8 bits = 0, blocked = 0;
    in.readU16(width);
    in.readU16(height);
    in.readU8(bits);
    in.readU8(blocked);
    if (in.failed() || width == 0 || height == 0 || bits < 1 || bits > 8)
        return false;
    const u32 cellCount = static_cast<u32>(width) * height;
    const u8* packed = nullptr;
    // a_rle_unpack_bits takes no input length, so this exact match is what keeps it within the
    // buffer.
    if (in.remaining() != packedSize(cellCount, bits) || !in.readView(packed, in.remaining()))
        return false;

    std::vector<u8> cells(cellCount);
    a_rle_unpack_bits(cells.data(), packed, cellCount, bits);
    // One-bit grids store just a flag; with a blocked value of 5, a stored 1 becomes 5.
    if (bits == 1)
        for (u8& cell : cells)
            cell = cell ? blocked : 0;

    g_bitsPerCell = bits;
    g_blockedValue = blocked;
    m_width = width;
    m_height = height;
    m_cellCount = cellCount;
    m_cells = std::move(cells);
    m_groups.assign(m_cellCount, kGroupUnlabelled);
    m_stack.assign(m_cellCount, 0);
    m_presearched = false;
    return true;
}

void aPathfindMap::Presearch()
{
    if (m_cellCount == 0)
        return;
    const u8 blocked = g_blockedValue;
    // The border overwrites whatever the grid held there, and must be in place before
    // cellsToGroups because fillGroup does no bounds checks.
    for (std::size_t row = 1; row + 1 < m_height; ++row) {
        m_cells[row * m_width] = blocked;
        m_cells[row * m_width + m_width - 1] = blocked;
    }
    std::fill_n(m_cells.begin(), m_width, blocked);
    std::fill_n(m_cells.begin() + static_cast<std::ptrdiff_t>(m_height - 1) * m_width, m_width, blocked);

    cellsToGroups();
    u8 group = 1;
    std::size_t from = 0;
    for (long found; (found = findUnlabelled(from)) >= 0;) {
        const auto index = static_cast<std::size_t>(found);
        // fillGroup labels only neighbours, so an unlabelled seed would be pushed a second time.
        m_groups[index] = group;
        m_stack[0] = static_cast<u32>(index);
        fillGroup(group);
        // Everything before the cell just filled is labelled already, so the next scan goes on
        // from it instead of from the first row.
        from = index + 1;
        // Labels run from 1 to 253, then further areas share kMaxGroup. Different labels still
        // mean separate areas, but equal ones no longer prove a connection.
        if (group + 1 < 254) {
            ++group;
        } else {
            group = kMaxGroup;
            a_log("a_PathfindMap.cpp: Presearch() - group > MAX_GROUP");
        }
    }
    m_presearched = true;
}

u8 aPathfindMap::getCell(int row, int column) const
{
    // Outside the map everything reads as blocked, so callers may probe past the edge.
    if (row < 0 || column < 0 || row >= m_height || column >= m_width)
        return g_blockedValue;
    return m_cells[static_cast<std::size_t>(row) * m_width + static_cast<std::size_t>(column)];
}

u8 aPathfindMap::getGroup(int row, int column) const
{
    if (row < 0 || column < 0 || row >= m_height || column >= m_width)
        return kGroupBlocked;
    return m_groups[static_cast<std::size_t>(row) * m_width + static_cast<std::size_t>(column)];
}

void aPathfindMap::cellsToGroups()
{
    const u8 blocked = g_blockedValue;
    for (std::size_t i = 0; i < m_cellCount; ++i)
        m_groups[i] = m_cells[i] == blocked ? kGroupBlocked : kGroupUnlabelled;
}

long aPathfindMap::findUnlabelled(std::size_t from) const
{
    for (std::size_t i = from; i < m_cellCount; ++i)
        if (m_groups[i] == kGroupUnlabelled)
            return static_cast<long>(i);
    return -1;
}

void aPathfindMap::fillGroup(u8 group)
{
    // The stack holds its one seed at slot 0. Each cell is pushed once, when it is labelled, so
    // the stack never needs more slots than there are cells. The border is blocked, so every
    // neighbour of a free cell lies inside the map.
    std::size_t top = 1;
    const long width = m_width;
    while (top > 0) {
        const long index = m_stack[--top];
        // Diagonal steps count even between two blocked cells, a move aPathfinder::run refuses, so
        // a shared group does not guarantee a path.
        for (int i = 0; i < 8; ++i) {
            const long next = index + m_neighbours[i].row * width + m_neighbours[i].column;
            auto& cellGroup = m_groups[static_cast<std::size_t>(next)];
            if (cellGroup == kGroupUnlabelled) {
                cellGroup = group;
                m_stack[top++] = static_cast<u32>(next);
            }
        }
    }
}

std::vector<u8> aPathfindMap::encodeFile(u16 width, u16 height, u8 bits, u8 blocked, const std::vector<u8>& cells)
{
    const u32 cellCount = static_cast<u32>(width) * height;
    if (width == 0 || height == 0 || bits < 1 || bits > 8 || cells.size() != cellCount)
        return {};
    std::vector<u8> values(cells);
    // Values other than the blocked one are stored as 0: with 5 blocked, cells 0, 5, 3 load back
    // as 0, 5, 0.
    if (bits == 1) {
        for (u8& value : values)
            value = value == blocked ? 1 : 0;
    } else if (std::any_of(values.begin(), values.end(), [bits](u8 v) { return v >> bits != 0; })) {
        // Packing would silently mask a value that is too wide: 9 in 3 bits would turn into 1.
        return {};
    }

    const std::size_t length = kGridHeader + packedSize(cellCount, bits);
    std::vector<u8> out;
    aByteWriter header(out);
    header.writeU16(width);
    header.writeU16(height);
    header.writeU8(bits);
    header.writeU8(blocked);
    // The grid is packed and then encoded in place, so the buffer takes the stream's worst size.
    out.resize(a_rle_max_stream_size(length));
    a_rle_pack_bits(out.data() + kGridHeader, values.data(), cellCount, bits);
    // Returns null when the stream cannot fit; otherwise the end pointer gives the length to trim
    // to.
    u8* const end = a_rle_encode(out.data(), out.data() + length, out.size());
    if (!end)
        return {};
    out.resize(static_cast<std::size_t>(end - out.data()));
    return out;
}
