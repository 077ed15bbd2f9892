// GUI::Region: a one-bit hit-test mask loaded from a BMP file, named in a GUI script's
// "regionlist" section and used by widgets whose Region property names it. The mask is
// stretched over the widget, so a mask of any size covers the whole widget.
//
// Region files are Windows bitmaps with 1 bit per pixel: a 14-byte file header, a 40-byte
// information header and a two-entry palette. Rows are stored bottom-up (top-down for a
// negative height), each padded to a multiple of 4 bytes; pixel x of a row is bit 7 - x % 8 of
// byte x / 8. A pixel is inside when its bit is 1, or 0 when the first palette entry is not 0
// (black inside on a white ground, either way round, gives the same mask).
//
// Bytes from the file are checked before use: a file too short for its headers, with a size out
// of bounds or pixel rows reaching past its end is refused with a log line and leaves the region
// as it was. Main thread only.
#pragma once

#include "ox3k/platform/types.h"

#include <cstddef>
#include <memory>
#include <string>

namespace GUI {

class Region {
public:
    // The largest mask accepted: this many pixels on a side, and this many in all.
    static constexpr int kMaxSide = 16384;
    static constexpr i64 kMaxPixels = i64{1} << 24;

    // No mask: contains nothing.
    Region();
    virtual ~Region();
    Region(const Region&) = delete;
    Region& operator=(const Region&) = delete;

    // Reads the file whole through the engine's file functions and replaces the mask with its
    // pixels. A file that cannot be read or is not a valid 1-bit BMP logs
    // "Region::LoadFromBitmap - invalid bitmap file '<path>'" and keeps the earlier mask (none
    // for a new region). True when the mask was replaced.
    bool LoadFromBitmap(const std::string& path);
    // The same from bytes in memory; path only names them in the log line.
    bool LoadFromMemory(const u8* data, std::size_t size, const std::string& path);

    // Whether mask pixel (x, y) is inside; false without a mask or outside it.
    bool Contains(u32 x, u32 y) const;

    bool HasMask() const { return m_mask != nullptr; }
    // The mask's size in pixels; 0 without a mask.
    int GetWidth() const { return m_width; }
    int GetHeight() const { return m_height; }

private:
    int m_width = 0;
    int m_height = 0;
    std::unique_ptr<u8[]> m_mask;  // m_width * m_height bytes, rows from the top; non-zero = inside
};

} // namespace GUI
