#include "ox3k/gui/gui_region.h"

#include "ox3k/util/a_file.h"
#include "ox3k/util/a_log.h"

namespace GUI {

namespace {

// File header (14 bytes), information header (40) and the two palette entries.
constexpr std::size_t kMinFileSize = 62;
constexpr std::size_t kPixelOffsetAt = 10;
constexpr std::size_t kWidthAt = 18;
constexpr std::size_t kHeightAt = 22;
constexpr std::size_t kBitsPerPixelAt = 28;
constexpr std::size_t kFirstPaletteEntryAt = 54;

u32 read32(const u8* p)
{
    return static_cast<u32>(p[0]) | (static_cast<u32>(p[1]) << 8) | (static_cast<u32>(p[2]) << 16)
        | (static_cast<u32>(p[3]) << 24);
}

u16 read16(const u8* p)
{
    return static_cast<u16>(p[0] | (p[1] << 8));
}

} // namespace

Region::Region() = default;

Region::~Region() = default;

bool Region::LoadFromBitmap(const std::string& path)
{
    u32 size = 0;
    const std::unique_ptr<u8[]> data = file_readFullAndMalloc(path, &size);
    return LoadFromMemory(data.get(), data ? size : 0, path);
}

bool Region::LoadFromMemory(const u8* data, std::size_t size, const std::string& path)
{
    const auto refuse = [&path] {
        a_log("Region::LoadFromBitmap - invalid bitmap file '%s'", path.c_str());
        return false;
    };
    if (!data || size < kMinFileSize || data[0] != 'B' || data[1] != 'M' || read16(data + kBitsPerPixelAt) != 1)
        return refuse();
    const i64 width = static_cast<i32>(read32(data + kWidthAt));
    const i64 storedHeight = static_cast<i32>(read32(data + kHeightAt));
    const i64 height = storedHeight < 0 ? -storedHeight : storedHeight;  // negative: rows top-down
    if (width <= 0 || height == 0 || width > kMaxSide || height > kMaxSide || width * height > kMaxPixels)
        return refuse();
    const u64 pixelOffset = read32(data + kPixelOffsetAt);
    const u64 rowBytes = static_cast<u64>((width + 31) / 32) * 4;
    if (pixelOffset > size || rowBytes * static_cast<u64>(height) > size - pixelOffset)
        return refuse();

    const int w = static_cast<int>(width);
    const int h = static_cast<int>(height);
    const u8 inside = read32(data + kFirstPaletteEntryAt) != 0 ? 0 : 1;
    auto mask = std::make_unique<u8[]>(static_cast<std::size_t>(w) * static_cast<std::size_t>(h));
    const bool bottomUp = storedHeight > 0;
    for (int fileRow = 0; fileRow < h; ++fileRow) {
        const u8* row = data + pixelOffset + rowBytes * static_cast<u64>(fileRow);
        const int maskRow = bottomUp ? h - 1 - fileRow : fileRow;
        u8* out = mask.get() + static_cast<std::size_t>(maskRow) * static_cast<std::size_t>(w);
        for (int x = 0; x < w; ++x) {
            const u8 bit = (row[x >> 3] >> (7 - (x & 7))) & 1;
            out[x] = bit == inside ? 1 : 0;
        }
    }
    m_width = w;
    m_height = h;
    m_mask = std::move(mask);
    return true;
}

bool Region::Contains(u32 x, u32 y) const
{
    if (!m_mask || x >= static_cast<u32>(m_width) || y >= static_cast<u32>(m_height))
        return false;
    return m_mask[static_cast<std::size_t>(y) * static_cast<std::size_t>(m_width) + x] != 0;
}

} // namespace GUI
