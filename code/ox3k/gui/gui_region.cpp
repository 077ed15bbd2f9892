/*
 * Turns a 1-bit-per-pixel bitmap into a mask of one byte per pixel and answers whether a point
 * lies inside the shape. Loading from a path reads the whole file and hands its bytes to the
 * in-memory loader, which checks the headers, then the sides, then that the pixel rows are all
 * present, before it decodes anything. Contains reads only the finished mask, so the bitmap's
 * bytes are not needed after loading.
 */
#include "ox3k/gui/gui_region.h"

#include "ox3k/util/a_bytes.h"
#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

namespace GUI {

namespace {

// File header (14 bytes), information header (40) and the two palette entries.
constexpr std::size_t kMinFileSize = 62;
constexpr std::size_t kFirstPaletteEntryAt = 54;

} // namespace

Region::Region() = default;

Region::~Region() = default;

bool Region::LoadFromBitmap(const std::string& path)
{
    u32 size = 0;
    const std::unique_ptr<u8[]> data = file_readFullAndMalloc(path, &size);
    // A failed read is passed on as size 0, so it ends in the same refusal as a malformed file.
    return LoadFromMemory(data.get(), data ? size : 0, path);
}

bool Region::LoadFromMemory(const u8* data, std::size_t size, const std::string& path)
{
    const auto refuse = [&path] {
        a_log("Region::LoadFromBitmap - invalid bitmap file '%s'", path.c_str());
        return false;
    };
    // The fields this reader needs, in file order.
    aByteReader in(data, size);
    u8 magic[2] = {};
    u32 pixelOffset = 0, firstPaletteEntry = 0;
    i32 storedWidth = 0, storedHeight = 0;
    u16 bitsPerPixel = 0;
    in.readBytes(magic, 2);
    in.skip(8);  // file size, reserved
    in.readU32(pixelOffset);
    in.skip(4);  // information header size
    in.readI32(storedWidth);
    in.readI32(storedHeight);
    in.skip(2);  // planes
    in.readU16(bitsPerPixel);
    in.seek(kFirstPaletteEntryAt);
    in.readU32(firstPaletteEntry);
    // The reads above go unchecked one by one; this single test must come before any of their
    // values is used.
    if (size < kMinFileSize || in.failed() || magic[0] != 'B' || magic[1] != 'M' || bitsPerPixel != 1)
        return refuse();
    const i64 width = storedWidth;
    // Widened to 64 bits before negating, since the lowest 32-bit value has no positive
    // counterpart.
    const i64 height = storedHeight < 0 ? -i64{storedHeight} : storedHeight;  // negative: rows top-down
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return refuse();
    // Sides and pixel count are bounded above, so the rows' size cannot overflow.
    const std::size_t rowBytes = static_cast<std::size_t>((width + 31) / 32) * 4;
    const u8* pixels = nullptr;
    if (!in.seek(pixelOffset) || !in.readView(pixels, rowBytes * static_cast<std::size_t>(height)))
        return refuse();

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    // The first palette entry decides which bit value counts as inside: 0 bits if it is nonzero, 1
    // bits if it is zero.
    const u8 inside = firstPaletteEntry != 0 ? 0 : 1;
    auto mask = std::make_unique<u8[]>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const bool bottomUp = storedHeight > 0;
    for (int fileRow = 0; fileRow < h; ++fileRow) {
        const u8* row = pixels + rowBytes * static_cast<std::size_t>(fileRow);
        // The mask is kept top-down. In a bottom-up file of 3 rows, file row 0 becomes mask row 2.
        const int maskRow = bottomUp ? h - 1 - fileRow : fileRow;
        u8* out = mask.get() + static_cast<std::size_t>(maskRow) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            // The leftmost pixel is the highest bit: x = 10 reads byte 1, shifted right by 5.
            const u8 bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
            out[x] = bit == inside ? 1 : 0;
        }
    }
    // Members change only once decoding is done, so a refused load leaves the previous region
    // intact.
    m_width = w;
    m_height = h;
    m_mask = std::move(mask);
    return true;
}

bool Region::Contains(u32 x, u32 y) const
{
    // Coordinates are unsigned, so a negative one converted by the caller becomes huge and falls
    // outside. With no mask loaded, no point is inside.
    if (!m_mask || x >= static_cast<u32>(m_width) || y >= static_cast<u32>(m_height))
        return false;
    return m_mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + x] != 0;
}

} // namespace GUI
