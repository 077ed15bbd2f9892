/*
 * Turns pixels held in memory into complete image files, returned as byte strings, with nothing
 * written to disk. The PNG and JNG encoders build a signature and then append chunks through the
 * same helpers; the JNG one first runs the JPEG encoder and wraps its whole output in a chunk. The
 * BMP encoder fills a fixed header by offset and appends packed rows, taking text rows such as
 * those the disc function draws. The functions share no state, so they can be called in any order.
 */
#include "image_writer.h"

#include <cstdio>  // jpeglib.h needs FILE and size_t first
#include <jpeglib.h>
#include <zlib.h>

#include <vector>

namespace ox3k_tools {
namespace {

// Appends the high byte first, the order PNG and JNG use: 845 (0x34D) becomes 00 00 03 4D. The BMP
// code below needs the opposite order and has its own writer.
void put32(std::string& out, std::uint32_t v)
{
    for (int shift = 24; shift >= 0; shift -= 8)
        out += static_cast<char>((v >> shift) & 0xFF);
}

void chunk(std::string& out, const char* type, const std::string& data)
{
    put32(out, static_cast<std::uint32_t>(data.size()));
    // The checksum covers the four type letters and the data but not the length, so those two are
    // joined first and the length goes out separately.
    const std::string body = std::string(type, 4) + data;
    out += body;
    put32(out, static_cast<std::uint32_t>(crc32(0, reinterpret_cast<const Bytef*>(body.data()), static_cast<uInt>(body.size()))));
}

std::string deflateAll(const std::string& raw, int level)
{
    // compressBound gives the worst case, so incompressible input still fits. compress2 then
    // overwrites size with the bytes really used, and the string is cut to that.
    uLongf size = compressBound(static_cast<uLong>(raw.size()));
    std::string packed(size, '\0');
    if (compress2(reinterpret_cast<Bytef*>(packed.data()), &size, reinterpret_cast<const Bytef*>(raw.data()),
            static_cast<uLong>(raw.size()), level) != Z_OK)
        return {};
    packed.resize(size);
    return packed;
}

// Pixels are 0xAARRGGBB: shift 24 gives alpha, 16 red, 8 green and 0 blue.
std::uint8_t channel(std::uint32_t c, int shift) { return static_cast<std::uint8_t>((c >> shift) & 0xFF); }

} // namespace

std::string encodeJpeg(int width, int height, const std::uint32_t* argb, int quality)
{
    jpeg_compress_struct info{};
    jpeg_error_mgr errors{};
    info.err = jpeg_std_error(&errors);
    jpeg_create_compress(&info);
    unsigned char* buffer = nullptr;
    unsigned long size = 0;
    // With a null buffer and size 0, libjpeg allocates the output itself and enlarges it as
    // needed. The memory is the caller's to free; destroying the compressor does not release it.
    jpeg_mem_dest(&info, &buffer, &size);
    info.image_width = static_cast<JDIMENSION>(width);
    info.image_height = static_cast<JDIMENSION>(height);
    info.input_components = 3;
    info.in_color_space = JCS_RGB;
    // The defaults depend on the input colour space, so that is set before this call. They also
    // reset the quality tables, so the quality must come after.
    jpeg_set_defaults(&info);
    jpeg_set_quality(&info, quality, TRUE);
    jpeg_start_compress(&info, TRUE);
    std::vector<std::uint8_t> row(static_cast<std::size_t>(width) * 3);
    while (info.next_scanline < info.image_height) {
        const std::uint32_t* line = argb + static_cast<std::size_t>(info.next_scanline) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x) {
            row[static_cast<std::size_t>(x) * 3] = channel(line[x], 16);
            row[static_cast<std::size_t>(x) * 3 + 1] = channel(line[x], 8);
            row[static_cast<std::size_t>(x) * 3 + 2] = channel(line[x], 0);
        }
        JSAMPROW rows[1] = {row.data()};
        // This call advances next_scanline, which is what ends the loop.
        jpeg_write_scanlines(&info, rows, 1);
    }
    jpeg_finish_compress(&info);
    jpeg_destroy_compress(&info);
    // buffer and size are final only once jpeg_finish_compress has flushed the stream, so the copy
    // must come after it.
    std::string out(reinterpret_cast<const char*>(buffer), size);
    free(buffer);
    return out;
}

std::string encodePng(int width, int height, const std::uint32_t* argb, int level)
{
    // Filled in place: the tests paint their fixtures with this too, in unoptimised builds, where
    // a call per byte is most of what encoding a picture costs.
    const std::size_t rowBytes = static_cast<std::size_t>(width) * 4 + 1;
    // A 2 x 2 picture takes 18 bytes: its rows start at 0 and 9, their pixels at 1 and 10.
    std::string raw(static_cast<std::size_t>(height) * rowBytes, '\0');  // each row's filter byte: none
    for (int y = 0; y < height; ++y) {
        char* out = raw.data() + static_cast<std::size_t>(y) * rowBytes + 1;
        const std::uint32_t* line = argb + static_cast<std::size_t>(y) * static_cast<std::size_t>(width);
        for (int x = 0; x < width; ++x, out += 4) {
            out[0] = static_cast<char>(channel(line[x], 16));
            out[1] = static_cast<char>(channel(line[x], 8));
            out[2] = static_cast<char>(channel(line[x], 0));
            out[3] = static_cast<char>(channel(line[x], 24));
        }
    }
    const std::string packed = deflateAll(raw, level);
    // Even empty input deflates to a few bytes, so an empty result can only mean that zlib failed.
    if (packed.empty())
        return {};
    std::string png = "\x89PNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    // The explicit length is needed because the zero bytes would end a plain C string early.
    header.append("\x08\x06\x00\x00\x00", 5);  // 8-bit RGBA, no interlace
    chunk(png, "IHDR", header);
    chunk(png, "IDAT", packed);
    chunk(png, "IEND", "");
    return png;
}

std::string encodeJng(int width, int height, const std::uint32_t* argb, bool withAlpha, int quality)
{
    const std::string jpeg = encodeJpeg(width, height, argb, quality);
    if (jpeg.empty())
        return {};
    std::string jng = "\x8bJNG\r\n\x1a\n";
    std::string header;
    put32(header, static_cast<std::uint32_t>(width));
    put32(header, static_cast<std::uint32_t>(height));
    header += static_cast<char>(withAlpha ? 14 : 10);  // colour (with alpha)
    header += static_cast<char>(8);                     // JPEG sample depth
    header += static_cast<char>(8);                     // JPEG, Huffman-coded
    header += static_cast<char>(0);                     // sequential
    header += static_cast<char>(withAlpha ? 8 : 0);     // alpha sample depth
    header.append(3, '\0');                             // alpha: deflate, no filter, no interlace
    chunk(jng, "JHDR", header);
    if (withAlpha) {
        std::string raw;
        for (int y = 0; y < height; ++y) {
            // The alpha plane is laid out like PNG greyscale rows: a filter byte of 0, then one
            // byte per pixel.
            raw += '\0';
            for (int x = 0; x < width; ++x)
                raw += static_cast<char>(channel(argb[static_cast<std::size_t>(y) * static_cast<std::size_t>(width) + static_cast<std::size_t>(x)], 24));
        }
        chunk(jng, "IDAT", deflateAll(raw, 6));
    }
    chunk(jng, "JDAT", jpeg);
    chunk(jng, "IEND", "");
    return jng;
}

std::string encodeMaskBmp(const std::vector<std::string>& rows, std::size_t rowBytes, std::uint32_t firstPalette, bool topDown)
{
    const std::size_t width = rows.empty() ? 0 : rows[0].size();
    const std::size_t height = rows.size();
    // Rounds up to whole 32-bit words: width 32 gives 4 bytes, width 33 gives 8.
    if (rowBytes == 0)
        rowBytes = (width + 31) / 32 * 4;
    std::string b(62, '\0');
    // Writes the low byte first, over bytes that already exist, so the offsets must lie inside b.
    const auto put = [&b](std::size_t at, std::uint32_t v, int bytes) {
        for (int i = 0; i < bytes; ++i)
            b[at + static_cast<std::size_t>(i)] = static_cast<char>((v >> (8 * i)) & 0xFF);
    };
    b[0] = 'B';
    b[1] = 'M';
    put(10, 62, 4);  // the pixels follow the 14-byte header, the 40-byte one and the palette
    put(14, 40, 4);
    put(18, static_cast<std::uint32_t>(width), 4);
    // The height is unsigned, so it is made signed before negating: 2 rows top-down are stored as
    // 0xFFFFFFFE.
    put(22, static_cast<std::uint32_t>(topDown ? -static_cast<std::int64_t>(height) : static_cast<std::int64_t>(height)), 4);
    put(26, 1, 2);  // planes
    put(28, 1, 2);  // bits per pixel
    put(34, static_cast<std::uint32_t>(rowBytes * height), 4);
    put(46, 2, 4);  // palette entries
    put(54, firstPalette, 4);
    put(58, firstPalette ? 0 : 0x00FFFFFF, 4);
    for (std::size_t i = 0; i < height; ++i) {
        const std::string& row = rows[topDown ? i : height - 1 - i];
        std::string bytes(rowBytes, '\0');
        // The leftmost pixel is the highest bit: x = 9 sets 0x40 in byte 1. Pixels beyond rowBytes
        // are dropped, and a short row leaves its remaining bits clear.
        for (std::size_t x = 0; x < row.size() && x / 8 < rowBytes; ++x)
            if (row[x] == '#')
                bytes[x / 8] = static_cast<char>(bytes[x / 8] | (0x80 >> (x % 8)));
        b += bytes;
    }
    // The file size is known only after the rows are appended.
    put(2, static_cast<std::uint32_t>(b.size()), 4);
    return b;
}

std::vector<std::string> discMask(int size)
{
    std::vector<std::string> rows;
    const double r = size / 2.0;
    for (int y = 0; y < size; ++y) {
        std::string row(static_cast<std::size_t>(size), '.');
        for (int x = 0; x < size; ++x) {
            // Distances are measured from pixel centres, which keeps the disc symmetric for odd
            // and even sizes. Size 4 has radius 2: the corner gives 4.5 > 4 and stays '.', its
            // neighbour gives 2.5, so the first row is ".##.".
            const double dx = x + 0.5 - r, dy = y + 0.5 - r;
            if (dx * dx + dy * dy <= r * r)
                row[static_cast<std::size_t>(x)] = '#';
        }
        rows.push_back(row);
    }
    return rows;
}

} // namespace ox3k_tools
