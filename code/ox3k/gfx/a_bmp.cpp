#include "ox3k/gfx/a_bmp.h"

namespace {

void put16(std::string& out, u32 v)
{
    out += static_cast<char>(v & 0xFF);
    out += static_cast<char>((v >> 8) & 0xFF);
}

void put32(std::string& out, u32 v)
{
    put16(out, v & 0xFFFF);
    put16(out, v >> 16);
}

} // namespace

std::string a_bmp_encode(const u32* argb, int width, int height)
{
    if (width <= 0 || height <= 0)
        return {};
    const auto w = static_cast<u32>(width);
    const auto h = static_cast<u32>(height);
    const u32 rowBytes = (w * 3 + 3) & ~3u;  // rows are padded to whole words
    const u32 imageBytes = rowBytes * h;
    std::string out;
    out.reserve(54 + imageBytes);
    out += "BM";
    put32(out, 54 + imageBytes);
    put32(out, 0);
    put32(out, 54);
    put32(out, 40);  // BITMAPINFOHEADER
    put32(out, w);
    put32(out, h);   // positive: rows stored bottom-up
    put16(out, 1);
    put16(out, 24);
    put32(out, 0);   // BI_RGB
    put32(out, imageBytes);
    put32(out, 2835);  // 72 dpi
    put32(out, 2835);
    put32(out, 0);
    put32(out, 0);
    for (u32 row = h; row-- > 0;) {
        const u32* line = argb + static_cast<std::size_t>(row) * w;
        for (u32 x = 0; x < w; ++x) {
            out += static_cast<char>(line[x] & 0xFF);
            out += static_cast<char>((line[x] >> 8) & 0xFF);
            out += static_cast<char>((line[x] >> 16) & 0xFF);
        }
        out.append(rowBytes - w * 3, '\0');
    }
    return out;
}
