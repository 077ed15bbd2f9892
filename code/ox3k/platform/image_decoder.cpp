#include "ox3k/platform/image_decoder.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>
#include <csetjmp>
#include <cstdio>  // before jpeglib.h, which uses FILE
#include <cstring>

#include <jpeglib.h>

namespace platform {
namespace {

// The decoders allocate the whole picture from the size in its header before reading a pixel,
// so a few damaged header bytes could ask for gigabytes. Sizes are read and checked here first;
// no texture of the game comes near these limits.
constexpr u32 kMaxSide = 16384;
constexpr u64 kMaxPixels = u64{64} * 1024 * 1024;

enum class Format { Png, Jpeg, Bmp, Pnm, Tga };

struct Header {
    Format format;
    u32 width = 0, height = 0;
    u32 components = 0;  // JPEG only: colour components of the frame (4: CMYK or YCCK)
};

u32 be16(const u8* p) { return static_cast<u32>(p[0]) << 8 | p[1]; }
u32 be32(const u8* p) { return static_cast<u32>(p[0]) << 24 | static_cast<u32>(p[1]) << 16 | static_cast<u32>(p[2]) << 8 | p[3]; }
u32 le16(const u8* p) { return static_cast<u32>(p[1]) << 8 | p[0]; }
u32 le32(const u8* p) { return static_cast<u32>(p[3]) << 24 | static_cast<u32>(p[2]) << 16 | static_cast<u32>(p[1]) << 8 | p[0]; }

// |value| of a signed 32-bit header field (BMP heights are negative for top-down rows).
u32 magnitude(u32 raw)
{
    const bool negative = (raw & 0x80000000u) != 0;
    return negative ? ~raw + 1 : raw;
}

// JPEG: the frame header (any SOFn marker) gives the size; it must come before the first scan.
std::optional<Header> jpegHeader(const u8* data, std::size_t size)
{
    std::size_t at = 2;
    while (at + 4 <= size) {
        if (data[at] != 0xFF) {  // stray bytes between segments, which libjpeg skips as well
            ++at;
            continue;
        }
        const u8 marker = data[at + 1];
        if (marker == 0xFF) {  // fill byte
            ++at;
            continue;
        }
        if (marker == 0x01 || (marker >= 0xD0 && marker <= 0xD8)) {  // markers without a length
            at += 2;
            continue;
        }
        const std::size_t length = be16(data + at + 2);
        if (length < 2) return std::nullopt;
        const bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (at + 10 > size) return std::nullopt;
            return Header{Format::Jpeg, be16(data + at + 7), be16(data + at + 5), data[at + 9]};
        }
        if (marker == 0xDA || marker == 0xD9) return std::nullopt;  // scan or end before any frame
        at += 2 + length;
    }
    return std::nullopt;
}

// PNM: "P1".."P6", then width and height as decimal numbers between blanks and # comments.
std::optional<Header> pnmHeader(const u8* data, std::size_t size)
{
    std::size_t at = 2;
    u32 numbers[2] = {0, 0};
    for (u32& number : numbers) {
        for (;;) {
            if (at >= size) return std::nullopt;
            if (data[at] == '#') {
                while (at < size && data[at] != '\n' && data[at] != '\r') ++at;
            } else if (std::strchr(" \t\r\n\v\f", data[at]) && data[at] != 0) {
                ++at;
            } else {
                break;
            }
        }
        if (data[at] < '0' || data[at] > '9') return std::nullopt;
        u64 value = 0;
        while (at < size && data[at] >= '0' && data[at] <= '9') {
            value = value * 10 + static_cast<u64>(data[at] - '0');
            if (value > kMaxSide) return std::nullopt;
            ++at;
        }
        number = static_cast<u32>(value);
    }
    return Header{Format::Pnm, numbers[0], numbers[1]};
}

// The format by its signature (TGA, which has none, when nothing else matches) and the picture
// size its header declares; nullopt when the header is cut short or malformed.
std::optional<Header> readHeader(const u8* data, std::size_t size)
{
    static const u8 pngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    if (size >= 8 && std::memcmp(data, pngSignature, 8) == 0) {
        if (size < 24 || std::memcmp(data + 12, "IHDR", 4) != 0) return std::nullopt;
        return Header{Format::Png, be32(data + 16), be32(data + 20)};
    }
    if (size >= 3 && data[0] == 0xFF && data[1] == 0xD8 && data[2] == 0xFF) return jpegHeader(data, size);
    if (size >= 2 && data[0] == 'B' && data[1] == 'M') {
        if (size < 26) return std::nullopt;
        if (le32(data + 14) == 12) return Header{Format::Bmp, le16(data + 18), le16(data + 20)};
        return Header{Format::Bmp, magnitude(le32(data + 18)), magnitude(le32(data + 22))};
    }
    if (size >= 3 && data[0] == 'P' && data[1] >= '1' && data[1] <= '6' && std::strchr(" \t\r\n", data[2]) && data[2] != 0) {
        return pnmHeader(data, size);
    }
    if (size >= 18) return Header{Format::Tga, le16(data + 12), le16(data + 14)};
    return std::nullopt;
}

bool sizeAllowed(const Header& header)
{
    return header.width > 0 && header.height > 0 && header.width <= kMaxSide && header.height <= kMaxSide
        && u64{header.width} * header.height <= kMaxPixels;
}

// libjpeg reports a fatal error by calling error_exit, which must not return: it jumps back
// to the decoder (only libjpeg's C frames lie between, so nothing is skipped that needs
// destroying). Warnings (a file cut short is one: libjpeg pads it) are not printed.
struct JpegErrors {
    jpeg_error_mgr manager;
    std::jmp_buf jump;
};

[[noreturn]] void jpegFailed(j_common_ptr info)
{
    std::longjmp(reinterpret_cast<JpegErrors*>(info->err)->jump, 1);
}

void jpegQuiet(j_common_ptr) {}

// A colour component from CMYK ink and black: what paper reflects under both. Photoshop's files,
// which carry Adobe's marker, store the inks inverted (0 is full ink), and so do the files of
// every program that writes that marker, ImageMagick among them.
u32 fromInk(u32 ink, u32 black, bool inverted)
{
    if (!inverted) {
        ink = 255 - ink;
        black = 255 - black;
    }
    return (ink * black + 127) / 255;
}

// Creates the decompressor and reads the picture. Its own frame holds the jump target, so the
// decompressor it fills lives outside it and stays valid after a jump.
bool readCmykJpeg(jpeg_decompress_struct& info, JpegErrors& errors, const u8* data, std::size_t size,
    const Header& header, DecodedImage& image)
{
    if (setjmp(errors.jump) != 0)
        return false;
    jpeg_create_decompress(&info);
    jpeg_mem_src(&info, data, static_cast<unsigned long>(size));
    // The size checked from the frame header must be the size decoded.
    if (jpeg_read_header(&info, TRUE) != JPEG_HEADER_OK || info.num_components != 4 || info.image_width != header.width
        || info.image_height != header.height
        || (info.jpeg_color_space != JCS_CMYK && info.jpeg_color_space != JCS_YCCK))
        return false;
    info.out_color_space = JCS_CMYK;
    jpeg_start_decompress(&info);
    if (info.output_components != 4 || info.output_width != header.width || info.output_height != header.height)
        return false;
    const bool inverted = info.saw_Adobe_marker != 0;
    const std::size_t width = info.output_width;
    image.width = static_cast<int>(info.output_width);
    image.height = static_cast<int>(info.output_height);
    image.pixels.resize(width * info.output_height);
    // Freed with the decompressor, so a jump out leaves nothing behind.
    JSAMPARRAY row = (*info.mem->alloc_sarray)(reinterpret_cast<j_common_ptr>(&info), JPOOL_IMAGE,
        static_cast<JDIMENSION>(width * 4), 1);
    while (info.output_scanline < info.output_height) {
        u32* out = image.pixels.data() + width * info.output_scanline;
        if (jpeg_read_scanlines(&info, row, 1) != 1)
            return false;
        const JSAMPLE* ink = row[0];
        for (std::size_t x = 0; x < width; ++x, ink += 4) {
            const u32 black = ink[3];
            out[x] = 0xFF000000u | fromInk(ink[0], black, inverted) << 16 | fromInk(ink[1], black, inverted) << 8
                | fromInk(ink[2], black, inverted);
        }
    }
    jpeg_finish_decompress(&info);
    return true;
}

// SDL_image hands out the four components of a CMYK (or YCCK) JPEG as if they were BGRA, so such
// pictures are decoded here, turned into CMYK by libjpeg and into RGB by fromInk. nullopt when
// libjpeg finds the file unreadable.
std::optional<DecodedImage> decodeCmykJpeg(const u8* data, std::size_t size, const Header& header)
{
    jpeg_decompress_struct info{};  // zero: destroying it is safe even if creating it failed
    JpegErrors errors;
    info.err = jpeg_std_error(&errors.manager);
    errors.manager.error_exit = jpegFailed;
    errors.manager.output_message = jpegQuiet;
    std::optional<DecodedImage> image(std::in_place);
    if (!readCmykJpeg(info, errors, data, size, header, *image))
        image.reset();
    jpeg_destroy_decompress(&info);
    return image;
}

SDL_Surface* load(Format format, SDL_RWops* source)
{
    switch (format) {
    case Format::Png: return IMG_LoadPNG_RW(source);
    case Format::Jpeg: return IMG_LoadJPG_RW(source);
    case Format::Bmp: return IMG_LoadBMP_RW(source);
    case Format::Pnm: return IMG_LoadPNM_RW(source);
    case Format::Tga: return IMG_LoadTGA_RW(source);
    }
    return nullptr;
}

} // namespace

std::optional<DecodedImage> decodeImage(const u8* data, std::size_t size)
{
    if (!data || size == 0 || size > static_cast<std::size_t>(INT_MAX)) return std::nullopt;
    const std::optional<Header> header = readHeader(data, size);
    if (!header || !sizeAllowed(*header)) return std::nullopt;
    if (header->format == Format::Jpeg && header->components == 4) return decodeCmykJpeg(data, size, *header);
    SDL_RWops* source = SDL_RWFromConstMem(data, static_cast<int>(size));
    if (!source) return std::nullopt;
    SDL_Surface* loaded = load(header->format, source);
    SDL_RWclose(source);
    if (!loaded) return std::nullopt;
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(loaded);
    if (!argb) return std::nullopt;

    std::optional<DecodedImage> image;
    if (argb->w > 0 && argb->h > 0 && SDL_LockSurface(argb) == 0) {
        image.emplace();
        image->width = argb->w;
        image->height = argb->h;
        const std::size_t width = static_cast<std::size_t>(argb->w);
        image->pixels.resize(width * static_cast<std::size_t>(argb->h));
        for (int row = 0; row < argb->h; ++row) {
            // SDL's ARGB8888 is a native 32-bit word 0xAARRGGBB, which is what the image holds.
            std::memcpy(image->pixels.data() + static_cast<std::size_t>(row) * width,
                static_cast<const u8*>(argb->pixels) + static_cast<std::size_t>(row) * static_cast<std::size_t>(argb->pitch),
                width * sizeof(u32));
        }
        SDL_UnlockSurface(argb);
    }
    SDL_FreeSurface(argb);
    return image;
}

} // namespace platform
