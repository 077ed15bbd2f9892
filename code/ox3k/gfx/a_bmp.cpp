#include "ox3k/gfx/a_bmp.h"

#include "ox3k/util/a_bytes.h"

#include <cstddef>

std::vector<u8> a_bmp_encode(const u32* argb, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    const auto w = static_cast<u32>(width);
    const auto h = static_cast<u32>(height);
    const u32 rowBytes = (w * 3 + 3) & ~3u;  // rows are padded to whole words
    const u32 imageBytes = rowBytes * h;
    std::vector<u8> bytes;
    bytes.reserve(54 + imageBytes);
    aByteWriter out(bytes);
    out.writeBytes("BM", 2);
    out.writeU32(54 + imageBytes);
    out.writeU32(0);
    out.writeU32(54);
    out.writeU32(40);  // BITMAPINFOHEADER
    out.writeI32(width);
    out.writeI32(height);  // positive: rows stored bottom-up
    out.writeU16(1);
    out.writeU16(24);
    out.writeU32(0);  // BI_RGB
    out.writeU32(imageBytes);
    out.writeU32(2835);  // 72 dpi
    out.writeU32(2835);
    out.writeU32(0);
    out.writeU32(0);
    // The rows written in place: a screenshot is a few million bytes, one call per byte is slow.
    const std::size_t headerBytes = bytes.size();
    bytes.resize(headerBytes + imageBytes);  // the row padding stays zero
    u8* dst = bytes.data() + headerBytes;
    for (u32 row = h; row-- > 0; dst += rowBytes) {
        const u32* line = argb + static_cast<std::size_t>(row) * w;
        u8* px = dst;
        for (u32 x = 0; x < w; ++x, px += 3) {
            px[0] = static_cast<u8>(line[x]);
            px[1] = static_cast<u8>(line[x] >> 8);
            px[2] = static_cast<u8>(line[x] >> 16);
        }
    }
    return bytes;
}
