// The grid the path finder searches: a rectangle of cells, each holding a small value, one value
// standing for a blocked cell. After loading, the border is blocked and every connected region of
// free cells (8-connected: cells touching at a corner are connected) gets a group number, so the
// finder can refuse a target in another region without searching.
//
// Path-map file: one run-length stream (a_rle.h) whose decoded bytes are, little-endian,
//   u16 width, u16 height   in cells, both at least 1
//   u8  bits per cell       1 to 8
//   u8  blocked value
//   cells                   ceil(width x height x bits / 8) bytes: a continuous bit stream, row 0
//                           first, each row from column 0, each cell `bits` wide, most significant
//                           bit first; cells may straddle bytes and rows are not padded.
// With 1 bit per cell a set bit is a blocked cell (it holds the file's blocked value) and a clear
// bit a free cell of value 0; with wider cells the field is the cell's value.
//
// The blocked value and the bits per cell are engine-wide, one pair for all maps: the last map
// created or loaded decides them, and a path finder takes the blocked value when it is
// initialised. Two maps with different cell widths or blocked values cannot be used side by side.
//
// Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <string>
#include <vector>

class aPathfindMap {
public:
    // Group numbers: 0 for a blocked cell, 1..253 for a region, 255 free but not yet labelled.
    static constexpr u8 kGroupBlocked = 0;
    static constexpr u8 kMaxGroup = 253;
    static constexpr u8 kGroupUnlabelled = 255;

    aPathfindMap();

    // The engine-wide pair; both 0 until a map has been created or loaded.
    static u8 blockedValue();
    static u8 bitsPerCell();

    // A width x height map of free cells (value 0, group 255), not presearched; the engine-wide
    // bits per cell become `bits` and the blocked value 2^bits - 1. Ignored without a message when
    // a size is 0 or bits lies outside 1..8.
    void create(u16 width, u16 height, u8 bits);

    // Reads a path-map file through the file layer, takes its grid, blocks the border and labels
    // the regions. A missing or empty file logs "aPathfindMap: Map with name \"<name>\" not find";
    // a file that is not a whole path map (a damaged stream, a size of 0, bits outside 1..8, or
    // cell data shorter or longer than width x height x bits announces) logs
    // "aPathfindMap: Map with name \"<name>\" is damaged". Either way the result is false and the
    // map and the engine-wide pair are left as they were.
    bool load(const std::string& fileName);

    // Takes the grid from decoded path-map bytes (the layout above): sets the engine-wide pair,
    // the size and the cells; every group becomes 255 and the map is not presearched. False, with
    // nothing changed, when the bytes are not a whole path map.
    bool decodeGrid(const std::vector<u8>& decoded);

    // Writes the blocked value into the border cells, so no free cell touches the edge, and
    // labels the regions in the order of their first cell (row by row): 1, 2, ... 253; every
    // region from the 253rd on gets 253 and logs "a_PathfindMap.cpp: Presearch() - group >
    // MAX_GROUP". Then the map is presearched. Does nothing on a map without cells.
    void Presearch();

    u16 getWidth() const { return m_width; }
    u16 getHeight() const { return m_height; }
    bool isPresearched() const { return m_presearched; }
    // One cell value or group number. Outside the map: the blocked value and group 0.
    u8 getCell(int row, int column) const;
    u8 getGroup(int row, int column) const;

    // The path-map file for a grid of width x height values (row by row): the inverse of load,
    // for the tools that make map files. With 1 bit per cell a value equal to `blocked` is stored
    // as a set bit and any other as a clear one; wider cells must fit in `bits`. Empty when a size
    // is 0, bits lies outside 1..8, the cell count is not width x height or a value does not fit.
    static std::vector<u8> encodeFile(u16 width, u16 height, u8 bits, u8 blocked, const std::vector<u8>& cells);

private:
    struct Step {
        i16 row;
        i16 column;
    };

    void cellsToGroups();
    // The first unlabelled cell at or after index `from` in row order, or -1.
    long findUnlabelled(std::size_t from) const;
    void fillGroup(u8 group);

    // Up, right, down, left, the four diagonals, none; the region fill uses the first eight.
    Step m_neighbours[9];
    u16 m_width = 0;
    u16 m_height = 0;
    u32 m_cellCount = 0;
    std::vector<u8> m_cells;   // row by row
    std::vector<u8> m_groups;  // row by row
    std::vector<u32> m_stack;  // the region fill's work stack of cell indexes, one slot per cell
    bool m_presearched = false;
};
